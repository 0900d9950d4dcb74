// Deleting a folder the user chose: for good (links removed and never
// followed, mount points left standing and reported, deep trees without
// recursion) and to the trash (one entry in the trash; no trash, nothing
// deleted), on real folders.
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "platform/Trash.h"
#include "platform/TreeDelete.h"
#include "scan/FolderDelete.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool Exists(const std::string& path) {
    return platform::PathEntryExists(path);
}

// The calls from scan/ take and return QString, the platform ones byte strings. Expected paths go
// through this conversion too, so that both sides of a comparison were made the same way.
QString Q(const std::string& path) {
    return platform::NameToQString(path);
}

// A folder outside the tree that links inside the tree point to, and a tree
// with every kind of entry the direct delete must handle.
void MakeTreeWithLinks(const TempDir& t) {
    // ExpectOutsideWhole looks for these two files afterwards: one directly in the linked folder
    // and one a level below, so that a delete which went through the link shows at either depth.
    t.write("outside/keep.txt", "keep");
    t.write("outside/sub/deep.txt", "deep");
    t.write("tree/a.txt", "a");
    t.write("tree/sub/b.txt", "b");
    t.write("tree/sub/deeper/c.bin", std::string(10000, 'c'));
    t.write("tree/日本語 フォルダ/ファイル.txt", "j");
    // The bytes 0xFF and 0xFE occur in no valid UTF-8 text. A delete that passed names through a
    // lossy conversion would miss this entry, and the folder above it could not be removed.
    t.write(std::string("tree/bad\xff\xfe name"), "not UTF-8");
    t.write("tree/sub/readonly.txt", "r");
    // Unlinking needs write permission on the folder, not on the file, so this mode must not stop
    // the delete.
    ASSERT_EQ(chmod((t / "tree/sub/readonly.txt").c_str(), 0444), 0);
    t.mkdir("tree/empty");
    t.symlink(t / "outside", "tree/link-to-outside");
    t.symlink(t / "outside/keep.txt", "tree/sub/link-to-file");
    // The target does not exist, so a check that follows links would take this entry for missing
    // and leave it behind.
    t.symlink("nowhere", "tree/dangling");
    // A plain blocking open of a FIFO for reading waits for a writer, so a delete that opened its
    // entries that way would hang here.
    ASSERT_EQ(mkfifo((t / "tree/sub/fifo").c_str(), 0644), 0);
}

void ExpectOutsideWhole(const TempDir& t) {
    EXPECT_TRUE(Exists(t / "outside/keep.txt"));
    EXPECT_TRUE(Exists(t / "outside/sub/deep.txt"));
}

} // namespace

TEST(FolderDelete, DirectDeleteRemovesEverythingButNeverFollowsALink) {
    TempDir t;
    MakeTreeWithLinks(t);
    // Trailing slashes are ignored.
    const CFolderDeleteResult r = DeleteFolderTree(Q(t / "tree") + "//", 0);
    EXPECT_TRUE(r.ok) << r.ErrorText().toStdString();
    EXPECT_EQ(r.error, 0);
    // The result carries the path without the two slashes that were passed in.
    EXPECT_EQ(r.path, Q(t / "tree"));
    EXPECT_TRUE(r.ErrorText().isEmpty());
    EXPECT_FALSE(Exists(t / "tree"));
    ExpectOutsideWhole(t);
}

TEST(FolderDelete, DirectDeleteOfALinkRemovesOnlyTheLink) {
    TempDir t;
    t.write("outside/keep.txt", "keep");
    t.write("outside/sub/deep.txt", "deep");
    t.symlink(t / "outside", "link");
    const platform::CTreeDeleteResult r = platform::RemoveTree(t / "link");
    EXPECT_TRUE(r.Ok());
    // The link itself counts as one removed file. The folder it leads to is not counted, because
    // it was not entered.
    EXPECT_EQ(r.removedFiles, 1u);
    EXPECT_EQ(r.removedFolders, 0u);
    EXPECT_FALSE(Exists(t / "link"));
    ExpectOutsideWhole(t);
}

