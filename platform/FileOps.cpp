#include "FileOps.h"

#include "Trash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

CFileTime FromStatx(const struct statx& stx, unsigned bit, const struct statx_timestamp& ts,
                    bool zeroIsMissing) {
    return MakeFileTime((stx.stx_mask & bit) != 0, ts.tv_sec, ts.tv_nsec, zeroIsMissing);
}

// Splits "/a/b/c" into the parent "/a/b" and "c"; "c" alone gets ".".
void SplitParent(const std::string& path, std::string& parent, std::string& name) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) {
        parent.assign(1, '.'); // single characters: GCC 12 warns falsely (-Wrestrict) on these short literals
        name = p;
    } else {
        parent = slash == 0 ? std::string(1, '/') : p.substr(0, slash);
        name = p.substr(slash + 1);
    }
}

// statx of a path of any length: the parent is opened (component by component
// when long) and the last component is statted relative to it.
int StatxPath(const std::string& path, bool followLink, unsigned mask, struct statx& stx) {
    std::string parent, name;
    SplitParent(path, parent, name);
    int flags = AT_NO_AUTOMOUNT | (followLink ? 0 : AT_SYMLINK_NOFOLLOW);
    if (name.empty() || path == "/") {
        if (statx(AT_FDCWD, "/", flags, mask, &stx) != 0)
            return errno;
        return 0;
    }
    if (path.size() < 4000) {
        if (statx(AT_FDCWD, path.c_str(), flags, mask, &stx) != 0)
            return errno;
        return 0;
    }
    const int fd = OpenLongPath(parent, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -fd;
    const int rc = statx(fd, name.c_str(), flags, mask, &stx) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

} // namespace

int StatTimes(const std::string& path, bool followLink, CFileTime& lastWrite, CFileTime& creation,
              CFileTime& lastAccess) {
    struct statx stx {};
    const int rc = StatxPath(path, followLink, STATX_MTIME | STATX_ATIME | STATX_BTIME, stx);
    if (rc != 0)
        return rc;
    // A birth time of 0 means the file system keeps none.
    lastWrite = FromStatx(stx, STATX_MTIME, stx.stx_mtime, false);
    creation = FromStatx(stx, STATX_BTIME, stx.stx_btime, true);
    lastAccess = FromStatx(stx, STATX_ATIME, stx.stx_atime, false);
    return 0;
}

int StatOwner(const std::string& path, uint32_t& uid) {
    struct statx stx {};
    const int rc = StatxPath(path, false, STATX_UID, stx);
    if (rc != 0)
        return rc;
    uid = stx.stx_uid;
    return 0;
}

PathKind KindOfPath(const std::string& path) {
    struct statx stx {};
    const int rc = StatxPath(path, true, STATX_TYPE, stx);
    if (rc == ENOENT || rc == ENOTDIR)
        return PathKind::Missing;
    if (rc != 0)
        return PathKind::Other;
    return S_ISDIR(stx.stx_mode) ? PathKind::Folder : PathKind::File;
}

bool PathEntryExists(const std::string& path) {
    struct statx stx {};
    const int rc = StatxPath(path, false, STATX_TYPE, stx);
    return rc != ENOENT && rc != ENOTDIR;
}

int RemoveFile(const std::string& path) {
    std::string parent, name;
    SplitParent(path, parent, name);
    if (name.empty() || name == "." || name == "..")
        return EINVAL;
    const int fd = OpenLongPath(parent, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -fd;
    const int rc = unlinkat(fd, name.c_str(), 0) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

bool MoveToTrash(const std::string& path) {
    // Our own freedesktop Trash: QFile::moveToTrash of Qt 6.4 does not fail
    // when it cannot set up a trash, it renames into "./files/" instead.
    return MoveEntryToTrash(path) == 0;
}

} // namespace platform
