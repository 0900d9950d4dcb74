#include "analysis/FileRanking.h"

#include "analysis/SortComparators.h"
#include "analysis/SubtreeFiles.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "platform/Collation.h"

#include <QString>

#include <algorithm>
#include <string>

namespace {

// How many files pass between two ticks.
constexpr uint32_t kTickEvery = 4096;

// Of files of one size, the count whose names come first in the ranking
// order (the name that compares greater first, as CompareFileRankKeys; equal
// names in the order met), in the order met. The names are ranked once by
// their collation keys: a big group of equal sizes (empty files) would cost
// a collation per comparison otherwise.
std::vector<CItemFile*> GreatestNames(const std::vector<CItemFile*>& files, size_t count) {
    struct Key {
        std::string collation;
        QString name;
        size_t index;
    };
    const platform::CCollator& collator = platform::ThreadCollator();
    std::vector<Key> keys(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        keys[i].name = files[i]->GetName();
        collator.AppendSortKey(keys[i].name, keys[i].collation);
        keys[i].index = i;
    }
    auto first = [](const Key& a, const Key& b) {
        if (a.collation != b.collation)
            return a.collation > b.collation;
        if (a.name != b.name)
            return a.name > b.name; // then by code units, as CompareText
        return a.index < b.index;
    };
    std::nth_element(keys.begin(), keys.begin() + std::ptrdiff_t(count), keys.end(), first);
    keys.resize(count);
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.index < b.index; });
    std::vector<CItemFile*> out;
    out.reserve(count);
    for (const Key& k : keys)
        out.push_back(files[k.index]);
    return out;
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
    std::stable_sort(files.begin(), files.end(), CompareFileRankKeys);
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
