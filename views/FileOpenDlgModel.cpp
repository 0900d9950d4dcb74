/*
 * Presents a flat list of saved entries as a two-level tree for a Qt view: one header per distinct
 * path, with the entries of that path as its children. Fill builds the groups, while sorting,
 * removal and check marks work on them afterwards. An index tells the levels apart by its internal
 * pointer, which is null for a header and the owning Group for an entry, and every lookup here
 * relies on that. The entries belong to the caller and are matched by address. Check marks are
 * kept in a separate set of entry pointers, so they survive sorting and refilling.
 */
#include "views/FileOpenDlgModel.h"

#include "framework/IconCache.h"
#include "framework/globalhelper_ui.h"
#include "model/Format.h"
#include "model/HistoryFile.h"
#include "model/SortKeys.h"
#include "platform/Collation.h"
#include "res/StringTable.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace {

enum : unsigned {
    IDS_SIZE = 180,       // "ｻｲｽﾞ"
    IDS_FILE_COUNT = 211, // "ﾌｧｲﾙ数"
    IDS_PATH = 249,       // "ﾄﾞﾗｲﾌﾞ/ﾌｫﾙﾀﾞ"
    IDS_SAVED_AT = 250,   // "保存日時"
    IDS_COMMENT = 251,    // "ｺﾒﾝﾄ"
};

// Needs nothing but operator<, so it serves the counts and sizes as well as the pairs from
// DateKey. Comparing instead of subtracting keeps large unsigned values from wrapping round.
template <class T> int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A file name that is no date (the catalogue lists those too) sorts as the oldest.
std::pair<int, double> DateKey(const COleDateTime& t) {
    // The first member decides before the second is looked at: (0, 0.0) sorts before (1, x) for
    // every x, so an invalid time never mixes with the valid ones.
    return t.GetStatus() == COleDateTime::valid ? std::pair(1, t.SortKey()) : std::pair(0, 0.0);
}

} // namespace

CFileOpenListModel::CFileOpenListModel(QObject* parent) : QAbstractItemModel(parent) {}

CFileOpenListModel::~CFileOpenListModel() = default;

// Returns a negative, zero or positive number like strcmp. The chosen column decides first; an
// equal result, or a column not listed here, falls through to the tie-breaks, which ignore the
// direction.
int CFileOpenListModel::CompareAnalyOpenData(const CAnalyOpenData& a, const CAnalyOpenData& b, int column,
                                             bool ascending) {
    int r = 0;
    switch (column) {
    case COL_PATH:
        r = platform::ThreadCollator().Compare(a.m_Path, b.m_Path);
        break;
    case COL_DATE:
        r = Sign(DateKey(a.m_Time), DateKey(b.m_Time));
        break;
    case COL_FILES:
        r = Sign(a.m_FileCount, b.m_FileCount);
        break;
    case COL_SIZE:
        r = Sign(a.m_Size, b.m_Size);
        break;
    case COL_COMMENT:
        r = platform::ThreadCollator().Compare(a.m_Comment, b.m_Comment);
        break;
    default:
        break;
    }
    // Only the column's own result is turned round. With two entries of 5 files each, r is 0 here
    // and the later date comes first, ascending or descending.
    if (r != 0)
        return ascending ? r : -r;
    // Newest first whichever the direction, then by file: every pair has an order.
    r = Sign(DateKey(b.m_Time), DateKey(a.m_Time));
    if (r != 0)
        return r;
    return a.m_FilePath.compare(b.m_FilePath);
}

// Groups are ordered by name whatever column sorts the rows; only a descending sort by path
// reverses them. Sorting by size descending therefore still leaves the groups from first name to
// last.
int CFileOpenListModel::CompareGroupNames(const QString& a, const QString& b, int sortColumn,
                                          bool ascending) {
    const int r = model::CompareText(a, b);
    return sortColumn == COL_PATH && !ascending ? -r : r;
}

void CFileOpenListModel::SortGroupRows(Group& group, int sortColumn, bool ascending) {
    std::sort(group.rows.begin(), group.rows.end(), [=](const CAnalyOpenData* a, const CAnalyOpenData* b) {
        return CompareAnalyOpenData(*a, *b, sortColumn, ascending) < 0;
    });
}

