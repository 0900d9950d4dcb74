// New analyses and their count passes by the serial walk, in a file apart from
// the rest of the family so that the walkers compile side by side
// (AnalyzeThreadProcWalk.h).
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/SerialWalk.h"

using namespace scan::threadproc;

unsigned AnalyzeThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTree>(context);
}
unsigned AnalyzeOwnerThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeOwner>(context);
}
unsigned AnalyzeFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeFilter>(context);
}
unsigned AnalyzeOwnerFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeOwnerFilter>(context);
}
unsigned CountFilesThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTree>(context);
}
unsigned CountFilesOwnerThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTree>(context);
}
unsigned CountFilesFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTreeFilter>(context);
}
unsigned CountFilesOwnerFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<CountFolderTreeFilter>(context);
}
