// The folder-size ranking and the empty folders over trees built in memory:
// the own files alone decide a folder's place (never its subtree), the start
// folder is never ranked and its files count nowhere, equal sizes go by the
// greater path at the cut and in the order, the count (0, larger than the
// folders, negative), the total of every folder ranked or not, stopping, and
// the display sorts with their keys made once agreeing with the predicates;
// the two empty-folder rules, and that only folders the walk listed and found
// empty are empty folders.
#include "analysis/AnalysisListOrder.h"
#include "analysis/EmptyFolders.h"
#include "analysis/FolderRanking.h"
#include "model/ColumnIds.h"
#include "model/FilterItemFolder.h"
#include "model/ResultFile.h"
#include "scan/ScanTestSupport.h"
#include "support/TempDir.h"
#include "views/SortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace sorttest;

namespace {

Names Paths(const std::vector<CItemFolder*>& folders) {
    Names out;
    for (const CItemFolder* f : folders)
        out.push_back(f->GetFullPathBytes());
    return out;
}

// /r holds a file of its own (never ranked) and:
//   big/      two files, 300 in all, and deep/ below it with 50
//   zero/     no files, but sub/ below it with 1000 (sub ranks, zero by 0)
//   tie1/ tie2/ 50 each, tying with deep
struct Tree {
    CItemRoot root{"/r"};
    CItemFolder *r, *big, *deep, *zero, *sub, *tie1, *tie2;
    Tree() {
        r = root.m_RootFolder;
        AddFile(r, "own", 99999);
        big = AddFolder(r, "big");
        zero = AddFolder(r, "zero");
        tie1 = AddFolder(r, "tie1");
        tie2 = AddFolder(r, "tie2");
        deep = AddFolder(big, "deep");
        sub = AddFolder(zero, "sub");
        AddFile(big, "a", 100);
        AddFile(big, "b", 200);
        AddFile(deep, "c", 50);
        AddFile(sub, "d", 1000);
        AddFile(tie1, "e", 50);
        AddFile(tie2, "f", 50);
    }
};

} // namespace

TEST(FolderRanking, OwnFilesDecideAndEqualSizesGoByTheGreaterPath) {
    Tree t;
    const CFolderRanking all = RankFolders(*t.r, 500);
    EXPECT_FALSE(all.m_Stopped);
    EXPECT_EQ(Paths(all.m_Folders),
              (Names{"/r/zero/sub", "/r/big", "/r/tie2", "/r/tie1", "/r/big/deep", "/r/zero"}));
    EXPECT_EQ(all.m_Total, uint64_t(1450)); // the start folder's own file is left out
    // The order is the ranking keys' order.
    EXPECT_TRUE(std::is_sorted(all.m_Folders.begin(), all.m_Folders.end(), CompareDirRankKeys));

    // A cut in the middle of the three folders of 50: the greater paths stay;
    // the total still counts every folder.
    const CFolderRanking cut = RankFolders(*t.r, 4);
    EXPECT_EQ(Paths(cut.m_Folders), (Names{"/r/zero/sub", "/r/big", "/r/tie2", "/r/tie1"}));
    EXPECT_EQ(cut.m_Total, uint64_t(1450));

    // Count 0 lists nothing, a count read from a negative setting everything.
    const CFolderRanking none = RankFolders(*t.r, 0);
    EXPECT_TRUE(none.m_Folders.empty());
    EXPECT_EQ(none.m_Total, uint64_t(1450));
    EXPECT_EQ(RankFolders(*t.r, uint32_t(-1)).m_Folders.size(), size_t(6));

    // A folder without subfolders ranks nothing, whatever its own files.
    const CFolderRanking leaf = RankFolders(*t.sub, 500);
    EXPECT_TRUE(leaf.m_Folders.empty());
    EXPECT_EQ(leaf.m_Total, uint64_t(0));
}

