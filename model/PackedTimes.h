#pragma once
// The three time stamps of a node without the padding of three COleDateTime
// values: the three doubles as they are, and their statuses two bits each in
// one byte that the node keeps beside its other small fields.
#include "platform/OleDateTime.h"

#include <cstdint>

namespace model {

enum TimeKind : int { TIMEKIND_LAST_WRITE = 0, TIMEKIND_CREATION = 1, TIMEKIND_LAST_ACCESS = 2 };

// last write, creation, last access, in this order (as the scan passes them)
struct CFolderTimes {
    COleDateTime lastWrite, creation, lastAccess;
};

struct CPackedTimes {
    double dt[3] = {0.0, 0.0, 0.0};

    COleDateTime Get(int kind, uint8_t statuses) const {
        return COleDateTime(dt[kind],
                            static_cast<COleDateTime::DateTimeStatus>((statuses >> (2 * kind)) & 3));
    }
    void Set(int kind, const COleDateTime& value, uint8_t& statuses) {
        dt[kind] = value.m_dt;
        statuses =
            static_cast<uint8_t>((statuses & ~(3u << (2 * kind))) | ((value.m_status & 3u) << (2 * kind)));
    }
    void SetAll(const CFolderTimes& t, uint8_t& statuses) {
        Set(TIMEKIND_LAST_WRITE, t.lastWrite, statuses);
        Set(TIMEKIND_CREATION, t.creation, statuses);
        Set(TIMEKIND_LAST_ACCESS, t.lastAccess, statuses);
    }
};

} // namespace model