TEST(FolderDelete, DirectDeleteCountsAndReportsMissingAndNonFolders) {
    TempDir t;
    t.write("tree/x/1", "1");
    t.write("tree/x/2", "2");
    t.write("tree/y/3", "3");
    t.write("file", "f");
    const platform::CTreeDeleteResult whole = platform::RemoveTree(t / "tree");
    EXPECT_TRUE(whole.Ok());
    EXPECT_EQ(whole.removedFiles, 3u);
    EXPECT_EQ(whole.removedFolders, 3u); // x, y and the tree itself

    // The tree went in the call above, so the same path now serves as the missing one.
    const platform::CTreeDeleteResult missing = platform::RemoveTree(t / "tree");
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.failedPath, t / "tree");
    // The second argument picks the way: 0 deletes for good, 1 moves to the trash. The text for
    // the user must name the folder that failed.
    const CFolderDeleteResult shown = DeleteFolderTree(Q(t / "tree"), 0);
    EXPECT_FALSE(shown.ok);
    EXPECT_TRUE(shown.ErrorText().contains(Q(t / "tree"))) << shown.ErrorText().toStdString();

    // Unlike a link, a regular file given as the start is refused, and it stays.
    const platform::CTreeDeleteResult file = platform::RemoveTree(t / "file");
    EXPECT_EQ(file.error, ENOTDIR);
    EXPECT_TRUE(Exists(t / "file"));
}