TEST(FolderRanking, FoldersWithoutFilesKeepTheGreatestPathsAtTheCut) {
    CItemRoot root("/r");
    std::vector<CItemFolder*> made;
    for (const char* name : {"b", "d", "a", "c", "e"})
        made.push_back(AddFolder(root.m_RootFolder, name));
    AddFolder(made[0], "x"); // a reparse-like deeper folder is collected too
    const CFolderRanking r = RankFolders(*root.m_RootFolder, 3);
    EXPECT_EQ(Paths(r.m_Folders), (Names{"/r/e", "/r/d", "/r/c"}));
    EXPECT_EQ(RankFolders(*root.m_RootFolder, 500).m_Folders.size(), size_t(6));
}

TEST(FolderRanking, TheTickCanStopTheWalk) {
    CItemRoot root("/r");
    for (unsigned i = 0; i < 3000; ++i)
        AddFolder(root.m_RootFolder, Numbered("f", i));
    int ticks = 0;
    const CFolderRanking kept = RankFolders(*root.m_RootFolder, 10, [&] { return ++ticks < 100; });
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(kept.m_Folders.size(), size_t(10));
    const CFolderRanking stopped = RankFolders(*root.m_RootFolder, 10, [] { return false; });
    EXPECT_TRUE(stopped.m_Stopped);
    EXPECT_TRUE(stopped.m_Folders.empty());
    EXPECT_EQ(stopped.m_Total, uint64_t(0));
}

// The display sorts make their keys once; the order is the predicates'.
TEST(FolderRanking, DisplaySortsGiveThePredicatesOrder) {
    CItemRoot root("/r");
    auto* p = AddFolder(root.m_RootFolder, "p");
    auto* q = AddFolder(root.m_RootFolder, "q");
    auto* pz = AddFolder(p, "z");
    AddFile(p, "1", 30, 4096);
    AddFile(q, "1", 10, 8192);
    AddFile(q, "2", 20, 0);
    AddFile(pz, "1", 30, 4096);
    SetTimes(p, d2, d1, d1);
    SetTimes(q, d1, d1, d1);
    SetTimes(pz, d1, kNull, d2);
    p->SetOwner("x");
    q->SetOwner("x");
    const std::vector<CItemFolder*> rows{q, pz, p};
    CheckColumns(rows, CompareDirRankItems, SortDirRankItems,
                 {
                     {COL_DIRRNK_NAME, {"p", "z", "q"}},
                     {COL_DIRRNK_GRAPH, {"p", "z", "q"}}, // 30 and 30 by path, then 30
                     {COL_DIRRNK_SIZE, {"p", "z", "q"}},
                     {COL_DIRRNK_DISKSIZE, {"p", "z", "q"}},
                     {COL_DIRRNK_FILES, {"p", "z", "q"}},
                     {COL_DIRRNK_MODIFIED, {"z", "q", "p"}},
                     {COL_DIRRNK_OWNER, {"z", "p", "q"}},
                     {COL_DIRRNK_CREATED, {"p", "q", "z"}},
                     {COL_DIRRNK_ACCESSED, {"p", "q", "z"}},
                 });
    CheckColumns(rows, CompareEmptyFolderItems, SortEmptyFolderItems,
                 {
                     {COL_EMPTY_NAME, {"p", "z", "q"}},
                     {COL_EMPTY_MODIFIED, {"z", "q", "p"}},
                     {COL_EMPTY_OWNER, {"z", "p", "q"}},
                     {COL_EMPTY_CREATED, {"p", "q", "z"}},
                     {COL_EMPTY_ACCESSED, {"p", "q", "z"}},
                 });
    // A column out of range leaves the rows as they are.
    for (int column : {-1, int(COL_DIRRNK_COUNT)}) {
        std::vector<CItemFolder*> v = rows;
        SortDirRankItems(v, {column, true});
        EXPECT_EQ(v, rows);
    }

    // Rows with many equal keys and odd dates: sorted for every column.
    OddRows odd;
    for (int column = 0; column < COL_DIRRNK_COUNT; ++column)
        for (bool ascending : {true, false}) {
            std::vector<CItemFolder*> v = odd.folders;
            SortDirRankItems(v, {column, ascending});
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(),
                                       std::bind_front(CompareDirRankItems, CSortState{column, ascending})))
                << "column " << column;
            if (column < COL_EMPTY_COUNT) {
                v = odd.folders;
                SortEmptyFolderItems(v, {column, ascending});
                EXPECT_TRUE(
                    std::is_sorted(v.begin(), v.end(),
                                   std::bind_front(CompareEmptyFolderItems, CSortState{column, ascending})))
                    << "empty, column " << column;
            }
        }
}

