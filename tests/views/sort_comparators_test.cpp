// The list predicates: each column's key and tie-breaks in both directions,
// descending as the exact reverse, no order for a column out of range, strict
// weak orders over odd values, and the fast sorts giving the predicates' order
// (also on the parallel path of a big list).
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/ItemRoot.h"
#include "support/TreeBuilder.h"
#include "views/ColumnSets.h"
#include "views/SortComparators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

// An invalid date and a null one are two separate states, and the lists rank them: the expected
// orders below put valid dates first when ascending, then invalid, then null. d1 is earlier than
// d2.
const COleDateTime kInvalid(0.0, COleDateTime::invalid);
const COleDateTime kNull = COleDateTime::Null();
const COleDateTime d1(2020, 1, 1, 0, 0, 0), d2(2021, 6, 1, 12, 0, 0);

using testtree::AddFile;
using testtree::AddFolder;

// The dates go in as write, creation, access, the same order in both overloads. All three
// parameters have one type, so swapped arguments would compile and only show up as wrong expected
// orders.
void SetTimes(CItemFile* f, COleDateTime write, COleDateTime creation, COleDateTime access) {
    f->SetTime(model::TIMEKIND_LAST_WRITE, write);
    f->SetTime(model::TIMEKIND_CREATION, creation);
    f->SetTime(model::TIMEKIND_LAST_ACCESS, access);
}
void SetTimes(CItemFolder* f, COleDateTime write, COleDateTime creation, COleDateTime access) {
    f->SetTime(model::TIMEKIND_LAST_WRITE, write);
    f->SetTime(model::TIMEKIND_CREATION, creation);
    f->SetTime(model::TIMEKIND_LAST_ACCESS, access);
}

// prefix followed by n (operator+ on a literal trips a false -Wrestrict of GCC 12).
std::string Numbered(const char* prefix, unsigned n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// The text that stands for a row in the expected lists. Files and folders give only their own
// name, so two rows with the same name in different folders look alike here; the last branch, used
// for capacity rows, gives the full path of the row's file.
template <class T> std::string Label(const T* row) {
    if constexpr (std::is_same_v<T, CItemFolder> || std::is_same_v<T, CItemFile>)
        return std::string(row->GetNameBytes());
    else if constexpr (std::is_same_v<T, CItemExt>)
        return row->m_Ext.toStdString();
    else if constexpr (std::is_same_v<T, CItemPeriod>)
        return row->m_Period.toStdString();
    else
        return row->m_File->GetFullPathBytes();
}

// The rows are taken by value, so the caller's order is kept for the next column. std::sort is not
// stable: a fixed expected order is only met when the predicate's tie-breaks decide between rows
// that have different labels.
template <class T, class Less> std::vector<std::string> Sorted(std::vector<T*> rows, Less less) {
    std::sort(rows.begin(), rows.end(), less);
    std::vector<std::string> out;
    for (const T* r : rows)
        out.push_back(Label(r));
    return out;
}

// Labels in the order given, without sorting, to look at what a fast sort has left behind.
template <class T> std::vector<std::string> Labels(const std::vector<T*>& rows) {
    std::vector<std::string> out;
    for (const T* r : rows)
        out.push_back(Label(r));
    return out;
}

using Names = std::vector<std::string>;

// Only the ascending order is written down; CheckColumns derives the descending one by reversing
// it.
struct ColumnCase {
    int column;
    Names ascending;
};

// For every case: the predicate's order ascending, its exact reverse
// descending, and the fast sort (when given) agreeing in both directions.
template <class T, class Less, class Fast>
void CheckColumns(const std::vector<T*>& rows, Less less, Fast fast,
                  std::initializer_list<ColumnCase> cases) {
    // The predicates and the fast sorts take no sort argument. They read g_SortColumn and
    // g_SortAscending, so both have to be set before each sort and stay put while it runs.
    for (const ColumnCase& c : cases) {
        g_SortColumn = c.column;
        g_SortAscending = 1;
        EXPECT_EQ(Sorted(rows, less), c.ascending) << "column " << c.column;
        g_SortAscending = 0;
        // Reversing the whole list reverses the ties as well. With sizes c=50, a=100, b=100
        // ascending is c, a, b, and descending must be b, a, c: the name tie-break turns round
        // together with the key.
        Names descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Sorted(rows, less), descending) << "column " << c.column << " descending";
        // Lists without a fast sort pass nullptr. The branch has to be dropped at compile time,
        // since calling a nullptr_t would not compile.
        if constexpr (!std::is_same_v<Fast, std::nullptr_t>) {
            for (int ascending : {1, 0}) {
                g_SortAscending = ascending;
                // The fast sort starts from the rows in reverse, a different starting order from
                // the one the predicate was given, and has to reach the same result.
                std::vector<T*> sorted(rows.rbegin(), rows.rend());
                fast(sorted);
                EXPECT_EQ(Labels(sorted), ascending ? c.ascending : descending)
                    << "fast sort, column " << c.column << (ascending ? "" : " descending");
            }
        }
    }
}

