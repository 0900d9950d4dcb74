#pragma once
// The differences a comparison shows, always source minus target: times (two
// times are the same when both are null, or both valid and less than half a
// second apart; their difference is a span of days shown as
// "%d日%d時間%d分%d秒"), sizes and counts by the sign rule, percentages.
#include "platform/OleDateTime.h"

#include <QString>
#include <cstdint>

// A difference of two dates in days, with a status (valid or invalid).
struct COleDateTimeSpan {
    enum DateTimeSpanStatus : int32_t { valid = 0, invalid = 1, null = 2 };

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days, DateTimeSpanStatus status = valid) : m_span(days), m_status(status) {}
    DateTimeSpanStatus GetStatus() const { return m_status; }
    bool IsValid() const { return m_status == valid; }
    double GetTotalDays() const { return m_span; }
};

namespace compare {

// Half a second in days, applied to the stored day values.
inline constexpr double kHalfSecond = 5.787037037037037e-6;
// The largest span a date difference can have (the calendar's whole range).
inline constexpr double kMaxSpanDays = 3615897.0;

// The comparison's time equality: different statuses differ; two null times
// are the same, two invalid times are not; two valid times are the same when
// their stored day values are less than half a second apart (either way
// round: IsSameTime(a, b) == IsSameTime(b, a)).
bool IsSameTime(const COleDateTime& a, const COleDateTime& b);

// The day value on a continuous scale: a stored value before the epoch counts
// whole days backwards and the time of day forwards, so it is mirrored first.
double ContinuousDays(const COleDateTime& t);

// source minus target in days; invalid when either time is not valid or the
// result lies beyond the calendar's range.
COleDateTimeSpan TimeSpanOf(const COleDateTime& source, const COleDateTime& target);

// The span text of two present sides: empty when the times are the same by
// IsSameTime (or either is not valid), else days, hours, minutes and seconds
// rounded to the nearest second, halves away from zero, a "-" before them when
// the source is earlier. Two times that IsSameTime tells apart never give an
// empty text: at exactly half a second the day values' rounding could
// otherwise hide the difference that the changed-time mark shows.
QString TimeDiffText(const COleDateTime& source, const COleDateTime& target);

// Signed difference of two counts or sizes by the comparison's sign rule:
// the magnitude, and increase 1 when source >= target (also for a missing
// target), 0 when the target is larger; a target-only value counts as an
// increase only when it is 0.
uint64_t SignRuleDiff(bool hasSource, uint64_t source, bool hasTarget, uint64_t target, int& increase);
// "-" before the text when increase is 0.
QString SignedText(int increase, const QString& magnitude);

// A difference of percentages: "12.35 %", "-12.35 %", and "0 %" for exactly 0.
QString PercentDiffText(double diff);

} // namespace compare
