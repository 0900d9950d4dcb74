#pragma once
// The sort predicates of the analysis windows' lists: files gathered from many
// folders, capacity rows, extension and period totals, ranked and empty
// folders, and the two ranking keys. Each takes the list's sort request as a
// value (model/SortState.h) and follows the rules of the main lists'
// predicates (views/MainListOrder.h): one key, then fixed tie-breaks, a
// strict weak order; descending the exact reverse of ascending; a column id
// outside the predicate's range orders nothing.
//
// No window and no shared state: each sort carries its own request.
#include "model/NodeSort.h"
#include "model/SortState.h"

#include <optional>
#include <vector>

class CItemFolder;
class CItemFile;
class CItemExt;
class CItemPeriod;
class CItemFileCapacity;

// Files from many folders (COL_FILEX_*): name; size (graph, %, size); size on
// disk; folder; last write; attribute key; owner; creation; last access; ties
// by name, then folder (the folder column by folder, then name).
bool CompareFileXItems(const CSortState& sort, const CItemFile* a, const CItemFile* b);
// The files of a period: the CompareFileXItems order.
bool ComparePeriodFileItems(const CSortState& sort, const CItemFile* a, const CItemFile* b);
// Capacity rows: by their file as CompareFileXItems, except the size-on-disk
// column, which is the row's own rounded size.
bool CompareCapacityItems(const CSortState& sort, const CItemFileCapacity* a, const CItemFileCapacity* b);
// Extension rows (COL_EXT_*): extension; size; size on disk; file count; type
// name; ties by extension.
bool CompareExtItems(const CSortState& sort, const CItemExt* a, const CItemExt* b);
// Period rows (COL_PERIOD_*): period key (zero-padded, so text order is date
// order; the row "(日付なし)" after every other in both directions); size;
// size on disk; file count; ties by the key.
bool ComparePeriodItems(const CSortState& sort, const CItemPeriod* a, const CItemPeriod* b);
// Ranked folders (COL_DIRRNK_*): path; own files' size; their size on disk;
// their count; the three times; owner; ties by path.
bool CompareDirRankItems(const CSortState& sort, const CItemFolder* a, const CItemFolder* b);
// Empty folders (COL_EMPTY_*): path; last write; owner; creation; last access;
// ties by path.
bool CompareEmptyFolderItems(const CSortState& sort, const CItemFolder* a, const CItemFolder* b);

// Ranking keys, no column and no direction: the larger first; equal sizes by
// the name (folders: path) that compares greater; identical names tie.
bool CompareFileRankKeys(const CItemFile* a, const CItemFile* b);
bool CompareDirRankKeys(const CItemFolder* a, const CItemFolder* b);

// In the order of CompareFileXItems, fast for a million rows (model/NodeSort.h);
// a column out of range leaves the vector as it is.
void SortFileXItems(std::vector<CItemFile*>& files, const CSortState& sort);
// The node order of a files-from-many-folders column; none out of range.
std::optional<EFileOrder> FileXSortOrder(int column);
