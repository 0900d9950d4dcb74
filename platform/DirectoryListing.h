#pragma once
// Folder listing relative to open folder descriptors, one statx per entry.
// Nothing here needs a full path, so folders nested deeper than PATH_MAX can be
// listed: a walker opens each subfolder relative to its parent's descriptor.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct CFileTime {
    int64_t sec = 0;
    uint32_t nsec = 0;
    bool present = false; // false: the file system did not report it (or reported 0 for btime)
};

// A statx time as a listing keeps it: present when the file system reported it
// and, when zeroIsMissing (btime), not 0 either.
CFileTime MakeFileTime(bool reported, int64_t sec, uint32_t nsec, bool zeroIsMissing);

// One entry of a listing: the Linux stand-in for WIN32_FIND_DATAW.
struct CFindData {
    std::string name;        // the file system's bytes
    uint32_t attributes = 0; // FILE_ATTRIBUTE_* (FileAttributes.h)
    uint64_t size = 0;       // st_size of the entry itself (a link: the link's own size)
    uint64_t allocated = 0;  // st_blocks * 512
    bool hasAllocated = false;
    CFileTime lastWrite, creation, lastAccess; // mtime, btime, atime
    uint32_t uid = 0;
    uint32_t mode = 0;         // st_mode of the entry itself (not followed)
    uint64_t dev = 0, ino = 0; // of the entry itself
    // A folder to walk into: a real folder, a symbolic link to a folder, or a mount point.
    bool isFolder = false;
    bool isLink = false;       // a symbolic link (to anything, or dangling)
    bool isMountPoint = false; // a folder on another device than the listed folder
    bool isPseudoFs = false;   // a mount point of a pseudo file system: never walk into it
    // For isFolder: device and inode of the folder it leads to (the link's target
    // for a link), for the cycle guard.
    uint64_t targetDev = 0, targetIno = 0;
};

// statx of one entry relative to dirFd (AT_SYMLINK_NOFOLLOW), filling everything
// above; parentDev is the device of the listed folder (mount-point test). For a
// link, the target is statted as well (to learn whether it is a folder).
// Returns 0 or an errno value.
int StatEntry(int dirFd, const char* name, uint64_t parentDev, CFindData& out);

// Same for a full path (the entry itself, not followed); parentDev is taken from
// the path's parent folder.
int StatPath(const std::string& path, CFindData& out);

// An open folder descriptor and nothing else: what a walker keeps of a folder
// whose subfolders it still has to open relative to it. Closed by the destructor.
class CFolderFd {
public:
    CFolderFd() = default;
    explicit CFolderFd(int fd) : m_Fd(fd) {}
    ~CFolderFd() { Close(); }
    CFolderFd(const CFolderFd&) = delete;
    CFolderFd& operator=(const CFolderFd&) = delete;
    CFolderFd(CFolderFd&& o) noexcept : m_Fd(o.m_Fd) { o.m_Fd = -1; }
    CFolderFd& operator=(CFolderFd&& o) noexcept;

    int Fd() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    void Close();
    // Opens name inside the folder open as parentFd (O_PATH: no read permission
    // needed) and checks that it is still the folder with device dev and inode
    // ino. Returns 0, an errno value, or ESTALE when another folder stands there now.
    int OpenAt(int parentFd, const char* name, bool followLink, uint64_t dev, uint64_t ino);

private:
    int m_Fd = -1;
};

// An open folder. Open* never follow a symbolic link unless followLink is set
// (used to enter a link to a folder). Closed by the destructor.
class CDirectory {
public:
    CDirectory() = default;
    ~CDirectory();
    CDirectory(const CDirectory&) = delete;
    CDirectory& operator=(const CDirectory&) = delete;
    CDirectory(CDirectory&& o) noexcept;
    CDirectory& operator=(CDirectory&& o) noexcept;

    // Opens a full path of any length (component by component when it is longer
    // than PATH_MAX). Returns 0 or an errno value.
    int Open(const std::string& path, bool followLink = true);
    // Opens name inside the open folder parent. Returns 0 or an errno value.
    int OpenAt(const CDirectory& parent, const std::string& name, bool followLink);
    // Opens name inside the folder open as dirFd when the caller already knows
    // the folder's device and inode (its parent's listing statted it): the same
    // as OpenAt without OpenAt's statx of the new descriptor. 0 or an errno value.
    int OpenAtKnown(int dirFd, const char* name, bool followLink, uint64_t dev, uint64_t ino);
    // Ends the listing and hands its descriptor, still open, to the caller.
    CFolderFd Detach();
    void Close();
    bool IsOpen() const { return m_Fd >= 0; }
    int Fd() const { return m_Fd; }
    uint64_t Dev() const { return m_Dev; } // device and inode of the open folder
    uint64_t Ino() const { return m_Ino; }

    // Next entry, "." and ".." skipped. Returns 1 with out filled, 0 at the end,
    // or -errno when reading the folder failed. An entry whose statx fails is
    // still returned, with what getdents gave (name, and isFolder for DT_DIR) and
    // statError set, so a caller can count or skip it.
    int Next(CFindData& out, int* statError = nullptr);
    // The next entry's name without its statx, "." and ".." skipped, so that a
    // walker can refuse an entry before paying for the statx (StatEntry with
    // Fd() and Dev() then fills it). Returns 1 with name (valid until the next
    // call) and type (getdents' DT_* value, DT_UNKNOWN where the file system
    // does not tell), 0 at the end, or -errno.
    int NextName(const char*& name, unsigned char& type);
    // How many of the entries read from the folder and not yet handed out
    // are not marked as folders by getdents ("." and ".." left out). Right
    // after the first Next or NextName this is every other file of a folder
    // whose listing came in one read, so that a walker can size its list of
    // files once.
    size_t BufferedNonFolders() const;

private:
    int NextRecord(const char*& name, unsigned char& type, uint64_t& ino);

    int m_Fd = -1;
    uint64_t m_Dev = 0, m_Ino = 0;
    // getdents64 buffer, allocated on first Next()
    char* m_Buf = nullptr;
    int m_BufLen = 0, m_BufPos = 0;
};

// Device and inode of what is open as fd. 0 or an errno value.
int IdOfFd(int fd, uint64_t& dev, uint64_t& ino);
// Opens the folder above the folder open as fd (O_PATH): its "..", which at the
// root of a mount is the folder above the mount point, as path lookup goes; at
// "/" it is "/" again. The descriptor, or -errno.
int OpenParentFolder(int fd);

// Opens a full path of any length for reading or O_PATH use; -errno on failure.
// flags are open(2) flags for the last component.
int OpenLongPath(const std::string& path, int flags);

// Pseudo file systems (proc, sysfs, ...) whose mount points are never walked into.
bool IsPseudoFileSystemType(std::string_view fsType);
// Same test on the file system that holds an open descriptor (fstatfs magic).
bool IsPseudoFileSystemFd(int fd);

} // namespace platform
