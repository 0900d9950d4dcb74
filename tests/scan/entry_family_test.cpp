// The scan family: the member the four flags pick, and the flags of a scan
// taken from its context and the scan filter.
#include "ScanTestSupport.h"
#include "TreeCompare.h"

#include <gtest/gtest.h>

#include <set>

using namespace scantest;

TEST(EntryFamily, PickRule) {
    struct Row {
        bool parallel, owner, filter;
        ScanThreadProc scan, rescan, count, recount;
    };
    // The family's tables: parallel, owner, filter decide the row; re-analysis the column.
    const Row rows[] = {
        {false, false, false, AnalyzeThreadProc, ReanalyzeThreadProc, CountFilesThreadProc,
         ReanalyzeCountFilesThreadProc},
        {false, false, true, AnalyzeFilterThreadProc, ReanalyzeFilterThreadProc, CountFilesFilterThreadProc,
         ReanalyzeCountFilesFilterThreadProc},
        // One serial re-analysis count serves both owner settings.
        {false, true, false, AnalyzeOwnerThreadProc, ReanalyzeOwnerThreadProc, CountFilesOwnerThreadProc,
         ReanalyzeCountFilesThreadProc},
        {false, true, true, AnalyzeOwnerFilterThreadProc, ReanalyzeOwnerFilterThreadProc,
         CountFilesOwnerFilterThreadProc, ReanalyzeCountFilesOwnerFilterThreadProc},
        {true, false, false, AnalyzeParallelThreadProc, ReanalyzeParallelThreadProc,
         CountFilesParallelThreadProc, ReanalyzeCountFilesParallelThreadProc},
        {true, false, true, AnalyzeParallelFilterThreadProc, ReanalyzeParallelFilterThreadProc,
         CountFilesParallelFilterThreadProc, ReanalyzeCountFilesParallelFilterThreadProc},
        {true, true, false, AnalyzeParallelOwnerThreadProc, ReanalyzeParallelOwnerThreadProc,
         CountFilesParallelOwnerThreadProc, ReanalyzeCountFilesParallelOwnerThreadProc},
        {true, true, true, AnalyzeParallelOwnerFilterThreadProc, ReanalyzeParallelOwnerFilterThreadProc,
         CountFilesParallelOwnerFilterThreadProc, ReanalyzeCountFilesParallelOwnerFilterThreadProc},
    };
    std::set<ScanThreadProc> scans, counts;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.parallel << r.owner << r.filter);
        EXPECT_EQ(PickScanThreadProc({r.parallel, r.owner, r.filter, false}), r.scan);
        EXPECT_EQ(PickScanThreadProc({r.parallel, r.owner, r.filter, true}), r.rescan);
        EXPECT_EQ(PickCountThreadProc({r.parallel, r.owner, r.filter, false}), r.count);
        EXPECT_EQ(PickCountThreadProc({r.parallel, r.owner, r.filter, true}), r.recount);
        scans.insert({r.scan, r.rescan});
        counts.insert({r.count, r.recount});
    }
    EXPECT_EQ(scans.size(), 16u);
    EXPECT_EQ(counts.size(), 15u);
    std::set<ScanThreadProc> all(scans);
    all.insert(counts.begin(), counts.end());
    EXPECT_EQ(all.size(), 31u);
}

// Owner and re-analysis come from the context (the creator sets the owner
// flag only where the volume keeps owners), the filter from g_ScanFilter as
// the drive-selection dialog last wrote it, parallel from the caller.
TEST(EntryFamily, FlagsOfAScan) {
    CAnalyContext context(QStringLiteral("/"));
    CScanFilter filter;
    WithScanFilter(filter, [&] {
        const CScanFlags none = ScanFlagsOf(context, false);
        EXPECT_FALSE(none.parallel || none.owner || none.filter || none.reanalyze);
        EXPECT_EQ(PickScanThreadProc(none), AnalyzeThreadProc);
    });
    filter.m_Enable = 1;
    context.m_Owner = 1;
    context.m_Reanalyze = 1;
    WithScanFilter(filter, [&] {
        const CScanFlags all = ScanFlagsOf(context, true);
        EXPECT_TRUE(all.parallel && all.owner && all.filter && all.reanalyze);
        EXPECT_EQ(PickScanThreadProc(all), ReanalyzeParallelOwnerFilterThreadProc);
        EXPECT_EQ(PickCountThreadProc(ScanFlagsOf(context, false)), ReanalyzeCountFilesOwnerFilterThreadProc);
    });
}
