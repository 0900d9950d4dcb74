#pragma once
// The serial walk: depth first, in listing order, on one thread, over the
// steps of WalkSteps.h with the lock flag off.
//
// No recursion: the folders on the current path are frames of an explicit
// stack on the heap, so the machine stack a walk needs does not grow with the
// depth of the tree. The pending subfolders of all frames share one vector; a frame owns
// the range [begin, end) of it, and a finished frame truncates the vector back
// to its begin, which is always the end at that moment.
//
// Descriptors: each folder is opened relative to its parent's descriptor and
// listed whole before any of its subfolders is entered. A frame keeps its
// folder's descriptor while its subfolders are walked, so that each is opened
// with one openat. To hold a few hundred descriptors at most (64 + 256 + 3 at
// the deepest level a tree holds), only the first kDirectFds levels of the
// walk and every kAnchorStride-th level after them keep theirs; a deeper frame gives its descriptor back when
// it descends, and gets it again when it comes back to open its next subfolder, by a chain of openat (O_PATH)
// from the nearest frame that kept one, each step checked against the device and inode the listing saw.
//
// Cycles and links: a link or mount point that leads to a folder already on
// the current path is not entered, nor one that the bound of LinkBound.h
// keeps out (a link into the analysed folder, a target entered already, a
// second mount of one folder); its node stays, empty, with the reparse mark.
// Below a link target the bound is asked about plain folders too: one that
// another link entered already stays empty there.
// Every folder the walk does not list whole (those, one it cannot open or
// read, one below the level limit, the rest of one after a cancel) carries
// the unlisted mark, so that nothing takes it for an empty folder.
// Plain folders cannot form a cycle (no hard links to folders), so only
// reparse points are checked. (The chain and the outer ancestors:
// CheckedChain.h and AncestorIds.h.)
//
// A subfolder that is gone when the walk comes to open it leaves the tree
// again, as a file gone before its statx never enters it; neither counts as
// left out.
#include "scan/AncestorIds.h"
#include "scan/CheckedChain.h"
#include "scan/WalkSteps.h"

#include <string>
#include <utility>
#include <vector>

