/*
 * Presents entries as a two-level tree and keeps their check marks. RegroupRows builds the groups
 * from a flat list; index, parent, rowCount and CommonData then answer the view, telling the
 * levels apart by the internal pointer, which is null on a header and the Group on an entry.
 * RemoveRow and SetRowChecked change rows and marks in place and announce it by signals. Entries
 * are bare pointers here, compared but not dereferenced; the path callback and the derived model
 * read them.
 */
#include "views/SavedListModel.h"

#include "framework/FileIcons.h"
#include "framework/IconCache.h"
#include "model/SortKeys.h"

#include <QHash>

CSavedListModelBase::CSavedListModelBase(int columnCount, QObject* parent)
    : QAbstractItemModel(parent), m_ColumnCount(columnCount) {}

CSavedListModelBase::~CSavedListModelBase() = default;

int CSavedListModelBase::CompareGroupNames(const QString& a, const QString& b, int sortColumn,
                                           bool ascending) {
    const int r = model::CompareText(a, b);
    return sortColumn == 0 && !ascending ? -r : r;
}

QString CSavedListModelBase::GroupText(int group) const {
    return group >= 0 && group < GroupCount() ? m_Groups[size_t(group)]->path : QString();
}

void CSavedListModelBase::RegroupRows(const std::vector<void*>& entries,
                                      const std::function<QString(const void*)>& path) {
    // Frees every Group, and entry indexes made earlier still point at them, so none may be used
    // once this has run.
    m_Groups.clear();
    QHash<QString, Group*> byPath;
    std::unordered_set<const void*> checked;
    for (void* entry : entries) {
        const QString text = path(entry);
        // A new text inserts a null pointer, and the reference lets the block below store the new
        // group in the hash. Paths X, Y, X give two groups, X with two rows and Y with one.
        Group*& group = byPath[text];
        if (!group) {
            m_Groups.push_back(std::make_unique<Group>());
            group = m_Groups.back().get();
            group->path = text;
            // A drive (a mount point) shows as a drive, anything else as a folder.
            GetFolderIconIndexes(text, &group->icon, nullptr);
        }
        group->rows.push_back(entry);
        if (m_Checked.count(entry))
            checked.insert(entry);
    }
    // Marks of entries no longer listed are dropped here, so CheckedCount counts listed rows
    // alone. No signal is sent; Fill emits checksChanged after the reset.
    m_Checked = std::move(checked);
}

void* CSavedListModelBase::RowEntry(const QModelIndex& index) const {
    if (!index.isValid() || !index.internalPointer())
        return nullptr;
    const auto* group = static_cast<const Group*>(index.internalPointer());
    return index.row() < int(group->rows.size()) ? group->rows[size_t(index.row())] : nullptr;
}

// Searches by address through the groups, so the cost grows with the number of rows. An entry that
// is not listed gives an invalid index, which callers take as "no such row".
QModelIndex CSavedListModelBase::IndexOfRow(const void* entry, int column) const {
    for (const auto& group : m_Groups) {
        const auto it = std::find(group->rows.begin(), group->rows.end(), entry);
        if (it != group->rows.end())
            return createIndex(int(it - group->rows.begin()), column, group.get());
    }
    return QModelIndex();
}

std::vector<void*> CSavedListModelBase::RowsInOrder() const {
    std::vector<void*> out;
    for (const auto& group : m_Groups)
        out.insert(out.end(), group->rows.begin(), group->rows.end());
    return out;
}

void CSavedListModelBase::RemoveRow(const void* entry) {
    const QModelIndex at = IndexOfRow(entry, 0);
    if (!at.isValid())
        return;
    Group* group = GroupOf(at);
    const int groupRow = RowOfGroup(group);
    // Each erase needs its own begin/end pair. For the last entry of the group at row 2, row 0
    // under it goes first, then top-level row 2, so no empty header stays behind.
    beginRemoveRows(at.parent(), at.row(), at.row());
    group->rows.erase(group->rows.begin() + at.row());
    endRemoveRows();
    if (group->rows.empty()) {
        beginRemoveRows(QModelIndex(), groupRow, groupRow);
        m_Groups.erase(m_Groups.begin() + groupRow);
        endRemoveRows();
    }
    // The mark goes after the row, and the signal last, so a slot that asks for CheckedCount gets
    // the new number. Removing an unchecked entry sends no signal.
    if (m_Checked.erase(entry))
        emit checksChanged();
}

