#include "analysis/TotalsSort.h"

#include "model/ColumnIds.h"
#include "model/ItemExt.h"
#include "model/ItemPeriod.h"
#include "model/KeyedSort.h"
#include "model/TextRanks.h"

#include <QString>
#include <algorithm>
#include <cstdint>

namespace {

// Both totals lists sort by the extension list's ids.
static_assert(int(COL_PERIOD_PERIOD) == COL_EXT_EXT && int(COL_PERIOD_GRAPH) == COL_EXT_GRAPH &&
              int(COL_PERIOD_PERCENT) == COL_EXT_PERCENT && int(COL_PERIOD_SIZE) == COL_EXT_SIZE &&
              int(COL_PERIOD_DISKSIZE) == COL_EXT_DISKSIZE && int(COL_PERIOD_FILES) == COL_EXT_FILES);

// The rows by number (size, size on disk, count) then key, or by key, or by
// a second text then key (texts ranked once, model/TextRanks.h); descending
// the exact reverse, except that by key the row without a date stays last.
template <class Row, class KeyOf>
void SortTotals(std::vector<Row*>& rows, const CSortState& sort, int typeColumn, KeyOf keyOf) {
    const int column = sort.column;
    if (column < 0 || (column > COL_EXT_FILES && column != typeColumn) || rows.size() < 2)
        return;
    std::vector<model::CKeyedRow> keyed(rows.size());
    std::vector<QString> typeNames;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row* r = rows[i];
        model::CKeyedRow& k = keyed[i];
        k.index = uint32_t(i);
        // The extension list's ids; the period list has the same first six.
        switch (column) {
        case COL_EXT_EXT:
            break;
        case COL_EXT_DISKSIZE:
            k.key[0] = r->m_DiskSize;
            break;
        case COL_EXT_FILES:
            k.key[0] = uint32_t(r->m_FileCount);
            break;
        default:
            if constexpr (requires { r->GetTypeName(); }) {
                if (column == typeColumn) {
                    typeNames.push_back(r->GetTypeName());
                    break;
                }
            }
            k.key[0] = r->m_Size; // the graph, the share and the size
            break;
        }
    }
    if (!typeNames.empty()) {
        const std::vector<uint32_t> ranks = model::RankTexts(typeNames);
        for (size_t i = 0; i < keyed.size(); ++i)
            keyed[i].key[0] = ranks[i];
    }
    model::SortKeyedRows(keyed, !sort.ascending, [&](const std::vector<uint32_t>& items) {
        std::vector<QString> keys;
        keys.reserve(items.size());
        for (uint32_t i : items)
            keys.push_back(keyOf(*rows[i]));
        return model::RankTexts(keys);
    });
    std::vector<Row*> sorted(rows.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        sorted[i] = rows[keyed[i].index];
    rows.swap(sorted);
    // By key (the period), the row of the files without the date stays last
    // in both directions.
    if constexpr (requires(const Row& r) { r.IsUndated(); }) {
        if (column == 0)
            std::stable_partition(rows.begin(), rows.end(), [](const Row* r) { return !r->IsUndated(); });
    }
}

} // namespace

void SortExtItems(std::vector<CItemExt*>& rows, const CSortState& sort) {
    SortTotals(rows, sort, COL_EXT_TYPE, [](const CItemExt& e) { return e.m_Ext; });
}

void SortPeriodItems(std::vector<CItemPeriod*>& rows, const CSortState& sort) {
    SortTotals(rows, sort, -1, [](const CItemPeriod& p) { return p.m_Period; });
}
