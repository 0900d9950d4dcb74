#pragma once
// Small-object pool for tree nodes and their names.
//
// A tree of ten million files must fit in memory, and malloc's 8-byte chunk
// header plus 16-byte rounding would cost a file node ~25 bytes. The pool hands
// out blocks in size classes of 8 bytes (16..256), carved from 64 KiB slabs,
// with a free list per class per thread and a shared list per class that
// threads exchange batches with, so that a tree freed on the UI thread is
// reused by the scan workers of the next analysis. Slabs are kept for the life
// of the process. Larger blocks go to malloc.
//
// Under the sanitizers (VELMORAK_NO_NODE_POOL) every block is a plain malloc,
// so that use-after-free and leaks of nodes stay visible.
#include <cstddef>

namespace model {

void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes) noexcept;

} // namespace model
