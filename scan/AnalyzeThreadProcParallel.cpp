// New analyses by the parallel walk, without the scan filter, in a file apart
// from the rest of the family so that the walkers compile side by side
// (AnalyzeThreadProcWalk.h).
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/ParallelWalk.h"

using namespace scan::threadproc;

unsigned AnalyzeParallelThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallel>(context);
}
unsigned AnalyzeParallelOwnerThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallelOwner>(context);
}
