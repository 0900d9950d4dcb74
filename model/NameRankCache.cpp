/*
 * Gives sorts the ranks of file names, folder names and folder paths, reading them from tables
 * kept for a whole tree where it can. FileNameRanks and FolderTextRanks go through FromCache,
 * which looks the rows up, builds the table of that kind when the list is large enough, and looks
 * again. When that yields nothing they rank just the texts of the rows asked for. Tables are found
 * by node address, so they hold only while the tree's nodes stay as they were; Invalidate drops
 * them. The tables are read and replaced under m_Lock, while m_Built tells without the lock which
 * kinds exist.
 */
#include "NameRankCache.h"

#include "ItemFile.h"
#include "ItemFolder.h"
#include "ItemRoot.h"
#include "KeyedSort.h"
#include "ParallelSort.h"
#include "TextRanks.h"

#include <bit>
#include <string>
#include <string_view>
#include <utility>

namespace model {

namespace {

// Below this many texts a sort ranks its own: it costs little, and a small
// list of a big tree should not rank the whole tree.
constexpr size_t kCacheFrom = 4096;

uintptr_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// Both folder kinds rank CItemFolder nodes; the size must be that of the node type, as CTable
// divides addresses by it.
size_t NodeSize(ERankedText kind) {
    return kind == ERankedText::FileName ? sizeof(CItemFile) : sizeof(CItemFolder);
}

unsigned Bit(ERankedText kind) {
    return 1u << unsigned(kind);
}

// The full paths of count folders (folderAt(i)), built into arenas of their
// own (allocated here, not on the threads), as views.
struct CPaths {
    std::vector<std::string> arenas;
    // These point into arenas: moving the struct keeps them valid, a copy's views would still
    // point into the source's arenas.
    std::vector<std::string_view> views;
};
template <class FolderAt> CPaths FullPaths(size_t count, FolderAt folderAt) {
    // Serves both as the chunk length and as the rows per arena, so that each chunk appends to an
    // arena of its own. For 10000 folders there are (10000 + 4095) / 4096 = 3 arenas, and folder
    // 5000 goes to arena 1.
    constexpr size_t kRows = 4096;
    CPaths p;
    p.arenas.resize((count + kRows - 1) / kRows);
    for (std::string& arena : p.arenas)
        arena.reserve(kRows * 48);
    // Offsets, not views, while the arenas are filled: an append may move an arena's bytes. The
    // views are made once all text is in place.
    std::vector<std::pair<uint32_t, uint32_t>> spans(count);
    ParallelChunks(count, kRows, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            std::string& arena = p.arenas[i / kRows];
            const size_t at = arena.size();
            folderAt(i)->AppendFullPathBytes(arena);
            spans[i] = {uint32_t(at), uint32_t(arena.size() - at)};
        }
    });
    p.views.resize(count);
    for (size_t i = 0; i < count; ++i)
        p.views[i] = std::string_view(p.arenas[i / kRows].data() + spans[i].first, spans[i].second);
    return p;
}

} // namespace

// Blocks of slots, one block per MiB of address space that holds ranked
// nodes, found by open addressing on the MiB's number. A slot holds the rank
// plus one; 0 is a node without a rank.
class CNameRankCache::CTable {
public:
    static constexpr unsigned kShift = 20;

    // One slot more than the whole division gives, for the node that starts in the last part of
    // the MiB: with 96-byte nodes, offset 1048575 / 96 is slot 10922, so 10923 are needed. Nodes
    // lie at least nodeSize apart, so no two share a slot.
    CTable(const std::vector<const void*>& nodes, size_t nodeSize)
        : m_NodeSize(nodeSize), m_Slots((size_t(1) << kShift) / nodeSize + 1) {
        CDenseIds blocks;
        for (const void* n : nodes)
            blocks.Add(uint64_t(Address(n) >> kShift));
        // At most half the blocks are used, so a probe always meets a free one: 3 ids give 8
        // places and the mask 7. Without nodes there is one free place, and Slot returns null.
        m_Mask = std::bit_ceil(blocks.Size() * 2) - 1;
        m_Blocks.resize(m_Mask + 1);
        for (const uint64_t id : blocks.Keys()) {
            Block& b = m_Blocks[Find(uintptr_t(id))];
            b.id = uintptr_t(id);
            // make_unique zeroes the cells, so every slot starts without a rank. Having cells is
            // also what marks the block as taken for Find.
            b.cells = std::make_unique<uint32_t[]>(m_Slots);
        }
    }

