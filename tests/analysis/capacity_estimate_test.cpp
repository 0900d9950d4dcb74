// The capacity estimate over trees built in memory: the size a file takes at
// a cluster size (empty files, exact multiples, sizes near the 64-bit limit),
// the add protocol (depth-first order, a file listed once however often it is
// named, within one add or across adds, in any order, an add that is
// stopped), excluded rows and a change of cluster size keeping the totals
// right, rows leaving, the sort with the texts ranked once agreeing with its
// predicate; and the settings bar's arithmetic (slider steps, the disk's
// capacity from digits).
#include "analysis/AnalysisListOrder.h"
#include "analysis/CapacityEstimate.h"
#include "model/ColumnIds.h"
#include "model/SettingsRecords.h"
#include "views/SortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using testtree::AddFile;
using testtree::AddFolder;
using N = std::vector<std::string>;

constexpr uint64_t KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB, TiB = 1024 * GiB;

N Names(const CCapacityEstimate& e) {
    N names;
    for (const CItemFileCapacity* r : e.Rows())
        names.emplace_back(r->m_File->GetNameBytes());
    return names;
}

N Names(const std::vector<CItemFile*>& files) {
    N names;
    for (const CItemFile* f : files)
        names.emplace_back(f->GetNameBytes());
    return names;
}

// /t: a (1000), folder s with b (5000) and s/deep with c (4097); folder e
// empty; z (0) at the end of /t.
struct Tree {
    CItemRoot root{"/t"};
    CItemFolder* top = root.m_RootFolder;
    CItemFile* a = AddFile(top, "a", 1000);
    CItemFolder* s = AddFolder(top, "s");
    CItemFile* b = AddFile(s, "b", 5000);
    CItemFolder* deep = AddFolder(s, "deep");
    CItemFile* c = AddFile(deep, "c", 4097);
    CItemFolder* e = AddFolder(top, "e");
    CItemFile* z = AddFile(top, "z", 0);
};

const CSortState kByName{COL_FILEX_NAME, true};

} // namespace

