#include "platform/OleDateTime.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

struct Civil {
    int y, mo, d, h, mi, s;
};

std::string Show(const COleDateTime& t) {
    return t.Format("%Y-%m-%d %H:%M:%S").toStdString();
}

} // namespace

// Civil fields, the serial they give, and the weekday and day of the year.
TEST(OleDateTime, CivilAndSerialAgree) {
    struct Case {
        Civil c;
        double serial;
        int dayOfWeek;
        int dayOfYear;
    };
    const std::vector<Case> cases = {
        {{1899, 12, 30, 0, 0, 0}, 0.0, 7, 364},
        {{1899, 12, 30, 12, 0, 0}, 0.5, 7, 364},
        {{1899, 12, 31, 0, 0, 0}, 1.0, 1, 365},
        {{1900, 1, 1, 0, 0, 0}, 2.0, 2, 1},
        {{1900, 2, 28, 0, 0, 0}, 60.0, 4, 59},
        {{1900, 3, 1, 0, 0, 0}, 61.0, 5, 60}, // 1900 is no leap year
        {{1970, 1, 1, 0, 0, 0}, 25569.0, 5, 1},
        {{2000, 1, 1, 0, 0, 0}, 36526.0, 7, 1},
        {{2000, 2, 29, 0, 0, 0}, 36585.0, 3, 60}, // 2000 is one
        {{2000, 3, 1, 0, 0, 0}, 36586.0, 4, 61},
        {{2000, 12, 31, 18, 0, 0}, 36891.75, 1, 366},
        {{2024, 3, 5, 7, 8, 9}, 45356.0 + (7 * 3600 + 8 * 60 + 9) * kSecond, 3, 65},
        {{9999, 12, 31, 23, 59, 59}, 2958465.0 + 86399 * kSecond, 6, 365},
        // Before the epoch the day counts down, the time of day still up.
        {{1899, 12, 29, 6, 0, 0}, -1.25, 6, 363},
        {{1899, 12, 29, 18, 0, 0}, -1.75, 6, 363},
        {{1800, 1, 1, 0, 0, 0}, -36522.0, 4, 1},
        {{1600, 2, 29, 12, 0, 0}, -109512.5, 3, 60},
        {{1582, 10, 4, 0, 0, 0}, -115869.0, 2, 277}, // proleptic: no Julian switch
        {{1582, 10, 15, 0, 0, 0}, -115858.0, 6, 288},
        {{100, 1, 1, 0, 0, 0}, -657434.0, 6, 1},
        {{100, 1, 1, 23, 59, 59}, -657434.0 - 86399 * kSecond, 6, 1},
    };
    for (const auto& k : cases) {
        const Civil& c = k.c;
        SCOPED_TRACE(testing::Message()
                     << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s);
        COleDateTime t;
        ASSERT_EQ(t.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 0);
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_NEAR(t.m_dt, k.serial, 1e-9);
        EXPECT_EQ(COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), t);

        const COleDateTime fromSerial(k.serial);
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        ASSERT_TRUE(fromSerial.GetCivil(y, mo, d, h, mi, s));
        EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{c.y, c.mo, c.d, c.h, c.mi, c.s}));
        EXPECT_EQ(fromSerial.GetYear(), c.y);
        EXPECT_EQ(fromSerial.GetMonth(), c.mo);
        EXPECT_EQ(fromSerial.GetDay(), c.d);
        EXPECT_EQ(fromSerial.GetHour(), c.h);
        EXPECT_EQ(fromSerial.GetMinute(), c.mi);
        EXPECT_EQ(fromSerial.GetSecond(), c.s);
        EXPECT_EQ(fromSerial.GetDayOfWeek(), k.dayOfWeek);
        EXPECT_EQ(fromSerial.GetDayOfYear(), k.dayOfYear);
    }
}

// A serial read from a file or computed by a filter: what it shows as.
TEST(OleDateTime, SerialsShowAsCivilTimeRoundedToTheSecond) {
    struct Case {
        double serial;
        const char* shown; // nullptr: outside the range
    };
    const std::vector<Case> cases = {
        {-0.5, "1899-12-30 12:00:00"}, // day 0 counted backwards is still day 0
        {0.5, "1899-12-30 12:00:00"},
        {-0.25, "1899-12-30 06:00:00"},
        {-1.0, "1899-12-29 00:00:00"},
        {0.99999999, "1899-12-31 00:00:00"},
        {1.9999999999, "1900-01-01 00:00:00"},
        {1.5 + 0.4 * kSecond, "1899-12-31 12:00:00"},
        {1.5 + 0.6 * kSecond, "1899-12-31 12:00:01"},
        {-1.9999999999, "1899-12-30 00:00:00"}, // 23:59:59.99 of 12-29 rounds up
        {-2.0 - 0.6 * kSecond, "1899-12-28 00:00:01"},
        {-657434.0, "0100-01-01 00:00:00"},
        {-657434.99999999, "0100-01-02 00:00:00"},
        {2958465.0 + 86399 * kSecond, "9999-12-31 23:59:59"},
        {2958465.9999999, nullptr}, // rounds into the year 10000
        {2958466.0, nullptr},
        {-657435.0, nullptr}, // 0099-12-31
        {1e300, nullptr},
        {-1e300, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), nullptr},
        {std::numeric_limits<double>::infinity(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        const COleDateTime t(c.serial);
        if (c.shown) {
            EXPECT_EQ(Show(t), c.shown);
        } else {
            int y = 7, mo = 7, d = 7, h = 7, mi = 7, s = 7;
            EXPECT_FALSE(t.GetCivil(y, mo, d, h, mi, s));
            EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{7, 7, 7, 7, 7, 7}));
            EXPECT_EQ(t.Format(), "");
            EXPECT_EQ(t.GetYear(), -1);
            EXPECT_EQ(t.GetDayOfWeek(), -1);
            EXPECT_EQ(t.GetDayOfYear(), -1);
            int64_t seconds = 0;
            EXPECT_FALSE(t.ToUnixTime(seconds));
        }
    }
}

