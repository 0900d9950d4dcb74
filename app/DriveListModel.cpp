/*
 * Answers a Qt view's questions about a flat table of drives held in one vector. SetRows swaps in
 * a whole listing under a model reset, data and headerData compute each cell on request, and Sort
 * reorders the vector itself. A row number is therefore a position in the current order, and one
 * kept across SetRows or Sort may mean another drive. ColumnText and CompareItems are static and
 * work from their arguments alone.
 */
#include "app/DriveListModel.h"

#include "framework/IconCache.h"
#include "model/Format.h"
#include "res/StringTable.h"

#include <algorithm>

namespace {

// Column titles in the string table.
constexpr unsigned kTitles[CDriveListModel::COL_COUNT] = {129, 301, 132, 242, 133};

Qt::Alignment AlignmentOf(int column) {
    switch (column) {
    case CDriveListModel::COL_DRIVE:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case CDriveListModel::COL_GRAPH:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

// Needs only operator<, so two values of which neither is less give 0; 3 against 7 gives -1.
template <class T> int Three(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

CDriveListModel::CDriveListModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent is a drive's own cell, and drives have no children; answering 0 there keeps a
// tree view from nesting the list under each row.
int CDriveListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int CDriveListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COL_COUNT;
}

QString CDriveListModel::ColumnText(const CDriveItem& item, int column, bool groupDigits) {
    switch (column) {
    case COL_DRIVE:
        return item.GetDisplayName();
    case COL_TOTAL:
        return groupDigits ? FormatSizeAuto(item.m_Total) : FormatSizeAutoNoSep(item.m_Total);
    case COL_FREE:
        return groupDigits ? FormatSizeAuto(item.m_Free) : FormatSizeAutoNoSep(item.m_Free);
    // The usage is held as a fraction, so 0.4523 is formatted as 45.23.
    case COL_USAGE:
        return (groupDigits ? FormatDecimal(item.m_Usage * 100) : FormatDecimalNoSep(item.m_Usage * 100)) +
               QStringLiteral(" %");
    default:
        return QString();
    }
}

QVariant CDriveListModel::data(const QModelIndex& index, int role) const {
    // isValid already rules out negative rows and columns, which leaves the upper bounds to test.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= COL_COUNT)
        return QVariant();
    const CDriveItem& item = m_Rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return ColumnText(item, index.column(), m_GroupDigits);
    case Qt::DecorationRole:
        if (index.column() == COL_DRIVE && item.m_Icon >= 0)
            return CIconCache::Instance().Icon(item.m_Icon);
        return QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(index.column()));
    case Qt::ToolTipRole:
        return index.column() == COL_DRIVE ? item.GetDisplayName() : QVariant();
    default:
        return QVariant();
    }
}

QVariant CDriveListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= COL_COUNT)
        return QVariant();
    if (role == Qt::DisplayRole)
        return LoadResString(kTitles[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(section));
    return QVariant();
}

void CDriveListModel::SetRows(std::vector<CDriveItem> rows) {
    beginResetModel();
    m_Rows = std::move(rows);
    endResetModel();
}

void CDriveListModel::SetGroupDigits(bool group) {
    if (group == m_GroupDigits)
        return;
    m_GroupDigits = group;
    // With no rows the last index would be at row -1, which is not a valid range to announce.
    if (!m_Rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, COL_COUNT - 1), {Qt::DisplayRole});
}

int CDriveListModel::CompareItems(const CDriveItem& a, const CDriveItem& b, int column) {
    switch (column) {
    case COL_DRIVE:
        // Mount paths compare as the paths they are: case counts here.
        return Three(a.m_Drive, b.m_Drive);
    case COL_TOTAL:
        return Three(a.m_Total, b.m_Total);
    case COL_FREE:
        return Three(a.m_Free, b.m_Free);
    case COL_GRAPH:
    case COL_USAGE:
        return Three(a.m_Usage, b.m_Usage);
    default:
        return 0;
    }
}

void CDriveListModel::Sort(int column, bool descending) {
    // Sent before the persistent indexes are read, because a view may create some in response to
    // it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<QString> keys; // persistent indexes follow their drive
    for (const QModelIndex& i : before)
        keys.push_back(m_Rows[size_t(i.row())].m_Drive);
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const CDriveItem& a, const CDriveItem& b) {
        const int c = CompareItems(a, b, column);
        // Descending turns the test round instead of reversing the result, so equal rows keep
        // their order both ways. Both tests are strict, as stable_sort requires.
        return descending ? c > 0 : c < 0;
    });
    // Built in step with before: entry k of each list is the same cell's old and new place.
    QModelIndexList after;
    for (qsizetype k = 0; k < before.size(); ++k) {
        int row = 0;
        while (row < rowCount() && m_Rows[size_t(row)].m_Drive != keys[size_t(k)])
            ++row;
        after << index(row, before[k].column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
