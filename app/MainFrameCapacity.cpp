// CMainFrame: the capacity estimate's side of the main frame: its command
// (容量見積もり..., which brings the one window forward or opens it) and the
// add entry points of the tree's and the lists' 容量見積もりへ追加, which open
// the window first when there is none and hand it one add each.
#include "app/MainFrame.h"

#include "analysis/ui/CapacityFrame.h"
#include "analysis/ui/CapacityView.h"
#include "framework/CommandRouter.h"
#include "framework/WaitCursor.h"
#include "model/IniData.h"
#include "res/CommandIds.h"

void CMainFrame::MapCapacityCommands() {
    MapCommand(ID_TOOL_CAPACITY, this, &CMainFrame::OnCapacity);
    MapUpdateUI(ID_TOOL_CAPACITY, this, &CMainFrame::OnUpdateCapacity);
}

CCapacityFrame* CMainFrame::CapacityWindow() const {
    for (const QPointer<QWidget>& w : m_AnalysisWindows[size_t(ANALYSIS_CAPACITY)])
        if (auto* frame = qobject_cast<CCapacityFrame*>(w.data()); frame && frame->isVisible())
            return frame;
    return nullptr;
}

CCapacityFrame* CMainFrame::OpenCapacityWindow() {
    CIniData* settings = m_Settings ? m_Settings : GetIniData();
    if (!settings || !CanOpenAnalysisWindow(ANALYSIS_CAPACITY))
        return nullptr;
    if (CCapacityFrame* open = CapacityWindow()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* frame = new CCapacityFrame(settings, this);
    frame->ShowWindow();
    frame->SetTitle();
    return frame;
}

void CMainFrame::OnCapacity() {
    OpenCapacityWindow();
}

void CMainFrame::OnUpdateCapacity(CCmdUI* ui) {
    ui->Enable(CanOpenAnalysisWindow(ANALYSIS_CAPACITY));
}

namespace {

// One add on the window's list, under the wait cursor.
template <class Fill> void AddToCapacity(CCapacityFrame* frame, Fill fill) {
    if (!frame)
        return;
    CWaitCursor wait;
    CCapacityView* list = frame->List();
    list->BeginAdd();
    fill(*list);
    list->EndAdd();
}

} // namespace

void CMainFrame::AddFolderToCapacity(CItemFolder* folder) {
    if (!folder)
        return;
    AddToCapacity(OpenCapacityWindow(), [folder](CCapacityView& list) { list.AddFolderFiles(folder, true); });
}

void CMainFrame::AddFoldersToCapacity(const std::vector<CItemFolder*>& folders,
                                      const std::vector<CItemFolder*>& folderFiles) {
    AddToCapacity(OpenCapacityWindow(), [&](CCapacityView& list) {
        for (CItemFolder* folder : folders)
            list.AddFolderFiles(folder, true);
        for (CItemFolder* folder : folderFiles)
            list.AddFolderFiles(folder, false);
    });
}

void CMainFrame::AddFilesToCapacity(const std::vector<CItemFile*>& files) {
    AddToCapacity(OpenCapacityWindow(), [&](CCapacityView& list) {
        for (CItemFile* file : files)
            list.AddFile(file);
    });
}
