#pragma once
// The commands that add and remove the file managers' entry "Velmorakで解析"
// (platform/DesktopEntries.h), with the messages they show.
#include <QString>

// The menu text of the entry (also the name of the Nautilus script).
QString ShellMenuTitle();

struct CShellMenuOutcome {
    QString m_Text;      // the message to show
    unsigned m_Type = 0; // MB_ICONINFORMATION or MB_ICONSTOP
};

// Writes the entries for exePath: "ファイルマネージャの右クリックメニューに追加しました"
// (information), or "追加に失敗しました" (stop) after taking back what was written.
CShellMenuOutcome AddShellMenu(const QString& exePath);
// Removes them: "削除に失敗しました" (stop) when one could not be removed,
// "ファイルマネージャの右クリックメニューに登録されていません" (information) when
// none was there, else "ファイルマネージャの右クリックメニューから削除しました".
CShellMenuOutcome RemoveShellMenu();
