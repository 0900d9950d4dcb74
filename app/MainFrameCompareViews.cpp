// CMainFrameCompare: the compare side of what passes between the frame and
// its views: the pair a view, the address bar or a favourite asks for, the
// selection panes (the size difference of the selected pairs), the file list
// taking the focus, one level up, the pair bookmarks, the focus cycle through
// the compare panes and the settings re-read by the compare views. The
// frame's handlers call these in modes 3 to 5 (IsNormalSide() false).
#include "app/MainFrameCompare.h"

#include "app/MainFrame.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirInfoView.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "compare/ui/CompareAddress.h"
#include "framework/CommandRouter.h"
#include "model/Favorite.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "views/AddressDlgBar.h"
#include "views/BookListDlg.h"

#include <QLineEdit>
#include <QToolBar>

void CMainFrameCompare::ShowComparePair(WPARAM from, CCompareItemFolder* pair) {
    if (!pair || !m_Frame.m_CompareRoot)
        return;
    if (from == 0) {
        m_Frame.AddressDlgBar()->SetEntries(CompareAddressEntries(pair), true);
        m_wndCompDirInfo->SetFolder(pair);
    } else {
        if (from == 1)
            m_Frame.AddressDlgBar()->SetEntries(CompareAddressEntries(pair), true);
        // The tree's selection change shows it in the bar and the folder list.
        m_wndCompTree->SelectFolder(pair);
    }
    m_wndCompFileInfo->SetFolder(pair);
}

void CMainFrameCompare::ShowComparePairFile(CCompareItemFile* file) {
    if (!file || !file->m_Parent || !m_Frame.m_CompareRoot)
        return;
    ShowComparePair(1, file->m_Parent);
    m_wndCompFileInfo->SelectFile(file);
    m_Frame.Router()->SetActiveView(m_wndCompFileInfo);
    m_wndCompFileInfo->setFocus(Qt::OtherFocusReason);
}

bool CMainFrameCompare::ShowCompareFavorite(const CFavoriteData& item) {
    CCompareItemFolder* top = m_Frame.m_CompareRoot ? m_Frame.m_CompareRoot->m_RootFolder : nullptr;
    if (!top)
        return false;
    if (item.IsFile()) {
        CCompareItemFile* file = top->FindFile(item.m_FolderPath, item.m_FileName);
        ShowComparePairFile(file);
        return file != nullptr;
    }
    CCompareItemFolder* pair = top->FindFolder(item.m_FolderPath);
    if (!pair)
        return false;
    ShowComparePair(1, pair);
    m_Frame.Router()->SetActiveView(m_wndCompTree);
    m_wndCompTree->setFocus(Qt::OtherFocusReason);
    return true;
}

// The selection panes of the compare indicators: the size difference of the
// selected folder pairs (id 136) and file pairs (id 139).
void CMainFrameCompare::UpdateCompareStatusPanes(WPARAM flags) {
    const CIniData* settings = m_Frame.m_Settings;
    const int grouping = settings ? settings->m_FigureEnd : 1;
    auto text = [&](const CCompareBaseDirFileView& list) {
        char16_t sign = u' ';
        const uint64_t diff = list.GetSelectedSizeDiff(sign);
        if (diff == 0)
            return QStringLiteral("0");
        return QChar(sign) + FormatSizeWithUnit(m_Frame.m_SizeDisp, grouping, diff);
    };
    if (flags & 1)
        m_Frame.SetPaneTextFit(136, text(*m_wndCompDirInfo));
    if (flags & 2)
        m_Frame.SetPaneTextFit(139, text(*m_wndCompFileInfo));
}

void CMainFrameCompare::FocusCompareFileList() {
    m_Frame.Router()->SetActiveView(m_wndCompFileInfo);
    m_wndCompFileInfo->setFocus(Qt::OtherFocusReason);
    if (m_wndCompFileInfo->hasFocus())
        m_wndCompFileInfo->selectAll();
}

void CMainFrameCompare::CompareUpFolder() {
    CCompareItemFolder* pair = m_wndCompTree->GetSelectedFolder();
    if (!pair || !pair->m_Parent)
        return;
    m_wndCompTree->SelectFolder(pair->m_Parent);
    // The list shows where the user came from.
    if (m_Frame.m_Settings && m_Frame.m_Settings->m_UpSelected)
        m_wndCompDirInfo->SelectFolder(pair);
}

