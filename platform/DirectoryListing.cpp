#include "platform/DirectoryListing.h"

#include "platform/FileAttributes.h"
#include "platform/Volumes.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kDentsBufferSize = 32 * 1024;

// Not in every <linux/magic.h>; the values are the kernel's own.
constexpr long kConfigfsMagic = 0x62656570;
constexpr long kMqueueMagic = 0x19800202;
constexpr long kFusectlMagic = 0x65735543;

// The fixed head of a getdents64 record; d_name follows it.
struct DirentHead {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
};
constexpr size_t kDirentNameOffset = offsetof(DirentHead, d_type) + 1;

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

int OpenAtRetry(int dirFd, const char* name, int flags) {
    int fd;
    do
        fd = ::openat(dirFd, name, flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int StatxRetry(int dirFd, const char* name, int flags, unsigned mask, struct statx& stx) {
    int rc;
    do
        rc = ::statx(dirFd, name, flags, mask, &stx);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

uint64_t DevOf(const struct statx& stx) {
    return makedev(stx.stx_dev_major, stx.stx_dev_minor);
}

// MakeFileTime into a cleared time in place: a walk stats every entry, and
// building the small struct by value cost more than the rest of StatEntry.
void SetTime(CFileTime& out, const struct statx& stx, unsigned bit, const struct statx_timestamp& t,
             bool zeroIsMissing) {
    if ((stx.stx_mask & bit) == 0 || (zeroIsMissing && t.tv_sec == 0 && t.tv_nsec == 0))
        return;
    out.sec = t.tv_sec;
    out.nsec = t.tv_nsec;
    out.present = true;
}

// Every field to its default but the name, whose capacity is reused across a
// listing. (A new field of CFindData must be cleared here: the size check
// below fails to remind whoever adds one.)
void ClearKeepingName(CFindData& out) {
#if defined(__x86_64__) || defined(__aarch64__)
    static_assert(sizeof(CFindData) == 160, "CFindData changed: clear the new field in ClearKeepingName");
#endif
    out.attributes = 0;
    out.size = 0;
    out.allocated = 0;
    out.hasAllocated = false;
    out.lastWrite = CFileTime{};
    out.creation = CFileTime{};
    out.lastAccess = CFileTime{};
    out.uid = 0;
    out.mode = 0;
    out.dev = 0;
    out.ino = 0;
    out.isFolder = false;
    out.isLink = false;
    out.isMountPoint = false;
    out.isPseudoFs = false;
    out.targetDev = 0;
    out.targetIno = 0;
}

// Pseudo test of a mount point met in a listing, by the mount table: unlike a
// statfs of the mount point it never waits on a server, and it tells devtmpfs
// from an ordinary tmpfs, which share a magic number.
bool IsPseudoDevice(const struct statx& stx) {
    std::string type = FileSystemTypeOfDevice(stx.stx_dev_major, stx.stx_dev_minor);
    return !type.empty() && IsPseudoFileSystemType(type);
}

// Splits a path into its non-empty components (repeated and trailing slashes dropped).
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > pos)
            parts.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

// Fills dev and ino of an open descriptor.
int DevInoOfFd(int fd, uint64_t& dev, uint64_t& ino) {
    struct statx stx;
    int err = StatxRetry(fd, "", AT_EMPTY_PATH, STATX_INO, stx);
    if (err)
        return err;
    dev = DevOf(stx);
    ino = stx.stx_ino;
    return 0;
}

} // namespace

CFileTime MakeFileTime(bool reported, int64_t sec, uint32_t nsec, bool zeroIsMissing) {
    CFileTime t;
    if (!reported || (zeroIsMissing && sec == 0 && nsec == 0))
        return t;
    t.sec = sec;
    t.nsec = nsec;
    t.present = true;
    return t;
}

int StatEntry(int dirFd, const char* name, uint64_t parentDev, CFindData& out) {
    ClearKeepingName(out);
    out.name.assign(name);

    struct statx stx;
    int err =
        StatxRetry(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, stx);
    if (err)
        return err;

    out.mode = stx.stx_mode;
    out.uid = stx.stx_uid;
    out.size = stx.stx_size;
    out.hasAllocated = (stx.stx_mask & STATX_BLOCKS) != 0;
    out.allocated = out.hasAllocated ? stx.stx_blocks * 512 : 0;
    SetTime(out.lastWrite, stx, STATX_MTIME, stx.stx_mtime, false);
    SetTime(out.lastAccess, stx, STATX_ATIME, stx.stx_atime, false);
    SetTime(out.creation, stx, STATX_BTIME, stx.stx_btime, true);
    out.dev = DevOf(stx);
    out.ino = stx.stx_ino;
    const bool compressed = (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_COMPRESSED) != 0;

    if (S_ISLNK(stx.stx_mode)) {
        out.isLink = true;
        out.attributes = MapAttributes(out.mode, name, false, compressed);
        struct statx target;
        if (StatxRetry(dirFd, name, AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO, target) == 0 &&
            S_ISDIR(target.stx_mode)) {
            out.isFolder = true;
            out.attributes |= FILE_ATTRIBUTE_DIRECTORY;
            out.targetDev = DevOf(target);
            out.targetIno = target.stx_ino;
            // A link into /proc or /sys would lead the walk into it just as the
            // mount point would. One that stays on the listed folder's device
            // cannot reach another file system, and needs no look-up.
            out.isPseudoFs = out.targetDev != parentDev && IsPseudoDevice(target);
        }
        return 0;
    }

    if (S_ISDIR(stx.stx_mode)) {
        out.isFolder = true;
        out.targetDev = out.dev;
        out.targetIno = out.ino;
        // A bind mount of the same file system keeps the device; the mount-root
        // attribute (Linux 5.8 and later) still tells it.
        const bool mountRoot = (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        out.isMountPoint = out.dev != parentDev || mountRoot;
        if (out.isMountPoint)
            out.isPseudoFs = IsPseudoDevice(stx);
    }
    out.attributes = MapAttributes(out.mode, name, out.isMountPoint, compressed);
    return 0;
}

int StatPath(const std::string& path, CFindData& out) {
    if (path.empty()) {
        out = CFindData{};
        return ENOENT;
    }
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.remove_suffix(1);
    if (trimmed == "/") {
        // The root has no parent to be on another device than: never a mount point here.
        struct statx stx;
        int err = StatxRetry(AT_FDCWD, "/", AT_NO_AUTOMOUNT, STATX_INO, stx);
        if (err)
            return err;
        err = StatEntry(AT_FDCWD, "/", DevOf(stx), out);
        if (err)
            return err;
        out.isMountPoint = false;
        out.isPseudoFs = false;
        out.attributes &= ~FILE_ATTRIBUTE_REPARSE_POINT; // a folder, so DIRECTORY stays
        return 0;
    }
    size_t slash = trimmed.rfind('/');
    std::string parent;
    std::string name;
    if (slash == std::string_view::npos) {
        parent = ".";
        name = trimmed;
    } else {
        parent = slash == 0 ? std::string("/") : std::string(trimmed.substr(0, slash));
        name = trimmed.substr(slash + 1);
    }
    int dirFd = OpenLongPath(parent, O_PATH | O_DIRECTORY);
    if (dirFd < 0) {
        out = CFindData{};
        return -dirFd;
    }
    uint64_t parentDev = 0, parentIno = 0;
    int err = DevInoOfFd(dirFd, parentDev, parentIno);
    if (!err)
        err = StatEntry(dirFd, name.c_str(), parentDev, out);
    ::close(dirFd);
    return err;
}

int IdOfFd(int fd, uint64_t& dev, uint64_t& ino) {
    return DevInoOfFd(fd, dev, ino);
}

int OpenParentFolder(int fd) {
    const int up = OpenAtRetry(fd, "..", O_PATH | O_DIRECTORY);
    return up >= 0 ? up : -errno;
}

int OpenLongPath(const std::string& path, int flags) {
    flags |= O_CLOEXEC;
    if (path.empty())
        return -ENOENT;
    if (path.size() < PATH_MAX) {
        int fd = OpenAtRetry(AT_FDCWD, path.c_str(), flags);
        return fd >= 0 ? fd : -errno;
    }
    // Too long for one call: walk it in pieces shorter than PATH_MAX, each opened
    // relative to the folder before it. The pieces in between follow links, as
    // the kernel does inside a path; only the last piece gets the caller's flags.
    const std::vector<std::string_view> parts = Components(path);
    const bool absolute = path.front() == '/';
    if (parts.empty()) { // nothing but slashes
        int fd = OpenAtRetry(AT_FDCWD, "/", flags);
        return fd >= 0 ? fd : -errno;
    }
    int dirFd = AT_FDCWD;
    std::string piece;
    size_t i = 0;
    while (i < parts.size()) {
        piece.clear();
        if (dirFd == AT_FDCWD && absolute)
            piece.assign(1, '/'); // not = "/": GCC 12 warns falsely (-Wrestrict) on it
        size_t first = i;
        while (i < parts.size()) {
            size_t add = parts[i].size() + (i > first ? 1 : 0);
            if (i > first && piece.size() + add >= PATH_MAX)
                break;
            if (i > first)
                piece += '/';
            piece.append(parts[i]);
            ++i;
        }
        const bool last = i == parts.size();
        int fd = OpenAtRetry(dirFd, piece.c_str(), last ? flags : (O_PATH | O_DIRECTORY));
        int err = errno;
        if (dirFd != AT_FDCWD)
            ::close(dirFd);
        if (fd < 0)
            return -err;
        dirFd = fd;
    }
    return dirFd;
}

CDirectory::~CDirectory() {
    Close();
    delete[] m_Buf;
}

CDirectory::CDirectory(CDirectory&& o) noexcept
    : m_Fd(std::exchange(o.m_Fd, -1)), m_Dev(o.m_Dev), m_Ino(o.m_Ino), m_Buf(std::exchange(o.m_Buf, nullptr)),
      m_BufLen(std::exchange(o.m_BufLen, 0)), m_BufPos(std::exchange(o.m_BufPos, 0)) {}

CDirectory& CDirectory::operator=(CDirectory&& o) noexcept {
    if (this != &o) {
        Close();
        delete[] m_Buf;
        m_Fd = std::exchange(o.m_Fd, -1);
        m_Dev = o.m_Dev;
        m_Ino = o.m_Ino;
        m_Buf = std::exchange(o.m_Buf, nullptr);
        m_BufLen = std::exchange(o.m_BufLen, 0);
        m_BufPos = std::exchange(o.m_BufPos, 0);
    }
    return *this;
}

void CDirectory::Close() {
    if (m_Fd >= 0)
        ::close(m_Fd); // never retried: Linux releases the descriptor even on EINTR
    m_Fd = -1;
    m_Dev = m_Ino = 0;
    m_BufLen = m_BufPos = 0;
}

namespace {

int DirectoryFlags(bool followLink) {
    return O_RDONLY | O_DIRECTORY | (followLink ? 0 : O_NOFOLLOW);
}

} // namespace

int CDirectory::Open(const std::string& path, bool followLink) {
    Close();
    int fd = OpenLongPath(path, DirectoryFlags(followLink));
    if (fd < 0)
        return -fd;
    int err = DevInoOfFd(fd, m_Dev, m_Ino);
    if (err) {
        ::close(fd);
        m_Dev = m_Ino = 0;
        return err;
    }
    m_Fd = fd;
    return 0;
}

int CDirectory::OpenAt(const CDirectory& parent, const std::string& name, bool followLink) {
    if (!parent.IsOpen())
        return EBADF;
    // Opened before this one is closed, so that parent may be *this.
    int fd = OpenAtRetry(parent.Fd(), name.c_str(), DirectoryFlags(followLink));
    if (fd < 0)
        return errno;
    uint64_t dev = 0, ino = 0;
    int err = DevInoOfFd(fd, dev, ino);
    if (err) {
        ::close(fd);
        return err;
    }
    Close();
    m_Fd = fd;
    m_Dev = dev;
    m_Ino = ino;
    return 0;
}

int CDirectory::NextRecord(const char*& name, unsigned char& type, uint64_t& ino) {
    if (m_Fd < 0)
        return -EBADF;
    if (!m_Buf)
        m_Buf = new char[kDentsBufferSize];
    for (;;) {
        if (m_BufPos >= m_BufLen) {
            long n;
            do
                n = ::syscall(SYS_getdents64, m_Fd, m_Buf, kDentsBufferSize);
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return -errno;
            if (n == 0)
                return 0;
            m_BufLen = int(n);
            m_BufPos = 0;
        }
        DirentHead head;
        std::memcpy(&head, m_Buf + m_BufPos, sizeof head);
        const char* entry = m_Buf + m_BufPos + kDirentNameOffset;
        if (head.d_reclen == 0 || m_BufPos + head.d_reclen > m_BufLen)
            return -EIO; // a malformed record: stop rather than read past the buffer
        m_BufPos += head.d_reclen;
        if (IsDotOrDotDot(entry))
            continue;
        name = entry;
        type = head.d_type;
        ino = head.d_ino;
        return 1;
    }
}

size_t CDirectory::BufferedNonFolders() const {
    size_t n = 0;
    for (int pos = m_BufPos; pos < m_BufLen;) {
        DirentHead head;
        std::memcpy(&head, m_Buf + pos, sizeof head);
        if (head.d_reclen == 0 || pos + head.d_reclen > m_BufLen)
            break; // NextRecord reports it
        const char* entry = m_Buf + pos + kDirentNameOffset;
        pos += head.d_reclen;
        if (head.d_type != DT_DIR && !IsDotOrDotDot(entry))
            ++n;
    }
    return n;
}

int CDirectory::NextName(const char*& name, unsigned char& type) {
    uint64_t ino;
    return NextRecord(name, type, ino);
}

int CDirectory::Next(CFindData& out, int* statError) {
    if (statError)
        *statError = 0;
    const char* name;
    unsigned char type;
    uint64_t ino;
    const int rc = NextRecord(name, type, ino);
    if (rc != 1)
        return rc;
    int err = StatEntry(m_Fd, name, m_Dev, out);
    if (err) {
        // Keep what getdents knew, so that the caller can still count or skip it.
        out.ino = ino;
        out.isFolder = type == DT_DIR;
        out.attributes = MapAttributes(out.isFolder ? S_IFDIR | 0755 : S_IFREG | 0644, name, false, false);
        if (statError)
            *statError = err;
    }
    return 1;
}

int CDirectory::OpenAtKnown(int dirFd, const char* name, bool followLink, uint64_t dev, uint64_t ino) {
    int fd = OpenAtRetry(dirFd, name, DirectoryFlags(followLink));
    if (fd < 0)
        return errno;
    Close();
    m_Fd = fd;
    m_Dev = dev;
    m_Ino = ino;
    return 0;
}

CFolderFd CDirectory::Detach() {
    CFolderFd kept(std::exchange(m_Fd, -1));
    Close();
    return kept;
}

CFolderFd& CFolderFd::operator=(CFolderFd&& o) noexcept {
    if (this != &o) {
        Close();
        m_Fd = std::exchange(o.m_Fd, -1);
    }
    return *this;
}

void CFolderFd::Close() {
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
}

int CFolderFd::OpenAt(int parentFd, const char* name, bool followLink, uint64_t dev, uint64_t ino) {
    int fd = OpenAtRetry(parentFd, name, O_PATH | O_DIRECTORY | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return errno;
    uint64_t haveDev = 0, haveIno = 0;
    int err = DevInoOfFd(fd, haveDev, haveIno);
    if (!err && (haveDev != dev || haveIno != ino))
        err = ESTALE;
    if (err) {
        ::close(fd);
        return err;
    }
    Close();
    m_Fd = fd;
    return 0;
}

bool IsPseudoFileSystemType(std::string_view fsType) {
    static constexpr std::string_view kTypes[] = {
        "proc",    "sysfs",     "devtmpfs",   "devpts", "cgroup",      "cgroup2",
        "tracefs", "debugfs",   "securityfs", "bpf",    "configfs",    "pstore",
        "mqueue",  "hugetlbfs", "fusectl",    "autofs", "binfmt_misc", "efivarfs",
    };
    for (std::string_view t : kTypes)
        if (t == fsType)
            return true;
    return false;
}

bool IsPseudoFileSystemFd(int fd) {
    struct statfs sfs;
    int rc;
    do
        rc = ::fstatfs(fd, &sfs);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return false;
    switch (static_cast<unsigned long>(sfs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case TRACEFS_MAGIC:
    case DEBUGFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case kConfigfsMagic:
    case PSTOREFS_MAGIC:
    case kMqueueMagic:
    case HUGETLBFS_MAGIC:
    case kFusectlMagic:
    case AUTOFS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    case TMPFS_MAGIC:
    case RAMFS_MAGIC: {
        // devtmpfs reports the magic of the tmpfs or ramfs it is built on; only
        // the mount table can tell it from an ordinary tmpfs.
        struct statx stx;
        if (StatxRetry(fd, "", AT_EMPTY_PATH, STATX_TYPE, stx) != 0)
            return false;
        return FileSystemTypeOfDevice(stx.stx_dev_major, stx.stx_dev_minor) == "devtmpfs";
    }
    default:
        return false;
    }
}

} // namespace platform
