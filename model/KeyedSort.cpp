#include "KeyedSort.h"

#include "OwnerTable.h"
#include "ParallelSort.h"
#include "SortKeys.h"
#include "TextRanks.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace model {

namespace {

// Runs of tied rows at least this long are sorted on all cores.
constexpr size_t kParallelRun = 65536;

struct KeysLess {
    bool operator()(const CKeyedRow& a, const CKeyedRow& b) const {
        return a.key[0] != b.key[0] ? a.key[0] < b.key[0] : a.key[1] < b.key[1];
    }
};
bool SameKeys(const CKeyedRow& a, const CKeyedRow& b) {
    return a.key[0] == b.key[0] && a.key[1] == b.key[1];
}
struct TiesLess {
    bool operator()(const CKeyedRow& a, const CKeyedRow& b) const {
        return a.name != b.name ? a.name < b.name : a.last < b.last;
    }
};
struct AllLess {
    bool operator()(const CKeyedRow& a, const CKeyedRow& b) const {
        return !SameKeys(a, b) ? KeysLess()(a, b) : a.last < b.last;
    }
};
// The exact reverse of an order.
template <class Less> struct Reversed {
    bool operator()(const CKeyedRow& a, const CKeyedRow& b) const { return Less()(b, a); }
};

template <class Less> void SortDirected(CKeyedRow* first, CKeyedRow* last, bool descending) {
    if (descending)
        ParallelSort(first, last, Reversed<Less>());
    else
        ParallelSort(first, last, Less());
}

struct Run {
    size_t begin, end;
};

// A long run whose names' ranks lie close together (a list by name: they
// are the ranks of its own names) in the order of the ranks by counting
// them, then each group of one name by the last key; false, untouched, when
// the ranks lie too far apart for that. The rows move on all cores: each
// one's place is counted first, so that the moves need no order.
bool CountByName(CKeyedRow* first, CKeyedRow* last, bool descending) {
    const size_t n = size_t(last - first);
    const auto [low, high] = std::minmax_element(
        first, last, [](const CKeyedRow& a, const CKeyedRow& b) { return a.name < b.name; });
    const size_t range = size_t(high->name - low->name) + 1;
    if (range > 2 * n)
        return false;
    const uint32_t base = low->name, top = high->name;
    auto slot = [&](const CKeyedRow& r) { return size_t(descending ? top - r.name : r.name - base); };
    std::vector<uint32_t> starts(range + 1, 0);
    for (const CKeyedRow* r = first; r != last; ++r)
        ++starts[slot(*r) + 1];
    bool shared = false; // a name more than one row has
    for (size_t k = 0; k < range; ++k) {
        shared = shared || starts[k + 1] > 1;
        starts[k + 1] += starts[k];
    }
    std::vector<uint32_t> place(n);
    for (size_t i = 0; i < n; ++i)
        place[i] = starts[slot(first[i])]++;
    // Memory the moves write first, so that no thread waits for it to be
    // cleared (the rows are plain numbers: malloc's memory holds them).
    const std::unique_ptr<CKeyedRow, decltype(&std::free)> counted(
        static_cast<CKeyedRow*>(std::malloc(n * sizeof(CKeyedRow))), &std::free);
    if (!counted)
        throw std::bad_alloc();
    CKeyedRow* const out = counted.get();
    ParallelChunks(n, 4096, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            out[place[i]] = first[i];
    });
    ParallelChunks(n, 4096,
                   [&](size_t begin, size_t end) { std::copy(out + begin, out + end, first + begin); });
    for (CKeyedRow* group = first; shared && group != last;) {
        CKeyedRow* end = group + 1;
        while (end != last && end->name == group->name)
            ++end;
        if (end - group > 1) {
            if (descending)
                std::sort(group, end, Reversed<TiesLess>());
            else
                std::sort(group, end, TiesLess());
        }
        group = end;
    }
    return true;
}

