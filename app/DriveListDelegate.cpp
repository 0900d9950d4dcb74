/*
 * Draws the rows of the drive list: icon and name, a usage bar, or a value as text, depending on
 * the column. paint() takes the row's data straight from CDriveListModel and the bar colours and
 * digit grouping from the list widget, so it needs both of these types and otherwise leaves the
 * cell to the base class. BarFillWidth turns the usage into pixels for the bar.
 */
#include "app/DriveListDelegate.h"

#include "app/DriveListModel.h"
#include "app/ListCtrlSelectDrive.h"
#include "framework/RowColors.h"

#include <QPainter>

namespace {

constexpr int kIconSize = 16;

} // namespace

int CDriveListDelegate::BarFillWidth(int innerWidth, double usage) {
    // Rounds to the nearest pixel: 60 pixels at 0.33 give 19.8, so 20. A usage of 1 fills the
    // whole width, and a share under half a pixel gives 0, which draws no fill.
    return int(innerWidth * (usage * 100) / 100 + 0.5);
}

QSize CDriveListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Leaves at least one pixel above and below the icon, even with a small font.
    size.setHeight(std::max(size.height(), kIconSize + 2));
    return size;
}

void CDriveListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* list = qobject_cast<const CListCtrlSelectDrive*>(option.widget);
    const auto* model = qobject_cast<const CDriveListModel*>(index.model());
    // Item() is called with this row below, so the range is tested first. A proxy model would fail
    // the cast and get the default drawing.
    if (!list || !model || index.row() >= model->rowCount())
        return QStyledItemDelegate::paint(painter, option, index);
    const CDriveItem& item = model->Item(index.row());
    const QPalette& pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const auto [background, text] = ListRowColors(pal, selected, list->hasFocus());

    // The painter is shared with the other cells, so the font, pen and brush set here must be
    // restored at the end.
    painter->save();
    QRect cell = option.rect;
    painter->fillRect(cell, pal.color(QPalette::Base));
    painter->setFont(option.font);
    const int column = index.column();
    if (column == CDriveListModel::COL_DRIVE) {
        // The icon keeps the window colour; the label gets the row's.
        const QRect iconRect(cell.left() + 2, cell.top() + (cell.height() - kIconSize) / 2, kIconSize,
                             kIconSize);
        const QRect label = cell.adjusted(kIconSize + 4, 0, 0, 0);
        painter->fillRect(label, background);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
        const QRect textRect = label.adjusted(2, 0, -2, 0);
        painter->setPen(text);
        painter->drawText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            option.fontMetrics.elidedText(item.GetDisplayName(), Qt::ElideRight, textRect.width()));
    } else if (column == CDriveListModel::COL_GRAPH) {
        painter->fillRect(cell, background);
        const QRect bar = cell.adjusted(2, 2, -2, -2);
        // A cell too small for the margins gets no bar. A cell of 100 by 20 gives a bar of 96 by
        // 16.
        if (bar.width() >= 1 && bar.height() >= 1) {
            painter->setPen(list->m_FrameColor);
            painter->setBrush(Qt::white);
            // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so
            // the rectangle is made smaller to stay inside the bar. The 96 by 16 bar leaves 94 by
            // 14 inside the frame, and half usage fills 47 of the 94.
            painter->drawRect(bar.adjusted(0, 0, -1, -1));
            const QRect inner = bar.adjusted(1, 1, -1, -1);
            const int fill = BarFillWidth(inner.width(), item.m_Usage);
            if (fill > 0 && inner.height() > 0)
                painter->fillRect(QRect(inner.left(), inner.top(), fill, inner.height()), list->m_GraphColor);
        }
    } else {
        painter->fillRect(cell, background);
        const QString value = CDriveListModel::ColumnText(item, column, list->m_GroupDigits);
        painter->setPen(text);
        const QRect right = cell.adjusted(2, 0, -3, 0);
        // Values that fit are right-aligned so their digits line up. One that is too wide starts
        // at the left and is cut at its end, so the leading digits stay visible with an ellipsis
        // after them.
        if (option.fontMetrics.horizontalAdvance(value) <= right.width()) {
            painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, value);
        } else {
            const QRect left = cell.adjusted(2, 0, -2, 0);
            painter->drawText(left, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(value, Qt::ElideRight, left.width()));
        }
    }
    painter->restore();
}
