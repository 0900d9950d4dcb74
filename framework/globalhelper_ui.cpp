#include "framework/globalhelper_ui.h"

#include "framework/IconCache.h"
#include "framework/MessageBox.h"
#include "platform/DetachedProcess.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>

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

// QStyle and QFileIconProvider need a QApplication; without one only theme icons are had.
QStyle* AppStyle() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
}

// Slot of a theme icon, cached under its name; -1 when the theme lacks it.
int ThemeIconIndex(const QString& name) {
    if (name.isEmpty())
        return -1;
    CIconCache& cache = CIconCache::Instance();
    const QString key = QStringLiteral("theme:") + name;
    const int known = cache.Find(key);
    if (known >= 0)
        return known;
    if (!HaveGuiApp() || !QIcon::hasThemeIcon(name))
        return -1;
    return cache.AddKeyed(key, QIcon::fromTheme(name));
}

int StyleIconIndex(QStyle::StandardPixmap pixmap) {
    CIconCache& cache = CIconCache::Instance();
    const QString key = QStringLiteral("style:") + QString::number(static_cast<int>(pixmap));
    const int known = cache.Find(key);
    if (known >= 0)
        return known;
    QStyle* style = AppStyle();
    if (!style)
        return -1;
    return cache.AddKeyed(key, style->standardIcon(pixmap));
}

int ProviderIconIndex(QAbstractFileIconProvider::IconType type) {
    CIconCache& cache = CIconCache::Instance();
    const QString key = QStringLiteral("provider:") + QString::number(static_cast<int>(type));
    const int known = cache.Find(key);
    if (known >= 0)
        return known;
    if (!AppStyle())
        return -1;
    return cache.AddKeyed(key, QFileIconProvider().icon(type));
}

// The first slot that can be had along a chain of lookups.
template <typename... Lookups> int FirstIndex(Lookups... lookups) {
    int index = -1;
    ((index < 0 ? (void)(index = lookups()) : (void)0), ...);
    return index;
}

// Only an absolute name can be a mount point; other names skip reading mountinfo.
bool FindMountPoint(const QString& name, platform::CVolume& out) {
    if (!name.startsWith(QLatin1Char('/')))
        return false;
    QString path = name;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (platform::CVolume& volume : platform::ListVolumes()) {
        if (volume.mountPoint == path) {
            out = std::move(volume);
            return true;
        }
    }
    return false;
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

int CopyTextToClipboard(const QString& text) {
    if (text.isEmpty() || !HaveGuiApp())
        return 0;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return 0;
    clipboard->setText(platform::DisplayText(text)); // as the lists show a name
    return 1;
}

int CopyLinesToClipboard(const QStringList& lines) {
    if (lines.isEmpty())
        return 0;
    // A line stays one line whatever names it holds (their line breaks and
    // other control characters become symbols); the tabs between columns stay.
    if (lines.size() == 1)
        return CopyTextToClipboard(platform::DisplayName(lines.front(), true));
    QString text;
    for (const QString& line : lines) {
        text += platform::DisplayName(line, true);
        text += QLatin1String("\r\n");
    }
    return CopyTextToClipboard(text);
}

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

int GetFolderIconIndexes(const QString& name, int* closedIndex, int* openIndex) {
    if (closedIndex)
        *closedIndex = -1;
    if (openIndex)
        *openIndex = -1;
    // The result per kind is cached too: the tree asks once per folder node.
    CIconCache& cache = CIconCache::Instance();
    platform::CVolume volume;
    const bool isDrive = FindMountPoint(name, volume);
    const QString kind = !isDrive           ? QStringLiteral("folder")
                         : volume.isNetwork ? QStringLiteral("netdrive")
                                            : QStringLiteral("drive");
    int closed = cache.Find(kind + QStringLiteral(":closed"));
    int open = cache.Find(kind + QStringLiteral(":open"));
    if (closed < 0) {
        if (isDrive && volume.isNetwork) {
            closed = FirstIndex([] { return ThemeIconIndex(QStringLiteral("folder-remote")); },
                                [] { return ProviderIconIndex(QAbstractFileIconProvider::Network); },
                                [] { return StyleIconIndex(QStyle::SP_DriveNetIcon); });
            open = closed; // a drive looks the same open and closed
        } else if (isDrive) {
            closed = FirstIndex([] { return ThemeIconIndex(QStringLiteral("drive-harddisk")); },
                                [] { return ProviderIconIndex(QAbstractFileIconProvider::Drive); },
                                [] { return StyleIconIndex(QStyle::SP_DriveHDIcon); });
            open = closed;
        } else {
            closed = FirstIndex([] { return ThemeIconIndex(QStringLiteral("folder")); },
                                [] { return ProviderIconIndex(QAbstractFileIconProvider::Folder); },
                                [] { return StyleIconIndex(QStyle::SP_DirIcon); });
            open = FirstIndex([] { return ThemeIconIndex(QStringLiteral("folder-open")); },
                              [] { return StyleIconIndex(QStyle::SP_DirOpenIcon); });
            if (open < 0)
                open = closed;
        }
        cache.Alias(kind + QStringLiteral(":closed"), closed);
        cache.Alias(kind + QStringLiteral(":open"), open);
    }
    if (closed < 0)
        return 0;
    if (closedIndex)
        *closedIndex = closed;
    if (openIndex)
        *openIndex = open;
    return 1;
}

int GetExtIconIndex(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    // "." keeps "no extension" apart from every real one.
    CIconCache& cache = CIconCache::Instance();
    const QString extKey = QStringLiteral("ext:") + (dot < 0 ? QStringLiteral(".") : ext);
    const int known = cache.Find(extKey);
    if (known >= 0)
        return known;

    // By the extension alone, as the cache is keyed: a name such as "Makefile"
    // gets the icon of every other name without an extension.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(
        dot < 0 ? QStringLiteral("x") : QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    const int index = FirstIndex([&] { return ThemeIconIndex(mime.iconName()); },
                                 [&] { return ThemeIconIndex(mime.genericIconName()); },
                                 [] { return ProviderIconIndex(QAbstractFileIconProvider::File); },
                                 [] { return StyleIconIndex(QStyle::SP_FileIcon); });
    cache.Alias(extKey, index);
    return index;
}

QString GetTypeName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 == fileName.size())
        return {};
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + fileName.mid(dot + 1),
                                                           QMimeDatabase::MatchExtension);
    // The fallback type of every unknown extension says nothing of this one.
    return mime.isValid() && !mime.isDefault() ? mime.comment() : QString();
}

