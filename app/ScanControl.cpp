#include "app/ScanControl.h"

#include "model/ItemRoot.h"
#include "model/globalhelper.h"

#include <system_error>

namespace {

void PostEnd(const CAnalyContext& context, bool completed) {
    if (completed)
        PostWindowMessage(context.m_ProgressDlg, UWM_SCAN_DONE);
    else
        PostWindowMessage(context.m_ProgressDlg, UWM_SCAN_ABORTED, context.m_Failed.load() ? 1 : 0);
}

// Both controllers: the sequence with or without its count pass, then the
// end posted.
void RunControl(CScanControl* control, bool countFirst) {
    const CScanControl::Setup& setup = control->GetSetup();
    CAnalyContext& context = *setup.m_Context;
    const ScanSequenceEnd end = RunScanSequence(context, setup.m_Options, countFirst, setup.m_Parallel,
                                                [&setup](ScanStage stage, CAnalyContext& c) {
                                                    if (stage == ScanStage::Counted)
                                                        PostWindowMessage(c.m_ProgressDlg, UWM_SCAN_COUNTED);
                                                    if (setup.m_Stages)
                                                        setup.m_Stages(stage, c);
                                                });
    // A count pass that was stopped leaves the tree as it was handed in (the
    // empty start folder), drive figures included.
    if (end != ScanSequenceEnd::CountStopped && setup.m_Root) {
        // The drive's figures of the analysis, also for a partial one.
        GetDiskSpace(context.m_StartPath, &setup.m_Root->m_DiskTotal, nullptr, &setup.m_Root->m_DiskUsed);
    }
    PostEnd(context, end == ScanSequenceEnd::Completed);
}

} // namespace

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
    RunControl(control, false);
    return 0;
}

unsigned ScanControlThreadProc2(CScanControl* control) {
    RunControl(control, true);
    return 0;
}
