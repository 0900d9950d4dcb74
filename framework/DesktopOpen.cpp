#include "framework/DesktopOpen.h"

#include "framework/MessageBox.h"
#include "platform/DetachedProcess.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include <string>

namespace {

// Existence by the name's bytes (QFileInfo would mangle a name that is not valid
// UTF-8). A dangling symbolic link exists as an entry of its folder.
bool EntryExists(const std::string& bytes, bool* isFolder = nullptr) {
    const platform::PathKind kind = platform::KindOfPath(bytes);
    if (isFolder)
        *isFolder = kind == platform::PathKind::Folder;
    return kind != platform::PathKind::Missing || platform::PathEntryExists(bytes);
}

// The folder that holds path ("/a/b" -> "/a", "/a" -> "/"); the name-based
// split keeps the bytes as they are.
QString ParentFolder(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QDir::currentPath();
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

bool HaveGuiApp() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// What could not be started: a stop-icon box, as every failure of the program.
void ReportNotStarted(QWidget* owner, const QString& text) {
    AfxMessageBox(text, MB_OK | MB_ICONSTOP, owner);
}

void OpenFolderUrl(const QString& folder, QWidget* owner) {
    if (!QDesktopServices::openUrl(LocalFileUrl(folder)))
        ReportNotStarted(owner, LoadResString(IDS_FILE_MANAGER_NOT_STARTED));
}

} // namespace

QUrl LocalFileUrl(const QString& path) {
    const QByteArray bytes = QByteArray::fromStdString(platform::QStringToName(path));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

int OpenExplorer(const QString& path, int /*tree*/, QWidget* owner) {
    bool isFolder = false;
    if (path.isEmpty() || !HaveGuiApp() || !EntryExists(platform::QStringToName(path), &isFolder))
        return 0;
    // Opening a file's URL would run the file's application; a file manager
    // window on its folder is what was asked for.
    OpenFolderUrl(isFolder ? path : ParentFolder(path), owner);
    return 1;
}

int OpenExplorerSelect(const QString& path, int /*tree*/, QWidget* owner) {
    if (path.isEmpty() || !HaveGuiApp() || !EntryExists(platform::QStringToName(path)))
        return 0;
    const QString parent = ParentFolder(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenFolderUrl(parent, owner);
        return 1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(LocalFileUrl(path).toEncoded())} << QString();
    // Not waited for: the bus starts an activatable file manager itself, and when
    // there is none (or it refuses), the reply is an error and the folder opens instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The owner may be gone by the time the answer comes.
    const QPointer<QWidget> laterOwner(owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [parent, laterOwner](QDBusPendingCallWatcher* w) {
                         const QDBusError error = w->error();
                         w->deleteLater();
                         // No reply in time: the file manager may still show it; a second window would be
                         // worse.
                         if (error.isValid() && error.type() != QDBusError::NoReply &&
                             error.type() != QDBusError::Timeout && error.type() != QDBusError::TimedOut)
                             OpenFolderUrl(parent, laterOwner);
                     });
    return 1;
}

int OpenCommandPrompt(const QString& path, QWidget* owner) {
    const QString terminal = qEnvironmentVariable("TERMINAL");
    const QString named = terminal.isEmpty() ? QStringLiteral("x-terminal-emulator") : terminal;
    const QString program = terminal.isEmpty() ? QStandardPaths::findExecutable(named) : terminal;
    bool isFolder = false;
    QString workingDirectory;
    if (!path.isEmpty() && EntryExists(platform::QStringToName(path), &isFolder) && isFolder)
        workingDirectory = path;
    // The folder's bytes, also where its name is not valid UTF-8.
    if (program.isEmpty() || platform::StartDetached(program, {}, workingDirectory) != 0) {
        ReportNotStarted(owner, LoadResString(IDS_TERMINAL_NOT_STARTED).replace(QStringLiteral("%s"), named));
        return 0;
    }
    return 1;
}

int OpenWebPage(const QUrl& url, QWidget* owner) {
    if (QDesktopServices::openUrl(url))
        return 1;
    ReportNotStarted(owner, LoadResString(IDS_BROWSER_NOT_STARTED));
    return 0;
}

int OpenWithDesktop(const QString& path, QWidget* owner) {
    if (QDesktopServices::openUrl(LocalFileUrl(path)))
        return 1;
    ReportNotStarted(owner, LoadResString(IDS_NO_APPLICATION_FOR_FILE, {path}));
    return 0;
}
