#include "NodePool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <utility>
#include <vector>

namespace model {

namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kMinBlock = 16; // a free block holds two links
constexpr std::size_t kMaxBlock = 256;
constexpr std::size_t kClasses = kMaxBlock / kGranule + 1;
// Slabs are aligned to their size, so that a block finds its slab's header
// by masking its address.
constexpr std::size_t kSlabBytes = std::size_t(1) << 20;
constexpr std::size_t kRegionBytes = 64 * kSlabBytes; // mapped at a time, carved into slabs
constexpr std::size_t kHeaderBytes = 64;
// The give-back before an exit hands out regions in pieces of this size.
constexpr std::size_t kPieceBytes = std::size_t(4) << 20;
constexpr std::size_t kPiecesPerRegion = kRegionBytes / kPieceBytes;
constexpr unsigned kBatch = 64;     // blocks moved between a thread and the shared list
constexpr unsigned kLocalMax = 256; // a thread keeps at most this many free blocks per class
// A release that freed this much also hands malloc's free pages back.
constexpr std::size_t kTrimBytes = std::size_t(64) << 20;

struct FreeBlock {
    FreeBlock* next;      // next block of the same chain
    FreeBlock* nextChain; // shared list: next chain (only in the first block of a chain)
};

// At the start of every slab. A slab belongs to one size class.
struct SlabHeader {
    std::atomic<uint32_t> lost; // blocks freed under a CPoolRelease
    uint32_t capacity;          // blocks it holds; all are carved before the next slab is taken
    uint32_t blockBytes;
};
static_assert(sizeof(SlabHeader) <= kHeaderBytes);

SlabHeader* SlabOf(const void* block) {
    return reinterpret_cast<SlabHeader*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kSlabBytes - 1));
}

std::size_t ClassOf(std::size_t bytes) {
    if (bytes < kMinBlock)
        bytes = kMinBlock;
    return (bytes + kGranule - 1) / kGranule;
}

// Where slabs come from: slabs waiting to be given back (their pages still
// there), else address ranges given back (kept, so that the mapping does not
// fragment), else the region being carved, else a new one.
struct SlabSource {
    std::mutex lock;
    std::vector<char*> empty;   // given back: no pages
    std::vector<char*> pending; // for the give-back thread
    bool returnerBusy = false;
    bool returnerStarted = false;
    bool trimPending = false;     // trim malloc after the pending slabs
    std::condition_variable wake; // pending has slabs
    std::condition_variable idle; // nothing pending, nothing being given back
    char* next = nullptr;
    char* end = nullptr;
    std::vector<char*> regions; // every region mapped, for the give-back before an exit
    std::atomic<std::size_t> slabBytes{0};
    std::atomic<std::size_t> carvedBytes{0};
};

// Never destroyed: thread caches return their blocks to the shared lists at
// thread exit, which may come after static destructors have run.
SlabSource& Source() {
    static SlabSource* source = new SlabSource;
    return *source;
}

std::size_t CarvedBytesOf(const char* slab) {
    const auto* header = reinterpret_cast<const SlabHeader*>(slab);
    return std::size_t(header->capacity) * header->blockBytes;
}

bool MapRegion(SlabSource& src) {
    const std::size_t bytes = kRegionBytes + kSlabBytes;
    void* p =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    try {
        src.regions.reserve(src.regions.size() + 1);
    } catch (const std::bad_alloc&) {
        ::munmap(p, bytes);
        return false;
    }
    const auto base = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (base + kSlabBytes - 1) & ~uintptr_t(kSlabBytes - 1);
    if (aligned > base)
        ::munmap(p, aligned - base);
    const uintptr_t tail = aligned + kRegionBytes;
    if (base + bytes > tail)
        ::munmap(reinterpret_cast<void*>(tail), base + bytes - tail);
    src.next = reinterpret_cast<char*>(aligned);
    src.end = src.next + kRegionBytes;
    src.regions.push_back(src.next);
    return true;
}