TEST(CapacityEstimate, SizeOnDiskIsWholeClustersOfTheLogicalSize) {
    const struct {
        uint64_t size;
        uint32_t cluster;
        uint64_t want;
    } cases[] = {
        {0, 4096, 0},
        {0, 512, 0},
        {1, 4096, 4096},
        {1, 512, 512},
        {4096, 4096, 4096},
        {4097, 4096, 8192},
        {8192, 4096, 8192},
        {1000, 0, 0},
        {10240, 10240, 10240},
        {10241, 10240, 20480},
        {5 * GiB + 1, 512, 5 * GiB + 512},
        {UINT64_MAX - 100, 4096, UINT64_MAX}, // would wrap: the largest value instead
        {UINT64_MAX, 1, UINT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CItemFileCapacity::DiskSizeFor(c.size, c.cluster), c.want) << c.size << " / " << c.cluster;

    // A compressed file is estimated from its size, not from what the disk holds now.
    CItemRoot root("/r");
    CItemFile* packed = AddFile(root.m_RootFolder, "packed", 10000, {.disk = 100, .compressed = true});
    CCapacityEstimate estimate(4096);
    estimate.BeginAdd();
    estimate.AddFile(*packed);
    ASSERT_TRUE(estimate.EndAdd(kByName));
    EXPECT_EQ(estimate.Row(0)->m_DiskSize, 12288u);
    EXPECT_EQ(estimate.Target().m_DiskSize, 12288u);
}

TEST(CapacityEstimate, AddsFilesDepthFirstAndListsEachOnce) {
    Tree t;
    CCapacityEstimate estimate(4096);
    const CSortState unsorted{-1, true}; // keeps the order of the add
    // A whole subtree: its own files, then each subfolder depth first; empty
    // folders add nothing.
    estimate.BeginAdd();
    EXPECT_TRUE(estimate.AddFolderFiles(*t.top, true));
    ASSERT_TRUE(estimate.EndAdd(unsorted));
    EXPECT_EQ(Names(estimate), (N{"a", "z", "b", "c"}));
    EXPECT_EQ(Names(estimate.AddedFiles()), (N{"a", "z", "b", "c"}));
    EXPECT_EQ(estimate.TotalSize(), 1000u + 5000 + 4097);
    EXPECT_EQ(estimate.Target().m_DiskSize, 4096u + 0 + 8192 + 8192);
    EXPECT_EQ(estimate.Target().m_Count, 4);

    // The same folder again, and a file twice in one add: no new row, and
    // the add names exactly those files (each once).
    estimate.BeginAdd();
    estimate.AddFolderFiles(*t.s, true);
    estimate.AddFile(*t.b);
    ASSERT_TRUE(estimate.EndAdd(unsorted));
    EXPECT_EQ(estimate.Count(), 4u);
    EXPECT_EQ(Names(estimate.AddedFiles()), (N{"b", "c"}));
    EXPECT_EQ(estimate.TotalSize(), 10097u);

    // A folder's own files only; a new file with listed ones.
    AddFile(t.s, "d", 10);
    estimate.BeginAdd();
    estimate.AddFolderFiles(*t.s, false);
    ASSERT_TRUE(estimate.EndAdd(unsorted));
    EXPECT_EQ(Names(estimate), (N{"a", "z", "b", "c", "d"}));
    EXPECT_EQ(Names(estimate.AddedFiles()), (N{"b", "d"}));

    // Nothing is added outside an add.
    EXPECT_FALSE(estimate.AddFile(*t.a));
    EXPECT_FALSE(estimate.AddFolderFiles(*t.top, true));
    EXPECT_FALSE(estimate.EndAdd(unsorted));
}

TEST(CapacityEstimate, AStoppedAddTouchesNothingMore) {
    Tree t;
    CCapacityEstimate estimate(512);
    int ticks = 0;
    auto stopAtTwo = [&ticks] { return ++ticks < 2; };
    estimate.BeginAdd();
    EXPECT_FALSE(estimate.AddFolderFiles(*t.top, true, stopAtTwo));
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(estimate.Count(), 2u);
    // The end of an add that is stopped there leaves the rows unsorted.
    ticks = 0;
    EXPECT_FALSE(estimate.EndAdd(CSortState{COL_FILEX_SIZE, false}, stopAtTwo));
    EXPECT_EQ(Names(estimate), (N{"a", "z"}));
}

TEST(CapacityEstimate, ExcludedRowsAndClusterChangesKeepTheTotals) {
    Tree t;
    CCapacityEstimate estimate(4096);
    estimate.BeginAdd();
    estimate.AddFolderFiles(*t.top, true);
    ASSERT_TRUE(estimate.EndAdd(kByName)); // a, b, c, z
    ASSERT_EQ(Names(estimate), (N{"a", "b", "c", "z"}));
    // Excluding b and c: they leave the target, not the total.
    EXPECT_TRUE(estimate.SetIncluded(1, false));
    EXPECT_TRUE(estimate.SetIncluded(2, false));
    EXPECT_FALSE(estimate.SetIncluded(2, false)); // already
    EXPECT_FALSE(estimate.SetIncluded(9, false)); // no such row
    EXPECT_EQ(estimate.TotalSize(), 10097u);
    EXPECT_EQ(estimate.Target().m_Size, 1000u);
    EXPECT_EQ(estimate.Target().m_DiskSize, 4096u);
    EXPECT_EQ(estimate.Target().m_Count, 2);
    // The selection's part: rows 0 to 2 selected, of which only a counts.
    const CCapacityTotals sel = estimate.IncludedOf({0, 1, 2});
    EXPECT_EQ(sel.m_Size, 1000u);
    EXPECT_EQ(sel.m_Count, 1);

    // A new cluster size while they are excluded, then included again: the
    // same as if they had never been excluded.
    EXPECT_EQ(estimate.ChangeClusterSize(1024), 1024u);
    EXPECT_TRUE(estimate.SetIncluded(1, true));
    EXPECT_TRUE(estimate.SetIncluded(2, true));
    CCapacityEstimate fresh(1024);
    fresh.BeginAdd();
    fresh.AddFolderFiles(*t.top, true);
    ASSERT_TRUE(fresh.EndAdd(kByName));
    EXPECT_EQ(estimate.Target().m_DiskSize, fresh.Target().m_DiskSize);
    EXPECT_EQ(estimate.Target().m_DiskSize, 1024u + 5120 + 5120);
    EXPECT_EQ(estimate.Target().m_Size, fresh.Target().m_Size);
    EXPECT_EQ(estimate.Target().m_Count, 4);
}

TEST(CapacityEstimate, SortedBySizeOnDiskTheRowsStayUntilTheNextSort) {
    CItemRoot root("/r");
    CItemFile* small = AddFile(root.m_RootFolder, "small", 600);
    CItemFile* large = AddFile(root.m_RootFolder, "large", 1100);
    CCapacityEstimate estimate(512);
    estimate.BeginAdd();
    estimate.AddFile(*small);
    estimate.AddFile(*large);
    const CSortState byDisk{COL_FILEX_DISKSIZE, true};
    ASSERT_TRUE(estimate.EndAdd(byDisk));
    EXPECT_EQ(Names(estimate), (N{"small", "large"})); // 1024, 1536
    // At 10240 bytes both take one cluster: the order is that of the last sort.
    estimate.ChangeClusterSize(10240);
    EXPECT_EQ(Names(estimate), (N{"small", "large"}));
    estimate.Sort(CSortState{COL_FILEX_DISKSIZE, false});
    EXPECT_EQ(Names(estimate), (N{"small", "large"})); // tied: by name, reversed
    estimate.Sort(byDisk);
    EXPECT_EQ(Names(estimate), (N{"large", "small"}));
}

TEST(CapacityEstimate, RowsLeaveWithTheirTotals) {
    Tree t;
    CCapacityEstimate estimate(4096);
    estimate.BeginAdd();
    estimate.AddFolderFiles(*t.top, true);
    ASSERT_TRUE(estimate.EndAdd(kByName)); // a, b, c, z
    estimate.SetIncluded(0, false);        // a out of the estimate
    // Removing rows: the included ones leave the target too.
    estimate.RemoveRows({0, 2});
    EXPECT_EQ(Names(estimate), (N{"b", "z"}));
    EXPECT_EQ(estimate.TotalSize(), 5000u);
    EXPECT_EQ(estimate.Target().m_DiskSize, 8192u);
    EXPECT_EQ(estimate.Target().m_Count, 2);
    // A removed file may come again.
    EXPECT_FALSE(estimate.Contains(t.c));
    estimate.BeginAdd();
    estimate.AddFile(*t.c);
    ASSERT_TRUE(estimate.EndAdd(kByName));
    EXPECT_EQ(Names(estimate), (N{"b", "c", "z"}));
    // Deleted files: the listed ones leave, the others are ignored.
    EXPECT_EQ(estimate.RemoveFiles({t.b, t.a}), 1u);
    EXPECT_EQ(Names(estimate), (N{"c", "z"}));
    EXPECT_EQ(estimate.TotalSize(), 4097u);
    EXPECT_EQ(estimate.Target().m_Size, 4097u);
    EXPECT_EQ(estimate.RowOf(t.z), 1);
    EXPECT_EQ(estimate.RowOf(t.b), -1);
    // Everything out: nothing left to count.
    estimate.RemoveRows({0, 1});
    EXPECT_EQ(estimate.Count(), 0u);
    EXPECT_EQ(estimate.TotalSize(), 0u);
    EXPECT_EQ(estimate.Target().m_DiskSize, 0u);
    EXPECT_EQ(estimate.Target().m_Count, 0);
}

TEST(CapacityEstimate, FastSortFollowsItsPredicate) {
    // Odd rows: names that collate alike, equal sizes, odd dates and owners.
    sorttest::OddRows odd;
    std::vector<CItemFileCapacity> rows;
    rows.reserve(odd.files.size());
    for (CItemFile* f : odd.files)
        rows.emplace_back(f, 1);
    std::vector<CItemFileCapacity*> sorted;
    for (CItemFileCapacity& r : rows)
        sorted.push_back(&r);
    for (int column = COL_FILEX_NAME; column < COL_FILEX_COUNT; ++column)
        for (bool ascending : {true, false}) {
            const CSortState sort{column, ascending};
            SortCapacityRows(sorted, sort);
            for (size_t i = 1; i < sorted.size(); ++i)
                ASSERT_FALSE(CompareCapacityItems(sort, sorted[i], sorted[i - 1]))
                    << "column " << column << (ascending ? "" : " descending") << " at " << i;
        }
    // A column out of range leaves the rows as they are.
    const std::vector<CItemFileCapacity*> before = sorted;
    SortCapacityRows(sorted, CSortState{COL_FILEX_COUNT, true});
    EXPECT_EQ(sorted, before);
}

// Many files over several adds: the index of an add grows with its rows and
// is made again after rows leave, so that every file still stands once.
TEST(CapacityEstimate, ManyFilesOverSeveralAddsStandOnceEach) {
    CItemRoot root("/r");
    std::vector<CItemFolder*> folders;
    for (int f = 0; f < 10; ++f)
        folders.push_back(AddFolder(root.m_RootFolder, "d" + std::to_string(f)));
    for (int i = 0; i < 20000; ++i)
        AddFile(folders[size_t(i % 10)], "f" + std::to_string(i), uint64_t(i % 7));
    CCapacityEstimate estimate(4096);
    estimate.BeginAdd();
    estimate.AddFolderFiles(*folders[0], false);
    ASSERT_TRUE(estimate.EndAdd(kByName));
    ASSERT_EQ(estimate.Count(), 2000u);
    // The whole tree, one folder twice and a file three times: 18,000 new rows.
    estimate.BeginAdd();
    estimate.AddFolderFiles(*root.m_RootFolder, true);
    estimate.AddFolderFiles(*folders[3], false);
    for (int k = 0; k < 3; ++k)
        estimate.AddFile(*folders[4]->m_Files[5]);
    EXPECT_EQ(estimate.RowOf(folders[9]->m_Files.back()), 19999); // the index during the add
    ASSERT_TRUE(estimate.EndAdd(kByName));
    EXPECT_EQ(estimate.Count(), 20000u);
    EXPECT_EQ(estimate.AddedFiles().size(), 20000u);
    uint64_t total = 0;
    for (int i = 0; i < 20000; ++i)
        total += uint64_t(i % 7);
    EXPECT_EQ(estimate.TotalSize(), total);
    // Half the rows out, then everything again: only those come back.
    std::vector<size_t> even;
    for (size_t r = 0; r < estimate.Count(); r += 2)
        even.push_back(r);
    estimate.RemoveRows(even);
    ASSERT_EQ(estimate.Count(), 10000u);
    estimate.BeginAdd();
    estimate.AddFolderFiles(*root.m_RootFolder, true);
    ASSERT_TRUE(estimate.EndAdd(kByName));
    EXPECT_EQ(estimate.Count(), 20000u);
    EXPECT_EQ(estimate.TotalSize(), total);
    std::vector<const CItemFile*> listed;
    for (const CItemFileCapacity* r : estimate.Rows())
        listed.push_back(r->m_File);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::unique(listed.begin(), listed.end()), listed.end());
}

