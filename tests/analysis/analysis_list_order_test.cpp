// The analysis lists' predicates: files from many folders tied on the folder,
// capacity, extension and period rows, ranked and empty folders tied on the
// path, the ranking keys, no order for a column out of range, strict weak
// orders over odd values, and the fast sort of files from many folders giving
// its predicate's order on a big list.
#include "analysis/AnalysisListOrder.h"
#include "model/ColumnIds.h"
#include "views/SortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace sorttest;

TEST(AnalysisSortComparators, FilesFromManyFoldersTieOnTheFolder) {
    CItemRoot root("/r");
    auto* x = AddFolder(root.m_RootFolder, "x");
    auto* y = AddFolder(root.m_RootFolder, "y");
    CItemFile* files[] = {AddFile(y, "same", 1, 10), AddFile(x, "same", 1, 10), AddFile(x, "other", 2, 10),
                          AddFile(y, "a", 1, 20)};
    for (CItemFile* f : files)
        SetTimes(f, d1, d1, d1);
    const std::vector<CItemFile*> rows(std::begin(files), std::end(files));
    auto names = [](std::vector<CItemFile*> v) {
        Names out;
        for (const CItemFile* f : v)
            out.push_back(f->GetFullPathBytes());
        return out;
    };
    // Labels of files are their names; the paths tell the two "same" apart.
    const struct {
        int column;
        Names ascending;
    } cases[] = {
        {COL_FILEX_NAME, {"/r/y/a", "/r/x/other", "/r/x/same", "/r/y/same"}},
        {COL_FILEX_SIZE, {"/r/y/a", "/r/x/same", "/r/y/same", "/r/x/other"}},
        {COL_FILEX_DISKSIZE, {"/r/x/other", "/r/x/same", "/r/y/same", "/r/y/a"}},
        {COL_FILEX_FOLDER, {"/r/x/other", "/r/x/same", "/r/y/a", "/r/y/same"}},
        {COL_FILEX_MODIFIED, {"/r/y/a", "/r/x/other", "/r/x/same", "/r/y/same"}},
    };
    for (const auto& c : cases) {
        for (bool ascending : {true, false}) {
            const CSortState sort{c.column, ascending};
            const Names want = ascending ? c.ascending : Names(c.ascending.rbegin(), c.ascending.rend());
            std::vector<CItemFile*> v = rows;
            std::sort(v.begin(), v.end(), std::bind_front(CompareFileXItems, sort));
            EXPECT_EQ(names(v), want) << "column " << c.column;
            v = rows;
            std::sort(v.begin(), v.end(), std::bind_front(ComparePeriodFileItems, sort));
            EXPECT_EQ(names(v), want) << "period files, column " << c.column;
            v = rows;
            SortFileXItems(v, sort);
            EXPECT_EQ(names(v), want) << "fast sort, column " << c.column;
        }
    }
}

TEST(AnalysisSortComparators, CapacityExtensionAndPeriodRows) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    // Capacity rows: the size-on-disk column is the row's rounded size, not the file's.
    CItemFile* big = AddFile(top, "big", 5000, 1);
    CItemFile* small = AddFile(top, "small", 100, 2);
    CItemFile* mid = AddFile(top, "mid", 4000, 3);
    CItemFileCapacity cb(big, 4096), cs(small, 4096), cm(mid, 4096);
    CheckColumns<CItemFileCapacity>({&cb, &cs, &cm}, CompareCapacityItems, nullptr,
                                    {
                                        {COL_FILEX_NAME, {"/r/big", "/r/mid", "/r/small"}},
                                        {COL_FILEX_SIZE, {"/r/small", "/r/mid", "/r/big"}},
                                        {COL_FILEX_DISKSIZE, {"/r/mid", "/r/small", "/r/big"}},
                                    });

    CItemExt txt(".TXT"), dat(".DAT"), none("");
    const struct {
        CItemExt* e;
        uint64_t size, disk;
        int count;
        const char* type;
    } exts[] = {{&txt, 10, 40, 2, "Text"}, {&dat, 10, 50, 3, "Data"}, {&none, 5, 50, 2, ""}};
    for (const auto& e : exts) {
        e.e->m_Size = e.size;
        e.e->m_DiskSize = e.disk;
        e.e->m_FileCount = e.count;
        e.e->m_TypeName = e.type;
    }
    CheckColumns<CItemExt>({&txt, &dat, &none}, CompareExtItems, nullptr,
                           {
                               {COL_EXT_EXT, {"", ".DAT", ".TXT"}},
                               {COL_EXT_SIZE, {"", ".DAT", ".TXT"}},
                               {COL_EXT_DISKSIZE, {".TXT", "", ".DAT"}},
                               {COL_EXT_FILES, {"", ".TXT", ".DAT"}},
                               {COL_EXT_TYPE, {"", ".DAT", ".TXT"}},
                           });

    CItemPeriod jan("2024/01"), dec("2023/12"), feb("2024/02");
    jan.m_Size = feb.m_Size = 7;
    dec.m_Size = 9;
    jan.m_FileCount = 4;
    dec.m_FileCount = feb.m_FileCount = 1;
    CheckColumns<CItemPeriod>({&jan, &dec, &feb}, ComparePeriodItems, nullptr,
                              {
                                  {COL_PERIOD_PERIOD, {"2023/12", "2024/01", "2024/02"}},
                                  {COL_PERIOD_SIZE, {"2024/01", "2024/02", "2023/12"}},
                                  {COL_PERIOD_FILES, {"2023/12", "2024/02", "2024/01"}},
                              });
}

