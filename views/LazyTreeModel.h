#pragma once
// The item model under the folder trees (the main tree's folders, the compare
// tree's pairs): one item per node whose parent has been expanded, and the top
// node's. An item holds only its node pointer and its place; what the view
// shows is read from the node whenever it asks.
//
// Items are made lazily: the children of an item are made the first time it
// is expanded (fetchMore), in the order the derived model gives. The node's
// m_Folders, which the lists sort in place, is only read.
//
// Handles (HTREEITEM) name items for the history and for the nodes'
// m_TreeItem: a slot and a generation, so a handle of a deleted item never
// names a later item, and every handle is checked before use. Nothing here
// dereferences the node of a deleted item.
//
// CLazyTreeModelBase is what the tree views (views/LazyTreeView.h) need of
// a model, by handle; CLazyTreeModel<Node> keeps the items for one node type
// (a class with m_Folders, a vector-like list of Node*, and void* m_TreeItem),
// so that the calls the view makes for every row reach the items directly.
// Its members are in views/LazyTreeModel_impl.h, instantiated once for each
// node type in the derived model's source (extern template in its header).
//
// UI thread only.
#include "views/HistoryOperation.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <cstdint>
#include <vector>

class CLazyTreeModelBase : public QAbstractItemModel {
public:
    // flags: those of every live item.
    explicit CLazyTreeModelBase(Qt::ItemFlags flags, QObject* parent = nullptr);
    ~CLazyTreeModelBase() override;

    virtual HTREEITEM GetTopItem() const = 0;
    virtual bool IsLive(HTREEITEM item) const = 0;
    virtual HTREEITEM GetItem(const QModelIndex& index) const = 0;
    virtual QModelIndex GetIndex(HTREEITEM item) const = 0;
    virtual std::vector<HTREEITEM> GetChildren(HTREEITEM item) const = 0;
    // Whether item lies below ancestor (not ancestor itself).
    virtual bool IsBelow(HTREEITEM item, HTREEITEM ancestor) const = 0;
    // Makes the items of the node's children, once.
    virtual void MakeChildren(HTREEITEM item) = 0;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // The label of a name: as platform::DisplayName shows it (a line break
    // or tab as its symbol), cut to at most 259 UTF-16 units (a surrogate
    // pair is never cut in two).
    static QString CutLabel(QString name);

protected:
    static HTREEITEM HandleOf(uint32_t slot, uint32_t generation) {
        return (HTREEITEM(generation) << 32) | slot;
    }
    // The folder icon of the closed and open icon indexes (the open one as
    // the selected form), with the link overlay; empty for closed < 0. Made
    // once for each combination.
    QIcon FolderIcon(int closed, int open, bool link) const;

    const Qt::ItemFlags m_Flags;

private:
    mutable QHash<quint64, QIcon> m_Icons; // by closed icon, open icon and link overlay
};

template <class Node> class CLazyTreeModel : public CLazyTreeModelBase {
public:
    explicit CLazyTreeModel(Qt::ItemFlags flags, QObject* parent = nullptr)
        : CLazyTreeModelBase(flags, parent) {}

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // FontRole bold for a node marked bold; every other role from NodeData.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return GetItem(index) ? m_Flags : Qt::NoItemFlags;
    }
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Replaces every item by the top node's (none for null); its children
    // are made on its first expansion.
    void Reset(Node* top);

    HTREEITEM GetTopItem() const final;
    bool IsLive(HTREEITEM item) const final { return SlotOf(item) != kNone; }
    Node* GetNode(HTREEITEM item) const; // null for a dead handle
    Node* GetNode(const QModelIndex& index) const { return GetNode(GetItem(index)); }
    // The node's live item (its m_TreeItem, checked); 0 when it has none.
    HTREEITEM GetItem(const Node* node) const;
    HTREEITEM GetItem(const QModelIndex& index) const final;
    QModelIndex GetIndex(HTREEITEM item) const final { return IndexOfSlot(SlotOf(item)); }
    HTREEITEM GetParent(HTREEITEM item) const;
    std::vector<HTREEITEM> GetChildren(HTREEITEM item) const final;
    bool AreChildrenMade(HTREEITEM item) const;
    bool IsBelow(HTREEITEM item, HTREEITEM ancestor) const final;
    size_t GetItemCount() const { return m_Items.size() - m_Free.size(); }

    void MakeChildren(HTREEITEM item) final;
    // Removes the item and everything below it (the top item: every item).
    void RemoveItem(HTREEITEM item);
    // The node of item lost a subfolder that had no item yet (its children
    // were never made): the view asks again whether it has any, so that its
    // expander goes with its last subfolder.
    void ChildrenChanged(HTREEITEM item);
    // A fresh item for the same node in the same place, its children made
    // again on its next expansion; the new handle (0 for a dead one).
    HTREEITEM ReplaceItem(HTREEITEM item);
    // Removes the items below item and shows it without children, reading
    // nothing of its node's children, until it is replaced or the tree is
    // reset: a worker rebuilds them meanwhile.
    void FreezeItem(HTREEITEM item);

    // The bold state of a node's item (Qt::FontRole), its item repainted;
    // the node must be alive. ClearBold reads none of the nodes it forgets.
    void SetNodeBold(const Node* node, bool bold);
    bool IsNodeBold(const Node* node) const { return m_Bold.contains(node); }
    void ClearBold();

protected:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Item {
        Node* node = nullptr;
        uint32_t parent = kNone;
        uint32_t row = 0;
        uint32_t generation = 0;
        bool live = false;
        bool childrenMade = false;
        bool frozen = false;
        std::vector<uint32_t> children;
    };

    // The order in which the node's children (its m_Folders) are shown:
    // indexes into m_Folders.
    virtual std::vector<uint32_t> OrderChildren(const Node& node) const = 0;
    // Every role but FontRole of a live node.
    virtual QVariant NodeData(Node& node, int role) const = 0;

    // The live item an index or handle names; null for none.
    const Item* ItemOf(HTREEITEM item) const {
        const uint32_t slot = SlotOf(item);
        return slot == kNone ? nullptr : &m_Items[slot];
    }

private:
    uint32_t SlotOf(HTREEITEM item) const; // kNone for a dead handle
    uint32_t SlotOf(const QModelIndex& index) const { return SlotOf(GetItem(index)); }
    uint32_t NewItem(Node* node, uint32_t parent, uint32_t row);
    void FreeBranch(uint32_t slot);
    void RemoveChildren(uint32_t slot);
    void Renumber(uint32_t parent, size_t from);
    QModelIndex IndexOfSlot(uint32_t slot) const;

    std::vector<Item> m_Items;
    std::vector<uint32_t> m_Free;
    uint32_t m_Top = kNone;
    uint32_t m_Generation = 0; // of the last item made
    QSet<const Node*> m_Bold;  // only compared, never read through
};