char* TakeSlab(std::size_t blockBytes) {
    SlabSource& src = Source();
    char* slab = nullptr;
    {
        std::lock_guard<std::mutex> guard(src.lock);
        if (!src.pending.empty()) {
            // Its pages are still there: a new analysis right after the old
            // one was freed takes them before they are dropped. Still held
            // and counted: only its old blocks are forgotten.
            slab = src.pending.back();
            src.pending.pop_back();
            src.carvedBytes.fetch_sub(CarvedBytesOf(slab), std::memory_order_relaxed);
        } else if (!src.empty.empty()) {
            slab = src.empty.back();
            src.empty.pop_back();
            src.slabBytes.fetch_add(kSlabBytes, std::memory_order_relaxed);
        } else {
            if (src.next == src.end && !MapRegion(src))
                return nullptr;
            slab = src.next;
            src.next += kSlabBytes;
            src.slabBytes.fetch_add(kSlabBytes, std::memory_order_relaxed);
        }
    }
    auto* header = new (slab) SlabHeader;
    header->lost.store(0, std::memory_order_relaxed);
    header->capacity = uint32_t((kSlabBytes - kHeaderBytes) / blockBytes);
    header->blockBytes = uint32_t(blockBytes);
    return slab;
}

// Drops the pages of slabs whose every block was lost; neighbours go in one
// call. The ranges are kept for later slabs.
void DropPages(std::vector<char*>& slabs) {
    SlabSource& src = Source();
    std::size_t carved = 0;
    for (char* slab : slabs)
        carved += CarvedBytesOf(slab);
    std::sort(slabs.begin(), slabs.end());
    for (std::size_t i = 0; i < slabs.size();) {
        std::size_t j = i + 1;
        while (j < slabs.size() && slabs[j] == slabs[j - 1] + kSlabBytes)
            ++j;
        ::madvise(slabs[i], (j - i) * kSlabBytes, MADV_DONTNEED);
        i = j;
    }
    src.carvedBytes.fetch_sub(carved, std::memory_order_relaxed);
    src.slabBytes.fetch_sub(slabs.size() * kSlabBytes, std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(src.lock);
    try {
        src.empty.insert(src.empty.end(), slabs.begin(), slabs.end());
    } catch (const std::bad_alloc&) {
        // The ranges stay mapped without pages; only address space is lost.
    }
    slabs.clear();
}

void ReturnerThread() {
    SlabSource& src = Source();
    std::vector<char*> batch;
    for (;;) {
        bool trim = false;
        {
            std::unique_lock<std::mutex> guard(src.lock);
            src.returnerBusy = false;
            src.idle.notify_all();
            src.wake.wait(guard, [&src] { return !src.pending.empty() || src.trimPending; });
            batch.swap(src.pending);
            trim = src.trimPending;
            src.trimPending = false;
            src.returnerBusy = true;
        }
        DropPages(batch);
        if (trim)
            ::malloc_trim(0);
    }
}

// Dropping pages costs the system about a microsecond a page: a large batch
// (a tree of millions of nodes) is given back on a thread of its own, so
// that the thread that freed the tree goes on at once.
constexpr std::size_t kAsyncSlabs = 64;

// trim: also hand malloc's free pages back (after a large release).
void GiveBack(std::vector<char*>& slabs, bool trim) noexcept {
    SlabSource& src = Source();
    if (slabs.size() >= kAsyncSlabs) {
        try {
            std::lock_guard<std::mutex> guard(src.lock);
            if (!src.returnerStarted) {
                std::thread(ReturnerThread).detach();
                src.returnerStarted = true;
            }
            src.pending.insert(src.pending.end(), slabs.begin(), slabs.end());
            src.trimPending = src.trimPending || trim;
            src.wake.notify_one();
            slabs.clear();
            return;
        } catch (const std::exception&) {
            // No thread or no memory for the list: give back here.
        }
    }
    if (!slabs.empty())
        DropPages(slabs);
    if (trim)
        ::malloc_trim(0);
}

struct SharedClass {
    std::mutex lock;
    FreeBlock* chains = nullptr;
    char* bump = nullptr;
    char* bumpEnd = nullptr;
};

SharedClass* Shared() {
    static SharedClass* classes = new SharedClass[kClasses];
    return classes;
}

struct LocalClass {
    FreeBlock* head = nullptr;
    unsigned count = 0;
    // Fresh blocks carved for this thread and not yet handed out. They are
    // not linked: a fresh page is first touched by the node built in it,
    // outside any lock.
    char* bump = nullptr;
    char* bumpEnd = nullptr;
};

struct LocalCache {
    LocalClass classes[kClasses];
    ~LocalCache() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            LocalClass& local = classes[c];
            // What was carved and never handed out goes back as free blocks,
            // so that its slab can still be given back one day.
            for (const std::size_t size = c * kGranule; local.bump && local.bump + size <= local.bumpEnd;
                 local.bump += size) {
                auto* b = reinterpret_cast<FreeBlock*>(local.bump);
                b->next = local.head;
                local.head = b;
            }
            if (!local.head)
                continue;
            SharedClass& s = Shared()[c];
            std::lock_guard<std::mutex> guard(s.lock);
            local.head->nextChain = s.chains;
            s.chains = local.head;
            local.head = nullptr;
        }
    }
};

