// CMainFrame: the comparison: choosing the saved analysis and starting the
// compare dialog, taking its result (modes 3 and 4), leaving it again, and
// the difference display of the compare lists.
//
// While the compare dialog runs, the main window is disabled and nothing may
// change or free either tree: the dialog's worker reads them both. The saved
// analysis it loaded is the frame's (m_CompareTarget) until the comparison
// takes it; a comparison is always released before the trees it points into.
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

#include <QApplication>

namespace {

constexpr unsigned IDS_COMPARE_STARTED = 266; // "比較を開始しました。"
constexpr unsigned IDS_COMPARE_ENDED = 269;   // "比較を解除しました。"
constexpr unsigned IDS_FOLDER_MISSING = 302;  // "フォルダが見つかりません。"

} // namespace

void CMainFrame::MapCompareCommands() {
    MapCommand(ID_FILE_COMPARE, this, &CMainFrame::OnFileCompare);
    MapUpdateUI(ID_FILE_COMPARE, this, &CMainFrame::OnUpdateCompare);
    MapCommand(ID_FILE_COMPARE_EXIT, this, &CMainFrame::OnCompareExit);
    MapUpdateUI(ID_FILE_COMPARE_EXIT, this, &CMainFrame::OnUpdateCompareExit);
    MapCommand(ID_VIEW_DIFFERENCE, this, &CMainFrame::OnViewDifference);
    MapUpdateUI(ID_VIEW_DIFFERENCE, this, &CMainFrame::OnUpdateViewDifference);
    MapMessage(this, UWM_COMPARE_DONE, &CMainFrame::OnCompareDone);
    MapCompareFileCommands();
    InitCompareViews();
}

void CMainFrame::InitCompareViews() {
    for (CCompareBaseDirFileView* list : {static_cast<CCompareBaseDirFileView*>(m_wndCompDirInfo),
                                          static_cast<CCompareBaseDirFileView*>(m_wndCompFileInfo)}) {
        list->m_FrameHost = this;
        list->m_DiffMode = m_DiffMode;
        list->OnInitialUpdate();
    }
    m_wndCompTree->m_FrameHost = this;
    m_CompareBookMark.m_CompareTree = m_wndCompTree;
    // A typed path is looked up among the pairs on the compare side.
    m_AddressDlgBar->m_FindCompareFolder = [this](const QString& path) -> LPARAM {
        return m_CompareRoot ? FindComparePath(m_CompareRoot->m_RootFolder, path) : 0;
    };
}

// --- Starting ---

// From the menu bar with no view of the tree's side active: the tree's folder.
void CMainFrame::OnFileCompare() {
    if (CItemFolder* folder = m_wndTree->GetSelectedFolder())
        StartCompare(folder->GetRealFolder());
}

void CMainFrame::OnUpdateCompare(CCmdUI* ui) {
    ui->Enable(CanStartCompare(m_Mode) && m_wndTree->GetSelectedFolder());
}

void CMainFrame::StartCompare(CItemFolder* folder) {
    if (!CanStartCompare(m_Mode) || !folder || ProgressDlg() || m_CompareDlg)
        return;
    CCompareOpenDlg choose(this, m_Settings);
    choose.m_pFolder = folder;
    if (choose.exec() != QDialog::Accepted)
        return;

    CWaitCursor wait;
    CloseAllAnalysisWindows();
    ClearCompareViews();
    const QString path = choose.m_FilePath;
    std::unique_ptr<CItemRoot> saved(CItemRoot::Load(path));
    if (!saved || !saved->m_RootFolder) {
        AfxMessageBox(LoadResString(IDS_CANNOT_READ_RESULT).replace(QStringLiteral("%s"), path),
                      MB_OK | MB_ICONSTOP, this);
        return;
    }
    const QString folderPath = folder->GetFullPath();
    CItemFolder* target = nullptr;
    QString keptName;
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
    if (!target) {
        // The saved analysis no longer holds the folder (its file changed
        // since it was listed): nothing to compare with.
        AfxMessageBox(LoadResString(IDS_FOLDER_MISSING) + u'\n' + folderPath, MB_OK | MB_ICONSTOP, this);
        return;
    }
    PumpPaintMessages();
    m_CompareTarget = std::move(saved);
    m_CompareDlg = std::make_unique<CCompareDlg>(this, m_Settings);
    m_CompareDlg->m_Source = folder;
    m_CompareDlg->m_Target = target;
    m_CompareDlg->m_TargetRootName = keptName;
    if (!m_CompareDlg->Create()) {
        m_CompareDlg.reset();
        m_CompareTarget.reset();
    }
}

