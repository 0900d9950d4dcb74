#pragma once
// The empty-folder window: one list (CDirEmptyInfoView); the status bar shows
// how many folders are selected. It has no size unit, and deleted files do
// not concern it.
//
// UI thread only.
#include "views/InfoFrame.h"

class CDirEmptyInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    CDirEmptyInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* list);
};
