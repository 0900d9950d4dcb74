/*
 * Converts between a serial day count held as a double, civil fields and Unix time. Reading starts
 * in Split, which uses SortKey to put the value on a continuous scale, rounds it to seconds and
 * derives the date; GetCivil and Format build on that. Writing civil fields goes through
 * SetDateTime, which checks them before it composes the double. Time zones enter only through
 * FromUnixTime and ToUnixTime; the rest is integer calendar arithmetic.
 */
#include "platform/OleDateTime.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>

namespace {

// 1970-01-01 is day 25569 after 1899-12-30.
constexpr int64_t kUnixEpochDay = 25569;
constexpr int kSecondsPerDay = 86400;

// Days from 1970-01-01 to a proleptic Gregorian date; the well-known
// era-based algorithm, exact for every year without tables or time zones.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, so the leap day comes last and
    // needs no special case: 2000-02-29 is day 365 of year 1999.
    y -= m <= 2;
    // Subtracting 399 makes the truncating division round down for negative years: -1 gives era -1
    // and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                  // [0, 399]
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1; // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    // 400 years have 146097 days. For 1970-01-01 the sum is 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;                                      // [0, 146096]
    // The corrections take out the leap days before dividing by 365. Without them the last day of
    // an era, 146096, would give year 400 instead of 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const int64_t mp = (5 * doy + 2) / 153;                                    // [0, 11]
    d = int(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February, which belong to the next civil
    // year; hence the increment of y below.
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int64_t y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12, as it indexes the table unchecked.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds towards minus infinity, where plain division rounds towards zero: -5 / 7 gives -1,
    // not 0. b must not be zero.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The broken-down value: serial day (0 = 1899-12-30) and second of the day,
// rounded to the nearest second; false unless valid and within 0100..9999.
bool Split(const COleDateTime& t, int64_t& day, int& secondOfDay, int64_t& y, int& m, int& d) {
    if (t.m_status != COleDateTime::valid)
        return false;
    // Written so that NaN fails too; the exact bound is the year test below.
    if (!(t.m_dt > -657436.0 && t.m_dt < 2958467.0))
        return false;
    // Rounding before the split lets a carry reach the date. -1.25 has the key -0.75, so -64800
    // seconds, which is day -1 and second 21600, or 06:00.
    const int64_t seconds = std::llround(t.SortKey() * kSecondsPerDay);
    day = FloorDiv(seconds, kSecondsPerDay);
    secondOfDay = int(seconds - day * kSecondsPerDay);
    CivilFromDays(day - kUnixEpochDay, y, m, d);
    // The outputs are already written when the year test fails, so callers may use them only after
    // true.
    return y >= 100 && y <= 9999;
}

void AppendNumber(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    // width is a minimum: 7 at width 2 becomes 07, while longer numbers are not cut.
    if (digits.size() < size_t(width))
        out.append(size_t(width) - digits.size(), '0');
    out += digits;
}

} // namespace

COleDateTime::COleDateTime(double dt, DateTimeStatus status) : m_dt(dt), m_status(status) {
    if (!std::isfinite(dt)) {
        m_dt = 0.0;
        if (m_status != null)
            m_status = invalid;
    }
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The month test must stay ahead of DaysInMonth, which relies on it.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        // A failed call drops the previous date too, not just its status.
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const int64_t serialDay = DaysFromCivil(year, month, day) + kUnixEpochDay;
    // The seconds are summed as integers and reach at most 86399, so the fraction stays below 1
    // and cannot spill into the next day.
    const double fraction = double(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    // Before the epoch the day counts backwards but the time of day still forwards.
    m_dt = serialDay >= 0 ? double(serialDay) + fraction : double(serialDay) - fraction;
    m_status = valid;
    return 0;
}

COleDateTime COleDateTime::GetCurrentTime() {
    return FromUnixTime(int64_t(std::time(nullptr)));
}

COleDateTime COleDateTime::FromUnixTime(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm tm{};
    // The cast back detects a time_t too narrow for seconds; localtime_r returns null when the
    // year does not fit its field.
    if (int64_t(t) != seconds || !localtime_r(&t, &tm))
        return COleDateTime(0.0, invalid);
    // A leap second, where the zone data has them, shows as the second before.
    const int second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    // Widened before adding 1900, because tm_year may lie near the int limit.
    const int64_t year = int64_t(tm.tm_year) + 1900;
    if (year < 100 || year > 9999)
        return COleDateTime(0.0, invalid);
    return COleDateTime(int(year), tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, second);
}

bool COleDateTime::GetCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    int64_t serialDay, y;
    int sod, m, d;
    if (!Split(*this, serialDay, sod, y, m, d))
        return false;
    year = int(y);
    month = m;
    day = d;
    hour = sod / 3600;
    // For sod 3725 the three lines give 1, 2 and 5, that is 01:02:05.
    minute = sod / 60 % 60;
    second = sod % 60;
    return true;
}

int COleDateTime::GetYear() const {
    int y, mo, d, h, mi, s;
    // Each getter repeats the whole conversion; use GetCivil when several fields are needed.
    return GetCivil(y, mo, d, h, mi, s) ? y : -1;
}

int COleDateTime::GetMonth() const {
    int y, mo, d, h, mi, s;
    return GetCivil(y, mo, d, h, mi, s) ? mo : -1;
}

int COleDateTime::GetDay() const {
    int y, mo, d, h, mi, s;
    return GetCivil(y, mo, d, h, mi, s) ? d : -1;
}

int COleDateTime::GetHour() const {
    int y, mo, d, h, mi, s;
    return GetCivil(y, mo, d, h, mi, s) ? h : -1;
}

int COleDateTime::GetMinute() const {
    int y, mo, d, h, mi, s;
    return GetCivil(y, mo, d, h, mi, s) ? mi : -1;
}

int COleDateTime::GetSecond() const {
    int y, mo, d, h, mi, s;
    return GetCivil(y, mo, d, h, mi, s) ? s : -1;
}

int COleDateTime::GetDayOfWeek() const {
    int64_t serialDay, y;
    int sod, m, d;
    if (!Split(*this, serialDay, sod, y, m, d))
        return -1;
    // Day 0, 1899-12-30, was a Saturday (7).
    const int64_t k = serialDay + 6;
    // Day 0 gives k = 6 and so 7. FloorDiv keeps the remainder in 0..6 before the epoch as well:
    // day -7 has k = -1, remainder 6, again 7.
    return int(k - FloorDiv(k, 7) * 7) + 1;
}

int COleDateTime::GetDayOfYear() const {
    int64_t serialDay, y;
    int sod, m, d;
    if (!Split(*this, serialDay, sod, y, m, d))
        return -1;
    // Both dates share a year, so the leap day is counted where there is one: 2000-03-01 gives 61.
    return int(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1)) + 1;
}

