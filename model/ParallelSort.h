#pragma once
// std::sort on all cores for the big one-off sorts of the model (a million
// rows): chunks sorted in threads, then merged pairwise, also in threads.
// comp must be a strict weak order; equal elements may come in any order.
#include <algorithm>
#include <thread>
#include <vector>

namespace model {

template <class It, class Comp> void ParallelSort(It first, It last, Comp comp) {
    const size_t n = size_t(last - first);
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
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

} // namespace model
