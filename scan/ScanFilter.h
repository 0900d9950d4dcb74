#pragma once
// The scan filter: which files a filtered scan keeps. One process-wide
// instance, g_ScanFilter, written by the drive-selection dialog before a scan
// (on the UI thread, while no scan runs) and only read by the walks.
// Folders are never filtered.
#include "model/PathMatch.h"
#include "platform/OleDateTime.h"

#include <QString>
#include <cstdint>
#include <string_view>

namespace platform {
struct CFindData;
}

// Bits of CScanFilter::m_Flags: the bounds that are active.
constexpr uint8_t SCANFILTER_DATE_FROM = 1;
constexpr uint8_t SCANFILTER_DATE_TO = 2;
constexpr uint8_t SCANFILTER_SIZE_MIN = 4;
constexpr uint8_t SCANFILTER_SIZE_MAX = 8;

struct CScanFilter {
    int m_Enable = 0;        // the scan controller then picks a Filter member of the scan family
    QString m_Pattern;       // ";"-separated name patterns; empty (or blank) = every name
    uint8_t m_Flags = 0;     // SCANFILTER_*
    int m_DateKind = 0;      // time tested by the date bounds: 0 last write, 1 creation, 2 last access
    COleDateTime m_DateFrom; // inclusive lower bound, local time
    COleDateTime m_DateTo;   // inclusive upper bound, local time
    uint64_t m_SizeMin = 0;  // inclusive, bytes
    uint64_t m_SizeMax = 0;  // inclusive, bytes

    // Whether a file passes: its name, then the date bounds on the time that
    // m_DateKind selects out of times (last write, creation, last access), then
    // the size bounds on size (the size the walk gives the file: 0 below a link
    // counted as size 0). A bound or a file time that is not valid imposes
    // nothing; so does a date kind outside 0 to 2, which selects no time.
    bool Matches(const platform::CFindData& entry, const COleDateTime times[3], uint64_t size) const;
    // The bounds alone (the second and third steps of Matches).
    bool MatchesBounds(const COleDateTime times[3], uint64_t size) const;
    bool HasDateBounds() const { return (m_Flags & (SCANFILTER_DATE_FROM | SCANFILTER_DATE_TO)) != 0; }
};

extern CScanFilter g_ScanFilter;

// A copy of a filter for one walk, with its patterns compiled once: the walk
// tests every file's name, and converts times only for the names that match.
class CPreparedFilter {
public:
    explicit CPreparedFilter(const CScanFilter& filter);

    bool MatchesName(std::string_view name) const { return m_AnyName || m_Matcher.Matches(name); }
    bool NeedsTimes() const { return m_Filter.HasDateBounds(); }
    bool MatchesBounds(const COleDateTime times[3], uint64_t size) const {
        return m_Filter.MatchesBounds(times, size);
    }

private:
    CScanFilter m_Filter;
    model::CPathMatcher m_Matcher;
    bool m_AnyName;
};
