// Sort keys made on many threads at once while the process passes the point
// where the table of ASCII keys gets made: one thread makes it, the others go
// on with ICU meanwhile, and every key is ICU's own bytes whichever made it.
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

TEST(CollationThreads, KeysMadeWhileTheTableIsMadeAreIcusBytes) {
    constexpr int kThreads = 8;
    constexpr int kKeys = 12000; // 96,000 in all: past the point, on every thread
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &wrong] {
            const platform::CCollator collator{QStringLiteral("ja_JP")};
            std::vector<uint8_t> key(256);
            for (int i = 0; i < kKeys; ++i) {
                const QString text = QStringLiteral("IMG_%1-%2.jpg").arg(t).arg(i * 7919 % 100000);
                std::string icu;
                collator.AppendSortKey(text, icu);
                const size_t length = collator.SortKey(text, key.data(), key.size());
                if (std::string(reinterpret_cast<const char*>(key.data()), length) != icu)
                    wrong.fetch_add(1);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(platform::CCollator(QStringLiteral("ja_JP")).MakesAsciiKeys());
}
