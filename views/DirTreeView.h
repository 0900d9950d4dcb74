#pragma once
// The folder tree of the main window (left pane): the folders of the analysis
// shown (the analysis itself, or the name-filter mirror of it). Its selection
// is the one source of the folder the main window shows: every selection
// change goes to the main frame as UWM_SHOW_FOLDER (wParam 0, lParam the
// folder) and, unless m_Navigating is set, into the back/forward history.
//
// Items are made lazily (views/DirTreeModel.h): only the top folder's when
// an analysis is shown, a folder's children the first time it is expanded,
// each level in the tree's own order (by name, case ignored). After the label
// each item shows a grey count chosen by [Option2] FolderTreeInfo.
//
// Entry points of the main frame:
//   SetRoot(root)            shows an analysis (null: none); its top folder expanded and selected
//   SelectFolder(folder)     selects a folder, making the items on the way
//   GetSelectedFolder()      the selected folder, null when none
//   DeleteAllItems()         forgets the analysis shown (before it is freed)
//   DeleteSelectedItem()     the selected folder is about to be freed: a neighbour is selected
//   DeleteChildItem(folder)  a folder (a child of the selection), out of its parent's
//                            subfolders already, is about to be freed
//   PrepareRefresh(folder)   the folder's contents are about to be freed and
//                            rebuilt by a worker: its items below go, and its
//                            children are not read until RefreshFolderItem
//   RefreshSelectedItem()    the selected folder's contents were rebuilt
//   RefreshFolderItem(f)     the folder's contents were rebuilt
//   GoBack(), GoForward()    one step in the history
//   SelectItem(item)         a history step of the frame's drop-down lists
//   m_History                the frame reads and steps it directly
//   m_FrameHost              the main frame, whose mode the update handlers
//                            of re-analyse and delete ask (without it nothing
//                            is disabled for the mode)
//
// UI thread only.
#include "views/LazyTreeView.h"

#include <QPersistentModelIndex>

class CCmdUI;
class CDirTreeModel;
class CItemFolder;
class CItemRoot;

class CDirTreeView : public CLazyTreeView {
    Q_OBJECT
public:
    explicit CDirTreeView(QWidget* parent = nullptr);
    ~CDirTreeView() override;

    void SetRoot(CItemRoot* root);
    HTREEITEM SelectFolder(CItemFolder* folder);
    CItemFolder* GetSelectedFolder() const;
    CItemRoot* GetRoot() const { return m_Root; }
    void DeleteAllItems();
    void DeleteSelectedItem();
    void DeleteChildItem(CItemFolder* folder);
    void PrepareRefresh(CItemFolder* folder);
    void RefreshSelectedItem();
    // The folder's contents were rebuilt (a re-analysis from the tree or from
    // the folder list): its item is made afresh. When it is the selected one,
    // as RefreshSelectedItem; else the selection stays, open as it was, and is
    // reported again so that the lists read the new totals.
    void RefreshFolderItem(CItemFolder* folder);

    CDirTreeModel* Model() const { return m_Model; }
    // The folder's live item, 0 when it has none (yet).
    HTREEITEM GetFolderItem(const CItemFolder* folder) const;
    CItemFolder* GetItemFolder(HTREEITEM item) const;

    // CHistoryTree
    QString GetItemPath(HTREEITEM item) const override;

    // The drag of a folder (the tree's begin-drag): none when no file lies
    // below it. True when a drag ran.
    bool OnBeginDrag(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent* event) override;
    LPARAM NodeParam(HTREEITEM item) const override;
    // Scrolls index into view and keeps it there while the view's layout
    // settles (see m_KeepInView).
    void KeepInView(const QModelIndex& index) override;

private:
    // The item that takes the selection when item goes: the next sibling,
    // else the previous one, else the parent.
    HTREEITEM NeighbourOf(HTREEITEM item) const;
    // Before item (with its branch) is removed: moves a selection inside it
    // to its neighbour (reported and recorded).
    void SelectOutside(HTREEITEM item);
    // Removes item and its branch (the top item: every item), the selection
    // moved out first.
    void RemoveItem(HTREEITEM item);
    bool IsEditableTree() const;

    // Commands (DirTreeViewCommands.cpp).
    void MapCommands();
    CItemFolder* FocusedSelection() const;
    void OnUpdateFocusSelection(CCmdUI* ui);
    void OnUpdateSelection(CCmdUI* ui);
    void OnExplorer();
    void OnCommandPrompt();
    void OnReanalyze();
    void OnUpdateReanalyze(CCmdUI* ui);
    void OnCopyName();
    void OnCopyFullPath();
    void OnDeleteFolder();
    void OnUpdateDeleteFolder(CCmdUI* ui);
    void OnFolderTool(unsigned id);
    void OnUpdateFolderTool(CCmdUI* ui);
    // Properties and add-favourite go to the main frame (m_FrameHost).
    void OnProperties();
    void OnFavoriteAdd();
    void OnUpdateHostCommand(CCmdUI* ui);
    void OnAddToCapacity();
    void OnUpdateAddToCapacity(CCmdUI* ui);
    void ShowContextMenu(const QPoint& globalPos) override;

    CDirTreeModel* m_Model;
    CItemRoot* m_Root = nullptr;     // not owned
    QPersistentModelIndex m_Pressed; // where the last mouse press hit (the dragged item)
    // The item the program last scrolled to. The layout settles after the
    // scroll: a deeper level widens the column only later, and the
    // horizontal scroll bar then appears over the bottom row. Each resize of
    // the viewport scrolls to it again, until the user scrolls elsewhere or
    // the selection moves.
    QPersistentModelIndex m_KeepInView;
    bool m_Scrolling = false; // our own scroll: m_KeepInView stays
};
