#pragma once
// The context of one scan (options, targets, counters, cancel flag), the
// record of a subfolder found and not yet entered, and two small helpers that
// classify and convert listing entries.
#include "scan/Exclude.h"

#include "platform/DirectoryListing.h"
#include "platform/OleDateTime.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CItemRoot;
class CItemFolder;
class QObject;

namespace scan {
struct CLocalTimeSet;
}

// One per scan, owned by its creator (a progress dialog or the unattended
// run), which fills every option before the scan starts and frees it after the
// scan thread has ended. The walks only read it, except for the counters, the
// exclusion set and the cancel flag.
class CAnalyContext {
public:
    explicit CAnalyContext(const QString& startPath);
    ~CAnalyContext();
    CAnalyContext(const CAnalyContext&) = delete;
    CAnalyContext& operator=(const CAnalyContext&) = delete;

    int m_AnalyCount = 0;    // level limit below the start folder; 0 (or less) = none
    int m_AnalySum = 0;      // folders at the limit still receive their whole subtree's totals
    int m_NoJunkPoint = 0;   // files below a link or mount point count with size 0
    int m_Owner = 0;         // record owners (only where the volume keeps them)
    int m_NoEmptyFolder = 0; // drop every folder whose subtree holds no file
    int m_Reanalyze = 0;     // re-analysis of m_StartFolder instead of a new analysis
    // The process's scan filter (g_ScanFilter) applies when it is on; the
    // unattended run, whose options come from the switches alone, clears it.
    int m_UseScanFilter = 1;
    // Files the count pass found; the progress dialog reads it at any time.
    std::atomic<int> m_TotalFiles{0};
    QObject* m_ProgressDlg = nullptr; // receives the controller's messages
    // The cancel event: set once by the cancel button, polled by every walk.
    std::atomic<bool> m_CancelEvent{false};
    QString m_StartPath;         // plain path of the start folder, no trailing "/" (except "/")
    CExclude m_Exclude;          // built for the scan root by the creator
    CItemRoot* m_Root = nullptr; // receives the nodes; not owned
    CItemFolder* m_StartFolder =
        nullptr;           // root folder of a new analysis, or the re-analysed folder; not owned
    int m_ClusterSize = 0; // f_frsize of the start folder's volume, 0 when unknown
    QString m_Server;      // server of a network mount, for owner look-ups
    // Serialises the exclusion tests of a parallel walk (CExclude has no lock).
    // The file total needs none: it is atomic.
    std::mutex m_Lock;
    // Folders the walk had to leave out or could list only in part: the open
    // failed (permissions, vanished), the listing broke off, entries could not
    // be read, or the folder lies at the deepest level a tree can hold. A scan
    // with a non-zero count is not complete, and the progress dialog and the
    // unattended run say so.
    std::atomic<int> m_UnlistedFolders{0};
    // The walk stopped on a failure of its own (an exception in a parallel
    // task, such as an allocation failure) rather than completing or being
    // cancelled by the user. It also sets the cancel flag, so that every task
    // stops; the partial tree is consistent, as after a cancel.
    std::atomic<bool> m_Failed{false};

    void Cancel() {
        m_CancelEvent.store(true, std::memory_order_relaxed);
        m_CancelEvent.notify_all();
    }
    void ResetCancel() { m_CancelEvent.store(false, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_CancelEvent.load(std::memory_order_relaxed); }
};

// What the creator of a scan decided: the progress dialog from the settings
// (with the level limit, summary and owners of a command-line target), the
// unattended run from the switches alone.
struct CScanOptions {
    int m_AnalyCount = 0;
    int m_AnalySum = 0;
    int m_NoJunkPoint = 0;
    int m_NoEmptyFolder = 0;
    bool m_Owner = false;         // asked for; recorded only where the volume keeps owners
    bool m_Exclude = false;       // exclude m_ExcludeFolders; else nothing is excluded
    QStringList m_ExcludeFolders; // the settings' form: "1" (or "0": off), then the folder
    bool m_ScanFilter = false;    // the process's scan filter applies when it is on
};

// The parts of PrepareScanContext.
enum : unsigned {
    SCANPREP_OPTIONS = 1,    // the options, owners and their server, the scan filter
    SCANPREP_EXCLUSIONS = 2, // the exclusion set, built for the start path
    SCANPREP_VOLUME = 4,     // the cluster size: statvfs, which can block on a dead network mount
    SCANPREP_ALL = 7,
};

// Fills a context made for its start path, whose creator sets the targets
// (m_Root, m_StartFolder, m_Reanalyze, m_ProgressDlg), with what options
// decide. The one preparation of every scan: its creator prepares the options
// and the exclusions (the progress dialog on the UI thread, the unattended run
// on its worker) and leaves the volume to the scan sequence
// (scan/ScanSequence.h), which also builds the exclusions again after a count
// pass (that pass uses the set up).
void PrepareScanContext(CAnalyContext& context, const CScanOptions& options, unsigned parts = SCANPREP_ALL);

// A subfolder that a walk found in a listing and will enter later, with what
// the listing knew about it, so that entering it needs no other look-up.
// Records live in a walk's vector of pending subfolders, in listing order.
struct CFolderData {
    // root: the analysis being built; noJunkPoint: links count as size 0;
    // parentZeroSize: the listed folder's own zero-size flag; times: converts
    // the three time stamps (null in a count pass, which needs none).
    CFolderData(const platform::CFindData& entry, CItemRoot* root, int noJunkPoint, int parentZeroSize,
                scan::CLocalTimeSet* times);

    // The entry's name (bytes). Not the full path: pending records live as
    // long as their folder is being walked, and full paths would make a deep
    // walk's memory grow with the square of its depth. The walk knows the
    // parent's path.
    std::string m_Name;
    CItemRoot* m_Root = nullptr;
    COleDateTime m_LastWriteTime; // local times of the entry itself (a link's own)
    COleDateTime m_CreationTime;
    COleDateTime m_LastAccessTime;
    int m_ZeroSize = 0;     // every file in it and below counts as size 0
    int m_ReparsePoint = 0; // a link to a folder, or a mount point
    // The folder it leads to (the target of a link), for opening it and for
    // the cycle guard; the entry's own owner; how to open it.
    uint64_t m_Dev = 0;
    uint64_t m_Ino = 0;
    uint32_t m_Uid = 0;
    bool m_Link = false;     // open it following the link
    bool m_PseudoFs = false; // proc, sysfs, ...: never entered
    // The folder's own size (its listing's size on disk; a link's own size),
    // which tells the parallel walk a folder with very many entries before it
    // lists it.
    uint64_t m_ListingSize = 0;
};

// Whether the folder at path counts as a reparse point when a walk starts in
// it: a symbolic link always; a mount point only when mountPointCounts. A new
// analysis passes false: its start folder is what the user chose to scan, often
// a volume's mount point, which is a drive's root and not a link into it. A
// re-analysis of a folder inside a tree passes true, as the walk that found it did.
bool IsReparseStartFolder(const std::string& path, bool mountPointCounts);