int GetCommandIconIndex(const QString& commandLine) {
    const QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty() || arguments.front().isEmpty())
        return -1;
    QString program = arguments.front();
    if (program.contains(QLatin1Char('/'))) {
        if (!EntryExists(platform::QStringToName(program)))
            return -1;
    } else {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return -1;
    }
    const QFileInfo info(program);
    const QString name = info.fileName();
    const QString baseName = info.completeBaseName();
    return FirstIndex([&] { return ThemeIconIndex(name); },
                      [&] { return baseName != name ? ThemeIconIndex(baseName) : -1; },
                      [] { return ThemeIconIndex(QStringLiteral("application-x-executable")); },
                      [] { return StyleIconIndex(QStyle::SP_FileIcon); });
}

void PumpMessages() {
    // One pass runs everything that is waiting. QCoreApplication::quit() ends
    // running event loops, and processEvents() is not one: the main loop still
    // sees the quit when this returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpPaintMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// The arrow a header shows, as these helpers put it there. A QHeaderView moves
// its own indicator on every click before it emits sectionClicked, so its
// indicator cannot tell what the user saw before the click; this record can.
const char* const kSortSection = "velmorakSortSection";
const char* const kSortFlags = "velmorakSortFlags";

void ShowSortArrow(QHeaderView* header, int section, int flags) {
    header->setProperty(kSortSection, section);
    header->setProperty(kSortFlags, flags);
    header->setSortIndicatorShown(true);
    // One indicator per header: moving it clears the old section. Section -1
    // shows none. A header draws Qt's ascending order as an arrow pointing
    // down and the descending order as one pointing up: HDF_SORTUP (the
    // ascending sort, drawn ▲) is Qt's descending order.
    header->setSortIndicator(section, flags == HDF_SORTUP ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace

void SetHeaderSortArrow(QHeaderView* header, int section, int flags) {
    if (!header)
        return;
    if (section < 0 || (flags != HDF_SORTUP && flags != HDF_SORTDOWN))
        ShowSortArrow(header, -1, 0);
    else
        ShowSortArrow(header, section, flags);
}

int GetHeaderSortArrow(QHeaderView* header, int section) {
    if (!header)
        return 0;
    bool ok = false;
    const int shown = header->property(kSortSection).toInt(&ok);
    if (!ok || shown < 0 || shown != section)
        return 0;
    return header->property(kSortFlags).toInt();
}

int ToggleHeaderSortArrow(QHeaderView* header, int section, int downFirst) {
    const int before = GetHeaderSortArrow(header, section);
    int flags;
    if (before == HDF_SORTUP)
        flags = HDF_SORTDOWN;
    else if (before == HDF_SORTDOWN)
        flags = HDF_SORTUP;
    else
        flags = downFirst ? HDF_SORTDOWN : HDF_SORTUP;
    SetHeaderSortArrow(header, section, flags);
    return flags;
}

CRowColors ListRowColors(const QPalette& palette, bool selected, bool focused) {
    if (selected && focused)
        return {palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText)};
    if (selected)
        return {palette.color(QPalette::Button), palette.color(QPalette::WindowText)};
    return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
}