namespace scan {

constexpr size_t kDirectFds = 64;
constexpr size_t kAnchorStride = 256;

template <class P> class CSerialWalk {
public:
    using Policy = P;

    CSerialWalk(CAnalyContext& context, const CPreparedFilter* filter) : m_Steps(context, 0, filter) {}

    // Folders above the start folder that count as on the current path for
    // the cycle guard (device and inode of each): a re-analysis starts inside
    // a tree whose ancestors a link must not lead back into either.
    void SetAncestors(std::vector<std::pair<uint64_t, uint64_t>> ancestors) {
        m_Ancestors.Set(std::move(ancestors));
    }

    // The bound on links and mount points of this walk (LinkBound.h), which
    // the entry prepares before Run.
    CLinkBound& Bound() { return m_Bound; }

    // Lists the folder open in dir as start (path: its full path) and then
    // walks every subfolder below it. The start folder itself is never removed.
    void Run(platform::CDirectory& dir, const std::string& path, const CListedFolder& start) {
        m_Frames.clear();
        m_Records.clear();
        if constexpr (P::kExclude)
            m_Path = path;
        Frame root;
        root.folder = start;
        root.dev = dir.Dev();
        root.ino = dir.Ino();
        m_Steps.ListFolder(dir, start, m_Path, m_Records);
        root.end = m_Records.size();
        if (root.end == 0)
            return;
        root.fd = dir.Detach();
        m_Frames.push_back(std::move(root));
        Loop();
        m_Frames.clear();
        m_Records.clear();
    }

private:
    struct Frame {
        CListedFolder folder;
        platform::CFolderFd fd; // closed while a deep frame is below its anchor
        uint64_t dev = 0, ino = 0;
        size_t record = 0;           // this folder's record in m_Records (not for the start)
        size_t begin = 0, end = 0;   // its pending subfolders
        size_t next = 0;             // the next of them to enter
        size_t parentPathLength = 0; // exclusion walks: m_Path's length at the parent
    };

    static bool KeepsFd(size_t index) {
        return index < kDirectFds || (index - kDirectFds) % kAnchorStride == 0;
    }

    void Loop() {
        for (;;) {
            Frame& top = m_Frames.back();
            if (top.next < top.end) {
                if (!m_Steps.Cancelled()) {
                    Descend();
                    continue;
                }
                m_Steps.MarkUnlisted(top.folder.node); // cancelled: the rest of it is left out
                top.next = top.end;
            }
            if (m_Frames.size() == 1)
                return; // the start folder: done
            Frame done = std::move(m_Frames.back());
            m_Frames.pop_back();
            m_Records.erase(m_Records.begin() + std::ptrdiff_t(done.begin), m_Records.end());
            if constexpr (P::kExclude)
                m_Path.resize(done.parentPathLength);
            done.fd.Close();
            Finished(m_Frames.back(), done.folder.node);
        }
    }

    // Enters the next pending subfolder of the top frame.
    void Descend() {
        const size_t parentIndex = m_Frames.size() - 1;
        const size_t recordIndex = m_Frames[parentIndex].next++;
        const int level = m_Frames[parentIndex].folder.level + 1;
        const FolderMode mode = m_Steps.Decide(level);

        CListedFolder child;
        {
            const CFolderData& record = m_Records[recordIndex];
            const CListedFolder& parent = m_Frames[parentIndex].folder;
            child = CWalkSteps<P>::ChildOf(parent, record, level, mode);
            if constexpr (!P::kCountOnly)
                child.node = m_Steps.CreateNode(record, parent.node, level);
            if (mode == FolderMode::NotListed) {
                m_Steps.MarkUnlisted(child.node);
                return; // stays, empty, and is never removed
            }
            if (!m_Steps.MayEnter(record, parent, level) || (record.m_ReparsePoint && OnPath(record))) {
                m_Steps.MarkUnlisted(child.node);
                Finished(m_Frames[parentIndex], child.node);
                return;
            }
        }
        // When the parent cannot be reached any more, its rest is not walked
        // (ParentFd says so), and this subfolder shares its fate.
        const int parentFd = ParentFd(parentIndex);
        const CFolderData& record = m_Records[recordIndex];
        const int err = parentFd < 0 ? -parentFd
                                     : m_Lister.OpenAtKnown(parentFd, record.m_Name.c_str(), record.m_Link,
                                                            record.m_Dev, record.m_Ino);
        if (err != 0 && IsGoneError(err)) {
            m_Steps.Vanished(m_Frames[parentIndex].folder.node, child.node);
            return;
        }
        if (err != 0) {
            if (parentFd >= 0)
                m_Steps.CountUnlisted();
            m_Steps.MarkUnlisted(child.node);
            Finished(m_Frames[parentIndex], child.node);
            return;
        }
        if (!m_Steps.EnterFolder(m_Bound, record, child, m_Lister.Fd())) {
            m_Lister.Close();
            m_Steps.MarkUnlisted(child.node);
            Finished(m_Frames[parentIndex], child.node);
            return;
        }
        if (!KeepsFd(parentIndex))
            m_Frames[parentIndex].fd.Close(); // given back while below it

        Frame frame;
        frame.folder = child;
        frame.dev = record.m_Dev;
        frame.ino = record.m_Ino;
        frame.record = recordIndex;
        if constexpr (P::kExclude) {
            frame.parentPathLength = m_Path.size();
            if (m_Path.empty() || m_Path.back() != '/')
                m_Path += '/';
            m_Path += record.m_Name;
        }
        frame.begin = frame.next = m_Records.size();
        // Appends to m_Records: no reference into it survives this call.
        m_Steps.ListFolder(m_Lister, child, m_Path, m_Records);
        frame.end = m_Records.size();
        if (frame.end == frame.begin) {
            // A leaf: finished at once, without a frame.
            m_Lister.Close();
            if constexpr (P::kExclude)
                m_Path.resize(frame.parentPathLength);
            Finished(m_Frames[parentIndex], child.node);
            return;
        }
        m_Steps.ReserveFolders(child, frame.end - frame.begin);
        frame.fd = m_Lister.Detach();
        m_Frames.push_back(std::move(frame));
    }

    void Finished(const Frame& parent, CItemFolder* child) {
        m_Steps.FinishChild(parent.folder.node, child, parent.folder.summaryOnly);
    }

    bool OnPath(const CFolderData& record) const {
        for (const Frame& f : m_Frames)
            if (f.dev == record.m_Dev && f.ino == record.m_Ino)
                return true;
        return m_Ancestors.Contains(record.m_Dev, record.m_Ino);
    }

    // The descriptor of the frame at index, opened again from the nearest
    // frame that kept one when it was given back; -errno when the folder
    // cannot be reached any more (then its remaining subfolders are not
    // walked, and counted as left out unless it is gone).
    int ParentFd(size_t index) {
        Frame& frame = m_Frames[index];
        if (frame.fd.IsOpen())
            return frame.fd.Fd();
        size_t anchor = index;
        while (anchor > 0 && !m_Frames[anchor].fd.IsOpen())
            --anchor;
        platform::CFolderFd chain;
        const int err = OpenCheckedChain(
            m_Frames[anchor].fd.Fd(), index - anchor,
            [&](size_t i) {
                const Frame& f = m_Frames[anchor + 1 + i];
                const CFolderData& record = m_Records[f.record];
                return CChainStep{record.m_Name.c_str(), record.m_Link, f.dev, f.ino};
            },
            chain);
        if (err) {
            // Gone since it was listed: so is what is left of it. Replaced by
            // another folder: what is left of it is left out.
            if (!IsGoneError(err))
                m_Steps.CountUnlisted();
            m_Steps.MarkUnlisted(frame.folder.node);
            frame.next = frame.end;
            return -err;
        }
        frame.fd = std::move(chain);
        return frame.fd.Fd();
    }

    CWalkSteps<P> m_Steps;
    std::vector<Frame> m_Frames;
    std::vector<CFolderData> m_Records;
    platform::CDirectory m_Lister; // lists one folder at a time; its buffer is reused
    std::string m_Path;            // exclusion walks: the full path of the top frame
    CAncestorIds m_Ancestors;
    CLinkBound m_Bound;
};

} // namespace scan

