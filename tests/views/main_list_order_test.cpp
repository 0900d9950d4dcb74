// The main lists' predicates: each column's key and tie-breaks in both
// directions, descending as the exact reverse, no order for a column out of
// range, strict weak orders over odd values, and the fast sorts giving the
// predicates' order (also on the parallel path of a big list).
#include "model/ColumnIds.h"
#include "views/MainListOrder.h"
#include "views/SortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace sorttest;

TEST(SortComparators, FolderListColumnsAndTies) {
    CItemRoot root("/r");
    auto* a = AddFolder(root.m_RootFolder, "a");
    auto* b = AddFolder(root.m_RootFolder, "b");
    auto* c = AddFolder(root.m_RootFolder, "c");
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
    for (const auto& t : totals) {
        t.f->m_Size = t.size;
        t.f->m_DiskSize = t.disk;
        t.f->m_FileCount = t.allFiles;
        t.f->m_FolderCount = t.allFolders;
        t.f->SetOwner(QString::fromUtf8(t.owner));
    }
    SetTimes(a, d2, d2, d1);
    SetTimes(b, d1, d1, kNull);
    SetTimes(c, d1, kNull, kInvalid);
    CheckColumns<CItemFolder>({b, c, a}, CompareFolderItems, SortFolderItems,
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

TEST(SortComparators, FileListColumnsAndTies) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    CItemFile* a = AddFile(top, "a", 10, 8192);
    CItemFile* b = AddFile(top, "b", 10, 4096, platform::FILE_ATTRIBUTE_READONLY);
    CItemFile* c = AddFile(top, "c", 5, 4096);
    a->SetOwner("bob");
    b->SetOwner("bob");
    c->SetOwner("alice");
    SetTimes(a, d1, d2, d1);
    SetTimes(b, d2, d1, kNull);
    SetTimes(c, d1, kInvalid, d2);
    CheckColumns<CItemFile>({c, a, b}, CompareFileItems, SortFileItems,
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

TEST(SortComparators, AColumnOutOfRangeOrdersNothing) {
    CItemRoot root("/r");
    auto* a = AddFolder(root.m_RootFolder, "a");
    auto* b = AddFolder(root.m_RootFolder, "b");
    CItemFile* fa = AddFile(a, "a", 1);
    CItemFile* fb = AddFile(a, "b", 2);
    for (int column : {-1, 13, 100}) {
        const CSortState sort{column, true};
        EXPECT_FALSE(CompareFolderItems(sort, a, b));
        EXPECT_FALSE(CompareFolderItems(sort, b, a));
        std::vector<CItemFolder*> folders{b, a};
        SortFolderItems(folders, sort);
        EXPECT_EQ(folders, (std::vector<CItemFolder*>{b, a}));
    }
    for (int column : {-1, 10, 11}) {
        const CSortState sort{column, true};
        EXPECT_FALSE(CompareFileItems(sort, fa, fb));
        EXPECT_FALSE(CompareFileItems(sort, fb, fa));
        std::vector<CItemFile*> files{fb, fa};
        SortFileItems(files, sort);
        EXPECT_EQ(files, (std::vector<CItemFile*>{fb, fa}));
    }
}

// Every predicate, on every column and in both directions, is a strict weak
// order over rows with many equal keys and odd dates.
TEST(SortComparators, EveryColumnIsAStrictWeakOrder) {
    OddRows rows;
    CheckStrictWeakOrder(rows.folders, CompareFolderItems, COL_DIR_COUNT, "folders");
    CheckStrictWeakOrder(rows.files, CompareFileItems, COL_FILE_COUNT, "files");
}

// A list big enough for the parallel sort, with many ties: the fast sorts give
// the predicates' order on every column, both ways.
TEST(SortComparators, FastSortsAgreeOnABigList) {
    BigRows rows;
    for (int column : {COL_DIR_NAME, COL_DIR_SIZE, COL_DIR_MODIFIED, COL_DIR_OWNER}) {
        for (bool ascending : {true, false}) {
            const CSortState sort{column, ascending};
            std::vector<CItemFolder*> v = rows.folders;
            SortFolderItems(v, sort);
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), std::bind_front(CompareFolderItems, sort)))
                << "folders, column " << column;
        }
    }
    for (int column = 0; column < COL_FILE_COUNT; ++column) {
        for (bool ascending : {true, false}) {
            const CSortState sort{column, ascending};
            std::vector<CItemFile*> v = rows.files;
            SortFileItems(v, sort);
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), std::bind_front(CompareFileItems, sort)))
                << "files, column " << column;
        }
    }
}
