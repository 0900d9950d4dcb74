#pragma once
// The rows of the saved-comparisons dialog: the catalogue's entries (not
// owned), grouped under their source path (one group per exact text), the
// group headers at the top level and the saved comparisons below them. The
// model sorts its own rows by the sort column (ties newest first); the
// groups by their text as the open dialog of analyses orders its groups.
#include <QAbstractItemModel>
#include <QString>
#include <memory>
#include <unordered_set>
#include <vector>

struct CCompOpenData;

class CFileCompOpenModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column : int { COL_SOURCE, COL_TARGET, COL_DATE, COL_COMMENT, COL_COUNT };

    explicit CFileCompOpenModel(QObject* parent = nullptr);
    ~CFileCompOpenModel() override;

    // <0, 0, >0: a before b in column (0, 1 and 3 as texts of the user's
    // locale, 2 by date, a date that is no date equal to every other),
    // reversed when descending; equal texts by date, newest first in both
    // directions.
    static int CompareItems(const CCompOpenData& a, const CCompOpenData& b, int column, bool ascending);

    void Fill(const std::vector<CCompOpenData*>& entries, int sortColumn, bool ascending);
    void SortRows(int sortColumn, bool ascending);
    void RemoveEntry(const CCompOpenData* entry);
    void EntryChanged(const CCompOpenData* entry);

    CCompOpenData* Entry(const QModelIndex& index) const;
    QModelIndex IndexOf(const CCompOpenData* entry, int column = COL_SOURCE) const;
    std::vector<CCompOpenData*> EntriesInOrder() const;
    int GroupCount() const { return int(m_Groups.size()); }
    QString GroupText(int group) const;
    int CheckedCount() const { return int(m_Checked.size()); }
    bool IsChecked(const CCompOpenData* entry) const { return m_Checked.count(entry) != 0; }
    void SetChecked(const CCompOpenData* entry, bool checked);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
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
        std::vector<CCompOpenData*> rows;
    };
    Group* GroupOf(const QModelIndex& index) const;
    int RowOfGroup(const Group* group) const;

    std::vector<std::unique_ptr<Group>> m_Groups;
    std::unordered_set<const CCompOpenData*> m_Checked;
};
