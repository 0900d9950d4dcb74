#pragma once
// What the folder trees (the main tree, the compare tree) do alike over a
// lazy model (views/LazyTreeModel.h): the look, the selection reported to
// the main frame as UWM_SHOW_FOLDER (wParam 0, lParam the node) and, unless
// m_Navigating is set, recorded in the back/forward history; expanding a
// node (which makes its children's items), expanding and collapsing the
// selected branch, Enter opening or closing the selection, a right click
// selecting its item before the context menu, and the history steps.
//
// UI thread only.
#include "framework/CmdTarget.h"
#include "framework/WindowMessage.h"
#include "views/HistoryOperation.h"

#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

class CFrameHost;
class CIniData;
class CLazyTreeModelBase;

class CLazyTreeView : public QTreeView, public CCmdTarget, public CHistoryTree {
    Q_OBJECT
public:
    ~CLazyTreeView() override;

    HTREEITEM GetSelectedItem() const;
    // The selected item's whole branch.
    void ExpandAll();
    void CollapseAll();
    // One step in the history.
    void GoBack();
    void GoForward();
    // Selects a live item with m_Navigating set (reported, not recorded);
    // false for a dead handle.
    bool SelectItem(HTREEITEM item);

    // CHistoryTree
    bool IsLiveItem(HTREEITEM item) const override;

    CIniData* m_Settings;
    std::unique_ptr<CHistoryOperation> m_History;
    int m_Navigating = 0;
    // The main frame; set by the frame, null for a tree on its own.
    CFrameHost* m_FrameHost = nullptr;

protected:
    CLazyTreeView(QWidget* parent, CIniData* settings);
    // Shows model (owned by the tree) with the trees' look and follows its
    // selection and collapses; once, from the constructor.
    void SetLazyModel(CLazyTreeModelBase* model);

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The lParam of UWM_SHOW_FOLDER for a live item's node; 0 for none.
    virtual LPARAM NodeParam(HTREEITEM item) const = 0;
    // The tree's context menu, for the selection, at globalPos.
    virtual void ShowContextMenu(const QPoint& globalPos) = 0;
    // Scrolls index into view (the selection, the branch expanded or
    // collapsed).
    virtual void KeepInView(const QModelIndex& index) { scrollTo(index); }

    void Select(HTREEITEM item);
    void Expand(HTREEITEM item);
    // Visits item and every item below it, each before its children (visit
    // may make an item's children).
    void WalkBranch(HTREEITEM item, const std::function<void(HTREEITEM)>& visit);
    // Selects node, making the items on the way down from the nearest
    // ancestor that has one, each expanded and selected in turn; a node that
    // has an item is itself expanded only with expandFound. 0 for a node of
    // another tree.
    template <class Model, class Node> HTREEITEM SelectNode(Model& model, Node* node, bool expandFound);

    int m_Quiet = 0; // > 0: selection changes made by the model itself are not reported

private:
    void OnCurrentChanged(const QModelIndex& current);
    void OnCollapsed(const QModelIndex& index);
    void ApplyToSelectedBranch(bool expand);

    CLazyTreeModelBase* m_LazyModel = nullptr;
};

// The wait cursor and no repaint while a tree is rebuilt.
class CTreeBusy {
public:
    explicit CTreeBusy(QWidget* tree);
    ~CTreeBusy();
    CTreeBusy(const CTreeBusy&) = delete;
    CTreeBusy& operator=(const CTreeBusy&) = delete;

private:
    QWidget* m_Tree;
    bool m_Updates;
};

template <class Model, class Node>
HTREEITEM CLazyTreeView::SelectNode(Model& model, Node* node, bool expandFound) {
    if (!node)
        return 0;
    if (const HTREEITEM item = model.GetItem(node)) {
        if (expandFound)
            Expand(item);
        Select(item);
        return item;
    }
    // The chain up to the nearest node with an item; a node of another tree
    // never reaches one and selects nothing.
    std::vector<Node*> chain;
    Node* ancestor = node;
    for (; ancestor && !model.GetItem(ancestor); ancestor = ancestor->m_Parent)
        chain.push_back(ancestor);
    if (!ancestor)
        return 0;
    chain.push_back(ancestor);
    // Down from that ancestor: each expanded, which makes the next one's
    // item. Only the node itself is selected: the folders on the way are no
    // steps the user took, so neither the lists nor the back history get them.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const HTREEITEM item = model.GetItem(*it);
        if (!item)
            return 0; // not among its parent's children
        Expand(item);
    }
    const HTREEITEM item = model.GetItem(node);
    Select(item);
    return item;
}
