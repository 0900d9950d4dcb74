#include "app/ScanControl.h"

#include "model/ItemRoot.h"
#include "model/globalhelper.h"
#include "scan/AnalyzeThreadProc.h"

#include <mutex>
#include <system_error>

namespace {

std::mutex g_HookLock;
ScanControlHook g_Hook;

void RunHook(ScanControlStage stage, CAnalyContext& context) {
    ScanControlHook hook;
    {
        std::lock_guard<std::mutex> lock(g_HookLock);
        hook = g_Hook;
    }
    if (hook)
        hook(stage, context);
}

// Runs one entry of the family. The entries leave a consistent tree when
// they stop; a failure of their own (an allocation failure in a serial walk)
// ends the run like a cancel.
void RunEntry(ScanThreadProc entry, CAnalyContext& context) {
    try {
        entry(&context);
    } catch (...) {
        context.m_Failed.store(true);
        context.Cancel();
    }
}

bool Stopped(const CAnalyContext& context) {
    return context.IsCancelled() || context.m_Failed.load();
}

void PostEnd(const CAnalyContext& context, bool completed) {
    if (completed)
        PostWindowMessage(context.m_ProgressDlg, UWM_SCAN_DONE);
    else
        PostWindowMessage(context.m_ProgressDlg, UWM_SCAN_ABORTED, context.m_Failed.load() ? 1 : 0);
}

// The scan and its end, shared by both controllers.
void RunScan(CScanControl* control) {
    const CScanControl::Setup& setup = control->GetSetup();
    CAnalyContext& context = *setup.m_Context;
    RunHook(ScanControlStage::ScanStart, context);
    // The flags are read again here: the count pass may have run with others
    // only if something changed them, which nothing does while a scan runs.
    RunEntry(PickScanThreadProc(ScanFlagsOf(context, setup.m_Parallel)), context);
    RunHook(ScanControlStage::ScanEnd, context);
    if (setup.m_Root) {
        // The drive's figures of the analysis, also for a partial one.
        GetDiskSpace(context.m_StartPath, &setup.m_Root->m_DiskTotal, nullptr, &setup.m_Root->m_DiskUsed);
    }
    PostEnd(context, !Stopped(context));
}

} // namespace

void SetScanControlHook(ScanControlHook hook) {
    std::lock_guard<std::mutex> lock(g_HookLock);
    g_Hook = std::move(hook);
}

CScanControl::CScanControl(Setup setup) : m_Setup(std::move(setup)) {}

CScanControl::~CScanControl() {
    Join();
}

bool CScanControl::Start() {
    m_Running = true;
    try {
        m_Thread = std::thread([this] {
            (m_Setup.m_CountFirst ? ScanControlThreadProc2 : ScanControlThreadProc)(this);
            m_Running = false;
        });
    } catch (const std::system_error&) {
        m_Running = false;
        return false;
    }
    return true;
}

void CScanControl::Join() {
    if (m_Thread.joinable())
        m_Thread.join();
}

unsigned ScanControlThreadProc(CScanControl* control) {
    // The volume's cluster size, which the walk's sizes on disk need.
    PrepareScanContext(*control->GetSetup().m_Context, control->GetSetup().m_Options, SCANPREP_VOLUME);
    RunScan(control);
    return 0;
}

unsigned ScanControlThreadProc2(CScanControl* control) {
    const CScanControl::Setup& setup = control->GetSetup();
    CAnalyContext& context = *setup.m_Context;
    PrepareScanContext(context, setup.m_Options, SCANPREP_VOLUME);
    RunHook(ScanControlStage::CountStart, context);
    RunEntry(PickCountThreadProc(ScanFlagsOf(context, setup.m_Parallel)), context);
    RunHook(ScanControlStage::CountEnd, context);
    if (Stopped(context)) {
        // No scan after a cancelled count pass: the tree stays as it was
        // handed in (the empty start folder).
        PostEnd(context, false);
        return 0;
    }
    // The count pass used up the exclusion set and counted the folders it
    // could not read; the scan starts both afresh.
    PrepareScanContext(context, setup.m_Options, SCANPREP_EXCLUSIONS);
    context.m_UnlistedFolders.store(0);
    PostWindowMessage(context.m_ProgressDlg, UWM_SCAN_COUNTED);
    RunScan(control);
    return 0;
}