// The sort state is global and would leak from one test into the next. TearDown also runs after a
// failed ASSERT, so each test leaves column 0, ascending, behind.
class SortComparators : public ::testing::Test {
protected:
    void TearDown() override {
        g_SortColumn = 0;
        g_SortAscending = 1;
    }
};

} // namespace

TEST_F(SortComparators, FolderListColumnsAndTies) {
    CItemRoot root("/r");
    CItemFolder* a = AddFolder(root.m_RootFolder, "a");
    CItemFolder* b = AddFolder(root.m_RootFolder, "b");
    CItemFolder* c = AddFolder(root.m_RootFolder, "c");
    // Direct children, for the columns that count only those: a has one folder and two files, b
    // one of each, c nothing. So COL_DIR_FOLDERS ties a with b, while COL_DIR_FILES has no tie at
    // all.
    AddFolder(a, "x");
    AddFolder(b, "x");
    AddFile(a, "1", 0);
    AddFile(a, "2", 0);
    AddFile(b, "1", 0);
    // Totals set apart from the children, so that every column has its own ties.
    const struct {
        CItemFolder* f;
        uint64_t size, disk;
        uint32_t allFiles;
        int allFolders;
        const char* owner;
    } totals[] = {{a, 100, 8192, 2, 5, "bob"}, {b, 100, 4096, 3, 2, "bob"}, {c, 50, 4096, 3, 2, "alice"}};
    // Written once the tree is complete, so these values replace whatever building it put there.
    // All files: a=2, b=3, c=3 gives a, b, c; all folders: a=5, b=2, c=2 gives b, c, a.
    for (const auto& t : totals) {
        t.f->m_Size = t.size;
        t.f->m_DiskSize = t.disk;
        t.f->m_FileCount = t.allFiles;
        t.f->m_FolderCount = t.allFolders;
        t.f->SetOwner(QString::fromUtf8(t.owner));
    }
    // Each date column gets its own case: modified ties b and c on d1 with a later, created ends
    // with c's null, and accessed has one valid, one invalid and one null date.
    SetTimes(a, d2, d2, d1);
    SetTimes(b, d1, d1, kNull);
    SetTimes(c, d1, kNull, kInvalid);
    // The graph and percent columns expect the same order as the size column.
    CheckColumns(std::vector<CItemFolder*>{b, c, a}, CompareFolderItems, SortFolderItems,
                 {
                     {COL_DIR_NAME, {"a", "b", "c"}},
                     {COL_DIR_GRAPH, {"c", "a", "b"}},
                     {COL_DIR_PERCENT, {"c", "a", "b"}},
                     {COL_DIR_SIZE, {"c", "a", "b"}},
                     {COL_DIR_DISKSIZE, {"b", "c", "a"}},
                     {COL_DIR_FILES, {"c", "b", "a"}},
                     {COL_DIR_ALLFILES, {"a", "b", "c"}},
                     {COL_DIR_FOLDERS, {"c", "a", "b"}},
                     {COL_DIR_ALLFOLDERS, {"b", "c", "a"}},
                     {COL_DIR_MODIFIED, {"b", "c", "a"}},
                     {COL_DIR_OWNER, {"c", "a", "b"}},
                     {COL_DIR_CREATED, {"b", "a", "c"}},  // null last
                     {COL_DIR_ACCESSED, {"a", "c", "b"}}, // invalid before null
                 });
}

