#include "analysis/TotalsSort.h"

#include "model/ColumnIds.h"
#include "model/ItemExt.h"
#include "model/ItemPeriod.h"
#include "platform/Collation.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

namespace {

// A text as CompareText orders it: its collation key, then its code units.
struct CTextKey {
    std::string collation;
    QString text;

    explicit CTextKey(const QString& t) : text(t) { platform::ThreadCollator().AppendSortKey(t, collation); }
    CTextKey() = default;
    bool operator<(const CTextKey& o) const {
        return collation != o.collation ? collation < o.collation : text < o.text;
    }
};

template <class Row> struct CKeyed {
    bool last = false;   // after every other row, whatever the direction
    uint64_t number = 0; // a size or a count; 0 for the text columns
    CTextKey first;      // the type name, or the row's key
    CTextKey key;        // the row's key (the tie-break), or empty
    Row* row = nullptr;

    bool operator<(const CKeyed& o) const {
        return std::tie(number, first, key) < std::tie(o.number, o.first, o.key);
    }
};

// The rows by number (size, size on disk, count) then key, or by key, or by
// a second text then key; descending the exact reverse, except that by key the
// row without a date stays last.
template <class Row, class KeyOf>
void SortTotals(std::vector<Row*>& rows, const CSortState& sort, int typeColumn, KeyOf keyOf) {
    const int column = sort.column;
    if (column < 0 || (column > 5 && column != typeColumn))
        return;
    std::vector<CKeyed<Row>> keyed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CKeyed<Row>& k = keyed[i];
        Row* r = rows[i];
        k.row = r;
        switch (column) {
        case 0:
            if constexpr (requires { r->IsUndated(); })
                k.last = r->IsUndated();
            k.first = CTextKey(keyOf(*r));
            continue;
        case 4:
            k.number = r->m_DiskSize;
            break;
        case 5:
            k.number = uint32_t(r->m_FileCount);
            break;
        default:
            if constexpr (requires { r->GetTypeName(); }) {
                if (column == typeColumn) {
                    k.first = CTextKey(r->GetTypeName());
                    k.key = CTextKey(keyOf(*r));
                    continue;
                }
            }
            k.number = r->m_Size; // the graph, the share and the size
            break;
        }
        k.first = CTextKey(keyOf(*r));
    }
    const bool ascending = sort.ascending;
    std::sort(keyed.begin(), keyed.end(), [ascending](const CKeyed<Row>& a, const CKeyed<Row>& b) {
        if (a.last != b.last)
            return b.last;
        return ascending ? a < b : b < a;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].row;
}

} // namespace

void SortExtItems(std::vector<CItemExt*>& rows, const CSortState& sort) {
    SortTotals(rows, sort, COL_EXT_TYPE, [](const CItemExt& e) { return e.m_Ext; });
}

void SortPeriodItems(std::vector<CItemPeriod*>& rows, const CSortState& sort) {
    SortTotals(rows, sort, -1, [](const CItemPeriod& p) { return p.m_Period; });
}
