#pragma once
// The capacity-estimate window: at most one, with no folder of its own (its
// list, CCapacityView, is filled by the add commands and by drops anywhere
// on the window), the settings bar with the cluster size, the disk, the
// patterns and the graph between the toolbar and the list, and the status
// panes of the selection's count, size and size on disk. The window is kept
// in front of the others while [Capacity] TopMost is set. Deleted files
// leave it whatever folder they were in.
//
//   auto* frame = new CCapacityFrame(settings, host);
//   frame->ShowWindow();
//   frame->SetTitle();
//
// Tab and Shift+Tab go round the bar's controls and the list. UI thread only.
#include "views/InfoFrame.h"

class CCapacityDlgBar;
class CCapacityView;
class COleDropTargetEx;

class CCapacityFrame : public CInfoFrame {
    Q_OBJECT
public:
    CCapacityFrame(CIniData* settings, CFrameHost* host);

    // The caption "Velmorak - 容量見積もり" (in place of a folder).
    void SetTitle();

    CCapacityView* List() const;
    CCapacityDlgBar* DlgBar() const { return m_wndDlgBar; }
    COleDropTargetEx* DropTarget() const { return m_DropTarget; }

    // UWM_UPDATE_STATUS_PANES: the selection's count, size and size on disk.
    LRESULT OnUpdateStatus(WPARAM flags, LPARAM);
    // UWM_CLUSTER_SIZE_CHANGED (from the bar): wParam the new cluster size,
    // lParam the uint64_t that receives the list's new used size.
    LRESULT OnClusterSizeChanged(WPARAM clusterSize, LPARAM usedSize);

protected:
    void StoreSettings() override;

private:
    LRESULT OnSettingsChangedAll(WPARAM, LPARAM);
    void ApplyTopMost();
    void OnTopMost();
    void OnUpdateTopMost(CCmdUI* ui);
    void OnFocusNext();
    void OnFocusPrev();
    void FocusStep(int step);

    CCapacityDlgBar* m_wndDlgBar;
    COleDropTargetEx* m_DropTarget;
};