TEST(FolderDelete, DirectDeleteWalksATreeDeeperThanAPathCanBe) {
    TempDir t;
    // 3000 levels of "dd/": 9000 characters, far beyond PATH_MAX, made with the *at calls.
    constexpr int kDepth = 3000;
    t.mkdir("tree");
    // Only the current folder's descriptor is kept from one level to the next, so building the
    // chain does not use up descriptors.
    int fd = open((t / "tree").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < kDepth; ++level) {
        ASSERT_EQ(mkdirat(fd, "dd", 0755), 0) << level;
        // True at levels 0, 500, ... 2500, which makes 3000 / 500 = 6 files. Each lies beside the
        // "dd" of its level, the first one directly in "tree".
        if (level % 500 == 0) {
            const int f = openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(f, 0);
            close(f);
        }
        const int next = openat(fd, "dd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    close(fd);
    const platform::CTreeDeleteResult r = platform::RemoveTree(t / "tree");
    // Prints the length of the failed path, since the path itself may run to thousands of
    // characters.
    EXPECT_TRUE(r.Ok()) << r.error << " at " << r.failedPath.size() << " characters";
    // The 3000 "dd" folders and "tree" itself.
    EXPECT_EQ(r.removedFolders, uint64_t(kDepth) + 1);
    EXPECT_EQ(r.removedFiles, uint64_t(kDepth / 500));
    EXPECT_FALSE(Exists(t / "tree"));
}

TEST(FolderDelete, DirectDeleteLeavesWhatItMayNotRemoveAndTheFoldersAboveIt) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may remove entries from a folder without write permission";
    TempDir t;
    t.write("tree/locked/inner.txt", "i");
    t.write("tree/free/x.txt", "x");
    t.write("tree/top.txt", "t");
    // Without write permission the folder can still be listed and entered, but unlinking inner.txt
    // from it fails with EACCES.
    ASSERT_EQ(chmod((t / "tree/locked").c_str(), 0555), 0);
    const CFolderDeleteResult r = DeleteFolderTree(Q(t / "tree"), 0);
    // Given back before any check, so that the temporary folder can be cleaned up whatever the
    // checks find.
    chmod((t / "tree/locked").c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, EACCES);
    // The entry that could not be removed is reported, not the folders above it, which stay only
    // because they are not empty.
    EXPECT_EQ(r.failedPath, Q(t / "tree/locked/inner.txt"));
    EXPECT_TRUE(Exists(t / "tree/locked/inner.txt"));
    // The siblings are gone although one branch failed: the delete carries on past an error, in
    // whatever order the entries are listed.
    EXPECT_FALSE(Exists(t / "tree/free"));
    EXPECT_FALSE(Exists(t / "tree/top.txt"));
}

namespace {

// Runs check in a child process with a mount namespace of its own (and a user
// namespace when not root), so that it may mount without touching the host.
// Returns the child's report: "" for success, "skip: ..." or a failure text.
std::string InMountNamespace(const std::function<std::string()>& check) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "pipe failed";
    // Read before unshare: in a new user namespace without a mapping these calls return the
    // overflow ids, and the maps below need the real ones.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // A gtest failure recorded in the child would stay in the child's copy of the test state, so
    // the result travels back as text through the pipe.
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        auto report = [&](const std::string& text) {
            (void)!write(pipeFds[1], text.data(), text.size());
            // Ends the child at once, so that it never returns into the test, whose remaining code
            // and destructors belong to the parent. No report call comes back, and the first one
            // is the only one.
            _exit(0);
        };
        // Root may mount in a plain mount namespace. Any other user gets that right only inside a
        // user namespace of its own, so both are made together.
        if (unshare(uid == 0 ? CLONE_NEWNS : (CLONE_NEWUSER | CLONE_NEWNS)) != 0)
            report(std::string("skip: no mount namespace: ") + std::strerror(errno));
        if (uid != 0) {
            // The kernel takes an id map in a single write, so a short write counts as failure and
            // is not continued.
            auto put = [](const char* file, const std::string& text) {
                const int f = open(file, O_WRONLY | O_CLOEXEC);
                const bool ok = f >= 0 && write(f, text.data(), text.size()) == ssize_t(text.size());
                if (f >= 0)
                    close(f);
                return ok;
            };
            // The order matters: without privileges gid_map can be written only after setgroups is
            // denied. Each map covers one id; for user 1000 the line is "0 1000 1", so the child
            // is root inside and still owns the test's files.
            if (!put("/proc/self/setgroups", "deny") ||
                !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                report("skip: no user namespace mapping");
        }
        // The new namespace inherits shared propagation, with which a mount made here could also
        // appear on the host. This must come before the check mounts anything.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            report(std::string("skip: cannot make mounts private: ") + std::strerror(errno));
        report(check());
    }
    // While the parent holds a write end of its own, the read loop below would never see the end
    // of the data.
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    // Reads to the end before waiting: a child with a report larger than the pipe's buffer would
    // block in write while the parent blocked in waitpid.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal may have written nothing, and an empty text would pass for
    // success.
    if (!WIFEXITED(status))
        return "child crashed";
    return text;
}

} // namespace