    // The slot of a node, null when no ranked node shares its MiB.
    uint32_t* Slot(const void* node) const {
        const Block& b = m_Blocks[Find(Address(node) >> kShift)];
        if (!b.cells)
            return nullptr;
        return &b.cells[(Address(node) & ((uintptr_t(1) << kShift) - 1)) / m_NodeSize];
    }

private:
    struct Block {
        uintptr_t id = 0;
        std::unique_ptr<uint32_t[]> cells;
    };

    // Returns the block of id, or the free one where its probe ends; the constructor uses the
    // latter to place new ids.
    size_t Find(uintptr_t id) const {
        size_t s = size_t((uint64_t(id) * 0x9E3779B97F4A7C15ull) >> 32) & m_Mask;
        while (m_Blocks[s].cells && m_Blocks[s].id != id)
            s = (s + 1) & m_Mask;
        return s;
    }

    const size_t m_NodeSize;
    const size_t m_Slots;
    std::vector<Block> m_Blocks;
    size_t m_Mask = 0;
};

CNameRankCache::CNameRankCache() = default;
CNameRankCache::~CNameRankCache() = default;

bool CNameRankCache::IsBuilt(ERankedText kind) const {
    return (m_Built.load(std::memory_order_acquire) & Bit(kind)) != 0;
}

bool CNameRankCache::Lookup(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                            std::vector<uint32_t>& ranks) const {
    return Find(ERankedText::FileName, files, rows, ranks);
}

// File names are refused here: their table is laid out for CItemFile nodes, not folders.
bool CNameRankCache::Lookup(ERankedText kind, const std::vector<CItemFolder*>& folders,
                            const std::vector<uint32_t>& rows, std::vector<uint32_t>& ranks) const {
    return kind != ERankedText::FileName && Find(kind, folders, rows, ranks);
}

template <class Node>
bool CNameRankCache::Find(ERankedText kind, const std::vector<Node*>& nodes,
                          const std::vector<uint32_t>& rows, std::vector<uint32_t>& ranks) const {
    if (!IsBuilt(kind))
        return false;
    // Held through the parallel reads, so that Invalidate or Build cannot free the table under
    // them.
    std::lock_guard<std::mutex> guard(m_Lock);
    const CTable* table = m_Tables[size_t(kind)].get();
    // The bit was read before the lock was taken, so an Invalidate in between may have dropped the
    // table.
    if (!table)
        return false;
    ranks.resize(rows.size());
    std::atomic<bool> complete{true};
    ParallelChunks(rows.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const uint32_t* slot = table->Slot(nodes[rows[k]]);
            if (!slot || *slot == 0) {
                complete.store(false, std::memory_order_relaxed);
                // Leaves this chunk only; ranks is then partly filled, and a caller that gets
                // false must not use it.
                return;
            }
            ranks[k] = *slot - 1;
        }
    });
    return complete.load();
}

// Ranks without the lock and takes it only to put the table in place. The tree must not change
// meanwhile, as nodes and names are read by pointer.
void CNameRankCache::Build(ERankedText kind, const CItemFolder& top) {
    // Every node of the kind, without recursion (a tree may be very deep).
    std::vector<const void*> nodes;
    std::vector<const CItemFolder*> pending{&top};
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        if (kind == ERankedText::FileName)
            nodes.insert(nodes.end(), f->m_Files.begin(), f->m_Files.end());
        else
            nodes.push_back(f);
        pending.insert(pending.end(), f->m_Folders.begin(), f->m_Folders.end());
    }
    std::vector<uint32_t> ranks;
    if (kind == ERankedText::FolderPath) {
        ranks = RankNames(FullPaths(nodes.size(), [&](size_t i) {
                              return static_cast<const CItemFolder*>(nodes[i]);
                          }).views);
    } else {
        std::vector<std::string_view> names(nodes.size());
        ParallelChunks(nodes.size(), 4096, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                names[i] = kind == ERankedText::FileName
                               ? static_cast<const CItemFile*>(nodes[i])->GetNameBytes()
                               : static_cast<const CItemFolder*>(nodes[i])->GetNameBytes();
        });
        ranks = RankNames(names);
    }
    auto table = std::make_unique<CTable>(nodes, NodeSize(kind));
    // The constructor made a block for every node listed, so Slot is never null here, and each
    // node writes its own slot.
    ParallelChunks(nodes.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            *table->Slot(nodes[i]) = ranks[i] + 1;
    });
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Tables[size_t(kind)] = std::move(table);
    m_Built.fetch_or(Bit(kind), std::memory_order_release);
}

