// CMainFrame: the options sheet, the external-tools settings, and the refresh
// of every view and open window after an apply.
#include "app/MainFrame.h"

#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "options/OptionsSheet.h"
#include "res/CommandIds.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <algorithm>

void CMainFrame::MapOptionCommands() {
    MapCommand(ID_TOOL_OPTIONS, this, &CMainFrame::OnOptions);
    MapCommand(ID_EXTTOOL_FILE_SETUP, ID_EXTTOOL_FILE_SETUP,
               [this](unsigned) { ShowExternalToolSettings(false); });
    MapCommand(ID_EXTTOOL_FOLDER_SETUP, ID_EXTTOOL_FOLDER_SETUP,
               [this](unsigned) { ShowExternalToolSettings(true); });
    MapMessage(this, UWM_SETTINGS_CHANGED, &CMainFrame::OnSettingsChanged);
}

void CMainFrame::OnOptions() {
    // The page shown last comes first next time, however the sheet closed;
    // the memory lasts for the run.
    m_LastOptionPage = RunOptionsSheet(this, m_Settings, m_LastOptionPage);
}

void CMainFrame::ShowExternalToolSettings(bool folderTools) {
    RunSinglePageSheet(folderTools ? OptionsSinglePage::FolderTools : OptionsSinglePage::FileTools, this,
                       m_Settings);
}

void CMainFrame::RegisterSettingsWindow(QWidget* window) {
    if (!window)
        return;
    std::erase_if(m_SettingsWindows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (std::find(m_SettingsWindows.begin(), m_SettingsWindows.end(), window) == m_SettingsWindows.end())
        m_SettingsWindows.emplace_back(window);
}

// Sent by the options sheet once per apply that changed what lists show.
LRESULT CMainFrame::OnSettingsChanged(WPARAM, LPARAM) {
    // The tree draws its counts from the settings as it paints; their width
    // may have changed, so its rows are measured again.
    m_wndTree->doItemsLayout();
    m_wndTree->viewport()->update();
    m_wndDirInfo->ApplyOptions();
    m_wndFileInfo->ApplyOptions();
    ApplyCompareOptions();
    m_Router->UpdateActions();
    OnUpdateStatusPanes(3, 0);

    // Then every other window, in the order the windows have always been
    // told; copies, since a window's handler may open or close windows.
    static constexpr AnalysisWindowKind kOrder[] = {ANALYSIS_EXT,      ANALYSIS_PERIOD,   ANALYSIS_RNK,
                                                    ANALYSIS_DIRRNK,   ANALYSIS_DIREMPTY, ANALYSIS_FIND,
                                                    ANALYSIS_CAPACITY, ANALYSIS_COMPFIND};
    std::vector<QPointer<QWidget>> windows;
    for (AnalysisWindowKind kind : kOrder)
        windows.insert(windows.end(), m_AnalysisWindows[size_t(kind)].begin(),
                       m_AnalysisWindows[size_t(kind)].end());
    windows.insert(windows.end(), m_SettingsWindows.begin(), m_SettingsWindows.end());
    std::vector<QWidget*> told;
    for (const QPointer<QWidget>& w : windows) {
        if (!w || std::find(told.begin(), told.end(), w.data()) != told.end())
            continue;
        told.push_back(w.data());
        SendWindowMessage(w.data(), UWM_SETTINGS_CHANGED);
    }
    return 0;
}
