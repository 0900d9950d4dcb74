// Cancelling a walk from another thread, as the progress dialog does: the
// walk stops soon, every task of a parallel walk has ended when the entry
// returns, and the partial tree's totals equal the sums of its nodes. The
// watching thread reads the start folder's file count meanwhile, as the
// dialog's timer does.
#include "ScanTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace scantest;

namespace {

struct Entry {
    ScanThreadProc entry;
    bool counts; // a count pass: its progress is m_TotalFiles
};

// Runs each entry over t on a thread of its own and cancels it once it has
// found `after` files; of up to ten tries, one must stop before all files.
void ExpectCancelStopsEarly(const TempDir& t, uint32_t all, uint32_t after,
                            std::initializer_list<Entry> entries) {
    for (const Entry entry : entries) {
        bool stoppedEarly = false;
        for (int attempt = 0; attempt < 10 && !stoppedEarly; ++attempt) {
            CItemRoot root(t.path());
            CAnalyContext context(platform::NameToQString(t.path()));
            context.m_Root = &root;
            context.m_StartFolder = root.m_RootFolder;
            std::atomic<bool> done{false};
            std::thread scan([&] {
                entry.entry(&context);
                done = true;
            });
            auto progress = [&] {
                return entry.counts ? uint32_t(context.m_TotalFiles.load(std::memory_order_relaxed))
                                    : root.m_RootFolder->m_FileCount.load(std::memory_order_relaxed);
            };
            while (!done && progress() < after)
                std::this_thread::yield();
            context.Cancel();
            scan.join();
            const uint32_t found = progress();
            stoppedEarly = found < all;
            EXPECT_GE(found, after);
            EXPECT_FALSE(context.m_Failed.load());
            if (!entry.counts)
                ExpectConsistentTotals(root.m_RootFolder);
        }
        EXPECT_TRUE(stoppedEarly) << "the walk always finished before the cancel";
    }
}

} // namespace

TEST(CancelWalk, DuringADeepWalk) {
    TempDir t;
    // 120 levels deep, 20 files in each.
    std::string level;
    for (int d = 0; d < 120; ++d) {
        level += "d/";
        for (int i = 0; i < 20; ++i)
            t.write(level + "f" + std::to_string(i), std::string(size_t(i), 'x'));
    }
    ExpectCancelStopsEarly(t, 120 * 20, 200,
                           {{AnalyzeThreadProc, false},
                            {AnalyzeOwnerThreadProc, false},
                            {CountFilesThreadProc, true},
                            {AnalyzeParallelThreadProc, false},
                            {CountFilesParallelThreadProc, true}});
}

TEST(CancelWalk, DuringAWideWalk) {
    TempDir t;
    // 40 x 6 folders of 8 files, and a chain 30 deep below each of the 40.
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 8; ++k)
                t.write("w" + std::to_string(i) + "/" + std::to_string(j) + "/f" + std::to_string(k), "abc");
        std::string chain = "w" + std::to_string(i);
        for (int d = 0; d < 30; ++d) {
            chain += "/d";
            t.write(chain + "/g", "1234");
        }
    }
    ExpectCancelStopsEarly(t, 40 * (6 * 8 + 30), 100,
                           {{AnalyzeParallelThreadProc, false},
                            {AnalyzeParallelOwnerThreadProc, false},
                            {CountFilesParallelThreadProc, true},
                            {AnalyzeThreadProc, false}});
}
