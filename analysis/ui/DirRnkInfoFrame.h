#pragma once
// The folder-size ranking window: the folders ranked by the size of their
// own files above (CDirRnkInfoView, ranked once, when the window opens), the
// files of the chosen folder below (CDirRnkInfoViewD, filled by the upper
// list).
//
// UI thread only.
#include "views/InfoFrame.h"

class CDirRnkInfoView;
class CDirRnkInfoViewD;

class CDirRnkInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    // The window with its two lists, which know each other.
    CDirRnkInfoFrame(CIniData* settings, CFrameHost* host);
    // Lists of the caller's (a test's).
    CDirRnkInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* upper, CBaseInfoView* lower);

    // The two lists of the window made by the first constructor; null otherwise.
    CDirRnkInfoView* Folders() const;
    CDirRnkInfoViewD* Files() const;
};
