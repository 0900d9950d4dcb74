#pragma once
// The model behind an owner-data report list (framework/OwnerDataListView.h):
// it holds only the row count and the shown columns (id, title, alignment;
// the id answered under kColumnIdRole), and answers every cell from its list
// (CListCellSource) when asked, so the rows always show the data's current
// values. The list re-orders its own rows and then only repaints: a dataChanged
// over a million rows would have the view measure every one of them, and the
// selection, held apart, is the list's to restore anyway.
#include "framework/PercentBarDelegate.h"

#include <QAbstractTableModel>
#include <vector>

class COwnerDataListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    COwnerDataListModel(const CListCellSource* source, QObject* parent);

    struct Column {
        int id;
        QString title;
        Qt::Alignment alignment;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows. A changed count starts the rows afresh (the selection goes with it).
    void SetRowCount(int rows);
    void RemoveRow(int row);
    void InsertRow(int row);

    // Columns, appended in the order the list inserts them (id order).
    void AppendColumn(const Column& column);
    void SetColumnTitle(int index, const QString& title);
    void RemoveAllColumns();
    int ColumnId(int index) const;
    const std::vector<Column>& Columns() const { return m_Columns; }

private:
    const CListCellSource* m_Source;
    int m_Rows = 0;
    std::vector<Column> m_Columns;
};
