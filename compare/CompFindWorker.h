#pragma once
// The compare find's worker thread: one search (compare/CompFind.h) at a time.
//
//   CCompFindWorker worker;
//   worker.Start(pair, COMPFIND_SIZE_INCREASED, CompFindThreshold("100", SIZEUNIT_MB),
//                [dialog] { PostWindowMessage(dialog, UWM_WORKER_DONE); });
//   ...                       // on the done message:
//   worker.Wait();
//   results = worker.TakeResults();
//
// The walk reads the pair tree and both analyses without locks: whoever
// releases or replaces the comparison stops the worker first (Stop returns
// once nothing is read any more). The cancel flag is the only value both
// threads touch while a search runs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class CCompareItemFile;
class CCompareItemFolder;

class CCompFindWorker {
public:
    CCompFindWorker() = default;
    ~CCompFindWorker(); // stops a search still running
    CCompFindWorker(const CCompFindWorker&) = delete;
    CCompFindWorker& operator=(const CCompFindWorker&) = delete;

    // Searches below folder; a search still running is stopped first. done
    // runs on the worker as its very last act (post, never send). False
    // (nothing started) without a folder.
    bool Start(const CCompareItemFolder* folder, int criterion, uint64_t threshold,
               std::function<void()> done);
    void Cancel();
    // Cancel, then Wait: afterwards no pair is read any more.
    void Stop();
    void Wait();

    bool IsRunning() const { return m_Thread.joinable(); }
    // Whether the last search was asked to stop before its end (after Wait).
    bool WasCancelled() const { return m_Cancelled; }
    // The pairs found by the last search (after Wait), in search order.
    std::vector<CCompareItemFile*> TakeResults();

    // Tests: runs on the worker before the walk starts, with the cancel flag
    // (to hold the search at a point of the test's choosing).
    void SetStartProbe(std::function<void(const std::atomic<bool>& cancel)> probe);

private:
    std::thread m_Thread;
    std::atomic<bool> m_Cancel{false};
    std::vector<CCompareItemFile*> m_Results; // the worker's until Wait
    bool m_Cancelled = false;
    std::function<void(const std::atomic<bool>&)> m_Probe;
};
