#pragma once
// The scan family: 16 scan entries and 15 count passes, picked by four flags
// (parallel, owner, filter, re-analysis) with PickScanThreadProc and
// PickCountThreadProc. The members are defined in AnalyzeThreadProc*.cpp,
// one file per walk and kind (AnalyzeThreadProcWalk.h).
//
// Each is a worker-thread procedure: one argument, the scan context, which
// stays valid until it returns; the result is always 0. It builds nodes into
// m_Root below the start folder (a scan) or only adds to m_TotalFiles (a count
// pass), polls m_CancelEvent after every listing entry and before every
// subfolder, and once it is set returns as soon as the walk allows, leaving
// the partial tree's totals equal to the sums of its nodes. The controller
// tells a finished walk from a cancelled one by the flag; m_UnlistedFolders
// says how many folders were left out. A parallel member that meets a failure
// of its own (an exception in a task) sets m_Failed and the cancel flag, and
// ends like a cancelled walk.
class CAnalyContext;
class CItemFolder;

using ScanThreadProc = unsigned (*)(CAnalyContext*);

unsigned AnalyzeThreadProc(CAnalyContext* context);
unsigned AnalyzeOwnerThreadProc(CAnalyContext* context);
unsigned AnalyzeFilterThreadProc(CAnalyContext* context);
unsigned AnalyzeOwnerFilterThreadProc(CAnalyContext* context);

// Count passes: the files the matching scan will create, by the same rules
// (the owner members count exactly as their twins without).
unsigned CountFilesThreadProc(CAnalyContext* context);
unsigned CountFilesOwnerThreadProc(CAnalyContext* context);
unsigned CountFilesFilterThreadProc(CAnalyContext* context);
unsigned CountFilesOwnerFilterThreadProc(CAnalyContext* context);
// Re-analysis of m_StartFolder: no level limit and no exclusions. One entry
// serves both owner settings without the filter.
unsigned ReanalyzeCountFilesThreadProc(CAnalyContext* context);
unsigned ReanalyzeCountFilesFilterThreadProc(CAnalyContext* context);
unsigned ReanalyzeCountFilesOwnerFilterThreadProc(CAnalyContext* context);

// Parallel scans of a new analysis (ParallelWalk.h): the same tree as the
// serial twin; only the order of each folder's subfolders varies.
unsigned AnalyzeParallelThreadProc(CAnalyContext* context);
unsigned AnalyzeParallelOwnerThreadProc(CAnalyContext* context);
unsigned AnalyzeParallelFilterThreadProc(CAnalyContext* context);
unsigned AnalyzeParallelOwnerFilterThreadProc(CAnalyContext* context);

// Re-analysis of m_StartFolder, an emptied folder of a loaded tree (its old
// totals already taken off every ancestor): its times (and owner) are read
// again and its present contents walked into new nodes below it, without
// level limit, exclusions or empty-folder removal.
unsigned ReanalyzeThreadProc(CAnalyContext* context);
unsigned ReanalyzeOwnerThreadProc(CAnalyContext* context);
unsigned ReanalyzeFilterThreadProc(CAnalyContext* context);
unsigned ReanalyzeOwnerFilterThreadProc(CAnalyContext* context);
unsigned ReanalyzeParallelThreadProc(CAnalyContext* context);
unsigned ReanalyzeParallelOwnerThreadProc(CAnalyContext* context);
unsigned ReanalyzeParallelFilterThreadProc(CAnalyContext* context);
unsigned ReanalyzeParallelOwnerFilterThreadProc(CAnalyContext* context);

// Parallel count passes (the owner members count exactly as their twins).
unsigned CountFilesParallelThreadProc(CAnalyContext* context);
unsigned CountFilesParallelOwnerThreadProc(CAnalyContext* context);
unsigned CountFilesParallelFilterThreadProc(CAnalyContext* context);
unsigned CountFilesParallelOwnerFilterThreadProc(CAnalyContext* context);
unsigned ReanalyzeCountFilesParallelThreadProc(CAnalyContext* context);
unsigned ReanalyzeCountFilesParallelOwnerThreadProc(CAnalyContext* context);
unsigned ReanalyzeCountFilesParallelFilterThreadProc(CAnalyContext* context);
unsigned ReanalyzeCountFilesParallelOwnerFilterThreadProc(CAnalyContext* context);

// The four flags that pick a member: parallel (the settings' m_Parallel),
// owner (CAnalyContext::m_Owner), filter (g_ScanFilter.m_Enable), re-analysis
// (CAnalyContext::m_Reanalyze).
struct CScanFlags {
    bool parallel = false;
    bool owner = false;
    bool filter = false;
    bool reanalyze = false;
};
// The flags of a scan about to start: owner and re-analysis from the context,
// filter from g_ScanFilter where the context lets it apply, parallel as
// given (the caller reads the setting).
CScanFlags ScanFlagsOf(const CAnalyContext& context, bool parallel);

// The member for the flags: parallel decides first, then owner, then filter,
// then re-analysis. Never null.
ScanThreadProc PickScanThreadProc(const CScanFlags& flags);
ScanThreadProc PickCountThreadProc(const CScanFlags& flags);

// What the main frame does to a folder before it re-analyses it: takes the
// totals below the folder off every ancestor (the folder itself stays
// counted), deletes its subfolders and files and zeroes its totals. It acts on
// the real folder when given a name-filter mirror's, and returns the folder
// the re-analysis must start at (the context's m_StartFolder). UI thread,
// while no scan runs.
CItemFolder* EmptyFolderForReanalysis(CItemFolder* folder);
