/*
 * Sets up a tree view as a flat table whose model and delegate are its children and go with it.
 * Header divider double clicks are rerouted to the stored fit widths, and a context menu request
 * leaves as rightClicked with the row under the pointer, so the receiver decides what to show.
 */
#include "app/ListCtrlSelectDrive.h"

#include "app/DriveListDelegate.h"
#include "app/DriveListModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>

CListCtrlSelectDrive::CListCtrlSelectDrive(QWidget* parent)
    : QTreeView(parent), m_Model(new CDriveListModel(this)) {
    setModel(m_Model);
    setItemDelegate(new CDriveListDelegate(this));
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false); // the model sorts itself by the header's arrow
    setIconSize(QSize(16, 16));
    QHeaderView* head = header();
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    head->setSectionResizeMode(QHeaderView::Interactive);
    head->setMinimumSectionSize(8);
    // QTreeView sizes a column to its contents on a divider double click; the
    // list has its own fit widths instead.
    disconnect(head, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(head, &QHeaderView::sectionHandleDoubleClicked, this,
            &CListCtrlSelectDrive::OnDividerDoubleClicked);
}

// Takes the lowest row number, since selectedRows promises no order.
int CListCtrlSelectDrive::SelectedRow() const {
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    int first = -1;
    for (const QModelIndex& i : rows)
        if (first < 0 || i.row() < first)
            first = i.row();
    return first;
}

int CListCtrlSelectDrive::SelectedCount() const {
    return selectionModel() ? int(selectionModel()->selectedRows().size()) : 0;
}

// The grouping is held twice, here and in the model that makes the text; this call keeps both
// equal.
void CListCtrlSelectDrive::SetGroupDigits(bool group) {
    m_GroupDigits = group;
    m_Model->SetGroupDigits(group);
}

void CListCtrlSelectDrive::OnDividerDoubleClicked(int column) {
    if (column < 0 || column >= int(m_FitWidth.size()))
        return;
    // Painting is held back during the width change, so the list repaints once at its new width.
    setUpdatesEnabled(false);
    setColumnWidth(column, m_FitWidth[size_t(column)]);
    setUpdatesEnabled(true);
}

void CListCtrlSelectDrive::contextMenuEvent(QContextMenuEvent* event) {
    // indexAt expects viewport coordinates, which start below the header; a point past the last
    // row hits nothing and is reported as -1.
    const QModelIndex hit = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    emit rightClicked(event->globalPos(), hit.isValid() ? hit.row() : -1);
    event->accept();
}
