#pragma once
// Volume queries with a time-out, for callers that must not hang: statvfs (or
// any other call) on a dead network mount can block for minutes, so each
// query runs on a thread of its own and the caller waits at most the time-out
// for all of them together. A query that has not answered by then is given up
// (its thread finishes, or stays blocked, on its own), and while it still
// hangs a new query of the same path gives up at once instead of starting one
// more thread that would hang.
#include "platform/Volumes.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace platform {

// How long the drive listings wait for a volume to answer; a volume that has
// not answered by then is taken as not answering.
inline constexpr std::chrono::milliseconds kVolumeQueryTimeout{2000};

struct CTimedVolumeSpace {
    bool answered = false; // false: timed out, or still hanging from an earlier query
    bool ok = false;       // statvfs succeeded (only when answered)
    bool isFolder = false; // the path is a folder (a bind mount may be a single file)
    CVolumeSpace space;    // all zero unless ok
};

// GetVolumeSpace of every path, in the same order.
std::vector<CTimedVolumeSpace> QueryVolumeSpaces(const std::vector<QString>& paths,
                                                 std::chrono::milliseconds timeout);

// The mechanism behind the queries: runs job(i, answered) for every path i,
// each on a thread of its own. The job calls answered() as soon as its volume
// has given a first answer; the rest of its work (counting a large folder on a
// live server) has no time limit. A job that has not answered within timeout
// is given up: answered() then returns false to it, and the job must return
// without doing more. The call returns once every job that answered has
// finished, or stop is requested. Per path: true when its job finished here,
// false when it was given up, skipped (still hanging from an earlier call) or
// still running at a stop. A job must only touch what it owns: it may outlive
// the call.
std::vector<bool> RunVolumeJobs(const std::vector<QString>& paths, std::chrono::milliseconds timeout,
                                std::stop_token stop,
                                std::function<void(size_t index, const std::function<bool()>& answered)> job);

// query(path) for every path through RunVolumeJobs, answered when query
// returns: nothing for a path whose query did not return within timeout.
template <class T>
std::vector<std::optional<T>> QueryVolumesTimed(const std::vector<QString>& paths,
                                                std::chrono::milliseconds timeout,
                                                std::function<T(const QString&)> query) {
    struct Shared {
        std::mutex lock;
        std::vector<std::optional<T>> results;
    };
    auto shared = std::make_shared<Shared>();
    shared->results.resize(paths.size());
    const std::vector<bool> finished =
        RunVolumeJobs(paths, timeout, std::stop_token(),
                      [shared, paths, query](size_t i, const std::function<bool()>& answered) {
                          T result = query(paths[i]);
                          if (!answered())
                              return;
                          std::lock_guard guard(shared->lock);
                          shared->results[i] = std::move(result);
                      });
    std::lock_guard guard(shared->lock);
    std::vector<std::optional<T>> results = shared->results;
    for (size_t i = 0; i < results.size(); ++i)
        if (!finished[i])
            results[i].reset();
    return results;
}

} // namespace platform
