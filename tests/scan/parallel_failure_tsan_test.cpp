// An exception in a task of the parallel walk (here: an allocation that
// fails on one of the loop's worker threads) never leaves the worker: the
// scan ends as failed and cancelled, with a partial tree whose totals equal
// the sums of its nodes. Also run under ThreadSanitizer.
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#pragma push_macro("emit")
#undef emit
#include <tbb/task_arena.h>
#pragma pop_macro("emit")

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace scantest;

namespace {

// Allocations left on the loop's worker threads before one fails; off when negative.
std::atomic<long> g_Countdown{-1};
std::atomic<int> g_Failed{0};

void* Allocate(std::size_t bytes) {
    // Worker threads of the loop have a slot above 0 in the arena; the thread
    // that waits in the loop (slot 0) and every other thread are left alone.
    if (g_Countdown.load(std::memory_order_relaxed) >= 0 &&
        tbb::this_task_arena::current_thread_index() > 0 &&
        g_Countdown.fetch_sub(1, std::memory_order_relaxed) == 0) {
        g_Failed.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(bytes ? bytes : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// The test program's allocator: malloc, with the one failure above. The
// sized and nothrow forms are replaced too, so that every new and delete
// of the program pair up (the sanitizers check that they do).
void* operator new(std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new[](std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return std::malloc(bytes ? bytes : 1);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return std::malloc(bytes ? bytes : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

TEST(ParallelFailure, ExceptionInATaskEndsTheScanAsFailed) {
    TempDir t;
    // Long names, so that their copies are allocations too.
    const std::string pad(24, 'p');
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 6; ++k)
                t.write("folder_" + pad + std::to_string(i) + "/inner_" + pad + std::to_string(j) + "/file_" +
                            pad + std::to_string(k),
                        std::string(size_t(i + j + k), 'x'));
    MakeBigFolder(t, "big");
    const Scanned complete = Scan(t.path());
    // The library makes what each worker thread needs on the thread's first
    // loops, with new of its own, which must not fail here: every worker has
    // run before the failures start.
    for (int warm = 0; warm < 3; ++warm)
        Scan(t.path(), {}, AnalyzeParallelThreadProc);
    int failures = 0;
    for (ScanThreadProc entry : {AnalyzeParallelThreadProc, AnalyzeParallelOwnerThreadProc,
                                 CountFilesParallelThreadProc, ReanalyzeParallelThreadProc}) {
        for (long countdown :
             {0L, 1L, 2L, 3L, 5L, 8L, 13L, 21L, 34L, 55L, 89L, 144L, 233L, 377L, 610L, 987L}) {
            SCOPED_TRACE(countdown);
            CItemRoot root(t.path());
            CAnalyContext context(platform::NameToQString(t.path()));
            context.m_Root = &root;
            context.m_StartFolder = root.m_RootFolder;
            context.m_ClusterSize = 4096;
            if (entry == ReanalyzeParallelThreadProc)
                context.m_Reanalyze = 1;
            g_Failed = 0;
            g_Countdown = countdown;
            entry(&context);
            g_Countdown = -1;
            const bool failed = g_Failed.load() > 0;
            failures += failed;
            EXPECT_EQ(context.m_Failed.load(), failed);
            EXPECT_EQ(context.IsCancelled(), failed);
            ExpectConsistentTotals(root.m_RootFolder);
            // (A failure late in the walk may have cost nothing, so a failed
            // scan is not required to be short.)
            if (!failed && entry == CountFilesParallelThreadProc) {
                EXPECT_EQ(context.m_TotalFiles.load(), int(complete.top()->m_FileCount));
            } else if (!failed) {
                EXPECT_EQ(root.m_RootFolder->m_FileCount.load(), complete.top()->m_FileCount);
                EXPECT_EQ(root.m_RootFolder->m_FolderCount.load(), complete.top()->m_FolderCount.load());
            }
        }
    }
    EXPECT_GE(failures, 20) << "too few of the failures were injected into the walk";
}
