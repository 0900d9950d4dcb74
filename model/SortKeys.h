#pragma once
// The three comparisons of the sort predicates, each a total preorder, so that
// every predicate built from them is a strict weak order (std::sort needs one).
#include "platform/OleDateTime.h"

#include <QString>
#include <cstdint>

namespace model {

// <0, 0, >0: the locale's collation (platform/Collation.h), then the UTF-16
// code units, so that only equal texts compare equal. Any thread.
int CompareText(const QString& a, const QString& b);

// <0, 0, >0: valid dates by their instant (before-epoch dates by their calendar
// meaning, not the raw double); dates that are not valid after every valid one,
// invalid before null, and equal among their own status.
int CompareDate(const COleDateTime& a, const COleDateTime& b);
// The place of a date in that order: 0 valid, 1 invalid (also a "valid" NaN,
// which a damaged result file could hold and which would tie with everything),
// 2 null (and any other status).
int DateRank(const COleDateTime& t);

template <class T> int CompareNumber(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace model
