#include "NameRankCache.h"

#include "ItemFile.h"
#include "ItemFolder.h"
#include "ItemRoot.h"
#include "KeyedSort.h"
#include "ParallelSort.h"
#include "TextRanks.h"

#include <bit>
#include <string_view>

namespace model {

namespace {

// Below this many names a sort ranks its own: it costs little, and a small
// list of a big tree should not rank the whole tree.
constexpr size_t kCacheFrom = 4096;

uintptr_t Address(const CItemFile* f) {
    return reinterpret_cast<uintptr_t>(f);
}

} // namespace

// Blocks of slots, one block per MiB of address space that holds ranked
// files, found by open addressing on the MiB's number. A slot holds the rank
// plus one; 0 is a file without a rank.
class CNameRankCache::CTable {
public:
    static constexpr unsigned kShift = 20;
    static constexpr size_t kSlots = (size_t(1) << kShift) / sizeof(CItemFile) + 1;

    explicit CTable(const std::vector<CItemFile*>& files) {
        CDenseIds blocks;
        for (const CItemFile* f : files)
            blocks.Add(uint64_t(Address(f) >> kShift));
        m_Mask = std::bit_ceil(blocks.Size() * 2) - 1;
        m_Blocks.resize(m_Mask + 1);
        for (const uint64_t id : blocks.Keys()) {
            Block& b = m_Blocks[Find(uintptr_t(id))];
            b.id = uintptr_t(id);
            b.cells = std::make_unique<uint32_t[]>(kSlots);
        }
    }

    // The slot of f, null when no ranked file shares its MiB.
    uint32_t* Slot(const CItemFile* f) const {
        const Block& b = m_Blocks[Find(Address(f) >> kShift)];
        if (!b.cells)
            return nullptr;
        return &b.cells[(Address(f) & ((uintptr_t(1) << kShift) - 1)) / sizeof(CItemFile)];
    }

private:
    struct Block {
        uintptr_t id = 0;
        std::unique_ptr<uint32_t[]> cells;
    };

    size_t Find(uintptr_t id) const {
        size_t s = size_t((uint64_t(id) * 0x9E3779B97F4A7C15ull) >> 32) & m_Mask;
        while (m_Blocks[s].cells && m_Blocks[s].id != id)
            s = (s + 1) & m_Mask;
        return s;
    }

    std::vector<Block> m_Blocks;
    size_t m_Mask = 0;
};

CNameRankCache::CNameRankCache() = default;
CNameRankCache::~CNameRankCache() = default;

bool CNameRankCache::Lookup(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                            std::vector<uint32_t>& ranks) const {
    if (!IsBuilt())
        return false;
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Table)
        return false;
    ranks.resize(rows.size());
    std::atomic<bool> complete{true};
    ParallelChunks(rows.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const uint32_t* slot = m_Table->Slot(files[rows[k]]);
            if (!slot || *slot == 0) {
                complete.store(false, std::memory_order_relaxed);
                return;
            }
            ranks[k] = *slot - 1;
        }
    });
    return complete.load();
}

void CNameRankCache::Build(const CItemFolder& top) {
    // Every file of the tree, without recursion (a tree may be very deep).
    std::vector<CItemFile*> files;
    std::vector<const CItemFolder*> pending{&top};
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        files.insert(files.end(), f->m_Files.begin(), f->m_Files.end());
        pending.insert(pending.end(), f->m_Folders.begin(), f->m_Folders.end());
    }
    std::vector<std::string_view> names(files.size());
    ParallelChunks(files.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            names[i] = files[i]->GetNameBytes();
    });
    const std::vector<uint32_t> ranks = RankNames(names);
    auto table = std::make_unique<CTable>(files);
    ParallelChunks(files.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            *table->Slot(files[i]) = ranks[i] + 1;
    });
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Table = std::move(table);
    m_Built.store(true, std::memory_order_release);
}

void CNameRankCache::Invalidate() {
    if (!m_Built.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Table.reset();
    m_Built.store(false, std::memory_order_release);
}

const CItemRoot* RootOf(const CItemFile* file) {
    return file->m_Parent ? file->m_Parent->m_Root : nullptr;
}

std::vector<uint32_t> FileNameRanks(const std::vector<CItemFile*>& files, const std::vector<uint32_t>& rows,
                                    const CItemRoot* root) {
    std::vector<uint32_t> ranks;
    if (root && root->m_RootFolder) {
        if (root->m_NameRanks.Lookup(files, rows, ranks))
            return ranks;
        const size_t total = root->m_RootFolder->m_FileCount.load(std::memory_order_relaxed);
        if (rows.size() >= kCacheFrom && rows.size() * 2 >= total) {
            root->m_NameRanks.Build(*root->m_RootFolder);
            if (root->m_NameRanks.Lookup(files, rows, ranks))
                return ranks;
        }
    }
    std::vector<std::string_view> names(rows.size());
    ParallelChunks(rows.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            names[k] = files[rows[k]]->GetNameBytes();
    });
    return RankNames(names);
}

} // namespace model
