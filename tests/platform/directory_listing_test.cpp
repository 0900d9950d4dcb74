/*
 * Builds real files, links, sockets, deep folder chains and mounts in a temporary folder and
 * checks what the platform layer reports about them against the kernel's own answers from stat,
 * statx, statfs and the mount table. Most listing tests go through ListAll, which drains a
 * CDirectory into a map by name; single paths go through StatPath and OpenLongPath. Small tables
 * cover the pure functions for attributes, times and file system types. Descriptor counts taken
 * around a block show leaks, so all objects in that block must be destroyed before the second
 * count. Guards undo mounts and deep trees before the TempDir beneath them goes.
 */
#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "platform/Owners.h"
#include "platform/Volumes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <set>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// The count includes the descriptor opendir itself holds while reading, so it is one higher than
// the caller's own number. Comparing two results cancels that out; a single result should not be
// read as exact. Returns -1 when the folder cannot be opened.
int CountOpenFds() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d)
        return -1;
    while (struct dirent* e = readdir(d))
        if (e->d_name[0] != '.')
            ++n;
    closedir(d);
    return n;
}

// Every entry of a folder by name; fails the test when a name comes twice or
// the listing stops on an error.
std::map<std::string, CFindData> ListAll(CDirectory& dir) {
    std::map<std::string, CFindData> entries;
    CFindData fd;
    int statError = 0;
    int rc;
    // Next gives 1 for an entry, 0 at the end and a negative errno on failure, hence strerror(-rc)
    // below. The same fd object is filled again on each call, so the map has to hold a copy.
    while ((rc = dir.Next(fd, &statError)) == 1) {
        EXPECT_EQ(statError, 0) << fd.name;
        // emplace leaves an existing key alone and returns false in second, which is how a
        // repeated name is noticed.
        EXPECT_TRUE(entries.emplace(fd.name, fd).second) << "listed twice: " << fd.name;
    }
    EXPECT_EQ(rc, 0) << "listing failed: " << std::strerror(-rc);
    return entries;
}

// A failed open is recorded as a failure but does not stop the caller, which then gets an empty
// map. Looking up a name in it with [] inserts a default entry, so tests that depend on a name
// being there check the size or count first.
std::map<std::string, CFindData> ListAll(const std::string& path) {
    CDirectory dir;
    int rc = dir.Open(path);
    EXPECT_EQ(rc, 0) << path << ": " << std::strerror(rc);
    return rc == 0 ? ListAll(dir) : std::map<std::string, CFindData>{};
}

// Describes a link itself, where Stat below describes what it leads to. Both use EXPECT because
// ASSERT cannot be used in a function that returns a value; on failure the caller gets a zeroed
// struct.
struct stat LStat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

// Short forms for the tables below. DIR_ carries an underscore because DIR is already the stream
// type from dirent.h.
constexpr uint32_t RO = FILE_ATTRIBUTE_READONLY, HID = FILE_ATTRIBUTE_HIDDEN, SYS = FILE_ATTRIBUTE_SYSTEM,
                   DIR_ = FILE_ATTRIBUTE_DIRECTORY, NORM = FILE_ATTRIBUTE_NORMAL,
                   REP = FILE_ATTRIBUTE_REPARSE_POINT, COMP = FILE_ATTRIBUTE_COMPRESSED;

} // namespace