QString COleDateTime::Format(const char* format) const {
    int64_t serialDay, y;
    int sod, m, d;
    if (!format || !Split(*this, serialDay, sod, y, m, d))
        return QString();
    std::string out;
    for (const char* p = format; *p; ++p) {
        // A % at the very end is copied literally, which also keeps the ++p below from stepping
        // onto the terminator and the loop from running past it.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'Y':
            AppendNumber(out, y, 4);
            break;
        case 'y':
            AppendNumber(out, y % 100, 2);
            break;
        case 'm':
            AppendNumber(out, m, 2);
            break;
        case 'd':
            AppendNumber(out, d, 2);
            break;
        case 'H':
            AppendNumber(out, sod / 3600, 2);
            break;
        case 'M':
            AppendNumber(out, sod / 60 % 60, 2);
            break;
        case 'S':
            AppendNumber(out, sod % 60, 2);
            break;
        case 'j':
            AppendNumber(out, DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1) + 1, 3);
            break;
        case '%':
            out += '%';
            break;
        default: // not ours: kept as written
            out += '%';
            // Only one byte is copied here; if it begins a multi-byte UTF-8 character, the
            // following bytes pass through as literal text and the character stays whole.
            out += *p;
            break;
        }
    }
    // Literal text may be Japanese ("%Y年%m月%d日").
    return QString::fromUtf8(out);
}

bool COleDateTime::ToUnixTime(int64_t& seconds) const {
    int y, mo, d, h, mi, s;
    if (!GetCivil(y, mo, d, h, mi, s))
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1; // let the zone decide, as for a time read off a clock
    tm.tm_wday = -1;  // mktime sets it on success; -1 is also a valid result
    const std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1) && tm.tm_wday == -1)
        return false;
    // seconds is written only on success.
    seconds = int64_t(t);
    return true;
}

double COleDateTime::SortKey() const {
    // The integer part counts days (towards zero), the fraction's size is the time of day.
    const double whole = std::trunc(m_dt);
    // -1.25 gives -0.75 and -1.75 gives -0.25, so the later time has the larger key. The status is
    // not looked at, and -0.5 and 0.5 share a key although operator== tells them apart.
    return whole + std::fabs(m_dt - whole);
}
