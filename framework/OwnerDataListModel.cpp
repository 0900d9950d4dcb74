/*
 * Presents a row count and a column list to Qt as a table, without storing any cell. A text
 * request travels from data() to the source's GetCell with the column's id, not its position, so
 * hidden columns do not shift the meaning of a cell. Each change of rows or columns is wrapped in
 * the matching begin and end calls, which attached views and selection models rely on to stay in
 * step.
 */
#include "framework/OwnerDataListModel.h"

#include "framework/ListColumns.h"
#include "model/Format.h"

COwnerDataListModel::COwnerDataListModel(const CListCellSource* source, QObject* parent)
    : QAbstractTableModel(parent), m_Source(source) {}

int COwnerDataListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_Rows;
}

int COwnerDataListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_Columns.size());
}

QVariant COwnerDataListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_Rows || index.column() >= columnCount())
        return {};
    const Column& column = m_Columns[size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || !m_Source)
        return {};
    // The text a cell shows, for accessibility and copy-like readers; the
    // delegate paints from the same answer.
    CListCell cell;
    m_Source->GetCell(index.row(), column.id, cell);
    // A bar without a text of its own would read as an empty cell, so its share is given as text.
    if (cell.kind == CListCell::Bar && cell.text.isEmpty())
        return FormatShare(cell.percent) + QStringLiteral(" %");
    return cell.text;
}

QVariant COwnerDataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const Column& column = m_Columns[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    case kColumnIdRole:
        return column.id;
    default:
        return {};
    }
}

Qt::ItemFlags COwnerDataListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemNeverHasChildren spares views the question whether a row can be expanded.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

void COwnerDataListModel::SetRowCount(int rows) {
    rows = std::max(0, rows);
    // Returning early on an equal count avoids the reset, so selection and current index survive;
    // changed contents then need a repaint by the caller.
    if (rows == m_Rows)
        return;
    beginResetModel();
    m_Rows = rows;
    endResetModel();
}

void COwnerDataListModel::RemoveRow(int row) {
    if (row < 0 || row >= m_Rows)
        return;
    // Announcing one removed row lets selection models shift the rows below it, where a reset
    // would drop the whole selection.
    beginRemoveRows(QModelIndex(), row, row);
    --m_Rows;
    endRemoveRows();
}

void COwnerDataListModel::InsertRow(int row) {
    // The position is clamped to 0..m_Rows: with 5 rows, InsertRow(9) appends at 5.
    row = std::clamp(row, 0, m_Rows);
    beginInsertRows(QModelIndex(), row, row);
    ++m_Rows;
    endInsertRows();
}

void COwnerDataListModel::AppendColumn(const Column& column) {
    const int at = columnCount();
    beginInsertColumns(QModelIndex(), at, at);
    m_Columns.push_back(column);
    endInsertColumns();
}

void COwnerDataListModel::SetColumnTitle(int index, const QString& title) {
    if (index < 0 || index >= columnCount())
        return;
    m_Columns[size_t(index)].title = title;
    emit headerDataChanged(Qt::Horizontal, index, index);
}

void COwnerDataListModel::RemoveAllColumns() {
    // Without columns the range below would be 0 to -1, which beginRemoveColumns does not accept.
    if (m_Columns.empty())
        return;
    beginRemoveColumns(QModelIndex(), 0, columnCount() - 1);
    m_Columns.clear();
    endRemoveColumns();
}

int COwnerDataListModel::ColumnId(int index) const {
    return index >= 0 && index < columnCount() ? m_Columns[size_t(index)].id : -1;
}