// Costs one atomic read when nothing is built, so repeated calls are cheap.
void CNameRankCache::Invalidate() {
    if (m_Built.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    for (auto& table : m_Tables)
        table.reset();
    m_Built.store(0, std::memory_order_release);
}

const CItemRoot* RootOf(const CItemFile* file) {
    return file->m_Parent ? file->m_Parent->m_Root : nullptr;
}

namespace {

// Two overloads of one shape let FromCache serve both node types; for files the kind is already
// settled.
bool LookUp(const CItemRoot& root, ERankedText, const std::vector<CItemFile*>& files,
            const std::vector<uint32_t>& rows, std::vector<uint32_t>& ranks) {
    return root.m_NameRanks.Lookup(files, rows, ranks);
}
bool LookUp(const CItemRoot& root, ERankedText kind, const std::vector<CItemFolder*>& folders,
            const std::vector<uint32_t>& rows, std::vector<uint32_t>& ranks) {
    return root.m_NameRanks.Lookup(kind, folders, rows, ranks);
}

// From the cache when it has them, or builds them when these are most of
// the tree's nodes of the kind; else nothing (false).
template <class Node>
bool FromCache(ERankedText kind, const std::vector<Node*>& nodes, const std::vector<uint32_t>& rows,
               const CItemRoot* root, std::vector<uint32_t>& ranks) {
    if (!root || !root->m_RootFolder)
        return false;
    if (LookUp(*root, kind, nodes, rows, ranks))
        return true;
    const CItemFolder& top = *root->m_RootFolder;
    // The added 1 is the top folder, which Build lists too; max keeps a negative count from
    // turning into a huge size_t.
    const size_t total = kind == ERankedText::FileName
                             ? size_t(top.m_FileCount.load(std::memory_order_relaxed))
                             : size_t(std::max(0, top.m_FolderCount.load(std::memory_order_relaxed))) + 1;
    // With 20000 nodes in the tree, 10000 rows build the table and 9999 do not.
    if (rows.size() < kCacheFrom || rows.size() * 2 < total)
        return false;
    root->m_NameRanks.Build(kind, top);
    // Can still fail, when a row's node is not under the top folder; the caller then ranks the
    // rows itself.
    return LookUp(*root, kind, nodes, rows, ranks);
}

} // namespace

// Ranks from the cache are those of the whole tree, so they may have wide gaps; only their order
// means anything.
std::vector<uint32_t> FileNameRanks(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                                    const CItemRoot* root) {
    std::vector<uint32_t> ranks;
    if (FromCache(ERankedText::FileName, files, rows, root, ranks))
        return ranks;
    std::vector<std::string_view> names(rows.size());
    ParallelChunks(rows.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            names[k] = files[rows[k]]->GetNameBytes();
    });
    return RankNames(names);
}

std::vector<uint32_t> FolderTextRanks(ERankedText kind, const std::vector<CItemFolder*>& folders,
                                      const std::vector<uint32_t>& rows, const CItemRoot* root) {
    std::vector<uint32_t> ranks;
    if (FromCache(kind, folders, rows, root, ranks))
        return ranks;
    // The temporary that holds the path bytes lives until RankNames has returned.
    if (kind == ERankedText::FolderPath)
        return RankNames(FullPaths(rows.size(), [&](size_t k) { return folders[rows[k]]; }).views);
    std::vector<std::string_view> names(rows.size());
    ParallelChunks(rows.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            names[k] = folders[rows[k]]->GetNameBytes();
    });
    return RankNames(names);
}

} // namespace model
