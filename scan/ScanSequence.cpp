#include "scan/ScanSequence.h"

#include "scan/AnalyContext.h"
#include "scan/AnalyzeThreadProc.h"

namespace {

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

void Tell(const ScanStageCallback& stage, ScanStage moment, CAnalyContext& context) {
    if (stage)
        stage(moment, context);
}

} // namespace

ScanSequenceEnd RunScanSequence(CAnalyContext& context, const CScanOptions& options, bool countFirst,
                                bool parallel, const ScanStageCallback& stage) {
    // The volume's cluster size, which the walk's sizes on disk need.
    PrepareScanContext(context, options, SCANPREP_VOLUME);
    if (countFirst) {
        Tell(stage, ScanStage::CountStart, context);
        RunEntry(PickCountThreadProc(ScanFlagsOf(context, parallel)), context);
        Tell(stage, ScanStage::CountEnd, context);
        // No scan after a stopped count pass: the tree stays as it was
        // handed in.
        if (Stopped(context))
            return ScanSequenceEnd::CountStopped;
        PrepareScanContext(context, options, SCANPREP_EXCLUSIONS);
        context.m_UnlistedFolders.store(0);
        Tell(stage, ScanStage::Counted, context);
    }
    Tell(stage, ScanStage::ScanStart, context);
    // The flags are read again here: the count pass may have run with others
    // only if something changed them, which nothing does while a scan runs.
    RunEntry(PickScanThreadProc(ScanFlagsOf(context, parallel)), context);
    Tell(stage, ScanStage::ScanEnd, context);
    return Stopped(context) ? ScanSequenceEnd::ScanStopped : ScanSequenceEnd::Completed;
}
