#pragma once
// The model's one-off work on all cores (a million rows to sort or rank):
// plain threads started and joined per call, so that nothing outlives it and
// no pool needs a shutdown. Every call returns only when all its work is done.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <thread>
#include <vector>

namespace model {

// Threads for a job of n items: one per core (at most 16), none beyond one per
// minItems items, at least one.
inline size_t WorkerCount(size_t n, size_t minItems = 16384) {
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    return std::clamp<size_t>(n / std::max<size_t>(minItems, 1), 1, cores);
}

// work(begin, end) over [0, n) in one chunk per worker; every chunk but the
// last is a multiple of granule long, so that work keyed to blocks of granule
// items never shares a block between two threads.
template <class Work> void ParallelChunks(size_t n, size_t granule, Work work) {
    if (n == 0)
        return;
    const size_t threads = WorkerCount(n, std::max<size_t>(granule, 16384));
    const size_t share = (n + threads - 1) / threads;
    const size_t chunk = std::max<size_t>(1, (share + granule - 1) / granule) * granule;
    std::vector<std::thread> pool;
    for (size_t begin = chunk; begin < n; begin += chunk)
        pool.emplace_back(work, begin, std::min(n, begin + chunk));
    work(size_t(0), std::min(n, chunk));
    for (std::thread& t : pool)
        t.join();
}

// work(i) for every i in [0, n), the items handed out to the workers a few
// at a time, as each is free (items of very different cost: runs of many
// lengths). weight is the total work, which decides how many threads are
// worth starting.
template <class Work> void ParallelItems(size_t n, size_t weight, Work work) {
    if (n == 0)
        return;
    const size_t threads = std::min(n, WorkerCount(weight));
    // Sixteen grabs per thread at least: balanced, and no fight over the counter.
    const size_t grain = std::max<size_t>(1, n / (threads * 16));
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t begin = next.fetch_add(grain, std::memory_order_relaxed); begin < n;
             begin = next.fetch_add(grain, std::memory_order_relaxed))
            for (size_t i = begin; i < std::min(n, begin + grain); ++i)
                work(i);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}

// The sort in chunks, one per thread, then merged pairwise, also in threads:
// slower than the sort by samples, but even when most elements are equal.
template <class It, class Comp> void ParallelMergeSort(It first, It last, Comp comp) {
    const size_t n = size_t(last - first);
    const size_t threads = WorkerCount(n);
    if (n < 65536 || threads == 1) {
        std::sort(first, last, comp);
        return;
    }
    std::vector<size_t> bounds;
    for (size_t i = 0; i < threads; ++i)
        bounds.push_back(n * i / threads);
    bounds.push_back(n);
    auto runAll = [](std::vector<std::thread>& pool) {
        for (std::thread& t : pool)
            t.join();
        pool.clear();
    };
    std::vector<std::thread> pool;
    for (size_t i = 0; i + 1 < bounds.size(); ++i)
        pool.emplace_back([=] { std::sort(first + bounds[i], first + bounds[i + 1], comp); });
    runAll(pool);
    // Merge neighbouring runs until one is left.
    while (bounds.size() > 2) {
        std::vector<size_t> next;
        for (size_t i = 0; i + 2 < bounds.size(); i += 2) {
            pool.emplace_back([=] {
                std::inplace_merge(first + bounds[i], first + bounds[i + 1], first + bounds[i + 2], comp);
            });
            next.push_back(bounds[i]);
        }
        if (bounds.size() % 2 == 0) // an odd run out waits for the next round
            next.push_back(bounds[bounds.size() - 2]);
        next.push_back(n);
        runAll(pool);
        bounds.swap(next);
    }
}

