/*
 * Paints one list cell at a time: paint asks the source for the cell's content, picks the row's
 * colours and hands both to one of the static painters for left text, right text or a bar. The
 * painters keep no state and take what they draw as arguments. Each leaves early when the cell
 * lies outside the clip, then fills the background, then draws on top; the fill has to come first,
 * as it would cover the content. TextWidth and BarFillRight hold the pixel arithmetic for fitting
 * text and filling bars.
 */
#include "framework/PercentBarDelegate.h"

#include "framework/ListColumns.h"
#include "framework/RowColors.h"
#include "model/Format.h"
#include "platform/NameBytes.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Side of the square icon in pixels; paint reserves 4 more across for it, sizeHint 2 more in
// height.
constexpr int kIconSize = 16;

// Without clipping there are no bounds to test, so nothing is skipped. With an irregular clip the
// bounding rectangle may let a cell through needlessly, which costs time but leaves out nothing
// visible.
bool OutsideClip(const QPainter& p, const QRect& cell) {
    return p.hasClipping() && !p.clipBoundingRect().intersects(QRectF(cell));
}

void DrawLeft(QPainter& p, const QString& shown, const QRect& cell, Qt::TextElideMode elide) {
    const QRect r = cell.adjusted(2, 0, -2, 0);
    // The margins use up a cell of 4 pixels or less: 4 - 2 - 2 = 0.
    if (r.width() <= 0)
        return;
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(shown, elide, r.width()));
}

} // namespace

