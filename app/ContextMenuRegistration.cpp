/*
 * Adds or removes the file manager entries and turns the result into a message with its icon type.
 * Both ways use ShellMenuTitle(), so removal looks for the same title that adding wrote.
 */
#include "app/ContextMenuRegistration.h"

#include "framework/MessageBox.h"
#include "platform/DesktopEntries.h"

QString ShellMenuTitle() {
    return QStringLiteral("Velmorakで解析");
}

CShellMenuOutcome AddShellMenu(const QString& exePath) {
    if (platform::AddShellEntries(exePath, ShellMenuTitle()))
        return {QStringLiteral("ファイルマネージャの右クリックメニューに追加しました"), MB_ICONINFORMATION};
    return {QStringLiteral("追加に失敗しました"), MB_ICONSTOP};
}

CShellMenuOutcome RemoveShellMenu() {
    const platform::CShellEntryRemoval r = platform::RemoveShellEntries(ShellMenuTitle());
    // Failures are tested first, so two entries removed and one failed still reports a failure.
    if (r.failed > 0)
        return {QStringLiteral("削除に失敗しました"), MB_ICONSTOP};
    if (r.removed == 0)
        return {QStringLiteral("ファイルマネージャの右クリックメニューに登録されていません"),
                MB_ICONINFORMATION};
    return {QStringLiteral("ファイルマネージャの右クリックメニューから削除しました"), MB_ICONINFORMATION};
}
