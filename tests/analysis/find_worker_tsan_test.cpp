// The find worker on its own thread over a tree of many files: a search to
// its end (done called once, on the worker, the results taken after the
// wait), a search held inside by the test's probe and stopped from outside
// (no file is read after Stop returns: the tree is freed right after), a new
// search replacing a running one, and the destructor stopping a search.
#include "analysis/FindCondition.h"
#include "analysis/FindWorker.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

// 50 folders of 200 files; every tenth file is a ".log".
std::unique_ptr<CItemRoot> BigTree() {
    auto root = std::make_unique<CItemRoot>("/big");
    for (int f = 0; f < 50; ++f) {
        CItemFolder* folder = testtree::AddFolder(root->m_RootFolder, "f" + std::to_string(f));
        for (int i = 0; i < 200; ++i)
            testtree::AddFile(folder, "n" + std::to_string(i) + (i % 10 == 0 ? ".log" : ".bin"), uint64_t(i));
    }
    return root;
}

CFindCondition Logs(CItemFolder* folder) {
    CFindCondition c;
    c.m_Folder = folder;
    c.m_Pattern = QStringLiteral("*.log");
    return c;
}

} // namespace

TEST(FindWorker, SearchesToTheEnd) {
    auto root = BigTree();
    CFindWorker worker;
    std::binary_semaphore done{0};
    std::atomic<int> calls{0};
    ASSERT_TRUE(worker.Start(Logs(root->m_RootFolder), [&] {
        ++calls;
        done.release();
    }));
    EXPECT_TRUE(worker.IsRunning());
    done.acquire();
    worker.Wait();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.WasCancelled());
    EXPECT_EQ(calls.load(), 1);
    const std::vector<CItemFile*> found = worker.TakeResults();
    ASSERT_EQ(found.size(), size_t(1000));
    EXPECT_EQ(found.front()->GetFullPath(), QStringLiteral("/big/f0/n0.log"));
    EXPECT_EQ(found.back()->GetFullPath(), QStringLiteral("/big/f49/n190.log"));
    // Without a folder nothing starts.
    EXPECT_FALSE(worker.Start(CFindCondition{}, {}));
    EXPECT_FALSE(worker.IsRunning());
}

TEST(FindWorker, StopWaitsUntilNothingIsReadAnyMore) {
    auto root = BigTree();
    CFindWorker worker;
    std::binary_semaphore inside{0};
    std::atomic<bool> readAfterCancel{false};
    // The probe holds the search on its 100th file until it is cancelled,
    // then reads the file once more after a pause: a Stop that did not wait
    // would free the tree under it (AddressSanitizer reports that).
    std::atomic<int> tested{0};
    worker.SetFileProbe([&](const CItemFile& file, const std::atomic<bool>& cancel) {
        if (++tested != 100)
            return;
        inside.release();
        while (!cancel.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        readAfterCancel = file.GetNameBytes().size() > 0 && file.m_Parent != nullptr;
    });
    std::atomic<int> calls{0};
    ASSERT_TRUE(worker.Start(Logs(root->m_RootFolder), [&] { ++calls; }));
    inside.acquire();
    EXPECT_TRUE(worker.IsRunning());
    worker.Stop();
    EXPECT_TRUE(readAfterCancel.load());
    root.reset(); // the tree goes at once
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(worker.WasCancelled());
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(tested.load(), 100);
    EXPECT_EQ(worker.TakeResults().size(), size_t(10)); // the .log files among the first 100
}

TEST(FindWorker, ANewSearchOrTheDestructorStopsTheRunningOne) {
    auto root = BigTree();
    std::binary_semaphore inside{0};
    std::atomic<bool> hold{true};
    auto worker = std::make_unique<CFindWorker>();
    worker->SetFileProbe([&](const CItemFile&, const std::atomic<bool>& cancel) {
        if (!hold.exchange(false))
            return;
        inside.release();
        while (!cancel.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(worker->Start(Logs(root->m_RootFolder), {}));
    inside.acquire();
    // The second search starts only once the first has ended, and runs to its end.
    CFindCondition second = Logs(root->m_RootFolder->m_Folders[3]);
    std::binary_semaphore done{0};
    ASSERT_TRUE(worker->Start(second, [&] { done.release(); }));
    done.acquire();
    worker->Wait();
    EXPECT_FALSE(worker->WasCancelled());
    EXPECT_EQ(worker->TakeResults().size(), size_t(20));

    hold = true;
    ASSERT_TRUE(worker->Start(Logs(root->m_RootFolder), {}));
    inside.acquire();
    worker.reset();
    root.reset();
}

// A search of many files runs on all cores: it finds what a search on one
// thread finds (forced by a hook), in the same order, by name and by path; a
// search cancelled from another thread ends with files the search met first.
TEST(FindWorker, SearchOnAllCoresGivesTheOrderOfOneThread) {
    auto root = std::make_unique<CItemRoot>("/big");
    for (int f = 0; f < 40; ++f) {
        CItemFolder* folder = testtree::AddFolder(root->m_RootFolder, "f" + std::to_string(f));
        CItemFolder* sub = testtree::AddFolder(folder, f % 2 ? "写真" : "sub");
        for (int i = 0; i < 2000; ++i) {
            testtree::AddFile(folder, "n" + std::to_string(i) + (i % 10 == 0 ? ".log" : ".bin"), uint64_t(i));
            testtree::AddFile(sub, "Ä" + std::to_string(i) + (i % 3 == 0 ? ".LOG" : ".txt"), uint64_t(i));
        }
    }
    for (const char* pattern : {"*.log", "*/写真/*.log;*/f1?/n1*"}) {
        CFindCondition c = Logs(root->m_RootFolder);
        c.m_Pattern = QString::fromUtf8(pattern);
        c.m_MatchPath = pattern[1] == '/' ? 1 : 0;
        const CFindMatcher matcher(c);
        std::atomic<bool> cancel{false};
        std::vector<CItemFile*> parallel, serial;
        EXPECT_TRUE(SearchFolder(*root->m_RootFolder, matcher, cancel, parallel));
        EXPECT_TRUE(SearchFolder(*root->m_RootFolder, matcher, cancel, serial, [](const CItemFile&) {}));
        EXPECT_GT(serial.size(), size_t(1000)) << pattern;
        EXPECT_EQ(parallel, serial) << pattern;

        std::vector<CItemFile*> cut;
        std::thread stop([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            cancel.store(true);
        });
        const bool whole = SearchFolder(*root->m_RootFolder, matcher, cancel, cut);
        stop.join();
        ASSERT_LE(cut.size(), serial.size());
        EXPECT_TRUE(std::equal(cut.begin(), cut.end(), serial.begin())) << pattern;
        if (whole) {
            EXPECT_EQ(cut.size(), serial.size());
        }
    }
}
