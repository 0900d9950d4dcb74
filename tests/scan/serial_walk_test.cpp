// The serial walk of a new analysis over real folders: level limit and
// summary, empty folders, links as size 0, exclusions, the filter, cycles,
// folders that cannot be listed, awkward names and cancellation.
#include "ScanTestSupport.h"
#include "support/DacOverride.h"
#include "support/TempDir.h"

#include "model/OwnerTable.h"
#include "platform/Owners.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <unistd.h>

using namespace scantest;

namespace {

// root/f0 (10 bytes), a/f1 (100), a/b/f2 (1000), a/b/c/f3 (5), e/ and e/e2/ empty.
void MakeLevels(const TempDir& t) {
    t.write("f0", std::string(10, 'x'));
    t.write("a/f1", std::string(100, 'x'));
    t.write("a/b/f2", std::string(1000, 'x'));
    t.write("a/b/c/f3", std::string(5, 'x'));
    t.mkdir("e/e2");
}

struct Totals {
    uint64_t size;
    uint32_t files;
    int32_t folders;
};

void ExpectTotals(const CItemFolder* f, const Totals& want, const std::string& what) {
    ASSERT_NE(f, nullptr) << what;
    EXPECT_EQ(f->m_Size.load(), want.size) << what;
    EXPECT_EQ(f->m_FileCount.load(), want.files) << what;
    EXPECT_EQ(f->m_FolderCount.load(), want.folders) << what;
}

} // namespace

