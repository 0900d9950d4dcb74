#pragma once
// The parallel walk: the steps of WalkSteps.h driven by one oneTBB
// parallel_for_each whose work items are folders still to be walked.
//
// Work. The start folder is listed first, on the calling thread, with the lock
// flag off (no task exists yet). Every folder found becomes an item of the
// loop; the task that takes an item creates the folder's node, lists the
// folder, links the node into its parent and feeds the folder's subfolders to
// the same loop. So a folder's subfolders are walked at the same time on
// several threads, each folder's own listing stays in one task, and no task
// waits for another: the loop is flat, whatever the depth of the tree, so
// the tasks' stack does not grow with it. A folder whose subtree is finished
// (its last subfolder counted itself off) is handed to the rules that need a
// finished child (empty-folder removal, summary), on whichever thread
// finished it last. The one exception to "one folder, one task": a folder
// whose listing is very large has the statx calls of its entries spread over
// the loop (Listing below), and the files are then created in listing order
// by the task that finished the last of them.
//
// Totals. A node is created unlinked and its listing's files are added to it
// alone; only when the listing is done is it appended to its parent's
// subfolders (under the parent's lock: siblings append there at the same
// time) and are its totals added to every ancestor, once per folder rather
// than once per file. The top folders' totals, which every task changes, are
// therefore touched a few times per folder, not per file.
//
// Descriptors. A folder keeps its descriptor, once listed, until all its
// subfolders have opened theirs relative to it. At most a budget of them
// (from RLIMIT_NOFILE) are kept at a time; a folder listed when the budget is
// spent gives its descriptor back at once, and its subfolders open it again
// through a checked chain from the nearest folder above that kept one
// (CheckedChain.h), as the serial walk does below its anchors.
//
// Cycles, links and depth: as the serial walk, a link or mount point to a
// folder on its own chain of ancestors (the folders the task's item descends
// from, and for a re-analysis the tree's folders above the start) is not
// entered, nor one the walk's bound keeps out (LinkBound.h: one bound for all
// tasks, so of two links that race for one target one enters it), and a
// folder at the deepest level a node can hold is not listed. A subfolder
// gone by the time its task opens it is dropped, as in the serial walk, and
// the folders it does not list whole carry the same unlisted mark.
//
// Failures. Nothing a task throws leaves it: the task undoes what it cannot
// finish (a node whose listing broke off keeps the totals of the files it
// holds; a node that cannot be linked is deleted), counts itself off, marks
// the scan failed (m_Failed) and cancels it, so that the other tasks stop as
// after a cancel and the partial tree stays consistent.
#include "scan/AncestorIds.h"
#include "scan/CheckedChain.h"
#include "scan/WalkSteps.h"

#include "model/FolderLock.h"

