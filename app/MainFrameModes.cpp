// CMainFrame: the current analysis and its mode.
#include "app/MainFrame.h"

#include "app/CommentDlg.h"
#include "app/FolderStatusBar.h"
#include "app/MainFrameCompare.h"
#include "app/ProgressDlg2.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirTreeView.h"
#include "framework/CommandRouter.h"
#include "framework/MessageBox.h"
#include "framework/SplitterWndEx2.h"
#include "framework/UserMessages.h"
#include "model/FilterItemFolder.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"
#include "views/AddressDlgBar.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QApplication>
#include <QMenuBar>
#include <QStackedWidget>
#include <algorithm>

namespace {

QString RootPath(const CItemRoot* root) {
    return root && root->m_RootFolder ? root->m_RootFolder->GetFullPath() : QString();
}

QString DateText(const COleDateTime& t) {
    return t.Format("%Y/%m/%d %H:%M:%S");
}

} // namespace

// --- Starting a scan and taking it over ---

void CMainFrame::StartAnalysis(const QString& path, int depth, int owner, int summary) {
    // The main window is disabled while a scan or a comparison runs; nothing
    // starts a second one or frees the trees they read.
    if (ProgressDlg() || CompareDlg())
        return;
    ResetBookmarks();
    CloseAllAnalysisWindows();
    ClearAnalysis();
    repaint();
    StartScan(path, nullptr, depth, owner, summary, UWM_ANALYSIS_DONE);
}

CProgressDlg* CMainFrame::ProgressDlg() const {
    if (m_pProgressDlg2)
        return m_pProgressDlg2.get();
    return m_pProgressDlg.get();
}

void CMainFrame::DeleteProgressDlg() {
    m_pProgressDlg.reset();
    m_pProgressDlg2.reset();
}

bool CMainFrame::StartScan(const QString& path, CItemFolder* folder, int depth, int owner, int summary,
                           unsigned doneMessage) {
    // A notice about the tree ("保存が正常終了しました。") no longer holds once
    // it is analysed again.
    SetMessageText(QString());
    // Every path, the failed delete included, picks the dialog by RemainTime.
    CProgressDlg* dlg;
    if (m_Settings && m_Settings->m_RemainTime) {
        m_pProgressDlg2 = std::make_unique<CProgressDlg2>(this);
        dlg = m_pProgressDlg2.get();
    } else {
        m_pProgressDlg = std::make_unique<CProgressDlg>(this);
        dlg = m_pProgressDlg.get();
    }
    dlg->m_Path = path;
    dlg->m_Folder = folder;
    dlg->m_Depth = depth;
    dlg->m_Owner = owner;
    dlg->m_Summary = summary;
    dlg->m_DoneMessage = doneMessage;
    dlg->m_Stages = m_ScanStages;
    if (!dlg->Create()) {
        DeleteProgressDlg();
        return false;
    }
    return true;
}

LRESULT CMainFrame::OnAnalysisDone(WPARAM, LPARAM) {
    CProgressDlg* dlg = ProgressDlg();
    if (!dlg || !dlg->IsWindowDestroyed())
        return 0;
    CItemRoot* root = dlg->TakeRoot();
    DeleteProgressDlg();
    if (root)
        ShowNewTree(root, MODE_ANALYZED);
    return 0;
}

void CMainFrame::ShowNewTree(CItemRoot* root, int mode) {
    m_Root = root;
    SetPaneTextFit(129, platform::DisplayName(GetDriveName(*root->m_RootFolder)));
    StartDiskSpaceThread(RootPath(root));
    m_Mode = mode; // stored directly: the normal views are shown already
    ClearNameFilter();
    EnableNameFilter(true);
    m_wndTree->SetRoot(root);
    m_Router->SetActiveView(m_wndTree);
    m_wndTree->setFocus();
    UpdateTitle();
    m_Router->RequestUpdate();
}

