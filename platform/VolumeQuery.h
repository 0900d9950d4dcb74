#pragma once
// Volume space with a time-out, for callers on the UI thread: statvfs of a dead
// network mount can block for minutes, so each query runs on a thread of its
// own and the caller waits at most the time-out for all of them together.
// A query that has not answered by then is given up (its thread finishes, or
// stays blocked, on its own), and while it still hangs a new query of the same
// path gives up at once instead of starting one more thread that would hang.
#include "platform/Volumes.h"

#include <QString>
#include <chrono>
#include <vector>

namespace platform {

struct CTimedVolumeSpace {
    bool answered = false; // false: timed out, or still hanging from an earlier query
    bool ok = false;       // statvfs succeeded (only when answered)
    bool isFolder = false; // the path is a folder (a bind mount may be a single file)
    CVolumeSpace space;    // all zero unless ok
};

// GetVolumeSpace of every path, in the same order.
std::vector<CTimedVolumeSpace> QueryVolumeSpaces(const std::vector<QString>& paths,
                                                 std::chrono::milliseconds timeout);

} // namespace platform
