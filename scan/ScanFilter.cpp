/*
 * Tests a file's name against the patterns, then its date and size against the bounds, rejecting
 * at the first failure. Matches compiles the patterns on each call, while CPreparedFilter compiles
 * them once and shares the same bounds test.
 */
#include "scan/ScanFilter.h"

#include "platform/DirectoryListing.h"

CScanFilter g_ScanFilter;

bool CScanFilter::MatchesBounds(const COleDateTime times[3], uint64_t size) const {
    // The range check also guards the index into times, which has three elements.
    if (HasDateBounds() && m_DateKind >= 0 && m_DateKind <= 2) {
        const COleDateTime& t = times[m_DateKind];
        if (t.GetStatus() == COleDateTime::valid) {
            // SortKey orders dates before 1899-12-30 correctly, which the raw value does not.
            if ((m_Flags & SCANFILTER_DATE_FROM) && m_DateFrom.GetStatus() == COleDateTime::valid &&
                m_DateFrom.SortKey() > t.SortKey())
                return false;
            if ((m_Flags & SCANFILTER_DATE_TO) && m_DateTo.GetStatus() == COleDateTime::valid &&
                t.SortKey() > m_DateTo.SortKey())
                return false;
        }
    }
    if ((m_Flags & SCANFILTER_SIZE_MIN) && size < m_SizeMin)
        return false;
    // With both size bounds at 1024, only a file of exactly 1024 bytes passes; a minimum above the
    // maximum rejects every size.
    if ((m_Flags & SCANFILTER_SIZE_MAX) && size > m_SizeMax)
        return false;
    return true;
}

bool CScanFilter::Matches(const platform::CFindData& entry, const COleDateTime times[3],
                          uint64_t size) const {
    const model::CPathMatcher matcher(m_Pattern);
    if (!matcher.IsEmpty() && !matcher.Matches(entry.name))
        return false;
    return MatchesBounds(times, size);
}

// m_AnyName reads m_Matcher, so it must stay declared after it: members initialize in declaration
// order.
CPreparedFilter::CPreparedFilter(const CScanFilter& filter)
    : m_Filter(filter), m_Matcher(filter.m_Pattern), m_AnyName(m_Matcher.IsEmpty()) {}