LRESULT CMainFrame::OnReanalysisDone(WPARAM, LPARAM) {
    CProgressDlg* dlg = ProgressDlg();
    if (!dlg || !dlg->IsWindowDestroyed())
        return 0;
    // The walk fills the folder's contents into its ancestors; the folder
    // itself, taken off them with its totals, is counted back here.
    CItemFolder* folder = dlg->m_Folder;
    if (folder && folder->m_Parent)
        folder->m_Parent->IncrementFolderCount(0);
    DeleteProgressDlg();
    m_wndTree->RefreshFolderItem(folder);
    RestartDiskSpaceThread();
    return 0;
}

// --- Releasing ---

void CMainFrame::ClearViews() {
    m_AddressDlgBar->Clear();
    m_wndDirInfo->DeleteAllItems();
    m_wndFileInfo->DeleteAllItems();
    m_wndTree->DeleteAllItems();
}

void CMainFrame::ClearAnalysis() {
    // Whoever frees the tree: no analysis window keeps pointing into it.
    CloseAllAnalysisWindows();
    ResetBookmarks();
    ClearHistories();
    ClearViews();
    // The comparison points into the analysis: it goes first.
    ReleaseComparison();
    delete m_Root;
    delete m_FilterRoot;
    m_Root = m_FilterRoot = nullptr;
    SetMode(MODE_NONE);
    UpdateTitle();
}

void CMainFrame::ClearHistories() {
    m_wndTree->m_History->Clear();
    CompTreeView()->m_History->Clear();
}

void CMainFrame::ReleaseComparison() {
    // The compare-find windows and the compare views point into the pairs:
    // they go first, then the pairs, the saved analysis and (for an opened
    // comparison result, which brought it) the source analysis.
    CloseAnalysisWindows(ANALYSIS_COMPFIND);
    m_Compare->ClearCompareViews();
    DeleteComparison(m_CompareRoot, m_Mode == MODE_COMPARE_RESULT);
    m_CompareRoot = nullptr;
    m_CompareSides = {};
}

// --- Modes ---

void CMainFrame::ShowViewSet(bool normal) {
    m_TreePane->setCurrentIndex(normal ? 0 : 1);
    m_DirInfoPane->setCurrentIndex(normal ? 0 : 1);
    m_FileInfoPane->setCurrentIndex(normal ? 0 : 1);
}

void CMainFrame::SetMode(int mode) {
    // What the message pane said was about the state left; a new notice (the
    // comparison's start or end) follows the switch.
    if (mode != m_Mode)
        SetMessageText(QString());
    const bool normal = mode <= MODE_OPENED;
    if (normal == IsNormalSide()) {
        m_Mode = mode;
        m_Router->RequestUpdate();
        return;
    }
    ShowViewSet(normal);
    m_wndSplitter->RecalcLayout();
    m_wndSplitter2->RecalcLayout();
    m_wndMenuBar->setVisible(normal);
    m_wndCompareMenuBar->setVisible(!normal);
    m_ActiveMenuBar = normal ? m_wndMenuBar : m_wndCompareMenuBar;

    // The drive panes keep their texts across the two layouts.
    std::array<QString, 5> texts;
    for (unsigned id = 129; id <= 133; ++id)
        texts[id - 129] = GetPaneText(id);
    m_wndStatusBar->SetIndicators(normal ? NormalIndicators() : CompareIndicators());
    for (unsigned id = 129; id <= 133; ++id)
        SetPaneTextFit(id, texts[id - 129]);

    if (normal) {
        m_wndCompareInfoBar->hide();
    } else {
        // A comparison shown afresh: no pair bookmarks, no history yet.
        m_CompareBookMark.Reset();
        CompTreeView()->m_History->Clear();
        m_wndCompareInfoBar->setVisible(m_wndInfoBar->isVisibleTo(this));
    }
    m_Mode = mode;
    if (mode == MODE_COMPARE_RESULT)
        ClearNameFilter();
    EnableNameFilter(mode == MODE_ANALYZED || mode == MODE_OPENED);
    m_Router->RequestUpdate();
}

