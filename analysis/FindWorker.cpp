/*
 * Runs one folder search on a background thread and releases its results once that thread is
 * joined. Start clears what the previous run left, the thread fills m_Results and m_Stopped, and
 * Wait copies the latter into m_Cancelled. A joinable thread counts as running even after its
 * search has ended, so TakeResults returns nothing until Wait.
 */
#include "analysis/FindWorker.h"

#include "model/ItemFolder.h"

CFindWorker::~CFindWorker() {
    Stop();
}

bool CFindWorker::Start(const CFindCondition& condition, std::function<void()> done) {
    // The old thread may still be writing m_Results, so it is joined before the clear; assigning
    // over a joinable std::thread would also end the program.
    Stop();
    m_Results.clear();
    m_Cancelled = false;
    if (!condition.m_Folder)
        return false;
    m_Cancel.store(false);
    m_Stopped.store(false);
    const CItemFolder* folder = condition.m_Folder;
    std::function<void(const CItemFile&)> afterFile;
    if (m_Probe)
        afterFile = [probe = m_Probe, this](const CItemFile& file) { probe(file, m_Cancel); };
    m_Thread =
        std::thread([this, folder, matcher = CFindMatcher(condition), afterFile, done = std::move(done)] {
            m_Stopped.store(!SearchFolder(*folder, matcher, m_Cancel, m_Results, afterFile));
            if (done)
                done();
        });
    return true;
}

void CFindWorker::Cancel() {
    m_Cancel.store(true);
}

void CFindWorker::Stop() {
    if (!IsRunning())
        return;
    Cancel();
    Wait();
}

void CFindWorker::Wait() {
    if (!m_Thread.joinable())
        return;
    m_Thread.join();
    m_Cancelled = m_Stopped.load();
}

std::vector<CItemFile*> CFindWorker::TakeResults() {
    if (IsRunning())
        return {};
    std::vector<CItemFile*> results;
    results.swap(m_Results);
    return results;
}

void CFindWorker::SetFileProbe(std::function<void(const CItemFile&, const std::atomic<bool>& cancel)> probe) {
    m_Probe = std::move(probe);
}
