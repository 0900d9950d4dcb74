#include "CompareWorker.h"

#include "CompareItemFolder.h"
#include "CompareItemRoot.h"
#include "model/ItemFolder.h"

#include <system_error>

CCompareWorker::CCompareWorker(CItemFolder* source, CItemFolder* target, bool parallel)
    : m_Root(std::make_unique<CCompareItemRoot>(source, target)), m_Parallel(parallel) {
    // Known before the run, so that progress reads right from the start.
    m_Context.m_Total.store(CompareProgressTotal(source, target), std::memory_order_relaxed);
}

CCompareWorker::~CCompareWorker() {
    Cancel();
    Join();
    if (m_Root) {
        // Never handed over: the pairs go, the analyses are not ours.
        delete m_Root->m_RootFolder;
        m_Root->m_RootFolder = nullptr;
    }
}

bool CCompareWorker::Start(DoneCallback onDone) {
    if (m_Started || !m_Root || (!m_Root->m_Source && !m_Root->m_Target))
        return false;
    m_OnDone = std::move(onDone);
    try {
        m_Thread = std::thread(&CCompareWorker::Run, this);
    } catch (const std::system_error&) {
        return false;
    }
    m_Started = true;
    return true;
}

void CCompareWorker::Run() {
    CompareThreadProc(*m_Root, m_Context, m_Parallel);
    if (m_OnDone)
        m_OnDone();
}

void CCompareWorker::Join() {
    if (m_Thread.joinable())
        m_Thread.join();
}

CCompareItemRoot* CCompareWorker::TakeResult() {
    if (!m_Started || m_Thread.joinable())
        return nullptr; // not run, still running, or not yet joined
    return m_Root.release();
}
