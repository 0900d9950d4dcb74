// Re-analysis of one folder after the disk changed below it: the folder, every
// ancestor and the top folder end with what a fresh scan finds, for all eight
// re-analysis entries (serial and parallel, with and without owners and the
// filter), however often it is repeated; the re-analysis count passes count
// the files it creates. Also run under ThreadSanitizer.
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace scantest;

// (ThreadSanitizer's view of oneTBB: see parallel_walk_tsan_test.cpp, which
// holds the suppressions for the whole test program.)

namespace {

struct Case {
    const char* name;
    ScanThreadProc scan, reanalyze, count;
    bool filter;
};

const Case kCases[] = {
    {"serial", AnalyzeThreadProc, ReanalyzeThreadProc, ReanalyzeCountFilesThreadProc, false},
    {"serial owner", AnalyzeOwnerThreadProc, ReanalyzeOwnerThreadProc, ReanalyzeCountFilesThreadProc, false},
    {"serial filter", AnalyzeFilterThreadProc, ReanalyzeFilterThreadProc, ReanalyzeCountFilesFilterThreadProc,
     true},
    {"serial owner filter", AnalyzeOwnerFilterThreadProc, ReanalyzeOwnerFilterThreadProc,
     ReanalyzeCountFilesOwnerFilterThreadProc, true},
    {"parallel", AnalyzeParallelThreadProc, ReanalyzeParallelThreadProc,
     ReanalyzeCountFilesParallelThreadProc, false},
    {"parallel owner", AnalyzeParallelOwnerThreadProc, ReanalyzeParallelOwnerThreadProc,
     ReanalyzeCountFilesParallelOwnerThreadProc, false},
    {"parallel filter", AnalyzeParallelFilterThreadProc, ReanalyzeParallelFilterThreadProc,
     ReanalyzeCountFilesParallelFilterThreadProc, true},
    {"parallel owner filter", AnalyzeParallelOwnerFilterThreadProc, ReanalyzeParallelOwnerFilterThreadProc,
     ReanalyzeCountFilesParallelOwnerFilterThreadProc, true},
};

int CountBelow(CItemRoot* root, CItemFolder* folder, ScanThreadProc entry) {
    CAnalyContext context(folder->GetFullPath());
    context.m_Root = root;
    context.m_StartFolder = folder;
    context.m_Reanalyze = 1;
    entry(&context);
    return context.m_TotalFiles.load();
}

} // namespace

TEST(Reanalysis, GivesTheTotalsOfAFreshScanInEveryAncestor) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir t;
        MakeComparisonTree(t);
        WithScanFilter(c.filter ? TestFilter() : CScanFilter{}, [&] {
            const Scanned s = Scan(t.path(), {}, c.scan);
            // Files added and removed, a folder added with a subtree, one removed.
            t.write("wide/5/1/added.txt", std::string(777, 'a'));
            t.write("wide/5/1/added.bin", std::string(3, 'a'));
            t.write("wide/5/new/deeper/more.log", std::string(1234, 'b'));
            t.mkdir("wide/5/new/empty");
            ASSERT_EQ(std::remove((t / "wide/5/2/f0.bin").c_str()), 0);
            std::filesystem::remove_all(t / "wide/5/3");
            for (const char* folder : {"wide/5", "wide/5/1", "wide/5"}) {
                SCOPED_TRACE(folder);
                CItemFolder* f = const_cast<CItemFolder*>(Folder(s.top(), folder));
                ASSERT_NE(f, nullptr);
                const int level = f->GetLevel();
                EXPECT_EQ(Reanalyze(s.root.get(), f, c.reanalyze), 0);
                EXPECT_EQ(f->GetLevel(), level);
                platform::CFindData fd;
                ASSERT_EQ(platform::StatPath(t / folder, fd), 0);
                EXPECT_EQ(f->GetLastWriteTime(), NodeTimeOf(fd.lastWrite)) << "times read again";
                // Access times move as folders are listed; everything else must match.
                const Scanned fresh = Scan(t.path(), {}, c.scan);
                ExpectSameTree(fresh.top(), s.top(), {false, true});
                ExpectConsistentTotals(s.top());
                EXPECT_EQ(CountBelow(s.root.get(), f, c.count), int(f->m_FileCount));
            }
        });
    }
}

// A folder with very many entries, re-analysed in parallel, as serially.
TEST(Reanalysis, FolderWithVeryManyEntries) {
    TempDir t;
    MakeBigFolder(t, "top/big");
    t.write("top/other/f.txt", "x");
    const Scanned s = Scan(t.path());
    t.write("top/big/zz_added.txt", "new");
    for (ScanThreadProc entry : {ReanalyzeThreadProc, ReanalyzeParallelThreadProc}) {
        Reanalyze(s.root.get(), const_cast<CItemFolder*>(Folder(s.top(), "top/big")), entry);
        const Scanned fresh = Scan(t.path());
        ExpectSameTree(fresh.top(), s.top(), {false, true});
        EXPECT_EQ(CountBelow(s.root.get(), const_cast<CItemFolder*>(Folder(s.top(), "top/big")),
                             ReanalyzeCountFilesParallelThreadProc),
                  int(Folder(s.top(), "top/big")->m_FileCount));
    }
}
