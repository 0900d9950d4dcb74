#pragma once
// What the models of the saved-list dialogs (views/SavedListDlgBase.h) have
// in common: the catalogue's entries (not owned), grouped under a path of
// theirs, one group per exact text (paths that differ only in case are two
// groups). Top-level rows are the group headers, in bold across the row with
// the drive or folder icon; their children are the entries, each with a
// check box in column 0. The model sorts its own rows: the entries within
// their groups by what the derived model compares, the groups by their text.
//
// CSavedListModelBase holds the part that does not depend on the kind of
// entry (and the checksChanged signal); CSavedListModel<T> adds the typed
// entries. A derived model gives the column count, the member that names an
// entry's group, the entries' order (CompareEntries), their texts
// (EntryData) and its header.
#include <QAbstractItemModel>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class CSavedListModelBase : public QAbstractItemModel {
    Q_OBJECT
public:
    ~CSavedListModelBase() override;

    // <0, 0, >0: group texts in the user's locale (exact text on a tie),
    // reversed only when column 0 is sorted descending.
    static int CompareGroupNames(const QString& a, const QString& b, int sortColumn, bool ascending);

    int GroupCount() const { return int(m_Groups.size()); }
    QString GroupText(int group) const;
    int CheckedCount() const { return int(m_Checked.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void checksChanged();

protected:
    struct Group {
        QString path;
        int icon = -1; // CIconCache slot
        std::vector<void*> rows;
    };

    CSavedListModelBase(int columnCount, QObject* parent);

    // Null for a group header or an invalid index.
    void* RowEntry(const QModelIndex& index) const;
    QModelIndex IndexOfRow(const void* entry, int column) const;
    // Rebuilds the groups from entries, each under path(entry), in the order
    // met; the check marks of entries still listed stay. Within a model reset.
    void RegroupRows(const std::vector<void*>& entries, const std::function<QString(const void*)>& path);
    // Within a model reset: the rows by less within their groups, then (with
    // sortGroups) the groups by their text.
    template <class Less> void SortGroups(Less less, bool sortGroups, int sortColumn, bool ascending) {
        for (auto& group : m_Groups)
            std::stable_sort(group->rows.begin(), group->rows.end(), less);
        if (sortGroups)
            std::stable_sort(m_Groups.begin(), m_Groups.end(), [=](const auto& a, const auto& b) {
                return CompareGroupNames(a->path, b->path, sortColumn, ascending) < 0;
            });
    }
    void RemoveRow(const void* entry);
    void RowChanged(const void* entry);
    bool IsRowChecked(const void* entry) const { return m_Checked.count(entry) != 0; }
    void SetRowChecked(const void* entry, bool checked);
    std::vector<void*> RowsInOrder() const;
    // What every entry row shows in column 0 (its icon and check box) and a
    // group header shows; an invalid QVariant for the rest.
    QVariant CommonData(const QModelIndex& index, int role) const;
    bool SetCheckData(const QModelIndex& index, const QVariant& value, int role);

    std::vector<std::unique_ptr<Group>> m_Groups;

private:
    // Child rows point at their group, which keeps its address while it lives.
    Group* GroupOf(const QModelIndex& index) const;
    int RowOfGroup(const Group* group) const;

    int m_ColumnCount;
    std::unordered_set<const void*> m_Checked;
};

template <class T> class CSavedListModel : public CSavedListModelBase {
public:
    // Null for a group header or an invalid index.
    T* Entry(const QModelIndex& index) const { return static_cast<T*>(RowEntry(index)); }
    QModelIndex IndexOf(const T* entry, int column = 0) const { return IndexOfRow(entry, column); }
    // The entries in the order shown, group by group.
    std::vector<T*> EntriesInOrder() const {
        std::vector<T*> out;
        for (void* row : RowsInOrder())
            out.push_back(static_cast<T*>(row));
        return out;
    }
    bool IsChecked(const T* entry) const { return IsRowChecked(entry); }
    void SetChecked(const T* entry, bool checked) { SetRowChecked(entry, checked); }
    // Rebuilds every group and row from entries (grouped under their text
    // entry.*groupPath) and sorts them; the check marks of entries still
    // listed stay.
    void Fill(const std::vector<T*>& entries, int sortColumn, bool ascending) {
        beginResetModel();
        RegroupRows(std::vector<void*>(entries.begin(), entries.end()),
                    [this](const void* entry) { return static_cast<const T*>(entry)->*m_GroupPath; });
        SortGroups(RowLess(sortColumn, ascending), true, sortColumn, ascending);
        endResetModel();
        emit checksChanged();
    }
    // Sorts the rows within their groups again (the groups keep their order).
    void SortRows(int sortColumn, bool ascending) {
        beginResetModel();
        SortGroups(RowLess(sortColumn, ascending), false, sortColumn, ascending);
        endResetModel();
    }
    // Takes entry's row out, and its group when that becomes empty.
    void RemoveEntry(const T* entry) { RemoveRow(entry); }
    // The entry's texts changed.
    void EntryChanged(const T* entry) { RowChanged(entry); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (QVariant common = CommonData(index, role); common.isValid())
            return common;
        const T* entry = Entry(index);
        return entry ? EntryData(*entry, index.column(), role) : QVariant();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override {
        return SetCheckData(index, value, role);
    }

protected:
    CSavedListModel(int columnCount, QString T::*groupPath, QObject* parent)
        : CSavedListModelBase(columnCount, parent), m_GroupPath(groupPath) {}

    // An entry row's data in column for role (its icon and check box aside).
    virtual QVariant EntryData(const T& entry, int column, int role) const = 0;

    // <0, 0, >0: a before b in column, in the direction asked.
    virtual int CompareEntries(const T& a, const T& b, int column, bool ascending) const = 0;

private:
    QString T::*m_GroupPath;

    auto RowLess(int sortColumn, bool ascending) const {
        return [this, sortColumn, ascending](const void* a, const void* b) {
            return CompareEntries(*static_cast<const T*>(a), *static_cast<const T*>(b), sortColumn,
                                  ascending) < 0;
        };
    }
};