// The level limit with and without the summary, alone and with empty-folder
// removal, against the same tree.
TEST(SerialWalk, LevelLimitAndSummary) {
    TempDir t;
    MakeLevels(t);
    struct Case {
        Options options;
        Totals root, a, e;
        std::vector<std::string> rootFiles;
        bool aHasChildren;
    };
    const Case cases[] = {
        // no limit: the whole tree
        {{0, 0, 0, 0, {}}, {1115, 4, 5}, {1105, 3, 2}, {0, 0, 1}, {"f0"}, true},
        // limit 1 without summary: the level-1 folders are empty nodes
        {{1, 0, 0, 0, {}}, {10, 1, 2}, {0, 0, 0}, {0, 0, 0}, {"f0"}, false},
        // ... and empty-folder removal leaves them alone (they were never listed)
        {{1, 0, 0, 1, {}}, {10, 1, 2}, {0, 0, 0}, {0, 0, 0}, {"f0"}, false},
        // limit 1 with summary: the level-1 folders carry their whole subtree
        {{1, 1, 0, 0, {}}, {1115, 4, 5}, {1105, 3, 2}, {0, 0, 1}, {"f0"}, false},
        // limit 2 with summary
        {{2, 1, 0, 0, {}}, {1115, 4, 5}, {1105, 3, 2}, {0, 0, 1}, {"f0"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.options.limit << " summary " << c.options.summary
                                        << " noEmpty " << c.options.noEmptyFolder);
        const Scanned s = Scan(t.path(), c.options);
        EXPECT_EQ(s.unlisted, 0);
        ExpectTotals(s.top(), c.root, "root");
        ExpectTotals(Folder(s.top(), "a"), c.a, "a");
        ExpectTotals(Folder(s.top(), "e"), c.e, "e");
        EXPECT_EQ(FileNames(s.top()), c.rootFiles);
        EXPECT_EQ(!Folder(s.top(), "a")->m_Folders.empty(), c.aHasChildren);
        if (c.options.limit == 1) {
            EXPECT_TRUE(Folder(s.top(), "a")->m_Files.empty());
            EXPECT_EQ(Folder(s.top(), "a")->GetLevel(), 1);
        }
        // Below the limit without the summary nothing of a folder is known.
        EXPECT_EQ(Folder(s.top(), "e")->IsListed(), c.options.limit != 1 || c.options.summary);
        EXPECT_TRUE(s.top()->IsListed());
        ExpectConsistentTotals(s.top(), c.options.summary ? c.options.limit : 0);
    }
}

// With the summary, the empty-folder rule still runs below the limit: e2 is
// dropped with its count, and then e, left without files, with it.
TEST(SerialWalk, SummaryWithEmptyFolderRemoval) {
    TempDir t;
    MakeLevels(t);
    const Scanned s = Scan(t.path(), {1, 1, 0, 1, {}});
    EXPECT_EQ(FolderNames(s.top()), std::vector<std::string>{"a"});
    ExpectTotals(s.top(), {1115, 4, 3}, "root");
    ExpectTotals(Folder(s.top(), "a"), {1105, 3, 2}, "a");
}

TEST(SerialWalk, EmptyFolderRemoval) {
    TempDir t;
    t.mkdir("x/y/z");
    t.mkdir("x/w");
    t.write("k/zero", "");
    t.write("m/n/file", "abc");
    t.mkdir("m/empty");
    const Scanned kept = Scan(t.path());
    ExpectTotals(kept.top(), {3, 2, 8}, "root without removal");

    const Scanned s = Scan(t.path(), {0, 0, 0, 1, {}});
    // A subtree of empty folders disappears whole; a file of size 0 keeps its folder.
    EXPECT_EQ(FolderNames(s.top()), (std::vector<std::string>{"k", "m"}));
    EXPECT_EQ(FolderNames(Folder(s.top(), "m")), std::vector<std::string>{"n"});
    ExpectTotals(s.top(), {3, 2, 3}, "root");
    ExpectConsistentTotals(s.top());
}

// Files below a link to a folder count with size 0 when the option is on,
// and are listed and counted all the same.
TEST(SerialWalk, LinksAsSizeZero) {
    TempDir t;
    t.write("real/a", std::string(100, 'x'));
    t.write("real/sub/b", std::string(5000, 'x'));
    t.write("in/c", std::string(7, 'x'));
    t.symlink(t / "real", "in/link");
    for (int noJunk : {0, 1}) {
        SCOPED_TRACE(noJunk);
        const Scanned s = Scan(t / "in", {0, 0, noJunk, 0, {}});
        const CItemFolder* link = Folder(s.top(), "link");
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->IsReparse());
        EXPECT_FALSE(Folder(s.top(), "link/sub")->IsReparse());
        EXPECT_EQ(link->m_FileCount.load(), 2u);
        EXPECT_EQ(link->m_FolderCount.load(), 1);
        const uint64_t below = noJunk ? 0 : 100;
        EXPECT_EQ(File(s.top(), "link/a")->m_Size, below);
        EXPECT_EQ(File(s.top(), "link/sub/b")->m_Size, noJunk ? 0u : 5000u);
        if (noJunk) {
            EXPECT_EQ(File(s.top(), "link/a")->m_DiskSize, 0u);
            EXPECT_EQ(link->m_DiskSize.load(), 0u);
        }
        EXPECT_EQ(File(s.top(), "c")->m_Size, 7u);
        EXPECT_EQ(s.top()->m_Size.load(), noJunk ? 7u : 5107u);
        ExpectConsistentTotals(s.top());
    }
}

// A start folder that is a link is a reparse folder: with the option on,
// everything in it counts as 0.
TEST(SerialWalk, StartFolderThatIsALink) {
    TempDir t;
    t.write("real/a", std::string(100, 'x'));
    t.symlink(t / "real", "link");
    const Scanned on = Scan(t / "link", {0, 0, 1, 0, {}});
    EXPECT_TRUE(on.top()->IsReparse());
    EXPECT_EQ(on.top()->m_FileCount.load(), 1u);
    EXPECT_EQ(on.top()->m_Size.load(), 0u);
    const Scanned off = Scan(t / "link");
    EXPECT_TRUE(off.top()->IsReparse());
    EXPECT_EQ(off.top()->m_Size.load(), 100u);
    // A plain start folder is none.
    EXPECT_FALSE(Scan(t / "real", {0, 0, 1, 0, {}}).top()->IsReparse());
}

