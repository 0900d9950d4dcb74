/*
 * Picks the worker-thread procedure for a scan or count pass, and gathers what a walk that starts
 * inside a loaded tree must know about the rest of that tree. ScanFlagsOf turns the context into
 * four flags, and the two pickers use them as indexes into tables of procedures. For a re-analysis
 * the folder is emptied first; the picked procedure then asks BelowLinkInTree and BoundsInTree
 * about its surroundings. Both climb the parent pointers, so the folder must still be attached to
 * its tree.
 */
#include "scan/AnalyzeThreadProc.h"

#include "scan/AnalyzeThreadProcWalk.h"
#include "scan/ScanFilter.h"

#include "model/ItemFolder.h"
#include "platform/NameBytes.h"

#include <fcntl.h>

namespace {

// Device and inode of the folders above a folder of the tree, for the cycle
// guard of a walk that starts there; those that cannot be stat'ed are left out.
std::vector<std::pair<uint64_t, uint64_t>> AncestorsOf(const CItemFolder* folder) {
    std::vector<std::pair<uint64_t, uint64_t>> ancestors;
    // Begins at the parent, so the folder itself is not in the list and a root gives an empty one.
    // The nearest ancestor comes first.
    for (const CItemFolder* f = folder->m_Parent; f; f = f->m_Parent) {
        platform::CFindData fd;
        if (platform::StatPath(f->GetFullPathBytes(), fd) == 0 && fd.isFolder)
            ancestors.emplace_back(fd.targetDev, fd.targetIno);
    }
    return ancestors;
}

// The tree's links and mount points outside start that hold anything (one
// that held nothing adds nothing when entered again): a re-analysis of start
// must not walk their targets a second time. Paths only: the bound looks them
// up when it needs them.
std::vector<std::string> EnteredOutside(const CItemFolder* start) {
    const CItemFolder* top = start;
    while (top->m_Parent)
        top = top->m_Parent;
    // An explicit stack instead of recursion, so a very deep tree costs heap and not the thread's
    // call stack.
    std::vector<std::string> entered;
    std::vector<const CItemFolder*> pending{top};
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        // Its subfolders are never pushed, which leaves out the whole subtree and not just this
        // folder.
        if (f == start)
            continue;
        // The root is where the analysis began, not a link entered from within it, so its own mark
        // is ignored. Subfolders of a recorded link are still visited, as they may hold further
        // links.
        if (f != top && f->IsReparse() && (!f->m_Folders.empty() || !f->m_Files.empty()))
            entered.push_back(f->GetFullPathBytes());
        pending.insert(pending.end(), f->m_Folders.begin(), f->m_Folders.end());
    }
    return entered;
}

} // namespace

