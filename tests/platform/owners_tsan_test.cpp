#include "platform/Owners.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <pwd.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// The answer straight from the user database, without the cache.
QString Expected(uint32_t uid) {
    std::vector<char> buf(1 << 16);
    struct passwd pwd;
    struct passwd* result = nullptr;
    if (getpwuid_r(uid, &pwd, buf.data(), buf.size(), &result) == 0 && result)
        return QString::fromUtf8(result->pw_name);
    return QString::number(uid);
}

} // namespace

TEST(OwnersConcurrency, ManyThreadsResolveTheSameUids) {
    // Known users, the caller, and uids no system has, none of them asked for
    // before in this process: the threads race to fill the cache.
    std::vector<uint32_t> uids = {0, 1, 2, uint32_t(getuid()), 65534, 4000000000u, 4294967294u};
    for (uint32_t k = 0; k < 24; ++k)
        uids.push_back(3000000000u + k);
    std::vector<QString> expected;
    for (uint32_t uid : uids)
        expected.push_back(Expected(uid));
    EXPECT_EQ(expected[0], QStringLiteral("root"));
    EXPECT_EQ(expected[5], QStringLiteral("4000000000"));

    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    std::latch start(kThreads);
    std::atomic<int> mismatches{0};
    std::vector<std::vector<QString>> seen(kThreads, std::vector<QString>(uids.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the uids from another starting point.
                for (size_t i = 0; i < uids.size(); ++i) {
                    size_t j = (i + size_t(t) * 5 + size_t(round)) % uids.size();
                    QString name = UserNameOfUid(uids[j]);
                    if (name != expected[j])
                        mismatches.fetch_add(1, std::memory_order_relaxed);
                    if (round == kRounds - 1)
                        seen[t][j] = name;
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
    for (int t = 0; t < kThreads; ++t)
        for (size_t j = 0; j < uids.size(); ++j)
            EXPECT_EQ(seen[t][j], expected[j]) << "thread " << t << " uid " << uids[j];
}
