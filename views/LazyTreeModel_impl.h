/*
 * Keeps tree items in a vector of slots linked by slot number, and turns handles and model indexes
 * into slots before touching an item. The view asks hasChildren and canFetchMore, which can look
 * at the node's folder list; fetchMore then goes through MakeChildren, which creates one level of
 * items. Removal frees slots for reuse while the generation counter keeps running, so old handles
 * stop matching. Row changes must happen between the matching begin and end calls, and a child's
 * row must equal its position in its parent's children.
 */
#pragma once
// The members of CLazyTreeModel<Node>, for the one source that instantiates
// it for a node type.
#include "views/LazyTreeModel.h"

#include <cstdint>

// A handle takes 64 bits, 32 for the slot and 32 for the generation, and NewItem stores it in a
// pointer field.
static_assert(sizeof(void*) >= sizeof(HTREEITEM), "m_TreeItem holds a whole handle");

// --- Handles ---

template <class Node> uint32_t CLazyTreeModel<Node>::SlotOf(HTREEITEM item) const {
    // The low half is the slot, the high half the generation: 0x0000000700000003 asks for slot 3
    // and matches only while the item there is live with generation 7. Generations start at 1, so
    // 0 names no item.
    const auto slot = uint32_t(item & 0xFFFFFFFFu);
    const auto generation = uint32_t(item >> 32);
    if (item == 0 || slot >= m_Items.size())
        return kNone;
    const Item& it = m_Items[slot];
    return it.live && it.generation == generation ? slot : kNone;
}

template <class Node> HTREEITEM CLazyTreeModel<Node>::GetTopItem() const {
    return m_Top == kNone ? 0 : HandleOf(m_Top, m_Items[m_Top].generation);
}

template <class Node> Node* CLazyTreeModel<Node>::GetNode(HTREEITEM item) const {
    const uint32_t slot = SlotOf(item);
    return slot == kNone ? nullptr : m_Items[slot].node;
}

template <class Node> HTREEITEM CLazyTreeModel<Node>::GetItem(const Node* node) const {
    if (!node)
        return 0;
    const auto item = HTREEITEM(reinterpret_cast<uintptr_t>(node->m_TreeItem));
    const uint32_t slot = SlotOf(item);
    // A handle left from an earlier tree (the filter switched off and on) is
    // dead, or names another node's item.
    return slot != kNone && m_Items[slot].node == node ? item : 0;
}

template <class Node> HTREEITEM CLazyTreeModel<Node>::GetItem(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return 0;
    // An index carries just the slot; the handle gets the generation that slot has now.
    const auto slot = uint32_t(index.internalId());
    if (slot >= m_Items.size() || !m_Items[slot].live)
        return 0;
    return HandleOf(slot, m_Items[slot].generation);
}

template <class Node> QModelIndex CLazyTreeModel<Node>::IndexOfSlot(uint32_t slot) const {
    if (slot == kNone)
        return QModelIndex();
    // The row is read from the item, so no search among the siblings is needed; this is why an
    // insertion or removal between siblings must be followed by Renumber.
    return createIndex(int(m_Items[slot].row), 0, quintptr(slot));
}

template <class Node> HTREEITEM CLazyTreeModel<Node>::GetParent(HTREEITEM item) const {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone || m_Items[slot].parent == kNone)
        return 0;
    const uint32_t parent = m_Items[slot].parent;
    return HandleOf(parent, m_Items[parent].generation);
}

template <class Node> std::vector<HTREEITEM> CLazyTreeModel<Node>::GetChildren(HTREEITEM item) const {
    std::vector<HTREEITEM> out;
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return out;
    out.reserve(m_Items[slot].children.size());
    for (uint32_t c : m_Items[slot].children)
        out.push_back(HandleOf(c, m_Items[c].generation));
    return out;
}

template <class Node> bool CLazyTreeModel<Node>::AreChildrenMade(HTREEITEM item) const {
    const uint32_t slot = SlotOf(item);
    return slot != kNone && m_Items[slot].childrenMade;
}

template <class Node> bool CLazyTreeModel<Node>::IsBelow(HTREEITEM item, HTREEITEM ancestor) const {
    const uint32_t top = SlotOf(ancestor);
    uint32_t slot = SlotOf(item);
    if (top == kNone || slot == kNone)
        return false;
    // Starting at the parent leaves item itself out; the climb ends at the top item, whose parent
    // is kNone.
    for (slot = m_Items[slot].parent; slot != kNone; slot = m_Items[slot].parent)
        if (slot == top)
            return true;
    return false;
}

// --- Building and removing ---

template <class Node> uint32_t CLazyTreeModel<Node>::NewItem(Node* node, uint32_t parent, uint32_t row) {
    uint32_t slot;
    // Freed slots are reused, last freed first, before the vector grows. Growing can move the
    // items, so no reference into m_Items may be held across this call.
    if (!m_Free.empty()) {
        slot = m_Free.back();
        m_Free.pop_back();
    } else {
        slot = uint32_t(m_Items.size());
        m_Items.emplace_back();
    }
    Item& it = m_Items[slot];
    it.node = node;
    it.parent = parent;
    it.row = row;
    // One generation per item ever made: a handle is never handed out twice,
    // also across resets, which start the slots over.
    it.generation = ++m_Generation;
    it.live = true;
    it.childrenMade = false;
    it.frozen = false;
    it.children.clear();
    // The node gets its new handle at once, over any older one; GetItem finds the item from the
    // node through it.
    node->m_TreeItem = reinterpret_cast<void*>(uintptr_t(HandleOf(slot, it.generation)));
    return slot;
}

