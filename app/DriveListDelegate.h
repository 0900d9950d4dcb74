#pragma once
// Paints the cells of the drive-selection list: the icon and display name, the
// right-aligned sizes and usage (left-aligned with an ellipsis when they do not
// fit), and the usage bar in the list's frame and graph colours. Selected rows
// use the highlight colours while the list has the focus, the button face
// otherwise; the icon cell keeps the window colour.
#include <QStyledItemDelegate>

class CDriveListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The bar's fill width for an inner width and a usage of 0 to 1:
    // width x percentage / 100 + 0.5, truncated.
    static int BarFillWidth(int innerWidth, double usage);
};
