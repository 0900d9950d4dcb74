// CMainFrame: moving around the analysis shown: bookmarks, expanding and
// collapsing a branch, and the focus cycle of Tab and Shift+Tab through the
// address bar and the three panes.
//
// Each handler works on the side of the mode: the folder tree and its
// bookmarks in modes 1 and 2, the compare tree and the pair bookmarks in
// modes 3 to 5 (MainFrameCompareViews.cpp), and in MODE_NONE nothing happens
// at all.
#include "app/MainFrame.h"

#include "app/MainFrameCompare.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "framework/CommandRouter.h"
#include "res/CommandIds.h"
#include "views/AddressDlgBar.h"
#include "views/BookListDlg.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QLineEdit>
#include <QToolBar>

void CMainFrame::MapNavigationCommands() {
    m_BookMark.m_Tree = m_wndTree;
    MapCommand(ID_EDIT_BOOKMARK_LIST, this, &CMainFrame::OnBookmarkList);
    MapCommand(ID_EDIT_BOOKMARK_TOGGLE, this, &CMainFrame::OnBookmarkToggle);
    MapCommand(ID_EDIT_BOOKMARK_NEXT, this, &CMainFrame::OnBookmarkNext);
    MapCommand(ID_EDIT_BOOKMARK_PREV, this, &CMainFrame::OnBookmarkPrev);
    MapCommand(ID_EDIT_BOOKMARK_CLEAR, this, &CMainFrame::OnBookmarkClear);
    for (unsigned id :
         {ID_EDIT_BOOKMARK_LIST, ID_EDIT_BOOKMARK_NEXT, ID_EDIT_BOOKMARK_PREV, ID_EDIT_BOOKMARK_CLEAR})
        MapUpdateUI(id, this, &CMainFrame::OnUpdateBookmarkCommands);
    // The tree maps expand and collapse all itself while it is the active
    // view; from a list they reach the frame.
    MapCommand(ID_VIEW_EXPAND_ALL, this, &CMainFrame::OnExpandAll);
    MapCommand(ID_VIEW_COLLAPSE_ALL, this, &CMainFrame::OnCollapseAll);
    for (unsigned id : {ID_EDIT_BOOKMARK_TOGGLE, ID_VIEW_EXPAND_ALL, ID_VIEW_COLLAPSE_ALL})
        MapUpdateUI(id, this, &CMainFrame::OnUpdateTreeSelectionCommands);
    MapCommand(ID_FOCUS_NEXT, this, &CMainFrame::OnFocusNext);
    MapCommand(ID_FOCUS_PREV, this, &CMainFrame::OnFocusPrev);
    // The window opens with the focus in the tree, not in the address box
    // that comes first in the widgets' order.
    m_wndTree->setFocus(Qt::OtherFocusReason);
}

// --- Bookmarks ---

void CMainFrame::ResetBookmarks() {
    m_BookMark.Reset();
    m_CompareBookMark.Reset();
}

void CMainFrame::RemoveBookmarksBelow(CItemFolder* folder) {
    m_BookMark.RemoveFolderTree(folder);
}

void CMainFrame::OnUpdateBookmarkCommands(CCmdUI* ui) {
    if (!IsNormalSide())
        ui->Enable(m_Compare->CanCompareBookmarkCommand(ui->m_nID));
    else
        ui->Enable(m_Mode != MODE_NONE && m_BookMark.GetCount() > 0);
}

void CMainFrame::OnUpdateTreeSelectionCommands(CCmdUI* ui) {
    if (!IsNormalSide())
        ui->Enable(m_Compare->CanCompareBookmarkCommand(ui->m_nID));
    else
        ui->Enable(m_Mode != MODE_NONE && m_wndTree->GetSelectedItem() != 0);
}

void CMainFrame::OnBookmarkList() {
    if (!IsNormalSide()) {
        m_Compare->CompareBookmarkCommand(ID_EDIT_BOOKMARK_LIST);
        return;
    }
    if (m_Mode == MODE_NONE || m_BookMark.GetCount() == 0)
        return;
    CBookListDlg dlg(this);
    dlg.m_Settings = m_Settings;
    dlg.m_CompareMode = false;
    const std::unique_ptr<CBookmarkKind> kind = m_BookMark.MakeFolderKind();
    dlg.m_Kind = kind.get();
    dlg.exec();
}