void CSavedListModelBase::RowChanged(const void* entry) {
    const QModelIndex first = IndexOfRow(entry, 0);
    if (first.isValid())
        emit dataChanged(first, first.siblingAtColumn(m_ColumnCount - 1));
}

void CSavedListModelBase::SetRowChecked(const void* entry, bool checked) {
    const QModelIndex at = IndexOfRow(entry, 0);
    // Refusing entries that are not listed keeps stray pointers out of m_Checked, and an unchanged
    // state sends no signals.
    if (!at.isValid() || IsRowChecked(entry) == checked)
        return;
    if (checked)
        m_Checked.insert(entry);
    else
        m_Checked.erase(entry);
    emit dataChanged(at, at, {Qt::CheckStateRole});
    emit checksChanged();
}

CSavedListModelBase::Group* CSavedListModelBase::GroupOf(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    if (index.internalPointer())
        return static_cast<Group*>(index.internalPointer());
    return index.row() < GroupCount() ? m_Groups[size_t(index.row())].get() : nullptr;
}

int CSavedListModelBase::RowOfGroup(const Group* group) const {
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].get() == group)
            return int(i);
    return -1;
}

QModelIndex CSavedListModelBase::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= m_ColumnCount)
        return QModelIndex();
    if (!parent.isValid())
        return row < GroupCount() ? createIndex(row, column, nullptr) : QModelIndex();
    if (parent.internalPointer() || parent.row() >= GroupCount())
        return QModelIndex(); // entries have no children
    // An entry index carries its group, not the entry itself: row 3 under header 1 holds 3 and the
    // address of group 1, from which RowEntry looks the entry up.
    Group* group = m_Groups[size_t(parent.row())].get();
    return row < int(group->rows.size()) ? createIndex(row, column, group) : QModelIndex();
}

QModelIndex CSavedListModelBase::parent(const QModelIndex& child) const {
    if (!child.isValid() || !child.internalPointer())
        return QModelIndex();
    // The group's row is searched for each time because removing an earlier group shifts it. The
    // parent is given in column 0, the one column where rowCount reports children.
    const int row = RowOfGroup(static_cast<const Group*>(child.internalPointer()));
    return row < 0 ? QModelIndex() : createIndex(row, 0, nullptr);
}

int CSavedListModelBase::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return GroupCount();
    if (parent.internalPointer() || parent.column() != 0 || parent.row() >= GroupCount())
        return 0;
    return int(m_Groups[size_t(parent.row())]->rows.size());
}

int CSavedListModelBase::columnCount(const QModelIndex&) const {
    return m_ColumnCount;
}

QVariant CSavedListModelBase::CommonData(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Group* group = GroupOf(index);
    if (!index.internalPointer()) {
        // A group header: its path, across the row (the view spans it).
        if (group && index.column() == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return group->path;
        // An invalid value makes data() go on to EntryData for an entry; for a header it ends as
        // an empty QVariant.
        return {};
    }
    const void* entry = RowEntry(index);
    if (!entry || index.column() != 0)
        return {};
    if (role == Qt::DecorationRole && group->icon >= 0)
        return CIconCache::Instance().Icon(group->icon);
    if (role == Qt::CheckStateRole)
        return IsRowChecked(entry) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool CSavedListModelBase::SetCheckData(const QModelIndex& index, const QVariant& value, int role) {
    const void* entry = RowEntry(index);
    if (!entry || role != Qt::CheckStateRole || index.column() != 0)
        return false;
    // Anything but Qt::Checked, a partial state included, clears the mark. The result is true even
    // when the mark already had that state.
    SetRowChecked(entry, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CSavedListModelBase::flags(const QModelIndex& index) const {
    // Headers are enabled but not selectable, so selecting in the view picks entries alone.
    if (!RowEntry(index))
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
