#pragma once
// The sort predicates every list sorts its rows with. A list sets the globals
// right before it sorts (the sort hands a predicate only the two rows):
//
//   g_SortColumn = m_SortColumn;       // the list's own column id
//   g_SortAscending = m_SortAscending;
//   SortFileItems(folder->m_Files);    // or std::sort(..., CompareFileItems)
//
// Each predicate is a strict weak order: one key, then fixed tie-breaks, built
// on the node predicates and model/SortKeys.h (texts by collation and then code
// units, invalid and null dates after valid ones). Descending is the exact
// reverse of ascending, tie-breaks included. A column id outside a predicate's
// range orders nothing (every pair answers false).
//
// The Sort* functions give the order of the predicate of the same name for the
// globals, fast for a million rows (texts ranked once, all cores); the lists
// use them, the predicates serve small lists and checks.
//
// UI thread: the globals make a sort non-reentrant.
#include <vector>

class CItemFolder;
class CItemFile;
class CItemExt;
class CItemPeriod;
class CItemFileCapacity;

extern int g_SortColumn;      // column id of the list being sorted; initially 0
extern int g_SortAscending;   // 1 ascending, 0 descending; initially 1
extern int g_SortPercentBase; // PERDISP_* of the compare list being sorted; initially 0

// Main folder list (COL_DIR_*): name; subtree size (graph, %, size); size on
// disk; direct files; all files; direct subfolders; all folders; the three
// times; owner. Every key but the name is tied by the name.
bool CompareFolderItems(const CItemFolder* a, const CItemFolder* b);
// Files of one folder (COL_FILE_*): name; size; size on disk; last write;
// attribute key; owner; creation; last access; ties by name.
bool CompareFileItems(const CItemFile* a, const CItemFile* b);
// Files from many folders (COL_FILEX_*): as above with the folder column, ties
// by name, then folder (the folder column by folder, then name).
bool CompareFileXItems(const CItemFile* a, const CItemFile* b);
// The files of a period: the CompareFileXItems order.
bool ComparePeriodFileItems(const CItemFile* a, const CItemFile* b);
// Capacity rows: by their file as CompareFileXItems, except the size-on-disk
// column, which is the row's own rounded size.
bool CompareCapacityItems(const CItemFileCapacity* a, const CItemFileCapacity* b);
// Extension rows (COL_EXT_*): extension; size; size on disk; file count; type
// name; ties by extension.
bool CompareExtItems(const CItemExt* a, const CItemExt* b);
// Period rows (COL_PERIOD_*): period key (zero-padded, so text order is date
// order); size; size on disk; file count; ties by the key.
bool ComparePeriodItems(const CItemPeriod* a, const CItemPeriod* b);
// Ranked folders (COL_DIRRNK_*): path; own files' size; their size on disk;
// their count; the three times; owner; ties by path.
bool CompareDirRankItems(const CItemFolder* a, const CItemFolder* b);
// Empty folders (COL_EMPTY_*): path; last write; owner; creation; last access;
// ties by path.
bool CompareEmptyFolderItems(const CItemFolder* a, const CItemFolder* b);

// Ranking keys, no column and no direction: the larger first; equal sizes by
// the name (folders: path) that compares greater; identical names tie.
bool CompareFileRankKeys(const CItemFile* a, const CItemFile* b);
bool CompareDirRankKeys(const CItemFolder* a, const CItemFolder* b);

// In the order of CompareFileItems, CompareFileXItems, CompareFolderItems for
// g_SortColumn and g_SortAscending; a column out of range leaves the vector as it is.
void SortFileItems(std::vector<CItemFile*>& files);
void SortFileXItems(std::vector<CItemFile*>& files);
void SortFolderItems(std::vector<CItemFolder*>& folders);
