#include "analysis/FileRanking.h"

#include "analysis/SortComparators.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"

#include <algorithm>

namespace {

// How many files pass between two ticks.
constexpr uint32_t kTickEvery = 4096;

// The folder's own files, then those of each subfolder in m_Folders order,
// depth first, without recursion (a tree may be very deep). visit returns
// false to stop; then no node is read any more.
template <class Visit> bool VisitSubtreeFiles(const CItemFolder& top, Visit&& visit) {
    for (CItemFile* file : top.m_Files)
        if (!visit(file))
            return false;
    std::vector<std::pair<const CItemFolder*, size_t>> stack;
    stack.emplace_back(&top, 0);
    while (!stack.empty()) {
        auto& [folder, next] = stack.back();
        if (next >= folder->m_Folders.size()) {
            stack.pop_back();
            continue;
        }
        const CItemFolder* sub = folder->m_Folders[next++];
        for (CItemFile* file : sub->m_Files)
            if (!visit(file))
                return false;
        stack.emplace_back(sub, 0);
    }
    return true;
}

// The first count files in the ranking order, ties of the order kept as
// they were met. Only the files at least as large as the count-th largest
// need the order's name comparisons.
void KeepLargest(std::vector<CItemFile*>& files, uint32_t count) {
    if (files.size() > count) {
        std::vector<uint64_t> sizes;
        sizes.reserve(files.size());
        for (const CItemFile* f : files)
            sizes.push_back(f->m_Size);
        std::nth_element(sizes.begin(), sizes.begin() + (count - 1), sizes.end(), std::greater<>());
        const uint64_t threshold = sizes[count - 1];
        std::erase_if(files, [threshold](const CItemFile* f) { return f->m_Size < threshold; });
    }
    std::stable_sort(files.begin(), files.end(), CompareFileRankKeys);
    if (files.size() > count)
        files.resize(count);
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
        const bool done = VisitSubtreeFiles(folder, [&](CItemFile* file) {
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
