/*
 * Sets up and tears down what the parallel walk needs process-wide, and keeps folder totals
 * consistent as listed nodes join the tree. ForgetFilesNotListed squares a node's totals after a
 * broken listing, before AttachListedFolder passes them up the chain of parents. The counters are
 * relaxed atomics, while a parent's list of subfolders changes under its lock.
 */
#include "scan/ParallelWalk.h"

#include "model/ItemFile.h"
#include "model/NodePool.h"

#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <sys/resource.h>

namespace scan {

// The static is initialised once, even when threads race here, so later calls change nothing.
void EnsureWorkerStackSize() {
    // Never destroyed: the setting must outlive every loop, and the library's
    // own shutdown at exit must not find it half gone.
    static const auto* control =
        new tbb::global_control(tbb::global_control::thread_stack_size, kWorkerStackBytes);
    (void)control;
}

void GiveBackNodePoolBeforeExit() {
    tbb::parallel_for(size_t(0), model::PoolPiecesForExit(),
                      [](size_t piece) { model::ReleasePoolPieceForExit(piece); });
}

int ParallelFdBudget() {
    struct rlimit limit {};
    // Also stands when the query fails or the limit is infinite.
    rlim_t soft = 1024;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        soft = limit.rlim_cur;
    // Each worker holds up to four while it lists: the folder, a chain of two
    // while it re-opens its parent, and a big folder whose entries are being
    // statted.
    const long threads = std::max(1, tbb::this_task_arena::max_concurrency());
    // With a soft limit of 1024 and 8 threads this gives 256 - 32 = 224; with 64 threads it gives
    // 0, which the clamp raises to 8.
    const long budget = long(std::min<rlim_t>(soft, 1 << 20)) / 4 - 4 * threads;
    return int(std::clamp(budget, 8L, 4096L));
}

bool AttachListedFolder(CItemFolder* parent, CItemFolder* node) noexcept {
    // Set before the append, so that a thread finding node in the list under the lock also finds
    // its parent.
    node->m_Parent = parent;
    try {
        std::lock_guard<model::CFolderLock> guard(parent->m_Lock);
        parent->m_Folders.push_back(node);
    } catch (...) {
        node->m_Parent = nullptr;
        return false;
    }
    // The 1 is node itself: a folder with three files adds one folder and three files to each
    // ancestor.
    const int32_t folders = node->m_FolderCount.load(std::memory_order_relaxed) + 1;
    const uint32_t files = node->m_FileCount.load(std::memory_order_relaxed);
    const uint64_t size = node->m_Size.load(std::memory_order_relaxed);
    const uint64_t disk = node->m_DiskSize.load(std::memory_order_relaxed);
    for (CItemFolder* f = parent; f; f = f->m_Parent) {
        f->m_FolderCount.fetch_add(folders, std::memory_order_relaxed);
        if (files) {
            f->m_FileCount.fetch_add(files, std::memory_order_relaxed);
            f->m_Size.fetch_add(size, std::memory_order_relaxed);
            f->m_DiskSize.fetch_add(disk, std::memory_order_relaxed);
        }
    }
    return true;
}

void ForgetFilesNotListed(int lockFlag, CItemFolder* node) noexcept {
    uint64_t size = 0, disk = 0;
    for (const CItemFile* f : node->m_Files) {
        size += f->m_Size;
        disk += f->m_DiskSize;
    }
    const uint32_t files = uint32_t(node->m_Files.size());
    const uint32_t counted = node->m_FileCount.load(std::memory_order_relaxed);
    // Files are counted before they are appended, so the differences cannot wrap: 5 counted and 4
    // held takes off one.
    if (counted != files)
        node->SubtractTotals(lockFlag, 0, counted - files,
                             node->m_Size.load(std::memory_order_relaxed) - size,
                             node->m_DiskSize.load(std::memory_order_relaxed) - disk);
}

} // namespace scan
