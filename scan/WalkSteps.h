#pragma once
// The steps of a folder walk, shared by every walk of the scan family: the
// serial walk (SerialWalk.h), the parallel walk and the re-analysis.
//
// A walk is one set of steps chosen at compile time by a policy:
//   kOwner      owners of folders and kept files are recorded
//   kFilter     files are kept only when they pass the scan filter
//   kExclude    subfolders are tested against the exclusion set (left out when
//               the set is empty at the start: the test would allow everything)
//   kCountOnly  no node is built; passing files are counted into m_TotalFiles
//   kReanalyze  no level limit, no exclusions, no removal of empty folders
// and, at run time, by the lock flag that every tree operation takes (0 for a
// serial walk, 1 for a parallel one). The steps hold no state about where the
// walk is: a driver decides the order of the folders, keeps their descriptors
// and tells the steps which folder they are listing. A parallel driver keeps
// one CWalkSteps per worker thread (its time cache is not shared) and guards
// nothing else: the exclusion test takes the context's lock itself when the
// lock flag is set, and every tree operation takes its folder's own.
#include "scan/AnalyContext.h"
#include "scan/LinkBound.h"
#include "scan/LocalTimes.h"
#include "scan/ScanFilter.h"

#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/OwnerTable.h"
#include "platform/DirectoryListing.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace scan {

template <bool Owner, bool Filter, bool Exclude, bool CountOnly, bool Reanalyze> struct WalkPolicy {
    static constexpr bool kOwner = Owner && !CountOnly; // a count has no owners to record
    static constexpr bool kFilter = Filter;
    static constexpr bool kExclude = Exclude && !Reanalyze;
    static constexpr bool kCountOnly = CountOnly;
    static constexpr bool kReanalyze = Reanalyze;
};

// The deepest level a folder node can hold (its level has 16 bits). A folder at
// this level is created but not listed, which bounds every walk.
constexpr int kMaxLevel = FOLDERFLAG_LEVEL_MASK;

enum class FolderMode {
    Listed,      // files kept, subfolders walked and kept
    SummaryOnly, // below the limit with the summary: listed for the totals only
    NotListed,   // below the limit without the summary: an empty node
};

// The folder that is being listed.
struct CListedFolder {
    CItemFolder* node = nullptr; // receives the files (null in a count pass)
    int level = 0;
    bool zeroSize = false;
    bool summaryOnly = false;
    // node is not linked into the tree yet (the parallel walk links it when
    // its listing is done): no other thread can reach it, so its files are
    // added without the lock flag whatever the walk's.
    bool unlinked = false;
    // The folder lies on a pseudo file system (an analysis of /proc or /sys):
    // the links found in it are never entered. Only a walk that starts there
    // lists such folders; a link or mount point leads to another file system.
    bool onPseudoFs = false;
    // The folder is a link target or lies below one: its subfolders are asked
    // of the bound too (CLinkBound::EnterBelowLink).
    bool belowLink = false;
};

// What opening a folder that was listed can answer when it is gone since: it
// was removed or moved away, or something else (a file, a link) took its name.
inline bool IsGoneError(int err) {
    return err == ENOENT || err == ENOTDIR || err == ELOOP;
}

