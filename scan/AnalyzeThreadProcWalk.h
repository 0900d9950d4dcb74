#pragma once
// How each member of the scan family (AnalyzeThreadProc.h) starts its walk:
// the templates the members are instances of, shared by the files that define
// the members. Those are split by walk (serial or parallel) and by kind (new
// analysis, count pass, re-analysis) because each member instantiates a whole
// walker, and one file with all 36 of them took longer to compile than any
// other file of the program; apart they compile side by side. A file that
// instantiates these includes the walk it names (SerialWalk.h or
// ParallelWalk.h). Not for use outside scan/.
#include "scan/AnalyContext.h"
#include "scan/LinkBound.h"
#include "scan/ScanFilter.h"
#include "scan/WalkSteps.h"

#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scan::threadproc {

// m_StartPath as bytes, without trailing slashes (a root "/" stays).
std::string StartPathBytes(const CAnalyContext& context);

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

// The bounds of a walk that starts at start, a folder inside a tree: the
// analysed folder is the tree's root, opened into rootFd (-1 when it cannot be).
CAnalysisBounds BoundsInTree(const CItemFolder* start, platform::CFolderFd& rootFd);

// Whether a folder of a tree is a link (to a folder) below the tree's root,
// or lies below one: a walk that starts there asks the bound about every
// folder it enters, as the walk that found it did.
bool BelowLinkInTree(const CItemFolder* folder);

template <class Walker>
void Walk(CAnalyContext& context, platform::CDirectory& dir, const std::string& path, CListedFolder start,
          CAnalysisBounds bounds = {}) {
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
    if (start.belowLink && walk->Bound().EnterBelowLink(dir.Dev(), dir.Ino()) != CLinkBound::Verdict::Enter) {
        // Not listed here, so not known to be empty either.
        if (start.node)
            start.node->m_Flags |= FOLDERFLAG_UNLISTED;
        return;
    }
    walk->Run(dir, path, start);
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
    CListedFolder folder;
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
    CListedFolder folder;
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
    CListedFolder folder;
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

} // namespace scan::threadproc
