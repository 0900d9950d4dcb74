#pragma once
// The ranks of the names of one analysis's files (model/TextRanks.h), kept by
// the analysis (CItemRoot) between sorts: collating a million names is most
// of what a sort by name costs, and every list of the analysis sorts the same
// files again and again. The ranks are made for every file of the tree at
// once, the first time a sort needs the names of most of them, and forgotten
// when the tree gains a file or a folder is emptied for a re-analysis.
//
// A file's rank is found from its address: the table has one slot per
// sizeof(CItemFile) bytes of each MiB that holds a ranked file, so that two
// live files never share a slot, and a million files cost about 4 MB.
//
//   std::vector<uint32_t> ranks = model::FileNameRanks(files, rows);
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

class CNameRankCache {
public:
    CNameRankCache();
    ~CNameRankCache();
    CNameRankCache(const CNameRankCache&) = delete;
    CNameRankCache& operator=(const CNameRankCache&) = delete;

    // ranks[k] for files[rows[k]]; false (ranks undefined) when any of them
    // has no rank here.
    bool Lookup(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                std::vector<uint32_t>& ranks) const;
    // Ranks the names of every file in the lists of top's tree.
    void Build(const CItemFolder& top);
    // The tree changed: the ranks go. Costs one load while there are none.
    void Invalidate();
    bool IsBuilt() const { return m_Built.load(std::memory_order_acquire); }

private:
    class CTable;
    mutable std::mutex m_Lock;
    std::atomic<bool> m_Built{false};
    std::unique_ptr<CTable> m_Table;
};

// The name ranks of files[rows[k]], one per k, in one numbering that orders
// as the names do (CompareText): from the cache of root, the analysis they
// all belong to (null when they do not share one), built for the occasion
// when these are most of its files; else ranked for this call.
std::vector<uint32_t> FileNameRanks(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                                    const CItemRoot* root);
// The analysis of a file (null for a file outside a tree).
const CItemRoot* RootOf(const CItemFile* file);

} // namespace model