void CMainFrame::ClearNameFilter() {
    m_NameFilterText.clear();
    m_AddressDlgBar->ClearFilter();
}

void CMainFrame::EnableNameFilter(bool on) {
    m_NameFilterEnabled = on;
    m_AddressDlgBar->EnableFilter(on);
}

QString CMainFrame::FormatCaption(int mode, const QString& path, const QString& date1, const QString& date2) {
    const QString title = LoadResString(AFX_IDS_APP_TITLE);
    const QString compare = LoadResString(267); // "比較"
    switch (mode) {
    case MODE_ANALYZED:
        return QStringLiteral("%1 - %2").arg(title, path);
    case MODE_OPENED:
        return QStringLiteral("%1 - 【%2】%3").arg(title, date1, path);
    case MODE_COMPARE_ANALYZED:
        return QStringLiteral("%1 - %2 %3 【%4】:【%5】")
            .arg(title, compare, path, LoadResString(268), date2);
    case MODE_COMPARE_OPENED:
    case MODE_COMPARE_RESULT:
        return QStringLiteral("%1 - %2 %3 【%4】:【%5】").arg(title, compare, path, date1, date2);
    default:
        return title;
    }
}

void CMainFrame::UpdateTitle() {
    QString path, date1, date2;
    switch (m_Mode) {
    case MODE_ANALYZED:
        path = RootPath(m_Root);
        break;
    case MODE_OPENED:
        path = RootPath(m_Root);
        date1 = m_Root ? DateText(m_Root->m_Time) : QString();
        break;
    case MODE_COMPARE_ANALYZED:
    case MODE_COMPARE_OPENED:
        path = RootPath(m_Root);
        date1 = m_Root ? DateText(m_Root->m_Time) : QString();
        date2 = DateText(m_CompareSides.m_TargetTime);
        break;
    case MODE_COMPARE_RESULT:
        path = m_CompareSides.m_SourcePath;
        date1 = DateText(m_CompareSides.m_SourceTime);
        date2 = DateText(m_CompareSides.m_TargetTime);
        break;
    default:
        break;
    }
    setWindowTitle(FormatCaption(m_Mode, platform::DisplayName(path), date1, date2));
}

// --- Folders asked for by other windows ---

LRESULT CMainFrame::OnShowFolder(WPARAM from, LPARAM lParam) {
    if (m_Mode == MODE_NONE || !lParam)
        return 0;
    if (!IsNormalSide()) {
        // The compare side's messages carry pairs.
        m_Compare->ShowComparePair(from, FromLParam<CCompareItemFolder>(lParam));
        return 0;
    }
    auto* folder = FromLParam<CItemFolder>(lParam);
    if (from == 0)
        m_wndDirInfo->SetFolder(folder);
    else
        m_wndTree->SelectFolder(folder);
    m_wndFileInfo->SetFolder(folder);
    m_AddressDlgBar->SetFolder(folder);
    return 0;
}

void CMainFrame::ShowFolder(CItemFolder* folder) {
    OnShowFolder(1, ToLParam(folder));
}

LRESULT CMainFrame::OnShowFile(WPARAM, LPARAM lParam) {
    ShowFile(FromLParam<CItemFile>(lParam));
    return 0;
}

void CMainFrame::ShowFile(CItemFile* file) {
    // The compare side shows pairs, no files of an analysis.
    if (m_Mode == MODE_NONE || !IsNormalSide() || !file)
        return;
    // While a name filter is applied the views show the mirror's folders; a
    // file the filter leaves out is in none of them.
    CItemFolder* folder = m_FilterRoot ? file->m_FilterParent : file->m_Parent;
    if (!folder)
        return;
    m_AddressDlgBar->SetFolder(folder);
    m_wndTree->SelectFolder(folder);
    m_wndFileInfo->SetFolder(folder);
    m_wndFileInfo->SelectFile(file);
    m_Router->SetActiveView(m_wndFileInfo);
    m_wndFileInfo->setFocus();
    raise();
    activateWindow();
}

