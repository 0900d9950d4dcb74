/*
 * Computes the differences between a source and a target value and turns them into texts. Times
 * pass through a chain: the equality decides whether there is anything to show, both dates are
 * moved to a continuous scale and subtracted, and the span is rounded and split into units. Counts
 * and sizes are unsigned, so their difference is a magnitude with a separate sign flag.
 */
#include "CompareDiff.h"

#include "model/Format.h"
#include "res/StringTable.h"

#include <cmath>

namespace compare {

namespace {

constexpr unsigned IDS_TIME_SPAN = 222; // "%d日%d時間%d分%d秒"

QString SpanText(long long days, long long hours, long long minutes, long long seconds) {
    QString text = LoadResString(IDS_TIME_SPAN);
    // Each value replaces the first "%d" still left, so the list must follow the order of the
    // text's units.
    for (long long v : {days, hours, minutes, seconds})
        text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(v));
    return text;
}

} // namespace

bool IsSameTime(const COleDateTime& a, const COleDateTime& b) {
    if (a.m_status != b.m_status)
        return false;
    if (a.m_status == COleDateTime::null)
        return true;
    if (a.m_status != COleDateTime::valid)
        return false;
    // |a - b| < half a second, written so that a and b may change places.
    return std::fabs(a.m_dt - b.m_dt) < kHalfSecond;
}

double ContinuousDays(const COleDateTime& t) {
    const double v = t.m_dt;
    // Example: -1.75 has the whole day -1 and the time 0.75, so it becomes 2 * -1 + 1.75 = -0.25,
    // three quarters into the day that starts at -1.
    return v <= -kHalfSecond ? 2.0 * std::ceil(v) - v : v;
}

COleDateTimeSpan TimeSpanOf(const COleDateTime& source, const COleDateTime& target) {
    if (source.m_status != COleDateTime::valid || target.m_status != COleDateTime::valid)
        return COleDateTimeSpan(0.0, COleDateTimeSpan::invalid);
    const double d = ContinuousDays(source) - ContinuousDays(target);
    // NaN (a damaged file's "valid" date) fails both tests and is invalid too.
    if (!(d >= -kMaxSpanDays && d <= kMaxSpanDays))
        return COleDateTimeSpan(0.0, COleDateTimeSpan::invalid);
    return COleDateTimeSpan(d);
}

QString TimeDiffText(const COleDateTime& source, const COleDateTime& target) {
    if (IsSameTime(source, target))
        return QString();
    const COleDateTimeSpan span = TimeSpanOf(source, target);
    if (!span.IsValid())
        return QString();
    const double d = span.m_span;
    // The half second is added once, before the split, so that all units come from the same
    // rounded value. For d = 1.5, n is 129600, days 1, hours 36 % 24 = 12, minutes and seconds 0.
    // Casts and % keep the sign, so a negative span has negative parts, negated below.
    const double b = d >= 0 ? d + kHalfSecond : d - kHalfSecond;
    long long n = static_cast<long long>(b * 86400.0);
    if (n == 0)
        n = d >= 0 ? 1 : -1; // apart by the equality, so at least a second
    const long long days = static_cast<long long>(b);
    const long long hours = static_cast<long long>(b * 24.0) % 24;
    const long long minutes = static_cast<long long>(b * 1440.0) % 60;
    const long long seconds = n % 60;
    if (n > 0)
        return SpanText(days, hours, minutes, seconds);
    return QLatin1Char('-') + SpanText(-days, -hours, -minutes, -seconds);
}

uint64_t SignRuleDiff(bool hasSource, uint64_t source, bool hasTarget, uint64_t target, int& increase) {
    if (hasSource && hasTarget) {
        // The smaller is taken from the larger, so the unsigned result cannot wrap: 3 against 5
        // gives 2 with increase 0.
        increase = source >= target ? 1 : 0;
        return source >= target ? source - target : target - source;
    }
    if (hasSource) {
        increase = 1;
        return source;
    }
    // A target-only 5 is shown as "-5"; a target-only 0 counts as an increase, which avoids "-0".
    increase = hasTarget && target != 0 ? 0 : 1;
    return hasTarget ? target : 0;
}

QString SignedText(int increase, const QString& magnitude) {
    return increase ? magnitude : QLatin1Char('-') + magnitude;
}

QString PercentDiffText(double diff) {
    if (diff > 0)
        return FormatShare(diff) + QLatin1String(" %");
    if (diff < 0)
        return QLatin1Char('-') + FormatShare(-diff) + QLatin1String(" %");
    return QStringLiteral("0 %");
}

} // namespace compare
