#pragma once
// The group boxes of the option pages, laid out tightly: the pages hold many
// small groups, and the sheet has to fit a laptop's screen.
#include <QString>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLayout;
class QWidget;

// A group box with a column (or a row) layout.
QGroupBox* MakeGroup(const QString& title, QWidget* parent, bool row = false);
QGroupBox* MakeGridGroup(const QString& title, QWidget* parent);
// The layout of such a group.
QBoxLayout* GroupBox(QGroupBox* group);
QGridLayout* GroupGrid(QGroupBox* group);
// Margins and spacing of a page's own layout.
void TightenPageLayout(QLayout* layout);
