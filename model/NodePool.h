#pragma once
// Small-object pool for tree nodes and their names.
//
// A tree of ten million files must fit in memory, and malloc's 8-byte chunk
// header plus 16-byte rounding would cost a file node ~25 bytes. The pool hands
// out blocks in size classes of 8 bytes (16..256), carved from 1 MiB slabs
// mapped from the system, with a free list per class per thread and a shared
// list per class that threads exchange batches with, so that blocks freed one
// by one (a deleted folder, a re-analysis) are reused by the scan workers of
// the next analysis. Larger blocks go to malloc.
//
// A whole tree is freed inside a CPoolRelease (the analysis root's
// destructor): the blocks freed there are not put on a free list but counted
// against their slab, and a slab whose every block has been freed that way
// goes back to the system (its pages are dropped; its address range is kept
// for the next slab). So an analysis of twenty million nodes replaced by a
// small one leaves the memory of the small one. A large release drops its
// pages on a thread of its own, and trims malloc's heaps, where the folders'
// child vectors lived.
//
// Under the sanitizers (VELMORAK_NO_NODE_POOL) PoolAllocate and PoolFree are
// plain malloc, so that use-after-free and leaks of nodes stay visible; the
// slab functions are built in every configuration, for their tests.
#include <cstddef>

namespace model {

void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes) noexcept;

// While one exists on a thread, that thread's frees give memory back instead
// of keeping it for reuse (see above). Only for blocks that will never be
// freed again: a whole tree. Scopes nest; the outermost one gives back.
class CPoolRelease {
public:
    CPoolRelease();
    ~CPoolRelease();
    CPoolRelease(const CPoolRelease&) = delete;
    CPoolRelease& operator=(const CPoolRelease&) = delete;

private:
    bool m_Outermost = false;
};

// The slab pool itself; PoolAllocate and PoolFree are these unless the
// sanitizers are on.
void* SlabAllocate(std::size_t bytes);
void SlabFree(void* block, std::size_t bytes) noexcept;

struct CPoolStats {
    std::size_t m_SlabBytes = 0;   // slabs held from the system
    std::size_t m_CarvedBytes = 0; // blocks carved from them (in use, free, or freed and not yet given back)
};
CPoolStats GetPoolStats();
// What every slab ever mapped holds, dropped in pieces that several threads
// can take at once, for a process about to end whose nodes are never read
// again: the pieces to drop, and one piece (0 .. pieces - 1) dropped.
std::size_t PoolPiecesForExit();
void ReleasePoolPieceForExit(std::size_t piece) noexcept;
// Until every slab released so far has been given back (benchmarks, tests).
void WaitForPoolGiveBack();

} // namespace model
