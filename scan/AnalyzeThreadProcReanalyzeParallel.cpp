// Re-analyses by the parallel walk, in a file apart from the rest of the
// family so that the walkers compile side by side (AnalyzeThreadProcWalk.h).
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/ParallelWalk.h"

using namespace scan::threadproc;

unsigned ReanalyzeParallelThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeParallelFolderTree>(context);
}
unsigned ReanalyzeParallelOwnerThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeParallelOwnerFolderTree>(context);
}
unsigned ReanalyzeParallelFilterThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeParallelFilterFolderTree>(context);
}
unsigned ReanalyzeParallelOwnerFilterThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeParallelOwnerFilterFolderTree>(context);
}
