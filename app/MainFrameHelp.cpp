// CMainFrame: the update check, from the ヘルプ menu and at start-up.
//
// The check runs behind its waiting dialog; a newer version is shown with its
// notes (アップデート情報). No newer version: the menu's check says so in a
// dialog that also offers the history of past versions, the check at
// start-up only in the status bar. A failed check shows the same stop box
// either way.
#include "app/MainFrame.h"

#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "options/NoVersionUpDlg.h"
#include "options/VerCheck.h"
#include "options/VersionCheckDlg.h"
#include "options/VersionUpDlg.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

namespace {

enum : unsigned {
    IDS_CHECK_FAILED = 258,  // "バージョンチェックに失敗しました。"
    IDS_CHECK_CAPTION = 259, // "最新バージョンチェック"
};

} // namespace

void CMainFrame::MapHelpCommands() {
    MapCommand(ID_HELP_CHECK_VERSION, this, &CMainFrame::OnCheckVersion);
    MapMessage(this, UWM_STARTUP_VERSION_CHECK, &CMainFrame::OnStartupVersionCheck);
}

bool CMainFrame::RunVersionCheck(bool atStartup) {
    CVerCheck check(m_VersionCheckUrl.isEmpty() ? VersionCheckAddress() : m_VersionCheckUrl);
    check.m_TimeoutMs = m_VersionCheckTimeoutMs;
    CVersionCheckDlg wait(this);
    wait.m_pCheck = &check;
    if (wait.exec() != QDialog::Accepted) {
        MessageBox(this, LoadResString(IDS_CHECK_FAILED), LoadResString(IDS_CHECK_CAPTION),
                   MB_OK | MB_ICONSTOP);
        return false;
    }
    if (check.IsNewerThan(GetFileVersionText())) {
        CVersionUpDlg dlg(this, m_Settings);
        dlg.m_pCheck = &check;
        dlg.exec();
    } else if (atStartup) {
        SetMessageText(QStringLiteral("バージョンアップはありません"));
    } else {
        CNoVersionUpDlg dlg(this);
        dlg.m_VersionCheck = &check;
        dlg.exec();
    }
    return true;
}

void CMainFrame::OnCheckVersion() {
    RunVersionCheck(false);
}

LRESULT CMainFrame::OnStartupVersionCheck(WPARAM, LPARAM) {
    return RunVersionCheck(true) ? 1 : 0;
}