void CMainFrame::OnBookmarkToggle() {
    if (!IsNormalSide()) {
        m_Compare->CompareBookmarkCommand(ID_EDIT_BOOKMARK_TOGGLE);
        return;
    }
    if (m_Mode == MODE_NONE)
        return;
    if (CItemFolder* folder = m_wndTree->GetSelectedFolder())
        m_BookMark.Toggle(folder);
}

void CMainFrame::OnBookmarkNext() {
    if (!IsNormalSide()) {
        m_Compare->CompareBookmarkCommand(ID_EDIT_BOOKMARK_NEXT);
        return;
    }
    if (m_Mode == MODE_NONE)
        return;
    // An ordinary selection of the tree: reported and recorded in the history.
    if (CItemFolder* folder = m_wndTree->GetSelectedFolder())
        if (CItemFolder* next = m_BookMark.GetNext(folder))
            m_wndTree->SelectFolder(next);
}

void CMainFrame::OnBookmarkPrev() {
    if (!IsNormalSide()) {
        m_Compare->CompareBookmarkCommand(ID_EDIT_BOOKMARK_PREV);
        return;
    }
    if (m_Mode == MODE_NONE)
        return;
    if (CItemFolder* folder = m_wndTree->GetSelectedFolder())
        if (CItemFolder* prev = m_BookMark.GetPrev(folder))
            m_wndTree->SelectFolder(prev);
}

void CMainFrame::OnBookmarkClear() {
    if (!IsNormalSide())
        m_Compare->CompareBookmarkCommand(ID_EDIT_BOOKMARK_CLEAR);
    else if (m_Mode != MODE_NONE)
        m_BookMark.ClearAll();
}

// --- Expand and collapse all ---

void CMainFrame::OnExpandAll() {
    if (!IsNormalSide())
        m_Compare->CompareBookmarkCommand(ID_VIEW_EXPAND_ALL);
    else if (m_Mode != MODE_NONE)
        m_wndTree->ExpandAll();
}

void CMainFrame::OnCollapseAll() {
    if (!IsNormalSide())
        m_Compare->CompareBookmarkCommand(ID_VIEW_COLLAPSE_ALL);
    else if (m_Mode != MODE_NONE)
        m_wndTree->CollapseAll();
}

// --- The focus cycle ---
// address box -> filter box -> folder tree -> folder list -> file list ->
// address box, and back the other way. A bar that is hidden (or a filter box
// that is disabled) is left out of the cycle.

namespace {

bool Holds(const QWidget* pane, const QWidget* focus) {
    return focus && (focus == pane || pane->isAncestorOf(focus));
}

} // namespace

void CMainFrame::FocusPane(QWidget* view) {
    m_Router->SetActiveView(view);
    view->setFocus(Qt::TabFocusReason);
}

void CMainFrame::OnFocusNext() {
    if (m_Mode == MODE_NONE)
        return;
    if (m_AddressDlgBar->FocusNext()) {
        FocusPane(IsNormalSide() ? static_cast<QWidget*>(m_wndTree) : CompTreeView());
        return;
    }
    if (!IsNormalSide()) {
        m_Compare->FocusCompareCycle(true);
        return;
    }
    const QWidget* focus = focusWidget();
    if (Holds(m_wndTree, focus))
        FocusPane(m_wndDirInfo);
    else if (Holds(m_wndDirInfo, focus))
        FocusPane(m_wndFileInfo);
    else if (Holds(m_wndFileInfo, focus)) {
        if (m_wndAddressBar->isVisibleTo(this))
            m_AddressDlgBar->FocusAddress();
        else
            FocusPane(m_wndTree);
    }
}

void CMainFrame::OnFocusPrev() {
    if (m_Mode == MODE_NONE)
        return;
    if (m_AddressDlgBar->FocusPrev()) {
        FocusPane(IsNormalSide() ? static_cast<QWidget*>(m_wndFileInfo) : CompFileInfoView());
        return;
    }
    if (!IsNormalSide()) {
        m_Compare->FocusCompareCycle(false);
        return;
    }
    const QWidget* focus = focusWidget();
    if (Holds(m_wndTree, focus)) {
        if (m_wndAddressBar->isVisibleTo(this) && m_AddressDlgBar->FilterBox()->isEnabled())
            m_AddressDlgBar->FocusFilter();
        else
            FocusPane(m_wndFileInfo);
    } else if (Holds(m_wndDirInfo, focus)) {
        FocusPane(m_wndTree);
    } else if (Holds(m_wndFileInfo, focus)) {
        FocusPane(m_wndDirInfo);
    }
}
