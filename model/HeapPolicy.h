#pragma once
// How the program's heap treats big blocks. A sort of a million rows takes a
// hundred megabytes of scratch for a moment, much of it on the threads that
// sort; glibc raises its bound for mapping blocks from the system each time
// such a block is freed (up to 32 MiB), and the bound for trimming a heap
// with it, so that the scratch would stay with the heaps of those threads
// after every sort. With fixed bounds, blocks of 1 MiB and more are mapped
// and unmapped each time, and the free top of every heap goes back.
namespace model {

// Once, at start-up, before any thread but the first runs.
void ReturnBigBlocksToTheSystem();

} // namespace model
