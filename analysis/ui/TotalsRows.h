#pragma once
// What the two lists of totals (the extensions and the periods of a folder's
// files) do alike with their rows: the share text, the selected size, and
// dropping the files deleted in the main window from the rows' counts and
// sums. Header-only; UI thread only.
#include "analysis/SubtreeFiles.h"
#include "model/Format.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace totalsrows {

// "12.34 %", as every share reads.
inline QString ShareText(uint64_t size, uint64_t total) {
    return FormatShare(size, total) + QStringLiteral(" %");
}

inline double Share(uint64_t size, uint64_t total) {
    return SharePercent(size, total);
}

template <class Row> uint64_t SizeOfRows(const std::vector<Row*>& rows, const std::vector<int>& which) {
    uint64_t sum = 0;
    for (int i : which)
        if (i >= 0 && size_t(i) < rows.size())
            sum += rows[size_t(i)]->m_Size;
    return sum;
}

// Each deleted file that the list's walk of folder met leaves its row's
// count and sums and the total; a row whose last file goes leaves the rows
// (its record stays with its owner, so that nothing that still points at it
// dangles). A file whose key has no row changes nothing. fileKey(file) and
// rowKey(row) give the keys. Whether anything changed.
template <class Row, class FileKey, class RowKey>
bool DropDeletedFiles(std::vector<Row*>& rows, uint64_t& total,
                      const std::unordered_set<const CItemFile*>& files, const CItemFolder& folder,
                      bool subDir, FileKey fileKey, RowKey rowKey) {
    std::unordered_map<QString, Row*> byKey;
    bool changed = false, emptied = false;
    for (const CItemFile* file : files) {
        if (!IsFileInWalk(*file, folder, subDir))
            continue;
        if (byKey.empty())
            for (Row* r : rows)
                byKey.emplace(rowKey(*r), r);
        const auto it = byKey.find(fileKey(*file));
        if (it == byKey.end())
            continue;
        Row* row = it->second;
        total -= std::min(total, file->m_Size);
        changed = true;
        if (row->m_FileCount > 1) {
            --row->m_FileCount;
            row->m_Size -= std::min(row->m_Size, file->m_Size);
            row->m_DiskSize -= std::min(row->m_DiskSize, file->m_DiskSize);
        } else {
            row->m_FileCount = 0;
            byKey.erase(it);
            emptied = true;
        }
    }
    if (emptied)
        std::erase_if(rows, [](const Row* r) { return r->m_FileCount == 0; });
    return changed;
}

} // namespace totalsrows
