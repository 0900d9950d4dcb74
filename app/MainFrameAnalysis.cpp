// CMainFrame: the main frame's side of the analysis windows: which kinds can
// be opened, opening one for a folder, the windows whose work still reads the
// tree, and the files deleted in the file list leaving the windows.
#include "app/MainFrame.h"

#include "analysis/FolderAncestry.h"
#include "analysis/ui/DirEmptyInfoFrame.h"
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/ExtInfoFrame.h"
#include "analysis/ui/FindInfoFrame.h"
#include "analysis/ui/PeriodInfoFrame.h"
#include "analysis/ui/RnkInfoFrame.h"
#include "framework/UserMessages.h"
#include "model/FilterItemFolder.h"
#include "model/IniData.h"
#include "model/ItemFile.h"

#include <unordered_set>

namespace {

// The kinds whose window can be opened: those whose lists exist.
bool HasWindow(AnalysisWindowKind kind) {
    return kind == ANALYSIS_EXT || kind == ANALYSIS_PERIOD || kind == ANALYSIS_RNK ||
           kind == ANALYSIS_DIRRNK || kind == ANALYSIS_DIREMPTY || kind == ANALYSIS_FIND ||
           kind == ANALYSIS_CAPACITY || kind == ANALYSIS_COMPFIND;
}

} // namespace

void CMainFrame::MapAnalysisMessages() {
    MapMessage(this, UWM_FILES_DELETED, &CMainFrame::OnFilesDeleted);
    MapCapacityCommands();
}

bool CMainFrame::CanOpenAnalysisWindow(AnalysisWindowKind kind) const {
    // The compare find searches the comparison shown (OpenCompFindInfo).
    if (kind == ANALYSIS_COMPFIND)
        return IsCompareMode(m_Mode) && m_CompareRoot;
    return (m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED) && HasWindow(kind);
}

void CMainFrame::OpenAnalysisWindow(AnalysisWindowKind kind, CItemFolder* folder) {
    // The capacity estimate has no folder; its one window comes forward.
    if (kind == ANALYSIS_CAPACITY) {
        OnCapacity();
        return;
    }
    CIniData* settings = m_Settings ? m_Settings : GetIniData();
    if (!folder || !settings || !CanOpenAnalysisWindow(kind))
        return;
    CInfoFrame* frame = nullptr;
    switch (kind) {
    case ANALYSIS_EXT:
        frame = new CExtInfoFrame(settings, this);
        break;
    case ANALYSIS_PERIOD:
        frame = new CPeriodInfoFrame(settings, this);
        break;
    case ANALYSIS_RNK:
        frame = new CRnkInfoFrame(settings, this);
        break;
    case ANALYSIS_DIRRNK:
        frame = new CDirRnkInfoFrame(settings, this);
        break;
    case ANALYSIS_DIREMPTY:
        frame = new CDirEmptyInfoFrame(settings, this);
        break;
    case ANALYSIS_FIND:
        frame = new CFindInfoFrame(settings, this);
        break;
    default:
        return;
    }
    // Nothing runs between the window's creation and its folder, so it never
    // acts (on a command, a timer, a close) before it has one.
    frame->ShowWindow();
    frame->SetFolder(folder);
}

void CMainFrame::CloseBusyAnalysisWindows() {
    for (const auto& windows : m_AnalysisWindows) {
        const std::vector<QPointer<QWidget>> copy = windows; // closing may unregister
        for (const QPointer<QWidget>& w : copy)
            if (auto* frame = qobject_cast<CInfoFrame*>(w.data()); frame && frame->IsBusy())
                frame->close();
    }
}

LRESULT CMainFrame::OnFilesDeleted(WPARAM, LPARAM lParam) {
    const auto* files = FromLParam<const std::vector<CItemFile*>>(lParam);
    if (!files || files->empty())
        return 0;
    // All files of one notice come from the folder the file list shows: the
    // mirror's folder while a name filter is applied, as are the windows'.
    const CItemFile* first = files->front();
    const CItemFolder* reference =
        m_FilterRoot ? static_cast<const CItemFolder*>(first->m_FilterParent) : first->m_Parent;
    const std::unordered_set<const CItemFile*> deleted(files->begin(), files->end());
    static constexpr AnalysisWindowKind kTold[] = {ANALYSIS_EXT,    ANALYSIS_PERIOD, ANALYSIS_RNK,
                                                   ANALYSIS_DIRRNK, ANALYSIS_FIND,   ANALYSIS_CAPACITY};
    for (AnalysisWindowKind kind : kTold) {
        const std::vector<QPointer<QWidget>> copy = m_AnalysisWindows[size_t(kind)];
        for (const QPointer<QWidget>& w : copy) {
            auto* frame = qobject_cast<CInfoFrame*>(w.data());
            // The capacity estimate has no folder and may list any file.
            if (frame && (kind == ANALYSIS_CAPACITY || IsOnOneFolderChain(frame->Folder(), reference)))
                frame->RemoveFiles(deleted);
        }
    }
    return 0;
}
