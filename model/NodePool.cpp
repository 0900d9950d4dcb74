#include "NodePool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace model {

#ifdef VELMORAK_NO_NODE_POOL

void* PoolAllocate(std::size_t bytes) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void PoolFree(void* block, std::size_t) noexcept {
    std::free(block);
}

#else

namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kMinBlock = 16; // a free block holds two links
constexpr std::size_t kMaxBlock = 256;
constexpr std::size_t kClasses = kMaxBlock / kGranule + 1;
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr unsigned kBatch = 64;     // blocks moved between a thread and the shared list
constexpr unsigned kLocalMax = 256; // a thread keeps at most this many free blocks per class

struct FreeBlock {
    FreeBlock* next;      // next block of the same chain
    FreeBlock* nextChain; // shared list: next chain (only in the first block of a chain)
};

std::size_t ClassOf(std::size_t bytes) {
    if (bytes < kMinBlock)
        bytes = kMinBlock;
    return (bytes + kGranule - 1) / kGranule;
}

struct SharedClass {
    std::mutex lock;
    FreeBlock* chains = nullptr;
    char* bump = nullptr;
    char* bumpEnd = nullptr;
};

// Never destroyed: thread caches return their blocks here at thread exit,
// which may come after static destructors have run.
SharedClass* Shared() {
    static SharedClass* classes = new SharedClass[kClasses];
    return classes;
}

struct LocalClass {
    FreeBlock* head = nullptr;
    unsigned count = 0;
};

struct LocalCache {
    LocalClass classes[kClasses];
    ~LocalCache() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            if (!classes[c].head)
                continue;
            SharedClass& s = Shared()[c];
            std::lock_guard<std::mutex> guard(s.lock);
            classes[c].head->nextChain = s.chains;
            s.chains = classes[c].head;
            classes[c].head = nullptr;
        }
    }
};

thread_local LocalCache t_Cache;

// Takes a chain from the shared list, or carves a fresh one.
void Refill(std::size_t c, LocalClass& local) {
    SharedClass& s = Shared()[c];
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.chains) {
        // The chain's length is not counted (that would touch every block):
        // the local count only ever underestimates the list, which is all the
        // hand-back in PoolFree needs to stay within it.
        FreeBlock* chain = s.chains;
        s.chains = chain->nextChain;
        local.head = chain;
        local.count = 0;
        return;
    }
    const std::size_t size = c * kGranule;
    FreeBlock* head = nullptr;
    for (unsigned i = 0; i < kBatch; ++i) {
        if (s.bump + size > s.bumpEnd) {
            char* slab = static_cast<char*>(std::malloc(kSlabBytes));
            if (!slab)
                break;
            s.bump = slab;
            s.bumpEnd = slab + kSlabBytes;
        }
        auto* b = reinterpret_cast<FreeBlock*>(s.bump);
        s.bump += size;
        b->next = head;
        head = b;
        ++local.count;
    }
    local.head = head;
}

} // namespace

void* PoolAllocate(std::size_t bytes) {
    if (bytes > kMaxBlock) {
        void* p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const std::size_t c = ClassOf(bytes);
    LocalClass& local = t_Cache.classes[c];
    if (!local.head) {
        Refill(c, local);
        if (!local.head)
            throw std::bad_alloc();
    }
    FreeBlock* b = local.head;
    local.head = b->next;
    if (local.count)
        --local.count;
    return b;
}

void PoolFree(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (bytes > kMaxBlock) {
        std::free(block);
        return;
    }
    const std::size_t c = ClassOf(bytes);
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

#endif

} // namespace model
