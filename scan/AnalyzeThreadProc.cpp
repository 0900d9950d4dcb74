#include "scan/AnalyzeThreadProc.h"

#include "scan/ParallelWalk.h"
#include "scan/ScanFilter.h"
#include "scan/SerialWalk.h"

#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"

#include <fcntl.h>
#include <memory>
#include <optional>

namespace {

std::string StartPathBytes(const CAnalyContext& context) {
    std::string path = platform::QStringToName(context.m_StartPath);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// What a walk needs to know of the analysis it belongs to, besides its start.
struct CAnalysisBounds {
    // The analysed folder (the root of the tree) when the walk does not start
    // there (a re-analysis); the start folder otherwise.
    int rootFd = -1;
    // Device and inode of the tree's folders above the start (a re-analysis).
    std::vector<std::pair<uint64_t, uint64_t>> ancestors;
    // Folders that other links and mount points of the tree entered (a re-analysis).
    std::vector<std::string> entered;
};

template <class Walker>
void Walk(CAnalyContext& context, platform::CDirectory& dir, const std::string& path,
          scan::CListedFolder start, CAnalysisBounds bounds = {}) {
    std::optional<CPreparedFilter> filter;
    if constexpr (Walker::Policy::kFilter)
        filter.emplace(g_ScanFilter);
    // On the heap: a worker's stack may be small, and the walk's time cache is a few KiB.
    auto walk = std::make_unique<Walker>(context, filter ? &*filter : nullptr);
    walk->SetAncestors(std::move(bounds.ancestors));
    // Without the analysed folder's chain every target counts as outside and
    // only the once-only rule bounds the walk; that is still a bound.
    (void)walk->Bound().SetRoot(bounds.rootFd >= 0 ? bounds.rootFd : dir.Fd());
    walk->Bound().AddEnteredPaths(std::move(bounds.entered));
    // One fstatfs per walk: below the start only a link or a mount point can
    // lead to another file system, and the walk notes those itself.
    start.onPseudoFs = platform::IsPseudoFileSystemFd(dir.Fd());
    // A re-analysis of a folder that another link of the tree walked already
    // (an empty link, or a folder left empty below a link target) finds it
    // as the walk did and leaves it empty. Only the folder itself is looked
    // up: a folder above it that was entered may have left it to this one.
    if (start.belowLink &&
        walk->Bound().EnterBelowLink(dir.Dev(), dir.Ino()) != scan::CLinkBound::Verdict::Enter) {
        // Not listed here, so not known to be empty either.
        if (start.node)
            start.node->m_Flags |= FOLDERFLAG_UNLISTED;
        return;
    }
    walk->Run(dir, path, start);
}

// Device and inode of the folders above a folder of the tree, for the cycle
// guard of a walk that starts there; those that cannot be stat'ed are left out.
std::vector<std::pair<uint64_t, uint64_t>> AncestorsOf(const CItemFolder* folder) {
    std::vector<std::pair<uint64_t, uint64_t>> ancestors;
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
    std::vector<std::string> entered;
    std::vector<const CItemFolder*> pending{top};
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        if (f == start)
            continue;
        if (f != top && f->IsReparse() && (!f->m_Folders.empty() || !f->m_Files.empty()))
            entered.push_back(f->GetFullPathBytes());
        pending.insert(pending.end(), f->m_Folders.begin(), f->m_Folders.end());
    }
    return entered;
}

// The bounds of a walk that starts at start, a folder inside a tree: the
// analysed folder is the tree's root, opened into rootFd (-1 when it cannot be).
CAnalysisBounds BoundsInTree(const CItemFolder* start, platform::CFolderFd& rootFd) {
    CAnalysisBounds bounds;
    const CItemFolder* top = start;
    while (top->m_Parent)
        top = top->m_Parent;
    if (top != start) {
        const int fd = platform::OpenLongPath(top->GetFullPathBytes(), O_PATH | O_DIRECTORY);
        if (fd >= 0)
            rootFd = platform::CFolderFd(fd);
        bounds.rootFd = rootFd.Fd();
    }
    bounds.ancestors = AncestorsOf(start);
    bounds.entered = EnteredOutside(start);
    return bounds;
}

// Whether a folder of a tree is a link (to a folder) below the tree's root,
// or lies below one: a walk that starts there asks the bound about every
// folder it enters, as the walk that found it did.
bool BelowLinkInTree(const CItemFolder* folder) {
    for (const CItemFolder* f = folder; f->m_Parent; f = f->m_Parent)
        if (f->IsReparse() && IsReparseStartFolder(f->GetFullPathBytes(), false))
            return true;
    return false;
}

// Reads the start folder's times (and its owner in an owner walk) before its
// listing, so that a folder that cannot be listed still has them, and opens
// it; false, counted as left out, when it cannot be opened. start is null in
// a count pass.
template <class Policy>
bool OpenStart(CAnalyContext& ctx, CItemFolder* start, const std::string& path, platform::CDirectory& dir) {
    if (start) {
        start->ReadTimes();
        if constexpr (Policy::kOwner)
            start->ReadOwner(ctx.m_Server);
    }
    if (dir.Open(path, true) == 0)
        return true;
    ctx.m_UnlistedFolders.fetch_add(1, std::memory_order_relaxed);
    if (start)
        start->m_Flags |= FOLDERFLAG_UNLISTED;
    return false;
}

// A new analysis (scan or count pass) of m_StartPath with one of the walkers,
// in its copy with the exclusion test unless the set is empty now.
template <template <bool> class Walker> unsigned NewAnalysis(CAnalyContext* context) {
    using Policy = typename Walker<false>::Policy;
    CAnalyContext& ctx = *context;
    CItemFolder* start = Policy::kCountOnly ? nullptr : ctx.m_Root->m_RootFolder;
    const std::string path = StartPathBytes(ctx);
    platform::CDirectory dir;
    if (!OpenStart<Policy>(ctx, start, path, dir))
        return 0;
    scan::CListedFolder folder;
    folder.node = start;
    folder.level = 0;
    // A plain count looks at no size, so it needs no reparse test.
    if (!Policy::kCountOnly || Policy::kFilter) {
        const bool reparse = IsReparseStartFolder(path, false);
        if (reparse && start)
            start->m_Flags |= FOLDERFLAG_REPARSE;
        folder.zeroSize = reparse && ctx.m_NoJunkPoint;
    }
    if (ctx.m_Exclude.IsEmpty())
        Walk<Walker<false>>(ctx, dir, path, folder);
    else
        Walk<Walker<true>>(ctx, dir, path, folder);
    return 0;
}

// The count pass of a re-analysis of m_StartFolder.
template <class Walker> unsigned ReanalyzeCount(CAnalyContext* context) {
    CAnalyContext& ctx = *context;
    const CItemFolder* start = ctx.m_StartFolder;
    const std::string path = start->GetFullPathBytes();
    platform::CDirectory dir;
    if (!OpenStart<typename Walker::Policy>(ctx, nullptr, path, dir))
        return 0;
    scan::CListedFolder folder;
    folder.level = start->GetLevel();
    // Inside a tree, a mount point is a reparse folder, as the walk that found it saw it.
    if constexpr (Walker::Policy::kFilter)
        folder.zeroSize = ctx.m_NoJunkPoint && IsReparseStartFolder(path, true);
    folder.belowLink = BelowLinkInTree(start->GetRealFolder());
    platform::CFolderFd rootFd;
    Walk<Walker>(ctx, dir, path, folder, BoundsInTree(start->GetRealFolder(), rootFd));
    return 0;
}

// A re-analysis of m_StartFolder, an emptied folder of a loaded tree. It acts
// on the real folder of a name-filter mirror, which holds no data of its own.
template <class Walker> unsigned Reanalyze(CAnalyContext* context) {
    using Policy = typename Walker::Policy;
    CAnalyContext& ctx = *context;
    CItemFolder* start = ctx.m_StartFolder->GetRealFolder();
    const std::string path = start->GetFullPathBytes();
    platform::CDirectory dir;
    // Listed anew: what kept it from being listed before may be gone.
    start->m_Flags &= ~FOLDERFLAG_UNLISTED;
    if (!OpenStart<Policy>(ctx, start, path, dir))
        return 0;
    scan::CListedFolder folder;
    folder.node = start;
    folder.level = start->GetLevel();
    // Only the start folder's own mark counts (not its ancestors'); a mark it
    // already has is kept. Inside a tree a mount point is a reparse folder.
    const bool reparse = IsReparseStartFolder(path, true);
    if (reparse)
        start->m_Flags |= FOLDERFLAG_REPARSE;
    folder.zeroSize = reparse && ctx.m_NoJunkPoint;
    folder.belowLink = BelowLinkInTree(start);
    platform::CFolderFd rootFd;
    Walk<Walker>(ctx, dir, path, folder, BoundsInTree(start, rootFd));
    return 0;
}

} // namespace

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

unsigned ReanalyzeCountFilesThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTree>(context);
}
unsigned ReanalyzeCountFilesFilterThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeFilter>(context);
}
unsigned ReanalyzeCountFilesOwnerFilterThreadProc(CAnalyContext* context) {
    return ReanalyzeCount<ReanalyzeCountFolderTreeFilter>(context);
}

unsigned AnalyzeParallelThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallel>(context);
}
unsigned AnalyzeParallelOwnerThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallelOwner>(context);
}
unsigned AnalyzeParallelFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallelFilter>(context);
}
unsigned AnalyzeParallelOwnerFilterThreadProc(CAnalyContext* context) {
    return NewAnalysis<ScanFolderTreeParallelOwnerFilter>(context);
}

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

CScanFlags ScanFlagsOf(const CAnalyContext& context, bool parallel) {
    CScanFlags flags;
    flags.parallel = parallel;
    flags.owner = context.m_Owner != 0;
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
    return kCounts[f.parallel][f.owner][f.filter][f.reanalyze];
}

CItemFolder* EmptyFolderForReanalysis(CItemFolder* folder) {
    CItemFolder* real = folder->GetRealFolder();
    if (real->m_Parent)
        real->m_Parent->SubtractTotals(0, real->m_FolderCount.load(std::memory_order_relaxed),
                                       real->m_FileCount.load(std::memory_order_relaxed),
                                       real->m_Size.load(std::memory_order_relaxed),
                                       real->m_DiskSize.load(std::memory_order_relaxed));
    real->DeleteContents();
    return real;
}
