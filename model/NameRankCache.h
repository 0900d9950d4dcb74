#pragma once
// The ranks of the texts an analysis's sorts collate (model/TextRanks.h),
// kept by the analysis (CItemRoot) between sorts: its files' names, its
// folders' names and its folders' full paths. Collating a million names is
// most of what a sort by name costs, and every list of the analysis sorts the
// same nodes again and again. Each kind is ranked for every node of the tree
// at once, the first time a sort needs it for most of them, and all are
// forgotten when the tree gains a file or a folder, when a folder is renamed,
// and when one is emptied for a re-analysis.
//
// A node's rank is found from its address: a table has one slot per
// sizeof(node) bytes of each MiB that holds a ranked node, so that two live
// nodes never share a slot, and a million files cost about 4 MB.
//
//   std::vector<uint32_t> ranks = model::FileNameRanks(files, rows, root);
//
// Thread-safe: a scan worker may forget the ranks while the UI thread reads
// them (never both at once on one tree, as no list is sorted during a scan).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CItemFile;
class CItemFolder;
class CItemRoot;

namespace model {

enum class ERankedText { FileName, FolderName, FolderPath };

class CNameRankCache {
public:
    CNameRankCache();
    ~CNameRankCache();
    CNameRankCache(const CNameRankCache&) = delete;
    CNameRankCache& operator=(const CNameRankCache&) = delete;

    // ranks[k] for files[rows[k]] (folders[rows[k]]); false (ranks
    // undefined) when any of them has no rank of that kind here.
    bool Lookup(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                std::vector<uint32_t>& ranks) const;
    bool Lookup(ERankedText kind, const std::vector<CItemFolder*>& folders, const std::vector<uint32_t>& rows,
                std::vector<uint32_t>& ranks) const;
    // Ranks that kind for every node of top's tree (files in the folders'
    // lists, folders below top and top itself).
    void Build(ERankedText kind, const CItemFolder& top);
    // The tree changed: every rank goes. Costs one load while there are none.
    void Invalidate();
    bool IsBuilt(ERankedText kind) const;

private:
    class CTable;
    template <class Node>
    bool Find(ERankedText kind, const std::vector<Node*>& nodes, const std::vector<uint32_t>& rows,
              std::vector<uint32_t>& ranks) const;
    mutable std::mutex m_Lock;
    std::atomic<unsigned> m_Built{0}; // a bit per kind
    std::unique_ptr<CTable> m_Tables[3];
};

// The ranks of the names of files[rows[k]], one per k, in one numbering that
// orders as the names do (CompareText): from the cache of root, the analysis
// they all belong to (null when they do not share one), built for the
// occasion when these are most of its files; else ranked for this call.
std::vector<uint32_t> FileNameRanks(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                                    const CItemRoot* root);
// The same for folders, by their names or their full paths.
std::vector<uint32_t> FolderTextRanks(ERankedText kind, const std::vector<CItemFolder*>& folders,
                                      const std::vector<uint32_t>& rows, const CItemRoot* root);
// The analysis of a file (null for a file outside a tree).
const CItemRoot* RootOf(const CItemFile* file);

} // namespace model