// Rebuilds everything from the caller's list. Clearing m_Groups frees the Group objects that
// existing indexes point to, so the whole rebuild has to lie between beginResetModel and
// endResetModel.
void CFileOpenListModel::Fill(const std::vector<CAnalyOpenData*>& entries, int sortColumn, bool ascending) {
    beginResetModel();
    m_Groups.clear();
    QHash<QString, Group*> byPath;
    std::unordered_set<const CAnalyOpenData*> checked;
    for (CAnalyOpenData* entry : entries) {
        // A reference into the hash: a path met for the first time yields a null pointer, and
        // assigning group below also stores it for the next entry with that path. Paths must match
        // exactly to share a group.
        Group*& group = byPath[entry->m_Path];
        if (!group) {
            m_Groups.push_back(std::make_unique<Group>());
            // The raw pointer stays good while m_Groups grows and is sorted, because the vector
            // moves only the unique_ptrs and not the Group objects. The internal pointers of the
            // indexes depend on the same thing.
            group = m_Groups.back().get();
            group->path = entry->m_Path;
            // A drive (a mount point) shows as a drive, anything else as a folder.
            GetFolderIconIndexes(entry->m_Path, &group->icon, nullptr);
        }
        // Marks carry over for entries that are in the new list too. Collecting them in a second
        // set drops the marks of entries that have gone.
        group->rows.push_back(entry);
        if (m_Checked.count(entry))
            checked.insert(entry);
    }
    m_Checked = std::move(checked);
    for (auto& group : m_Groups)
        SortGroupRows(*group, sortColumn, ascending);
    std::sort(m_Groups.begin(), m_Groups.end(), [=](const auto& a, const auto& b) {
        return CompareGroupNames(a->path, b->path, sortColumn, ascending) < 0;
    });
    endResetModel();
    emit checksChanged();
}

// Reorders the rows inside each group and leaves the groups where they are. It resets the model,
// so a view loses its selection and expanded state and the caller has to restore what it wants to
// keep.
void CFileOpenListModel::SortRows(int sortColumn, bool ascending) {
    beginResetModel();
    for (auto& group : m_Groups)
        SortGroupRows(*group, sortColumn, ascending);
    endResetModel();
}

// Takes out one row, and then its header if that was the last one. An entry that is not listed
// changes nothing.
void CFileOpenListModel::RemoveEntry(const CAnalyOpenData* entry) {
    const QModelIndex at = IndexOf(entry);
    if (!at.isValid())
        return;
    Group* group = GroupOf(at);
    // Looked up before anything is removed, since the header's row is still needed after the group
    // has become empty.
    const int groupRow = RowOfGroup(group);
    beginRemoveRows(at.parent(), at.row(), at.row());
    group->rows.erase(group->rows.begin() + at.row());
    endRemoveRows();
    // A second, separate removal, as Qt wants each begin/end pair to cover rows of a single
    // parent. With one entry left in group 2, row 0 under it goes first and then top-level row 2.
    // The group is freed here and must not be used afterwards.
    if (group->rows.empty()) {
        beginRemoveRows(QModelIndex(), groupRow, groupRow);
        m_Groups.erase(m_Groups.begin() + groupRow);
        endRemoveRows();
    }
    if (m_Checked.erase(entry))
        emit checksChanged();
}

// Only has the row redrawn. An entry whose sort value changed keeps its place until the next
// SortRows, and one whose path changed keeps its group until the next Fill.
void CFileOpenListModel::EntryChanged(const CAnalyOpenData* entry) {
    const QModelIndex first = IndexOf(entry);
    if (first.isValid())
        emit dataChanged(first, first.siblingAtColumn(COL_COUNT - 1));
}

// Null for a header as well as for an invalid index, which is how the other methods recognise a
// header.
CAnalyOpenData* CFileOpenListModel::Entry(const QModelIndex& index) const {
    if (!index.isValid() || !index.internalPointer())
        return nullptr;
    const auto* group = static_cast<const Group*>(index.internalPointer());
    return index.row() < int(group->rows.size()) ? group->rows[size_t(index.row())] : nullptr;
}

// A linear search by address through all groups; the entry itself is not read.
QModelIndex CFileOpenListModel::IndexOf(const CAnalyOpenData* entry, int column) const {
    for (const auto& group : m_Groups) {
        const auto it = std::find(group->rows.begin(), group->rows.end(), entry);
        if (it != group->rows.end())
            return createIndex(int(it - group->rows.begin()), column, group.get());
    }
    return QModelIndex();
}

// The order on screen, group by group, including entries in groups that are collapsed.
std::vector<CAnalyOpenData*> CFileOpenListModel::EntriesInOrder() const {
    std::vector<CAnalyOpenData*> out;
    for (const auto& group : m_Groups)
        out.insert(out.end(), group->rows.begin(), group->rows.end());
    return out;
}

QString CFileOpenListModel::GroupText(int group) const {
    return group >= 0 && group < GroupCount() ? m_Groups[size_t(group)]->path : QString();
}

bool CFileOpenListModel::IsChecked(const CAnalyOpenData* entry) const {
    return m_Checked.count(entry) != 0;
}

