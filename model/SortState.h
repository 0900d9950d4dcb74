#pragma once
// What a list asks its sort predicates: the column id it sorts by, the
// direction, and for the compare lists the percentage base. Handed to the
// predicates as a value, so that a sort reads no shared state and two lists
// (or a test and a list) never see each other's request:
//
//   std::sort(rows.begin(), rows.end(), std::bind_front(CompareExtItems, sort));
struct CSortState {
    int column = 0;        // the list's own column id (model/ColumnIds.h)
    bool ascending = true; // false: the exact reverse of ascending, tie-breaks included
    int percentBase = 0;   // PERDISP_* of a compare list
};

namespace model {

// "First key, then tie-break": a decided comparison (<0, >0) wins, a tie asks
// the next.
template <class Next> bool LessThen(int c, Next next) {
    return c != 0 ? c < 0 : next();
}

// An ascending order in the sort's direction: descending asks it with the rows
// exchanged, so that it is its exact reverse.
template <class T, class Less> bool Directed(const CSortState& sort, const T* a, const T* b, Less less) {
    return sort.ascending ? less(a, b) : less(b, a);
}

} // namespace model
