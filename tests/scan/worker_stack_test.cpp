// The parallel walk sets the stack of the loop's worker threads before it
// first runs a loop: the workers it then runs on have exactly that stack.
#include "ScanTestSupport.h"
#include "support/TempDir.h"

#include "scan/ParallelWalk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <pthread.h>
#include <set>

using namespace scantest;

TEST(WorkerStack, SetBeforeTheFirstLoop) {
    TempDir t;
    t.write("a/f", "1");
    t.write("b/g", "2");
    Scan(t.path(), {}, AnalyzeParallelThreadProc);
    std::set<size_t> sizes;
    std::mutex lock;
    tbb::parallel_for_each(std::vector<int>(20000, 0), [&](int) {
        if (tbb::this_task_arena::current_thread_index() == 0)
            return; // the thread that waits in the loop keeps its own stack
        pthread_attr_t attr;
        size_t size = 0;
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
        std::lock_guard<std::mutex> guard(lock);
        sizes.insert(size);
    });
    if (sizes.empty())
        GTEST_SKIP() << "no worker thread took part (a machine with one core)";
    EXPECT_EQ(sizes, std::set<size_t>{scan::kWorkerStackBytes});
}
