#pragma once
// The file-size ranking window: one list, CRnkInfoView, which keeps its own
// sub-folder toggle; the status bar shows the selection's count and size.
//
// UI thread only.
#include "views/InfoFrame.h"

class CRnkInfoView;

class CRnkInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    CRnkInfoFrame(CIniData* settings, CFrameHost* host);

    CRnkInfoView* List() const;
};