TEST(MapAttributes, ModesNamesAndFlags) {
    // The rows show how the bits combine. One write bit for anybody is enough to avoid RO, so 0020
    // and 0002 give NORM, while 0440 and 0000 give RO. NORM stands alone: any other bit replaces
    // it. A mount point adds REP just as a link does, so 0555 ".d" as a mount point gives DIR_ |
    // RO | HID | REP.
    struct Case {
        uint32_t mode;
        const char* name;
        bool mountPoint, compressed;
        uint32_t expected;
    } cases[] = {
        {S_IFREG | 0644, "a.txt", false, false, NORM},
        {S_IFREG | 0444, "a.txt", false, false, RO},
        {S_IFREG | 0002, "a.txt", false, false, NORM}, // only others may write: not read-only
        {S_IFREG | 0020, "a.txt", false, false, NORM},
        {S_IFREG | 0000, ".a", false, true, RO | HID | COMP},
        {S_IFREG | 0644, "a.", false, false, NORM}, // only a leading dot hides
        {S_IFDIR | 0755, "d", false, false, DIR_},
        {S_IFDIR | 0555, ".d", true, false, DIR_ | RO | HID | REP},
        {S_IFLNK | 0777, "l", false, false, REP},
        {S_IFIFO | 0644, "p", false, false, SYS},
        {S_IFSOCK | 0755, "s", false, false, SYS},
        {S_IFCHR | 0666, "c", false, false, SYS},
        {S_IFBLK | 0440, "b", false, false, SYS | RO},
        {S_IFREG | 0644, "", false, false, NORM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapAttributes(c.mode, c.name, c.mountPoint, c.compressed), c.expected)
            << std::oct << c.mode << " " << c.name;
}

// Zero counts as missing when the caller asks for that and both seconds and nanoseconds are 0: {0,
// 1} is still a date, and so is -1, one second before 1970. A time that was not reported is absent
// whatever numbers come with it.
TEST(MakeFileTime, MissingAndZeroTimes) {
    struct Case {
        bool reported;
        int64_t sec;
        uint32_t nsec;
        bool zeroIsMissing;
        bool present;
    } cases[] = {
        {false, 1700000000, 5, false, false},
        {false, 1700000000, 5, true, false},
        {true, 0, 0, true, false}, // a zero btime is a null date
        {true, 0, 0, false, true}, // a zero mtime is 1970-01-01, a real date
        {true, 0, 1, true, true},
        {true, -1, 0, true, true},
        {true, 1700000000, 999999999, true, true},
    };
    for (const Case& c : cases) {
        CFileTime t = MakeFileTime(c.reported, c.sec, c.nsec, c.zeroIsMissing);
        EXPECT_EQ(t.present, c.present) << c.reported << " " << c.sec << " " << c.zeroIsMissing;
        // For an absent time the numbers are left unchecked, so callers must look at present
        // before they use sec or nsec.
        if (c.present) {
            EXPECT_EQ(t.sec, c.sec);
            EXPECT_EQ(t.nsec, c.nsec);
        }
    }
}

TEST(DirectoryListing, AttributesOfRealEntries) {
    TempDir t;
    t.write("plain.txt", "hello");
    t.write("readonly.txt", "x");
    // chmod sets the bits exactly, whereas a mode given at creation is filtered by the process's
    // umask.
    ASSERT_EQ(chmod((t / "readonly.txt").c_str(), 0444), 0);
    t.write(".hidden", "");
    t.write(".hidden_ro", "");
    ASSERT_EQ(chmod((t / ".hidden_ro").c_str(), 0400), 0);
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0644), 0);
    {
        // bind is what creates the socket's entry in the folder. Closing the descriptor afterwards
        // leaves that entry in place, so it is still there to be listed.
        int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string path = t / "socket";
        // sun_path is a small fixed array, and the copy below takes size() + 1 bytes to include
        // the terminating zero. The strict less-than leaves room for it, so a very long temporary
        // path stops the test here instead of writing past the array.
        ASSERT_LT(path.size(), sizeof addr.sun_path);
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
        close(s);
    }
    t.mkdir("folder");
    t.mkdir("ro_folder");
    t.mkdir(".hidden_folder");
    t.symlink("plain.txt", "link_to_file");
    t.symlink("nowhere", "dangling");
    t.symlink("folder", "link_to_folder");
    t.symlink(".hidden", ".hidden_link");
    ASSERT_EQ(chmod((t / "ro_folder").c_str(), 0555), 0);

    // For links, isFolder follows the target and isLink describes the entry: link_to_folder is
    // both and also has DIR_, while a dangling link is a plain REP entry and not an error. Hiding
    // goes by the link's own name, as .hidden_link shows.
    struct Row {
        const char* name;
        uint32_t attributes;
        bool isFolder, isLink;
    } rows[] = {
        {"plain.txt", NORM, false, false},
        {"readonly.txt", RO, false, false},
        {".hidden", HID, false, false},
        {".hidden_ro", HID | RO, false, false},
        {"fifo", SYS, false, false},
        {"socket", SYS, false, false},
        {"folder", DIR_, true, false},
        {"ro_folder", DIR_ | RO, true, false},
        {".hidden_folder", DIR_ | HID, true, false},
        {"link_to_file", REP, false, true},
        {"dangling", REP, false, true},
        {"link_to_folder", DIR_ | REP, true, true},
        {".hidden_link", HID | REP, false, true},
    };

    std::map<std::string, CFindData> entries = ListAll(t.path());
    // Comparing whole name sets first makes a missing or extra entry show up by name; the loop
    // over the rows alone would not notice an extra one.
    std::set<std::string> expectedNames;
    for (const Row& r : rows)
        expectedNames.insert(r.name);
    std::set<std::string> listedNames;
    for (const auto& [name, e] : entries)
        listedNames.insert(name);
    EXPECT_EQ(listedNames, expectedNames); // nothing missing, no "." or ".."

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto it = entries.find(r.name);
        // Stops before the iterator is dereferenced if the name was not listed.
        ASSERT_NE(it, entries.end());
        const CFindData& e = it->second;
        // The expected values come from lstat, so for links the mode, inode, size and blocks must
        // be those of the link, even where isFolder comes from the target.
        struct stat st = LStat(t / r.name);
        EXPECT_EQ(e.attributes, r.attributes);
        EXPECT_EQ(e.isFolder, r.isFolder);
        EXPECT_EQ(e.isLink, r.isLink);
        EXPECT_FALSE(e.isMountPoint);
        EXPECT_FALSE(e.isPseudoFs);
        EXPECT_EQ(e.mode, st.st_mode);
        EXPECT_EQ(e.uid, st.st_uid);
        EXPECT_EQ(e.dev, uint64_t(st.st_dev));
        EXPECT_EQ(e.ino, uint64_t(st.st_ino));
        EXPECT_EQ(e.size, uint64_t(st.st_size)); // a link: the length of its target text
        EXPECT_TRUE(e.hasAllocated);
        // st_blocks counts units of 512 bytes whatever block size the file system uses, so
        // st_blksize must not be used here.
        EXPECT_EQ(e.allocated, uint64_t(st.st_blocks) * 512);
        EXPECT_TRUE(e.lastWrite.present);
        EXPECT_EQ(e.lastWrite.sec, st.st_mtim.tv_sec);
        EXPECT_EQ(e.lastWrite.nsec, uint32_t(st.st_mtim.tv_nsec));
    }
    EXPECT_EQ(entries["link_to_file"].size, 9u); // "plain.txt"
    EXPECT_EQ(entries["plain.txt"].size, 5u);
}