void CMainFrame::DetachFolder(CItemFolder* folder) {
    folder->RemoveFromParentTotals();
    if (CItemFolder* parent = folder->m_Parent) {
        std::vector<CItemFolder*>& list = parent->m_Folders;
        list.erase(std::remove(list.begin(), list.end(), folder), list.end());
    }
}

// From the tree the lists are emptied first; from the folder list they stay.
void CMainFrame::ReanalyzeInPlace(CItemFolder* folder, bool emptyLists) {
    RemoveBookmarksBelow(folder);
    if (emptyLists) {
        m_wndDirInfo->DeleteAllItems();
        m_wndFileInfo->DeleteAllItems();
    } else {
        m_wndDirInfo->PrepareRefresh(folder); // its row reads none of what the walk rebuilds
    }
    if (folder->m_Parent)
        folder->RemoveFromParentTotals();
    // The tree lets go of the items below it before those folders are freed,
    // and reads nothing of them while the walk rebuilds them.
    m_wndTree->PrepareRefresh(folder);
    folder->DeleteContents();
    repaint();
    StartScan(QString(), folder, -1, -1, 0, UWM_REANALYSIS_DONE);
}

// Takes a folder that is gone from disk out of the tree and frees it (never
// the top folder: that releases the whole analysis instead).
void CMainFrame::DropVanishedFolder(CItemFolder* folder, bool fromTree) {
    RemoveBookmarksBelow(folder);
    DetachFolder(folder);
    if (fromTree) {
        m_wndTree->DeleteSelectedItem();
    } else {
        m_wndDirInfo->DeleteFocusedItem();
        m_wndTree->DeleteChildItem(folder);
    }
    delete folder;
}

// The folder of a re-analysis or failed-delete message, once the analysis
// windows that may show it are closed (all but the compare find); null when
// the message is to be ignored (no analysis, a scan running, a mirror folder).
CItemFolder* CMainFrame::FolderOfMessage(LPARAM lParam) {
    auto* folder = FromLParam<CItemFolder>(lParam);
    if (!folder || !m_Root || ProgressDlg() || folder->IsMirror())
        return nullptr;
    CloseAllAnalysisWindows(false);
    return folder;
}

// The top folder from the tree is analysed again whole; any other folder in place.
void CMainFrame::Reanalyze(CItemFolder* folder, bool fromTree) {
    if (fromTree && !folder->m_Parent)
        StartAnalysis(folder->GetFullPath(), -1, -1, 0);
    else
        ReanalyzeInPlace(folder, fromTree);
}

void CMainFrame::ReleaseVanishedAnalysis() {
    ResetBookmarks();
    ClearHistories();
    ClearAnalysis();
}

LRESULT CMainFrame::OnReanalyzeFolder(WPARAM from, LPARAM lParam) {
    CItemFolder* folder = FolderOfMessage(lParam);
    if (!folder)
        return 0;
    const bool fromTree = from == 0;
    if (ExistsOnDisk(*folder)) {
        Reanalyze(folder, fromTree);
        return 0;
    }
    const QString text =
        LoadResString(IDS_ASK_REMOVE_MISSING_FOLDER).replace(QStringLiteral("%s"), folder->GetFullPath());
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) == IDYES) {
        if (fromTree && !folder->m_Parent) {
            ReleaseVanishedAnalysis();
            return 0;
        }
        DropVanishedFolder(folder, fromTree);
    }
    RestartDiskSpaceThread();
    return 0;
}