TEST_F(SortComparators, FileListColumnsAndTies) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    // a and b tie on size and owner, b and c on size on disk, a and c on the modified date and on
    // having no attribute set. Each of these ties is settled by the name.
    CItemFile* a = AddFile(top, "a", 10, {.disk = 8192});
    CItemFile* b = AddFile(top, "b", 10, {.disk = 4096, .attributes = ITEMATTR_READONLY});
    CItemFile* c = AddFile(top, "c", 5, {.disk = 4096});
    a->SetOwner("bob");
    b->SetOwner("bob");
    c->SetOwner("alice");
    SetTimes(a, d1, d2, d1);
    SetTimes(b, d2, d1, kNull);
    // c's invalid creation date comes after both valid ones, which gives b, a, c; b's null access
    // date ends the accessed column.
    SetTimes(c, d1, kInvalid, d2);
    CheckColumns(std::vector<CItemFile*>{c, a, b}, CompareFileItems, SortFileItems,
                 {
                     {COL_FILE_NAME, {"a", "b", "c"}},
                     {COL_FILE_GRAPH, {"c", "a", "b"}},
                     {COL_FILE_PERCENT, {"c", "a", "b"}},
                     {COL_FILE_SIZE, {"c", "a", "b"}},
                     {COL_FILE_DISKSIZE, {"b", "c", "a"}},
                     {COL_FILE_MODIFIED, {"a", "c", "b"}},
                     {COL_FILE_ATTRIBUTE, {"a", "c", "b"}},
                     {COL_FILE_OWNER, {"c", "a", "b"}},
                     {COL_FILE_CREATED, {"b", "a", "c"}},
                     {COL_FILE_ACCESSED, {"a", "c", "b"}},
                 });
}

// In a list that mixes folders, equal keys go by file name first and by folder next. That is why
// /r/y/a comes before /r/x/other in the size-independent ties, although its folder is the greater
// one.
TEST_F(SortComparators, FilesFromManyFoldersTieOnTheFolder) {
    CItemRoot root("/r");
    CItemFolder* x = AddFolder(root.m_RootFolder, "x");
    CItemFolder* y = AddFolder(root.m_RootFolder, "y");
    CItemFile* files[] = {AddFile(y, "same", 1, {.disk = 10}), AddFile(x, "same", 1, {.disk = 10}),
                          AddFile(x, "other", 2, {.disk = 10}), AddFile(y, "a", 1, {.disk = 20})};
    // With all dates equal, the modified column is decided by the tie-breaks alone and shows their
    // order: a, other, then "same" in x before "same" in y.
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
    // One expected order serves three sorters: the file predicate, the period files' predicate and
    // the fast sort. A change to the tie-breaks of one has to be made in the others too.
    for (const auto& c : cases) {
        g_SortColumn = c.column;
        for (int ascending : {1, 0}) {
            g_SortAscending = ascending;
            const Names want = ascending ? c.ascending : Names(c.ascending.rbegin(), c.ascending.rend());
            std::vector<CItemFile*> v = rows;
            std::sort(v.begin(), v.end(), CompareFileXItems);
            EXPECT_EQ(names(v), want) << "column " << c.column;
            // Back to the unsorted rows, so that the next sorter does not start from a finished
            // result.
            v = rows;
            std::sort(v.begin(), v.end(), ComparePeriodFileItems);
            EXPECT_EQ(names(v), want) << "period files, column " << c.column;
            v = rows;
            SortFileXItems(v);
            EXPECT_EQ(names(v), want) << "fast sort, column " << c.column;
        }
    }
}

