#include "analysis/FolderRanking.h"

#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/KeyedSort.h"
#include "model/NameRankCache.h"
#include "model/OwnerTable.h"
#include "model/ParallelSort.h"
#include "model/SortKeys.h"
#include "model/TextRanks.h"
#include "model/TreeQueries.h"

#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

namespace {

// How many folders pass between two ticks.
constexpr uint32_t kTickEvery = 1024;

// Ranks of the full paths of folders[items[k]] in model::CompareText order,
// from their analysis's cache when they are most of its folders.
std::vector<uint32_t> PathRanks(const std::vector<CItemFolder*>& folders,
                                const std::vector<uint32_t>& items) {
    const CItemRoot* root = items.empty() ? nullptr : folders[items[0]]->m_Root;
    for (uint32_t i : items)
        if (folders[i]->m_Root != root) {
            root = nullptr;
            break;
        }
    return model::FolderTextRanks(model::ERankedText::FolderPath, folders, items, root);
}

// --- Ranking ---

struct RankRow {
    CItemFolder* folder;
    uint64_t size; // of its own files
};

// The ranking order: the larger first, equal sizes by the path that compares
// greater first (the paths ranked only for folders that tie).
void SortRanked(std::vector<RankRow>& rows) {
    std::vector<CItemFolder*> folders(rows.size());
    std::vector<model::CKeyedRow> keyed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        folders[i] = rows[i].folder;
        keyed[i].key[0] = rows[i].size;
        keyed[i].index = uint32_t(i);
    }
    model::SortKeyedRows(keyed, true,
                         [&](const std::vector<uint32_t>& items) { return PathRanks(folders, items); });
    for (size_t i = 0; i < keyed.size(); ++i)
        rows[i] = {folders[keyed[i].index], keyed[i].key[0]};
}

// The count first rows of the ranking order, in that order. Only the folders
// as large as the count-th largest compete by path.
void KeepFirst(std::vector<RankRow>& rows, uint32_t count) {
    if (rows.size() > count) {
        std::vector<uint64_t> sizes;
        sizes.reserve(rows.size());
        for (const RankRow& r : rows)
            sizes.push_back(r.size);
        std::nth_element(sizes.begin(), sizes.begin() + (count - 1), sizes.end(), std::greater<>());
        const uint64_t threshold = sizes[count - 1];
        std::vector<RankRow> kept, ties;
        for (const RankRow& r : rows) {
            if (r.size > threshold)
                kept.push_back(r);
            else if (r.size == threshold)
                ties.push_back(r);
        }
        const size_t needed = count - kept.size();
        if (ties.size() > needed) {
            SortRanked(ties); // one size: by path
            ties.resize(needed);
        }
        kept.insert(kept.end(), ties.begin(), ties.end());
        rows = std::move(kept);
    }
    SortRanked(rows);
}

// --- Display sort ---

// What one column of the ranked or empty folders compares, before the path.
enum class Key { Path, Size, DiskSize, FileCount, LastWrite, Creation, Access, Owner };

bool KeyOfDirRankColumn(int column, Key& key) {
    switch (column) {
    case COL_DIRRNK_NAME:
        key = Key::Path;
        return true;
    case COL_DIRRNK_GRAPH:
    case COL_DIRRNK_PERCENT:
    case COL_DIRRNK_SIZE:
        key = Key::Size;
        return true;
    case COL_DIRRNK_DISKSIZE:
        key = Key::DiskSize;
        return true;
    case COL_DIRRNK_FILES:
        key = Key::FileCount;
        return true;
    case COL_DIRRNK_MODIFIED:
        key = Key::LastWrite;
        return true;
    case COL_DIRRNK_OWNER:
        key = Key::Owner;
        return true;
    case COL_DIRRNK_CREATED:
        key = Key::Creation;
        return true;
    case COL_DIRRNK_ACCESSED:
        key = Key::Access;
        return true;
    default:
        return false;
    }
}

