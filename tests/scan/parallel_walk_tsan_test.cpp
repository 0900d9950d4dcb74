// The parallel walk builds the tree the serial walk builds, for every
// combination of options, also over a folder with very many entries and with
// few descriptors to spare; its count pass reaches the same total. (Cancels:
// cancel_tsan_test.cpp.) Also run under ThreadSanitizer.
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

using namespace scantest;

namespace {

struct Family {
    const char* name;
    ScanThreadProc serial, parallel, serialCount, parallelCount;
    bool filter;
};

const Family kFamilies[] = {
    {"plain", AnalyzeThreadProc, AnalyzeParallelThreadProc, CountFilesThreadProc,
     CountFilesParallelThreadProc, false},
    {"owner", AnalyzeOwnerThreadProc, AnalyzeParallelOwnerThreadProc, CountFilesOwnerThreadProc,
     CountFilesParallelOwnerThreadProc, false},
    {"filter", AnalyzeFilterThreadProc, AnalyzeParallelFilterThreadProc, CountFilesFilterThreadProc,
     CountFilesParallelFilterThreadProc, true},
    {"owner+filter", AnalyzeOwnerFilterThreadProc, AnalyzeParallelOwnerFilterThreadProc,
     CountFilesOwnerFilterThreadProc, CountFilesParallelOwnerFilterThreadProc, true},
};

} // namespace

TEST(ParallelWalk, SameTreeAsTheSerialWalk) {
    TempDir t;
    MakeComparisonTree(t);
    Scan(t.path()); // the first listing of a folder moves its access time; after it they stay
    const QStringList exclude{"1" + platform::NameToQString(t / "skip"),
                              "1" + platform::NameToQString(t / "wide/3")};
    int combinations = 0;
    for (const Family& family : kFamilies)
        WithScanFilter(family.filter ? TestFilter() : CScanFilter{}, [&] {
            SCOPED_TRACE(family.name);
            combinations += ForEachOptionSet(exclude, [&](const Options& o) {
                const Scanned s = Scan(t.path(), o, family.serial);
                const Scanned p = Scan(t.path(), o, family.parallel);
                EXPECT_EQ(p.unlisted, s.unlisted);
                ExpectSameTree(s.top(), p.top());
                ExpectConsistentTotals(p.top(), o.summary ? o.limit : 0);
                EXPECT_EQ(Count(t.path(), o, family.parallelCount), int(s.top()->m_FileCount));
            });
        });
    EXPECT_EQ(combinations, 4 * 4 * 2 * 2 * 2 * 2);
}

// A folder with very many entries has them statted on several threads; its
// files still come in listing order, and everything else as in the serial
// walk: exclusions (one decided before the statx, by the name alone), the
// cycle, empty-folder removal, the filter, a cancel in the middle.
TEST(ParallelWalk, FolderWithVeryManyEntries) {
    TempDir t;
    t.write("before/x.txt", "x");
    MakeBigFolder(t, "big");
    t.mkdir("big/sub7/empty");
    Scan(t.path());
    struct stat st;
    ASSERT_EQ(stat((t / "big").c_str(), &st), 0);
    ASSERT_GE(st.st_size, 64 * 1024) << "the folder did not grow large enough to be statted in parallel";
    const QStringList exclude{"1" + platform::NameToQString(t / "big/sub507")};
    for (const Family& family : kFamilies)
        WithScanFilter(family.filter ? TestFilter() : CScanFilter{}, [&] {
            for (int noEmpty : {0, 1})
                for (bool excluding : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << family.name << " noEmpty " << noEmpty << " exclude " << excluding);
                    const Options o{0, 0, 0, noEmpty, excluding ? exclude : QStringList{}};
                    const Scanned s = Scan(t.path(), o, family.serial);
                    const Scanned p = Scan(t.path(), o, family.parallel);
                    ASSERT_NE(Folder(p.top(), "big"), nullptr);
                    EXPECT_EQ(Folder(p.top(), "big/sub507") == nullptr, excluding);
                    ExpectSameTree(s.top(), p.top());
                    ExpectConsistentTotals(p.top());
                    EXPECT_EQ(Count(t.path(), o, family.parallelCount), int(s.top()->m_FileCount));
                }
        });
    // A cancel while the entries are being statted: consistent, and short.
    for (int attempt = 0; attempt < 5; ++attempt) {
        CItemRoot root(t.path());
        CAnalyContext context(platform::NameToQString(t.path()));
        context.m_Root = &root;
        context.m_StartFolder = root.m_RootFolder;
        std::thread scan([&] { AnalyzeParallelThreadProc(&context); });
        std::this_thread::sleep_for(std::chrono::microseconds(200 * attempt));
        context.Cancel();
        scan.join();
        ExpectConsistentTotals(root.m_RootFolder);
    }
}

// With few descriptors to spare, most listed folders give theirs back at once
// and their subfolders open them again through checked chains from a folder
// above that kept one: the tree is the same.
TEST(ParallelWalk, FewDescriptors) {
    TempDir t;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 3; ++k)
                t.write(std::to_string(i) + "/" + std::to_string(j) + "/" + std::to_string(k) + "/f",
                        std::string(size_t(i + j + k), 'f'));
    Scan(t.path()); // the first listing moves the folders' access times
    const Scanned s = Scan(t.path());
    FdLimit limit(128);
    ASSERT_TRUE(limit.Set());
    for (int run = 0; run < 3; ++run) {
        const Scanned p = Scan(t.path(), {}, AnalyzeParallelThreadProc);
        EXPECT_EQ(p.unlisted, 0);
        ExpectSameTree(s.top(), p.top());
    }
}

// A start folder without subfolders: no task runs, and the tree is the serial one.
TEST(ParallelWalk, StartFolderWithoutSubfolders) {
    TempDir t;
    t.write("a", "1");
    t.write("b", "22");
    Scan(t.path()); // the first listing moves the folder's access time
    const Scanned s = Scan(t.path());
    const Scanned p = Scan(t.path(), {}, AnalyzeParallelThreadProc);
    ExpectSameTree(s.top(), p.top());
    const Scanned none = Scan(t / "missing", {}, AnalyzeParallelThreadProc);
    EXPECT_EQ(none.unlisted, 1);
    EXPECT_TRUE(none.top()->m_Files.empty());
}

// Empty-folder removal while siblings are still walked: every ancestor loses
// exactly the removed folders, and no sibling's addition is lost.
TEST(ParallelWalk, EmptyFolderRemovalAmongBusySiblings) {
    TempDir t;
    for (int i = 0; i < 24; ++i) {
        const std::string top = "t" + std::to_string(i);
        if (i % 3 == 0) {
            t.mkdir(top + "/e1/e2/e3");
            t.mkdir(top + "/e4");
        } else {
            for (int k = 0; k < 6; ++k)
                t.write(top + "/s/f" + std::to_string(k), std::string(size_t(k + i), 'x'));
            t.mkdir(top + "/s/empty");
        }
    }
    Scan(t.path()); // the first listing of a folder moves its access time; after it they stay
    for (int run = 0; run < 4; ++run) {
        const Scanned s = Scan(t.path(), {0, 0, 0, 1, {}});
        const Scanned p = Scan(t.path(), {0, 0, 0, 1, {}}, AnalyzeParallelThreadProc);
        ExpectSameTree(s.top(), p.top());
        EXPECT_EQ(p.top()->m_FolderCount.load(), 16 * 2);
        EXPECT_EQ(p.top()->m_FileCount.load(), 16u * 6);
        ExpectConsistentTotals(p.top());
    }
}