// Does nothing for an entry that is not listed or already has that state, so checksChanged is sent
// only for a real change.
void CFileOpenListModel::SetChecked(const CAnalyOpenData* entry, bool checked) {
    const QModelIndex at = IndexOf(entry);
    if (!at.isValid() || IsChecked(entry) == checked)
        return;
    if (checked)
        m_Checked.insert(entry);
    else
        m_Checked.erase(entry);
    emit dataChanged(at, at, {Qt::CheckStateRole});
    emit checksChanged();
}

// Accepts both levels: an entry's index carries its group, while a header's row is the group's
// position.
CFileOpenListModel::Group* CFileOpenListModel::GroupOf(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    if (index.internalPointer())
        return static_cast<Group*>(index.internalPointer());
    return index.row() < GroupCount() ? m_Groups[size_t(index.row())].get() : nullptr;
}

int CFileOpenListModel::RowOfGroup(const Group* group) const {
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].get() == group)
            return int(i);
    return -1;
}

// The one place where views get their indexes, and it sets the convention: a null internal pointer
// for a header, the Group for an entry.
QModelIndex CFileOpenListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= COL_COUNT)
        return QModelIndex();
    if (!parent.isValid())
        return row < GroupCount() ? createIndex(row, column, nullptr) : QModelIndex();
    if (parent.internalPointer() || parent.row() >= GroupCount())
        return QModelIndex(); // entries have no children
    Group* group = m_Groups[size_t(parent.row())].get();
    return row < int(group->rows.size()) ? createIndex(row, column, group) : QModelIndex();
}

QModelIndex CFileOpenListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !child.internalPointer())
        return QModelIndex();
    const int row = RowOfGroup(static_cast<const Group*>(child.internalPointer()));
    // Column 0, because Qt expects children to hang from the first column only; rowCount answers 0
    // for the other columns to match.
    return row < 0 ? QModelIndex() : createIndex(row, 0, nullptr);
}

int CFileOpenListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return GroupCount();
    if (parent.internalPointer() || parent.column() != 0 || parent.row() >= GroupCount())
        return 0;
    return int(m_Groups[size_t(parent.row())]->rows.size());
}

int CFileOpenListModel::columnCount(const QModelIndex&) const {
    return COL_COUNT;
}

QVariant CFileOpenListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const CAnalyOpenData* entry = Entry(index);
    if (!entry) {
        // A group header: its path, across the row (the view spans it).
        const Group* group = GroupOf(index);
        // Headers have text in the path column alone.
        if (!group || index.internalPointer() || index.column() != COL_PATH)
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return group->path;
        return {};
    }
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case COL_PATH:
            return entry->m_Path;
        case COL_DATE:
            return entry->m_Time.Format("%Y/%m/%d %H:%M:%S");
        case COL_FILES:
            return FormatNumberU(entry->m_FileCount);
        case COL_SIZE:
            return FormatSizeAuto(entry->m_Size);
        case COL_COMMENT:
            return entry->m_Comment;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        if (column == COL_PATH)
            return entry->m_Path;
        if (column == COL_COMMENT && !entry->m_Comment.isEmpty())
            return entry->m_Comment;
        return {};
    case Qt::DecorationRole:
        // The icon was looked up once for the group in Fill and is shared by its entries; a
        // negative index means there is none.
        if (column == COL_PATH)
            if (const Group* group = GroupOf(index); group && group->icon >= 0)
                return CIconCache::Instance().Icon(group->icon);
        return {};
    case Qt::CheckStateRole:
        if (column == COL_PATH)
            return IsChecked(entry) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // Cells take their alignment from the header, so numbers and their title line up.
        return headerData(column, Qt::Horizontal, role);
    default:
        return {};
    }
}

bool CFileOpenListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const CAnalyOpenData* entry = Entry(index);
    if (!entry || role != Qt::CheckStateRole || index.column() != COL_PATH)
        return false;
    // Anything but Qt::Checked clears the mark, a partial check included. SetChecked sends the
    // signals.
    SetChecked(entry, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CFileOpenListModel::flags(const QModelIndex& index) const {
    // A header is enabled but cannot be selected, so a selection holds entries only.
    if (!Entry(index))
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == COL_PATH)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CFileOpenListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= COL_COUNT)
        return {};
    // Indexed by column number, so the order must follow the COL_ values.
    static constexpr unsigned kTitles[COL_COUNT] = {IDS_PATH, IDS_SAVED_AT, IDS_FILE_COUNT, IDS_SIZE,
                                                    IDS_COMMENT};
    if (role == Qt::DisplayRole)
        return LoadResString(kTitles[section]);
    if (role == Qt::TextAlignmentRole) {
        const bool right = section == COL_FILES || section == COL_SIZE;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}
