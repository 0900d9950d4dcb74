// The count pass counts exactly the files that the scan with the same options
// creates, whatever the options; the re-analysis count ignores the level
// limit and the exclusions.
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace scantest;

TEST(CountPass, EqualsTheFilesTheScanCreates) {
    TempDir t;
    MakeMixedTree(t);
    const QStringList exclude{"1" + platform::NameToQString(t / "skip")};
    struct Pair {
        ScanThreadProc scan, count;
    };
    const Pair entries[] = {{AnalyzeThreadProc, CountFilesThreadProc},
                            {AnalyzeOwnerThreadProc, CountFilesOwnerThreadProc},
                            {AnalyzeFilterThreadProc, CountFilesFilterThreadProc},
                            {AnalyzeOwnerFilterThreadProc, CountFilesOwnerFilterThreadProc}};
    int combinations = 0;
    // The filter is read by the filtered members only.
    WithScanFilter(TestFilter(), [&] {
        for (const Pair& entry : entries)
            combinations += ForEachOptionSet(exclude, [&](const Options& o) {
                const Scanned s = Scan(t.path(), o, entry.scan);
                EXPECT_EQ(Count(t.path(), o, entry.count), int(s.top()->m_FileCount));
            });
    });
    EXPECT_EQ(combinations, 4 * 4 * 2 * 2 * 2 * 2);
}

TEST(CountPass, LevelLimit) {
    TempDir t;
    MakeMixedTree(t);
    // Limit 1 without the summary: only the start folder's own files
    // (top.txt and the two file links, the dangling one included).
    EXPECT_EQ(Count(t.path(), {1, 0, 0, 0, {}}), 3);
    // With the summary: every file of the tree, as without a limit.
    EXPECT_EQ(Count(t.path(), {1, 1, 0, 0, {}}), Count(t.path()));
    // start, a/..., skip, skipper, outlink/...; link leads into the tree and is not entered
    EXPECT_EQ(Count(t.path()), 3 + 4 + 1 + 1 + 2);
}

// The count consumes the exclusion entries it meets; the scan after it needs
// the set built again, and then skips the same folders.
TEST(CountPass, ConsumesExclusionsUntilRebuilt) {
    TempDir t;
    MakeMixedTree(t);
    const QString root = platform::NameToQString(t.path());
    const QStringList list{"1" + root + "/skip"};
    CItemRoot tree(t.path());
    CAnalyContext context(root);
    context.m_Root = &tree;
    context.m_StartFolder = tree.m_RootFolder;
    context.m_Exclude.Build(list, root);
    CountFilesThreadProc(&context);
    EXPECT_TRUE(context.m_Exclude.IsEmpty());
    context.m_Exclude.Build(list, root);
    AnalyzeThreadProc(&context);
    EXPECT_EQ(Folder(tree.m_RootFolder, "skip"), nullptr);
    EXPECT_EQ(context.m_TotalFiles.load(), int(tree.m_RootFolder->m_FileCount));
}

// A re-analysis count walks everything below the folder: no level limit, no
// exclusions; with the filter only the files that pass. The folder's
// ancestors count as on the path: a/up, a link to the top folder, is not
// entered, just as the new analysis did not enter it.
TEST(CountPass, Reanalysis) {
    TempDir t;
    MakeMixedTree(t);
    const QString root = platform::NameToQString(t.path());
    const Scanned limited = Scan(t.path(), {1, 0, 0, 0, {}});
    CItemFolder* a = const_cast<CItemFolder*>(Folder(limited.top(), "a"));
    ASSERT_NE(a, nullptr);
    auto count = [&](ScanThreadProc entry, CItemFolder* start) {
        CAnalyContext context(start->GetFullPath());
        context.m_Root = limited.root.get();
        context.m_StartFolder = start;
        context.m_Reanalyze = 1;
        context.m_AnalyCount = 1;
        context.m_Exclude.Build({"1" + root + "/a/b"}, root);
        entry(&context);
        return context.m_TotalFiles.load();
    };
    EXPECT_EQ(count(ReanalyzeCountFilesThreadProc, a), 4);
    const CScanFilter saved = g_ScanFilter;
    g_ScanFilter = CScanFilter{};
    g_ScanFilter.m_Pattern = QStringLiteral("*.txt");
    EXPECT_EQ(count(ReanalyzeCountFilesFilterThreadProc, a), 2);
    EXPECT_EQ(count(ReanalyzeCountFilesOwnerFilterThreadProc, a), 2);
    g_ScanFilter = saved;
}

TEST(CountPass, StartFolderThatCannotBeListed) {
    TempDir t;
    int unlisted = 0;
    EXPECT_EQ(Count(t / "missing", {}, CountFilesThreadProc, &unlisted), 0);
    EXPECT_EQ(unlisted, 1);
}