TEST_F(SortComparators, AnalysisRows) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    // Capacity rows: the size-on-disk column is the row's rounded size, not the file's.
    CItemFile* big = AddFile(top, "big", 5000, {.disk = 1});
    CItemFile* small = AddFile(top, "small", 100, {.disk = 2});
    CItemFile* mid = AddFile(top, "mid", 4000, {.disk = 3});
    // Rounded up to units of 4096, big (5000) takes 8192, while small (100) and mid (4000) take
    // 4096 each. The two tie and go by path, giving mid, small, big; the files' own values 1, 2, 3
    // would give big, small, mid.
    CItemFileCapacity cb(big, 4096), cs(small, 4096), cm(mid, 4096);
    CheckColumns(std::vector<CItemFileCapacity*>{&cb, &cs, &cm}, CompareCapacityItems, nullptr,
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
    // The row without an extension is the tie case: on disk it shares 50 with .DAT, and on files
    // it shares 2 with .TXT. Both times the empty text goes first.
    for (const auto& e : exts) {
        e.e->m_Size = e.size;
        e.e->m_DiskSize = e.disk;
        e.e->m_FileCount = e.count;
        e.e->m_TypeName = e.type;
    }
    CheckColumns(std::vector<CItemExt*>{&txt, &dat, &none}, CompareExtItems, nullptr,
                 {
                     {COL_EXT_EXT, {"", ".DAT", ".TXT"}},
                     {COL_EXT_SIZE, {"", ".DAT", ".TXT"}},
                     {COL_EXT_DISKSIZE, {".TXT", "", ".DAT"}},
                     {COL_EXT_FILES, {"", ".TXT", ".DAT"}},
                     {COL_EXT_TYPE, {"", ".DAT", ".TXT"}},
                 });

    CItemPeriod jan("2024/01"), dec("2023/12"), feb("2024/02");
    // January and February tie on size at 7, December and February on one file each. The earlier
    // period goes first in both ties.
    jan.m_Size = feb.m_Size = 7;
    dec.m_Size = 9;
    jan.m_FileCount = 4;
    dec.m_FileCount = feb.m_FileCount = 1;
    CheckColumns(std::vector<CItemPeriod*>{&jan, &dec, &feb}, ComparePeriodItems, nullptr,
                 {
                     {COL_PERIOD_PERIOD, {"2023/12", "2024/01", "2024/02"}},
                     {COL_PERIOD_SIZE, {"2024/01", "2024/02", "2023/12"}},
                     {COL_PERIOD_FILES, {"2023/12", "2024/02", "2024/01"}},
                 });
}

TEST_F(SortComparators, RankedAndEmptyFoldersTieOnThePath) {
    CItemRoot root("/r");
    CItemFolder* p = AddFolder(root.m_RootFolder, "p");
    CItemFolder* q = AddFolder(root.m_RootFolder, "q");
    CItemFolder* pz = AddFolder(p, "z");
    // The size column counts a folder's own files only: p has 30 and q has 10 + 20 = 30, so they
    // tie. If the 5 in p's subfolder z counted towards p, it would be 35 and sort after q.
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
    // Modified shows that ties go by path and not by name: z and q share d1, and z is first
    // because /r/p/z is less than /r/q, although "z" is greater than "q".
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
    // Now p's file and q's first one agree in both size (10) and name ("1"). This has to follow
    // the column checks above, which need p's file at 30.
    f10a->m_Size = 10;
    // The two files labelled "1" look the same in this list, so it cannot tell which came first.
    // The two direct calls that follow check that neither is put before the other.
    EXPECT_EQ(Sorted(std::vector<CItemFile*>{q->m_Files[0], f10a, q->m_Files[1]}, CompareFileRankKeys),
              (Names{"2", "1", "1"}));
    EXPECT_FALSE(CompareFileRankKeys(f10a, q->m_Files[0])); // identical names: neither goes first
    EXPECT_FALSE(CompareFileRankKeys(q->m_Files[0], f10a));
    EXPECT_EQ(Sorted(rows, CompareDirRankKeys), (Names{"q", "p", "z"})); // 30, then 10 and 5
}

