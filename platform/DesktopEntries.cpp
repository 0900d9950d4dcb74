/*
 * Installs, removes and looks up the file-manager entries that launch an executable on a folder.
 * ShellEntryPaths is the common source of locations for adding, removing and finding, so these
 * agree as long as the title and XDG_DATA_HOME stay the same between calls. Adding builds the
 * three texts in memory, writes them in ShellEntryKind order and rolls back on the first failure.
 * The executable path is quoted by two different rules: desktop-entry quoting for the two desktop
 * files, sh quoting for the script.
 */
#include "platform/DesktopEntries.h"

#include "platform/DetachedProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

QString DataHome() {
    // Read on each call, so a changed environment takes effect at once. A relative value is
    // ignored like an unset one, since it would depend on the current folder.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// A string value of a desktop file: the value escapes of the freedesktop desktop-entry format
// (backslash, newline, tab, carriage return).
QString EscapeDesktopValue(const QString& text) {
    QString out;
    // One pass over the input, so the backslashes added here are not escaped again. An unescaped
    // newline in a title would end the value and start a new line of the file.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One word for sh: single quotes, a ' inside written as '\''.
QString ShellQuote(const QString& text) {
    // Nothing is special to sh inside single quotes except the quote itself, so $, spaces and
    // backslashes pass unchanged: it's becomes 'it'\''s'.
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == u'\'')
            out += QStringLiteral("'\\''");
        else
            out += c;
    }
    return out + u'\'';
}

bool WriteFile(const QString& path, const QString& text, bool executable) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces path on commit, so a failed write leaves
    // an existing file as it was. A write error is remembered and makes commit fail, which is why
    // the result of write is not checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    if (!file.commit())
        return false;
    QFileDevice::Permissions perms =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executable)
        perms |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Runs after the commit, so false here means the file is already on disk, with its new text.
    // Modes come to 0644, or 0755 when executable.
    return QFile::setPermissions(path, perms);
}

// Lets "Open with" lists see the entry at once where the tool is installed.
void RefreshDesktopDatabase(const QString& applicationsFolder) {
    // Optional and not waited for: a missing tool or a failed start does not change the caller's
    // result.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!tool.isEmpty())
        StartDetached(tool, {QStringLiteral("-q"), applicationsFolder});
}

} // namespace

std::array<QString, kShellEntryCount> ShellEntryPaths(const QString& title) {
    const QString data = DataHome();
    // The order must match ShellEntryKind, as callers index the array with it.
    return {data + QStringLiteral("/applications/velmorak-analyze.desktop"),
            data + QStringLiteral("/kio/servicemenus/velmorak-analyze.desktop"),
            data + QStringLiteral("/nautilus/scripts/") + title};
}

// Two layers of escaping, in this order: /opt/a$b is first quoted as "/opt/a\$b" and then written
// as "/opt/a\\$b", so a backslash in the path ends up as four. The %f stays outside the quotes and
// is added after the loop, which would double its percent sign.
QString DesktopExecValue(const QString& exePath) {
    // Inside double quotes the desktop-entry format reserves ", `, $ and \, each
    // escaped with a backslash; a literal % is written %%.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : exePath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += QStringLiteral("\" %f");
    // The whole value then gets the string escapes of the file format.
    return EscapeDesktopValue(quoted);
}

QString DesktopEntryText(const QString& exePath, const QString& title) {
    // Both values go into one arg call, so a %2 inside the title is not taken for a placeholder.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Icon=drive-harddisk\n"
                          "MimeType=inode/directory;\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n")
        .arg(EscapeDesktopValue(title), DesktopExecValue(exePath));
}

QString KdeServiceMenuText(const QString& exePath, const QString& title) {
    // The name listed in Actions must equal the one in the Desktop Action group header, which is
    // how the menu finds the action.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Service\n"
                          "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
                          "MimeType=inode/directory;\n"
                          "Actions=velmorakAnalyze;\n"
                          "\n"
                          "[Desktop Action velmorakAnalyze]\n"
                          "Name=%1\n"
                          "Icon=drive-harddisk\n"
                          "Exec=%2\n")
        .arg(EscapeDesktopValue(title), DesktopExecValue(exePath));
}

QString NautilusScriptText(const QString& exePath) {
    // Nautilus passes the selected local items as arguments and runs the
    // script in the folder shown; the first selected folder is analysed, else
    // the folder shown.
    return QStringLiteral(
               "#!/bin/sh\n"
               "# Written by Velmorak (右クリックメニューに追加); removed by 右クリックメニューから削除.\n"
               "for f in \"$@\"; do\n"
               "  if [ -d \"$f\" ]; then exec %1 \"$f\"; fi\n"
               "done\n"
               "exec %1 \"$PWD\"\n")
        .arg(ShellQuote(exePath));
}

bool AddShellEntries(const QString& exePath, const QString& title) {
    const std::array<QString, kShellEntryCount> paths = ShellEntryPaths(title);
    const std::array<QString, kShellEntryCount> texts = {
        DesktopEntryText(exePath, title), KdeServiceMenuText(exePath, title), NautilusScriptText(exePath)};
    const std::array<bool, kShellEntryCount> executable = {false, true, true};
    for (int i = 0; i < kShellEntryCount; ++i) {
        // A failure at i = 1 removes files 0 and 1; file 2 has not been touched yet.
        if (!WriteFile(paths[size_t(i)], texts[size_t(i)], executable[size_t(i)])) {
            // Take back what this call wrote, the failed one included.
            for (int j = 0; j <= i; ++j)
                QFile::remove(paths[size_t(j)]);
            return false;
        }
    }
    RefreshDesktopDatabase(QFileInfo(paths[SHELL_ENTRY_DESKTOP]).absolutePath());
    return true;
}

CShellEntryRemoval RemoveShellEntries(const QString& title) {
    CShellEntryRemoval result;
    for (const QString& path : ShellEntryPaths(title)) {
        const QFileInfo info(path);
        // exists follows links and is false for a dangling one, so isSymLink keeps such a link
        // from being counted as missing; remove then deletes the link itself.
        if (!info.exists() && !info.isSymLink())
            ++result.missing;
        else if (QFile::remove(path))
            ++result.removed;
        else
            ++result.failed;
    }
    if (result.removed > 0)
        RefreshDesktopDatabase(QFileInfo(ShellEntryPaths(title)[SHELL_ENTRY_DESKTOP]).absolutePath());
    return result;
}

std::array<bool, kShellEntryCount> FindShellEntries(const QString& title) {
    const std::array<QString, kShellEntryCount> paths = ShellEntryPaths(title);
    std::array<bool, kShellEntryCount> found{};
    for (int i = 0; i < kShellEntryCount; ++i)
        found[size_t(i)] = QFileInfo::exists(paths[size_t(i)]);
    return found;
}

} // namespace platform
