#pragma once
// What the two lists of totals (the extensions and the periods of a folder's
// files) do alike with their rows: the share text, the figures' cells, the
// selected size, and dropping the files deleted in the main window from the
// rows' counts and sums. Header-only; UI thread only.
#include "analysis/SubtreeFiles.h"
#include "framework/PercentBarDelegate.h"
#include "model/ColumnIds.h"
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

// The cells of the figures both lists show (the extension list's ids; the
// period list's are the same): the bar with its value text, the share, the
// sizes and the file count. False for another column.
template <class Row>
bool FigureCell(const Row& row, int id, uint64_t total, int unit, int grouping, CListCell& cell) {
    static_assert(int(COL_PERIOD_GRAPH) == COL_EXT_GRAPH && int(COL_PERIOD_FILES) == COL_EXT_FILES);
    cell.kind = CListCell::TextRight;
    switch (id) {
    case COL_EXT_GRAPH:
        cell.kind = CListCell::Bar;
        cell.percent = Share(row.m_Size, total);
        cell.text = ShareText(row.m_Size, total); // its value text, as the % column
        return true;
    case COL_EXT_PERCENT:
        cell.text = ShareText(row.m_Size, total);
        return true;
    case COL_EXT_SIZE:
        cell.text = FormatSize(unit, grouping, row.m_Size);
        return true;
    case COL_EXT_DISKSIZE:
        cell.text = FormatSize(unit, grouping, row.m_DiskSize);
        return true;
    case COL_EXT_FILES:
        cell.text = FormatCountU(grouping, uint32_t(row.m_FileCount));
        return true;
    default:
        return false;
    }
}

// The selected size after rows first to last (rowAt: the row or null) were
// selected or deselected.
template <class RowAt>
void MoveSelectedSize(uint64_t& selectedSize, int first, int last, bool selected, RowAt rowAt) {
    uint64_t sum = 0;
    for (int row = first; row <= last; ++row)
        if (const auto* item = rowAt(row))
            sum += item->m_Size;
    if (selected)
        selectedSize += sum;
    else
        selectedSize -= std::min(selectedSize, sum);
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