TEST(OleDateTime, RejectsFieldsOutOfRange) {
    const std::vector<Civil> cases = {
        {99, 12, 31, 23, 59, 59}, {10000, 1, 1, 0, 0, 0}, {2000, 13, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},
        {2000, 1, 0, 0, 0, 0},    {2000, 1, 32, 0, 0, 0}, {2000, 2, 30, 0, 0, 0}, {2001, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0},   {2000, 4, 31, 0, 0, 0}, {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, -1, 0, 0},
        {2000, 1, 1, 0, 60, 0},   {2000, 1, 1, 0, 0, 60}, {2000, 1, 1, 0, 0, -1}, {-2000, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s);
        COleDateTime t(36526.5); // valid before the call
        EXPECT_EQ(t.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1);
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s).GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.Format(), "");
        EXPECT_EQ(t.GetYear(), -1);
    }
    COleDateTime t;
    EXPECT_EQ(t.SetDate(2000, 2, 30), 1);
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t.SetDate(2000, 2, 29), 0);
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t.m_dt, 36585.0);
}

TEST(OleDateTime, InvalidAndNullValuesHaveNoFields) {
    const COleDateTime values[] = {COleDateTime::Null(), COleDateTime(36526.0, COleDateTime::invalid),
                                   COleDateTime(36526.0, COleDateTime::null)};
    for (const COleDateTime& t : values) {
        SCOPED_TRACE(int(t.GetStatus()));
        int y, mo, d, h, mi, s;
        EXPECT_FALSE(t.GetCivil(y, mo, d, h, mi, s));
        EXPECT_EQ(t.Format(), "");
        EXPECT_EQ(t.Format("literal"), "");
        EXPECT_EQ(t.GetMonth(), -1);
        EXPECT_EQ(t.GetDayOfWeek(), -1);
        int64_t seconds = 0;
        EXPECT_FALSE(t.ToUnixTime(seconds));
    }
    EXPECT_EQ(COleDateTime::Null().GetStatus(), COleDateTime::null);
    EXPECT_EQ(COleDateTime().GetStatus(), COleDateTime::valid);
    EXPECT_NE(COleDateTime::Null(), COleDateTime());
}

// A day count that is no number is no date, whatever status came with it: the
// zero date, invalid (null stays null), equal to itself, with a sort key.
TEST(OleDateTime, NonFiniteDayCountsAreInvalid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double dt;
        COleDateTime::DateTimeStatus given, want;
    } cases[] = {
        {nan, COleDateTime::valid, COleDateTime::invalid},
        {inf, COleDateTime::valid, COleDateTime::invalid},
        {-inf, COleDateTime::valid, COleDateTime::invalid},
        {-nan, COleDateTime::invalid, COleDateTime::invalid},
        {nan, COleDateTime::null, COleDateTime::null},
        {1e300, COleDateTime::valid, COleDateTime::valid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dt) + " status " + std::to_string(int(c.given)));
        const COleDateTime t(c.dt, c.given);
        EXPECT_EQ(t.GetStatus(), c.want);
        EXPECT_TRUE(std::isfinite(t.m_dt));
        EXPECT_TRUE(std::isfinite(t.SortKey()));
        EXPECT_EQ(t, t);
        EXPECT_EQ(t.Format(), "");
        EXPECT_EQ(t.GetYear(), -1);
    }
}

