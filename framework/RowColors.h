#pragma once
// Colours of one row of an owner-drawn list: the highlight while the list has
// the focus, the button face while it only keeps its selection, else the base.
#include <QColor>
#include <QPalette>

struct CRowColors {
    QColor background;
    QColor text;
};
CRowColors ListRowColors(const QPalette& palette, bool selected, bool focused);