// Files named one by one in a shuffled order, some listed by an earlier add
// (whose rows are sorted by name, out of the order they lie in memory), some
// earlier in this add, then a folder of which some were named: each file
// stands once, and the add names exactly the files it was given.
TEST(CapacityEstimate, FilesNamedInAnyOrderStandOnce) {
    CItemRoot root("/r");
    std::vector<CItemFolder*> folders;
    std::vector<CItemFile*> files;
    for (int f = 0; f < 8; ++f)
        folders.push_back(AddFolder(root.m_RootFolder, "d" + std::to_string(f)));
    for (int i = 0; i < 16000; ++i)
        files.push_back(AddFile(folders[size_t(i % 8)], "f" + std::to_string(i), 1));
    CCapacityEstimate estimate(4096);
    estimate.BeginAdd();
    for (size_t f = 0; f < 4; ++f)
        estimate.AddFolderFiles(*folders[f], false);
    ASSERT_TRUE(estimate.EndAdd(kByName));
    ASSERT_EQ(estimate.Count(), 8000u);

    std::vector<CItemFile*> named = files;
    std::shuffle(named.begin(), named.end(), std::mt19937(5));
    named.resize(12000);
    estimate.BeginAdd();
    for (CItemFile* f : named) {
        estimate.AddFile(*f);
        estimate.AddFile(*f);
    }
    estimate.AddFolderFiles(*folders[7], false);
    ASSERT_TRUE(estimate.EndAdd(kByName));

    std::set<const CItemFile*> added(named.begin(), named.end());
    for (const CItemFile* f : folders[7]->m_Files)
        added.insert(f);
    std::set<const CItemFile*> listed = added;
    for (size_t f = 0; f < 4; ++f)
        listed.insert(folders[f]->m_Files.begin(), folders[f]->m_Files.end());
    std::vector<const CItemFile*> rows;
    for (const CItemFileCapacity* r : estimate.Rows())
        rows.push_back(r->m_File);
    EXPECT_EQ(std::set<const CItemFile*>(rows.begin(), rows.end()), listed);
    EXPECT_EQ(rows.size(), listed.size());
    const std::vector<CItemFile*> addedFiles = estimate.AddedFiles();
    EXPECT_EQ(std::set<const CItemFile*>(addedFiles.begin(), addedFiles.end()), added);
    EXPECT_EQ(addedFiles.size(), added.size());

    // Rows left in the order of their add (no column), which is the order of
    // their files in memory, named again one by one with a few new files.
    CItemFolder* big = AddFolder(root.m_RootFolder, "big");
    for (int i = 0; i < 6000; ++i)
        AddFile(big, "g" + std::to_string(i), 1);
    std::sort(big->m_Files.begin(), big->m_Files.end(), std::less<>());
    CCapacityEstimate again(4096);
    again.BeginAdd();
    again.AddFolderFiles(*big, false);
    ASSERT_TRUE(again.EndAdd(CSortState{-1, true}));
    std::vector<CItemFile*> some = big->m_Files;
    std::shuffle(some.begin(), some.end(), std::mt19937(9));
    some.resize(3000);
    some.insert(some.end(), files.begin(), files.begin() + 10);
    again.BeginAdd();
    for (CItemFile* f : some)
        again.AddFile(*f);
    ASSERT_TRUE(again.EndAdd(CSortState{-1, true}));
    EXPECT_EQ(again.Count(), 6010u);
    const std::vector<CItemFile*> namedAgain = again.AddedFiles();
    EXPECT_EQ(std::set<CItemFile*>(namedAgain.begin(), namedAgain.end()),
              std::set<CItemFile*>(some.begin(), some.end()));
    EXPECT_EQ(namedAgain.size(), some.size());
}

