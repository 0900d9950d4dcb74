#pragma once
// The comparison's worker thread: pairs two folders (compare/ComparePairing.h)
// off the UI thread, serially or in parallel, and reports its end through a
// callback that runs on the worker (the dialog wraps it into a posted window
// message). Progress and cancel are atomics: the UI polls Percent() on a
// timer and never waits for the worker except in Join after the callback.
//
//   CCompareWorker worker(source, target, parallel);
//   worker.Start([dialog] { PostWindowMessage(dialog, UWM_WORKER_DONE); });
//   ... worker.Cancel();                 // optional, any thread
//   ... on the message: worker.Join(); root = worker.TakeResult();
//
// Both trees are only read; nothing may change or free them until Join has
// returned (the destructor cancels and joins, so a worker never outlives the
// object that started it).
#include "compare/ComparePairing.h"

#include <functional>
#include <memory>
#include <thread>

class CCompareItemRoot;
class CItemFolder;

class CCompareWorker {
public:
    using DoneCallback = std::function<void()>;

    CCompareWorker(CItemFolder* source, CItemFolder* target, bool parallel);
    ~CCompareWorker(); // cancels a run still going and waits for it
    CCompareWorker(const CCompareWorker&) = delete;
    CCompareWorker& operator=(const CCompareWorker&) = delete;

    // Starts the thread; onDone runs on it as its very last step. False when
    // no thread could be started (nothing runs, onDone is not called).
    bool Start(DoneCallback onDone);
    void Cancel() { m_Context.Cancel(); }
    bool IsCancelled() const { return m_Context.IsCancelled(); }
    // Waits for the thread (at once after onDone); nothing when none runs.
    void Join();

    int Percent() const { return m_Context.Percent(); }
    const CCompareContext& Context() const { return m_Context; }

    // After Join: the comparison (partial when the run was cancelled), the
    // caller's from now on; null before the run or when taken already.
    CCompareItemRoot* TakeResult();

private:
    void Run();

    std::unique_ptr<CCompareItemRoot> m_Root;
    CCompareContext m_Context;
    const bool m_Parallel;
    DoneCallback m_OnDone;
    bool m_Started = false;
    std::thread m_Thread;
};
