// Per-volume jobs with a time-out: a volume that never answers (a FIFO
// nobody writes to) costs the time-out and is given up, one that answered in
// time is waited for however long its work takes, one that still hangs from
// an earlier call is not asked again, and a stop ends the wait.
#include "platform/NameBytes.h"
#include "platform/VolumeQuery.h"
#include "support/BlockingFifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;

namespace {

QString Q(const std::string& path) {
    return NameToQString(path);
}

} // namespace

TEST(VolumeJobs, SilentVolumesAreGivenUpAndAnsweredOnesWaitedFor) {
    TempDir t;
    BlockingFifo dead(t / "dead");
    ASSERT_TRUE(dead.Ok());
    const std::vector<QString> paths = {Q(t / "fast"), Q(t / "dead"), Q(t / "slow")};
    std::atomic<int> worked[3] = {0, 0, 0};
    auto job = [&](size_t i, const std::function<bool()>& answered) {
        if (i == 1)
            dead.Wait(); // never answers while the call waits
        if (!answered())
            return;
        if (i == 2)
            std::this_thread::sleep_for(400ms); // a big trash on a live server
        ++worked[i];
    };
    const auto start = std::chrono::steady_clock::now();
    const std::vector<bool> finished = RunVolumeJobs(paths, 150ms, std::stop_token(), job);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(finished, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(worked[0], 1);
    EXPECT_EQ(worked[2], 1);
    EXPECT_GE(took, 400ms); // the answered one was waited for past the time-out

    // While the dead one still hangs it is not asked again: no thread more.
    std::atomic<int> started{0};
    const std::vector<bool> again = RunVolumeJobs({paths[1]}, 5s, std::stop_token(),
                                                  [&](size_t, const std::function<bool()>&) { ++started; });
    EXPECT_EQ(again, std::vector<bool>{false});
    EXPECT_EQ(started, 0);

    // Once it answers, too late, it does none of its work.
    ReleaseAndWait(dead, {paths[1]});
    EXPECT_EQ(worked[1], 0);
}

TEST(VolumeJobs, StopEndsTheWaitForAnsweredWork) {
    TempDir t;
    BlockingFifo busy(t / "busy");
    ASSERT_TRUE(busy.Ok());
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        stop.request_stop();
    });
    const std::vector<bool> finished = RunVolumeJobs({Q(t / "busy")}, 50ms, stop.get_token(),
                                                     [&](size_t, const std::function<bool()>& answered) {
                                                         if (answered())
                                                             busy.Wait(); // answered, then hangs in its work
                                                     });
    stopper.join();
    EXPECT_EQ(finished, std::vector<bool>{false});
    ReleaseAndWait(busy, {Q(t / "busy")}); // its thread goes before what it uses
}

TEST(VolumeJobs, TimedQueriesAnswerInOrder) {
    TempDir t;
    BlockingFifo dead(t / "dead");
    ASSERT_TRUE(dead.Ok());
    const std::vector<QString> paths = {Q(t / "a"), Q(t / "dead"), Q(t / "b")};
    const std::vector<std::optional<QString>> answers =
        QueryVolumesTimed<QString>(paths, 100ms, [&](const QString& path) {
            if (path == paths[1])
                dead.Wait();
            return path + QStringLiteral("!");
        });
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], paths[0] + QStringLiteral("!"));
    EXPECT_FALSE(answers[1].has_value());
    EXPECT_EQ(answers[2], paths[2] + QStringLiteral("!"));
    ReleaseAndWait(dead, {paths[1]});
}
