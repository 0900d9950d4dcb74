#include "platform/VolumeQuery.h"

#include "platform/FileOps.h"
#include "platform/NameBytes.h"

#include <QSet>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The paths whose query has not come back yet. Never destroyed: a blocked
// thread may only return while the program exits.
struct Pending {
    std::mutex lock;
    QSet<QString> paths;
};
Pending& PendingQueries() {
    static Pending* pending = new Pending;
    return *pending;
}

// One call's results, shared with its threads, which may outlive the call.
struct Batch {
    std::mutex lock;
    std::condition_variable done;
    std::vector<CTimedVolumeSpace> results;
    size_t outstanding = 0;
};

} // namespace

std::vector<CTimedVolumeSpace> QueryVolumeSpaces(const std::vector<QString>& paths,
                                                 std::chrono::milliseconds timeout) {
    auto batch = std::make_shared<Batch>();
    batch->results.resize(paths.size());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (size_t i = 0; i < paths.size(); ++i) {
        {
            Pending& pending = PendingQueries();
            std::lock_guard guard(pending.lock);
            if (pending.paths.contains(paths[i]))
                continue; // still blocked from last time: not answered
            pending.paths.insert(paths[i]);
        }
        {
            std::lock_guard guard(batch->lock);
            ++batch->outstanding;
        }
        std::thread([batch, i, path = paths[i]] {
            CTimedVolumeSpace result;
            result.answered = true;
            result.ok = GetVolumeSpace(path, result.space);
            result.isFolder = KindOfPath(QStringToName(path)) == PathKind::Folder;
            {
                Pending& pending = PendingQueries();
                std::lock_guard guard(pending.lock);
                pending.paths.remove(path);
            }
            std::lock_guard guard(batch->lock);
            batch->results[i] = result;
            --batch->outstanding;
            batch->done.notify_all();
        }).detach();
    }
    std::unique_lock guard(batch->lock);
    batch->done.wait_until(guard, deadline, [&] { return batch->outstanding == 0; });
    // Late answers still land in batch->results, which the copy no longer sees.
    return batch->results;
}

} // namespace platform
