// The walk's cached local-time conversion gives exactly what the date type's
// own conversion gives, in zones with and without daylight saving time.
#include "scan/LocalTimes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <string>
#include <sys/stat.h>

namespace {

bool ZoneInstalled(const char* zone) {
    struct stat st;
    return stat((std::string("/usr/share/zoneinfo/") + zone).c_str(), &st) == 0;
}

} // namespace

TEST(LocalTimes, SameAsTheDateType) {
    const char* zones[] = {"Asia/Tokyo",       "Europe/Berlin", "America/New_York",   "Australia/Lord_Howe",
                           "America/St_Johns", "Pacific/Apia",  "right/Europe/London"};
    std::mt19937_64 random(42);
    for (const char* zone : zones) {
        if (!ZoneInstalled(zone)) {
            std::printf("zone %s not installed: not tested\n", zone);
            continue;
        }
        SCOPED_TRACE(zone);
        const testenv::ScopedEnv guard("TZ", zone);
        scan::CLocalTimes times;
        std::vector<int64_t> samples;
        // Every half hour around the daylight saving changes of a few years,
        // so that the days of a change are met in both directions.
        for (int year : {1996, 2011, 2024}) {
            for (int month : {3, 4, 9, 10, 11}) {
                std::tm tm{};
                tm.tm_year = year - 1900;
                tm.tm_mon = month - 1;
                tm.tm_mday = 1;
                tm.tm_isdst = -1;
                const int64_t start = int64_t(std::mktime(&tm));
                for (int64_t t = start; t < start + 31 * 86400; t += 1800 + 7)
                    samples.push_back(t);
            }
        }
        // Anywhere in the range the date type holds, and far beyond it.
        for (int i = 0; i < 20000; ++i)
            samples.push_back(int64_t(random() % 700000000000ull) - 350000000000ll);
        for (int64_t t : {int64_t(0), int64_t(-1), int64_t(86399), int64_t(-2208988800),
                          int64_t(253402300799), int64_t(253402300800), INT64_MAX, INT64_MIN})
            samples.push_back(t);
        int mismatches = 0;
        for (int pass = 0; pass < 2; ++pass) { // the second pass answers from the cache
            for (int64_t t : samples) {
                const COleDateTime want = COleDateTime::FromUnixTime(t);
                const COleDateTime got = times.FromUnixTime(t);
                if (!(got == want) && ++mismatches < 5)
                    ADD_FAILURE() << "t=" << t << " want " << want.m_dt << "/" << want.m_status << " got "
                                  << got.m_dt << "/" << got.m_status;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(LocalTimes, RepeatedSecondsAnswerAsTheFirst) {
    const testenv::ScopedEnv guard("TZ", "Asia/Tokyo");
    scan::CLocalTimes times;
    // The epoch first, into an empty cache; then runs of one second, and
    // seconds that come back after others.
    for (int64_t t : {int64_t(0), int64_t(0), int64_t(1700000000), int64_t(1700000000), int64_t(0),
                      int64_t(1700000001), int64_t(1700000000), int64_t(-1), int64_t(-1)})
        EXPECT_EQ(times.FromUnixTime(t), COleDateTime::FromUnixTime(t)) << t;
}

TEST(LocalTimes, MissingTimeIsNull) {
    scan::CLocalTimes times;
    platform::CFileTime missing;
    EXPECT_EQ(times.Convert(missing).GetStatus(), COleDateTime::null);
    platform::CFileTime present = platform::MakeFileTime(true, 1700000000, 5, false);
    EXPECT_EQ(times.Convert(present), COleDateTime::FromUnixTime(1700000000));
}