namespace scan::threadproc {

std::string StartPathBytes(const CAnalyContext& context) {
    std::string path = platform::QStringToName(context.m_StartPath);
    // The size test keeps one character: "/data//" becomes "/data", and "//" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

CAnalysisBounds BoundsInTree(const CItemFolder* start, platform::CFolderFd& rootFd) {
    CAnalysisBounds bounds;
    const CItemFolder* top = start;
    while (top->m_Parent)
        top = top->m_Parent;
    // When start is the root itself, bounds.rootFd stays -1 and Walk uses the descriptor of the
    // start folder it has already opened.
    if (top != start) {
        // O_PATH only locates the folder, so this works without read permission on it.
        const int fd = platform::OpenLongPath(top->GetFullPathBytes(), O_PATH | O_DIRECTORY);
        if (fd >= 0)
            rootFd = platform::CFolderFd(fd);
        // Only the descriptor's number is copied. The caller's rootFd owns it and must outlive the
        // walk.
        bounds.rootFd = rootFd.Fd();
    }
    bounds.ancestors = AncestorsOf(start);
    bounds.entered = EnteredOutside(start);
    return bounds;
}

bool BelowLinkInTree(const CItemFolder* folder) {
    // Stops before the root, whose own mark does not count. The stored mark is tested first, which
    // spares unmarked folders a stat; as it also covers mount points, the second test with false
    // lets only symbolic links through.
    for (const CItemFolder* f = folder; f->m_Parent; f = f->m_Parent)
        if (f->IsReparse() && IsReparseStartFolder(f->GetFullPathBytes(), false))
            return true;
    return false;
}

} // namespace scan::threadproc

CScanFlags ScanFlagsOf(const CAnalyContext& context, bool parallel) {
    CScanFlags flags;
    flags.parallel = parallel;
    flags.owner = context.m_Owner != 0;
    // Both must agree: a context that clears m_UseScanFilter runs unfiltered even while the global
    // filter is enabled.
    flags.filter = context.m_UseScanFilter && g_ScanFilter.m_Enable != 0;
    flags.reanalyze = context.m_Reanalyze != 0;
    return flags;
}

// [parallel][owner][filter][re-analysis]
ScanThreadProc PickScanThreadProc(const CScanFlags& f) {
    static constexpr ScanThreadProc kScans[2][2][2][2] = {
        {{{AnalyzeThreadProc, ReanalyzeThreadProc}, {AnalyzeFilterThreadProc, ReanalyzeFilterThreadProc}},
         {{AnalyzeOwnerThreadProc, ReanalyzeOwnerThreadProc},
          {AnalyzeOwnerFilterThreadProc, ReanalyzeOwnerFilterThreadProc}}},
        {{{AnalyzeParallelThreadProc, ReanalyzeParallelThreadProc},
          {AnalyzeParallelFilterThreadProc, ReanalyzeParallelFilterThreadProc}},
         {{AnalyzeParallelOwnerThreadProc, ReanalyzeParallelOwnerThreadProc},
          {AnalyzeParallelOwnerFilterThreadProc, ReanalyzeParallelOwnerFilterThreadProc}}},
    };
    // Each bool converts to 0 or 1. Owner and re-analysis alone give kScans[0][1][0][1], which is
    // ReanalyzeOwnerThreadProc.
    return kScans[f.parallel][f.owner][f.filter][f.reanalyze];
}

ScanThreadProc PickCountThreadProc(const CScanFlags& f) {
    // One serial re-analysis count serves both owner settings without the filter.
    static constexpr ScanThreadProc kCounts[2][2][2][2] = {
        {{{CountFilesThreadProc, ReanalyzeCountFilesThreadProc},
          {CountFilesFilterThreadProc, ReanalyzeCountFilesFilterThreadProc}},
         {{CountFilesOwnerThreadProc, ReanalyzeCountFilesThreadProc},
          {CountFilesOwnerFilterThreadProc, ReanalyzeCountFilesOwnerFilterThreadProc}}},
        {{{CountFilesParallelThreadProc, ReanalyzeCountFilesParallelThreadProc},
          {CountFilesParallelFilterThreadProc, ReanalyzeCountFilesParallelFilterThreadProc}},
         {{CountFilesParallelOwnerThreadProc, ReanalyzeCountFilesParallelOwnerThreadProc},
          {CountFilesParallelOwnerFilterThreadProc, ReanalyzeCountFilesParallelOwnerFilterThreadProc}}},
    };
    // Uses the same index order as kScans, so one set of flags yields a scan and its matching
    // count pass. A changed order in one table must be made in the other.
    return kCounts[f.parallel][f.owner][f.filter][f.reanalyze];
}

CItemFolder* EmptyFolderForReanalysis(CItemFolder* folder) {
    CItemFolder* real = folder->GetRealFolder();
    // Has to come before DeleteContents, which zeroes these totals: subtracting afterwards would
    // take off nothing, and the new walk would count the contents twice in the ancestors. A root
    // has no ancestors to correct.
    if (real->m_Parent)
        real->m_Parent->SubtractTotals(0, real->m_FolderCount.load(std::memory_order_relaxed),
                                       real->m_FileCount.load(std::memory_order_relaxed),
                                       real->m_Size.load(std::memory_order_relaxed),
                                       real->m_DiskSize.load(std::memory_order_relaxed));
    real->DeleteContents();
    return real;
}
