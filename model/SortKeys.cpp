/*
 * Orders two texts or two dates by a sign, each in two steps: texts by collation and then code
 * units, dates by status rank and then instant.
 */
#include "SortKeys.h"

#include "platform/Collation.h"

#include <cmath>

namespace model {

int CompareText(const QString& a, const QString& b) {
    const int c = platform::ThreadCollator().Compare(a, b);
    if (c != 0)
        return c;
    return QString::compare(a, b, Qt::CaseSensitive);
}

int DateRank(const COleDateTime& t) {
    if (t.GetStatus() == COleDateTime::valid)
        return std::isnan(t.m_dt) ? COleDateTime::invalid : COleDateTime::valid;
    return t.GetStatus() == COleDateTime::invalid ? COleDateTime::invalid : COleDateTime::null;
}

int CompareDate(const COleDateTime& a, const COleDateTime& b) {
    const int ar = DateRank(a), br = DateRank(b);
    if (ar != br)
        return ar < br ? -1 : 1;
    // Two dates of the same non-valid rank tie here without their stored values being read.
    return ar == COleDateTime::valid ? CompareNumber(a.SortKey(), b.SortKey()) : 0;
}

} // namespace model