// Qt's "emit" keyword macro would break oneTBB's headers (which have an
// emit() of their own) in any file that includes Qt first.
#pragma push_macro("emit")
#undef emit
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for_each.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace scan {

// The stack of the loop's worker threads, set explicitly rather than left to
// the library's default (4 MiB on 64-bit). Tasks do not nest, so a task needs
// the same few tens of KiB at any depth of tree; the rest is headroom for
// what runs inside a task on behalf of others (the NSS modules behind an
// owner look-up). 2 MiB is a judgement that leaves ample room, not a
// measured bound.
// oneTBB applies it only to workers created after it is set, so the first
// parallel walk sets it before its loop, and a program whose other parts
// may run oneTBB loops first calls EnsureWorkerStackSize at start-up.
constexpr size_t kWorkerStackBytes = size_t(2) << 20;
void EnsureWorkerStackSize();

// For a process that ends right after: hands the node pool's pages back on
// every worker at once, which is quicker than the exit's teardown of them on
// one thread. No node may be read afterwards (they read as zeros).
void GiveBackNodePoolBeforeExit();

// How many listed folders may keep their descriptor at once: a quarter of the
// soft RLIMIT_NOFILE less what the workers hold while they list (four each),
// between 8 and 4096.
int ParallelFdBudget();

// Links node, whose own listing is done and which has no subfolders yet, into
// parent: appended to parent's subfolders under parent's lock, then its totals
// (itself as one folder, and its files) added to parent and every ancestor.
// False when the append failed: then nothing changed and node is still the
// caller's.
bool AttachListedFolder(CItemFolder* parent, CItemFolder* node) noexcept;

// A listing that broke off on an exception may have counted a file that its
// folder's list lacks (a file's totals are added before it is appended):
// takes what node's files do not account for off node and every ancestor.
// Only for a node without subfolders yet, whose files are not counts only.
void ForgetFilesNotListed(int lockFlag, CItemFolder* node) noexcept;

template <class P> class CParallelWalk {
public:
    using Policy = P;

    CParallelWalk(CAnalyContext& context, const CPreparedFilter* filter)
        : m_Context(context), m_Filter(filter), m_StartSteps(context, 0, filter),
          m_Shared(context, 1, filter) {}

    // As CSerialWalk::SetAncestors.
    void SetAncestors(std::vector<std::pair<uint64_t, uint64_t>> ancestors) {
        m_Ancestors.Set(std::move(ancestors));
    }
    // As CSerialWalk::Bound: one bound for every task of the walk.
    CLinkBound& Bound() { return m_Bound; }

    // Lists the folder open in dir as start (path: its full path) and then
    // walks every subfolder below it in parallel; returns when all are done.
    // The start folder itself is never removed.
    void Run(platform::CDirectory& dir, const std::string& path, const CListedFolder& start) {
        EnsureWorkerStackSize();
        std::unique_ptr<Folder> root;
        try {
            root = std::make_unique<Folder>();
            root->walk = this;
            root->listed = start;
            root->dev = dir.Dev();
            root->ino = dir.Ino();
            if constexpr (P::kExclude)
                root->path = path;
            m_StartPath = path;
            m_StartSteps.ListFolder(dir, start, path, root->records);
        } catch (...) {
            // As in a task: what the start folder got is kept, nothing below it is walked.
            Fail();
            if (start.node)
                ForgetFilesNotListed(0, start.node);
            return;
        }
        if (root->records.empty())
            return; // no subfolder: no task at all
        m_FdBudget = ParallelFdBudget();
        root->fd = dir.Detach();
        root->keptFd = true;
        m_KeptFds.store(1, std::memory_order_relaxed);
        Publish(*root);
        // One seed item that feeds the start folder's subfolders: the loop
        // then hands out every item through its feeder alone.
        const Item seed{root.get(), nullptr, kSeed};
        try {
            tbb::parallel_for_each(&seed, &seed + 1, &CParallelWalk::RunItem);
        } catch (...) {
            Fail(); // the loop itself could not run (no memory for its tasks)
        }
        // Every task ended by counting itself off its parent, and the last one
        // off the start folder: this acquire orders all their work before the
        // caller reads the tree.
        (void)root->unfinished.load(std::memory_order_acquire);
    }

private:
    static constexpr uint32_t kSeed = UINT32_MAX;

    // A listed folder whose subfolders are being walked. Lives until the last
    // of them is finished; its ancestors live at least as long.
    struct Folder {
        CParallelWalk* walk = nullptr;
        Folder* parent = nullptr; // null for the start folder
        uint32_t index = 0;       // its record in parent->records
        CListedFolder listed;
        uint64_t dev = 0, ino = 0;
        std::vector<CFolderData> records; // its subfolders; read-only once published
        std::string path;                 // exclusion walks: its full path
        platform::CFolderFd fd;           // closed once every subfolder has opened its own
        bool keptFd = false;
        mutable model::CFolderLock fdLock; // fd against re-opening chains while it is closed
        // Both count the subfolders still to come, plus one held while feeding.
        std::atomic<uint32_t> unopened{0};   // may still need fd
        std::atomic<uint32_t> unfinished{0}; // subtree not finished yet
        std::atomic<bool> published{false};
        std::atomic<int> unreachable{0}; // why it could not be opened again: the rest is left out
    };

    // A folder with very many entries (man1 of a manual holds tens of
    // thousands): its names are read by the task that opened it, their statx
    // calls are spread over the loop in chunks, and the task that finishes the
    // last chunk takes the entries in listing order, as ListFolder would. So
    // one folder does not keep a whole scan waiting for one thread, while its
    // files are still created by one task, in listing order.
    struct Listing {
        CParallelWalk* walk = nullptr;
        Folder* parent = nullptr; // where the folder was found (its record: index)
        uint32_t index = 0;
        CListedFolder child;
        std::string path; // exclusion walks
        platform::CFolderFd fd;
        uint64_t dev = 0;
        std::string names; // NUL-terminated, one after the other
        std::vector<uint32_t> offsets;
        std::vector<uint8_t> tested; // the exclusion test already passed it
        std::vector<platform::CFindData> entries;
        std::vector<int> errors; // StatEntry's result, or kNotStatted
        bool incomplete = false; // the listing broke off
        std::atomic<uint32_t> chunksLeft{0};
        std::atomic<bool> published{false};
    };

    // A subfolder of parent to walk, or a chunk of a listing's entries to stat.
    struct Item {
        Folder* parent;
        Listing* listing;
        uint32_t index;
    };

    // What each thread keeps: the listing steps (their time cache and scratch
    // are not shared), a lister whose buffer is reused, and scratch.
    struct Worker {
        Worker(CAnalyContext& context, const CPreparedFilter* filter) : steps(context, 1, filter) {}
        CWalkSteps<P> steps;
        platform::CDirectory lister;
        std::vector<CFolderData> pending;
        std::string path;
        std::vector<const Folder*> chain;
    };

    static constexpr uint64_t kBigListingBytes = 64 * 1024; // some two thousand entries and more
    static constexpr uint32_t kStatChunk = 256;
    static constexpr int kNotStatted = -1;

    bool Cancelled() const { return m_Context.IsCancelled(); }

    void Fail() {
        m_Context.m_Failed.store(true, std::memory_order_relaxed);
        m_Context.Cancel();
    }

    // oneTBB hands an item to the thread that runs it inside the library,
    // where ThreadSanitizer cannot see the hand-over; this release and the
    // acquire at the start of every task make it visible (they cost nothing
    // on x86, and on other machines no more than the hand-over itself).
    static void Publish(Folder& folder) {
        const uint32_t n = uint32_t(folder.records.size()) + 1;
        folder.unopened.store(n, std::memory_order_relaxed);
        folder.unfinished.store(n, std::memory_order_relaxed);
        folder.published.store(true, std::memory_order_release);
    }

    // The loop's body. Everything it needs comes with the item (the walk
    // through the item's folder or listing): a body with state of its own
    // would be read on every thread before anything orders that read.
    static void RunItem(Item item, tbb::feeder<Item>& feeder) {
        if (item.listing) {
            (void)item.listing->published.load(std::memory_order_acquire);
            item.listing->walk->StatChunk(item.listing, item.index, feeder);
            return;
        }
        (void)item.parent->published.load(std::memory_order_acquire);
        item.parent->walk->Task(item, feeder);
    }

    // This thread's worker, made on its first task; null when it cannot be made.
    Worker* LocalWorker() {
        try {
            // Made here rather than by the container, so that a failure to
            // make one leaves the container's slot empty, not broken.
            std::unique_ptr<Worker>& slot = m_Workers.local();
            if (!slot)
                slot = std::make_unique<Worker>(m_Context, m_Filter);
            return slot.get();
        } catch (...) {
            Fail();
            return nullptr;
        }
    }

    void Task(Item item, tbb::feeder<Item>& feeder) {
        Folder* parent = item.parent;
        if (item.index == kSeed) {
            Feed(parent, feeder);
            return;
        }
        Worker* worker = Cancelled() ? nullptr : LocalWorker();
        if (!worker) {
            // Cancelled (or failed) before it started: no node.
            m_Shared.MarkUnlisted(parent->listed.node);
            GiveBackFd(parent, 1);
            CountOff(parent, 1);
            return;
        }
        Walk(*worker, parent, item.index, feeder);
    }

    // Feeds folder's subfolders to the loop, then gives back the claim held
    // while feeding, and the claims of those it did not feed (after a cancel
    // or a failure they are left out, as in the serial walk).
    void Feed(Folder* folder, tbb::feeder<Item>& feeder) {
        const uint32_t n = uint32_t(folder->records.size());
        const uint32_t left = n - FeedItems(feeder, n, folder, nullptr) + 1;
        if (left > 1)
            m_Shared.MarkUnlisted(folder->listed.node); // subfolders left out after a cancel
        GiveBackFd(folder, left);
        CountOff(folder, left);
    }

    // Feeds the items 0 to n - 1 of folder or listing until the walk is
    // cancelled or the feeder fails; how many it fed.
    uint32_t FeedItems(tbb::feeder<Item>& feeder, uint32_t n, Folder* folder, Listing* listing) {
        uint32_t fed = 0;
        try {
            for (; fed < n && !Cancelled(); ++fed)
                feeder.add(Item{folder, listing, fed});
        } catch (...) {
            Fail();
        }
        return fed;
    }

    void Walk(Worker& w, Folder* parent, uint32_t index, tbb::feeder<Item>& feeder) {
        const CFolderData& record = parent->records[index];
        const int level = parent->listed.level + 1;
        const FolderMode mode = m_Shared.Decide(level);
        CListedFolder child = CWalkSteps<P>::ChildOf(parent->listed, record, level, mode);
        child.unlinked = true;
        if constexpr (!P::kCountOnly) {
            try {
                child.node = m_Shared.CreateNode(record, nullptr, level);
            } catch (...) {
                Fail();
                m_Shared.MarkUnlisted(parent->listed.node);
                GiveBackFd(parent, 1);
                CountOff(parent, 1);
                return;
            }
        }
        if (mode == FolderMode::NotListed) {
            // Stays, empty, and is never removed.
            m_Shared.MarkUnlisted(child.node);
            GiveBackFd(parent, 1);
            Attach(parent, child.node);
            CountOff(parent, 1);
            return;
        }
        if (!m_Shared.MayEnter(record, parent->listed, level) ||
            (record.m_ReparsePoint && OnPath(parent, record))) {
            m_Shared.MarkUnlisted(child.node);
            GiveBackFd(parent, 1);
            Finish(parent, Attach(parent, child.node));
            return;
        }

        int err = 0;
        bool stays = false;
        try {
            err = Open(w, parent, record);
            if (err == 0)
                stays = !m_Shared.EnterFolder(m_Bound, record, child, w.lister.Fd());
            if (err == 0 && !stays && P::kExclude) {
                w.path.assign(parent->path);
                if (w.path.empty() || w.path.back() != '/')
                    w.path += '/';
                w.path += record.m_Name;
            }
        } catch (...) {
            Fail(); // no memory for the chain that re-opens parent, or for the path
            err = -1;
        }
        GiveBackFd(parent, 1);
        if (err != 0 && IsGoneError(err < 0 ? -err : err)) {
            // Gone since its parent was listed (or the parent itself is): the
            // node, never linked, is dropped; nothing counted it yet.
            delete child.node;
            Finish(parent, nullptr);
            return;
        }
        if (stays) {
            w.lister.Close();
            m_Shared.MarkUnlisted(child.node);
            Finish(parent, Attach(parent, child.node));
            return;
        }
        if (err > 0)
            m_Shared.CountUnlisted();
        bool listed = false;
        w.pending.clear();
        if (err == 0) {
            if (record.m_ListingSize >= kBigListingBytes) {
                StartBigListing(w, parent, index, child, feeder);
                return;
            }
            try {
                listed = true;
                w.steps.ListFolder(w.lister, child, w.path, w.pending);
            } catch (...) {
                Fail();
                listed = false;
            }
        }
        Continue(parent, index, child, listed, w.lister.Detach(), w.pending, w.path, feeder);
    }

    // The folder of child is listed (or could not be, or only in part: not
    // listed): its node is linked into parent, and its subfolders are walked
    // next, or it is finished at once.
    void Continue(Folder* parent, uint32_t index, const CListedFolder& child, bool listed,
                  platform::CFolderFd fd, std::vector<CFolderData>& pending, const std::string& path,
                  tbb::feeder<Item>& feeder) {
        if (!listed) {
            // What it found is kept, its subfolders are left out.
            if (child.node && !child.summaryOnly)
                ForgetFilesNotListed(0, child.node);
            m_Shared.MarkUnlisted(child.node);
            pending.clear();
        }
        try {
            m_Shared.ReserveFolders(child, pending.size()); // child.node is not linked yet
        } catch (...) {
            Fail();
            pending.clear();
        }
        CItemFolder* node = Attach(parent, child.node);
        if (pending.empty() || (child.node && !node)) {
            pending.clear();
            Finish(parent, node);
            return;
        }
        Folder* folder = nullptr;
        try {
            folder = new Folder;
            if constexpr (P::kExclude)
                folder->path = path;
            folder->records = std::move(pending);
        } catch (...) {
            Fail();
            delete folder;
            pending.clear();
            Finish(parent, node);
            return;
        }
        pending.clear();
        const CFolderData& record = parent->records[index];
        folder->walk = this;
        folder->parent = parent;
        folder->index = index;
        folder->listed = child;
        folder->listed.node = node;
        folder->listed.unlinked = false;
        folder->dev = record.m_Dev;
        folder->ino = record.m_Ino;
        if (m_KeptFds.fetch_add(1, std::memory_order_relaxed) < m_FdBudget) {
            folder->fd = std::move(fd);
            folder->keptFd = true;
        } else {
            m_KeptFds.fetch_sub(1, std::memory_order_relaxed);
        }
        Publish(*folder);
        Feed(folder, feeder);
    }

    // Reads the names of the folder open in w.lister and hands their statx
    // calls to the loop in chunks.
    void StartBigListing(Worker& w, Folder* parent, uint32_t index, const CListedFolder& child,
                         tbb::feeder<Item>& feeder) {
        std::unique_ptr<Listing> l;
        try {
            l = std::make_unique<Listing>();
            l->walk = this;
            l->parent = parent;
            l->index = index;
            l->child = child;
            if constexpr (P::kExclude)
                l->path = w.path;
            l->dev = w.lister.Dev();
            const char* name;
            unsigned char type;
            int rc;
            while ((rc = w.lister.NextName(name, type)) == 1) {
                bool tested = false;
                if (w.steps.PassesBeforeStat(w.path, name, type, tested)) {
                    l->offsets.push_back(uint32_t(l->names.size()));
                    l->names.append(name, std::strlen(name) + 1);
                    l->tested.push_back(tested);
                }
                if (Cancelled())
                    break;
            }
            l->incomplete = rc < 0;
            l->entries.resize(l->offsets.size());
            l->errors.assign(l->offsets.size(), kNotStatted);
        } catch (...) {
            Fail();
            Continue(parent, index, child, false, w.lister.Detach(), w.pending, w.path, feeder);
            return;
        }
        l->fd = w.lister.Detach();
        const uint32_t n = uint32_t(l->offsets.size());
        const uint32_t chunks = (n + kStatChunk - 1) / kStatChunk;
        l->chunksLeft.store(chunks + 1, std::memory_order_relaxed); // one held while feeding
        l->published.store(true, std::memory_order_release);
        Listing* listing = l.release();
        const uint32_t fed = FeedItems(feeder, chunks, nullptr, listing);
        // Chunks not fed are not statted (kNotStatted): their entries are left out.
        if (listing->chunksLeft.fetch_sub(chunks - fed + 1, std::memory_order_acq_rel) == chunks - fed + 1)
            FinishBigListing(listing, feeder);
    }

    void StatChunk(Listing* l, uint32_t chunk, tbb::feeder<Item>& feeder) {
        const uint32_t begin = chunk * kStatChunk;
        const uint32_t end = std::min<uint32_t>(uint32_t(l->offsets.size()), begin + kStatChunk);
        for (uint32_t i = begin; i < end && !Cancelled(); ++i) {
            try {
                l->errors[i] =
                    platform::StatEntry(l->fd.Fd(), l->names.data() + l->offsets[i], l->dev, l->entries[i]);
            } catch (...) {
                Fail(); // no memory for the entry's name
            }
        }
        if (l->chunksLeft.fetch_sub(1, std::memory_order_acq_rel) == 1)
            FinishBigListing(l, feeder);
    }

    // Every chunk is statted: the entries become files and records in listing order.
    void FinishBigListing(Listing* listing, tbb::feeder<Item>& feeder) {
        const std::unique_ptr<Listing> l(listing);
        std::vector<CFolderData> pending;
        bool listed = false;
        bool incomplete = l->incomplete, cut = false;
        if (Worker* w = LocalWorker()) {
            try {
                listed = true;
                size_t files = 0;
                for (size_t i = 0; i < l->entries.size(); ++i)
                    files += l->errors[i] == 0 && !l->entries[i].isFolder;
                w->steps.ReserveFiles(l->child, files);
                for (size_t i = 0; i < l->entries.size() && !cut; ++i) {
                    if (l->errors[i] == kNotStatted) {
                        cut = true; // cancelled, or failed: the rest is left out
                        break;
                    }
                    incomplete |= w->steps.TakeEntry(l->errors[i], l->entries[i], l->tested[i], l->child,
                                                     l->path, pending);
                    cut = Cancelled() && i + 1 < l->entries.size();
                }
            } catch (...) {
                Fail();
                listed = false;
            }
        }
        if (incomplete)
            m_Shared.CountUnlisted();
        if (incomplete || cut)
            m_Shared.MarkUnlisted(l->child.node);
        Continue(l->parent, l->index, l->child, listed, std::move(l->fd), pending, l->path, feeder);
    }

    // Opens record's folder into w.lister, relative to parent's descriptor
    // (the caller still holds its claim on it) or to parent opened again.
    // 0; an errno value; minus an errno value when parent cannot be reached
    // any more (counted once per folder as left out, unless it is gone).
    int Open(Worker& w, Folder* parent, const CFolderData& record) {
        int parentFd = parent->fd.Fd();
        platform::CFolderFd chain;
        if (parentFd < 0) {
            if (const int gone = parent->unreachable.load(std::memory_order_relaxed))
                return -gone;
            if (const int err = Reopen(w, parent, chain)) {
                const int why = err > 0 ? err : EIO;
                if (parent->unreachable.exchange(why, std::memory_order_relaxed) == 0) {
                    m_Shared.MarkUnlisted(parent->listed.node); // the rest of it is left out
                    if (!IsGoneError(why))
                        m_Shared.CountUnlisted();
                }
                return -why;
            }
            parentFd = chain.Fd();
        }
        return w.lister.OpenAtKnown(parentFd, record.m_Name.c_str(), record.m_Link, record.m_Dev,
                                    record.m_Ino);
    }

    // Opens target (O_PATH) through the chain from the nearest folder above it
    // that still keeps its descriptor, or from the start folder's path.
    int Reopen(Worker& w, const Folder* target, platform::CFolderFd& out) {
        w.chain.clear();
        for (const Folder* f = target;;) {
            w.chain.push_back(f);
            const Folder* anchor = f->parent;
            if (!anchor)
                break;
            std::lock_guard<model::CFolderLock> guard(anchor->fdLock);
            if (anchor->fd.IsOpen())
                return OpenChain(anchor->fd.Fd(), w.chain, out);
            f = anchor;
        }
        // The chain ends with the start folder, which only its path leads to.
        const Folder* start = w.chain.back();
        w.chain.pop_back();
        const int fd = platform::OpenLongPath(m_StartPath, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return -fd;
        const platform::CFolderFd opened(fd);
        platform::CFolderFd checked;
        if (const int err = checked.OpenAt(opened.Fd(), ".", false, start->dev, start->ino))
            return err;
        if (w.chain.empty()) {
            out = std::move(checked);
            return 0;
        }
        return OpenChain(checked.Fd(), w.chain, out);
    }

    // chain: the folders to open, deepest first.
    static int OpenChain(int anchorFd, const std::vector<const Folder*>& chain, platform::CFolderFd& out) {
        const size_t n = chain.size();
        return OpenCheckedChain(
            anchorFd, n,
            [&](size_t i) {
                const Folder* f = chain[n - 1 - i];
                const CFolderData& r = f->parent->records[f->index];
                return CChainStep{r.m_Name.c_str(), r.m_Link, f->dev, f->ino};
            },
            out);
    }

    bool OnPath(const Folder* parent, const CFolderData& record) const {
        for (const Folder* f = parent; f; f = f->parent)
            if (f->dev == record.m_Dev && f->ino == record.m_Ino)
                return true;
        return m_Ancestors.Contains(record.m_Dev, record.m_Ino);
    }

    // Links node into parent's node; the linked node, or null when there is
    // none (a count) or it could not be linked (then it is deleted).
    CItemFolder* Attach(Folder* parent, CItemFolder* node) {
        if (!node)
            return nullptr;
        if (AttachListedFolder(parent->listed.node, node))
            return node;
        delete node;
        Fail();
        return nullptr;
    }

    // The claims of k subfolders on folder's descriptor end: the last one closes it.
    void GiveBackFd(Folder* folder, uint32_t k) {
        if (folder->unopened.fetch_sub(k, std::memory_order_acq_rel) != k)
            return;
        std::lock_guard<model::CFolderLock> guard(folder->fdLock);
        if (folder->keptFd) {
            folder->fd.Close();
            folder->keptFd = false;
            m_KeptFds.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    // child's subtree is finished: the rules for a finished child, then
    // child counts itself off parent.
    void Finish(Folder* parent, CItemFolder* child) {
        m_Shared.FinishChild(parent->listed.node, child, parent->listed.summaryOnly);
        CountOff(parent, 1);
    }

    // k subfolders of folder are finished. When they were the last, folder's
    // subtree is finished too: it is handed to its own parent's rules and
    // counts itself off there, and so on up. The start folder stays for Run.
    void CountOff(Folder* folder, uint32_t k) {
        while (folder->unfinished.fetch_sub(k, std::memory_order_acq_rel) == k) {
            Folder* up = folder->parent;
            if (!up)
                return;
            CItemFolder* node = folder->listed.node;
            delete folder;
            m_Shared.FinishChild(up->listed.node, node, up->listed.summaryOnly);
            folder = up;
            k = 1;
        }
    }

    CAnalyContext& m_Context;
    const CPreparedFilter* const m_Filter;
    CWalkSteps<P> m_StartSteps; // the start folder's listing, before any task: lock flag off
    // Steps that keep no state of their own (Decide, MayEnter, CreateNode,
    // FinishChild, CountUnlisted), shared by all tasks; lock flag on.
    CWalkSteps<P> m_Shared;
    tbb::enumerable_thread_specific<std::unique_ptr<Worker>> m_Workers;
    CAncestorIds m_Ancestors;
    CLinkBound m_Bound;
    std::string m_StartPath;
    int m_FdBudget = 0;
    std::atomic<int> m_KeptFds{0};
};

} // namespace scan

// The parallel walkers by their family names, as the serial ones.
template <bool Exclude>
using ScanFolderTreeParallel = scan::CParallelWalk<scan::WalkPolicy<false, false, Exclude, false, false>>;
template <bool Exclude>
using ScanFolderTreeParallelOwner = scan::CParallelWalk<scan::WalkPolicy<true, false, Exclude, false, false>>;
template <bool Exclude>
using ScanFolderTreeParallelFilter =
    scan::CParallelWalk<scan::WalkPolicy<false, true, Exclude, false, false>>;
template <bool Exclude>
using ScanFolderTreeParallelOwnerFilter =
    scan::CParallelWalk<scan::WalkPolicy<true, true, Exclude, false, false>>;
template <bool Exclude>
using CountFolderTreeParallel = scan::CParallelWalk<scan::WalkPolicy<false, false, Exclude, true, false>>;
template <bool Exclude>
using CountFolderTreeParallelFilter =
    scan::CParallelWalk<scan::WalkPolicy<false, true, Exclude, true, false>>;
using ReanalyzeCountFolderTreeParallel =
    scan::CParallelWalk<scan::WalkPolicy<false, false, false, true, true>>;
using ReanalyzeCountFolderTreeParallelFilter =
    scan::CParallelWalk<scan::WalkPolicy<false, true, false, true, true>>;
using ReanalyzeParallelFolderTree = scan::CParallelWalk<scan::WalkPolicy<false, false, false, false, true>>;
using ReanalyzeParallelOwnerFolderTree =
    scan::CParallelWalk<scan::WalkPolicy<true, false, false, false, true>>;
using ReanalyzeParallelFilterFolderTree =
    scan::CParallelWalk<scan::WalkPolicy<false, true, false, false, true>>;
using ReanalyzeParallelOwnerFilterFolderTree =
    scan::CParallelWalk<scan::WalkPolicy<true, true, false, false, true>>;
