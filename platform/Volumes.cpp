/*
 * Turns the kernel's mount table into volumes and answers questions about them: space, label,
 * server, and how to disconnect. Mount text passes through ParseMountInfoLines, which splits and
 * unescapes it, and then ParseMountInfo, which merges stacked mounts and filters out what is no
 * volume. Functions that take text or a list do the work, while thin wrappers such as ListVolumes
 * and FindVolumeOf feed them /proc/self/mountinfo. Nothing is cached between calls, so each
 * wrapper sees the table as it is at that moment. The fsType and isNetwork set while parsing later
 * decide what HowToDisconnect answers.
 */
#include "platform/Volumes.h"

#include "platform/DirectoryListing.h"
#include "platform/NameBytes.h"

#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {

namespace {

// Reads until the end instead of asking for the size first, because files under /proc report a
// size of 0. A file that cannot be opened gives the same empty text as an empty file.
std::string ReadWholeFile(const char* path) {
    std::string text;
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return text;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file. An error other than EINTR ends the loop too, and the text
        // keeps what was read before it.
        if (n <= 0)
            break;
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return text;
}

// The lines of text, without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into text, which must outlive them. "a\n\nb\n" gives "a", "" and "b": empty
    // lines are kept, but the final line end starts no further line.
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The fields of line between runs of the separator characters.
void SplitFields(std::string_view line, std::string_view separators, std::vector<std::string_view>& fields) {
    // The vector is cleared and not replaced, so a caller that passes the same one for every line
    // reuses its memory. The fields are views into line.
    fields.clear();
    size_t f = 0;
    while (f < line.size()) {
        size_t stop = line.find_first_of(separators, f);
        if (stop == std::string_view::npos)
            stop = line.size();
        // An empty stretch between two separators is dropped, so columns padded with several
        // blanks still count as one gap, and "a,,b" split at "," gives just "a" and "b".
        if (stop > f)
            fields.push_back(line.substr(f, stop - f));
        f = stop + 1;
    }
}

// The -1 for any other character lets UnescapeOctal fetch three digits first and judge them
// together.
int OctalDigit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The kernel writes space, tab, newline and backslash in mountinfo as \ooo.
std::string UnescapeOctal(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash. A shorter tail is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            int a = OctalDigit(field[i + 1]), b = OctalDigit(field[i + 2]), c = OctalDigit(field[i + 3]);
            // A first digit of at most 3 keeps the value within one byte: \377 is 3*64 + 7*8 + 7 =
            // 255, while \400 would be 256 and stays as text.
            if (a >= 0 && b >= 0 && c >= 0 && a <= 3) {
                out += char(a * 64 + b * 8 + c);
                // Skips the three digits; the loop's own ++i passes the backslash. Decoded output
                // is not scanned again, so \134040 becomes the text \040 and not a space.
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Takes digits of either case; -1 marks anything else, which makes UnescapeHex leave the sequence
// alone.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// udev writes unsafe bytes of a label (space, "/", "\", ...) as \xNN.
std::string UnescapeHex(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // In "My\x20Disk" the digits 2 and 0 give 2*16 + 0 = 32, a space, so the result is "My
        // Disk". A backslash without x and two hex digits after it is kept.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            int hi = HexDigit(name[i + 2]), lo = HexDigit(name[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

// Accepts plain digits only, no sign and no blanks. value is written on success alone.
bool ParseUint(std::string_view s, uint32_t& value) {
    // UINT32_MAX, 4294967295, has ten digits. Up to ten digits cannot overflow the 64-bit sum, so
    // one range check after the loop is enough.
    if (s.empty() || s.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > UINT32_MAX)
        return false;
    value = uint32_t(v);
    return true;
}

// Whether path is dir itself or lies below it.
bool IsAtOrBelow(std::string_view path, std::string_view dir) {
    // The character after the prefix must be a slash, or "/snapshots" would count as below
    // "/snap". dir is expected without a trailing slash.
    return path.size() >= dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           (path.size() == dir.size() || path[dir.size()] == '/');
}

// Which mounts count as volumes. Left out:
//  - pseudo file systems (IsPseudoFileSystemType) and the other kernel-internal
//    ones (nsfs, ramfs, rpc_pipefs, nfsd) and the desktop's helper mounts
//    (fuse.portal, and fuse.gvfsd-fuse, whose folders ParseMountInfo lists);
//  - anything mounted below /proc or /sys: those trees are kernel interfaces;
//  - tmpfs at or below /run, /dev, /proc, /sys: run-time state, not user data
//    (a tmpfs /tmp, or one mounted on purpose elsewhere, stays);
//  - snap images (squashfs or fuse.snapfuse below /snap) and container layers
//    (overlay below /var/lib/docker or /var/lib/containers): snapshots the
//    system manages, each one a copy of something else.
bool IsVolumeMount(std::string_view fsType, std::string_view mountPoint) {
    if (IsPseudoFileSystemType(fsType))
        return false;
    static constexpr std::string_view kInternal[] = {"nsfs", "ramfs",       "rpc_pipefs",
                                                     "nfsd", "fuse.portal", "fuse.gvfsd-fuse"};
    for (std::string_view t : kInternal)
        if (fsType == t)
            return false;
    // Holds for any type, so the tmpfs test that follows needs to name only /run and /dev.
    if (IsAtOrBelow(mountPoint, "/proc") || IsAtOrBelow(mountPoint, "/sys"))
        return false;
    if (fsType == "tmpfs" && (IsAtOrBelow(mountPoint, "/run") || IsAtOrBelow(mountPoint, "/dev")))
        return false;
    // Type and place must both fit: a squashfs image mounted at /mnt/image remains a volume, as
    // does an overlay mounted on "/".
    if ((fsType == "squashfs" || fsType == "fuse.snapfuse") && IsAtOrBelow(mountPoint, "/snap"))
        return false;
    if (fsType == "overlay" &&
        (IsAtOrBelow(mountPoint, "/var/lib/docker") || IsAtOrBelow(mountPoint, "/var/lib/containers")))
        return false;
    return true;
}

// b must be Latin-1 text, which the type names compared here are.
bool EqualsIgnoreCase(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

constexpr std::string_view kGvfsFuseType = "fuse.gvfsd-fuse";

// The desktop's GVfs mounts through its FUSE bridge: one folder per mount
// below the bridge's mount point, named after the mount ("sftp:host=nas,user=bob").
// Only the names are read: a stat of such a folder would ask its server. The
// bridge of another user refuses to be listed, so only our own mounts show.
void AppendGvfsVolumes(const CMountInfoLine& line, std::vector<CVolume>& volumes) {
    // A bridge that cannot be opened adds no volumes and is not reported as an error.
    DIR* dir = ::opendir(line.mountPoint.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        // The view is good only until the next readdir; emplace_back makes the copy that lasts.
        const std::string_view name = e->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end()); // the bridge's order is no order
    // Without this a bridge mounted on "/" would give paths that begin with two slashes.
    const std::string base = line.mountPoint == "/" ? std::string() : line.mountPoint;
    for (const std::string& name : names) {
        CVolume v;
        v.mountPointBytes = base + "/" + name;
        v.mountPoint = NameToQString(v.mountPointBytes);
        v.fsType = QString::fromLatin1(kGvfsFuseType.data(), qsizetype(kGvfsFuseType.size()));
        // The folder name carries the server, which ServerOfSource later takes out of it.
        v.source = NameToQString(name);
        // These are the bridge's own device numbers, shared by all volumes listed from it, so they
        // cannot tell one GVfs mount from another.
        v.devMajor = line.devMajor;
        v.devMinor = line.devMinor;
        v.isNetwork = true;
        volumes.push_back(std::move(v));
    }
}

} // namespace

// Lines that don't fit the format are skipped singly and the rest still counts. In "36 35 8:1 /
// /home rw shared:1 - ext4 /dev/sda1 rw" the "-" is field 7, so the type is field 8 and the source
// field 9.
std::vector<CMountInfoLine> ParseMountInfoLines(const std::string& text) {
    std::vector<CMountInfoLine> lines;
    std::vector<std::string_view> fields;
    for (std::string_view line : Lines(text)) {
        SplitFields(line, " ", fields);
        // id parent major:minor root mount-point options [optional...] - type source super-options
        if (fields.size() < 9)
            continue;
        // Six fixed fields come first, and then any number of optional ones, so the "-" has to be
        // searched for. With no optional field it is field 6 and the source is field 8, hence the
        // minimum of 9 fields.
        size_t sep = 6;
        while (sep < fields.size() && fields[sep] != "-")
            ++sep;
        if (sep + 2 >= fields.size())
            continue;
        std::string_view dev = fields[2];
        size_t colon = dev.find(':');
        CMountInfoLine entry;
        // A failed parse may leave entry half filled, which does no harm because the line is
        // dropped.
        if (colon == std::string_view::npos || !ParseUint(dev.substr(0, colon), entry.devMajor) ||
            !ParseUint(dev.substr(colon + 1), entry.devMinor))
            continue;
        entry.mountPoint = UnescapeOctal(fields[4]);
        entry.fsType = UnescapeOctal(fields[sep + 1]);
        entry.source = UnescapeOctal(fields[sep + 2]);
        lines.push_back(std::move(entry));
    }
    return lines;
}

std::vector<CVolume> ParseMountInfo(const std::string& text) {
    std::vector<CMountInfoLine> lines = ParseMountInfoLines(text);
    // A later mount on the same point hides the earlier one: keep the first
    // position, take the last line's contents, and only then decide whether the
    // visible file system is a volume at all.
    std::vector<CMountInfoLine*> order;
    // The keys are views of the strings in lines, and order points to its elements, so lines must
    // not grow or shrink from here on.
    std::unordered_map<std::string_view, size_t> slot;
    for (CMountInfoLine& line : lines) {
        // order.size() is the position the line will get if its mount point is new. With /, /mnt,
        // /home and /mnt again, the second /mnt finds slot 1 and replaces the first one there.
        auto [it, inserted] = slot.try_emplace(line.mountPoint, order.size());
        if (inserted)
            order.push_back(&line);
        else
            order[it->second] = &line;
    }
    std::vector<CVolume> volumes;
    for (const CMountInfoLine* line : order) {
        // Has to come before IsVolumeMount, which refuses this type: the other way round no GVfs
        // mount would ever be listed.
        if (line->fsType == kGvfsFuseType) {
            AppendGvfsVolumes(*line, volumes);
            continue;
        }
        if (!IsVolumeMount(line->fsType, line->mountPoint))
            continue;
        CVolume v;
        // The bytes are kept beside the QString because FstabAllowsUserUnmount compares the mount
        // point byte for byte.
        v.mountPointBytes = line->mountPoint;
        v.mountPoint = NameToQString(line->mountPoint);
        v.fsType = QString::fromUtf8(line->fsType.data(), qsizetype(line->fsType.size()));
        v.source = NameToQString(line->source);
        v.devMajor = line->devMajor;
        v.devMinor = line->devMinor;
        v.isNetwork = IsNetworkFileSystemType(v.fsType);
        volumes.push_back(std::move(v));
    }
    return volumes;
}

std::string ReadSystemFile(const std::string& path) {
    return ReadWholeFile(path.c_str());
}

std::vector<CVolume> ListVolumes() {
    return ParseMountInfo(ReadWholeFile("/proc/self/mountinfo"));
}

std::string FileSystemTypeOfDevice(uint32_t devMajor, uint32_t devMinor) {
    std::string type;
    // Runs through the whole table without stopping at a match, since a later line overrides an
    // earlier one. Each entry owns its strings, so they outlast the temporary text.
    for (CMountInfoLine& line : ParseMountInfoLines(ReadWholeFile("/proc/self/mountinfo")))
        if (line.devMajor == devMajor && line.devMinor == devMinor)
            type = std::move(line.fsType); // the last one is the topmost
    return type;
}

// Compares text only: links and ".." in path are not resolved. out is left untouched when no
// volume holds the path.
bool FindVolumeIn(const std::vector<CVolume>& volumes, const QString& path, CVolume& out) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const CVolume* best = nullptr;
    for (const CVolume& v : volumes) {
        const QString& mp = v.mountPoint;
        // The root needs a case of its own, as its mount point already ends in the slash that the
        // general test looks for. For "/home/bob", the mount points "/" and "/home" hold and
        // "/home/bo" does not; the longer "/home" wins.
        bool holds =
            mp == QLatin1String("/")
                ? p.startsWith(QLatin1Char('/'))
                : (p == mp || (p.startsWith(mp) && p.size() > mp.size() && p[mp.size()] == QLatin1Char('/')));
        if (holds && (!best || mp.size() > best->mountPoint.size()))
            best = &v;
    }
    if (!best)
        return false;
    out = *best;
    return true;
}

// Reads the mount table on each call. For many paths, take one ListVolumes result and use
// FindVolumeIn.
bool FindVolumeOf(const QString& path, CVolume& out) {
    return FindVolumeIn(ListVolumes(), path, out);
}

bool GetVolumeSpace(const QString& path, CVolumeSpace& out) {
    out = CVolumeSpace{};
    const std::string bytes = QStringToName(path);
    struct statvfs vfs;
    int rc;
    // PATH_MAX includes the closing NUL, so a path must be shorter than it to go to statvfs
    // directly. A longer one is opened first and queried through its descriptor.
    if (bytes.size() < PATH_MAX) {
        do
            rc = ::statvfs(bytes.c_str(), &vfs);
        while (rc != 0 && errno == EINTR);
    } else {
        int fd = OpenLongPath(bytes, O_PATH);
        if (fd < 0)
            return false;
        do
            rc = ::fstatvfs(fd, &vfs);
        while (rc != 0 && errno == EINTR);
        ::close(fd);
    }
    if (rc != 0)
        return false;
    // The block counts are in units of f_frsize, not of f_bsize.
    out = VolumeSpaceOf(vfs.f_blocks, vfs.f_bfree, vfs.f_bavail, vfs.f_frsize);
    return true;
}

// With 1000 blocks, 300 free, 250 available and a size of 4096, total is 4096000, free 1024000 and
// used 700 * 4096 = 2867200; the 50 reserved blocks appear in neither part. The check also keeps
// blocks - bfree from wrapping round below zero.
CVolumeSpace VolumeSpaceOf(uint64_t blocks, uint64_t bfree, uint64_t bavail, uint64_t frsize) {
    CVolumeSpace out;
    out.total = blocks * frsize;
    // As the drive query did: a nonsensical reply shows nothing free or used.
    if (bfree <= blocks && bavail <= blocks) {
        out.free = bavail * frsize;
        out.used = (blocks - bfree) * frsize;
    }
    out.clusterSize = uint32_t(frsize);
    return out;
}

double UsageRate(uint64_t used, uint64_t free) {
    // Adding as double avoids a 64-bit overflow. Used 700 and free 250 give 700 / 950, about 0.74.
    const double sum = double(used) + double(free);
    return sum > 0 ? double(used) / sum : 0.0;
}

QString VolumeLabelIn(const std::string& byLabelFolder, const QString& source) {
    const std::string sourceBytes = QStringToName(source);
    if (sourceBytes.empty() || sourceBytes[0] != '/')
        return QString(); // "tmpfs", "server:/export": no device node to match
    // Both the source and the label entries are resolved to real paths, because either may be a
    // link: a /dev/mapper name and a label link meet at the same device node.
    char* realSource = ::realpath(sourceBytes.c_str(), nullptr);
    if (!realSource)
        return QString();
    const std::string wanted = realSource;
    std::free(realSource);

    QString label;
    DIR* dir = ::opendir(byLabelFolder.c_str());
    if (!dir)
        return label;
    while (struct dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string entry = byLabelFolder + "/" + e->d_name;
        // An entry whose target is gone cannot be resolved and is passed over.
        char* target = ::realpath(entry.c_str(), nullptr);
        if (!target)
            continue;
        // Must be settled before target is freed. wanted is a std::string, so this compares the
        // text and not the pointers.
        bool match = wanted == target;
        std::free(target);
        if (match) {
            label = NameToQString(UnescapeHex(name));
            break;
        }
    }
    ::closedir(dir);
    return label;
}

QString VolumeLabel(const CVolume& volume) {
    return VolumeLabelIn("/dev/disk/by-label", volume.source);
}

// A type not listed here, an unknown one included, counts as keeping owners.
bool FileSystemKeepsOwners(const QString& fsType) {
    for (const char* t : {"vfat", "msdos", "exfat", "iso9660", "udf"})
        if (EqualsIgnoreCase(fsType, t))
            return false;
    return true;
}

bool IsNetworkFileSystemType(const QString& fsType) {
    for (const char* t : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "fuse.gvfsd-fuse"})
        if (EqualsIgnoreCase(fsType, t))
            return true;
    return false;
}

QString ServerOfSource(const QString& fsType, const QString& source) {
    if (!IsNetworkFileSystemType(fsType))
        return QString();
    if (EqualsIgnoreCase(fsType, "fuse.gvfsd-fuse")) {
        // "sftp:host=nas,user=bob", "smb-share:server=nas,share=data": the
        // values are percent-encoded.
        const qsizetype colon = source.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return QString();
        // Splits before decoding, so an encoded comma inside a value doesn't cut it short. The
        // first pair with either key decides.
        for (const QString& pair : source.mid(colon + 1).split(QLatin1Char(','))) {
            for (const char* key : {"host=", "server="})
                if (pair.startsWith(QLatin1String(key)))
                    return QUrl::fromPercentEncoding(pair.mid(qsizetype(std::strlen(key))).toUtf8());
        }
        return QString();
    }
    auto isSep = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    if (EqualsIgnoreCase(fsType, "cifs") || EqualsIgnoreCase(fsType, "smb3")) {
        // "//server/share" (mount.cifs takes backslashes as well)
        if (source.size() < 3 || !isSep(source[0]) || !isSep(source[1]))
            return QString();
        qsizetype end = 2;
        while (end < source.size() && !isSep(source[end]))
            ++end;
        return source.mid(2, end - 2);
    }
    // nfs: "server:/export" or "[v6addr]:/export"; sshfs: "[user@]host:[path]".
    qsizetype start = 0;
    if (EqualsIgnoreCase(fsType, "fuse.sshfs")) {
        qsizetype at = source.indexOf(QLatin1Char('@'));
        qsizetype colon = source.indexOf(QLatin1Char(':'));
        qsizetype bracket = source.indexOf(QLatin1Char('['));
        // An "@" marks a user only ahead of the first colon and bracket: "bob@nas:/a" starts at
        // index 4, while in "nas:/a@b" it belongs to the path and start stays 0.
        if (at >= 0 && (colon < 0 || at < colon) && (bracket < 0 || at < bracket))
            start = at + 1;
    }
    // An IPv6 address has colons of its own, so the brackets delimit it, and "]" must be followed
    // directly by the colon.
    if (start < source.size() && source[start] == QLatin1Char('[')) {
        qsizetype close = source.indexOf(QLatin1Char(']'), start);
        if (close < 0 || close + 1 >= source.size() || source[close + 1] != QLatin1Char(':'))
            return QString();
        return source.mid(start + 1, close - start - 1);
    }
    qsizetype colon = source.indexOf(QLatin1Char(':'), start);
    // Covers a missing colon (-1) as well as an empty host name, as in ":/export".
    if (colon <= start)
        return QString();
    return source.mid(start, colon - start);
}

bool FstabAllowsUserUnmount(const std::string& fstabText, const std::string& mountPoint) {
    std::string wanted = mountPoint;
    // Trailing slashes are cut on both sides of the comparison, but a lone "/" is kept.
    while (wanted.size() > 1 && wanted.back() == '/')
        wanted.pop_back();
    std::vector<std::string_view> fields, options;
    for (std::string_view line : Lines(fstabText)) {
        SplitFields(line, " \t", fields);
        // SplitFields drops leading blanks, so an indented comment is recognised too. The options
        // are the fourth field.
        if (fields.size() < 4 || fields[0].starts_with('#'))
            continue;
        std::string point = UnescapeOctal(fields[1]);
        while (point.size() > 1 && point.back() == '/')
            point.pop_back();
        if (point != wanted)
            continue;
        SplitFields(fields[3], ",", options);
        // Options are compared whole, so "nouser" does not pass for "user".
        for (std::string_view option : options)
            if (option == "user" || option == "users")
                return true;
        return false; // the first entry decides
    }
    return false;
}

// The GVfs test comes before the fstab lookup, since such a mount is taken away through GIO
// whatever fstab says.
DisconnectMethod HowToDisconnect(const CVolume& volume, const std::string& fstabText) {
    if (!volume.isNetwork)
        return DisconnectMethod::None;
    if (EqualsIgnoreCase(volume.fsType, "fuse.gvfsd-fuse"))
        return DisconnectMethod::Gvfs;
    return FstabAllowsUserUnmount(fstabText, volume.mountPointBytes) ? DisconnectMethod::Umount
                                                                     : DisconnectMethod::None;
}

} // namespace platform
