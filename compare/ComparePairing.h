#pragma once
// Pairing two folders into a pair tree (CompareItemFolder.h): the folders and
// files of each source folder are matched by name with those of the target
// folder of the same pair, recursively, down to the bottom of both trees; an
// entry found on one side only becomes a one-sided pair, and so does its
// whole subtree.
//
// Matching. Within one folder, each source entry (in its vector's order)
// takes the first target entry of the very same name that no earlier entry
// took; the source entries still alone then take, likewise, the first free
// target entry whose name is equal ignoring letter case (Data and DATA pair
// when a folder was renamed in case only). So every entry of either side is
// in exactly one pair, also where a case-sensitive file system holds names
// that differ only in case. The order of a pair's vectors: the source entries
// in their order, each matched or alone, then the target-only entries in the
// target's order. Names are looked up through a hash of their bytes, not by
// walking the other list per entry, so a folder of n and m entries costs
// O(n + m), and entries in the same order on both sides (the common case)
// are matched in one pass without hashing.
//
// Work. Expanding a pair matches its files and its subfolders at once and
// creates all its file pairs and child pairs; the child pairs are expanded
// later, each as a work item of its own. The serial twin keeps the items on
// an explicit stack, the parallel twin feeds them to one oneTBB
// parallel_for_each; neither recurses, so no depth of tree can exhaust a
// stack, and both give the same tree in the same order.
//
// Cancel. A set cancel flag stops the pairing before the next expansion: the
// pairs made so far stay in the tree (a child pair may then lack what lies
// below it) and the call returns false.
//
// Threads: the trees are only read, and must not change or be freed while the
// pairing runs. The pair tree is the caller's once the call has returned.
#include <atomic>
#include <cstdint>

class CItemFolder;
class CCompareItemFolder;
class CCompareItemRoot;

struct CCompareContext {
    std::atomic<bool> m_Cancel{false};
    std::atomic<bool> m_Failed{false}; // an allocation failed: the pairing stopped as on a cancel
    // Progress: folders below the two compared folders that have been paired
    // (a pair of two folders counts 2, a one-sided one 1), of m_Total.
    std::atomic<uint64_t> m_Done{0};
    std::atomic<uint64_t> m_Total{0};

    void Cancel() { m_Cancel.store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_Cancel.load(std::memory_order_relaxed); }
    // 0 to 100; a total of 0 (counts of a damaged file) reads as 0 until the end.
    int Percent() const;
};

// Builds the pair of source and target with everything below it as a child of
// parent (null for the top pair); pair receives the new pair at once, so the
// caller has it also after a cancel. true when it finished, false when the
// cancel flag stopped it. Either side may be null, not both (then pair is null
// and the result false).
bool CompareFolderTree(CCompareItemFolder* parent, CCompareItemFolder*& pair, CItemFolder* source,
                       CItemFolder* target, CCompareContext& context);
// The same with the expansions spread over all cores.
bool CompareFolderTreeParallel(CCompareItemFolder* parent, CCompareItemFolder*& pair, CItemFolder* source,
                               CItemFolder* target, CCompareContext& context);

// The progress total of a run: the folders below both compared folders.
uint64_t CompareProgressTotal(const CItemFolder* source, const CItemFolder* target);

// The worker's whole run: pairs root's two folders (the total taken from their
// folder counts), stores the top pair as root.m_RootFolder whether it finished
// or not, and marks the comparison partial when it did not. Returns whether it
// finished.
bool CompareThreadProc(CCompareItemRoot& root, CCompareContext& context, bool parallel);
