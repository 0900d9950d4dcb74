#pragma once
// The find window: one list (CFindInfoView), which asks for the criteria and
// searches; the status bar shows the conditions of the last search, and the
// selection's count and size.
//
// UI thread only.
#include "views/InfoFrame.h"

class CFindInfoView;

class CFindInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    // The window with its list (CFindInfoView).
    CFindInfoFrame(CIniData* settings, CFrameHost* host);
    // A list of the caller's (a test's).
    CFindInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* list);

    // The list of the window made by the first constructor; null otherwise.
    CFindInfoView* List() const;

    // The conditions of a search in the pane of indicator 147, sized to them.
    void SetConditionText(const QString& text, int pane);
};