TEST(CapacitySettings, ClusterSizesSnapToTheSlidersSteps) {
    const struct {
        int position, want;
    } cases[] = {{767, 512}, {768, 1024}, {512, 512},     {4096, 4096},   {4300, 4096},  {4400, 4608},
                 {0, 512},   {-5, 512},   {10240, 10240}, {10500, 10240}, {99999, 10240}};
    for (const auto& c : cases)
        EXPECT_EQ(SnapClusterSize(c.position), c.want) << c.position;
}

TEST(CapacitySettings, DiskCapacityFromDigitsAndUnit) {
    const struct {
        const char16_t* digits;
        int unit;
        std::optional<uint64_t> want;
    } cases[] = {
        {u"100", CAPACITYUNIT_MB, 100 * MiB},
        {u"700", CAPACITYUNIT_KB, 700 * KiB},
        {u"4", CAPACITYUNIT_GB, 4 * GiB},
        {u"9999", CAPACITYUNIT_TB, 9999 * TiB}, // the most that can be typed
        {u"", CAPACITYUNIT_MB, 0},
        {u"12ab", CAPACITYUNIT_KB, 12 * KiB}, // the leading digits
        {u"x12", CAPACITYUNIT_KB, 0},
        // A longer text (a pattern, the settings file) is taken whole, and
        // what 64 bits cannot hold saturates rather than wrapping.
        {u"70000", CAPACITYUNIT_MB, 70000 * MiB},
        {u"99999999", CAPACITYUNIT_TB, UINT64_MAX},
        {u"100", -1, std::nullopt},
        {u"100", 4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskCapacity(QStringView(c.digits), c.unit), c.want)
            << QString::fromUtf16(c.digits).toStdString() << " unit " << c.unit;
}