template <class P> class CWalkSteps {
public:
    // filter: the prepared scan filter of a filtered walk (else unused).
    CWalkSteps(CAnalyContext& context, int lockFlag, const CPreparedFilter* filter)
        : m_Context(context), m_LockFlag(lockFlag), m_Filter(filter),
          m_ClusterSize(context.m_ClusterSize > 0 ? uint32_t(context.m_ClusterSize) : 0) {}

    CAnalyContext& Context() const { return m_Context; }
    bool Cancelled() const { return m_Context.IsCancelled(); }

    // How a folder at level is walked.
    FolderMode Decide(int level) const {
        if constexpr (P::kReanalyze) {
            return FolderMode::Listed;
        } else {
            const int limit = m_Context.m_AnalyCount;
            if (limit <= 0 || level < limit)
                return FolderMode::Listed;
            return m_Context.m_AnalySum ? FolderMode::SummaryOnly : FolderMode::NotListed;
        }
    }

    // Whether a listed record of the folder parent may be entered at all,
    // before it is opened: a pseudo file system is never entered (its mount
    // point stays an empty reparse folder), nor a link found on one, nor a
    // folder at the deepest level (counted as left out). The cycle guard is
    // the driver's, which knows the folders on the current path; the bound
    // on links and mount points (EnterFolder) needs the folder open.
    bool MayEnter(const CFolderData& record, const CListedFolder& parent, int level) {
        if (record.m_PseudoFs || (record.m_Link && parent.onPseudoFs))
            return false;
        if (level >= kMaxLevel) {
            CountUnlisted();
            return false;
        }
        return true;
    }

    // The bound on a subfolder that is open as fd (child: its listed folder):
    // whether the walk goes in (CLinkBound). A link or a mount point is
    // always asked, and one the bound could not place is counted as left out;
    // a plain folder only below a link target.
    bool EnterFolder(CLinkBound& bound, const CFolderData& record, const CListedFolder& child, int fd) {
        CLinkBound::Verdict v = CLinkBound::Verdict::Enter;
        if (record.m_ReparsePoint)
            v = record.m_Link ? bound.EnterLink(fd) : bound.EnterMountPoint(record.m_Dev, record.m_Ino);
        else if (child.belowLink)
            v = bound.EnterBelowLink(record.m_Dev, record.m_Ino);
        if (v == CLinkBound::Verdict::Failed)
            CountUnlisted();
        return v == CLinkBound::Verdict::Enter;
    }

    // The listed folder of a record of parent.
    static CListedFolder ChildOf(const CListedFolder& parent, const CFolderData& record, int level,
                                 FolderMode mode) {
        CListedFolder child;
        child.level = level;
        child.summaryOnly = mode == FolderMode::SummaryOnly;
        child.zeroSize = record.m_ZeroSize != 0;
        child.onPseudoFs = parent.onPseudoFs && !record.m_ReparsePoint;
        child.belowLink = parent.belowLink || record.m_Link;
        return child;
    }

    // The node of a pending record, linked into parent and counted in every
    // ancestor. The owner comes from the listing's uid of the entry itself,
    // which is what a look-up by path would read, without a second stat.
    CItemFolder* CreateNode(const CFolderData& record, CItemFolder* parent, int level) {
        const model::CFolderTimes times{record.m_LastWriteTime, record.m_CreationTime,
                                        record.m_LastAccessTime};
        const int flags = level | (record.m_ReparsePoint ? FOLDERFLAG_REPARSE : 0);
        auto* node = new CItemFolder(m_LockFlag, std::string_view(record.m_Name), m_Context.m_Root, flags,
                                     &times, parent);
        if constexpr (P::kOwner)
            node->SetOwnerId(model::OwnerIdOfUid(record.m_Uid));
        return node;
    }

    // Lists the open folder dir: creates (or counts) its files under
    // folder.node and appends a record for each subfolder that the walk will
    // enter to pending, in listing order. path: the folder's full path, read by
    // the exclusion test only. Stops after the entry in hand once the walk is
    // cancelled. A folder whose listing broke off, or some of whose entries
    // could not be read, is counted as left out.
    void ListFolder(platform::CDirectory& dir, const CListedFolder& folder, std::string_view path,
                    std::vector<CFolderData>& pending) {
        bool incomplete = false, cut = false, sized = false;
        const char* name;
        unsigned char type;
        int rc;
        while ((rc = dir.NextName(name, type)) == 1) {
            if (!sized) {
                sized = true;
                ReserveFiles(folder, dir.BufferedNonFolders() + (type != DT_DIR ? 1 : 0));
            }
            bool tested = false;
            if (PassesBeforeStat(path, name, type, tested)) {
                const int err = platform::StatEntry(dir.Fd(), name, dir.Dev(), m_Entry);
                incomplete |= TakeEntry(err, m_Entry, tested, folder, path, pending);
            }
            if (Cancelled()) {
                cut = true;
                break;
            }
        }
        if (rc < 0)
            incomplete = true;
        if (incomplete)
            CountUnlisted();
        if (incomplete || cut)
            MarkUnlisted(folder.node);
    }

    // Room for that many more files, or subfolders, in folder's lists,
    // which otherwise grow by doubling: copied several times over, and up to
    // twice the size they need. Throws as their growth would without the
    // memory. No room for files in a filtered walk, which may keep few of
    // them, and none at all in a folder that keeps nothing.
    void ReserveFiles(const CListedFolder& folder, size_t files) {
        if constexpr (!P::kFilter)
            Reserve(folder, &CItemFolder::m_Files, files);
    }
    void ReserveFolders(const CListedFolder& folder, size_t folders) {
        Reserve(folder, &CItemFolder::m_Folders, folders);
    }

    // ListFolder in its three steps, for a walk that stats the entries of a
    // big folder on several threads: for each name in listing order
    // PassesBeforeStat; then StatEntry of those that passed, on any thread;
    // then TakeEntry of each, in listing order again, on one thread.
    //
    // False when the entry is a real folder (known from getdents alone) that
    // the exclusion test refuses: it is not even statted. tested: the test ran.
    bool PassesBeforeStat(std::string_view path, const char* name, unsigned char type, bool& tested) {
        tested = false;
        if constexpr (P::kExclude) {
            if (type == DT_DIR) {
                tested = true;
                return ExcludeAllows(path, name);
            }
        }
        return true;
    }
    // The statted entry (err: what StatEntry returned) becomes a file of
    // folder, or a record in pending. True when it could not be read (it is
    // missing from the listing; one that is gone since it was listed is not).
    bool TakeEntry(int err, const platform::CFindData& entry, bool tested, const CListedFolder& folder,
                   std::string_view path, std::vector<CFolderData>& pending) {
        if (err)
            return err != ENOENT;
        if (entry.isFolder) {
            if (tested || !P::kExclude || ExcludeAllows(path, entry.name.c_str()))
                pending.emplace_back(entry, m_Context.m_Root, m_Context.m_NoJunkPoint, folder.zeroSize,
                                     P::kCountOnly ? nullptr : &m_Times);
        } else {
            File(entry, folder);
        }
        return false;
    }

    // After child's whole subtree is finished: the empty-folder rule, else the
    // summary rule. child is null for a folder beyond the limit without the
    // summary, which always stays.
    void FinishChild(CItemFolder* parent, CItemFolder* child, bool parentSummaryOnly) {
        if constexpr (P::kCountOnly) {
            return;
        } else {
            if (!child)
                return;
            const bool noFiles = !P::kReanalyze && m_Context.m_NoEmptyFolder &&
                                 child->m_FileCount.load(std::memory_order_relaxed) == 0;
            // What the child's mark said of it now holds for the parent,
            // which is all that is left of it.
            if ((noFiles || parentSummaryOnly) && !child->IsListed())
                MarkUnlisted(parent);
            if (noFiles) {
                // It holds no file, so no size either: only its folders leave the totals.
                parent->SubtractTotals(m_LockFlag, child->m_FolderCount.load(std::memory_order_relaxed) + 1,
                                       0, child->m_Size.load(std::memory_order_relaxed),
                                       child->m_DiskSize.load(std::memory_order_relaxed));
                Unlink(parent, child);
                delete child;
            } else if (parentSummaryOnly) {
                Unlink(parent, child); // its totals stay in every ancestor
                delete child;
            }
        }
    }

    void CountUnlisted() { m_Context.m_UnlistedFolders.fetch_add(1, std::memory_order_relaxed); }

    // The walk does not know all that node holds (FOLDERFLAG_UNLISTED): it was
    // not listed, or not all of it, or some subfolders of it were left out.
    // In a parallel walk other tasks may append to a linked node meanwhile:
    // its own lock guards the change. A count pass has no node (null).
    void MarkUnlisted(CItemFolder* node) {
        if (!node)
            return;
        if (m_LockFlag) {
            std::lock_guard<model::CFolderLock> guard(node->m_Lock);
            node->m_Flags |= FOLDERFLAG_UNLISTED;
        } else {
            node->m_Flags |= FOLDERFLAG_UNLISTED;
        }
    }

    // A subfolder that was gone when the walk came to open it: its node
    // (linked into parent and counted in every ancestor) leaves the tree
    // again, as a file that is gone before its statx never enters it.
    void Vanished(CItemFolder* parent, CItemFolder* child) {
        if (!child)
            return;
        parent->SubtractTotals(m_LockFlag, 1, 0, 0, 0);
        Unlink(parent, child);
        delete child;
    }

private:
    template <class List> void Reserve(const CListedFolder& folder, List CItemFolder::*list, size_t n) {
        if constexpr (!P::kCountOnly) {
            if (!folder.node || folder.summaryOnly || n == 0)
                return;
            std::vector<typename List::value_type>& v = folder.node->*list;
            if (m_LockFlag && !folder.unlinked) {
                std::lock_guard<model::CFolderLock> guard(folder.node->m_Lock);
                v.reserve(v.size() + n);
            } else {
                v.reserve(v.size() + n);
            }
        }
    }

    void File(const platform::CFindData& fd, const CListedFolder& folder) {
        const uint64_t size = folder.zeroSize ? 0 : fd.size;
        COleDateTime times[3];
        bool haveTimes = false;
        if constexpr (P::kFilter) {
            if (!m_Filter->MatchesName(fd.name))
                return;
            if (m_Filter->NeedsTimes()) {
                ConvertTimes(fd, times);
                haveTimes = true;
            }
            if (!m_Filter->MatchesBounds(times, size))
                return;
        }
        if constexpr (P::kCountOnly) {
            if (m_LockFlag)
                m_Context.m_TotalFiles.fetch_add(1, std::memory_order_relaxed);
            else
                m_Context.m_TotalFiles.store(m_Context.m_TotalFiles.load(std::memory_order_relaxed) + 1,
                                             std::memory_order_relaxed);
        } else if (folder.summaryOnly) {
            // Only its totals are wanted: a node on the stack, never linked, no times.
            CItemFile counted;
            counted.m_Size = size;
            counted.ComputeDiskSize(m_ClusterSize, fd.hasAllocated ? int64_t(fd.allocated) : -1);
            folder.node->AddFileTotals(folder.unlinked ? 0 : m_LockFlag, &counted);
        } else {
            if (!haveTimes)
                ConvertTimes(fd, times);
            const model::CFolderTimes t{times[0], times[1], times[2]};
            const int lockFlag = folder.unlinked ? 0 : m_LockFlag;
            // The constructors that take converted times: the same node as the
            // plain ones build, with the times from the cache.
            if constexpr (P::kOwner)
                new CItemFile(lockFlag, fd, folder.node, t, size, m_ClusterSize, m_Context.m_Server);
            else
                new CItemFile(lockFlag, fd, folder.node, t, size, m_ClusterSize);
        }
    }

    void ConvertTimes(const platform::CFindData& fd, COleDateTime times[3]) { m_Times.Convert(fd, times); }

    bool ExcludeAllows(std::string_view path, const char* name) {
        m_Scratch.assign(path);
        if (m_Scratch.empty() || m_Scratch.back() != '/')
            m_Scratch += '/';
        m_Scratch += name;
        if (m_LockFlag) {
            std::lock_guard<std::mutex> guard(m_Context.m_Lock);
            return m_Context.m_Exclude.CheckFolder(std::string_view(m_Scratch));
        }
        return m_Context.m_Exclude.CheckFolder(std::string_view(m_Scratch));
    }

    void Unlink(CItemFolder* parent, CItemFolder* child) {
        auto erase = [&] {
            // The child is usually the newest subfolder: search from the end.
            auto& folders = parent->m_Folders;
            const auto it = std::find(folders.rbegin(), folders.rend(), child);
            if (it != folders.rend())
                folders.erase(std::next(it).base());
        };
        if (m_LockFlag) {
            std::lock_guard<model::CFolderLock> guard(parent->m_Lock);
            erase();
        } else {
            erase();
        }
    }

    CAnalyContext& m_Context;
    const int m_LockFlag;
    const CPreparedFilter* const m_Filter;
    const uint32_t m_ClusterSize;
    CLocalTimeSet m_Times;
    platform::CFindData m_Entry; // reused for every entry: keeps its name's capacity
    std::string m_Scratch;
};

} // namespace scan
