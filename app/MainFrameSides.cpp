// CMainFrame: the entries that the views, the analysis windows and the
// frame's messages reach it by and that the parts it owns answer: the
// registry of the analysis windows (app/AnalysisWindowRegistry.h) and the
// compare side (app/MainFrameCompare.h).
#include "app/MainFrame.h"

#include "app/AnalysisWindowRegistry.h"
#include "app/MainFrameCompare.h"

// --- The analysis windows ---

void CMainFrame::RegisterAnalysisWindow(AnalysisWindowKind kind, QWidget* window) {
    m_AnalysisWindows->Register(kind, window);
}

// ReleaseComparison closes the ANALYSIS_COMPFIND windows through here before it deletes the pairs
// they point into; keep that order.
void CMainFrame::CloseAnalysisWindows(AnalysisWindowKind kind) {
    m_AnalysisWindows->Close(kind);
}

// Has to run before a tree is freed, since the windows point into it. FolderOfMessage passes
// false, so a re-analysis or a failed delete leaves the compare-find windows open.
void CMainFrame::CloseAllAnalysisWindows(bool withCompareFind) {
    m_AnalysisWindows->CloseAll(withCompareFind);
}

int CMainFrame::AnalysisWindowCount(AnalysisWindowKind kind) const {
    return m_AnalysisWindows->Count(kind);
}

bool CMainFrame::CanOpenAnalysisWindow(AnalysisWindowKind kind) const {
    return m_AnalysisWindows->CanOpen(kind);
}

void CMainFrame::OpenAnalysisWindow(AnalysisWindowKind kind, CItemFolder* folder) {
    m_AnalysisWindows->Open(kind, folder);
}

void CMainFrame::CloseBusyAnalysisWindows() {
    m_AnalysisWindows->CloseBusy();
}

LRESULT CMainFrame::OnFilesDeleted(WPARAM, LPARAM lParam) {
    // The vector stays the sender's and is only read here; a null lParam is ignored. The flag is
    // true while a name filter is applied, that is, while the views show the mirror tree.
    if (const auto* files = FromLParam<const std::vector<CItemFile*>>(lParam))
        m_AnalysisWindows->RemoveDeletedFiles(*files, m_FilterRoot != nullptr);
    return 0;
}

void CMainFrame::RegisterSettingsWindow(QWidget* window) {
    m_AnalysisWindows->RegisterSettingsWindow(window);
}

// --- The capacity estimate ---

CCapacityFrame* CMainFrame::CapacityWindow() const {
    return m_AnalysisWindows->CapacityWindow();
}

void CMainFrame::AddFolderToCapacity(CItemFolder* folder) {
    m_AnalysisWindows->AddFolderToCapacity(folder);
}

void CMainFrame::AddFoldersToCapacity(const std::vector<CItemFolder*>& folders,
                                      const std::vector<CItemFolder*>& folderFiles) {
    m_AnalysisWindows->AddFoldersToCapacity(folders, folderFiles);
}

void CMainFrame::AddFilesToCapacity(const std::vector<CItemFile*>& files) {
    m_AnalysisWindows->AddFilesToCapacity(files);
}

// --- The comparison ---

void CMainFrame::StartCompare(CItemFolder* folder) {
    m_Compare->StartCompare(folder);
}

LRESULT CMainFrame::OnCompareDone(WPARAM, LPARAM) {
    m_Compare->OnCompareDone();
    return 0;
}

// ClearHistories and SetMode use the result without a null check, so m_Compare and its tree view
// must exist before either runs.
CCompDirTreeView* CMainFrame::CompTreeView() const {
    return m_Compare->TreeView();
}

CCompDirInfoView* CMainFrame::CompDirInfoView() const {
    return m_Compare->DirInfoView();
}

CCompFileInfoView* CMainFrame::CompFileInfoView() const {
    return m_Compare->FileInfoView();
}

// Non-null makes StartAnalysis and OpenAnalysisResult return at once, because both would free the
// trees a comparison is reading.
CCompareDlg* CMainFrame::CompareDlg() const {
    return m_Compare->CompareDlg();
}

bool CMainFrame::OpenCompareResult(const QString& path) {
    return m_Compare->OpenCompareResult(path);
}

// Goes to the registry, not to m_Compare: compare-find windows are closed by kind along with the
// other analysis windows.
void CMainFrame::OpenCompFindInfo(CCompareItemFolder* pair) {
    m_AnalysisWindows->OpenCompFind(pair);
}

// The compare side's counterpart of ShowFile, which does nothing in the compare modes.
void CMainFrame::ShowCompareFile(CCompareItemFile* pair) {
    m_Compare->ShowCompareFile(pair);
}