TEST(OleDateTime, Formats) {
    const COleDateTime t(2024, 3, 5, 7, 8, 9);
    struct Case {
        const char* format;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"%Y/%m/%d %H:%M:%S", "2024/03/05 07:08:09"},
        {"%y %j %%", "24 065 %"},
        {"%Y年%m月%d日", "2024年03月05日"},
        {"at %H%M", "at 0708"},
        {"%q and %", "%q and %"}, // not ours, and a lone "%" at the end, as written
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(t.Format(c.format), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(t.Format(), "2024/03/05 07:08:09");
    EXPECT_EQ(t.Format(nullptr), "");
    EXPECT_EQ(COleDateTime(100, 1, 1, 0, 0, 0).Format("%Y %y %j"), "0100 00 001");
    EXPECT_EQ(COleDateTime(2009, 12, 31, 23, 59, 59).Format("%y %j"), "09 365");
    EXPECT_EQ(COleDateTime(-1.25).Format(), "1899/12/29 06:00:00");
}

// Sorting by SortKey is sorting by the instant, also across the epoch where
// the raw double runs backwards within each day.
TEST(OleDateTime, SortKeyOrdersByInstant) {
    std::vector<COleDateTime> chronological = {
        COleDateTime(1800, 1, 1, 0, 0, 0),    COleDateTime(1899, 12, 28, 23, 59, 59),
        COleDateTime(1899, 12, 29, 0, 0, 0),  COleDateTime(1899, 12, 29, 6, 0, 0),
        COleDateTime(1899, 12, 29, 18, 0, 0), COleDateTime(1899, 12, 30, 0, 0, 0),
        COleDateTime(1899, 12, 30, 12, 0, 0), COleDateTime(1899, 12, 31, 6, 0, 0),
        COleDateTime(2024, 3, 5, 7, 8, 9),
    };
    auto sorted = chronological;
    std::reverse(sorted.begin(), sorted.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const COleDateTime& a, const COleDateTime& b) { return a.SortKey() < b.SortKey(); });
    EXPECT_EQ(sorted, chronological);

    EXPECT_DOUBLE_EQ(COleDateTime(-1.25).SortKey(), -0.75);
    EXPECT_DOUBLE_EQ(COleDateTime(-0.5).SortKey(), 0.5);
    EXPECT_DOUBLE_EQ(COleDateTime(36526.25).SortKey(), 36526.25);
}

TEST(OleDateTime, ConvertsUnixTimeInTheLocalZone) {
    struct Case {
        const char* zone;
        int64_t seconds;
        const char* shown; // nullptr: outside the range
    };
    const std::vector<Case> cases = {
        {"Asia/Tokyo", 0, "1970-01-01 09:00:00"},
        {"UTC", 0, "1970-01-01 00:00:00"},
        {"Asia/Tokyo", 951782400, "2000-02-29 09:00:00"},
        {"Asia/Tokyo", 946655999, "2000-01-01 00:59:59"},
        {"Asia/Tokyo", -86400 * 365, "1969-01-01 09:00:00"},
        {"UTC", -2209161600, "1899-12-30 00:00:00"},
        {"UTC", -2209161600 - 43200, "1899-12-29 12:00:00"},
        {"UTC", 253402300799, "9999-12-31 23:59:59"},
        {"UTC", 253402300800, nullptr},
        {"UTC", -59011459200, "0100-01-01 00:00:00"},
        {"UTC", -59011459201, nullptr},
        {"UTC", std::numeric_limits<int64_t>::max(), nullptr},
        {"UTC", std::numeric_limits<int64_t>::min(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << ' ' << c.seconds);
        const testenv::ScopedEnv zone("TZ", c.zone);
        const COleDateTime t = COleDateTime::FromUnixTime(c.seconds);
        if (!c.shown) {
            EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
            continue;
        }
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(Show(t), c.shown);
        int64_t back = 0;
        ASSERT_TRUE(t.ToUnixTime(back));
        EXPECT_EQ(back, c.seconds);
    }
}

TEST(OleDateTime, RoundTripsUnixTimes) {
    for (const char* name : {"Asia/Tokyo", "UTC"}) {
        SCOPED_TRACE(name);
        const testenv::ScopedEnv zone("TZ", name);
        // Tokyo kept summer time 1948-1951 and local mean time before 1888.
        for (int64_t seconds :
             {int64_t(0), int64_t(1), int64_t(-1), int64_t(1700000000), int64_t(-3000000000),
              int64_t(-620000000), int64_t(4102444800), int64_t(-2209161600)}) {
            SCOPED_TRACE(seconds);
            int64_t back = 0;
            ASSERT_TRUE(COleDateTime::FromUnixTime(seconds).ToUnixTime(back));
            EXPECT_EQ(back, seconds);
        }
    }
    const testenv::ScopedEnv tokyo("TZ", "Asia/Tokyo");
    int64_t seconds = 0;
    ASSERT_TRUE(COleDateTime(2000, 1, 1, 9, 0, 0).ToUnixTime(seconds));
    EXPECT_EQ(seconds, 946684800);
}

TEST(OleDateTime, CurrentTimeIsNow) {
    const testenv::ScopedEnv zone("TZ", "Asia/Tokyo");
    const int64_t before = int64_t(std::time(nullptr));
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const int64_t after = int64_t(std::time(nullptr));
    ASSERT_EQ(now.GetStatus(), COleDateTime::valid);
    int64_t seconds = 0;
    ASSERT_TRUE(now.ToUnixTime(seconds));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}