// The serial walkers by their family names. Exclude selects the copy with the
// exclusion test, which a walk uses unless the set is empty when it starts.
template <bool Exclude>
using ScanFolderTree = scan::CSerialWalk<scan::WalkPolicy<false, false, Exclude, false, false>>;
template <bool Exclude>
using ScanFolderTreeOwner = scan::CSerialWalk<scan::WalkPolicy<true, false, Exclude, false, false>>;
template <bool Exclude>
using ScanFolderTreeFilter = scan::CSerialWalk<scan::WalkPolicy<false, true, Exclude, false, false>>;
template <bool Exclude>
using ScanFolderTreeOwnerFilter = scan::CSerialWalk<scan::WalkPolicy<true, true, Exclude, false, false>>;
template <bool Exclude>
using CountFolderTree = scan::CSerialWalk<scan::WalkPolicy<false, false, Exclude, true, false>>;
template <bool Exclude>
using CountFolderTreeFilter = scan::CSerialWalk<scan::WalkPolicy<false, true, Exclude, true, false>>;
using ReanalyzeCountFolderTree = scan::CSerialWalk<scan::WalkPolicy<false, false, false, true, true>>;
using ReanalyzeCountFolderTreeFilter = scan::CSerialWalk<scan::WalkPolicy<false, true, false, true, true>>;
// Re-analysis of one folder: no level limit, no exclusions, no removal of
// empty folders (the policy leaves those steps out).
using ReanalyzeFolderTree = scan::CSerialWalk<scan::WalkPolicy<false, false, false, false, true>>;
using ReanalyzeOwnerFolderTree = scan::CSerialWalk<scan::WalkPolicy<true, false, false, false, true>>;
using ReanalyzeFilterFolderTree = scan::CSerialWalk<scan::WalkPolicy<false, true, false, false, true>>;
using ReanalyzeOwnerFilterFolderTree = scan::CSerialWalk<scan::WalkPolicy<true, true, false, false, true>>;
