#pragma once
// Listing times as node times, fast. NodeTimeOf (model/ItemFile.h) asks
// localtime_r for every time stamp, which costs about as much as the rest of
// a file node; a walk converts three per file. The offset from UTC of a local
// zone is the same for a whole day almost always, so this cache asks
// localtime_r for one day only once and then converts by arithmetic.
//
// Exactness: a day is cached only when localtime_r gives one offset at its
// start, its middle and its end, and when the arithmetic reproduces
// localtime_r's fields at those instants (zones with leap seconds fail that
// test and are converted call by call). A zone that changed its offset twice
// within one day and back again would slip through; no zone in the tz data
// does that in a time range file systems hold.
//
// One instance per thread: it is not safe to share.
#include "platform/DirectoryListing.h"
#include "platform/OleDateTime.h"

#include <cstdint>

namespace scan {

class CLocalTimes {
public:
    // Equal to NodeTimeOf(t): the local time of t, a null date when missing.
    COleDateTime Convert(const platform::CFileTime& t) {
        return t.present ? FromUnixTime(t.sec) : COleDateTime::Null();
    }
    // Equal to COleDateTime::FromUnixTime(seconds).
    COleDateTime FromUnixTime(int64_t seconds) {
        // Files written, installed or read together share their times to
        // the second: the last answer serves them without a look-up.
        if (seconds == m_LastSeconds && m_HaveLast)
            return m_LastValue;
        m_LastValue = LookUp(seconds);
        m_LastSeconds = seconds;
        m_HaveLast = true;
        return m_LastValue;
    }

private:
    struct Day {
        int64_t day = INT64_MIN; // UTC day number this slot describes
        int32_t offset = 0;      // seconds east of UTC for the whole day
        bool exact = false;      // false: convert this day call by call
        // The last time converted in this day, for times of several days
        // that alternate (the division is the costly part).
        int64_t lastSeconds = INT64_MIN;
        COleDateTime lastValue;
    };
    COleDateTime LookUp(int64_t seconds);
    void Fill(Day& slot, int64_t day);

    int64_t m_LastSeconds = 0;
    COleDateTime m_LastValue;
    bool m_HaveLast = false; // every second is a possible time, so no value of m_LastSeconds can mean none
    Day m_Days[256];
};

// One cache per kind of time, as a walk uses them: each kind repeats within
// a folder (files written, installed or read together), the three kinds less so.
struct CLocalTimeSet {
    CLocalTimes lastWrite, creation, lastAccess;

    // The entry's last-write, creation and last-access times, in this order.
    void Convert(const platform::CFindData& fd, COleDateTime out[3]) {
        out[0] = lastWrite.Convert(fd.lastWrite);
        out[1] = creation.Convert(fd.creation);
        out[2] = lastAccess.Convert(fd.lastAccess);
    }
};

} // namespace scan
