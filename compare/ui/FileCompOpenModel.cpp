#include "compare/ui/FileCompOpenModel.h"

#include "compare/CompHistoryFile.h"
#include "framework/IconCache.h"
#include "framework/globalhelper_ui.h"
#include "platform/Collation.h"
#include "res/StringTable.h"
#include "views/FileOpenDlgModel.h"

#include <QHash>
#include <algorithm>

namespace {

enum : unsigned {
    IDS_SAVED_AT = 250,    // "保存日時"
    IDS_COMMENT = 251,     // "ｺﾒﾝﾄ"
    IDS_SOURCE_PATH = 333, // "比較元パス"
    IDS_TARGET_PATH = 340, // "比較先パス"
};

bool IsDate(const COleDateTime& t) {
    return t.GetStatus() == COleDateTime::valid;
}

// Earlier is smaller; a date that is no date equals every date.
int CompareDates(const COleDateTime& a, const COleDateTime& b) {
    if (!IsDate(a) || !IsDate(b))
        return 0;
    return a.SortKey() < b.SortKey() ? -1 : (b.SortKey() < a.SortKey() ? 1 : 0);
}

} // namespace

CFileCompOpenModel::CFileCompOpenModel(QObject* parent) : QAbstractItemModel(parent) {}

CFileCompOpenModel::~CFileCompOpenModel() = default;

int CFileCompOpenModel::CompareItems(const CCompOpenData& a, const CCompOpenData& b, int column,
                                     bool ascending) {
    int r = 0;
    switch (column) {
    case COL_SOURCE:
        r = platform::ThreadCollator().Compare(a.m_SourcePath, b.m_SourcePath);
        break;
    case COL_TARGET:
        r = platform::ThreadCollator().Compare(a.m_TargetPath, b.m_TargetPath);
        break;
    case COL_DATE:
        return ascending ? CompareDates(a.m_Time, b.m_Time) : -CompareDates(a.m_Time, b.m_Time);
    case COL_COMMENT:
        r = platform::ThreadCollator().Compare(a.m_Comment, b.m_Comment);
        break;
    default:
        return 0;
    }
    if (r != 0)
        return ascending ? r : -r;
    return CompareDates(b.m_Time, a.m_Time); // newest first in both directions
}

void CFileCompOpenModel::Fill(const std::vector<CCompOpenData*>& entries, int sortColumn, bool ascending) {
    beginResetModel();
    m_Groups.clear();
    QHash<QString, Group*> byPath;
    std::unordered_set<const CCompOpenData*> checked;
    for (CCompOpenData* entry : entries) {
        Group*& group = byPath[entry->m_SourcePath];
        if (!group) {
            m_Groups.push_back(std::make_unique<Group>());
            group = m_Groups.back().get();
            group->path = entry->m_SourcePath;
            GetFolderIconIndexes(entry->m_SourcePath, &group->icon, nullptr);
        }
        group->rows.push_back(entry);
        if (m_Checked.count(entry))
            checked.insert(entry);
    }
    m_Checked = std::move(checked);
    endResetModel();
    SortRows(sortColumn, ascending);
    beginResetModel();
    std::stable_sort(m_Groups.begin(), m_Groups.end(), [=](const auto& a, const auto& b) {
        return CFileOpenListModel::CompareGroupNames(a->path, b->path, sortColumn, ascending) < 0;
    });
    endResetModel();
    emit checksChanged();
}

void CFileCompOpenModel::SortRows(int sortColumn, bool ascending) {
    beginResetModel();
    for (auto& group : m_Groups)
        std::stable_sort(group->rows.begin(), group->rows.end(),
                         [=](const CCompOpenData* a, const CCompOpenData* b) {
                             return CompareItems(*a, *b, sortColumn, ascending) < 0;
                         });
    endResetModel();
}

void CFileCompOpenModel::RemoveEntry(const CCompOpenData* entry) {
    const QModelIndex at = IndexOf(entry);
    if (!at.isValid())
        return;
    Group* group = GroupOf(at);
    const int groupRow = RowOfGroup(group);
    beginRemoveRows(at.parent(), at.row(), at.row());
    group->rows.erase(group->rows.begin() + at.row());
    endRemoveRows();
    if (group->rows.empty()) {
        beginRemoveRows(QModelIndex(), groupRow, groupRow);
        m_Groups.erase(m_Groups.begin() + groupRow);
        endRemoveRows();
    }
    if (m_Checked.erase(entry))
        emit checksChanged();
}

void CFileCompOpenModel::EntryChanged(const CCompOpenData* entry) {
    const QModelIndex first = IndexOf(entry);
    if (first.isValid())
        emit dataChanged(first, first.siblingAtColumn(COL_COUNT - 1));
}

