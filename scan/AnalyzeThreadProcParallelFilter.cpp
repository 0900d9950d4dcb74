// New analyses by the parallel walk, with the scan filter, in a file apart
// from the rest of the family so that the walkers compile side by side
// (AnalyzeThreadProcWalk.h).
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/ParallelWalk.h"

using namespace scan::threadproc;

unsigned AnalyzeParallelFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallelFilter>(context);
}
unsigned AnalyzeParallelOwnerFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallelOwnerFilter>(context);
}