TEST(EmptyFolders, TheTwoRules) {
    CItemRoot root("/r");
    CItemFolder* r = root.m_RootFolder;
    // only/ holds nothing but the empty inner/; deep/ has its files only
    // further down; leaf/ is empty; full/ has a file.
    auto* only = AddFolder(r, "only");
    auto* inner = AddFolder(only, "inner");
    auto* deep = AddFolder(r, "deep");
    auto* d1f = AddFolder(deep, "a");
    auto* d2e = AddFolder(deep, "b");
    auto* d2e1 = AddFolder(d2e, "c");
    auto* leaf = AddFolder(r, "leaf");
    auto* full = AddFolder(r, "full");
    AddFile(d1f, "x", 1);
    AddFile(full, "y", 0); // a file of size 0 is a file
    AddFile(r, "z", 5);

    const struct {
        bool noFileBelow;
        std::vector<CItemFolder*> want;
    } cases[] = {
        {false, {inner, d2e1, leaf}},
        {true, {only, d2e, leaf}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Paths(CollectEmptyFolders(*r, c.noFileBelow)), Paths(c.want)) << c.noFileBelow;
    }
    // The start folder is tested like any other.
    EXPECT_EQ(CollectEmptyFolders(*leaf, false), std::vector<CItemFolder*>{leaf});
    EXPECT_EQ(CollectEmptyFolders(*only, true), std::vector<CItemFolder*>{only});
    EXPECT_EQ(CollectEmptyFolders(*only, false), std::vector<CItemFolder*>{inner});
    EXPECT_TRUE(CollectEmptyFolders(*full, false).empty());
}

TEST(EmptyFolders, AVeryDeepChainNeedsNoRecursion) {
    CItemRoot root("/r");
    CItemFolder* f = root.m_RootFolder;
    for (int i = 0; i < 3000; ++i)
        f = new CItemFolder(0, "d", &root, (i + 1) & FOLDERFLAG_LEVEL_MASK, nullptr, f);
    const std::vector<CItemFolder*> found = CollectEmptyFolders(*root.m_RootFolder, false);
    ASSERT_EQ(found.size(), size_t(1));
    EXPECT_EQ(found.front(), f);
    EXPECT_EQ(CollectEmptyFolders(*root.m_RootFolder, true), std::vector<CItemFolder*>{root.m_RootFolder});
    EXPECT_EQ(RankFolders(*root.m_RootFolder, 5).m_Folders.size(), size_t(5));
}