thread_local LocalCache t_Cache;

// Takes a chain from the shared list, or carves a batch of fresh blocks for
// this thread (only their range: nothing is written into them here).
void Refill(std::size_t c, LocalClass& local) {
    SharedClass& s = Shared()[c];
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.chains) {
        // The chain's length is not counted (that would touch every block):
        // the local count only ever underestimates the list, which is all the
        // hand-back in SlabFree needs to stay within it.
        FreeBlock* chain = s.chains;
        s.chains = chain->nextChain;
        local.head = chain;
        local.count = 0;
        return;
    }
    const std::size_t size = c * kGranule;
    if (s.bump + size > s.bumpEnd) {
        char* slab = TakeSlab(size);
        if (!slab)
            return;
        s.bump = slab + kHeaderBytes;
        s.bumpEnd = slab + kSlabBytes;
    }
    const std::size_t n = std::min<std::size_t>(kBatch, std::size_t(s.bumpEnd - s.bump) / size);
    local.bump = s.bump;
    local.bumpEnd = s.bump + n * size;
    s.bump = local.bumpEnd;
    Source().carvedBytes.fetch_add(n * size, std::memory_order_relaxed);
}

// The frees of one thread inside its outermost CPoolRelease: counted per
// slab, the last slab of each class in hand (a tree is freed roughly in the
// order it was built, so runs of frees hit the same slab).
struct ReleaseSession {
    bool active = false;
    SlabHeader* last[kClasses] = {};
    uint32_t lastCount[kClasses] = {};
    std::vector<char*> complete; // slabs whose every block is now lost
    std::size_t bytes = 0;       // freed here, for the decision to trim malloc

    void Flush(std::size_t c) noexcept {
        SlabHeader* header = last[c];
        if (!header || !lastCount[c])
            return;
        const uint32_t n = lastCount[c];
        lastCount[c] = 0;
        if (header->lost.fetch_add(n, std::memory_order_acq_rel) + n != header->capacity)
            return;
        try {
            complete.push_back(reinterpret_cast<char*>(header));
        } catch (const std::bad_alloc&) {
            // At least the pages go back; the address range is not reused.
            const std::size_t carved = std::size_t(header->capacity) * header->blockBytes;
            ::madvise(header, kSlabBytes, MADV_DONTNEED);
            Source().carvedBytes.fetch_sub(carved, std::memory_order_relaxed);
            Source().slabBytes.fetch_sub(kSlabBytes, std::memory_order_relaxed);
        }
    }
    void Lose(void* block, std::size_t c) noexcept {
        SlabHeader* header = SlabOf(block);
        if (header != last[c]) {
            Flush(c);
            last[c] = header;
        }
        ++lastCount[c];
    }
    void End() noexcept {
        for (std::size_t c = 0; c < kClasses; ++c) {
            Flush(c);
            last[c] = nullptr;
        }
        GiveBack(complete, bytes >= kTrimBytes);
        bytes = 0;
    }
};