TEST(FolderDelete, DirectDeleteNeverCrossesIntoAnotherFileSystem) {
    TempDir t;
    t.write("outside/keep.txt", "keep");
    t.write("tree/a.txt", "a");
    t.write("tree/sub/b.txt", "b");
    t.mkdir("tree/sub/mnt");
    t.mkdir("tree/bind");
    t.write("tree/other/c.txt", "c");
    const std::string report = InMountNamespace([&]() -> std::string {
        if (mount("tmpfs", (t / "tree/sub/mnt").c_str(), "tmpfs", 0, nullptr) != 0)
            return std::string("skip: cannot mount tmpfs: ") + std::strerror(errno);
        // A bind mount stays on the same device: only its mount root tells it.
        if (mount((t / "outside").c_str(), (t / "tree/bind").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("skip: cannot bind mount: ") + std::strerror(errno);
        // Created after the mount, so it lies on the tmpfs and not in the folder underneath.
        const int f = open((t / "tree/sub/mnt/on-tmpfs.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (f < 0)
            return "cannot write on tmpfs";
        close(f);

        // A mount point given as the folder itself: nothing is touched.
        const CFolderDeleteResult self = DeleteFolderTree(Q(t / "tree/sub/mnt"), 0);
        if (self.ok || self.error != EXDEV || !Exists(t / "tree/sub/mnt/on-tmpfs.txt"))
            return "the mount point itself was not refused";
        if (!self.ErrorText().contains(Q(t / "tree/sub/mnt")))
            return "no mount-point text: " + self.ErrorText().toStdString();

        const CFolderDeleteResult r = DeleteFolderTree(Q(t / "tree"), 0);
        if (r.ok || r.error != EXDEV)
            return "the delete did not report the mount point (error " + std::to_string(r.error) + ")";
        // Both mount points stop the delete, and the order of a listing is not fixed, so either
        // may be the one reported.
        if (r.failedPath != Q(t / "tree/bind") && r.failedPath != Q(t / "tree/sub/mnt"))
            return "reported " + r.failedPath.toStdString();
        if (!Exists(t / "tree/sub/mnt/on-tmpfs.txt"))
            return "a file on the mounted tmpfs was removed";
        // Both paths lead to the same file, once through the bind mount and once at its source.
        if (!Exists(t / "tree/bind/keep.txt") || !Exists(t / "outside/keep.txt"))
            return "the bind-mounted folder lost its file";
        if (Exists(t / "tree/a.txt") || Exists(t / "tree/sub/b.txt") || Exists(t / "tree/other"))
            return "entries beside the mount points were left";
        if (!Exists(t / "tree/sub"))
            return "the folder holding a mount point was removed";
        // The early returns above skip this; the mounts then end with the child's namespace.
        umount((t / "tree/bind").c_str());
        umount((t / "tree/sub/mnt").c_str());
        return "";
    });
    // The skip is declared here in the parent, where gtest records it.
    if (report.rfind("skip:", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
    EXPECT_TRUE(Exists(t / "outside/keep.txt"));
}

TEST(FolderDelete, ToTheTrashMovesTheFolderWholeWithoutFollowingLinks) {
    TempDir t;
    MakeTreeWithLinks(t);
    t.mkdir("home/data");
    testenv::ScopedEnv env;
    // Both variables point into the temporary folder, so the test's entries do not land in the
    // real user's trash.
    env.Set("HOME", t / "home");
    env.Set("XDG_DATA_HOME", t / "home/data");
    const CFolderDeleteResult r = DeleteFolderTree(Q(t / "tree") + "/", 1);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.ErrorText().isEmpty());
    EXPECT_FALSE(Exists(t / "tree"));
    EXPECT_TRUE(Exists(t / "home/data/Trash/files/tree/sub/deeper/c.bin"));
    EXPECT_TRUE(Exists(t / "home/data/Trash/info/tree.trashinfo"));
    struct stat st;
    // lstat looks at the entry itself, where stat would follow the link and report the folder
    // outside.
    ASSERT_EQ(lstat((t / "home/data/Trash/files/tree/link-to-outside").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)); // moved as a link
    ExpectOutsideWhole(t);
}

TEST(FolderDelete, WithoutATrashNothingIsDeleted) {
    TempDir t;
    MakeTreeWithLinks(t);
    // The data folder is a file: no trash folder can be made under it.
    t.mkdir("home");
    t.write("home/data", "not a folder");
    testenv::ScopedEnv env;
    env.Set("HOME", t / "home");
    env.Set("XDG_DATA_HOME", t / "home/data");
    const CFolderDeleteResult r = DeleteFolderTree(Q(t / "tree"), 1);
    EXPECT_FALSE(r.ok);
    // The result remembers that the trash was asked for, and its text below names the trash as
    // well as the folder.
    EXPECT_TRUE(r.recycle);
    const QString text = r.ErrorText();
    EXPECT_TRUE(text.contains(Q(t / "tree"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ごみ箱"))) << text.toStdString();
    EXPECT_TRUE(Exists(t / "tree/a.txt"));
    EXPECT_TRUE(Exists(t / "tree/sub/deeper/c.bin"));
    EXPECT_TRUE(Exists(t / "tree/link-to-outside"));
    ExpectOutsideWhole(t);
}

TEST(FolderDelete, TrashKeepsEveryNameAndRecordsWhereItCameFrom) {
    TempDir t;
    t.write("a/same/x.txt", "1");
    t.write("b/same/y.txt", "2");
    t.write(std::string("c/na me%\xff"), "3");
    t.mkdir("home/data");
    testenv::ScopedEnv env;
    env.Set("HOME", t / "home");
    env.Set("XDG_DATA_HOME", t / "home/data");
    std::string first, second, third;
    ASSERT_EQ(platform::MoveEntryToTrash(t / "a/same", &first), 0);
    ASSERT_EQ(platform::MoveEntryToTrash(t / "b/same", &second), 0);
    ASSERT_EQ(platform::MoveEntryToTrash(t / "c/na me%\xff", &third), 0);
    EXPECT_EQ(first, t / "home/data/Trash/files/same");
    // The name "same" is taken by the first entry, so the second gets a number. Its y.txt shows
    // that it is the folder from b.
    EXPECT_EQ(second, t / "home/data/Trash/files/same.2");
    EXPECT_TRUE(Exists(second + "/y.txt"));
    // The record holds the path the entry had before it went to the trash,
    // every byte outside the plain URI characters escaped, so that a restore
    // puts back exactly the name's bytes.
    std::string record;
    {
        // The record's file name keeps the raw byte 0xFF; only the Path line inside is escaped.
        const int fd = open((t / "home/data/Trash/info/na me%\xff.trashinfo").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        char buffer[1024];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        close(fd);
        ASSERT_GT(n, 0);
        record.assign(buffer, size_t(n));
    }
    // A search limited to position 0 tests for a prefix, which leaves the date open. The space
    // becomes %20, the percent sign %25 and the byte 0xFF %FF, while the slashes stay.
    EXPECT_EQ(record.rfind("[Trash Info]\nPath=" + t.path() + "/c/na%20me%25%FF\nDeletionDate=", 0), 0u)
        << record;
    EXPECT_EQ(platform::MoveEntryToTrash(t / "a/same"), ENOENT);
}

TEST(FolderDelete, TrashOnAnotherFileSystemIsAtItsTopAndNeverACopy) {
    TempDir t;
    t.mkdir("home/data");
    t.mkdir("mnt");
    const std::string report = InMountNamespace([&]() -> std::string {
        if (mount("tmpfs", (t / "mnt").c_str(), "tmpfs", 0, nullptr) != 0)
            return std::string("skip: cannot mount tmpfs: ") + std::strerror(errno);
        mkdir((t / "mnt/dir").c_str(), 0755);
        const int f = open((t / "mnt/dir/f.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (f < 0)
            return "cannot write on tmpfs";
        close(f);
        // Set directly, since this runs in the child and the parent's environment does not change.
        setenv("HOME", (t / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (t / "home/data").c_str(), 1);
        std::string where;
        if (const int err = platform::MoveEntryToTrash(t / "mnt/dir", &where))
            return "trash on tmpfs failed: " + std::string(std::strerror(err));
        // getuid runs inside the namespace: for a user other than root the mapping makes it 0, and
        // the folder is ".Trash-0".
        const std::string trash = t / ("mnt/.Trash-" + std::to_string(getuid()));
        if (where != trash + "/files/dir" || !Exists(where + "/f.txt"))
            return "trashed as " + where;
        if (Exists(t / "home/data/Trash/files/dir"))
            return "copied into the home trash";
        // Zero-filled and read one byte short, so the record always ends in a null byte for the
        // string functions below.
        char record[256] = {};
        const int r = open((trash + "/info/dir.trashinfo").c_str(), O_RDONLY | O_CLOEXEC);
        if (r < 0 || read(r, record, sizeof record - 1) <= 0)
            return "no record";
        close(r);
        // In the home trash the record holds an absolute path; here it is relative to the mounted
        // file system's top, so "mnt/dir" is recorded as "dir".
        if (std::string(record).find("\nPath=dir\n") == std::string::npos)
            return std::string("the record's path is not relative to the top: ") + record;
        umount((t / "mnt").c_str());
        return "";
    });
    if (report.rfind("skip:", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}
