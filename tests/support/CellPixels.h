#pragma once
// The pixels of one cell of a list as the list draws it now, counted by a
// test of their colour: what a user sees of a cell's colours. Header-only,
// for the QtTests.
#include <QAbstractItemView>
#include <QColor>
#include <QImage>
#include <QModelIndex>
#include <QWidget>

namespace cellpixels {

template <class Test> int Count(QAbstractItemView* list, const QModelIndex& index, Test counts) {
    const QImage shot = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(index);
    int n = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            n += counts(shot.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Pure green (the comparison colour the tests choose): no blend of the row
// colours, the highlight or the text comes near it.
inline bool IsPureGreen(const QColor& c) {
    return c.green() > 200 && c.red() < 80 && c.blue() < 80;
}

} // namespace cellpixels