// Rows whose keys take only a few values (a place and a flag, an attribute)
// in the order of their keys, each row moved once to its key's part, in
// place; false, untouched, when the keys take more values than that, which
// the first rows of most lists show. true with one value: nothing to move.
bool CountByKeys(std::vector<CKeyedRow>& rows, bool descending) {
    constexpr size_t kMost = 16;
    CKeyedRow keys[kMost];
    size_t distinct = 0, last = 0;
    std::vector<uint8_t> keyOf;
    keyOf.reserve(rows.size()); // touched only as far as the rows show few keys
    for (const CKeyedRow& r : rows) {
        if (distinct == 0 || !SameKeys(r, keys[last])) {
            last = 0;
            while (last < distinct && !SameKeys(r, keys[last]))
                ++last;
            if (last == distinct) {
                if (distinct == kMost)
                    return false;
                keys[distinct++] = r;
            }
        }
        keyOf.push_back(uint8_t(last));
    }
    if (distinct < 2)
        return true;
    // Each key's part: the keys in their order, each part as long as its rows.
    size_t order[kMost];
    for (size_t k = 0; k < distinct; ++k)
        order[k] = k;
    std::sort(order, order + distinct, [&](size_t a, size_t b) {
        return descending ? KeysLess()(keys[b], keys[a]) : KeysLess()(keys[a], keys[b]);
    });
    size_t next[kMost] = {}, end[kMost] = {};
    for (uint8_t k : keyOf)
        ++end[k];
    for (size_t at = 0, j = 0; j < distinct; ++j) {
        const size_t k = order[j];
        next[k] = at;
        at += end[k];
        end[k] = at;
    }
    // Every row that stands in another key's part swaps to its own.
    for (size_t k = 0; k < distinct; ++k)
        while (next[k] < end[k]) {
            const uint8_t home = keyOf[next[k]];
            if (home == k) {
                ++next[k];
                continue;
            }
            std::swap(rows[next[k]], rows[next[home]]);
            std::swap(keyOf[next[k]], keyOf[next[home]]);
            ++next[home];
        }
    return true;
}

} // namespace

void SortKeyedRows(std::vector<CKeyedRow>& rows, bool descending, const NameRanksFor& names) {
    if (rows.size() < 2)
        return;
    if (!names) {
        SortDirected<AllLess>(rows.data(), rows.data() + rows.size(), descending);
        return;
    }
    // By the keys; a list ordered by name has nothing to sort here.
    if (!CountByKeys(rows, descending))
        SortDirected<KeysLess>(rows.data(), rows.data() + rows.size(), descending);
    CKeyedRow* const data = rows.data();
    // The runs of tied keys, and their names.
    std::vector<Run> runs;
    std::vector<uint32_t> items;
    for (size_t begin = 0; begin < rows.size();) {
        size_t end = begin + 1;
        while (end < rows.size() && SameKeys(rows[end], rows[begin]))
            ++end;
        if (end - begin > 1) {
            runs.push_back({begin, end});
            for (size_t i = begin; i < end; ++i)
                items.push_back(rows[i].index);
        }
        begin = end;
    }
    if (runs.empty())
        return;
    const std::vector<uint32_t> ranks = names(items);
    size_t next = 0;
    for (const Run& r : runs)
        for (size_t i = r.begin; i < r.end; ++i)
            rows[i].name = ranks[next++];
    // Each run by name, then the last key.
    std::vector<Run> small;
    for (const Run& r : runs) {
        if (r.end - r.begin < kParallelRun)
            small.push_back(r);
        else if (!CountByName(data + r.begin, data + r.end, descending))
            SortDirected<TiesLess>(data + r.begin, data + r.end, descending);
    }
    ParallelItems(small.size(), items.size(), [&](size_t i) {
        CKeyedRow* first = data + small[i].begin;
        CKeyedRow* last = data + small[i].end;
        if (descending)
            std::sort(first, last, Reversed<TiesLess>());
        else
            std::sort(first, last, TiesLess());
    });
}