// With an unknown column the predicates answer false both ways, which makes all rows equivalent,
// and the fast sorts must then leave the list as it is.
TEST_F(SortComparators, AColumnOutOfRangeOrdersNothing) {
    CItemRoot root("/r");
    CItemFolder* a = AddFolder(root.m_RootFolder, "a");
    CItemFolder* b = AddFolder(root.m_RootFolder, "b");
    CItemFile* fa = AddFile(a, "a", 1);
    CItemFile* fb = AddFile(a, "b", 2);
    for (int column : {-1, 13, 100}) {
        g_SortColumn = column;
        EXPECT_FALSE(CompareFolderItems(a, b));
        EXPECT_FALSE(CompareFolderItems(b, a));
        // The rows start out of name order, so a sort that fell back to the name would be noticed.
        std::vector<CItemFolder*> folders{b, a};
        SortFolderItems(folders);
        EXPECT_EQ(folders, (std::vector<CItemFolder*>{b, a}));
    }
    for (int column : {-1, 11}) {
        g_SortColumn = column;
        EXPECT_FALSE(CompareFileXItems(fa, fb));
        EXPECT_FALSE(CompareFileXItems(fb, fa));
        std::vector<CItemFile*> files{fb, fa};
        // Both fast sorts run in turn on the same list; if either moved a row, the comparison
        // after them would fail.
        SortFileItems(files);
        SortFileXItems(files);
        EXPECT_EQ(files, (std::vector<CItemFile*>{fb, fa}));
    }
}

// Random rows with many equal keys and odd dates: every predicate, on every
// column and in both directions, is a strict weak order.
TEST_F(SortComparators, EveryColumnIsAStrictWeakOrder) {
    // The fixed seed repeats the same rows on every run of one build, so a failure can be
    // reproduced. Several draws are arguments of one call, whose evaluation order C++ leaves open,
    // so another compiler may build other rows; the checks hold for any rows.
    std::mt19937 rng(99);
    // The list must not be empty, as the remainder by a size of zero is undefined. The folder loop
    // therefore tests for that before it picks a parent.
    auto pick = [&](const auto& v) { return v[rng() % v.size()]; };
    // Names that differ only in case, an accented letter, two Japanese scripts, and "10" with "9",
    // whose order differs between text and number.
    const std::vector<std::string> names = {"a", "A", "b", "á", "日本", "にほん", "10", "9"};
    const std::vector<QString> owners = {"", "root", "Root"};
    // The last date is a NaN marked as valid. A plain < is false for it both ways, so it would tie
    // with d1 and with d2 although d1 < d2, which is no weak order; the predicates have to give it
    // a fixed place.
    const std::vector<COleDateTime> dates = {
        kNull, kInvalid, d1, d2, COleDateTime(-1.25), COleDateTime(std::nan(""), COleDateTime::valid)};
    CItemRoot root("/r");
    std::vector<CItemFolder*> folders;
    std::vector<CItemFile*> files;
    // The first folder goes under the top one, later ones under any folder made so far, so depths
    // vary and names can repeat. Sizes are only 0 to 2, which forces ties among nine rows.
    for (int i = 0; i < 9; ++i) {
        CItemFolder* parent = folders.empty() ? root.m_RootFolder : pick(folders);
        CItemFolder* f = AddFolder(parent, pick(names));
        SetTimes(f, pick(dates), pick(dates), pick(dates));
        f->SetOwner(pick(owners));
        f->m_Size = rng() % 3;
        folders.push_back(f);
    }
    for (int i = 0; i < 12; ++i) {
        CItemFile* f = AddFile(pick(folders), pick(names), rng() % 3,
                               {.disk = rng() % 2, .attributes = rng() % 2 ? ITEMATTR_HIDDEN : 0});
        SetTimes(f, pick(dates), pick(dates), pick(dates));
        f->SetOwner(pick(owners));
        files.push_back(f);
    }
    // Tries every triple of rows for each column and direction: 9 x 9 x 9 = 729 for the folders,
    // 12 x 12 x 12 = 1728 for the files. An ASSERT inside the lambda leaves only the lambda, so
    // the lists after a failing one are still checked.
    auto check = [](const auto& rows, auto less, int columns, const char* what) {
        // Starts one below the first column and includes the count itself, so ids out of range are
        // held to the same rules.
        for (int column = -1; column <= columns; ++column) {
            g_SortColumn = column;
            for (int ascending : {1, 0}) {
                g_SortAscending = ascending;
                for (auto* a : rows) {
                    ASSERT_FALSE(less(a, a)) << what << " column " << column;
                    for (auto* b : rows) {
                        const bool ab = less(a, b), ba = less(b, a);
                        ASSERT_FALSE(ab && ba) << what << " column " << column;
                        for (auto* c : rows) {
                            if (ab && less(b, c)) {
                                ASSERT_TRUE(less(a, c)) << what << " not transitive, column " << column;
                            }
                            // Being equivalent must carry over too: if a ties with b and b with c,
                            // then a has to tie with c. A predicate can be transitive and still
                            // fail this, and std::sort requires both.
                            if (!ab && !ba && !less(b, c) && !less(c, b)) {
                                ASSERT_TRUE(!less(a, c) && !less(c, a))
                                    << what << " ties not transitive, column " << column;
                            }
                        }
                    }
                }
            }
        }
    };
    check(folders, CompareFolderItems, COL_DIR_COUNT, "folders");
    check(folders, CompareDirRankItems, COL_DIRRNK_COUNT, "ranked folders");
    check(folders, CompareEmptyFolderItems, COL_EMPTY_COUNT, "empty folders");
    check(files, CompareFileItems, COL_FILE_COUNT, "files");
    check(files, CompareFileXItems, COL_FILEX_COUNT, "files from many folders");
    // The ranking is no column of a list, so it is given 0 as its count and runs for columns -1
    // and 0 only.
    check(
        files, [](const CItemFile* a, const CItemFile* b) { return CompareFileRankKeys(a, b); }, 0,
        "ranking");
}

