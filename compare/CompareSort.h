#pragma once
// The sort predicates of the compare lists: true when a goes before b. The
// lists pass the order they sort by (their sort column, direction and
// percentage base, as a value).
//
// Every predicate is a strict weak order, so any sort may use it: one key,
// then the name as tie-break, and descending is the exact reverse of
// ascending. A column id outside a predicate's range orders nothing.
//
// Side by side (CompareCompFolderItems, CompareCompFileItems,
// CompareCompFindItems): the name column orders by the pair's name (the
// source's, else the target's). Every other column gives each kind of pair a
// fixed place: the pairs that exist only in the saved analysis first, ordered
// by their target side, then every pair with a source side (both sides or the
// current analysis alone), ordered by its source side. Comparing a pair of
// both sides by its source side with one pair and by its target side with
// another, as the rows of one list could, makes a cycle of three rows
// possible, which no sort survives.
//
// Differences (CompareCompFolderDiffItems, CompareCompFileDiffItems): each
// pair has one key, source minus target (a one-sided pair counts as plus its
// source's or minus its target's value): ascending from the largest decrease
// to the largest increase. Time spans that are not valid come after every
// valid one instead of tying with all of them.
// Column ids of the compare folder list (COL_CDIR_*), the compare file list
// (COL_CFILE_*) and the compare-find list (COL_CFIND_*).
#include "model/ColumnIds.h"
#include "model/SortState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCompareItemFolder;
class CCompareItemFile;
class CItemFolder;

struct CCompareSortOrder {
    CCompareSortOrder(int sortColumn = 0, int sortAscending = 1, int sortPercentBase = 0)
        : column(sortColumn), ascending(sortAscending), percentBase(sortPercentBase) {}
    // A list's sort request (COwnerDataListView::GetSortState) as the compare order.
    explicit CCompareSortOrder(const CSortState& sort)
        : CCompareSortOrder(sort.column, sort.ascending ? 1 : 0, sort.percentBase) {}

    int column;      // the list's column id
    int ascending;   // 1 ascending, 0 descending
    int percentBase; // PERDISP_* of the percentage columns of the difference display

    // The difference display's percentages of files need the sum of the sizes
    // of each side's direct files for some bases: kept here for the last two
    // folders asked about, as the rows of one file list share one folder
    // pair. So an order object serves one sort on one thread.
    uint64_t FilesSizeOf(const CItemFolder* folder) const;

private:
    mutable const CItemFolder* m_CachedFolder[2] = {nullptr, nullptr};
    mutable uint64_t m_CachedSize[2] = {0, 0};
    mutable int m_Next = 0;
};

// Compare folder list, side by side: 0 name; 1, 2, 3 size; 4 size on disk;
// 5 direct files; 6 files below; 7 direct subfolders; 8 folders below;
// 9, 10, 11 last-write, creation, last-access time.
bool CompareCompFolderItems(const CCompareItemFolder* a, const CCompareItemFolder* b,
                            const CCompareSortOrder& order);
// Compare folder list, differences: 0 name; 1 absolute and 2 signed
// percentage difference; 3 size; 4 size on disk; 5 direct files; 6 files
// below; 7 direct subfolders; 8 folders below; 9, 10, 11 the time spans.
bool CompareCompFolderDiffItems(const CCompareItemFolder* a, const CCompareItemFolder* b,
                                const CCompareSortOrder& order);
// Compare file list, side by side: 0 name; 1, 2, 3 size; 4 size on disk;
// 5 last-write time; 6 attribute key; 7 creation; 8 last-access time.
bool CompareCompFileItems(const CCompareItemFile* a, const CCompareItemFile* b,
                          const CCompareSortOrder& order);
// Compare file list, differences: 0 name; 1 absolute and 2 signed percentage
// difference; 3 size; 4 size on disk; 5 last-write span; 6 attribute
// difference; 7 creation span; 8 last-access span.
bool CompareCompFileDiffItems(const CCompareItemFile* a, const CCompareItemFile* b,
                              const CCompareSortOrder& order);
// Compare-find list: 0 name; 1 size; 2 size on disk; 3 folder (the parent
// folder's full path); 4 last-write time; 5 attribute key; 6 creation;
// 7 last-access time.
bool CompareCompFindItems(const CCompareItemFile* a, const CCompareItemFile* b,
                          const CCompareSortOrder& order);

// The orders of the predicates above, fast for a million rows
// (model/KeyedSort.h): each pair's key made once, the names collated only
// where the keys tie. The pairs of one folder pair (a list of siblings) keep
// their names' ranks in the pairs (m_NameRank), made the first time a sort
// needs them. diff: the differences display's predicate. A column outside the
// predicate's range leaves the pairs as they are.
void SortCompFileItems(CCompareItemFile** pairs, size_t count, const CCompareSortOrder& order, bool diff);
void SortCompFolderItems(CCompareItemFolder** pairs, size_t count, const CCompareSortOrder& order, bool diff);
// The compare-find rows (pairs from many folders), as a stable sort by
// CompareCompFindItems: rows that tie keep the order they had.
void SortCompFindItems(std::vector<CCompareItemFile*>& rows, const CCompareSortOrder& order);
