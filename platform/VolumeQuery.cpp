/*
 * Runs one job per path on a detached thread and lets the caller wait for all of them against a
 * single deadline. Progress passes through a list of states that the caller and the threads own
 * jointly, while a process-wide set of busy paths keeps a second thread from starting on a path
 * that is still at work. The caller waits twice: first for answers, up to the deadline, then
 * without a limit for the answered jobs to finish.
 */
#include "platform/VolumeQuery.h"

#include "platform/FileOps.h"
#include "platform/NameBytes.h"

#include <QSet>
#include <condition_variable>
#include <thread>

namespace platform {

namespace {

// The paths whose job has not come back yet. Never destroyed: a blocked
// thread may only return while the program exits.
struct Pending {
    std::mutex lock;
    QSet<QString> paths;
};
Pending& PendingQueries() {
    static Pending* pending = new Pending;
    return *pending;
}

// A job goes from Waiting to Answered to Finished, or straight to Finished when it returns without
// calling answered(). GivenUp is final: neither answered() nor the end of the thread changes it.
enum class JobState { Waiting, Answered, GivenUp, Finished };

// One call's jobs, shared with their threads, which may outlive the call.
struct Batch {
    std::mutex lock;
    std::condition_variable_any changed;
    std::vector<JobState> states;
};

} // namespace

std::vector<bool> RunVolumeJobs(const std::vector<QString>& paths, std::chrono::milliseconds timeout,
                                std::stop_token stop,
                                std::function<void(size_t, const std::function<bool()>&)> job) {
    auto batch = std::make_shared<Batch>();
    // A path that is not started counts as given up from the start.
    batch->states.assign(paths.size(), JobState::GivenUp);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (size_t i = 0; i < paths.size(); ++i) {
        {
            // Test and insert share one lock, so two calls at the same moment cannot both start a
            // thread for one path. A path listed twice in one call is skipped the second time if
            // its first job is still running.
            Pending& pending = PendingQueries();
            std::lock_guard guard(pending.lock);
            if (pending.paths.contains(paths[i]))
                continue; // still blocked from last time: not answered
            pending.paths.insert(paths[i]);
        }
        // Needs no batch lock: the only thread that will use this element has not started yet.
        batch->states[i] = JobState::Waiting;
        std::thread([batch, i, job, path = paths[i]] {
            const std::function<bool()> answered = [&batch, i] {
                std::lock_guard guard(batch->lock);
                if (batch->states[i] == JobState::GivenUp)
                    return false;
                batch->states[i] = JobState::Answered;
                batch->changed.notify_all();
                return true;
            };
            job(i, answered);
            {
                // The path is freed before the state becomes Finished, so a caller that sees
                // Finished can query it again at once. A job given up long ago frees its path here
                // too.
                Pending& pending = PendingQueries();
                std::lock_guard guard(pending.lock);
                pending.paths.remove(path);
            }
            std::lock_guard guard(batch->lock);
            if (batch->states[i] != JobState::GivenUp)
                batch->states[i] = JobState::Finished;
            batch->changed.notify_all();
        }).detach();
    }

    std::unique_lock guard(batch->lock);
    auto none = [&](JobState state) {
        for (JobState s : batch->states)
            if (s == state)
                return false;
        return true;
    };
    // First every job answers, or its time is up; then the answered ones finish.
    batch->changed.wait_until(guard, stop, deadline, [&] { return none(JobState::Waiting); });
    // The lock is held from the end of the wait through this marking, so a late job gets false
    // from answered() and no new Answered state can appear during the second wait.
    for (JobState& s : batch->states)
        if (s == JobState::Waiting)
            s = JobState::GivenUp;
    batch->changed.wait(guard, stop, [&] { return none(JobState::Answered); });
    std::vector<bool> finished(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        finished[i] = batch->states[i] == JobState::Finished;
    return finished;
}

std::vector<CTimedVolumeSpace> QueryVolumeSpaces(const std::vector<QString>& paths,
                                                 std::chrono::milliseconds timeout) {
    const std::vector<std::optional<CTimedVolumeSpace>> answers =
        QueryVolumesTimed<CTimedVolumeSpace>(paths, timeout, [](const QString& path) {
            CTimedVolumeSpace result;
            result.answered = true;
            result.ok = GetVolumeSpace(path, result.space);
            result.isFolder = KindOfPath(QStringToName(path)) == PathKind::Folder;
            return result;
        });
    std::vector<CTimedVolumeSpace> results(answers.size());
    for (size_t i = 0; i < answers.size(); ++i)
        if (answers[i])
            results[i] = *answers[i];
    return results;
}

} // namespace platform
