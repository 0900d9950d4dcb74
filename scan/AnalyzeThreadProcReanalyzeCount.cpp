// The count passes of re-analyses, by the serial and the parallel walk, in a
// file apart from the rest of the family so that the walkers compile side by
// side (AnalyzeThreadProcWalk.h).
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/ParallelWalk.h"
#include "scan/SerialWalk.h"

using namespace scan::threadproc;

unsigned ReanalyzeCountFilesThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTree>(context);
}
unsigned ReanalyzeCountFilesFilterThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeFilter>(context);
}
unsigned ReanalyzeCountFilesOwnerFilterThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeFilter>(context);
}
unsigned ReanalyzeCountFilesParallelThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeParallel>(context);
}
unsigned ReanalyzeCountFilesParallelOwnerThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeParallel>(context);
}
unsigned ReanalyzeCountFilesParallelFilterThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeParallelFilter>(context);
}
unsigned ReanalyzeCountFilesParallelOwnerFilterThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeParallelFilter>(context);
}