TEST(AnalysisSortComparators, RankedAndEmptyFoldersTieOnThePath) {
    CItemRoot root("/r");
    auto* p = AddFolder(root.m_RootFolder, "p");
    auto* q = AddFolder(root.m_RootFolder, "q");
    auto* pz = AddFolder(p, "z");
    AddFile(p, "1", 30);
    AddFile(q, "1", 10);
    AddFile(q, "2", 20);
    AddFile(pz, "1", 5);
    SetTimes(p, d2, d1, d1);
    SetTimes(q, d1, d1, d1);
    SetTimes(pz, d1, kNull, d2);
    p->SetOwner("x");
    q->SetOwner("x");
    const std::vector<CItemFolder*> rows{q, pz, p};
    CheckColumns(rows, CompareDirRankItems, nullptr,
                 {
                     {COL_DIRRNK_NAME, {"p", "z", "q"}},    // by path: /r/p, /r/p/z, /r/q
                     {COL_DIRRNK_SIZE, {"z", "p", "q"}},    // 5, then 30 and 30 by path
                     {COL_DIRRNK_FILES, {"p", "z", "q"}},   // 1, 1, 2
                     {COL_DIRRNK_OWNER, {"z", "p", "q"}},   // "", then "x" twice by path
                     {COL_DIRRNK_CREATED, {"p", "q", "z"}}, // null last
                 });
    CheckColumns(rows, CompareEmptyFolderItems, nullptr,
                 {
                     {COL_EMPTY_NAME, {"p", "z", "q"}},
                     {COL_EMPTY_MODIFIED, {"z", "q", "p"}},
                     {COL_EMPTY_OWNER, {"z", "p", "q"}},
                     {COL_EMPTY_CREATED, {"p", "q", "z"}},
                     {COL_EMPTY_ACCESSED, {"p", "q", "z"}},
                 });

    // The ranking keys: the largest first, equal sizes by the greater name (path).
    CItemFile* f10a = p->m_Files[0];
    f10a->m_Size = 10;
    EXPECT_EQ(Sorted(std::vector<CItemFile*>{q->m_Files[0], f10a, q->m_Files[1]}, CompareFileRankKeys),
              (Names{"2", "1", "1"}));
    EXPECT_FALSE(CompareFileRankKeys(f10a, q->m_Files[0])); // identical names: neither goes first
    EXPECT_FALSE(CompareFileRankKeys(q->m_Files[0], f10a));
    EXPECT_EQ(Sorted(rows, CompareDirRankKeys), (Names{"q", "p", "z"})); // 30, then 10 and 5
}

TEST(AnalysisSortComparators, AColumnOutOfRangeOrdersNothing) {
    CItemRoot root("/r");
    auto* a = AddFolder(root.m_RootFolder, "a");
    CItemFile* fa = AddFile(a, "a", 1);
    CItemFile* fb = AddFile(a, "b", 2);
    for (int column : {-1, 11}) {
        const CSortState sort{column, true};
        EXPECT_FALSE(CompareFileXItems(sort, fa, fb));
        EXPECT_FALSE(CompareFileXItems(sort, fb, fa));
        std::vector<CItemFile*> files{fb, fa};
        SortFileXItems(files, sort);
        EXPECT_EQ(files, (std::vector<CItemFile*>{fb, fa}));
    }
}

// Every predicate, on every column and in both directions, is a strict weak
// order over rows with many equal keys and odd dates.
TEST(AnalysisSortComparators, EveryColumnIsAStrictWeakOrder) {
    OddRows rows;
    CheckStrictWeakOrder(rows.folders, CompareDirRankItems, COL_DIRRNK_COUNT, "ranked folders");
    CheckStrictWeakOrder(rows.folders, CompareEmptyFolderItems, COL_EMPTY_COUNT, "empty folders");
    CheckStrictWeakOrder(rows.files, CompareFileXItems, COL_FILEX_COUNT, "files from many folders");
    CheckStrictWeakOrder(
        rows.files,
        [](const CSortState&, const CItemFile* a, const CItemFile* b) { return CompareFileRankKeys(a, b); },
        0, "ranking");
}

// The fast sort of files from many folders gives its predicate's order on
// every column, both ways, over many ties.
TEST(AnalysisSortComparators, FastSortAgreesOnABigList) {
    BigRows rows;
    for (int column = 0; column < COL_FILEX_COUNT; ++column) {
        for (bool ascending : {true, false}) {
            const CSortState sort{column, ascending};
            std::vector<CItemFile*> v = rows.files;
            SortFileXItems(v, sort);
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), std::bind_front(CompareFileXItems, sort)))
                << "files x, column " << column;
        }
    }
}