// std::sort on all cores for the big one-off sorts of the model, by samples:
// splitters taken from a sample cut the elements into buckets, each thread
// moves its chunk's elements into their buckets, and the buckets are sorted
// side by side, with no merge after them. The elements equal to a splitter
// have a bucket of their own, which needs no sort, so that keys with few
// values (an owner, a size on disk in whole clusters) spread as well as any.
// comp must be a strict weak order; equal elements may come in any order.
template <class It, class Comp> void ParallelSort(It first, It last, Comp comp) {
    using T = typename std::iterator_traits<It>::value_type;
    const size_t n = size_t(last - first);
    const size_t threads = WorkerCount(n);
    if (n < 65536 || threads == 1) {
        std::sort(first, last, comp);
        return;
    }
    // Splitters: every kOversample-th element of a sorted sample, each once.
    constexpr size_t kOversample = 64;
    std::vector<T> sample;
    sample.reserve(threads * kOversample);
    for (size_t i = 0; i < threads * kOversample; ++i)
        sample.push_back(first[std::ptrdiff_t(i * n / (threads * kOversample))]);
    std::sort(sample.begin(), sample.end(), comp);
    std::vector<T> splitters;
    for (size_t b = 1; b < threads; ++b) {
        const T& s = sample[b * kOversample];
        if (splitters.empty() || comp(splitters.back(), s))
            splitters.push_back(s);
    }
    // Bucket 2i: below splitter i (and above the one before); 2i + 1: equal to it.
    const size_t buckets = 2 * splitters.size() + 1;
    auto bucketOf = [&](const T& x) {
        const size_t i =
            size_t(std::lower_bound(splitters.begin(), splitters.end(), x, comp) - splitters.begin());
        return i < splitters.size() && !comp(x, splitters[i]) ? 2 * i + 1 : 2 * i;
    };
    // Counts per chunk and bucket, then every element to its place.
    std::vector<size_t> counts(threads * buckets, 0);
    auto chunkBegin = [&](size_t c) { return n * c / threads; };
    std::vector<uint8_t> where(n);
    ParallelItems(threads, n, [&](size_t c) {
        for (size_t i = chunkBegin(c); i < chunkBegin(c + 1); ++i) {
            const size_t b = bucketOf(first[std::ptrdiff_t(i)]);
            where[i] = uint8_t(b);
            ++counts[c * buckets + b];
        }
    });
    std::vector<size_t> bucketStart(buckets + 1, 0), offsets(threads * buckets);
    size_t at = 0;
    for (size_t b = 0; b < buckets; ++b) {
        bucketStart[b] = at;
        for (size_t c = 0; c < threads; ++c) {
            offsets[c * buckets + b] = at;
            at += counts[c * buckets + b];
        }
    }
    bucketStart[buckets] = n;
    std::vector<T> moved(n);
    ParallelItems(threads, n, [&](size_t c) {
        size_t* next = &offsets[c * buckets];
        for (size_t i = chunkBegin(c); i < chunkBegin(c + 1); ++i)
            moved[next[where[i]]++] = std::move(first[std::ptrdiff_t(i)]);
    });
    // The buckets between splitters sorted; one that many close elements
    // make much bigger than the others, in chunks and merged.
    auto isBig = [&](size_t b) {
        const size_t size = bucketStart[b + 1] - bucketStart[b];
        return size > 2 * n / threads && size >= 65536;
    };
    ParallelItems(splitters.size() + 1, n, [&](size_t i) {
        if (!isBig(2 * i))
            std::sort(moved.begin() + std::ptrdiff_t(bucketStart[2 * i]),
                      moved.begin() + std::ptrdiff_t(bucketStart[2 * i + 1]), comp);
    });
    for (size_t i = 0; i <= splitters.size(); ++i)
        if (isBig(2 * i))
            ParallelMergeSort(moved.begin() + std::ptrdiff_t(bucketStart[2 * i]),
                              moved.begin() + std::ptrdiff_t(bucketStart[2 * i + 1]), comp);
    ParallelChunks(n, 4096, [&](size_t begin, size_t end) {
        std::move(moved.begin() + std::ptrdiff_t(begin), moved.begin() + std::ptrdiff_t(end),
                  first + std::ptrdiff_t(begin));
    });
}

} // namespace model
