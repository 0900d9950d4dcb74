/*
 * Answers questions about folders, volumes, owners and sizes for the rest of the program, mostly
 * by passing them to the platform layer and reducing the answer to a flag, a text or a few
 * numbers. The functions keep no state of their own between calls, so each answer is worked out
 * afresh. Whether a path is a mount point is decided by exact comparison with the volume list,
 * while the other volume questions accept a path anywhere inside a volume.
 */
#include "globalhelper.h"

#include "ErrorLog.h"
#include "OwnerTable.h"
#include "Units.h"
#include "platform/DirectoryListing.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string Bytes(const QString& path) {
    return platform::QStringToName(path);
}

// The size test stops at one character, so that the root survives: "/home//" becomes "/home" and
// "///" becomes "/".
QString WithoutTrailingSlashes(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Matches the mount point itself, not a folder below it. volume is written only when true is
// returned.
bool FindMountedVolume(const QString& root, platform::CVolume& volume) {
    const QString want = WithoutTrailingSlashes(root);
    for (const platform::CVolume& v : platform::ListVolumes()) {
        if (v.mountPoint == want) {
            volume = v;
            return true;
        }
    }
    return false;
}

} // namespace

QString GetExeFolder() {
    QString folder = qEnvironmentVariable("VELMORAK_HOME");
    if (folder.isEmpty()) {
        // Qt can name the executable's folder only while an application object exists; without one
        // the portable check is skipped and the configuration folder is used.
        const QString exeDir =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (!exeDir.isEmpty() && QFileInfo::exists(exeDir + QStringLiteral("/Velmorak.ini"))) {
            folder = exeDir;
        } else {
            QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
            if (config.isEmpty())
                config = QDir::homePath() + QStringLiteral("/.config");
            folder = config + QStringLiteral("/velmorak");
        }
    }
    // mkpath also creates missing parents and accepts a folder that already exists, so this can
    // run on every call.
    QDir().mkpath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString GetLongPathForm(const QString& path) {
    return path;
}
QString GetLongPath(const QString& path) {
    return path;
}
QString GetShortPath(const QString& path) {
    return path;
}

int FolderExists(const QString& path, int* isFile) {
    if (isFile)
        *isFile = 0;
    const std::string bytes = Bytes(WithoutTrailingSlashes(path));
    if (bytes.empty())
        return 0;
    switch (platform::KindOfPath(bytes)) {
    case platform::PathKind::Folder: {
        // Existing is not enough: the scan must be able to list it.
        const int fd = platform::OpenLongPath(bytes, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The descriptor serves only as the test and is closed at once, since each check would
        // otherwise leak one.
        if (fd < 0)
            return 0;
        ::close(fd);
        return 1;
    }
    case platform::PathKind::File:
        if (isFile)
            *isFile = 1;
        return 0;
    default:
        return 0;
    }
}

int IsDriveReady(const QString& path) {
    platform::CVolume volume;
    if (!FindMountedVolume(path, volume))
        return 0;
    // Being listed is not enough: a mount whose space query fails counts as not ready.
    platform::CVolumeSpace space;
    return platform::GetVolumeSpace(volume.mountPoint, space) ? 1 : 0;
}

void GetDiskSpace(const QString& path, uint64_t* total, uint64_t* free, uint64_t* used) {
    platform::CVolumeSpace space;
    platform::GetVolumeSpace(path, space);
    // More free than total space is contradictory, so free and used are dropped and total stays:
    // total 100 with free 120 is reported as 100, 0 and 0.
    if (space.free > space.total)
        space.free = space.used = 0;
    if (total)
        *total = space.total;
    if (free)
        *free = space.free;
    if (used)
        *used = space.used;
}

int IsNtfsVolume(const QString& path) {
    platform::CVolume volume;
    if (!platform::FindVolumeOf(path, volume))
        return 0;
    return platform::FileSystemKeepsOwners(volume.fsType) ? 1 : 0;
}

QString GetServerName(const QString& path) {
    platform::CVolume volume;
    if (!platform::FindVolumeOf(path, volume) || !volume.isNetwork)
        return QString();
    return platform::ServerOfSource(volume.fsType, volume.source);
}

QString GetFileOwner(const QString& path, const QString& /*server*/) {
    uint32_t uid = 0;
    // rc is 0 or an error code, which supplies both the text and the number of the log entry.
    const int rc = platform::StatOwner(Bytes(path), uid);
    if (rc != 0) {
        // The one step that can fail here is reading the file's status.
        WriteErrorLog(GetErrorText(rc), path, 361, static_cast<unsigned>(rc));
        return QString();
    }
    return model::OwnerText(model::OwnerIdOfUid(uid));
}

// Splits the count into 10-bit digits and tests the largest unit first. The value is the unit's
// digit plus the next lower digit as a fraction; smaller digits are ignored. 1536 bytes give K = 1
// and B = 512, hence 1.5 KB.
double GetSizeInLargestUnit(uint64_t bytes, int* unit) {
    const uint64_t T = bytes >> 40;
    const unsigned G = (bytes >> 30) & 1023, M = (bytes >> 20) & 1023, K = (bytes >> 10) & 1023,
                   B = bytes & 1023;
    int u;
    double value;
    // From 1023.5 of a unit upwards the next unit is taken, with a value just below 1. In the MB
    // branch, 1048064 bytes have K = 1023 and B = 512 and give 1023 / 1024, about 0.999 MB.
    if (T != 0 || (G == 1023 && M >= 512)) {
        u = SIZEUNIT_TB;
        value = double(T) + G / 1024.0;
    } else if (G != 0 || (M == 1023 && K >= 512)) {
        u = SIZEUNIT_GB;
        value = G + M / 1024.0;
    } else if (M != 0 || (K == 1023 && B >= 512)) {
        u = SIZEUNIT_MB;
        value = M + K / 1024.0;
    } else if (K != 0) {
        // Bytes are not promoted early as the larger units are: 1023 stays 1023 bytes.
        u = SIZEUNIT_KB;
        value = K + B / 1024.0;
    } else {
        u = SIZEUNIT_BYTE;
        value = B;
    }
    if (unit)
        *unit = u;
    return value;
}
