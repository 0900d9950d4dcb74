#pragma once
// The folder-size ranking: the folders below a start folder (every level,
// reparse folders included, the start folder itself never) ranked by the
// size of their own files, those lying directly in them, and cut to a count;
// and the display sort of such folder lists by a column.
//
//   CFolderRanking r = RankFolders(*folder, uint32_t(ini.m_DirRnkInfoCount));
//   SortDirRankItems(r.m_Folders, {COL_DIRRNK_FILES, false});
//
// Ranking order: the larger own-file size first, equal sizes by the full
// path that compares greater first (CompareDirRankKeys). Every key (own-file
// sums, paths as collation keys, times, owners) is worked out once per folder
// and sort, never inside a comparison: a folder's own-file size costs a walk
// over its files, and a path a walk up its chain.
//
// No window and no shared state; reads the tree, which must not change meanwhile.
#include "model/SortState.h"

#include <cstdint>
#include <functional>
#include <vector>

class CItemFolder;

struct CFolderRanking {
    std::vector<CItemFolder*> m_Folders; // in the ranking order, at most the count
    uint64_t m_Total = 0;                // own-file sizes of every folder below the start, listed or not
    bool m_Stopped = false;              // tick asked to stop: nothing is ranked
};

// count: the most folders kept (a negative setting read as unsigned keeps
// them all; 0 keeps none, with the total still counted). tick, when given, is
// called now and then during the walk; false stops it at once, touching no
// node again, with an empty result.
CFolderRanking RankFolders(const CItemFolder& start, uint32_t count, const std::function<bool()>& tick = {});

// The folders in the order of CompareDirRankItems (COL_DIRRNK_*) and
// CompareEmptyFolderItems (COL_EMPTY_*); a column out of range leaves the
// vector as it is.
void SortDirRankItems(std::vector<CItemFolder*>& folders, const CSortState& sort);
void SortEmptyFolderItems(std::vector<CItemFolder*>& folders, const CSortState& sort);
