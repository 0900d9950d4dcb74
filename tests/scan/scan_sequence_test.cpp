// The scan sequence over real folders, serial and parallel: its stages in
// order, a cancel in the count pass ending it before any scan, the
// exclusions built again for the scan after the count pass used them up, and
// the unreadable folders the context reports being the scan's alone.
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#include "scan/ScanSequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

using namespace scantest;

namespace {

struct SequenceRun {
    std::unique_ptr<CItemRoot> root;
    ScanSequenceEnd end = ScanSequenceEnd::Completed;
    std::vector<ScanStage> stages;
    int total = 0;          // the count pass's files
    int clusterSize = 0;    // prepared by the sequence
    int unlisted = 0;       // what the context says at the end
    int countUnlisted = -1; // what it said when the count pass ended
    const CItemFolder* top() const { return root->m_RootFolder; }
};

// One run over path as the progress dialog prepares it; cancelAt: the stage
// at which the callback cancels; atCounted: what the callback does once the
// count pass has ended (between the two walks).
SequenceRun RunSequence(const std::string& path, bool countFirst, bool parallel,
                        const QStringList& exclude = {}, std::optional<ScanStage> cancelAt = std::nullopt,
                        const std::function<void()>& atCounted = {}) {
    SequenceRun run;
    run.root = std::make_unique<CItemRoot>(path);
    CAnalyContext context(platform::NameToQString(path));
    context.m_Root = run.root.get();
    context.m_StartFolder = run.root->m_RootFolder;
    CScanOptions options;
    options.m_Exclude = !exclude.isEmpty();
    options.m_ExcludeFolders = exclude;
    PrepareScanContext(context, options, SCANPREP_OPTIONS | SCANPREP_EXCLUSIONS);
    run.end = RunScanSequence(context, options, countFirst, parallel, [&](ScanStage stage, CAnalyContext& c) {
        run.stages.push_back(stage);
        if (stage == ScanStage::CountEnd)
            run.countUnlisted = c.m_UnlistedFolders.load();
        if (stage == ScanStage::Counted && atCounted)
            atCounted();
        if (cancelAt && stage == *cancelAt)
            c.Cancel();
    });
    run.total = context.m_TotalFiles.load();
    run.clusterSize = context.m_ClusterSize;
    run.unlisted = context.m_UnlistedFolders.load();
    return run;
}

using S = ScanStage;
const std::vector<ScanStage> kCountAndScan = {S::CountStart, S::CountEnd, S::Counted, S::ScanStart,
                                              S::ScanEnd};
const std::vector<ScanStage> kScanOnly = {S::ScanStart, S::ScanEnd};

} // namespace

TEST(ScanSequence, StagesInOrderAndTheCountMatchesTheScan) {
    TempDir t;
    MakeComparisonTree(t);
    for (bool parallel : {false, true}) {
        for (bool countFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "parallel " << parallel << ", count first " << countFirst);
            const SequenceRun run = RunSequence(t.path(), countFirst, parallel);
            EXPECT_EQ(run.end, ScanSequenceEnd::Completed);
            EXPECT_EQ(run.stages, countFirst ? kCountAndScan : kScanOnly);
            EXPECT_GT(run.clusterSize, 0);
            EXPECT_GT(run.top()->m_FileCount.load(), 0u);
            EXPECT_EQ(run.total, countFirst ? int(run.top()->m_FileCount.load()) : 0);
            ExpectConsistentTotals(run.top());
        }
    }
}

TEST(ScanSequence, CancelInTheCountPassStopsBeforeTheScan) {
    TempDir t;
    MakeComparisonTree(t);
    struct Case {
        ScanStage cancelAt;
        ScanSequenceEnd end;
        std::vector<ScanStage> stages;
    } const cases[] = {
        {S::CountStart, ScanSequenceEnd::CountStopped, {S::CountStart, S::CountEnd}},
        {S::CountEnd, ScanSequenceEnd::CountStopped, {S::CountStart, S::CountEnd}},
        // Once counted, a cancel stops the scan as soon as it starts: its
        // tree stays consistent.
        {S::Counted, ScanSequenceEnd::ScanStopped, kCountAndScan},
        {S::ScanStart, ScanSequenceEnd::ScanStopped, kCountAndScan},
    };
    for (bool parallel : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "parallel " << parallel << ", cancel at " << int(c.cancelAt));
            const SequenceRun run = RunSequence(t.path(), true, parallel, {}, c.cancelAt);
            EXPECT_EQ(run.end, c.end);
            EXPECT_EQ(run.stages, c.stages);
            ExpectConsistentTotals(run.top());
            if (c.end == ScanSequenceEnd::CountStopped) {
                // The tree is the empty start folder it was handed in as.
                EXPECT_EQ(run.top()->m_FileCount.load(), 0u);
                EXPECT_EQ(run.top()->m_FolderCount.load(), 0);
                EXPECT_TRUE(run.top()->m_Folders.empty());
            }
        }
    }
}

// The count pass takes each excluded folder out of the set once it meets it;
// the scan after it excludes the same folders.
TEST(ScanSequence, ScanAfterTheCountExcludesTheSameFolders) {
    TempDir t;
    t.write("keep/a.txt", "aa");
    t.write("skip/b.txt", "bbb");
    t.write("skip/deeper/c.txt", "c");
    t.write("top.txt", "t");
    const QStringList exclude{"1" + platform::NameToQString(t / "skip")};
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(testing::Message() << "parallel " << parallel);
        const SequenceRun run = RunSequence(t.path(), true, parallel, exclude);
        EXPECT_EQ(run.end, ScanSequenceEnd::Completed);
        EXPECT_EQ(run.total, 2);
        EXPECT_EQ(run.top()->m_FileCount.load(), 2u);
        EXPECT_EQ(FolderNames(run.top()), std::vector<std::string>{"keep"});
    }
}

// Whatever the count pass could not read, the context reports what the scan
// could not: a start folder missing for both walks counts once, and one that
// appears between them not at all.
TEST(ScanSequence, UnreadableFoldersAreTheScans) {
    TempDir t;
    const std::string path = t / "later";
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(testing::Message() << "parallel " << parallel);
        const SequenceRun missing = RunSequence(path, true, parallel);
        EXPECT_EQ(missing.countUnlisted, 1);
        EXPECT_EQ(missing.unlisted, 1);

        const SequenceRun appeared =
            RunSequence(path, true, parallel, {}, std::nullopt, [&t] { t.write("later/x.txt", "x"); });
        EXPECT_EQ(appeared.countUnlisted, 1);
        EXPECT_EQ(appeared.unlisted, 0);
        EXPECT_EQ(appeared.end, ScanSequenceEnd::Completed);
        EXPECT_EQ(appeared.top()->m_FileCount.load(), 1u);
        std::filesystem::remove_all(path);
    }
}
