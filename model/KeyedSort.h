#pragma once
// The sort behind every long list: rows of numbers made once per row, so that
// the sort compares integers and reads no node. A row carries two keys (a
// size, a date, a rank of a text, a difference with its sign: anything made
// into an unsigned number that orders as the list's key does), the rank of
// the row's name, and a last key after the name (a folder's rank):
//
//   rows[i] = {{size, 0}, 0, folderRank, i};
//   model::SortKeyedRows(rows, descending, [&](const std::vector<uint32_t>& items) {
//       return NameRanksOf(items); // ranks of the names of these items
//   });
//
// Names are collated only where the order needs them: the rows are sorted by
// their keys first, and only rows whose keys tie are given their names' ranks
// (one call, for all of them), then ordered among their ties by name and last
// key. A list ordered by name (keys all alike) asks for every name.
//
// Descending is the exact reverse of ascending; rows equal in everything may
// come in any order. Any thread; the work runs on threads of its own.
#include "platform/OleDateTime.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace model {

struct CKeyedRow {
    uint64_t key[2] = {0, 0};
    uint32_t name = 0; // filled by the sort where the keys tie
    uint32_t last = 0;
    uint32_t index = 0; // the caller's row
};

// The name ranks of items (the rows' index values), one per item, in any
// numbering that orders as the names do.
using NameRanksFor = std::function<std::vector<uint32_t>(const std::vector<uint32_t>& items)>;

// Sorts by key[0], key[1], then (with names) the name, then last.
void SortKeyedRows(std::vector<CKeyedRow>& rows, bool descending, const NameRanksFor& names = {});

// Keys that order as model/SortKeys.h compares. A date: valid ones by their
// instant, then invalid ones (a "valid" NaN too), then null ones.
uint64_t DateSortKey(const COleDateTime& t);
// A double, NaN after every number (-0 and 0 alike).
uint64_t DoubleSortKey(double d);
// A signed difference given as its size and direction: the largest decrease
// first, then smaller ones, zero, the increases.
void SignedSortKey(uint64_t magnitude, bool increase, uint64_t& sign, uint64_t& value);

// key[0] of every row holds an owner's id (model/OwnerTable.h): made the rank
// of the owner's text among those of the rows (CompareText order).
void RankOwnerKeys(std::vector<CKeyedRow>& rows);

// Dense ids of distinct non-zero keys (folder addresses, owner ids): the
// few texts of a sort numbered, looked up from many threads once built.
class CDenseIds {
public:
    // Adds key when new; returns its id either way. Not thread-safe.
    uint32_t Add(uint64_t key);
    uint32_t Add(const void* p) { return Add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    // The id of key, which was added. Any thread.
    uint32_t Find(uint64_t key) const;
    uint32_t Find(const void* p) const { return Find(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    size_t Size() const { return m_Keys.size(); }
    const std::vector<uint64_t>& Keys() const { return m_Keys; } // by id

private:
    size_t Slot(uint64_t key) const;
    void Grow();

    std::vector<uint64_t> m_Keys;
    std::vector<uint64_t> m_Table; // open addressing, 0 for a free slot
    std::vector<uint32_t> m_TableIds;
};

} // namespace model
