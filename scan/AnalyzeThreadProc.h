#pragma once
// The serial members of the scan family: the four scan entries of a new
// analysis and the serial count passes (new analysis and re-analysis).
//
// Each is a worker-thread procedure: one argument, the scan context, which
// stays valid until it returns; the result is always 0. It builds nodes into
// m_Root below the start folder (a scan) or only adds to m_TotalFiles (a count
// pass), polls m_CancelEvent after every listing entry and before every
// subfolder, and once it is set returns as soon as the walk allows, leaving
// the partial tree's totals equal to the sums of its nodes. The controller
// tells a finished walk from a cancelled one by the flag; m_UnlistedFolders
// says how many folders were left out.
class CAnalyContext;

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