thread_local ReleaseSession t_Release;

} // namespace

CPoolRelease::CPoolRelease() {
    if (!t_Release.active) {
        t_Release.active = true;
        m_Outermost = true;
    }
}

CPoolRelease::~CPoolRelease() {
    if (!m_Outermost)
        return;
    t_Release.End();
    t_Release.active = false;
}

void* SlabAllocate(std::size_t bytes) {
    if (bytes > kMaxBlock) {
        void* p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const std::size_t c = ClassOf(bytes);
    const std::size_t size = c * kGranule;
    LocalClass& local = t_Cache.classes[c];
    if (!local.head && local.bump + size > local.bumpEnd) {
        Refill(c, local);
        if (!local.head && local.bump + size > local.bumpEnd)
            throw std::bad_alloc();
    }
    if (FreeBlock* b = local.head) {
        local.head = b->next;
        if (local.count)
            --local.count;
        return b;
    }
    void* p = local.bump;
    local.bump += size;
    return p;
}

void SlabFree(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    ReleaseSession& release = t_Release;
    if (release.active)
        release.bytes += bytes;
    if (bytes > kMaxBlock) {
        std::free(block);
        return;
    }
    const std::size_t c = ClassOf(bytes);
    if (release.active) {
        release.Lose(block, c);
        return;
    }
    LocalClass& local = t_Cache.classes[c];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = local.head;
    local.head = b;
    if (++local.count < kLocalMax)
        return;
    // Hand a batch to the shared list so other threads can reuse it.
    FreeBlock* chain = local.head;
    FreeBlock* last = chain;
    for (unsigned i = 1; i < kBatch; ++i)
        last = last->next;
    local.head = last->next;
    local.count -= kBatch;
    last->next = nullptr;
    SharedClass& s = Shared()[c];
    std::lock_guard<std::mutex> guard(s.lock);
    chain->nextChain = s.chains;
    s.chains = chain;
}

std::size_t PoolPiecesForExit() {
    SlabSource& src = Source();
    std::lock_guard<std::mutex> guard(src.lock);
    return src.regions.size() * kPiecesPerRegion;
}

void ReleasePoolPieceForExit(std::size_t piece) noexcept {
    SlabSource& src = Source();
    char* region = nullptr;
    {
        std::lock_guard<std::mutex> guard(src.lock);
        if (piece / kPiecesPerRegion < src.regions.size())
            region = src.regions[piece / kPiecesPerRegion];
    }
    if (region)
        ::madvise(region + piece % kPiecesPerRegion * kPieceBytes, kPieceBytes, MADV_DONTNEED);
}

void WaitForPoolGiveBack() {
    SlabSource& src = Source();
    std::unique_lock<std::mutex> guard(src.lock);
    src.idle.wait(guard, [&src] { return src.pending.empty() && !src.returnerBusy; });
}

CPoolStats GetPoolStats() {
    CPoolStats stats;
    stats.m_SlabBytes = Source().slabBytes.load(std::memory_order_relaxed);
    stats.m_CarvedBytes = Source().carvedBytes.load(std::memory_order_relaxed);
    return stats;
}

#ifdef VELMORAK_NO_NODE_POOL

void* PoolAllocate(std::size_t bytes) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void PoolFree(void* block, std::size_t bytes) noexcept {
    if (block && t_Release.active)
        t_Release.bytes += bytes;
    std::free(block);
}

#else

void* PoolAllocate(std::size_t bytes) {
    return SlabAllocate(bytes);
}
void PoolFree(void* block, std::size_t bytes) noexcept {
    SlabFree(block, bytes);
}

#endif

} // namespace model
