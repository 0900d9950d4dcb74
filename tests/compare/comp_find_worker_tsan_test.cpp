// The compare-find worker: a search runs on its own thread and reports once
// through its done call; a cancel asked while it runs ends it with what it
// had found, and Stop returns only once the pair tree is no longer read, so
// that the comparison may be freed right after.
#include "compare/CompFind.h"
#include "compare/CompFindWorker.h"
#include "compare/ComparePairing.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Ten folder pairs of ten added files each.
struct Tree {
    Tree() {
        source = std::make_unique<CItemRoot>("/s");
        target = std::make_unique<CItemRoot>("/s");
        for (int d = 0; d < 10; ++d) {
            CItemFolder* folder = testtree::AddFolder(source->m_RootFolder, "d" + std::to_string(d));
            testtree::AddFolder(target->m_RootFolder, "d" + std::to_string(d));
            for (int f = 0; f < 10; ++f)
                testtree::AddFile(folder, "f" + std::to_string(f), 1);
        }
        CCompareContext context;
        CCompareItemFolder* top = nullptr;
        EXPECT_TRUE(CompareFolderTree(nullptr, top, source->m_RootFolder, target->m_RootFolder, context));
        pairs.reset(top);
    }
    std::unique_ptr<CItemRoot> source, target;
    std::unique_ptr<CCompareItemFolder> pairs;
};

} // namespace

TEST(CompFindWorker, ASearchReportsOnceWithEveryMatch) {
    Tree t;
    CCompFindWorker worker;
    std::atomic<int> done{0};
    ASSERT_TRUE(worker.Start(t.pairs.get(), COMPFIND_ADDED, 0, [&done] { ++done; }));
    worker.Wait();
    EXPECT_EQ(done.load(), 1);
    EXPECT_FALSE(worker.WasCancelled());
    EXPECT_EQ(worker.TakeResults().size(), 100u);
    EXPECT_FALSE(worker.Start(nullptr, COMPFIND_ADDED, 0, {}));
}

TEST(CompFindWorker, ACancelWhileRunningEndsTheSearchAfterOneFolder) {
    Tree t;
    CCompFindWorker worker;
    std::atomic<bool> started{false};
    // The walk begins only once the cancel has been asked for.
    worker.SetStartProbe([&started](const std::atomic<bool>& cancel) {
        started = true;
        while (!cancel.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(worker.Start(t.pairs.get(), COMPFIND_ADDED, 0, {}));
    while (!started.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    worker.Cancel();
    worker.Wait();
    EXPECT_TRUE(worker.WasCancelled());
    // The first child folder pair's files, then the flag.
    EXPECT_EQ(worker.TakeResults().size(), 10u);
}

TEST(CompFindWorker, StopReturnsOnlyWhenNothingIsReadAnyMore) {
    auto t = std::make_unique<Tree>();
    CCompFindWorker worker;
    std::atomic<bool> started{false};
    worker.SetStartProbe([&started](const std::atomic<bool>& cancel) {
        started = true;
        while (!cancel.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(worker.Start(t->pairs.get(), COMPFIND_SIZE_CHANGED, 0, {}));
    while (!started.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    t.reset(); // the comparison goes; ThreadSanitizer sees no read after it
    EXPECT_TRUE(worker.TakeResults().empty());
}
