#pragma once
// The rows of the drive-selection list: one CDriveItem each, text made on
// demand in the list's digit grouping. The model sorts its own rows.
#include "app/DriveItem.h"

#include <QAbstractTableModel>
#include <vector>

class CDriveListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int {
        COL_DRIVE = 0,
        COL_TOTAL = 1,
        COL_FREE = 2,
        COL_GRAPH = 3,
        COL_USAGE = 4,
        COL_COUNT = 5
    };

    explicit CDriveListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the cell's text (none for the graph); DecorationRole: the
    // drive's icon in column 0; TextAlignmentRole: as the column's title.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void SetRows(std::vector<CDriveItem> rows);
    const CDriveItem& Item(int row) const { return m_Rows[size_t(row)]; }
    const std::vector<CDriveItem>& Rows() const { return m_Rows; }

    void SetGroupDigits(bool group);
    // The text of column for item ("45.23 %" for the usage; empty for the graph).
    static QString ColumnText(const CDriveItem& item, int column, bool groupDigits);
    // -1, 0 or 1: drives by their mount path, totals, free bytes, usage (the
    // graph and the usage column alike); 0 for any other column.
    static int CompareItems(const CDriveItem& a, const CDriveItem& b, int column);
    // Sorts the rows by column, ascending unless descending; rows that
    // compare equal keep their order.
    void Sort(int column, bool descending);

private:
    std::vector<CDriveItem> m_Rows;
    bool m_GroupDigits = true;
};