// A list big enough for the parallel sort, with many ties: the fast sorts give
// the predicates' order on every column, both ways.
TEST_F(SortComparators, FastSortsAgreeOnABigList) {
    std::mt19937 rng(5);
    CItemRoot root("/big");
    std::vector<CItemFolder*> folders;
    // 70000 folders share 20000 possible names, so many names must repeat. There are 50 sizes, two
    // owners and 40 dates besides null, which leaves long runs of equal keys for the tie-breaks.
    for (int i = 0; i < 70000; ++i) {
        CItemFolder* f = AddFolder(root.m_RootFolder, Numbered("n", rng() % 20000));
        f->m_Size = rng() % 50;
        f->SetOwner(rng() % 2 ? "a" : "b");
        f->SetTime(model::TIMEKIND_LAST_WRITE, rng() % 3 ? COleDateTime(double(rng() % 40)) : kNull);
        folders.push_back(f);
    }
    std::vector<CItemFile*> files;
    // The 3000 files lie in the first four folders and share 300 names, so the same name turns up
    // in several folders and the folder tie-break is put to use.
    for (int i = 0; i < 3000; ++i) {
        CItemFile* f =
            AddFile(folders[rng() % 4], Numbered("f", rng() % 300), rng() % 10, {.disk = rng() % 3});
        files.push_back(f);
    }
    for (int column : {COL_DIR_NAME, COL_DIR_SIZE, COL_DIR_MODIFIED, COL_DIR_OWNER}) {
        g_SortColumn = column;
        for (int ascending : {1, 0}) {
            g_SortAscending = ascending;
            std::vector<CItemFolder*> v = folders;
            SortFolderItems(v);
            // is_sorted compares neighbours only, which is enough because the predicate is a
            // strict weak order. Rows that tie completely may stand in any order, so the result is
            // not compared with one fixed list.
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), CompareFolderItems))
                << "folders, column " << column;
        }
    }
    for (int column = 0; column < COL_FILEX_COUNT; ++column) {
        g_SortColumn = column;
        for (int ascending : {1, 0}) {
            g_SortAscending = ascending;
            std::vector<CItemFile*> v = files;
            SortFileXItems(v);
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), CompareFileXItems))
                << "files x, column " << column;
            // The loop runs over the columns of the list from many folders. The same number is
            // used as a column of the plain file list too, as long as it is below that list's
            // count.
            if (column < COL_FILE_COUNT) {
                v = files;
                SortFileItems(v);
                EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), CompareFileItems))
                    << "files, column " << column;
            }
        }
    }
}
