/*
 * Turns a row's state into a background and text pair from the palette; focus matters only for
 * selected rows.
 */
#include "framework/RowColors.h"

CRowColors ListRowColors(const QPalette& palette, bool selected, bool focused) {
    if (selected && focused)
        return {palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText)};
    if (selected)
        return {palette.color(QPalette::Button), palette.color(QPalette::WindowText)};
    return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
}