template <class Node> void CLazyTreeModel<Node>::FreeBranch(uint32_t slot) {
    // A list of pending slots instead of recursion, so a deep branch does not use up the call
    // stack. Taking slot out of its parent's children is left to the caller.
    std::vector<uint32_t> pending{slot};
    while (!pending.empty()) {
        const uint32_t s = pending.back();
        pending.pop_back();
        Item& it = m_Items[s];
        // The child slots are copied out first, because resetting the item empties its list.
        pending.insert(pending.end(), it.children.begin(), it.children.end());
        // The node may be freed right after this: it is never read again
        // through this item, and its m_TreeItem is checked before any use.
        it = Item();
        m_Free.push_back(s);
    }
}

// Rows before from are already right. With rows 0 to 4 and row 2 erased, the items that had rows 3
// and 4 get 2 and 3.
template <class Node> void CLazyTreeModel<Node>::Renumber(uint32_t parent, size_t from) {
    const std::vector<uint32_t>& children = m_Items[parent].children;
    for (size_t r = from; r < children.size(); ++r)
        m_Items[children[r]].row = uint32_t(r);
}

template <class Node> void CLazyTreeModel<Node>::Reset(Node* top) {
    beginResetModel();
    m_Items.clear();
    m_Items.shrink_to_fit();
    // The free list must go with the items: its slot numbers would otherwise point past the
    // emptied vector.
    m_Free.clear();
    m_Free.shrink_to_fit();
    m_Top = top ? NewItem(top, kNone, 0) : kNone;
    endResetModel();
}

template <class Node> void CLazyTreeModel<Node>::MakeChildren(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone || m_Items[slot].childrenMade || m_Items[slot].frozen)
        return;
    // Set even when the node has no folders. Folders it gains after that are not shown until a
    // fresh item is made for it.
    m_Items[slot].childrenMade = true;
    const Node& node = *m_Items[slot].node;
    const auto& nodes = node.m_Folders;
    if (nodes.empty())
        return;
    // Maps rows to positions in m_Folders: with {2, 0, 1}, row 0 shows m_Folders[2]. It must have
    // an entry for each folder, as the loop below reads n of them.
    const std::vector<uint32_t> order = OrderChildren(node);
    const int n = int(nodes.size());
    m_Items.reserve(m_Items.size() + size_t(n));
    // Collected apart from the item, so that rowCount stays 0 until the finished list is stored
    // just before endInsertRows.
    std::vector<uint32_t> children;
    children.reserve(size_t(n));
    beginInsertRows(IndexOfSlot(slot), 0, n - 1);
    for (int r = 0; r < n; ++r)
        children.push_back(NewItem(nodes[order[size_t(r)]], slot, uint32_t(r)));
    m_Items[slot].children = std::move(children);
    endInsertRows();
}

template <class Node> void CLazyTreeModel<Node>::RemoveChildren(uint32_t slot) {
    if (m_Items[slot].children.empty())
        return;
    // Announced while the list is still whole, since the last row is taken from its size.
    beginRemoveRows(IndexOfSlot(slot), 0, int(m_Items[slot].children.size()) - 1);
    const std::vector<uint32_t> children = std::move(m_Items[slot].children);
    m_Items[slot].children.clear();
    for (uint32_t c : children)
        FreeBranch(c);
    endRemoveRows();
}

template <class Node> void CLazyTreeModel<Node>::RemoveItem(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return;
    // The top item has no parent list to be erased from, so the whole model is reset.
    if (slot == m_Top) {
        Reset(nullptr);
        return;
    }
    const uint32_t parent = m_Items[slot].parent;
    const uint32_t row = m_Items[slot].row;
    beginRemoveRows(IndexOfSlot(parent), int(row), int(row));
    FreeBranch(slot);
    std::vector<uint32_t>& siblings = m_Items[parent].children;
    // Relies on row being the position in siblings; the item that slides into the gap is the first
    // one renumbered.
    siblings.erase(siblings.begin() + row);
    Renumber(parent, row);
    endRemoveRows();
}

template <class Node> void CLazyTreeModel<Node>::ChildrenChanged(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone || m_Items[slot].childrenMade)
        return; // made children left with rows removed, which the view follows
    // No row changes, so no signal would tell: a layout change has the view
    // ask hasChildren again. Nothing moves, so no persistent index changes.
    const QList<QPersistentModelIndex> parents{QPersistentModelIndex(IndexOfSlot(slot))};
    emit layoutAboutToBeChanged(parents);
    emit layoutChanged(parents);
}

