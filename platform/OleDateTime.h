#pragma once
// Date-time value as the analysis tree, result files and lists keep it: days
// since 1899-12-30 00:00:00 as a double, the fraction being the time of day,
// always in local civil time, with a status. Dates before the epoch are
// negative with the time of day still counted forwards from midnight, so
// -1.25 is 1899-12-29 06:00:00. The valid range is 0100-01-01 to 9999-12-31.
#include <QString>
#include <cstdint>

class COleDateTime {
public:
    enum DateTimeStatus : int32_t { valid = 0, invalid = 1, null = 2 };

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;

    COleDateTime() = default; // the zero date, valid
    // A day count that is NaN or infinite is no date: it becomes the zero
    // date with the status invalid (a null date stays null), so that nothing
    // downstream (sorting, comparing, filters, writers) ever meets it.
    COleDateTime(double dt, DateTimeStatus status = valid);
    // From civil fields; invalid when a field is out of range (month 1..12,
    // day within the month, hour 0..23, minute 0..59, second 0..59, year 100..9999).
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    static COleDateTime GetCurrentTime();
    // Local time of a Unix time (seconds; nanoseconds dropped, as the list
    // shows whole seconds). Invalid when the local year is outside the range.
    static COleDateTime FromUnixTime(int64_t seconds);
    static COleDateTime Null() { return COleDateTime(0.0, null); }

    // Returns 0 on success, else 1 and the status invalid (as the framework does).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    void SetStatus(DateTimeStatus s) { m_status = s; }
    DateTimeStatus GetStatus() const { return m_status; }

    // Civil fields; false (fields untouched) unless the value is valid and in range.
    // Rounds to the nearest second first, so 0.99999999 days is 23:59:59 or the next midnight.
    bool GetCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    int GetYear() const; // -1 when not valid (likewise below)
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const; // 1 = 1 January

    // strftime-like: %Y %m %d %H %M %S %y %j %% and literal text. An invalid
    // value formats as "" and a null one as "" as well; callers that need the
    // framework's own texts for those check the status first.
    QString Format(const char* format = "%Y/%m/%d %H:%M:%S") const;

    // Local Unix time of a valid value (for the filters' comparisons with file times).
    bool ToUnixTime(int64_t& seconds) const;

    // Ordering of two valid values by their instant (not by the raw double, which
    // runs backwards within a day before the epoch).
    double SortKey() const;

    bool operator==(const COleDateTime& o) const { return m_status == o.m_status && m_dt == o.m_dt; }
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
};