TEST(DirectoryListing, StatPathOfSingleEntries) {
    TempDir t;
    t.write("f", "abc");
    t.symlink("f", "l");
    // The map is a temporary, so the entry is copied out of it before the statement ends; a
    // reference would dangle.
    CFindData viaList = ListAll(t.path())["f"];
    CFindData viaPath;
    ASSERT_EQ(StatPath(t / "f", viaPath), 0);
    // The name filled in is the last component of the path, which makes the result comparable with
    // a listed entry.
    EXPECT_EQ(viaPath.name, "f");
    EXPECT_EQ(viaPath.attributes, viaList.attributes);
    EXPECT_EQ(viaPath.ino, viaList.ino);
    EXPECT_EQ(viaPath.size, 3u);

    ASSERT_EQ(StatPath(t / "l", viaPath), 0);
    EXPECT_TRUE(viaPath.isLink);
    EXPECT_EQ(viaPath.attributes, REP);

    // A trailing slash names the folder itself.
    ASSERT_EQ(StatPath(t.path() + "/", viaPath), 0);
    EXPECT_TRUE(viaPath.isFolder);
    EXPECT_EQ(viaPath.ino, uint64_t(Stat(t.path()).st_ino));

    ASSERT_EQ(StatPath("/dev/null", viaPath), 0);
    EXPECT_TRUE(S_ISCHR(viaPath.mode));
    // Masked because the device's permission bits, and with them RO, are not what this check is
    // about.
    EXPECT_EQ(viaPath.attributes & SYS, SYS);

    // The root is a folder and, having no parent, never a mount point.
    ASSERT_EQ(StatPath("/", viaPath), 0);
    EXPECT_TRUE(viaPath.isFolder);
    EXPECT_FALSE(viaPath.isMountPoint);
    // The mask requires DIR_ and rules out REP but ignores RO, since the permissions of the root
    // differ between machines.
    EXPECT_EQ(viaPath.attributes & (DIR_ | REP), DIR_);

    // Errors are positive errno values. A missing last component and an empty path both give
    // ENOENT, while going through the regular file f as if it were a folder gives ENOTDIR.
    EXPECT_EQ(StatPath(t / "missing", viaPath), ENOENT);
    EXPECT_EQ(StatPath(t / "f/x", viaPath), ENOTDIR);
    EXPECT_EQ(StatPath("", viaPath), ENOENT);
}

TEST(DirectoryListing, LargeFolderListsEveryEntryOnce) {
    // Far more than one 32 KiB getdents buffer holds.
    TempDir t;
    std::set<std::string> made;
    // Each name is 38 to 41 bytes long, so the 3000 names alone take 121,890 bytes, more than
    // three full buffers before any record headers. The listing therefore has to cross several
    // refills, where an entry could be lost or repeated.
    for (int i = 0; i < 3000; ++i) {
        std::string name = "entry_with_a_rather_long_name_number_" + std::to_string(i);
        t.write(name, "");
        made.insert(name);
    }
    std::map<std::string, CFindData> entries = ListAll(t.path());
    std::set<std::string> listed;
    for (const auto& [name, e] : entries)
        listed.insert(name);
    // This comparison finds lost entries; repeated ones are reported inside ListAll, because a set
    // would hide them.
    EXPECT_EQ(listed, made);
}

TEST(DirectoryListing, BufferedNonFoldersCountsWhatIsLeftToHandOut) {
    TempDir t;
    for (int i = 0; i < 5; ++i)
        t.write("file" + std::to_string(i), "x");
    for (int i = 0; i < 3; ++i)
        t.mkdir("sub" + std::to_string(i));
    t.symlink("sub0", "link");
    CDirectory dir;
    ASSERT_EQ(dir.Open(t.path()), 0);
    const char* name;
    unsigned char type;
    // One call is needed first, because it is what fills the buffer. The folder has 5 files, 3
    // subfolders and 1 link, so 6 entries count. If the first name handed out is a file, 5 remain
    // and the check adds 1; if it is a folder, all 6 remain and it adds 0.
    ASSERT_EQ(dir.NextName(name, type), 1);
    // Every entry that is not a folder, the one in hand included: the files
    // and the link, never "." or "..".
    EXPECT_EQ(dir.BufferedNonFolders() + (type != DT_DIR ? 1 : 0), 6u);
    // Drains the listing for its effect on the counter; the names themselves do not matter.
    while (dir.NextName(name, type) == 1) {
    }
    EXPECT_EQ(dir.BufferedNonFolders(), 0u);
}

TEST(DirectoryListing, LinkToFolderLeadsToTarget) {
    TempDir t;
    t.write("target/inside.txt", "x");
    t.symlink("target", "link");
    std::map<std::string, CFindData> entries = ListAll(t.path());
    const CFindData& link = entries["link"];
    struct stat target = Stat(t / "target");
    struct stat self = LStat(t / "link");
    EXPECT_TRUE(link.isFolder);
    EXPECT_TRUE(link.isLink);
    EXPECT_EQ(link.targetDev, uint64_t(target.st_dev));
    EXPECT_EQ(link.targetIno, uint64_t(target.st_ino));
    EXPECT_EQ(link.ino, uint64_t(self.st_ino)); // its own identity stays the link's
    // For an ordinary folder the target identity is its own, so a walker can compare targetDev and
    // targetIno without asking first whether the entry is a link.
    EXPECT_EQ(entries["target"].targetIno, uint64_t(target.st_ino));

    CDirectory parent;
    ASSERT_EQ(parent.Open(t.path()), 0);
    CDirectory notFollowed;
    // The last argument decides whether a link as the final name is followed. Refusing it must
    // also leave the object closed.
    EXPECT_NE(notFollowed.OpenAt(parent, "link", false), 0);
    EXPECT_FALSE(notFollowed.IsOpen());
    CDirectory followed;
    ASSERT_EQ(followed.OpenAt(parent, "link", true), 0);
    EXPECT_EQ(followed.Ino(), uint64_t(target.st_ino));
    EXPECT_EQ(followed.Dev(), uint64_t(target.st_dev));
    std::map<std::string, CFindData> inside = ListAll(followed);
    EXPECT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside.count("inside.txt"), 1u);

    // Open on a full path follows a final link unless told not to.
    CDirectory byPath;
    EXPECT_EQ(byPath.Open(t / "link"), 0);
    EXPECT_EQ(byPath.Ino(), uint64_t(target.st_ino));
    // byPath still holds the target from the open above. A failed reopen gives that up too, so
    // after an error the object does not go on showing the previous folder.
    EXPECT_NE(byPath.Open(t / "link", false), 0);
    EXPECT_FALSE(byPath.IsOpen());
}

