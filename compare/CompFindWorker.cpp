/*
 * Runs one search at a time on its own thread and hands the pairs over once that thread is joined.
 * The results are written without a lock, so a new start first stops and joins the previous run,
 * and the join is what makes them readable to the caller.
 */
#include "compare/CompFindWorker.h"

#include "compare/CompFind.h"

CCompFindWorker::~CCompFindWorker() {
    Stop();
}

bool CCompFindWorker::Start(const CCompareItemFolder* folder, int criterion, uint64_t threshold,
                            std::function<void()> done) {
    Stop();
    if (!folder)
        return false;
    m_Results.clear();
    m_Cancelled = false;
    // Lowered before the thread exists: Stop above has just raised it, and the new walk would end
    // early.
    m_Cancel.store(false);
    m_Thread = std::thread([this, folder, criterion, threshold, done = std::move(done)] {
        if (m_Probe)
            m_Probe(m_Cancel);
        compare::SearchCompFolder(folder, criterion, threshold, m_Cancel, m_Results);
        if (done)
            done();
    });
    return true;
}

void CCompFindWorker::Cancel() {
    m_Cancel.store(true);
}

void CCompFindWorker::Stop() {
    Cancel();
    Wait();
}

void CCompFindWorker::Wait() {
    if (!m_Thread.joinable())
        return;
    m_Thread.join();
    m_Cancelled = m_Cancel.load();
}

std::vector<CCompareItemFile*> CCompFindWorker::TakeResults() {
    // Until the join the worker may still be adding to the vector, so nothing is given out.
    if (m_Thread.joinable())
        return {};
    return std::move(m_Results);
}

void CCompFindWorker::SetStartProbe(std::function<void(const std::atomic<bool>&)> probe) {
    m_Probe = std::move(probe);
}
