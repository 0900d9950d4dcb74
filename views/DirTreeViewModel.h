#pragma once
// The item model behind the folder tree (CDirTreeView): one item per folder of
// the analysis tree whose parent has been expanded, and the top folder's. An
// item holds only its folder pointer and its place; text, icons and the child
// flag are read from the folder whenever the view asks.
//
// Items are made lazily: the children of an item are made the first time it
// is expanded (fetchMore), ordered by name without regard to case, by
// collation keys of the case-folded names (ties by the names' bytes). That
// order is the tree's own: the folder's m_Folders vector, which the lists sort
// in place, is only read.
//
// Handles (HTREEITEM) name items for the history and for the folders'
// m_TreeItem: a slot and a generation, so a handle of a deleted item never
// names a later item, and every handle is checked before use (GetItem of a
// folder checks that the handle is live and shows that very folder). Nothing
// here dereferences a folder of a deleted item.
//
// Bookmarked folders are shown in bold wherever their item is, also an item
// made after the bookmark was set: the bold state belongs to the folder, kept
// here by the bookmark set (views/Bookmark.h), which forgets a folder before
// it is freed.
//
// UI thread only.
#include "views/HistoryOperation.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <cstdint>
#include <vector>

class CItemFolder;

class CDirTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CDirTreeModel(QObject* parent = nullptr);
    ~CDirTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Replaces every item by the top folder's (none for null); its children
    // are made on its first expansion.
    void Reset(CItemFolder* top);

    HTREEITEM GetTopItem() const;
    bool IsLive(HTREEITEM item) const;
    CItemFolder* GetFolder(HTREEITEM item) const; // null for a dead handle
    CItemFolder* GetFolder(const QModelIndex& index) const;
    // The folder's live item (its m_TreeItem, checked); 0 when it has none.
    HTREEITEM GetItem(const CItemFolder* folder) const;
    HTREEITEM GetItem(const QModelIndex& index) const;
    QModelIndex GetIndex(HTREEITEM item) const;
    HTREEITEM GetParent(HTREEITEM item) const;
    std::vector<HTREEITEM> GetChildren(HTREEITEM item) const;
    bool AreChildrenMade(HTREEITEM item) const;
    // Whether item lies below ancestor (not ancestor itself).
    bool IsBelow(HTREEITEM item, HTREEITEM ancestor) const;
    size_t GetItemCount() const { return m_Items.size() - m_Free.size(); }

    // Makes the items of the folder's subfolders, once.
    void MakeChildren(HTREEITEM item);
    // Removes the item and everything below it (the top item: every item).
    void RemoveItem(HTREEITEM item);
    // A fresh item for the same folder in the same place, its children made
    // again on its next expansion; the new handle (0 for a dead one).
    HTREEITEM ReplaceItem(HTREEITEM item);
    // Removes the items below item and shows it without children, reading
    // nothing of its folder's subfolders and files, until it is replaced or the
    // tree is reset: a worker rebuilds them meanwhile.
    void FreezeItem(HTREEITEM item);

    // The bold state of a folder's item (Qt::FontRole), its item repainted;
    // folder must be alive. ClearBold reads none of the folders it forgets.
    void SetFolderBold(const CItemFolder* folder, bool bold);
    bool IsFolderBold(const CItemFolder* folder) const { return m_Bold.contains(folder); }
    void ClearBold();

    // The label: the folder's name, at most 259 UTF-16 units (a surrogate pair
    // is never cut in two).
    static QString GetLabel(const CItemFolder& folder);
    // The grey count after the label for the setting FolderTreeInfo: "(%u)" of
    // the files (1) or folders (2) below, or the files (3) or subfolders (4)
    // directly in the folder; empty for any other value.
    QString GetCountText(const QModelIndex& index, int info) const;
    // The order in which the tree shows folders: indexes into folders. Case
    // is ignored (collation of the case-folded names); names alike but for
    // case follow the lists' name order (model::CompareText), then their bytes.
    static std::vector<uint32_t> OrderByName(const std::vector<CItemFolder*>& folders);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Item {
        CItemFolder* folder = nullptr;
        uint32_t parent = kNone;
        uint32_t row = 0;
        uint32_t generation = 0;
        bool live = false;
        bool childrenMade = false;
        bool frozen = false;
        std::vector<uint32_t> children;
    };

    static HTREEITEM HandleOf(uint32_t slot, uint32_t generation);
    uint32_t SlotOf(HTREEITEM item) const; // kNone for a dead handle
    uint32_t NewItem(CItemFolder* folder, uint32_t parent, uint32_t row);
    void FreeBranch(uint32_t slot);
    void RemoveChildren(uint32_t slot);
    void Renumber(uint32_t parent, size_t from);
    QModelIndex IndexOfSlot(uint32_t slot) const;
    QIcon IconOf(CItemFolder& folder) const;

    std::vector<Item> m_Items;
    std::vector<uint32_t> m_Free;
    uint32_t m_Top = kNone;
    uint32_t m_Generation = 0;             // of the last item made
    mutable QHash<quint64, QIcon> m_Icons; // by closed icon, open icon and link overlay
    QSet<const CItemFolder*> m_Bold;       // only compared, never read through
};
