/*
 * Creates group boxes with a compact layout already installed and hands that layout back on
 * request.
 */
#include "options/PageLayout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>

namespace {

void Tighten(QLayout* layout) {
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
}

} // namespace

QGroupBox* MakeGroup(const QString& title, QWidget* parent, bool row) {
    auto* group = new QGroupBox(title, parent);
    QBoxLayout* layout = row ? static_cast<QBoxLayout*>(new QHBoxLayout(group)) : new QVBoxLayout(group);
    Tighten(layout);
    // Must follow Tighten, whose spacing of 2 it replaces.
    if (row)
        layout->setSpacing(12);
    return group;
}

QGroupBox* MakeGridGroup(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    Tighten(grid);
    grid->setHorizontalSpacing(8);
    return group;
}

QBoxLayout* GroupBox(QGroupBox* group) {
    // Null for a group from MakeGridGroup, as the cast fails on a grid layout.
    return qobject_cast<QBoxLayout*>(group->layout());
}

QGridLayout* GroupGrid(QGroupBox* group) {
    // Null for a group from MakeGroup, whose layout is a box layout.
    return qobject_cast<QGridLayout*>(group->layout());
}

void TightenPageLayout(QLayout* layout) {
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
}
