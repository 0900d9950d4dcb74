#include "analysis/FolderRanking.h"

#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "platform/Collation.h"

#include <QString>
#include <algorithm>
#include <string>

namespace {

// How many folders pass between two ticks.
constexpr uint32_t kTickEvery = 1024;

// A text as a sort key: its collation key, then the text itself, so that
// comparing keys gives model::CompareText's order (the collation, then the
// code units) without a collation per comparison.
struct TextKey {
    std::string collation;
    QString text;
};

TextKey MakeTextKey(const QString& text) {
    TextKey key{{}, text};
    platform::ThreadCollator().AppendSortKey(text, key.collation);
    return key;
}

int Compare(const TextKey& a, const TextKey& b) {
    const int c = a.collation.compare(b.collation); // as unsigned bytes
    if (c != 0)
        return c < 0 ? -1 : 1;
    return QString::compare(a.text, b.text, Qt::CaseSensitive);
}

// --- Ranking ---

struct RankRow {
    CItemFolder* folder;
    uint64_t size; // of its own files
};

// Rows of one size in the ranking order: the path that compares greater first.
void SortByPathDescending(std::vector<RankRow>::iterator first, std::vector<RankRow>::iterator last) {
    std::vector<std::pair<TextKey, CItemFolder*>> keyed;
    keyed.reserve(size_t(last - first));
    for (auto it = first; it != last; ++it)
        keyed.emplace_back(MakeTextKey(it->folder->GetFullPath()), it->folder);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return Compare(a.first, b.first) > 0; });
    for (auto& [key, folder] : keyed)
        (first++)->folder = folder;
}

// The whole ranking order: by size, then each run of equal sizes by path
// (the keys are made only for folders that tie).
void SortRanked(std::vector<RankRow>& rows) {
    std::sort(rows.begin(), rows.end(), [](const RankRow& a, const RankRow& b) { return a.size > b.size; });
    for (auto run = rows.begin(); run != rows.end();) {
        auto end = std::find_if(run, rows.end(), [&](const RankRow& r) { return r.size != run->size; });
        if (end - run > 1)
            SortByPathDescending(run, end);
        run = end;
    }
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
            SortByPathDescending(ties.begin(), ties.end());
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

struct SortRow {
    CItemFolder* folder;
    uint64_t number = 0; // size, size on disk or file count
    COleDateTime date;
    TextKey owner;
    TextKey path;
};

void FillKey(SortRow& row, Key key) {
    const CItemFolder& f = *row.folder;
    switch (key) {
    case Key::Path:
        break;
    case Key::Size:
        row.number = GetFilesSize(f);
        break;
    case Key::DiskSize:
        row.number = GetFilesDiskSize(f);
        break;
    case Key::FileCount:
        row.number = f.m_Files.size();
        break;
    case Key::LastWrite:
        row.date = f.GetLastWriteTime();
        break;
    case Key::Creation:
        row.date = f.GetCreationTime();
        break;
    case Key::Access:
        row.date = f.GetLastAccessTime();
        break;
    case Key::Owner:
        row.owner = MakeTextKey(f.GetOwner());
        break;
    }
}

int ComparePrimary(Key key, const SortRow& a, const SortRow& b) {
    switch (key) {
    case Key::Path:
        return 0;
    case Key::Size:
    case Key::DiskSize:
    case Key::FileCount:
        return model::CompareNumber(a.number, b.number);
    case Key::LastWrite:
    case Key::Creation:
    case Key::Access:
        return model::CompareDate(a.date, b.date);
    case Key::Owner:
        return Compare(a.owner, b.owner);
    }
    return 0;
}

void SortFolders(std::vector<CItemFolder*>& folders, Key key, bool ascending) {
    std::vector<SortRow> rows(folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
        rows[i].folder = folders[i];
        rows[i].path = MakeTextKey(folders[i]->GetFullPath());
        FillKey(rows[i], key);
    }
    auto less = [key](const SortRow& a, const SortRow& b) {
        const int c = ComparePrimary(key, a, b);
        return c != 0 ? c < 0 : Compare(a.path, b.path) < 0;
    };
    // Descending is the exact reverse: the rows exchanged.
    if (ascending)
        std::sort(rows.begin(), rows.end(), less);
    else
        std::sort(rows.begin(), rows.end(),
                  [&less](const SortRow& a, const SortRow& b) { return less(b, a); });
    for (size_t i = 0; i < rows.size(); ++i)
        folders[i] = rows[i].folder;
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
