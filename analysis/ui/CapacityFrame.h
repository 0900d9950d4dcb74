#pragma once
// The capacity-estimate window: at most one, with no folder of its own (its
// list is filled by the add commands and by drops), a list of the files
// added, and the window kept in front of the others while [Capacity] TopMost
// is set. Deleted files leave it whatever folder they were in.
//
// UI thread only.
#include "views/InfoFrame.h"

class CCapacityFrame : public CInfoFrame {
    Q_OBJECT
public:
    CCapacityFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* list);

    // The caption "Velmorak - 容量見積もり" (in place of a folder).
    void SetTitle();

private:
    void ApplyTopMost();
    void OnTopMost();
    void OnUpdateTopMost(CCmdUI* ui);
};