TEST(DirectoryListing, LinkCycleShowsAncestorIdentity) {
    TempDir t;
    t.mkdir("a");
    t.symlink("..", "a/loop");
    t.symlink(".", "a/self");
    // Link texts are resolved from the folder that holds the link, so ".." inside a leads to the
    // temporary folder and "." leads to a itself. Both are loops for a walker that follows links.
    CDirectory root;
    ASSERT_EQ(root.Open(t.path()), 0);
    CDirectory a;
    ASSERT_EQ(a.OpenAt(root, "a", false), 0);
    std::map<std::string, CFindData> entries = ListAll(a);
    ASSERT_EQ(entries.size(), 2u);
    // What a walker's guard compares with the folders on its current path.
    EXPECT_TRUE(entries["loop"].isFolder);
    EXPECT_EQ(entries["loop"].targetDev, root.Dev());
    EXPECT_EQ(entries["loop"].targetIno, root.Ino());
    EXPECT_EQ(entries["self"].targetIno, a.Ino());

    CDirectory again;
    ASSERT_EQ(again.OpenAt(a, "loop", true), 0);
    EXPECT_EQ(again.Ino(), root.Ino());
    // Reopening a folder over itself through its own entry.
    ASSERT_EQ(again.OpenAt(again, "a", false), 0);
    // Here the same object was parent and result, so its old descriptor has to remain usable until
    // the child has been opened from it.
    EXPECT_EQ(again.Ino(), a.Ino());
}

TEST(DirectoryListing, NameThatIsNotUtf8KeepsItsBytes) {
    TempDir t;
    // The bytes 0xff and 0xfe cannot occur in valid UTF-8, so any passage through a text type
    // would alter the name. The second escape ends before the n, which is not a hex digit.
    const std::string bad = "bad\xff\xfename";
    t.write(bad + "/inner", "1234");
    std::map<std::string, CFindData> entries = ListAll(t.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->first, bad);
    EXPECT_TRUE(entries.begin()->second.isFolder);

    CDirectory parent, child;
    ASSERT_EQ(parent.Open(t.path()), 0);
    // The name goes back to OpenAt exactly as the listing gave it, which works only if no byte was
    // changed on the way.
    ASSERT_EQ(child.OpenAt(parent, entries.begin()->first, false), 0);
    std::map<std::string, CFindData> inner = ListAll(child);
    ASSERT_EQ(inner.count("inner"), 1u);
    EXPECT_EQ(inner["inner"].size, 4u);

    CFindData e;
    ASSERT_EQ(StatPath(t / (bad + "/inner"), e), 0);
    EXPECT_EQ(e.size, 4u);
}

