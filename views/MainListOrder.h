#pragma once
// The sort predicates of the main folder and file lists (the analysis lists'
// are in analysis/AnalysisListOrder.h). A list hands the predicate its sort
// request as a value:
//
//   SortFileItems(folder->m_Files, GetSortState()); // {m_SortColumn, m_SortAscending}
//   std::sort(v.begin(), v.end(), std::bind_front(CompareFileItems, sort));
//
// Each predicate is a strict weak order: one key, then fixed tie-breaks, built
// on the node predicates and model/SortKeys.h (texts by collation and then code
// units, invalid and null dates after valid ones). Descending is the exact
// reverse of ascending, tie-breaks included. A column id outside a predicate's
// range orders nothing (every pair answers false).
//
// The Sort* functions give the order of the predicate of the same name, fast
// for a million rows (texts ranked once, all cores); the lists use them, the
// predicates serve small lists and checks.
#include "model/SortState.h"

#include <vector>

class CItemFolder;
class CItemFile;

// Main folder list (COL_DIR_*): name; subtree size (graph, %, size); size on
// disk; direct files; all files; direct subfolders; all folders; the three
// times; owner. Every key but the name is tied by the name.
bool CompareFolderItems(const CSortState& sort, const CItemFolder* a, const CItemFolder* b);
// Files of one folder (COL_FILE_*): name; size; size on disk; last write;
// attribute key; owner; creation; last access; ties by name.
bool CompareFileItems(const CSortState& sort, const CItemFile* a, const CItemFile* b);

// In the order of CompareFileItems and CompareFolderItems; a column out of
// range leaves the vector as it is.
void SortFileItems(std::vector<CItemFile*>& files, const CSortState& sort);
void SortFolderItems(std::vector<CItemFolder*>& folders, const CSortState& sort);
