// The one mechanism that writes files in place: what each failure leaves
// (the target whole, no temporary file), commits that never replace, a group
// of files named by the first free second, and the removal of what writers
// that were killed left behind, by every writer that uses it.
#include "ResultFixtures.h"
#include "export/Text.h"
#include "model/AtomicFile.h"
#include "model/IniData.h"
#include "model/IniFile.h"
#include "model/ResultFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using fixtures::ReadAll;
using fixtures::WriteAll;
using model::CAtomicFile;

namespace {

// Gives the names in a folder, sorted because readdir returns them in no fixed order and callers
// compare the whole list. A folder that cannot be opened gives an empty list, just as an empty one
// does.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The search with rfind from position 0 is a prefix test. It looks at the folder itself and not
// below it, so a test that uses a subfolder has to check that one as well.
bool HasTemporary(const std::string& folder) {
    const std::vector<std::string> names = Entries(folder);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& n) { return n.rfind(".velmorak-", 0) == 0; });
}

// Uses lstat so that a dangling link counts as existing; stat would follow it and report nothing
// there. Any error of lstat, such as a missing parent folder, reads as absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int WriteText(CAtomicFile& f, const std::string& text) {
    return f.Write(text.data(), text.size());
}

// A process id that was in use a moment ago and is free now.
pid_t DeadPid() {
    // The child leaves through _exit, so it runs no exit handlers and does not flush output
    // buffers it inherited from the test process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // The wait is what frees the id: an exited child that nobody has waited for remains a zombie,
    // and kill(pid, 0) would still succeed for it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Sets access and modification time to the given number of seconds ago. With AT_SYMLINK_NOFOLLOW a
// link is aged itself, not the file it points to. A failed assertion returns from this helper, not
// from the calling test.
void SetAge(const std::string& path, time_t seconds) {
    const timespec t{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Builds a name in the writers' pattern of process id, number and hex part: TempName(4711, 2)
// gives ".velmorak-4711-2-1f.tmp". Passing another hex part lets a test try names that fit the
// pattern or just miss it.
std::string TempName(pid_t pid, int n, const char* hex = "1f") {
    return ".velmorak-" + std::to_string(pid) + "-" + std::to_string(n) + "-" + hex + ".tmp";
}

} // namespace

// Each way a write in place can fail gives its errno value, leaves the target
// as it was and, once the object is gone, no temporary file in the folder.
TEST(AtomicFile, FailurePaths) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> setup;
        std::function<int(const TempDir&, CAtomicFile&)> act; // the errno value of the step that fails
        int want;
        std::function<void(const TempDir&)> check; // what must still stand
    };
    const auto keepsOld = [](const TempDir& t) { EXPECT_EQ(ReadAll(t / "target"), "old"); };
    // Runs the three steps and returns the first nonzero result. The temporary file is created in
    // the root of the test folder whatever the target, so with "no/target" Create succeeds and the
    // ENOENT comes from the commit.
    const auto writeCommit = [](const TempDir& t, CAtomicFile& f, const std::string& target, bool replace) {
        if (const int e = f.Create(t.path()))
            return e;
        if (const int e = WriteText(f, "new"))
            return e;
        return replace ? f.CommitReplace(t / target) : f.CommitNoReplace(t / target);
    };
    // A nullptr for setup or check becomes an empty std::function, which the loop tests before
    // calling. Some lambdas hold references to writeCommit, so the table must stay within this
    // test's scope.
    const std::vector<Case> cases = {
        {"create in a missing folder", nullptr,
         [](const TempDir& t, CAtomicFile& f) { return f.Create(t / "no"); }, ENOENT, nullptr},
        {"create where a file stands", [](const TempDir& t) { t.write("file", "x"); },
         [](const TempDir& t, CAtomicFile& f) { return f.Create(t / "file"); }, ENOTDIR, nullptr},
        {"create twice", nullptr,
         [](const TempDir& t, CAtomicFile& f) {
             // A failure of the first Create is returned as it is, so it shows up as a wrong errno
             // value instead of being taken for the refusal of the second.
             const int e = f.Create(t.path());
             return e ? e : f.Create(t.path());
         },
         EBUSY, nullptr},
        {"write past the size limit", [](const TempDir& t) { t.write("target", "old"); },
         [](const TempDir& t, CAtomicFile& f) {
             if (const int e = f.Create(t.path()))
                 return e;
             // The limit starts after Create, so that the write is the step that fails: 100000
             // bytes against 4096. The return expression is evaluated while the limit is still in
             // scope.
             const FileSizeLimit limit(4096);
             return WriteText(f, std::string(100000, 'x'));
         },
         EFBIG, keepsOld},
        {"write before create", nullptr, [](const TempDir&, CAtomicFile& f) { return WriteText(f, "x"); },
         EBADF, nullptr},
        {"commit before create", nullptr,
         [](const TempDir& t, CAtomicFile& f) { return f.CommitReplace(t / "target"); }, EBADF,
         [](const TempDir& t) { EXPECT_FALSE(Exists(t / "target")); }},
        {"replace a folder", [](const TempDir& t) { t.mkdir("target/inside"); },
         [&](const TempDir& t, CAtomicFile& f) { return writeCommit(t, f, "target", true); }, EISDIR,
         [](const TempDir& t) { EXPECT_TRUE(Exists(t / "target/inside")); }},
        {"replace into a missing folder", nullptr,
         [&](const TempDir& t, CAtomicFile& f) { return writeCommit(t, f, "no/target", true); }, ENOENT,
         nullptr},
        {"temporary file removed meanwhile", [](const TempDir& t) { t.write("target", "old"); },
         [](const TempDir& t, CAtomicFile& f) {
             if (const int e = f.Create(t.path()))
                 return e;
             ::unlink(f.TempPath().c_str());
             // The object still holds its file, but the name it would rename is gone. The commit
             // has to report that and leave the old target alone.
             return f.CommitReplace(t / "target");
         },
         ENOENT, keepsOld},
        {"no replace over a file", [](const TempDir& t) { t.write("target", "old"); },
         [&](const TempDir& t, CAtomicFile& f) { return writeCommit(t, f, "target", false); }, EEXIST,
         keepsOld},
        {"no replace over a dangling link", [](const TempDir& t) { t.symlink("nowhere", "target"); },
         [&](const TempDir& t, CAtomicFile& f) { return writeCommit(t, f, "target", false); }, EEXIST,
         [](const TempDir& t) {
             // The link itself must survive, hence lstat. A check for a free name that followed
             // links would find nothing at "target" and take the name.
             struct stat st {};
             EXPECT_TRUE(::lstat((t / "target").c_str(), &st) == 0 && S_ISLNK(st.st_mode));
         }},
        {"no replace over a folder", [](const TempDir& t) { t.mkdir("target"); },
         [&](const TempDir& t, CAtomicFile& f) { return writeCommit(t, f, "target", false); }, EEXIST,
         nullptr},
        {"commit twice", nullptr,
         [&](const TempDir& t, CAtomicFile& f) {
             // The first commit must succeed for the second to be the one refused. The refusal is
             // EINVAL here, unlike the EBADF of a commit before any Create.
             const int e = writeCommit(t, f, "target", true);
             return e ? e : f.CommitReplace(t / "second");
         },
         EINVAL,
         [](const TempDir& t) {
             EXPECT_EQ(ReadAll(t / "target"), "new");
             EXPECT_FALSE(Exists(t / "second"));
         }},
        {"revoke what was not committed", nullptr,
         [](const TempDir& t, CAtomicFile& f) {
             const int e = f.Create(t.path());
             return e ? e : f.Revoke();
         },
         EINVAL, nullptr},
        {"revoke after another file took the name", nullptr,
         [&](const TempDir& t, CAtomicFile& f) {
             if (const int e = writeCommit(t, f, "target", false))
                 return e;
             // The rename puts a different file under the committed name. Revoke must notice that
             // the name no longer belongs to its own file; going by the name alone, it would take
             // away the other writer's data.
             t.write("other", "someone else's");
             ::rename((t / "other").c_str(), (t / "target").c_str());
             return f.Revoke();
         },
         EBUSY, [](const TempDir& t) { EXPECT_EQ(ReadAll(t / "target"), "someone else's"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir t;
        if (c.setup)
            c.setup(t);
        {
            // The inner scope ends the object's life before the checks below, since removing the
            // temporary file is the destructor's part. Checked any earlier, an uncommitted file
            // would still be in the folder.
            CAtomicFile f;
            EXPECT_EQ(c.act(t, f), c.want);
        }
        if (c.check)
            c.check(t);
        EXPECT_FALSE(HasTemporary(t.path()));
    }
}

// The same for a folder the writer may not write into.
TEST(AtomicFile, CreateInAReadOnlyFolderFails) {
    // Root passes over permission bits, so Create would succeed and the expected EACCES could not
    // appear.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into a read-only folder, so the refusal cannot happen";
    TempDir t;
    t.mkdir("ro");
    ::chmod((t / "ro").c_str(), 0555);
    {
        CAtomicFile f;
        EXPECT_EQ(f.Create(t / "ro"), EACCES);
    }
    // Mode 0555 still allows listing, so the empty result means that nothing was created, not that
    // the folder could not be opened.
    EXPECT_TRUE(Entries(t / "ro").empty());
    EXPECT_FALSE(HasTemporary(t.path()));
}

TEST(AtomicFile, CommitsAndRevoke) {
    TempDir t;
    t.write("target", "old");
    {
        CAtomicFile f;
        ASSERT_EQ(f.Create(t.path()), 0);
        EXPECT_TRUE(Exists(f.TempPath()));
        // The name carries the process id of its writer, which is how a later writer can tell
        // whether the owner is still running.
        EXPECT_EQ(f.TempPath().rfind(t.path() + "/.velmorak-" + std::to_string(::getpid()) + "-", 0), 0u);
        ASSERT_EQ(WriteText(f, "new"), 0);
        ASSERT_EQ(f.CommitReplace(t / "target"), 0);
        // After a commit there is no temporary file left to name, so the path is empty; a
        // successful Revoke below makes it valid again.
        EXPECT_TRUE(f.TempPath().empty());
    }
    EXPECT_EQ(ReadAll(t / "target"), "new");
    // Comparing the whole list also catches a leftover under some unexpected name, which a check
    // of the target alone would miss.
    EXPECT_EQ(Entries(t.path()), std::vector<std::string>{"target"});

    // Taken back, the file is a temporary one again and can go elsewhere.
    CAtomicFile f;
    ASSERT_EQ(f.Create(t.path()), 0);
    ASSERT_EQ(WriteText(f, "claimed"), 0);
    ASSERT_EQ(f.CommitNoReplace(t / "a"), 0);
    ASSERT_EQ(f.Revoke(), 0);
    EXPECT_FALSE(Exists(t / "a"));
    EXPECT_TRUE(Exists(f.TempPath()));
    ASSERT_EQ(f.CommitNoReplace(t / "b"), 0);
    EXPECT_EQ(ReadAll(t / "b"), "claimed");
}

// Files that take their names together: every name of one stamp free, or the
// next second; what was already named under a taken stamp is taken back.
TEST(AtomicFile, GroupTakesTheFirstFreeSecond) {
    TempDir t;
    const int64_t now = 1388720096; // any time: the stamps are compared as the function makes them
    // Returns the paths in the order of the writers passed to CommitAtFreeSecond: the first writer
    // gets the "_folder.csv" name, the second the "_file.csv" name.
    const auto names = [&t](const QString& stamp) {
        const std::string s = stamp.toStdString();
        return std::vector<std::string>{t / (s + "_folder.csv"), t / (s + "_file.csv")};
    };
    const auto stamp = [](int64_t k) { return model::TimeStamp(now + k).toStdString(); };
    ASSERT_EQ(stamp(0).size(), 14u);
    // Commits two files as a group and returns the stamp they got. A false in present passes a
    // null pointer in that position, so the other file keeps its matching name. Both writers end
    // with the call, which removes whatever was not committed.
    const auto pair = [&](const char* a, const char* b, std::vector<bool> present, int* error = nullptr) {
        CAtomicFile fa, fb;
        EXPECT_EQ(fa.Create(t.path()), 0);
        EXPECT_EQ(fb.Create(t.path()), 0);
        WriteText(fa, a);
        WriteText(fb, b);
        return model::CommitAtFreeSecond({present[0] ? &fa : nullptr, present[1] ? &fb : nullptr}, now, names,
                                         error)
            .toStdString();
    };

    // Each call starts its search from the same time, so the stamp returned shows how many seconds
    // were already taken.
    EXPECT_EQ(pair("f1", "F1", {true, true}), stamp(0));
    EXPECT_EQ(pair("f2", "F2", {true, true}), stamp(1)) << "the first pair is never replaced";
    // Someone's file holds the second name of the next stamp: the pair moves on whole.
    t.write(stamp(2) + "_file.csv", "someone else's");
    // Under stamp(2) the folder name is free and gets claimed first, then the file name turns out
    // to be taken. The first claim has to be revoked before both move on to stamp(3).
    EXPECT_EQ(pair("f3", "F3", {true, true}), stamp(3));
    EXPECT_EQ(ReadAll(t / (stamp(0) + "_folder.csv")), "f1");
    EXPECT_EQ(ReadAll(t / (stamp(1) + "_file.csv")), "F2");
    EXPECT_EQ(ReadAll(t / (stamp(2) + "_file.csv")), "someone else's");
    EXPECT_FALSE(Exists(t / (stamp(2) + "_folder.csv"))) << "taken back when its partner's name was taken";
    EXPECT_EQ(ReadAll(t / (stamp(3) + "_folder.csv")), "f3");
    // A file that could not be written still needs its name free.
    t.write(stamp(4) + "_folder.csv", "someone else's");
    // The null first writer has nothing to commit, yet its name under stamp(4) is occupied, so the
    // second file may not settle there and goes to stamp(5).
    EXPECT_EQ(pair("", "F5", {false, true}), stamp(5));
    EXPECT_FALSE(Exists(t / (stamp(4) + "_file.csv")));
    EXPECT_EQ(ReadAll(t / (stamp(5) + "_file.csv")), "F5");
    EXPECT_FALSE(HasTemporary(t.path()));

    // Any other failure ends the search and names nothing.
    int error = 0;
    // Points into a folder that does not exist. ENOENT would come back for every later second too,
    // so unlike a taken name it must stop the search.
    const auto missing = [&t](const QString& s) {
        return std::vector<std::string>{t / ("gone/" + s.toStdString())};
    };
    CAtomicFile f;
    ASSERT_EQ(f.Create(t.path()), 0);
    EXPECT_EQ(model::CommitAtFreeSecond({&f}, now, missing, &error), QString());
    EXPECT_EQ(error, ENOENT);
}

// What a killed writer left is removed by the next writer in the folder, and
// nothing else is: not another name, not a live or recent writer's file, not
// a folder, a link or another user's file.
TEST(AtomicFile, StaleTemporariesOfKilledWritersAreRemoved) {
    TempDir t;
    const pid_t dead = DeadPid();
    // Signal 0 sends nothing and just asks whether the process exists. If the system had already
    // given the id to a new process, the rows that expect removal would fail for the wrong reason.
    ASSERT_EQ(::kill(dead, 0), -1);
    const time_t hours = 2 * 60 * 60;
    // One thing placed in the folder and whether the sweep should remove it. The defaults, a plain
    // file two hours old, are what a removable leftover looks like, so a row spells out just what
    // departs from that.
    struct Entry {
        std::string name;
        bool removed;
        enum { File, Folder, Link, Foreign } kind = File;
        time_t age = hours;
    };
    // Every row after the first two breaks a condition for removal: age, a dead owner, being a
    // plain file, or the exact name. The name rows cover upper-case and non-hex digits, process id
    // 0, an id too large for 32 bits, a missing part, a missing leading dot and an extra ending.
    std::vector<Entry> entries = {
        {TempName(dead, 1), true},
        {TempName(dead, 2, "0123456789abcdef"), true},
        {TempName(dead, 3), false, Entry::File, 60}, // written a minute ago
        {TempName(::getppid(), 4), false},           // alive
        {TempName(::getpid(), 5), false},            // this process
        {TempName(dead, 6), false, Entry::Folder},
        {TempName(dead, 7), false, Entry::Link},
        {TempName(dead, 8, "1F"), false},
        {TempName(dead, 9, "1g"), false},
        {TempName(0, 10), false},
        {".velmorak-99999999999-1-1f.tmp", false},
        {".velmorak-" + std::to_string(dead) + "-1.tmp", false},
        {"velmorak-" + std::to_string(dead) + "-1-1f.tmp", false},
        {TempName(dead, 11) + ".dat", false},
        {"20140103123456.dat", false},
    };
    // Giving a file to another user needs root, so this row joins the table just for such runs.
    if (::geteuid() == 0)
        entries.push_back({TempName(dead, 12), false, Entry::Foreign});
    t.write("link-target", "kept");
    for (const Entry& e : entries) {
        const std::string path = t / e.name;
        switch (e.kind) {
        case Entry::Folder:
            t.mkdir(e.name);
            break;
        case Entry::Link:
            t.symlink("link-target", e.name);
            break;
        default:
            t.write(e.name, "left over");
            break;
        }
        // lchown leaves the modification time alone, so the file is foreign and old at once, and
        // ownership is the one thing that protects it.
        if (e.kind == Entry::Foreign) {
            ASSERT_EQ(::lchown(path.c_str(), 12345, 12345), 0);
        }
        // Ageing comes last because writing the file sets its modification time to now, which
        // would make each leftover look recent.
        SetAge(path, e.age);
    }
    {
        CAtomicFile f;
        // The sweep happens inside Create; nothing needs to be written or committed for it.
        ASSERT_EQ(f.Create(t.path()), 0);
    }
    for (const Entry& e : entries)
        EXPECT_EQ(Exists(t / e.name), !e.removed) << e.name;
    EXPECT_EQ(ReadAll(t / "link-target"), "kept");
    EXPECT_EQ(model::RemoveStaleTemporaries(t.path()), 0);
}

// Each writer clears its own folder: the result save, a text export and the
// settings file.
TEST(AtomicFile, EveryWriterClearsItsFolder) {
    TempDir t;
    const pid_t dead = DeadPid();
    // Plants a leftover three hours old under the same name in whichever folder is given. Each
    // folder is filled right before its own writer runs, so its disappearance can be put down to
    // that writer.
    const auto plant = [&](const std::string& folder) {
        t.write(folder + "/" + TempName(dead, 1), std::string(4096, 'x'));
        SetAge(t / (folder + "/" + TempName(dead, 1)), 3 * 60 * 60);
    };
    const auto cleared = [&](const std::string& folder) {
        return !Exists(t / (folder + "/" + TempName(dead, 1)));
    };

    plant("history");
    // Two folders on one level and two files per folder, the root included, make six files: enough
    // for both the save and the export to have something to write.
    std::unique_ptr<CItemRoot> tree(fixtures::MakeTree(2, 1, 2));
    EXPECT_FALSE(tree->SaveToFolder(QString(), QString::fromStdString(t / "history")).isEmpty());
    EXPECT_TRUE(cleared("history"));

    plant("out");
    // The text exporter is given the address of these settings, so they are declared first and
    // outlive it.
    CIniData ini(nullptr);
    ini.SetDefaults();
    CText text(&ini);
    EXPECT_TRUE(text.ExportFileTree(tree->m_RootFolder, QString::fromStdString(t / "out/files.csv"), 0, 0));
    EXPECT_TRUE(cleared("out"));

    plant("home");
    QString error;
    EXPECT_TRUE(ReplaceIniFile(QString::fromStdString(t / "home/Velmorak.ini"), "[Bar]\r\n", &error));
    EXPECT_TRUE(cleared("home"));
}