QColor ColorFromRef(int colorRef) {
    // Red is the lowest byte: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF. The top byte is
    // ignored.
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

CPercentBarDelegate::CPercentBarDelegate(const CListCellSource* source, QObject* parent)
    : QStyledItemDelegate(parent), m_Source(source) {}

void CPercentBarDelegate::DrawCellText(QPainter& p, const QString& text, const QRect& cell,
                                       const QColor& background, Qt::TextElideMode elide) {
    if (OutsideClip(p, cell))
        return;
    p.fillRect(cell, background);
    DrawLeft(p, platform::DisplayName(text), cell, elide);
}

void CPercentBarDelegate::DrawCellTextRight(QPainter& p, const QString& text, const QRect& cell,
                                            const QColor& background) {
    if (OutsideClip(p, cell))
        return;
    p.fillRect(cell, background);
    const QString shown = platform::DisplayName(text);
    const QRect r = cell.adjusted(2, 0, -3, 0);
    // A cell 60 wide leaves 55: a text of 54.3 counts as 55 and fits, one of 55.2 counts as 56 and
    // goes to DrawLeft. Right-aligned, the longer text would lose its start instead of its end.
    if (r.width() < TextWidth(QFontMetricsF(p.fontMetrics()), shown)) {
        DrawLeft(p, shown, cell, Qt::ElideRight);
        return;
    }
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// The 1e-6 absorbs floating-point noise: 40.0000001 stays 40, while 40.2 still becomes 41.
int CPercentBarDelegate::TextWidth(const QFontMetricsF& metrics, const QString& text) {
    // Rounded up: a column as wide as the rounded width would cut a text
    // whose width ends in a part of a pixel below one half.
    return int(std::ceil(metrics.horizontalAdvance(platform::DisplayName(text)) - 1e-6));
}

int CPercentBarDelegate::BarFillRight(int left, int right, double percent) {
    // NaN and out-of-range shares (a base smaller than the part) stay inside the frame.
    const double share = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    // With left 3, right 103 and 12.5 percent: 3 + int(12.5 + 0.5) = 16.
    return left + int(double(right - left) * share / 100 + 0.5);
}

void CPercentBarDelegate::DrawPercentBar(QPainter& p, double percent, const QRect& cell,
                                         const QColor& background, const QColor& frame, const QColor& fill,
                                         bool valueText, const QColor& windowText, const QString& label) {
    if (OutsideClip(p, cell))
        return;
    p.fillRect(cell, background);
    // Edges as exclusive coordinates: the frame 2 pixels in, the inside 1 more.
    const int left = cell.x() + 2, top = cell.y() + 2;
    const int right = cell.x() + cell.width() - 2, bottom = cell.y() + cell.height() - 2;
    if (right - left < 1 || bottom - top < 1)
        return;
    p.save();
    p.fillRect(QRect(left, top, right - left, bottom - top), Qt::white);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, hence the -
    // 1.
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    // A frame only 1 pixel wide would give a negative width; at 0, BarFillRight returns its left
    // edge and no fill is drawn.
    const QRect inner(left + 1, top + 1, std::max(0, right - left - 2), std::max(0, bottom - top - 2));
    const int fillRight = BarFillRight(inner.x(), inner.x() + inner.width(), percent);
    if (fillRight > inner.x() && inner.height() > 0)
        p.fillRect(QRect(inner.x(), inner.y(), fillRight - inner.x(), inner.height()), fill);
    if (valueText) {
        const QString text = label.isEmpty() ? FormatShare(percent) + QStringLiteral(" %") : label;
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
        // Over the fill in its inverse colour, beyond it in the window text;
        // the column at the fill's edge gets both, as the two clips overlap there.
        p.setClipRect(QRect(cell.x(), cell.y(), fillRight + 1 - cell.x(), cell.height()), Qt::IntersectClip);
        p.setPen(QColor(255 - fill.red(), 255 - fill.green(), 255 - fill.blue()));
        p.drawText(inner, flags, text);
        // The first clip must go before the second is set: intersected, they would leave only the
        // column at the fill's edge. The new save pairs with the final restore.
        p.restore();
        p.save();
        p.setClipRect(QRect(fillRight, cell.y(), inner.x() + inner.width() - fillRight, cell.height()),
                      Qt::IntersectClip);
        p.setPen(windowText);
        p.drawText(inner, flags, text);
    }
    p.restore();
}

QSize CPercentBarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The taller of text and icon decides: a font 12 high gives max(16, 18) = 18, one 15 high
    // gives 19.
    return QSize(16, std::max(option.fontMetrics.height() + 4, kIconSize + 2));
}

void CPercentBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (!m_Source || !index.isValid())
        return;
    // The source is asked by the column's id from the header data, not by its position in the
    // model.
    const int id = index.model()->headerData(index.column(), Qt::Horizontal, kColumnIdRole).toInt();
    // Starts as Empty with default colours, so a cell the source leaves untouched shows just the
    // row's background.
    CListCell cell;
    m_Source->GetCell(index.row(), id, cell);

    const QPalette& pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const auto [background, text] = ListRowColors(pal, selected, option.widget && option.widget->hasFocus());

    QPainter& p = *painter;
    p.save();
    p.setFont(option.font);
    // Set before the switch because the text painters draw in the current pen.
    p.setPen(cell.textColor.isValid() ? cell.textColor : text);
    QRect rect = option.rect;
    switch (cell.kind) {
    case CListCell::Empty:
        p.fillRect(rect, background);
        break;
    case CListCell::Text:
        if (!cell.icon.isNull()) {
            // The icon keeps the window colour; the label gets the row's.
            const QRect iconCell(rect.x(), rect.y(), std::min(rect.width(), kIconSize + 4), rect.height());
            p.fillRect(iconCell, pal.color(QPalette::Base));
            cell.icon.paint(
                &p, QRect(rect.x() + 2, rect.y() + (rect.height() - kIconSize) / 2, kIconSize, kIconSize),
                Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
            // QRect::right is inclusive: with x 10 and width 200 the icon cell spans 10 to 29 and
            // the label starts at 30. In a column of 20 pixels or less the label's width becomes 0
            // and no text is drawn.
            rect.setLeft(iconCell.right() + 1);
        }
        DrawCellText(p, cell.text, rect, background, cell.elide);
        break;
    case CListCell::TextRight:
        DrawCellTextRight(p, cell.text, rect, background);
        break;
    case CListCell::Bar:
        DrawPercentBar(p, cell.percent, rect, background, cell.barFrame, cell.barFill, cell.barText,
                       pal.color(QPalette::WindowText), cell.text);
        break;
    }
    p.restore();
}
