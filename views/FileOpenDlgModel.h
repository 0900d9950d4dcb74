#pragma once
// The rows of the dialogs that list saved analyses (the open-result dialog of
// the main frame, the choice of the analysis to compare with): the
// catalogue's entries (not owned), grouped under their analysed path, one
// group per exact path text (paths that differ only in case are two groups).
// Top-level rows are the group headers, their children the saved analyses.
// The model sorts its own rows: the entries by the sort column, the groups by
// their text.
#include <QAbstractItemModel>
#include <QString>
#include <memory>
#include <unordered_set>
#include <vector>

struct CAnalyOpenData;

class CFileOpenListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column : int { COL_PATH, COL_DATE, COL_FILES, COL_SIZE, COL_COMMENT, COL_COUNT };

    explicit CFileOpenListModel(QObject* parent = nullptr);
    ~CFileOpenListModel() override;

    // <0, 0, >0: a before b in column (0 path and 4 comment as texts of the
    // user's locale, 1 date, 2 file count, 3 size), reversed when descending;
    // equal values by date, newest first in both directions; then by the
    // result file's path, so that the order is total.
    static int CompareAnalyOpenData(const CAnalyOpenData& a, const CAnalyOpenData& b, int column,
                                    bool ascending);
    // <0, 0, >0: group texts in the user's locale (exact text on a tie),
    // reversed only when column 0 is sorted descending.
    static int CompareGroupNames(const QString& a, const QString& b, int sortColumn, bool ascending);

    // Rebuilds every group and row from entries and sorts them; the check
    // marks of entries still listed stay.
    void Fill(const std::vector<CAnalyOpenData*>& entries, int sortColumn, bool ascending);
    // Sorts the rows within their groups again (the groups keep their order).
    void SortRows(int sortColumn, bool ascending);
    // Takes entry's row out, and its group when that becomes empty.
    void RemoveEntry(const CAnalyOpenData* entry);
    // The entry's texts changed.
    void EntryChanged(const CAnalyOpenData* entry);

    // Null for a group header or an invalid index.
    CAnalyOpenData* Entry(const QModelIndex& index) const;
    QModelIndex IndexOf(const CAnalyOpenData* entry, int column = COL_PATH) const;
    // The entries in the order shown, group by group.
    std::vector<CAnalyOpenData*> EntriesInOrder() const;
    int GroupCount() const { return int(m_Groups.size()); }
    QString GroupText(int group) const;
    int CheckedCount() const { return int(m_Checked.size()); }
    bool IsChecked(const CAnalyOpenData* entry) const;
    void SetChecked(const CAnalyOpenData* entry, bool checked);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the texts of the column table; the group header shows its
    // path in column 0. DecorationRole: the drive or folder icon in column 0.
    // CheckStateRole: the row's check box. ToolTipRole: the path and comment.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void checksChanged();

private:
    struct Group {
        QString path;
        int icon = -1; // CIconCache slot
        std::vector<CAnalyOpenData*> rows;
    };
    // Child rows point at their group, which keeps its address while it lives.
    Group* GroupOf(const QModelIndex& index) const;
    int RowOfGroup(const Group* group) const;
    void SortGroupRows(Group& group, int sortColumn, bool ascending);

    std::vector<std::unique_ptr<Group>> m_Groups;
    std::unordered_set<const CAnalyOpenData*> m_Checked;
};
