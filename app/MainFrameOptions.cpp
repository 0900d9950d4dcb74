// CMainFrame: the options sheet, the external-tools settings, and the refresh
// of every view and open window after an apply.
#include "app/MainFrame.h"

#include "app/AnalysisWindowRegistry.h"
#include "app/MainFrameCompare.h"
#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "options/OptionsSheet.h"
#include "res/CommandIds.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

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

// Sent by the options sheet once per apply that changed what lists show.
LRESULT CMainFrame::OnSettingsChanged(WPARAM, LPARAM) {
    // The tree draws its counts from the settings as it paints; their width
    // may have changed, so its rows are measured again.
    m_wndTree->doItemsLayout();
    m_wndTree->viewport()->update();
    m_wndDirInfo->ApplyOptions();
    m_wndFileInfo->ApplyOptions();
    m_Compare->ApplyCompareOptions();
    m_Router->UpdateActions();
    OnUpdateStatusPanes(3, 0);

    // Then every other window.
    m_AnalysisWindows->SendSettingsChanged();
    return 0;
}
