#pragma once
// The compare-find window: one list (CCompFindInfoView), which asks for the
// criteria and searches one folder pair of the comparison the main window
// shows; the status bar shows the criterion of the last search, and the
// selection's count and size (or size difference).
//
//   auto* frame = new CCompFindInfoFrame(settings, host);
//   frame->ShowWindow();
//   frame->SetFolder(pair); // the caption, then the criteria dialog
//
// The window registers as ANALYSIS_COMPFIND: the main frame closes it before
// the comparison is released or replaced (a change of analysis that keeps
// the comparison, CloseAllAnalysisWindows(false), leaves it open).
//
// UI thread only.
#include "views/InfoFrame.h"

class CCompareItemFolder;
class CCompFindInfoView;

class CCompFindInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    CCompFindInfoFrame(CIniData* settings, CFrameHost* host);

    using CInfoFrame::SetFolder;
    CCompFindInfoView* List() const;
    // The caption "Velmorak - 検索結果[<path>]" and the list's pair.
    void SetFolder(CCompareItemFolder* pair);
    // The criterion of the last search in its pane, sized to it.
    void SetCriterionText(const QString& text);
};
