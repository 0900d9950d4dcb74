// The count passes of new analyses by the parallel walk, in a file apart from
// the rest of the family so that the walkers compile side by side
// (AnalyzeThreadProcWalk.h).
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/ParallelWalk.h"

using namespace scan::threadproc;

unsigned CountFilesParallelThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTreeParallel>(context);
}
unsigned CountFilesParallelOwnerThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTreeParallel>(context);
}
unsigned CountFilesParallelFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTreeParallelFilter>(context);
}
unsigned CountFilesParallelOwnerFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTreeParallelFilter>(context);
}
