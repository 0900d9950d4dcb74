/*
 * Converts each column's layout between its settings text and four parallel arrays indexed by
 * column id, and derives the display order from them. SetCount sizes the arrays and so must run
 * before Parse, whose id check relies on m_Count. Moving a column and building the order array
 * both sort the shown columns by order value.
 */
#include "ColumnInfo.h"

#include "Format.h"

#include <algorithm>

int CompareColumnOrder(const CColumnOrderPair& a, const CColumnOrderPair& b) {
    return (a.order > b.order) - (a.order < b.order);
}

namespace {

void SortByOrder(std::vector<CColumnOrderPair>& pairs) {
    // Stable: equal order values (a hand-edited file) give the same layout on
    // every run.
    std::stable_sort(pairs.begin(), pairs.end(), [](const CColumnOrderPair& a, const CColumnOrderPair& b) {
        return CompareColumnOrder(a, b) < 0;
    });
}

} // namespace

void CColumnInfo::SetCount(int n) {
    m_Count = n < 0 ? 0 : n;
    m_Order.assign(size_t(m_Count), 0);
    m_Width.assign(size_t(m_Count), 0);
    m_Flags.assign(size_t(m_Count), 0);
    m_Visible.assign(size_t(m_Count), 0);
}

void CColumnInfo::Parse(int id, QStringView text) {
    if (!IsValidId(id))
        return;
    int fields[4] = {0, 0, 0, 0};
    int field = 0;
    qsizetype begin = 0;
    // "<=" lets a trailing comma yield one last empty field; after the final field begin is size +
    // 1, which ends the loop. "80,2,1" gives width 80, order 2, shown 1, and flags keep their 0.
    while (field < 4 && begin <= text.size()) {
        qsizetype comma = text.indexOf(u',', begin);
        if (comma < 0)
            comma = text.size();
        fields[field++] = ReadDecimalInt(text.mid(begin, comma - begin));
        begin = comma + 1;
    }
    m_Width[size_t(id)] = fields[0];
    m_Order[size_t(id)] = fields[1];
    m_Visible[size_t(id)] = fields[2];
    m_Flags[size_t(id)] = fields[3];
}

QString CColumnInfo::Format(int id) const {
    if (!IsValidId(id))
        return QString();
    const size_t i = size_t(id);
    return QStringLiteral("%1,%2,%3,%4").arg(m_Width[i]).arg(m_Order[i]).arg(m_Visible[i]).arg(m_Flags[i]);
}

std::vector<CColumnOrderPair> CColumnInfo::ShownInDisplayOrder() const {
    std::vector<CColumnOrderPair> shown;
    for (int id = 0; id < m_Count; ++id) {
        if (m_Visible[size_t(id)])
            shown.push_back({id, m_Order[size_t(id)]});
    }
    SortByOrder(shown);
    return shown;
}

void CColumnInfo::MoveColumn(int id, int position) {
    if (!IsValidId(id) || !m_Visible[size_t(id)] || position < 0)
        return;
    const std::vector<CColumnOrderPair> shown = ShownInDisplayOrder();
    if (size_t(position) >= shown.size())
        return;
    int from = -1;
    for (size_t k = 0; k < shown.size(); ++k) {
        if (shown[k].index == id)
            from = int(k);
    }
    const int d = m_Order[size_t(id)];           // the moved column's order value
    const int c = shown[size_t(position)].order; // the value of the place it goes to
    for (int other = 0; other < m_Count; ++other) {
        int& v = m_Order[size_t(other)];
        // With orders 0,1,2,3, moving the last column to position 1 has d = 3 and c = 1: values 1
        // and 2 become 2 and 3, freeing 1 for it. When position equals from, c equals d, so
        // neither range holds a value and nothing changes.
        if (position < from) {
            if (v >= c && v < d)
                ++v;
        } else if (v > d && v <= c) {
            --v;
        }
    }
    m_Order[size_t(id)] = c;
}

int CColumnInfo::GetOrderArray(std::vector<int>& out) const {
    std::vector<CColumnOrderPair> pairs;
    for (int id = 0; id < m_Count; ++id) {
        // The index is the count of shown columns so far, not the id. Columns shown 1,0,1 with
        // orders 5,1,2 give the pairs (0,5) and (1,2), so out becomes 1,0.
        if (m_Visible[size_t(id)])
            pairs.push_back({int(pairs.size()), m_Order[size_t(id)]});
    }
    SortByOrder(pairs);
    out.clear();
    for (const CColumnOrderPair& p : pairs)
        out.push_back(p.index);
    return int(out.size());
}