// What the walk did not list whole is not known to be empty: not itself, and
// by the second rule not a folder above it either (its other subfolders
// still are); a folder listed for the summary only holds counts, not its
// contents. The mirror of a name filter takes its real folder's mark.
TEST(EmptyFolders, FoldersNotListedWholeAreNotKnownEmpty) {
    CItemRoot root("/r");
    CItemFolder* r = root.m_RootFolder;
    AddFile(r, "z", 5);
    // closed/ could not be read; links/ holds a link the walk did not enter
    // and a truly empty folder; summed/ kept only its counts.
    auto* closed = AddFolder(r, "closed", {.flags = FOLDERFLAG_UNLISTED});
    auto* links = AddFolder(r, "links");
    AddFolder(links, "x11", {.flags = FOLDERFLAG_REPARSE | FOLDERFLAG_UNLISTED});
    auto* quiet = AddFolder(links, "quiet");
    auto* summed = AddFolder(r, "summed");
    summed->m_FolderCount = 2;
    auto* empty = AddFolder(r, "empty");

    const struct {
        bool noFileBelow;
        std::vector<CItemFolder*> want;
    } cases[] = {
        {false, {quiet, empty}},
        {true, {quiet, summed, empty}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths(CollectEmptyFolders(*r, c.noFileBelow)), Paths(c.want)) << c.noFileBelow;
    EXPECT_TRUE(CollectEmptyFolders(*closed, true).empty());

    std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(root, QStringLiteral("*.none")));
    std::vector<std::string> mirrored;
    for (const CItemFolder* f : CollectEmptyFolders(*mirror->m_RootFolder, false))
        mirrored.push_back(f->GetFullPathBytes());
    EXPECT_EQ(mirrored, Paths({quiet, empty}));
}

// Over a real walk, serial and parallel: a folder that cannot be read (it
// holds a file), a link into the analysed folder (as /usr/bin/X11 is one to
// /usr/bin) and a link that leads back above itself all stay as empty nodes,
// but only the folders listed and found empty are empty folders; an opened
// result file gives the same answer. Below the level limit nothing is known.
TEST(EmptyFolders, OnlyWhatTheWalkListedAndFoundEmpty) {
    TempDir t;
    t.write("bin/tool", "x");
    t.symlink(t / "bin", "bin/X11");
    t.symlink("..", "bin/up");
    t.mkdir("empty");
    t.mkdir("outer/inner");
    t.write("closed/secret", "xyz");
    ASSERT_EQ(chmod((t / "closed").c_str(), 0), 0);
    const std::string base = t.path();
    auto found = [&](CItemFolder* top, bool noFileBelow) {
        std::vector<std::string> paths;
        for (const CItemFolder* f : CollectEmptyFolders(*top, noFileBelow))
            paths.push_back(f->GetFullPathBytes().substr(base.size()));
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    const std::vector<std::string> off{"/empty", "/outer/inner"}, on{"/empty", "/outer"};
    for (ScanThreadProc entry : {AnalyzeThreadProc, AnalyzeParallelThreadProc}) {
        SCOPED_TRACE(entry == AnalyzeThreadProc ? "serial" : "parallel");
        scantest::Scanned s;
        const bool ran = scantest::RunWithoutDacOverride([&] { s = scantest::Scan(base, {}, entry); });
        if (!ran) {
            chmod((t / "closed").c_str(), 0755);
            GTEST_SKIP()
                << "this thread could not give up CAP_DAC_OVERRIDE, so no folder is unreadable to it";
        }
        CItemFolder* top = s.root->m_RootFolder;
        ASSERT_TRUE(scantest::Folder(top, "closed") && scantest::Folder(top, "bin/X11"));
        EXPECT_EQ(found(top, false), off);
        EXPECT_EQ(found(top, true), on);

        const QString saved = QString::fromStdString(t / "saved.dat");
        ASSERT_TRUE(s.root->SaveAs(QString(), saved));
        std::unique_ptr<CItemRoot> opened(model::LoadResultFile(saved, nullptr));
        ASSERT_TRUE(opened);
        EXPECT_EQ(found(opened->m_RootFolder, false), off);
        EXPECT_EQ(found(opened->m_RootFolder, true), on);

        const scantest::Scanned limited = scantest::Scan(base, {1, 0, 0, 0, {}}, entry);
        EXPECT_TRUE(found(limited.root->m_RootFolder, false).empty());
        EXPECT_TRUE(found(limited.root->m_RootFolder, true).empty());
    }
    chmod((t / "closed").c_str(), 0755);
}