bool KeyOfEmptyColumn(int column, Key& key) {
    switch (column) {
    case COL_EMPTY_NAME:
        key = Key::Path;
        return true;
    case COL_EMPTY_MODIFIED:
        key = Key::LastWrite;
        return true;
    case COL_EMPTY_OWNER:
        key = Key::Owner;
        return true;
    case COL_EMPTY_CREATED:
        key = Key::Creation;
        return true;
    case COL_EMPTY_ACCESSED:
        key = Key::Access;
        return true;
    default:
        return false;
    }
}

uint64_t NumberOf(const CItemFolder& f, Key key) {
    switch (key) {
    case Key::Size:
        return GetFilesSize(f);
    case Key::DiskSize:
        return GetFilesDiskSize(f);
    case Key::FileCount:
        return f.m_Files.size();
    case Key::LastWrite:
        return model::DateSortKey(f.GetLastWriteTime());
    case Key::Creation:
        return model::DateSortKey(f.GetCreationTime());
    case Key::Access:
        return model::DateSortKey(f.GetLastAccessTime());
    case Key::Owner:
        return f.GetOwnerId(); // ranked below
    case Key::Path:
        break;
    }
    return 0;
}

// The key of the column first, then the path (ranked only where the keys tie).
void SortFolders(std::vector<CItemFolder*>& folders, Key key, bool ascending) {
    std::vector<model::CKeyedRow> rows(folders.size());
    model::ParallelChunks(folders.size(), 1024, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            rows[i].key[0] = NumberOf(*folders[i], key);
            rows[i].index = uint32_t(i);
        }
    });
    if (key == Key::Owner)
        model::RankOwnerKeys(rows);
    model::SortKeyedRows(rows, !ascending,
                         [&](const std::vector<uint32_t>& items) { return PathRanks(folders, items); });
    std::vector<CItemFolder*> sorted(folders.size());
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[i] = folders[rows[i].index];
    folders.swap(sorted);
}

} // namespace

CFolderRanking RankFolders(const CItemFolder& start, uint32_t count, const std::function<bool()>& tick) {
    CFolderRanking out;
    std::vector<RankRow> rows;
    rows.reserve(size_t(std::max(0, start.m_FolderCount.load(std::memory_order_relaxed))));
    // Each folder's subfolders are taken together, then each of them is
    // opened in turn (depth first), without recursion: a tree may be very deep.
    std::vector<std::pair<const CItemFolder*, size_t>> stack;
    stack.emplace_back(&start, 0);
    uint32_t seen = 0;
    while (!stack.empty()) {
        auto& [folder, next] = stack.back();
        if (next == 0) {
            for (CItemFolder* sub : folder->m_Folders) {
                const uint64_t size = GetFilesSize(*sub);
                out.m_Total += size;
                rows.push_back({sub, size});
                if (tick && ++seen % kTickEvery == 0 && !tick()) {
                    out = {};
                    out.m_Stopped = true;
                    return out;
                }
            }
        }
        if (next >= folder->m_Folders.size()) {
            stack.pop_back();
            continue;
        }
        const CItemFolder* sub = folder->m_Folders[next++];
        stack.emplace_back(sub, 0);
    }
    if (count == 0 || rows.empty())
        return out;
    KeepFirst(rows, count);
    out.m_Folders.reserve(rows.size());
    for (const RankRow& r : rows)
        out.m_Folders.push_back(r.folder);
    return out;
}

void SortDirRankItems(std::vector<CItemFolder*>& folders, const CSortState& sort) {
    Key key;
    if (KeyOfDirRankColumn(sort.column, key))
        SortFolders(folders, key, sort.ascending);
}

void SortEmptyFolderItems(std::vector<CItemFolder*>& folders, const CSortState& sort) {
    Key key;
    if (KeyOfEmptyColumn(sort.column, key))
        SortFolders(folders, key, sort.ascending);
}