uint64_t DoubleSortKey(double d) {
    if (std::isnan(d))
        return UINT64_MAX;
    if (d == 0)
        d = 0; // -0 ties with 0, as the comparison has them
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    return (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
}

uint64_t DateSortKey(const COleDateTime& t) {
    switch (DateRank(t)) {
    case COleDateTime::valid:
        return DoubleSortKey(t.SortKey()); // finite, so below the two keys after it
    case COleDateTime::invalid:
        return UINT64_MAX - 1;
    default:
        return UINT64_MAX;
    }
}

void SignedSortKey(uint64_t magnitude, bool increase, uint64_t& sign, uint64_t& value) {
    if (increase || magnitude == 0) {
        sign = 1;
        value = magnitude;
    } else {
        sign = 0;
        value = ~magnitude;
    }
}

void RankOwnerKeys(std::vector<CKeyedRow>& rows) {
    // Owner ids are small numbers (the table's indexes): marked in an array,
    // their few texts ranked. An id beyond any table goes by a hash instead.
    uint64_t most = 0;
    for (const CKeyedRow& r : rows)
        most = std::max(most, r.key[0]);
    if (most >= (uint64_t(1) << 24)) {
        CDenseIds ids;
        for (const CKeyedRow& r : rows)
            ids.Add(r.key[0] + 1);
        std::vector<QString> texts;
        for (uint64_t id : ids.Keys())
            texts.push_back(OwnerText(uint32_t(id - 1)));
        const std::vector<uint32_t> ranks = RankTexts(texts);
        for (CKeyedRow& r : rows)
            r.key[0] = ranks[ids.Find(r.key[0] + 1)];
        return;
    }
    std::vector<uint32_t> rankOf(size_t(most) + 1, 0);
    for (const CKeyedRow& r : rows)
        rankOf[size_t(r.key[0])] = 1;
    std::vector<uint32_t> ids;
    std::vector<QString> texts;
    for (size_t id = 0; id < rankOf.size(); ++id)
        if (rankOf[id]) {
            ids.push_back(uint32_t(id));
            texts.push_back(OwnerText(uint32_t(id)));
        }
    const std::vector<uint32_t> ranks = RankTexts(texts);
    for (size_t k = 0; k < ids.size(); ++k)
        rankOf[ids[k]] = ranks[k];
    ParallelChunks(rows.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            rows[i].key[0] = rankOf[size_t(rows[i].key[0])];
    });
}

// --- CDenseIds ---

size_t CDenseIds::Slot(uint64_t key) const {
    const uint64_t h = (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> (64 - std::countr_zero(m_Table.size())));
}

void CDenseIds::Grow() {
    const size_t size = std::max<size_t>(64, m_Table.size() * 2);
    m_Table.assign(size, 0);
    m_TableIds.assign(size, 0);
    for (uint32_t id = 0; id < m_Keys.size(); ++id) {
        size_t s = Slot(m_Keys[id]);
        while (m_Table[s])
            s = (s + 1) & (size - 1);
        m_Table[s] = m_Keys[id];
        m_TableIds[s] = id;
    }
}

uint32_t CDenseIds::Add(uint64_t key) {
    if ((m_Keys.size() + 1) * 2 > m_Table.size())
        Grow();
    size_t s = Slot(key);
    while (m_Table[s]) {
        if (m_Table[s] == key)
            return m_TableIds[s];
        s = (s + 1) & (m_Table.size() - 1);
    }
    const uint32_t id = uint32_t(m_Keys.size());
    m_Table[s] = key;
    m_TableIds[s] = id;
    m_Keys.push_back(key);
    return id;
}

uint32_t CDenseIds::Find(uint64_t key) const {
    if (m_Table.empty())
        return 0;
    size_t s = Slot(key);
    while (m_Table[s] && m_Table[s] != key)
        s = (s + 1) & (m_Table.size() - 1);
    return m_TableIds[s];
}

} // namespace model
