#pragma once
// The file-size ranking: the largest files of a folder, from its own files
// or from its whole subtree, at most count of them, each with its share of
// the size of every file considered (listed or not).
//
//   CFileRanking r = RankFiles(*folder, subDir, ini.m_RnkInfoCount);
//
// The two modes keep different files of equal size at the cut: over the
// subtree the files that come first in the ranking
// order (CompareFileRankKeys: the larger first, equal sizes by the name that
// compares greater), over the own files the ones met first in the folder's
// order, since a file only displaces a strictly smaller one.
//
// No window and no shared state; reads the tree, which must not change meanwhile.
#include <cstdint>
#include <functional>
#include <vector>

class CItemFile;
class CItemFolder;

struct CFileRanking {
    std::vector<CItemFile*> m_Files; // in the ranking order
    uint64_t m_TotalSize = 0;        // every file considered
    bool m_Stopped = false;          // tick asked to stop: nothing is ranked
};

// tick, when given, is called now and then during a long walk (the window
// keeps itself painted from it); when it returns false the walk stops at
// once, touching no node again, with an empty result. A count of 0 lists
// nothing.
CFileRanking RankFiles(const CItemFolder& folder, bool subDir, uint32_t count,
                       const std::function<bool()>& tick = {});
