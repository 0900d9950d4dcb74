/*
 * Maps folders, mount points, file names and command lines to slots in CIconCache, and file names
 * to type descriptions. An icon lookup walks a chain that begins with the desktop theme, goes on
 * to the file icon provider or the widget style, and stops at the first source that yields a slot.
 * Two levels of keys share the one cache: source keys such as "theme:folder" say where an icon
 * came from, while result keys such as "ext:txt" or "drive:closed" remember the outcome of a whole
 * chain. A miss is not stored, so the chain runs again at the next call.
 */
#include "framework/FileIcons.h"

#include "framework/IconCache.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>

namespace {

bool HaveGuiApp() {
    // qobject_cast gives null both for a missing application object and for a plain
    // QCoreApplication, so one test covers the two.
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
    // The fold runs the lookups from left to right and stops calling them once index is 0 or more.
    // With results -1, 7 and 9 the second sets index to 7 and the third lookup is not run; if all
    // fail, -1 comes back.
    int index = -1;
    ((index < 0 ? (void)(index = lookups()) : (void)0), ...);
    return index;
}

// Only an absolute name can be a mount point; other names skip reading mountinfo.
bool FindMountPoint(const QString& name, platform::CVolume& out) {
    if (!name.startsWith(QLatin1Char('/')))
        return false;
    QString path = name;
    // "/media/usb/" has to match the mount point "/media/usb"; the size test keeps "/" itself from
    // becoming empty.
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

} // namespace

int GetFolderIconIndexes(const QString& name, int* closedIndex, int* openIndex) {
    if (closedIndex)
        *closedIndex = -1;
    if (openIndex)
        *openIndex = -1;
    // The result per kind is cached too: the tree asks once per folder node.
    CIconCache& cache = CIconCache::Instance();
    platform::CVolume volume;
    const bool isDrive = FindMountPoint(name, volume);
    // The name matters only through its kind: folders that are not mount points share one pair of
    // slots, and so do all local drives and all network drives.
    const QString kind = !isDrive           ? QStringLiteral("folder")
                         : volume.isNetwork ? QStringLiteral("netdrive")
                                            : QStringLiteral("drive");
    int closed = cache.Find(kind + QStringLiteral(":closed"));
    int open = cache.Find(kind + QStringLiteral(":open"));
    // Testing closed alone is enough: both keys are written together below, and open falls back to
    // closed, so a cached closed slot comes with a valid open one.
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
    // Both outputs still hold the -1 set at the top when the chain found nothing.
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
    // "Report.TXT" gives "txt" and "a.tar.gz" gives "gz". A name ending in a dot gives an empty
    // extension and the key "ext:", which differs from the "ext:." of a name without a dot.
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
    // From the particular to the general: the type's own icon, then the icon of its family
    // (text-plain, then text-x-generic), then the plain file icon.
    const int index = FirstIndex([&] { return ThemeIconIndex(mime.iconName()); },
                                 [&] { return ThemeIconIndex(mime.genericIconName()); },
                                 [] { return ProviderIconIndex(QAbstractFileIconProvider::File); },
                                 [] { return StyleIconIndex(QStyle::SP_FileIcon); });
    cache.Alias(extKey, index);
    return index;
}

QString GetTypeName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "name." has a dot but nothing after it, so it counts as having no extension here.
    if (dot < 0 || dot + 1 == fileName.size())
        return {};
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + fileName.mid(dot + 1),
                                                           QMimeDatabase::MatchExtension);
    // The fallback type of every unknown extension says nothing of this one.
    return mime.isValid() && !mime.isDefault() ? mime.comment() : QString();
}

// Finds the program first and its icon second. Unlike the extension lookup it stores no result
// key, so the disk or PATH is consulted at each call and a program added or removed meanwhile is
// noticed.
int GetCommandIconIndex(const QString& commandLine) {
    // Splitting honours double quotes: "/opt/My App/run" -x, with the path quoted, gives the path
    // with its space as the first argument.
    const QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty() || arguments.front().isEmpty())
        return -1;
    QString program = arguments.front();
    // A slash marks a path, which has to exist as written; a bare name is searched on PATH and
    // replaced by the full path found.
    if (program.contains(QLatin1Char('/'))) {
        if (!platform::PathEntryExists(platform::QStringToName(program)))
            return -1;
    } else {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return -1;
    }
    const QFileInfo info(program);
    const QString name = info.fileName();
    // Only the last suffix goes: "tool.sh" is looked up as "tool.sh" and then as "tool". Without a
    // dot both names are equal and the second lookup is skipped.
    const QString baseName = info.completeBaseName();
    return FirstIndex([&] { return ThemeIconIndex(name); },
                      [&] { return baseName != name ? ThemeIconIndex(baseName) : -1; },
                      [] { return ThemeIconIndex(QStringLiteral("application-x-executable")); },
                      [] { return StyleIconIndex(QStyle::SP_FileIcon); });
}
