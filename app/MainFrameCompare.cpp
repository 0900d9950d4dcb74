// CMainFrameCompare: the compare views, the comparison started (the saved
// analysis chosen, the compare dialog), its result taken (modes 3 and 4),
// left again, and the difference display of the compare lists.
#include "app/MainFrameCompare.h"

#include "app/MainFrame.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirInfoView.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "compare/ui/CompareAddress.h"
#include "compare/ui/CompareDlg.h"
#include "compare/ui/CompareOpenDlg.h"
#include "framework/CommandRouter.h"
#include "framework/EventPump.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/AddressDlgBar.h"
#include "views/DirTreeView.h"

namespace {

constexpr unsigned IDS_COMPARE_STARTED = 266; // "比較を開始しました。"
constexpr unsigned IDS_COMPARE_ENDED = 269;   // "比較を解除しました。"
constexpr unsigned IDS_FOLDER_MISSING = 302;  // "フォルダが見つかりません。"

} // namespace

CMainFrameCompare::CMainFrameCompare(CMainFrame& frame) : m_Frame(frame) {}

// Defined here rather than in the header, because the unique_ptr members need the complete
// CCompareDlg and CItemRoot to delete them, and the header only declares those classes.
CMainFrameCompare::~CMainFrameCompare() = default;

// Has to run before MapCommands, which ends in InitCompareViews and dereferences all three views
// without a null test.
void CMainFrameCompare::CreateViews() {
    m_wndCompTree = new CCompDirTreeView(&m_Frame, m_Frame.m_Settings);
    m_wndCompDirInfo = new CCompDirInfoView(&m_Frame, m_Frame.m_Settings);
    m_wndCompFileInfo = new CCompFileInfoView(&m_Frame, m_Frame.m_Settings);
}

void CMainFrameCompare::MapCommands() {
    m_Frame.MapCommand(ID_FILE_COMPARE, this, &CMainFrameCompare::OnFileCompare);
    m_Frame.MapUpdateUI(ID_FILE_COMPARE, this, &CMainFrameCompare::OnUpdateCompare);
    m_Frame.MapCommand(ID_FILE_COMPARE_EXIT, this, &CMainFrameCompare::OnCompareExit);
    m_Frame.MapUpdateUI(ID_FILE_COMPARE_EXIT, this, &CMainFrameCompare::OnUpdateCompareExit);
    m_Frame.MapCommand(ID_VIEW_DIFFERENCE, this, &CMainFrameCompare::OnViewDifference);
    m_Frame.MapUpdateUI(ID_VIEW_DIFFERENCE, this, &CMainFrameCompare::OnUpdateViewDifference);
    MapCompareFileCommands();
    InitCompareViews();
}

void CMainFrameCompare::InitCompareViews() {
    // The casts give the braced list one element type, as the two views are different classes.
    // Host and difference mode are set before OnInitialUpdate, so that the first set-up of a list
    // can already rely on them.
    for (CCompareBaseDirFileView* list : {static_cast<CCompareBaseDirFileView*>(m_wndCompDirInfo),
                                          static_cast<CCompareBaseDirFileView*>(m_wndCompFileInfo)}) {
        list->m_FrameHost = &m_Frame;
        list->m_DiffMode = m_Frame.m_DiffMode;
        list->OnInitialUpdate();
    }
    m_wndCompTree->m_FrameHost = &m_Frame;
    m_Frame.m_CompareBookMark.m_CompareTree = m_wndCompTree;
    // A typed path is looked up among the pairs on the compare side.
    m_Frame.AddressDlgBar()->m_FindCompareFolder = [this](const QString& path) -> LPARAM {
        // Read from the frame at each call and not captured, so a lookup follows whatever
        // comparison is current. With no comparison the answer is 0.
        const CCompareItemRoot* root = m_Frame.m_CompareRoot;
        return root ? FindComparePath(root->m_RootFolder, path) : 0;
    };
}

// --- Starting ---

// From the menu bar with no view of the tree's side active: the tree's folder.
void CMainFrameCompare::OnFileCompare() {
    if (CItemFolder* folder = m_Frame.TreeView()->GetSelectedFolder())
        StartCompare(folder->GetRealFolder());
}

void CMainFrameCompare::OnUpdateCompare(CCmdUI* ui) {
    ui->Enable(CanStartCompare(m_Frame.m_Mode) && m_Frame.TreeView()->GetSelectedFolder());
}

