// Cancelling a walk from another thread, as the progress dialog does: the
// walk stops soon, and the partial tree's totals equal the sums of its nodes.
// The watching thread reads the start folder's file count meanwhile, as the
// dialog's timer does.
#include "ScanTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace scantest;

namespace {

// 120 levels deep, 20 files in each.
void MakeDeep(const TempDir& t) {
    std::string level;
    for (int d = 0; d < 120; ++d) {
        level += "d/";
        for (int i = 0; i < 20; ++i)
            t.write(level + "f" + std::to_string(i), std::string(size_t(i), 'x'));
    }
}

} // namespace

TEST(CancelWalk, DuringADeepWalk) {
    TempDir t;
    MakeDeep(t);
    const uint32_t all = 120 * 20;
    struct Entry {
        ScanThreadProc scan;
        bool counts;
    };
    for (const Entry entry : {Entry{AnalyzeThreadProc, false}, Entry{AnalyzeOwnerThreadProc, false},
                              Entry{CountFilesThreadProc, true}}) {
        bool stoppedEarly = false;
        for (int attempt = 0; attempt < 5 && !stoppedEarly; ++attempt) {
            CItemRoot root(t.path());
            CAnalyContext context(platform::NameToQString(t.path()));
            context.m_Root = &root;
            context.m_StartFolder = root.m_RootFolder;
            std::atomic<bool> done{false};
            std::thread scan([&] {
                entry.scan(&context);
                done = true;
            });
            auto progress = [&] {
                return entry.counts ? uint32_t(context.m_TotalFiles.load(std::memory_order_relaxed))
                                    : root.m_RootFolder->m_FileCount.load(std::memory_order_relaxed);
            };
            while (!done && progress() < 200)
                std::this_thread::yield();
            context.Cancel();
            scan.join();
            const uint32_t found = progress();
            stoppedEarly = found < all;
            EXPECT_GE(found, 200u);
            if (!entry.counts)
                ExpectConsistentTotals(root.m_RootFolder);
        }
        EXPECT_TRUE(stoppedEarly) << "the walk always finished before the cancel";
    }
}