template <class Node> HTREEITEM CLazyTreeModel<Node>::ReplaceItem(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return 0;
    // Saved now, because removing the item wipes the slot that holds the pointer.
    Node* node = m_Items[slot].node;
    if (slot == m_Top) {
        Reset(node);
        return GetTopItem();
    }
    const uint32_t parent = m_Items[slot].parent;
    const uint32_t row = m_Items[slot].row;
    RemoveItem(item);
    // The name is unchanged, so the fresh item belongs where the old one stood.
    beginInsertRows(IndexOfSlot(parent), int(row), int(row));
    // This may take a slot the removal just freed, but under a new generation, so the old handle
    // stays dead even if the slot number is the same.
    const uint32_t fresh = NewItem(node, parent, row);
    std::vector<uint32_t>& siblings = m_Items[parent].children;
    siblings.insert(siblings.begin() + row, fresh);
    Renumber(parent, row + 1);
    endInsertRows();
    return HandleOf(fresh, m_Items[fresh].generation);
}

template <class Node> void CLazyTreeModel<Node>::FreezeItem(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return;
    RemoveChildren(slot);
    m_Items[slot].childrenMade = false;
    // MakeChildren, canFetchMore and hasChildren stop at this flag before they read m_Folders; a
    // fresh item starts with it cleared.
    m_Items[slot].frozen = true;
}

// --- Bold ---

template <class Node> void CLazyTreeModel<Node>::SetNodeBold(const Node* node, bool bold) {
    if (!node || m_Bold.contains(node) == bold)
        return;
    if (bold)
        m_Bold.insert(node);
    else
        m_Bold.remove(node);
    // A node without an item is only remembered in the set, and shows bold once its item is made.
    if (const QModelIndex index = GetIndex(GetItem(node)); index.isValid())
        emit dataChanged(index, index, {Qt::FontRole});
}

template <class Node> void CLazyTreeModel<Node>::ClearBold() {
    if (m_Bold.isEmpty())
        return;
    // The nodes may be freed already: their items are found by pointer among
    // the live items, whose nodes are alive.
    const QSet<const Node*> bold = std::move(m_Bold);
    // Emptied before the signals, so that a view asking data again already finds no bold node.
    m_Bold.clear();
    for (uint32_t slot = 0; slot < m_Items.size(); ++slot)
        if (m_Items[slot].live && bold.contains(m_Items[slot].node)) {
            const QModelIndex index = IndexOfSlot(slot);
            emit dataChanged(index, index, {Qt::FontRole});
        }
}

// --- QAbstractItemModel ---

template <class Node>
QModelIndex CLazyTreeModel<Node>::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return QModelIndex();
    // The invisible root has at most one row, the top item.
    if (!parent.isValid())
        return row == 0 && m_Top != kNone ? IndexOfSlot(m_Top) : QModelIndex();
    const uint32_t slot = SlotOf(parent);
    if (slot == kNone || size_t(row) >= m_Items[slot].children.size())
        return QModelIndex();
    return createIndex(row, 0, quintptr(m_Items[slot].children[size_t(row)]));
}

template <class Node> QModelIndex CLazyTreeModel<Node>::parent(const QModelIndex& child) const {
    const uint32_t slot = SlotOf(child);
    // The top item's parent is kNone, which IndexOfSlot turns into the invalid index that stands
    // for the root.
    return slot == kNone ? QModelIndex() : IndexOfSlot(m_Items[slot].parent);
}

template <class Node> int CLazyTreeModel<Node>::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_Top != kNone ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    const uint32_t slot = SlotOf(parent);
    // Counts made items only: an unexpanded node with 5 folders has 0 rows here, while hasChildren
    // already returns true for it.
    return slot == kNone ? 0 : int(m_Items[slot].children.size());
}

template <class Node> bool CLazyTreeModel<Node>::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_Top != kNone;
    if (parent.column() != 0)
        return false;
    const uint32_t slot = SlotOf(parent);
    if (slot == kNone || m_Items[slot].frozen)
        return false;
    const Item& it = m_Items[slot];
    // Once the children are made, their items decide; before that the node's own list does, which
    // gives an expander without making any item.
    return it.childrenMade ? !it.children.empty() : !it.node->m_Folders.empty();
}

template <class Node> bool CLazyTreeModel<Node>::canFetchMore(const QModelIndex& parent) const {
    const uint32_t slot = SlotOf(parent);
    if (slot == kNone)
        return false;
    const Item& it = m_Items[slot];
    // The frozen flag is tested before m_Folders, so the node's list is not read while it is set.
    return !it.childrenMade && !it.frozen && !it.node->m_Folders.empty();
}

template <class Node> void CLazyTreeModel<Node>::fetchMore(const QModelIndex& parent) {
    MakeChildren(GetItem(parent));
}

template <class Node> QVariant CLazyTreeModel<Node>::data(const QModelIndex& index, int role) const {
    Node* node = GetNode(index);
    if (!node)
        return QVariant();
    if (role != Qt::FontRole)
        return NodeData(*node, role);
    // An empty value leaves the view's font as it is.
    if (!m_Bold.contains(node))
        return QVariant();
    // Only the weight is set: the view's own font gives the rest.
    QFont bold;
    bold.setBold(true);
    return bold;
}
