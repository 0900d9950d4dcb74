#include "scan/LocalTimes.h"

#include <ctime>

namespace scan {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kUnixEpochDay = 25569; // 1970-01-01 counted from 1899-12-30

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The serial days of 0100-01-01 and 9999-12-31, the range the date type holds.
const int64_t kFirstDay = int64_t(COleDateTime(100, 1, 1, 0, 0, 0).m_dt);
const int64_t kLastDay = int64_t(COleDateTime(9999, 12, 31, 0, 0, 0).m_dt);

// What SetDateTime computes from the civil fields of a local time given as
// seconds since 1970-01-01 00:00 local.
COleDateTime FromLocalSeconds(int64_t local) {
    const int64_t day = FloorDiv(local, kSecondsPerDay);
    const int64_t secondOfDay = local - day * kSecondsPerDay;
    const int64_t serialDay = day + kUnixEpochDay;
    if (serialDay < kFirstDay || serialDay > kLastDay)
        return COleDateTime(0.0, COleDateTime::invalid);
    const double fraction = double(secondOfDay) / double(kSecondsPerDay);
    // Before the epoch the day counts backwards but the time of day still forwards.
    return COleDateTime(serialDay >= 0 ? double(serialDay) + fraction : double(serialDay) - fraction);
}

// The offset of t, when localtime_r knows it and the arithmetic form gives
// exactly what localtime_r gives for t.
bool ExactOffset(int64_t t, int32_t& offset) {
    const std::time_t tt = std::time_t(t);
    std::tm tm{};
    if (int64_t(tt) != t || !localtime_r(&tt, &tm))
        return false;
    offset = int32_t(tm.tm_gmtoff);
    return FromLocalSeconds(t + tm.tm_gmtoff) == COleDateTime::FromUnixTime(t);
}

} // namespace

void CLocalTimes::Fill(Day& slot, int64_t day) {
    slot.day = day;
    slot.exact = false;
    slot.lastSeconds = INT64_MIN;
    int32_t first, middle, last;
    const int64_t start = day * kSecondsPerDay;
    if (!ExactOffset(start, first) || !ExactOffset(start + kSecondsPerDay / 2, middle) ||
        !ExactOffset(start + kSecondsPerDay - 1, last))
        return;
    if (first != middle || middle != last)
        return; // a change of offset within the day
    slot.offset = first;
    slot.exact = true;
}

COleDateTime CLocalTimes::LookUp(int64_t seconds) {
    // Far outside the date range anyway; keeps the day arithmetic from overflowing.
    constexpr int64_t kFar = int64_t(1) << 50;
    if (seconds > kFar || seconds < -kFar)
        return COleDateTime::FromUnixTime(seconds);
    const int64_t day = FloorDiv(seconds, kSecondsPerDay);
    Day& slot = m_Days[uint64_t(day) & 255];
    if (slot.day != day)
        Fill(slot, day);
    if (!slot.exact)
        return COleDateTime::FromUnixTime(seconds);
    if (slot.lastSeconds != seconds) {
        slot.lastSeconds = seconds;
        slot.lastValue = FromLocalSeconds(seconds + slot.offset);
    }
    return slot.lastValue;
}

} // namespace scan