CCompOpenData* CFileCompOpenModel::Entry(const QModelIndex& index) const {
    if (!index.isValid() || !index.internalPointer())
        return nullptr;
    const auto* group = static_cast<const Group*>(index.internalPointer());
    return index.row() < int(group->rows.size()) ? group->rows[size_t(index.row())] : nullptr;
}

QModelIndex CFileCompOpenModel::IndexOf(const CCompOpenData* entry, int column) const {
    for (const auto& group : m_Groups) {
        const auto it = std::find(group->rows.begin(), group->rows.end(), entry);
        if (it != group->rows.end())
            return createIndex(int(it - group->rows.begin()), column, group.get());
    }
    return QModelIndex();
}

std::vector<CCompOpenData*> CFileCompOpenModel::EntriesInOrder() const {
    std::vector<CCompOpenData*> out;
    for (const auto& group : m_Groups)
        out.insert(out.end(), group->rows.begin(), group->rows.end());
    return out;
}

QString CFileCompOpenModel::GroupText(int group) const {
    return group >= 0 && group < GroupCount() ? m_Groups[size_t(group)]->path : QString();
}

void CFileCompOpenModel::SetChecked(const CCompOpenData* entry, bool checked) {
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

CFileCompOpenModel::Group* CFileCompOpenModel::GroupOf(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    if (index.internalPointer())
        return static_cast<Group*>(index.internalPointer());
    return index.row() < GroupCount() ? m_Groups[size_t(index.row())].get() : nullptr;
}

int CFileCompOpenModel::RowOfGroup(const Group* group) const {
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].get() == group)
            return int(i);
    return -1;
}

QModelIndex CFileCompOpenModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= COL_COUNT)
        return QModelIndex();
    if (!parent.isValid())
        return row < GroupCount() ? createIndex(row, column, nullptr) : QModelIndex();
    if (parent.internalPointer() || parent.row() >= GroupCount())
        return QModelIndex();
    Group* group = m_Groups[size_t(parent.row())].get();
    return row < int(group->rows.size()) ? createIndex(row, column, group) : QModelIndex();
}

QModelIndex CFileCompOpenModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !child.internalPointer())
        return QModelIndex();
    const int row = RowOfGroup(static_cast<const Group*>(child.internalPointer()));
    return row < 0 ? QModelIndex() : createIndex(row, 0, nullptr);
}

int CFileCompOpenModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return GroupCount();
    if (parent.internalPointer() || parent.column() != 0 || parent.row() >= GroupCount())
        return 0;
    return int(m_Groups[size_t(parent.row())]->rows.size());
}

int CFileCompOpenModel::columnCount(const QModelIndex&) const {
    return COL_COUNT;
}

QVariant CFileCompOpenModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const CCompOpenData* entry = Entry(index);
    if (!entry) {
        const Group* group = GroupOf(index);
        if (!group || index.internalPointer() || index.column() != COL_SOURCE)
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return group->path;
        return {};
    }
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case COL_SOURCE:
            return entry->m_SourcePath;
        case COL_TARGET:
            return entry->m_TargetPath;
        case COL_DATE:
            return IsDate(entry->m_Time) ? entry->m_Time.Format("%Y/%m/%d %H:%M:%S") : QString();
        case COL_COMMENT:
            return entry->m_Comment;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        if (column == COL_SOURCE)
            return entry->m_SourcePath;
        if (column == COL_TARGET)
            return entry->m_TargetPath;
        if (column == COL_COMMENT && !entry->m_Comment.isEmpty())
            return entry->m_Comment;
        return {};
    case Qt::DecorationRole:
        if (column == COL_SOURCE)
            if (const Group* group = GroupOf(index); group && group->icon >= 0)
                return CIconCache::Instance().Icon(group->icon);
        return {};
    case Qt::CheckStateRole:
        if (column == COL_SOURCE)
            return IsChecked(entry) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool CFileCompOpenModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const CCompOpenData* entry = Entry(index);
    if (!entry || role != Qt::CheckStateRole || index.column() != COL_SOURCE)
        return false;
    SetChecked(entry, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CFileCompOpenModel::flags(const QModelIndex& index) const {
    if (!Entry(index))
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == COL_SOURCE)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CFileCompOpenModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= COL_COUNT)
        return {};
    static constexpr unsigned kTitles[COL_COUNT] = {IDS_SOURCE_PATH, IDS_TARGET_PATH, IDS_SAVED_AT,
                                                    IDS_COMMENT};
    if (role == Qt::DisplayRole)
        return LoadResString(kTitles[section]);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
