// Re-analyses by the serial walk, in a file apart from the rest of the family
// so that the walkers compile side by side (AnalyzeThreadProcWalk.h).
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/SerialWalk.h"

using namespace scan::threadproc;

unsigned ReanalyzeThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeFolderTree>(context);
}
unsigned ReanalyzeOwnerThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeOwnerFolderTree>(context);
}
unsigned ReanalyzeFilterThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeFilterFolderTree>(context);
}
unsigned ReanalyzeOwnerFilterThreadProc(CAnalyContext* context) {
    return Reanalyze<ReanalyzeOwnerFilterFolderTree>(context);
}