// --- Taking the result ---

LRESULT CMainFrame::OnCompareDone(WPARAM, LPARAM) {
    if (!m_CompareDlg || !m_CompareDlg->IsFinished())
        return 0;
    std::unique_ptr<CCompareItemRoot> root(m_CompareDlg->TakeResult());
    m_CompareDlg.reset();
    std::unique_ptr<CItemRoot> target = std::move(m_CompareTarget);
    if (!root || !root->m_RootFolder || !CanStartCompare(m_Mode)) {
        // No worker could run: nothing was compared, nothing changes.
        if (root)
            delete root->m_RootFolder;
        return 0;
    }
    // From here on the comparison owns the saved analysis.
    target.release();
    m_CompareRoot = root.release();
    const CItemRoot* sourceRoot = m_CompareRoot->m_Source ? m_CompareRoot->m_Source->m_Root : nullptr;
    m_CompareSides.m_SourcePath =
        m_CompareRoot->m_Source ? m_CompareRoot->m_Source->GetFullPath() : QString();
    m_CompareSides.m_SourceTime = sourceRoot ? sourceRoot->m_Time : COleDateTime();
    m_CompareSides.m_TargetTime = m_CompareRoot->m_Target && m_CompareRoot->m_Target->m_Root
                                      ? m_CompareRoot->m_Target->m_Root->m_Time
                                      : COleDateTime();
    SetMode(m_Mode == MODE_ANALYZED ? MODE_COMPARE_ANALYZED : MODE_COMPARE_OPENED);
    m_wndCompTree->SetRoot(m_CompareRoot);
    UpdateTitle();
    m_Router->SetActiveView(m_wndCompTree);
    m_wndCompTree->setFocus(Qt::OtherFocusReason);
    SetMessageText(LoadResString(IDS_COMPARE_STARTED));
    m_Router->RequestUpdate();
    return 0;
}

// --- Releasing and leaving ---

void CMainFrame::ClearCompareViews() {
    m_wndCompDirInfo->ClearData();
    m_wndCompFileInfo->ClearData();
    m_wndCompTree->DeleteAllItems();
    m_wndCompTree->m_History->Clear();
    m_CompareBookMark.Reset();
    if (IsCompareMode(m_Mode))
        m_AddressDlgBar->Clear();
}

void CMainFrame::ReleaseComparison() {
    // The compare-find windows and the compare views point into the pairs:
    // they go first, then the pairs, the saved analysis and (for an opened
    // comparison result, which brought it) the source analysis.
    CloseAnalysisWindows(ANALYSIS_COMPFIND);
    ClearCompareViews();
    DeleteComparison(m_CompareRoot, m_Mode == MODE_COMPARE_RESULT);
    m_CompareRoot = nullptr;
    m_CompareSides = {};
}

void CMainFrame::OnCompareExit() {
    if (m_Mode != MODE_COMPARE_ANALYZED && m_Mode != MODE_COMPARE_OPENED)
        return;
    {
        CWaitCursor wait;
        ReleaseComparison();
        SetMode(m_Mode == MODE_COMPARE_ANALYZED ? MODE_ANALYZED : MODE_OPENED);
    }
    UpdateTitle();
    m_Router->SetActiveView(m_wndTree);
    m_wndTree->setFocus(Qt::OtherFocusReason);
    m_AddressDlgBar->SetFolder(m_wndTree->GetSelectedFolder());
    SetMessageText(LoadResString(IDS_COMPARE_ENDED));
    OnUpdateStatusPanes(3, 0);
}

void CMainFrame::OnUpdateCompareExit(CCmdUI* ui) {
    // An opened comparison result ends only when something replaces it.
    ui->Enable(m_Mode == MODE_COMPARE_ANALYZED || m_Mode == MODE_COMPARE_OPENED);
}

// --- The difference display ---

void CMainFrame::OnViewDifference() {
    m_DiffMode = m_DiffMode ? 0 : 1;
    CWaitCursor wait;
    for (CCompareBaseDirFileView* list : {static_cast<CCompareBaseDirFileView*>(m_wndCompDirInfo),
                                          static_cast<CCompareBaseDirFileView*>(m_wndCompFileInfo)}) {
        list->m_DiffMode = m_DiffMode;
        list->Refresh();
    }
}

void CMainFrame::OnUpdateViewDifference(CCmdUI* ui) {
    ui->SetCheck(m_DiffMode ? 1 : 0);
}