TEST(SerialWalk, Exclusions) {
    TempDir t;
    t.write("data/f", "1");
    t.write("data/old/h", "22");
    t.write("database/g", "333");
    t.write("keep/data/i", "4444");
    struct Case {
        QStringList list;
        std::vector<std::string> top;
        uint64_t size;
    };
    const QString root = platform::NameToQString(t.path());
    const Case cases[] = {
        {{}, {"data", "database", "keep"}, 10},
        // A folder whose name only begins with the excluded one's is walked.
        {{"1" + root + "/data"}, {"database", "keep"}, 7},
        {{"1" + root + "/data/"}, {"database", "keep"}, 7},
        // Disabled entries and entries outside the root exclude nothing.
        {{"0" + root + "/data", "1/elsewhere/data"}, {"data", "database", "keep"}, 10},
        // A deeper folder goes with its parent's entry only.
        {{"1" + root + "/keep/data"}, {"data", "database", "keep"}, 6},
        // The scan root itself: the user chose it, so it excludes nothing.
        {{"1" + root}, {"data", "database", "keep"}, 10},
        {{"1" + root + "/"}, {"data", "database", "keep"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.join(QLatin1Char(',')).toStdString());
        const Scanned s = Scan(t.path(), {0, 0, 0, 0, c.list});
        EXPECT_EQ(FolderNames(s.top()), c.top);
        EXPECT_EQ(s.top()->m_Size.load(), c.size);
        ExpectConsistentTotals(s.top());
        EXPECT_EQ(Count(t.path(), {0, 0, 0, 0, c.list}), int(s.top()->m_FileCount));
    }
}

// The filter keeps only matching files; folders stay, even when empty, unless
// empty-folder removal is on.
TEST(SerialWalk, FilterKeepsOnlyMatchingFiles) {
    TempDir t;
    t.write("a.txt", std::string(10, 'x'));
    t.write("logs/b.LOG", std::string(2000, 'x'));
    t.write("docs/c.doc", std::string(5, 'x'));
    const CScanFilter saved = g_ScanFilter;
    g_ScanFilter = CScanFilter{};
    g_ScanFilter.m_Enable = 1;
    g_ScanFilter.m_Pattern = QStringLiteral("*.txt;*.log");
    for (int noEmpty : {0, 1}) {
        SCOPED_TRACE(noEmpty);
        const Scanned s = Scan(t.path(), {0, 0, 0, noEmpty, {}}, AnalyzeFilterThreadProc);
        EXPECT_EQ(FileNames(s.top()), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(FileNames(Folder(s.top(), "logs")), std::vector<std::string>{"b.LOG"});
        const std::vector<std::string> folders =
            noEmpty ? std::vector<std::string>{"logs"} : std::vector<std::string>{"docs", "logs"};
        EXPECT_EQ(FolderNames(s.top()), folders);
        EXPECT_EQ(s.top()->m_Size.load(), 2010u);
        ExpectConsistentTotals(s.top());
        EXPECT_EQ(Count(t.path(), {0, 0, 0, noEmpty, {}}, CountFilesFilterThreadProc), 2);
    }
    // The owner form filters the same way and records owners.
    const Scanned owned = Scan(t.path(), {}, AnalyzeOwnerFilterThreadProc);
    EXPECT_EQ(owned.top()->m_FileCount.load(), 2u);
    EXPECT_FALSE(File(owned.top(), "a.txt")->GetOwner().isEmpty());
    g_ScanFilter = saved;
}

// The date bounds test the chosen time of each file as the walk converted it
// (local time, the bound's time of day included).
TEST(SerialWalk, FilterDateBounds) {
    TempDir t;
    t.write("old.txt", "1");
    t.write("morning.txt", "22");
    t.write("sub/new.txt", "333");
    SetLastWrite(t / "old.txt", COleDateTime(2013, 12, 30, 23, 59, 59));
    SetLastWrite(t / "morning.txt", COleDateTime(2013, 12, 31, 10, 0, 0));
    SetLastWrite(t / "sub/new.txt", COleDateTime(2014, 1, 2, 0, 0, 0));
    const CScanFilter saved = g_ScanFilter;
    struct Case {
        uint8_t flags;
        COleDateTime from, to;
        std::vector<std::string> top, sub;
    };
    const Case cases[] = {
        {SCANFILTER_DATE_TO, {}, COleDateTime(2013, 12, 31, 0, 0, 0), {"old.txt"}, {}},
        {SCANFILTER_DATE_TO, {}, COleDateTime(2013, 12, 31, 10, 0, 0), {"morning.txt", "old.txt"}, {}},
        {SCANFILTER_DATE_FROM, COleDateTime(2013, 12, 31, 0, 0, 0), {}, {"morning.txt"}, {"new.txt"}},
        {SCANFILTER_DATE_FROM | SCANFILTER_DATE_TO,
         COleDateTime(2013, 12, 31, 0, 0, 0),
         COleDateTime(2014, 1, 1, 0, 0, 0),
         {"morning.txt"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        g_ScanFilter = CScanFilter{};
        g_ScanFilter.m_Enable = 1;
        g_ScanFilter.m_Flags = c.flags;
        g_ScanFilter.m_DateFrom = c.from;
        g_ScanFilter.m_DateTo = c.to;
        const Scanned s = Scan(t.path(), {}, AnalyzeFilterThreadProc);
        EXPECT_EQ(FileNames(s.top()), c.top);
        EXPECT_EQ(FileNames(Folder(s.top(), "sub")), c.sub);
        EXPECT_EQ(Count(t.path(), {}, CountFilesFilterThreadProc), int(c.top.size() + c.sub.size()));
    }
    g_ScanFilter = saved;
}

// The size bound is tested on the size the walk gives the file: 0 below a
// link counted as size 0.
TEST(SerialWalk, FilterSizeBelowALink) {
    TempDir t;
    t.write("real/big", std::string(5000, 'x'));
    t.symlink(t / "real", "link");
    const CScanFilter saved = g_ScanFilter;
    g_ScanFilter = CScanFilter{};
    g_ScanFilter.m_Enable = 1;
    g_ScanFilter.m_Flags = SCANFILTER_SIZE_MIN;
    g_ScanFilter.m_SizeMin = 1024;
    const Scanned s = Scan(t.path(), {0, 0, 1, 0, {}}, AnalyzeFilterThreadProc);
    EXPECT_NE(File(s.top(), "real/big"), nullptr);
    EXPECT_EQ(File(s.top(), "link/big"), nullptr);
    EXPECT_EQ(Count(t.path(), {0, 0, 1, 0, {}}, CountFilesFilterThreadProc), 1);
    g_ScanFilter = saved;
}

TEST(SerialWalk, OwnersOfFoldersAndFiles) {
    TempDir t;
    t.write("sub/f", "x");
    const QString me = platform::UserNameOfUid(uint32_t(geteuid()));
    const Scanned s = Scan(t.path(), {}, AnalyzeOwnerThreadProc);
    EXPECT_EQ(s.top()->GetOwner(), me);
    EXPECT_EQ(Folder(s.top(), "sub")->GetOwner(), me);
    EXPECT_EQ(File(s.top(), "sub/f")->GetOwner(), me);
    const Scanned plain = Scan(t.path());
    EXPECT_TRUE(File(plain.top(), "sub/f")->GetOwner().isEmpty());
}

// A link back into its own ancestry is not entered: its node stays, empty,
// with the reparse mark, and the walk ends.
TEST(SerialWalk, LinkCycle) {
    TempDir t;
    t.write("a/f", "12345");
    t.symlink("..", "a/up");
    t.symlink(".", "a/self");
    t.symlink(t.path(), "a/b/top");
    const Scanned s = Scan(t.path());
    for (const char* loop : {"a/up", "a/self", "a/b/top"}) {
        const CItemFolder* f = Folder(s.top(), loop);
        ASSERT_NE(f, nullptr) << loop;
        EXPECT_TRUE(f->IsReparse()) << loop;
        EXPECT_TRUE(f->m_Folders.empty() && f->m_Files.empty()) << loop;
        EXPECT_FALSE(f->IsListed()) << loop;
    }
    EXPECT_TRUE(Folder(s.top(), "a")->IsListed());
    EXPECT_EQ(s.top()->m_FileCount.load(), 1u);
    EXPECT_EQ(s.top()->m_FolderCount.load(), 5);
    EXPECT_EQ(s.unlisted, 0);
    EXPECT_EQ(Count(t.path()), 1);
    ExpectConsistentTotals(s.top());
}

// A link into a pseudo file system is never entered.
TEST(SerialWalk, PseudoFileSystemIsNotEntered) {
    TempDir t;
    t.symlink("/proc", "proc");
    const Scanned s = Scan(t.path());
    const CItemFolder* proc = Folder(s.top(), "proc");
    ASSERT_NE(proc, nullptr);
    EXPECT_TRUE(proc->IsReparse());
    EXPECT_TRUE(proc->m_Folders.empty() && proc->m_Files.empty());
    EXPECT_FALSE(proc->IsListed());
    EXPECT_EQ(s.unlisted, 0);
}

// A folder that cannot be opened stays as an empty node, and the context
// counts it, so that the scan is not reported complete.
TEST(SerialWalk, FolderThatCannotBeListed) {
    TempDir t;
    t.write("open/f", "abc");
    t.write("closed/secret", "xyz");
    t.write("closed/deeper/g", "1");
    ASSERT_EQ(chmod((t / "closed").c_str(), 0), 0);
    struct Result {
        int unlisted = -1, counted = -1, countUnlisted = -1;
        std::vector<std::string> top;
        uint32_t files = 0;
        bool closedEmpty = false, closedListed = true, openListed = false, topListed = true;
    } r, removed;
    const bool ran = dac::RunWithout([&] {
        const Scanned s = Scan(t.path());
        r.unlisted = s.unlisted;
        r.top = FolderNames(s.top());
        r.files = s.top()->m_FileCount;
        const CItemFolder* closed = Folder(s.top(), "closed");
        r.closedEmpty = closed && closed->m_Files.empty() && closed->m_Folders.empty();
        r.closedListed = closed && closed->IsListed();
        r.openListed = Folder(s.top(), "open")->IsListed();
        r.counted = Count(t.path(), {}, CountFilesThreadProc, &r.countUnlisted);
        const Scanned s2 = Scan(t.path(), {0, 0, 0, 1, {}});
        removed.top = FolderNames(s2.top());
        removed.unlisted = s2.unlisted;
        removed.topListed = s2.top()->IsListed();
    });
    chmod((t / "closed").c_str(), 0755);
    if (!ran)
        GTEST_SKIP() << "this thread could not give up CAP_DAC_OVERRIDE, so no folder is unreadable to it";
    EXPECT_EQ(r.top, (std::vector<std::string>{"closed", "open"}));
    EXPECT_TRUE(r.closedEmpty);
    EXPECT_FALSE(r.closedListed); // so it is not taken for an empty folder
    EXPECT_TRUE(r.openListed);
    EXPECT_EQ(r.files, 1u);
    EXPECT_EQ(r.unlisted, 1);
    EXPECT_EQ(r.counted, 1);
    EXPECT_EQ(r.countUnlisted, 1);
    // With empty-folder removal it goes like any folder without files, but is still counted.
    EXPECT_EQ(removed.top, std::vector<std::string>{"open"});
    EXPECT_EQ(removed.unlisted, 1);
    // Its mark goes to the folder that is all that is left of it.
    EXPECT_FALSE(removed.topListed);
}

// A start folder that cannot be listed gives the start folder alone, with its times.
TEST(SerialWalk, StartFolderThatCannotBeListed) {
    TempDir t;
    const Scanned missing = Scan(t / "missing");
    EXPECT_TRUE(missing.top()->m_Folders.empty() && missing.top()->m_Files.empty());
    EXPECT_EQ(missing.unlisted, 1);
    EXPECT_FALSE(missing.top()->IsListed());

    t.write("closed/f", "x");
    ASSERT_EQ(chmod((t / "closed").c_str(), 0), 0);
    Scanned s;
    const bool ran = dac::RunWithout([&] { s = Scan(t / "closed"); });
    chmod((t / "closed").c_str(), 0755);
    if (!ran)
        GTEST_SKIP() << "this thread could not give up CAP_DAC_OVERRIDE";
    EXPECT_EQ(s.unlisted, 1);
    EXPECT_EQ(s.top()->m_FileCount.load(), 0u);
    EXPECT_EQ(s.top()->GetLastWriteTime().GetStatus(), COleDateTime::valid);
}

// Names that are not valid UTF-8 are kept as bytes: the nodes give the
// paths back as they are on disk, and exclusions name them losslessly.
TEST(SerialWalk, NamesThatAreNotUtf8) {
    TempDir t;
    const std::string folder = "d\xff\xfe", file = "f\x80z.bin", other = "\xc3(x";
    t.write(folder + "/" + file, "12");
    t.write(other + "/g", "3");
    const Scanned s = Scan(t.path());
    const CItemFile* f = File(s.top(), folder + "/" + file);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetFullPathBytes(), t.path() + "/" + folder + "/" + file);
    struct stat st;
    EXPECT_EQ(stat(f->GetFullPathBytes().c_str(), &st), 0);
    EXPECT_EQ(platform::QStringToName(f->GetFullPath()), f->GetFullPathBytes());

    const QStringList exclude{"1" + platform::NameToQString(t.path() + "/" + folder)};
    const Scanned e = Scan(t.path(), {0, 0, 0, 0, exclude});
    EXPECT_EQ(FolderNames(e.top()), std::vector<std::string>{other});
}

// A cancel set before the walk starts stops it after the first entry of the
// start folder, serially and in parallel: no subfolder gets a node. (A cancel
// from another thread during a walk: cancel_tsan_test.cpp.)
TEST(SerialWalk, CancelBeforeTheStart) {
    TempDir t;
    t.write("d/e/f", "x");
    t.write("g", "y");
    using Pair = std::pair<ScanThreadProc, ScanThreadProc>;
    for (const auto& [scan, count] : {Pair{AnalyzeThreadProc, CountFilesThreadProc},
                                      Pair{AnalyzeParallelThreadProc, CountFilesParallelThreadProc}}) {
        CItemRoot root(t.path());
        CAnalyContext context(platform::NameToQString(t.path()));
        context.m_Root = &root;
        context.m_StartFolder = root.m_RootFolder;
        context.Cancel();
        scan(&context);
        EXPECT_TRUE(root.m_RootFolder->m_Folders.empty());
        EXPECT_EQ(root.m_RootFolder->m_FolderCount.load(), 0);
        EXPECT_LE(root.m_RootFolder->m_FileCount.load(), 1u);
        count(&context);
        EXPECT_LE(context.m_TotalFiles.load(), 1);
    }
}

// Totals grow with every node, so they are right at every moment, and the
// tree holds its files in listing order below each folder.
TEST(SerialWalk, TreeShapeAndLevels) {
    TempDir t;
    t.write("a/b/c/f", "1");
    t.write("a/g", "22");
    const Scanned s = Scan(t.path());
    EXPECT_EQ(s.top()->GetLevel(), 0);
    EXPECT_EQ(std::string(s.top()->GetNameBytes()), t.path());
    EXPECT_EQ(Folder(s.top(), "a/b/c")->GetLevel(), 3);
    EXPECT_EQ(Folder(s.top(), "a/b/c")->GetFullPathBytes(), t.path() + "/a/b/c");
    EXPECT_EQ(s.top()->m_Size.load(), 3u);
    // The walk's times are those the plain node constructor would give.
    platform::CFindData fd;
    ASSERT_EQ(platform::StatPath(t / "a/g", fd), 0);
    const CItemFile* g = File(s.top(), "a/g");
    EXPECT_EQ(g->GetLastWriteTime(), NodeTimeOf(fd.lastWrite));
    EXPECT_EQ(g->GetCreationTime(), NodeTimeOf(fd.creation));
    EXPECT_EQ(g->GetLastAccessTime(), NodeTimeOf(fd.lastAccess));
    ASSERT_EQ(platform::StatPath(t / "a/b", fd), 0);
    EXPECT_EQ(Folder(s.top(), "a/b")->GetLastWriteTime(), NodeTimeOf(fd.lastWrite));
    EXPECT_EQ(ExpectConsistentTotals(s.top()), 4u);
}
