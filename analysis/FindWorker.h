#pragma once
// The worker of one search of the find window: SearchFolder on a thread of
// its own, with the cancel flag that is the only value both threads touch
// while it runs. The results belong to the worker until it has been waited
// for; then the UI thread takes them.
//
//   m_Worker.Start(condition, [dialog] { PostWindowMessage(dialog, UWM_WORKER_DONE); });
//   ...                     // on the done message:
//   m_Worker.Wait();
//   results = m_Worker.TakeResults();
//
// Stop (cancel, then wait) is what a caller does before the tree changes or
// goes: once it returns no node is read any more. done runs on the worker as
// its very last act, so it must not block on the UI thread (post, never send).
// Start, Cancel, Stop, Wait and the queries belong to one thread (the UI's).
#include "analysis/FindCondition.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class CFindWorker {
public:
    CFindWorker() = default;
    ~CFindWorker(); // stops a search still running
    CFindWorker(const CFindWorker&) = delete;
    CFindWorker& operator=(const CFindWorker&) = delete;

    // Searches condition's folder; a search still running is stopped first.
    // false (nothing started) without a folder.
    bool Start(const CFindCondition& condition, std::function<void()> done);
    // Asks the search to end; it returns after the file it is testing.
    void Cancel();
    // Cancel, then Wait.
    void Stop();
    // Until the thread has ended.
    void Wait();

    // Started and not yet waited for: the tree may still be read.
    bool IsRunning() const { return m_Thread.joinable(); }
    // Whether the last search was cancelled before it had visited everything.
    bool WasCancelled() const { return m_Cancelled; }
    // The files found by the last search (after Wait), in search order.
    std::vector<CItemFile*> TakeResults();

    // Tests: called on the worker after every file tested, with the cancel
    // flag as it stands (to hold the search at a point of the test's choosing).
    void SetFileProbe(std::function<void(const CItemFile&, const std::atomic<bool>& cancel)> probe);

private:
    std::thread m_Thread;
    std::atomic<bool> m_Cancel{false};
    std::vector<CItemFile*> m_Results;  // the worker's until Wait
    std::atomic<bool> m_Stopped{false}; // the search returned before its end
    bool m_Cancelled = false;           // set by Wait
    std::function<void(const CItemFile&, const std::atomic<bool>&)> m_Probe;
};