void CMainFrameCompare::StartCompare(CItemFolder* folder) {
    // Repeats the test of the update handler, since callers can get here without the command. A
    // progress dialog or an existing m_CompareDlg means that work on the trees is still going on,
    // so a second comparison is refused.
    if (!CanStartCompare(m_Frame.m_Mode) || !folder || m_Frame.ProgressDlg() || m_CompareDlg)
        return;
    CCompareOpenDlg choose(&m_Frame, m_Frame.m_Settings);
    choose.m_pFolder = folder;
    if (choose.exec() != QDialog::Accepted)
        return;

    CWaitCursor wait;
    m_Frame.CloseAllAnalysisWindows();
    ClearCompareViews();
    const QString path = choose.m_FilePath;
    // Held by a local until the dialog is about to be made, so both error returns below free the
    // loaded analysis. By then the analysis windows are closed and the compare views emptied, but
    // the mode and the normal analysis are unchanged.
    std::unique_ptr<CItemRoot> saved(CItemRoot::Load(path));
    if (!saved || !saved->m_RootFolder) {
        AfxMessageBox(LoadResString(IDS_CANNOT_READ_RESULT).replace(QStringLiteral("%s"), path),
                      MB_OK | MB_ICONSTOP, &m_Frame);
        return;
    }
    const QString folderPath = folder->GetFullPath();
    CItemFolder* target = nullptr;
    QString keptName;
    // Two ways to find the counterpart. With COMPARE_TOP_PATH it is the saved top folder, whatever
    // its path: if D:\work is compared, that folder is named D:\work for the run. Otherwise the
    // folder with the same full path is searched for, and keptName stays empty.
    if (g_CompareMode == COMPARE_TOP_PATH) {
        // The saved top folder stands for the compared folder during the run,
        // so that the pairs' paths are the current ones; the dialog gives it
        // its own name back.
        target = saved->m_RootFolder;
        keptName = target->GetName();
        target->SetName(folder->GetFullPathBytes());
    } else {
        target = CCompareOpenDlg::FindSamePathFolder(*saved->m_RootFolder, folderPath);
    }
    // Only the search by path can end here, as a missing top folder was already turned away after
    // loading.
    if (!target) {
        // The saved analysis no longer holds the folder (its file changed
        // since it was listed): nothing to compare with.
        AfxMessageBox(LoadResString(IDS_FOLDER_MISSING) + u'\n' + folderPath, MB_OK | MB_ICONSTOP, &m_Frame);
        return;
    }
    PumpPaintMessages();
    // The dialog outlives this function, so the analysis moves into the member. Only ownership
    // moves, not the tree, so target still points into it.
    m_CompareTarget = std::move(saved);
    m_CompareDlg = std::make_unique<CCompareDlg>(&m_Frame, m_Frame.m_Settings);
    m_CompareDlg->m_Source = folder;
    m_CompareDlg->m_Target = target;
    m_CompareDlg->m_TargetRootName = keptName;
    // On success this returns with the comparison still running, and OnCompareDone picks up the
    // result. On failure the dialog goes before the analysis it points into.
    if (!m_CompareDlg->Create()) {
        m_CompareDlg.reset();
        m_CompareTarget.reset();
    }
}

// --- Taking the result ---

void CMainFrameCompare::OnCompareDone() {
    // A notice that comes after StopComparing has dropped the dialog, or before the dialog has
    // finished, is ignored.
    if (!m_CompareDlg || !m_CompareDlg->IsFinished())
        return;
    // The result has to be taken out before the dialog is destroyed on the next line.
    std::unique_ptr<CCompareItemRoot> root(m_CompareDlg->TakeResult());
    m_CompareDlg.reset();
    // Moved to a local so that the early return below frees the saved analysis and leaves the
    // member empty for the next comparison.
    std::unique_ptr<CItemRoot> target = std::move(m_CompareTarget);
    const int mode = m_Frame.m_Mode;
    if (!root || !root->m_RootFolder || !CanStartCompare(mode)) {
        // No worker could run: nothing was compared, nothing changes.
        if (root)
            delete root->m_RootFolder;
        return;
    }
    // From here on the comparison owns the saved analysis.
    target.release();
    m_Frame.m_CompareRoot = root.release();
    ShowComparison(mode == MODE_ANALYZED ? MODE_COMPARE_ANALYZED : MODE_COMPARE_OPENED);
}