LRESULT CMainFrame::OnDeleteFailed(WPARAM from, LPARAM lParam) {
    CItemFolder* folder = FolderOfMessage(lParam);
    if (!folder)
        return 0;
    const bool fromTree = from == 0;
    if (ExistsOnDisk(*folder)) {
        const QString path = folder->GetFullPath();
        const QString text = LoadResString(IDS_ASK_REANALYZE_UNDELETABLE).replace(QStringLiteral("%s"), path);
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) == IDYES) {
            // The same kind of scan as every other path (RemainTime decides).
            Reanalyze(folder, fromTree);
            return 0;
        }
    } else if (fromTree && !folder->m_Parent) {
        ReleaseVanishedAnalysis(); // everything was deleted after all
        return 0;
    } else {
        DropVanishedFolder(folder, fromTree); // without a question
    }
    RestartDiskSpaceThread();
    return 0;
}

LRESULT CMainFrame::OnRefreshAfterDelete(WPARAM, LPARAM) {
    RestartDiskSpaceThread();
    m_wndTree->viewport()->update();
    m_wndDirInfo->viewport()->update();
    return 0;
}

void CMainFrame::RestartDiskSpaceThread() {
    if (m_Root)
        StartDiskSpaceThread(RootPath(m_Root));
}

// --- The name filter ---

// lParam: const QString* (the trimmed text of the filter box; empty: no filter).
// 1 after a rebuild, 0 when the mode allows none.
LRESULT CMainFrame::OnApplyNameFilter(WPARAM, LPARAM lParam) {
    if ((m_Mode != MODE_ANALYZED && m_Mode != MODE_OPENED) || !m_Root)
        return 0;
    const QString text = lParam ? *FromLParam<const QString>(lParam) : QString();
    CloseAllAnalysisWindows();
    ResetBookmarks();
    ClearHistories();
    ClearViews();
    repaint();
    delete m_FilterRoot;
    m_FilterRoot = nullptr;
    CItemRoot* shown = m_Root;
    if (!text.isEmpty()) {
        m_FilterRoot = BuildFilterMirror(*m_Root, text);
        shown = m_FilterRoot;
    }
    m_NameFilterText = text;
    SetPaneTextFit(129, platform::DisplayName(GetDriveName(*shown->m_RootFolder)));
    StartDiskSpaceThread(RootPath(shown));
    m_wndTree->SetRoot(shown);
    m_Router->SetActiveView(m_wndTree);
    m_wndTree->setFocus();
    return 1;
}

// lParam: the QWidget that takes the folder list's font.
LRESULT CMainFrame::OnSetListFont(WPARAM, LPARAM lParam) {
    if (auto* w = FromLParam<QWidget>(lParam))
        w->setFont(m_wndDirInfo->font());
    return 0;
}

// --- Saving ---

bool CMainFrame::SaveAnalysisResult(CItemRoot* root) {
    if (!root)
        return false;
    QString comment;
    if (m_Settings && m_Settings->m_Comment) {
        CCommentDlg dlg(this);
        dlg.m_IniData = m_Settings;
        if (dlg.exec() != QDialog::Accepted)
            return false; // nothing saved, nothing reported
        comment = dlg.GetComment();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString name = root->Save(comment);
    QApplication::restoreOverrideCursor();
    if (!name.isEmpty()) {
        SetMessageText(LoadResString(IDS_SAVE_DONE));
        return true;
    }
    AfxMessageBox(IDS_SAVE_FAILED, MB_OK | MB_ICONSTOP, this);
    return false;
}

// --- Opening ---

bool CMainFrame::OpenAnalysisResult(const QString& path) {
    if (ProgressDlg() || CompareDlg())
        return false; // a scan or a comparison works on the tree that this would free
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CItemRoot* root = CItemRoot::Load(path);
    QApplication::restoreOverrideCursor();
    if (!root) {
        // What is shown stays, analysis windows and all.
        AfxMessageBox(LoadResString(IDS_CANNOT_READ_RESULT).replace(QStringLiteral("%s"), path),
                      MB_OK | MB_ICONSTOP, this);
        return false;
    }
    CloseAllAnalysisWindows();
    ResetBookmarks();
    ClearAnalysis();
    repaint();
    ShowNewTree(root, MODE_OPENED);
    return true;
}
