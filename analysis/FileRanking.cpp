#include "analysis/FileRanking.h"

#include "analysis/AnalysisListOrder.h"
#include "analysis/SubtreeFiles.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/KeyedSort.h"
#include "model/NameRankCache.h"

#include <algorithm>

namespace {

// How many files pass between two ticks.
constexpr uint32_t kTickEvery = 4096;

// Above this many the own files' running selection is kept in a heap, with
// every name ranked first; below, a sorted vector with a collation per
// comparison costs less.
constexpr uint32_t kHeapFrom = 4096;

// The ranking order with the names ranked (model/NameRankCache.h): the larger
// first, equal sizes by the name that compares greater, equal names in the
// order met (their index).
struct RankKey {
    uint64_t size;
    uint32_t name;
    uint32_t index;
};
bool RankedBefore(const RankKey& a, const RankKey& b) {
    if (a.size != b.size)
        return a.size > b.size;
    if (a.name != b.name)
        return a.name > b.name;
    return a.index < b.index;
}

std::vector<uint32_t> AllNameRanks(const std::vector<CItemFile*>& files) {
    std::vector<uint32_t> all(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        all[i] = uint32_t(i);
    return model::FileNameRanks(files, all, files.empty() ? nullptr : model::RootOf(files[0]));
}

// Of files of one size, the count whose names come first in the ranking
// order (the name that compares greater first, as CompareFileRankKeys; equal
// names in the order met), in the order met.
std::vector<CItemFile*> GreatestNames(const std::vector<CItemFile*>& files, size_t count) {
    const std::vector<uint32_t> ranks = AllNameRanks(files);
    std::vector<RankKey> keys(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        keys[i] = {0, ranks[i], uint32_t(i)};
    std::nth_element(keys.begin(), keys.begin() + std::ptrdiff_t(count), keys.end(), RankedBefore);
    keys.resize(count);
    std::sort(keys.begin(), keys.end(), [](const RankKey& a, const RankKey& b) { return a.index < b.index; });
    std::vector<CItemFile*> out;
    out.reserve(count);
    for (const RankKey& k : keys)
        out.push_back(files[k.index]);
    return out;
}

// The files in the ranking order, ties of the order kept as they were met:
// by size first, the names ranked only where sizes tie.
void SortRanked(std::vector<CItemFile*>& files) {
    std::vector<model::CKeyedRow> rows(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        rows[i].key[0] = ~files[i]->m_Size; // ascending: the larger first
        rows[i].last = uint32_t(i);
        rows[i].index = uint32_t(i);
    }
    model::SortKeyedRows(rows, false, [&](const std::vector<uint32_t>& items) {
        std::vector<uint32_t> ranks =
            model::FileNameRanks(files, items, files.empty() ? nullptr : model::RootOf(files[0]));
        for (uint32_t& r : ranks)
            r = ~r; // the greater name first
        return ranks;
    });
    std::vector<CItemFile*> sorted(files.size());
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[i] = files[rows[i].index];
    files.swap(sorted);
}

// The first count files in the ranking order, ties of the order kept as
// they were met. Only the files as large as the count-th largest compete by
// name.
void KeepLargest(std::vector<CItemFile*>& files, uint32_t count) {
    if (files.size() > count) {
        std::vector<uint64_t> sizes;
        sizes.reserve(files.size());
        for (const CItemFile* f : files)
            sizes.push_back(f->m_Size);
        std::nth_element(sizes.begin(), sizes.begin() + (count - 1), sizes.end(), std::greater<>());
        const uint64_t threshold = sizes[count - 1];
        std::vector<CItemFile*> kept, ties;
        for (CItemFile* f : files) {
            if (f->m_Size > threshold)
                kept.push_back(f);
            else if (f->m_Size == threshold)
                ties.push_back(f);
        }
        // Fewer than count are larger than the threshold: the rest are ties.
        const size_t needed = count - kept.size();
        if (ties.size() > needed)
            ties = GreatestNames(ties, needed);
        kept.insert(kept.end(), ties.begin(), ties.end());
        files = std::move(kept);
    }
    SortRanked(files);
}

// The own files' running selection (see RankFiles) for a big count: the held
// files in a heap whose top is the last of them in the ranking order, the one
// a strictly larger file displaces.
std::vector<CItemFile*> HeldLargest(const std::vector<CItemFile*>& files, uint32_t count) {
    const std::vector<uint32_t> ranks = AllNameRanks(files);
    std::vector<RankKey> held;
    held.reserve(std::min<size_t>(count, files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        const RankKey key{files[i]->m_Size, ranks[i], uint32_t(i)};
        if (held.size() < count) {
            held.push_back(key);
            std::push_heap(held.begin(), held.end(), RankedBefore);
        } else if (held.front().size < key.size) {
            std::pop_heap(held.begin(), held.end(), RankedBefore);
            held.back() = key;
            std::push_heap(held.begin(), held.end(), RankedBefore);
        }
    }
    std::sort(held.begin(), held.end(), RankedBefore);
    std::vector<CItemFile*> out;
    out.reserve(held.size());
    for (const RankKey& k : held)
        out.push_back(files[k.index]);
    return out;
}

} // namespace

CFileRanking RankFiles(const CItemFolder& folder, bool subDir, uint32_t count,
                       const std::function<bool()>& tick) {
    CFileRanking out;
    uint32_t seen = 0;
    auto goOn = [&] {
        if (tick && ++seen % kTickEvery == 0 && !tick()) {
            out = {};
            out.m_Stopped = true;
            return false;
        }
        return true;
    };
    if (subDir) {
        out.m_Files.reserve(folder.m_FileCount.load(std::memory_order_relaxed));
        const bool done = VisitSubtreeFiles(folder, true, [&](CItemFile* file) {
            out.m_TotalSize += file->m_Size;
            out.m_Files.push_back(file);
            return goOn();
        });
        if (!done)
            return out;
        if (count == 0)
            out.m_Files.clear();
        else
            KeepLargest(out.m_Files, count);
        return out;
    }

    // A running selection over the own files, held in the ranking order: a
    // file joins while there is room, else it displaces the smallest held
    // file only when that one is strictly smaller.
    if (count >= kHeapFrom && folder.m_Files.size() > kHeapFrom) {
        for (const CItemFile* file : folder.m_Files) {
            out.m_TotalSize += file->m_Size;
            if (!goOn())
                return out;
        }
        out.m_Files = HeldLargest(folder.m_Files, count);
        return out;
    }
    std::vector<CItemFile*>& held = out.m_Files;
    held.reserve(std::min<size_t>(count, folder.m_Files.size()));
    for (CItemFile* file : folder.m_Files) {
        out.m_TotalSize += file->m_Size;
        if (count != 0) {
            if (held.size() < count) {
                held.insert(std::upper_bound(held.begin(), held.end(), file, CompareFileRankKeys), file);
            } else if (held.back()->m_Size < file->m_Size) {
                held.pop_back();
                held.insert(std::upper_bound(held.begin(), held.end(), file, CompareFileRankKeys), file);
            }
        }
        if (!goOn())
            return out;
    }
    return out;
}