// Needs m_CompareRoot set, as it is dereferenced untested. A side without a folder or root gets an
// empty path or a default time. The sides are filled in before UpdateTitle, which shows them.
void CMainFrameCompare::ShowComparison(int mode) {
    const CCompareItemRoot* root = m_Frame.m_CompareRoot;
    const CItemRoot* sourceRoot = root->m_Source ? root->m_Source->m_Root : nullptr;
    const CItemRoot* targetRoot = root->m_Target ? root->m_Target->m_Root : nullptr;
    CMainFrame::CCompareSides& sides = m_Frame.m_CompareSides;
    sides.m_SourcePath = root->m_Source ? root->m_Source->GetFullPath() : QString();
    sides.m_SourceTime = sourceRoot ? sourceRoot->m_Time : COleDateTime();
    sides.m_TargetTime = targetRoot ? targetRoot->m_Time : COleDateTime();
    m_Frame.SetMode(mode);
    m_wndCompTree->SetRoot(m_Frame.m_CompareRoot);
    m_Frame.UpdateTitle();
    m_Frame.Router()->SetActiveView(m_wndCompTree);
    m_wndCompTree->setFocus(Qt::OtherFocusReason);
    m_Frame.SetMessageText(LoadResString(IDS_COMPARE_STARTED));
    m_Frame.Router()->RequestUpdate();
}

// --- Releasing and leaving ---

void CMainFrameCompare::StopComparing() {
    m_CompareDlg.reset();
    m_CompareTarget.reset();
}

void CMainFrameCompare::ClearCompareViews() {
    m_wndCompDirInfo->ClearData();
    m_wndCompFileInfo->ClearData();
    m_wndCompTree->DeleteAllItems();
    m_wndCompTree->m_History->Clear();
    m_Frame.m_CompareBookMark.Reset();
    // The address bar is shared with the normal side. When a comparison is started from mode 1 or
    // 2 it still shows the normal folder, so it is cleared only in a compare mode.
    if (IsCompareMode(m_Frame.m_Mode))
        m_Frame.AddressDlgBar()->Clear();
}

void CMainFrameCompare::OnCompareExit() {
    // Copied first because SetMode overwrites it, and it decides where to return: mode 3 goes back
    // to 1 and mode 4 to 2, the reverse of the choice in OnCompareDone.
    const int mode = m_Frame.m_Mode;
    if (mode != MODE_COMPARE_ANALYZED && mode != MODE_COMPARE_OPENED)
        return;
    {
        CWaitCursor wait;
        m_Frame.ReleaseComparison();
        m_Frame.SetMode(mode == MODE_COMPARE_ANALYZED ? MODE_ANALYZED : MODE_OPENED);
    }
    m_Frame.UpdateTitle();
    CDirTreeView* tree = m_Frame.TreeView();
    m_Frame.Router()->SetActiveView(tree);
    tree->setFocus(Qt::OtherFocusReason);
    // The bar may still hold the path of a pair, so it is set back to the folder selected in the
    // normal tree.
    m_Frame.AddressDlgBar()->SetFolder(tree->GetSelectedFolder());
    m_Frame.SetMessageText(LoadResString(IDS_COMPARE_ENDED));
    // Both selection panes show the normal lists' selections again.
    SendWindowMessage(&m_Frame, UWM_UPDATE_STATUS_PANES, 3);
}

void CMainFrameCompare::OnUpdateCompareExit(CCmdUI* ui) {
    // An opened comparison result ends only when something replaces it.
    ui->Enable(m_Frame.m_Mode == MODE_COMPARE_ANALYZED || m_Frame.m_Mode == MODE_COMPARE_OPENED);
}

// --- The difference display ---

void CMainFrameCompare::OnViewDifference() {
    // The frame keeps the setting and each list has its own copy, which must be updated before its
    // Refresh to take effect. Any nonzero value turns to 0, and 0 to 1.
    m_Frame.m_DiffMode = m_Frame.m_DiffMode ? 0 : 1;
    CWaitCursor wait;
    for (CCompareBaseDirFileView* list : {static_cast<CCompareBaseDirFileView*>(m_wndCompDirInfo),
                                          static_cast<CCompareBaseDirFileView*>(m_wndCompFileInfo)}) {
        list->m_DiffMode = m_Frame.m_DiffMode;
        list->Refresh();
    }
}

void CMainFrameCompare::OnUpdateViewDifference(CCmdUI* ui) {
    ui->SetCheck(m_Frame.m_DiffMode ? 1 : 0);
}
