#pragma once
// The folder-size ranking window: the folders ranked by the size of their
// own files above (CDirRnkInfoView, ranked once, when the window opens), the
// files of the chosen folder below (CDirRnkInfoViewD, filled by the upper
// list).
//
// UI thread only.
#include "views/InfoFrame.h"

class CDirRnkInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    CDirRnkInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* upper, CBaseInfoView* lower);
};
