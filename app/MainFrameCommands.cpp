// CMainFrame: command and update-UI handlers, and the analysis windows it keeps.
//
// Commands without a handler anywhere on the route are shown disabled by the
// router, so the commands of the issues still to come stay greyed until their
// handlers are mapped here, in the views or in the application.
#include "app/MainFrame.h"

#include "framework/CommandRouter.h"
#include "res/CommandIds.h"

#include <QWidget>

void CMainFrame::MapCommands() {
    MapCommand(ID_FILE_SAVE_RESULT, this, &CMainFrame::OnSaveResult);
    MapUpdateUI(ID_FILE_SAVE_RESULT, this, &CMainFrame::OnUpdateSaveResult);
}

void CMainFrame::OnSaveResult() {
    if (m_Mode == MODE_ANALYZED)
        SaveAnalysisResult(m_Root);
}

void CMainFrame::OnUpdateSaveResult(CCmdUI* ui) {
    ui->Enable(m_Mode == MODE_ANALYZED);
}

void CMainFrame::RegisterAnalysisWindow(AnalysisWindowKind kind, QWidget* window) {
    if (kind < 0 || kind >= ANALYSIS_KIND_COUNT || !window)
        return;
    auto& list = m_AnalysisWindows[size_t(kind)];
    std::erase_if(list, [](const QPointer<QWidget>& w) { return w.isNull(); });
    list.emplace_back(window);
}

void CMainFrame::CloseAnalysisWindows(AnalysisWindowKind kind) {
    if (kind < 0 || kind >= ANALYSIS_KIND_COUNT)
        return;
    // A copy: closing a window may unregister it.
    const std::vector<QPointer<QWidget>> windows = m_AnalysisWindows[size_t(kind)];
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->close();
    std::erase_if(m_AnalysisWindows[size_t(kind)],
                  [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
}

void CMainFrame::CloseAllAnalysisWindows(bool withCompareFind) {
    // The order in which the windows have always been closed.
    static constexpr AnalysisWindowKind kOrder[] = {ANALYSIS_CAPACITY, ANALYSIS_EXT,     ANALYSIS_PERIOD,
                                                    ANALYSIS_RNK,      ANALYSIS_DIRRNK,  ANALYSIS_DIREMPTY,
                                                    ANALYSIS_FIND,     ANALYSIS_COMPFIND};
    for (AnalysisWindowKind kind : kOrder)
        if (withCompareFind || kind != ANALYSIS_COMPFIND)
            CloseAnalysisWindows(kind);
}

int CMainFrame::AnalysisWindowCount(AnalysisWindowKind kind) const {
    if (kind < 0 || kind >= ANALYSIS_KIND_COUNT)
        return 0;
    int n = 0;
    for (const QPointer<QWidget>& w : m_AnalysisWindows[size_t(kind)])
        if (w)
            ++n;
    return n;
}
