#pragma once
// The empty-folder window: one list (CDirEmptyInfoView); the status bar shows
// how many folders are selected. It has no size unit, and deleted files do
// not concern it.
//
// UI thread only.
#include "views/InfoFrame.h"

class CDirEmptyInfoView;

class CDirEmptyInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    // The window with its list (CDirEmptyInfoView).
    CDirEmptyInfoFrame(CIniData* settings, CFrameHost* host);
    // A list of the caller's (a test's).
    CDirEmptyInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* list);

    // The list of the window made by the first constructor; null otherwise.
    CDirEmptyInfoView* List() const;
};