TEST(DirectoryListing, TimesReadBack) {
    TempDir t;
    t.write("f", "x");
    t.write("epoch", "x");
    // Access and write times differ in both seconds and nanoseconds, so swapped fields or a
    // dropped fraction would show.
    const timespec times[2] = {{1000000000, 500000000}, {1234567890, 123456789}}; // atime, mtime
    ASSERT_EQ(utimensat(AT_FDCWD, (t / "f").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    const timespec zero[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (t / "epoch").c_str(), zero, 0), 0);

    std::map<std::string, CFindData> entries = ListAll(t.path());
    const CFindData& f = entries["f"];
    EXPECT_TRUE(f.lastAccess.present);
    EXPECT_EQ(f.lastAccess.sec, 1000000000);
    EXPECT_EQ(f.lastAccess.nsec, 500000000u);
    EXPECT_TRUE(f.lastWrite.present);
    EXPECT_EQ(f.lastWrite.sec, 1234567890);
    EXPECT_EQ(f.lastWrite.nsec, 123456789u);
    // Only btime treats 0 as missing.
    EXPECT_TRUE(entries["epoch"].lastWrite.present);
    EXPECT_EQ(entries["epoch"].lastWrite.sec, 0);
    EXPECT_TRUE(entries["epoch"].lastAccess.present);

    // Whatever this file system gives for btime, the listing says the same.
    struct statx stx;
    ASSERT_EQ(statx(AT_FDCWD, (t / "f").c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx), 0);
    // A successful statx does not mean the file system supplied a creation time: stx_mask tells
    // that. A time of exactly zero is treated as not reported, the same rule the MakeFileTime
    // table has for btime.
    const bool reported =
        (stx.stx_mask & STATX_BTIME) && (stx.stx_btime.tv_sec != 0 || stx.stx_btime.tv_nsec != 0);
    EXPECT_EQ(f.creation.present, reported);
    if (reported) {
        EXPECT_EQ(f.creation.sec, stx.stx_btime.tv_sec);
        EXPECT_EQ(f.creation.nsec, stx.stx_btime.tv_nsec);
    }
}

namespace {

// A chain of folders too deep for one path, built and removed through
// descriptors (a path-based remover cannot reach it).
class DeepTree {
public:
    // Keeps one descriptor per level: index 0 is the base folder and index i the folder i levels
    // down. A failed step ends the loop early and leaves the chain shorter, so callers must check
    // Levels() before relying on the depth.
    DeepTree(const std::string& base, const std::string& component, int levels) : m_Component(component) {
        int cur = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(cur, 0);
        m_Fds.push_back(cur);
        for (int i = 0; i < levels && cur >= 0; ++i) {
            EXPECT_EQ(mkdirat(cur, component.c_str(), 0755), 0) << std::strerror(errno);
            cur = openat(cur, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            EXPECT_GE(cur, 0) << std::strerror(errno);
            if (cur >= 0)
                m_Fds.push_back(cur);
        }
    }
    // Folders can be removed only when empty, so the extras go first, newest first, and then the
    // chain from the bottom up. With 25 levels, i runs from 25 to 1, and each folder is removed by
    // name through its parent's descriptor. Index 0 is just closed, because the base belongs to
    // the caller.
    ~DeepTree() {
        for (auto it = m_Extra.rbegin(); it != m_Extra.rend(); ++it)
            unlinkat(it->fd, it->name.c_str(), it->flags);
        for (size_t i = m_Fds.size(); i-- > 1;) {
            close(m_Fds[i]);
            unlinkat(m_Fds[i - 1], m_Component.c_str(), AT_REMOVEDIR);
        }
        if (!m_Fds.empty())
            close(m_Fds[0]);
    }
    // at() throws for a level that was not reached, so a chain that came out too short does not
    // yield a stray descriptor.
    int Fd(size_t level) const { return m_Fds.at(level); }
    // The constructor stores the base entry even when opening it failed, so the subtraction cannot
    // wrap below zero.
    size_t Levels() const { return m_Fds.size() - 1; }
    // Something made inside the chain, removed before the chain itself.
    void Made(int fd, const std::string& name, int flags) { m_Extra.push_back({fd, name, flags}); }

private:
    // fd is borrowed from the chain and must still be open when the tree is destroyed. flags goes
    // straight to unlinkat: 0 for a file or link, AT_REMOVEDIR for a folder.
    struct Extra {
        int fd;
        std::string name;
        int flags;
    };
    std::string m_Component;
    std::vector<int> m_Fds;
    std::vector<Extra> m_Extra;
};

} // namespace

TEST(DirectoryListing, FolderDeeperThanPathMax) {
    TempDir t;
    // Each level adds 201 bytes with its slash, so 25 levels make 5025 bytes, beyond Linux's
    // PATH_MAX of 4096, while a single name stays below the usual limit of 255.
    const std::string component(200, 'd');
    const int levels = 25;
    DeepTree tree(t.path(), component, levels);
    // The indexes used below, such as levels and 20, are valid only if the whole chain was made.
    ASSERT_EQ(tree.Levels(), size_t(levels));
    const int deepest = tree.Fd(levels);
    int f = openat(deepest, "leaf.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(f, 0);
    ASSERT_EQ(write(f, "deep", 4), 4);
    close(f);
    tree.Made(deepest, "leaf.txt", 0);
    ASSERT_EQ(mkdirat(deepest, "sub", 0755), 0);
    tree.Made(deepest, "sub", AT_REMOVEDIR);
    ASSERT_EQ(symlinkat("sub", deepest, "tosub"), 0);
    tree.Made(deepest, "tosub", 0);
    // A link in the middle of the chain that climbs three levels back up.
    ASSERT_EQ(symlinkat("../../..", tree.Fd(20), "up"), 0);
    tree.Made(tree.Fd(20), "up", 0);

    std::string full = t.path();
    for (int i = 0; i < levels; ++i)
        full += "/" + component;
    ASSERT_GT(full.size(), size_t(PATH_MAX));
    struct stat deepSt;
    ASSERT_EQ(fstat(deepest, &deepSt), 0);

    // The tree's own descriptors are already open here and stay open past the second count, so
    // they cancel out. The block that follows ends the life of the CDirectory objects before the
    // count is repeated.
    const int fdsBefore = CountOpenFds();
    {
        CDirectory dir;
        ASSERT_EQ(dir.Open(full), 0);
        EXPECT_EQ(dir.Ino(), uint64_t(deepSt.st_ino));
        EXPECT_EQ(dir.Dev(), uint64_t(deepSt.st_dev));
        EXPECT_NE(fcntl(dir.Fd(), F_GETFD) & FD_CLOEXEC, 0);
        std::map<std::string, CFindData> entries = ListAll(dir);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries["leaf.txt"].size, 4u);
        EXPECT_TRUE(entries["sub"].isFolder);
        EXPECT_TRUE(entries["tosub"].isFolder);

        // Moving keeps one owner of the descriptor.
        CDirectory moved(std::move(dir));
        // Looking at the moved-from object is intended: it must report closed, or two objects
        // would close the same descriptor.
        EXPECT_FALSE(dir.IsOpen());
        EXPECT_EQ(moved.Ino(), uint64_t(deepSt.st_ino));
        CDirectory assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved.IsOpen());
        EXPECT_TRUE(assigned.IsOpen());

        CDirectory sub;
        EXPECT_EQ(sub.Open(full + "/tosub"), 0);
        int noFollow = sub.Open(full + "/tosub", false);
        // On Linux, opening a link with O_NOFOLLOW gives ELOOP, but ENOTDIR when O_DIRECTORY is
        // set as well. Either counts as a refusal.
        EXPECT_TRUE(noFollow == ELOOP || noFollow == ENOTDIR) << noFollow;
        EXPECT_FALSE(sub.IsOpen());
        // A path too long for a single system call must still fail with the errno a short one
        // would give, and not with ENAMETOOLONG.
        EXPECT_EQ(sub.Open(full + "/missing/more"), ENOENT);
        EXPECT_EQ(sub.Open(full + "/leaf.txt"), ENOTDIR);
        EXPECT_EQ(sub.Open(full + "/leaf.txt/x"), ENOTDIR);
        // "..", a repeated slash and a trailing slash keep their usual meaning inside a long path.
        EXPECT_EQ(sub.Open(full + "/sub/../sub//"), 0);

        CFindData e;
        ASSERT_EQ(StatPath(full, e), 0);
        EXPECT_EQ(e.name, component);
        EXPECT_TRUE(e.isFolder);
        EXPECT_FALSE(e.isMountPoint);
        EXPECT_EQ(e.ino, uint64_t(deepSt.st_ino));
        ASSERT_EQ(StatPath(full + "/leaf.txt", e), 0);
        EXPECT_EQ(e.size, 4u);
        EXPECT_EQ(StatPath(full + "/nothing", e), ENOENT);

        // Through the climbing link: levels 1..20, "up" (back to 17), then 18..25.
        std::string viaLink = t.path();
        for (int i = 0; i < 20; ++i)
            viaLink += "/" + component;
        // The link is in the middle of the path, so it has to be followed whatever is done with a
        // final one. From level 17 the loop adds 8 components, for i from 17 to 24, which ends at
        // level 25 again.
        viaLink += "/up";
        for (int i = 17; i < levels; ++i)
            viaLink += "/" + component;
        viaLink += "/leaf.txt";
        ASSERT_GT(viaLink.size(), size_t(PATH_MAX));
        // OpenLongPath returns a descriptor or a negative errno, unlike Open and StatPath, which
        // return 0 or a positive errno.
        int fd = OpenLongPath(viaLink, O_RDONLY);
        ASSERT_GE(fd, 0) << std::strerror(-fd);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        // The zeroed buffer is longer than the 4 bytes in the file, so it stays terminated for the
        // string comparison.
        char buf[8] = {};
        EXPECT_EQ(read(fd, buf, sizeof buf), 4);
        EXPECT_STREQ(buf, "deep");
        close(fd);
        EXPECT_EQ(OpenLongPath(full + "/leaf.txt/x", O_RDONLY), -ENOTDIR);

        // The same chain as a relative path from the temporary folder.
        int cwd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(cwd, 0);
        ASSERT_EQ(chdir(t.path().c_str()), 0);
        CDirectory relative;
        // The substring drops the base and its slash, leaving 5024 bytes that are still over the
        // limit. The result is kept and checked only after the working folder has been restored,
        // since that folder is shared by the whole process and later tests would start in the
        // wrong place.
        int rc = relative.Open(full.substr(t.path().size() + 1));
        EXPECT_EQ(fchdir(cwd), 0);
        close(cwd);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(relative.Ino(), uint64_t(deepSt.st_ino));
    }
    EXPECT_EQ(CountOpenFds(), fdsBefore);
}

TEST(DirectoryListing, NoDescriptorLeftOpen) {
    TempDir t;
    t.write("a/b/c.txt", "x");
    t.symlink("a", "la");
    t.symlink("gone", "dangling");
    const int before = CountOpenFds();
    // Each round repeats successful opens, reopens and failing opens, so a descriptor lost on one
    // of these paths would add up and show in the final count.
    for (int round = 0; round < 3; ++round) {
        CDirectory root;
        ASSERT_EQ(root.Open(t.path()), 0);
        ListAll(root);
        CDirectory a, b, fail;
        ASSERT_EQ(a.OpenAt(root, "a", false), 0);
        ASSERT_EQ(b.OpenAt(a, "b", false), 0);
        ListAll(b);
        // The three failures differ: a followed link without a target, a regular file opened as a
        // folder, and a missing path. None may leave a descriptor behind.
        EXPECT_NE(fail.OpenAt(root, "dangling", true), 0);
        EXPECT_NE(fail.OpenAt(b, "c.txt", true), 0);
        EXPECT_NE(fail.Open(t / "nothing"), 0);
        ASSERT_EQ(a.Open(t / "la"), 0);
        ASSERT_EQ(a.Open(t / "a/b"), 0); // reopening closes the previous one
        CFindData e;
        EXPECT_EQ(StatPath(t / "a/b/c.txt", e), 0);
        EXPECT_NE(StatPath(t / "a/nothing/c.txt", e), 0);
        // Closing an already closed folder is allowed.
        b.Close();
        b.Close();
    }
    EXPECT_EQ(CountOpenFds(), before);
}

TEST(DirectoryListing, ProcIsAPseudoMountPointOfTheRoot) {
    std::map<std::string, CFindData> entries = ListAll("/");
    ASSERT_EQ(entries.count("proc"), 1u);
    const CFindData& proc = entries["proc"];
    EXPECT_TRUE(proc.isFolder);
    EXPECT_TRUE(proc.isMountPoint);
    EXPECT_TRUE(proc.isPseudoFs);
    // RO is left out of the comparison because the root of proc has no write permission.
    EXPECT_EQ(proc.attributes & (DIR_ | REP), DIR_ | REP);

    // A link that leads there is never walked into either.
    TempDir links;
    links.symlink("/proc", "to_proc");
    links.symlink("/proc/self", "to_proc_self");
    links.symlink(links.path(), "to_here");
    std::map<std::string, CFindData> linked = ListAll(links.path());
    EXPECT_TRUE(linked["to_proc"].isFolder);
    EXPECT_TRUE(linked["to_proc"].isPseudoFs);
    // /proc/self is itself a link, so this one passes through two links before it reaches a
    // folder. What counts is the file system of the final target, not that of the link.
    EXPECT_TRUE(linked["to_proc_self"].isPseudoFs);
    EXPECT_TRUE(linked["to_here"].isFolder);
    EXPECT_FALSE(linked["to_here"].isPseudoFs);

    // O_PATH is enough to ask about the file system and needs no permission to read the folder.
    int fd = open("/proc", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(IsPseudoFileSystemFd(fd));
    close(fd);
    TempDir t;
    fd = open(t.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(IsPseudoFileSystemFd(fd));
    close(fd);
}

TEST(PseudoFileSystems, TypeNames) {
    for (const char* type :
         {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "tracefs", "debugfs", "securityfs",
          "bpf", "configfs", "pstore", "mqueue", "hugetlbfs", "fusectl", "autofs", "binfmt_misc", "efivarfs"})
        EXPECT_TRUE(IsPseudoFileSystemType(type)) << type;
    // Names must match exactly: a different case, a trailing blank, an empty text or an unknown
    // number at the end is not a pseudo file system. tmpfs belongs here too, as it holds ordinary
    // files.
    for (const char* type :
         {"tmpfs", "ext4", "btrfs", "overlay", "nfs4", "fuse.sshfs", "Proc", "proc ", "", "cgroup3"})
        EXPECT_FALSE(IsPseudoFileSystemType(type)) << type;
}

TEST(PseudoFileSystems, MagicNumberAgreesWithTypeOnEveryMount) {
    // Every mount this machine has, checked both ways: by the statfs magic of
    // its root and by the type the mount table gives.
    std::string text;
    {
        int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        char buf[4096];
        ssize_t n;
        // Files in /proc do not tell their size beforehand, so the text is read until read returns
        // 0.
        while ((n = read(fd, buf, sizeof buf)) > 0)
            text.append(buf, size_t(n));
        close(fd);
    }
    // Several mounts may share one mount point. Assigning by key keeps the last line for it, the
    // mount on top, which is the one that opening the path reaches.
    std::map<std::string, CMountInfoLine> topmost;
    for (const CMountInfoLine& line : ParseMountInfoLines(text))
        topmost[line.mountPoint] = line;
    int checked = 0, pseudo = 0;
    for (const auto& [mountPoint, line] : topmost) {
        int fd = open(mountPoint.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct statx stx;
        // Compares the device that the path really leads to with the one in the table. If they
        // differ, the path shows another mount, and its magic number would be compared with the
        // wrong type.
        bool visible = statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &stx) == 0 &&
                       stx.stx_dev_major == line.devMajor && stx.stx_dev_minor == line.devMinor;
        if (visible) { // not hidden under a later mount of a folder above it
            EXPECT_EQ(IsPseudoFileSystemFd(fd), IsPseudoFileSystemType(line.fsType))
                << mountPoint << " (" << line.fsType << ")";
            ++checked;
            pseudo += IsPseudoFileSystemType(line.fsType);
        }
        close(fd);
    }
    // Mounts that cannot be opened or are hidden are skipped, so without these lower bounds the
    // test could pass without having compared anything.
    EXPECT_GT(checked, 1);
    EXPECT_GE(pseudo, 1); // at least /proc
}

namespace {

// Mounts made by a test, taken away again however the test ends.
struct MountGuard {
    // A path is added only after its mount succeeded, so the destructor does not try to unmount a
    // plain folder.
    std::vector<std::string> points;
    // Unmounts newest first, in case a later mount sits inside an earlier one. MNT_DETACH takes
    // the mount out of the tree even when something still uses it.
    ~MountGuard() {
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            umount2(it->c_str(), MNT_DETACH);
    }
};

} // namespace

TEST(DirectoryListing, MountPointsInsideTheFolder) {
    TempDir t; // declared first: it outlives the mounts
    t.write("src/file.txt", "x");
    t.mkdir("bind");
    t.mkdir("tmp");
    t.mkdir("proc");
    // Declared after t, so it is destroyed before it: the mounts are gone by the time the
    // temporary folder is removed, and the removal does not reach through them.
    MountGuard guard;
    if (mount((t / "src").c_str(), (t / "bind").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mount needs root/CAP_SYS_ADMIN (" << std::strerror(errno) << ")";
    guard.points.push_back(t / "bind");
    ASSERT_EQ(mount("velmorak-test", (t / "tmp").c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    guard.points.push_back(t / "tmp");
    ASSERT_EQ(mount("proc", (t / "proc").c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr), 0)
        << std::strerror(errno);
    guard.points.push_back(t / "proc");

    struct statx stx;
    ASSERT_EQ(statx(AT_FDCWD, (t / "bind").c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &stx), 0);
    // stx_attributes_mask says which attributes this kernel can report. If the bit is missing
    // there, its absence from stx_attributes means nothing, so the checks on the bind mount are
    // left out.
    const bool kernelTellsMountRoot = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0;
    const uint64_t ownDev = uint64_t(Stat(t.path()).st_dev);

    std::map<std::string, CFindData> entries = ListAll(t.path());
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(entries["src"].isMountPoint);
    EXPECT_EQ(entries["src"].attributes, DIR_);

    // Same file system, same device: only the mount-root attribute tells.
    EXPECT_EQ(entries["bind"].dev, ownDev);
    if (kernelTellsMountRoot) {
        EXPECT_TRUE(entries["bind"].isMountPoint);
        EXPECT_EQ(entries["bind"].attributes, DIR_ | REP);
        EXPECT_FALSE(entries["bind"].isPseudoFs);
    }
    EXPECT_TRUE(entries["tmp"].isMountPoint);
    // A new tmpfs has a device number of its own, so this mount can be recognised even without the
    // mount-root attribute.
    EXPECT_NE(entries["tmp"].dev, ownDev);
    EXPECT_EQ(entries["tmp"].attributes, DIR_ | REP);
    EXPECT_FALSE(entries["tmp"].isPseudoFs); // tmpfs shares devtmpfs's magic; still not pseudo
    EXPECT_TRUE(entries["proc"].isMountPoint);
    EXPECT_TRUE(entries["proc"].isPseudoFs);
    EXPECT_EQ(entries["proc"].attributes, DIR_ | REP | RO); // its root is r-xr-xr-x

    CFindData e;
    ASSERT_EQ(StatPath(t / "proc", e), 0);
    EXPECT_TRUE(e.isPseudoFs);
    if (kernelTellsMountRoot) {
        ASSERT_EQ(StatPath(t / "bind", e), 0);
        EXPECT_TRUE(e.isMountPoint);
    }
    // A walker entering the bind mount sees the source's files.
    CDirectory bind;
    ASSERT_EQ(bind.Open(t / "bind"), 0);
    EXPECT_EQ(ListAll(bind).count("file.txt"), 1u);
}

// Going up from a folder by its "..": to its parent, across a mount point to
// the folder the file system is mounted on, and at "/" to "/" again.
TEST(DirectoryListing, ParentFolderAndIds) {
    TempDir t; // declared first: it outlives the mount
    t.mkdir("a/b");
    t.mkdir("mnt");
    // Device and inode are compared together, because inode numbers are unique only within one
    // file system.
    auto idOf = [](const std::string& path) {
        const struct stat st = Stat(path);
        return std::pair<uint64_t, uint64_t>(uint64_t(st.st_dev), uint64_t(st.st_ino));
    };
    auto parentOf = [](const std::string& path) {
        const CFolderFd fd(OpenLongPath(path, O_PATH | O_DIRECTORY));
        EXPECT_TRUE(fd.IsOpen()) << path;
        const CFolderFd up(OpenParentFolder(fd.Fd()));
        EXPECT_TRUE(up.IsOpen()) << path;
        std::pair<uint64_t, uint64_t> id{0, 0};
        EXPECT_EQ(IdOfFd(up.Fd(), id.first, id.second), 0);
        return id;
    };
    EXPECT_EQ(parentOf(t / "a/b"), idOf(t / "a"));
    EXPECT_EQ(parentOf(t.path()), idOf(t / ".."));
    // The root's ".." is the root itself, so code that climbs has to stop when the identity no
    // longer changes; it will not get an error there.
    EXPECT_EQ(parentOf("/"), idOf("/"));
    uint64_t dev = 0, ino = 0;
    // The two functions report failure differently: IdOfFd returns a positive errno,
    // OpenParentFolder a negative number in place of a descriptor.
    EXPECT_EQ(IdOfFd(-1, dev, ino), EBADF);
    EXPECT_LT(OpenParentFolder(-1), 0);
    // The part that needs mounting comes last, so the checks above still run where the test ends
    // up skipped.
    MountGuard guard;
    if (mount("velmorak-test", (t / "mnt").c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting needs root/CAP_SYS_ADMIN (" << std::strerror(errno) << ")";
    guard.points.push_back(t / "mnt");
    // Makes sure the path now shows the root of the new file system. Otherwise the next check
    // would pass on the ordinary folder without crossing a mount.
    EXPECT_NE(idOf(t / "mnt"), idOf(t.path()));
    EXPECT_EQ(parentOf(t / "mnt"), idOf(t.path()));
}

TEST(Owners, FileOwnerAndUnknownUid) {
    TempDir t;
    t.write("mine", "x");
    std::map<std::string, CFindData> entries = ListAll(t.path());
    const uint32_t uid = entries["mine"].uid;
    EXPECT_EQ(uid, uint32_t(getuid()));
    struct passwd* pw = getpwuid(uid);
    // The account running the test must be in the user database; without an entry there is no name
    // to compare with.
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(UserNameOfUid(uid), QString::fromUtf8(pw->pw_name));
    EXPECT_EQ(UserNameOfUid(uid), QString::fromUtf8(pw->pw_name)); // from the cache now
    // A uid without an account is shown as its decimal digits. This one is above 2147483647, so
    // treating it as a signed 32-bit number would give -294967296. Asking twice checks that a
    // repeated lookup gives the same text.
    EXPECT_EQ(UserNameOfUid(4000000000u), QStringLiteral("4000000000"));
    EXPECT_EQ(UserNameOfUid(4000000000u), QStringLiteral("4000000000"));
}