bool CMainFrameCompare::CanCompareUpFolder() const {
    const CCompareItemFolder* pair = m_wndCompTree->GetSelectedFolder();
    return pair && pair->m_Parent;
}

CCompareBaseDirFileView* CMainFrameCompare::CompareListOf(unsigned columnsCommand) const {
    if (columnsCommand == ID_VIEW_FOLDER_COLUMNS)
        return m_wndCompDirInfo;
    return m_wndCompFileInfo;
}

void CMainFrameCompare::ApplyCompareOptions() {
    // The tree reads its colours as it paints.
    m_wndCompTree->viewport()->update();
    m_wndCompDirInfo->ApplyOptions();
    m_wndCompFileInfo->ApplyOptions();
}

// --- The pair bookmarks ---

bool CMainFrameCompare::CanCompareBookmarkCommand(unsigned id) const {
    if (id == ID_EDIT_BOOKMARK_TOGGLE || id == ID_VIEW_EXPAND_ALL || id == ID_VIEW_COLLAPSE_ALL)
        return m_wndCompTree->GetSelectedFolder() != nullptr;
    return m_Frame.m_CompareBookMark.GetCount() > 0;
}

void CMainFrameCompare::CompareBookmarkCommand(unsigned id) {
    CCompareItemFolder* pair = m_wndCompTree->GetSelectedFolder();
    switch (id) {
    case ID_EDIT_BOOKMARK_TOGGLE:
        if (pair)
            m_Frame.m_CompareBookMark.ToggleCompare(pair);
        break;
    case ID_EDIT_BOOKMARK_NEXT:
    case ID_EDIT_BOOKMARK_PREV:
        // An ordinary selection of the tree: reported and recorded.
        if (pair)
            if (CCompareItemFolder* to = id == ID_EDIT_BOOKMARK_NEXT
                                             ? m_Frame.m_CompareBookMark.GetNextCompare(pair)
                                             : m_Frame.m_CompareBookMark.GetPrevCompare(pair))
                m_wndCompTree->SelectFolder(to);
        break;
    case ID_EDIT_BOOKMARK_CLEAR:
        m_Frame.m_CompareBookMark.ClearAllCompare();
        break;
    case ID_EDIT_BOOKMARK_LIST: {
        if (m_Frame.m_CompareBookMark.GetCount() == 0)
            break;
        CBookListDlg dlg(&m_Frame);
        dlg.m_Settings = m_Frame.m_Settings;
        dlg.m_CompareMode = true;
        const std::unique_ptr<CBookmarkKind> kind = m_Frame.m_CompareBookMark.MakeKind();
        dlg.m_Kind = kind.get();
        dlg.exec();
        break;
    }
    case ID_VIEW_EXPAND_ALL:
        m_wndCompTree->ExpandAll();
        break;
    case ID_VIEW_COLLAPSE_ALL:
        m_wndCompTree->CollapseAll();
        break;
    default:
        break;
    }
}

// --- The focus cycle on the compare side ---
// address box -> filter box (disabled here, so left out) -> compare tree ->
// compare folder list -> compare file list -> address box.

void CMainFrameCompare::FocusCompareCycle(bool forward) {
    auto holds = [](const QWidget* pane, const QWidget* focus) {
        return focus && (focus == pane || pane->isAncestorOf(focus));
    };
    auto focusPane = [this](QWidget* view) {
        m_Frame.Router()->SetActiveView(view);
        view->setFocus(Qt::TabFocusReason);
    };
    const bool addressShown = m_Frame.AddressBar()->isVisibleTo(&m_Frame);
    const QWidget* focus = m_Frame.focusWidget();
    if (forward) {
        if (holds(m_wndCompTree, focus))
            focusPane(m_wndCompDirInfo);
        else if (holds(m_wndCompDirInfo, focus))
            focusPane(m_wndCompFileInfo);
        else if (holds(m_wndCompFileInfo, focus)) {
            if (addressShown)
                m_Frame.AddressDlgBar()->FocusAddress();
            else
                focusPane(m_wndCompTree);
        }
        return;
    }
    if (holds(m_wndCompTree, focus)) {
        if (addressShown)
            m_Frame.AddressDlgBar()->FocusAddress();
        else
            focusPane(m_wndCompFileInfo);
    } else if (holds(m_wndCompDirInfo, focus)) {
        focusPane(m_wndCompTree);
    } else if (holds(m_wndCompFileInfo, focus)) {
        focusPane(m_wndCompDirInfo);
    }
}
