// The fast file sort on lists long enough to be cut into chunks on every core:
// the sort keys of neighbouring chunks must not be mixed up.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodeSort.h"
#include "model/ParallelSort.h"
#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

TEST(NodeSortChunks, LongListsSortLikeThePredicate) {
    CItemRoot root("/r");
    std::mt19937 rng(7);
    std::vector<CItemFile*> files;
    // Lengths not a multiple of any chunk, and names whose keys run well past
    // the eight bytes kept beside each row, so the arenas decide the order.
    for (size_t n : {size_t(70001), size_t(150003)}) {
        files.clear();
        for (size_t i = 0; i < n; ++i) {
            platform::CFindData fd;
            fd.name = "shared-long-prefix-" + std::to_string(rng() % 100000) + (i % 3 ? ".txt" : ".Dat");
            fd.size = rng() % 1000;
            files.push_back(new CItemFile(0, fd, root.m_RootFolder, 0, 1, 0));
        }
        for (EFileOrder order : {EFileOrder::Name, EFileOrder::Size}) {
            std::vector<CItemFile*> sorted = files;
            SortFiles(sorted, order);
            EXPECT_TRUE(std::is_sorted(
                sorted.begin(), sorted.end(),
                [order](const CItemFile* a, const CItemFile* b) { return FileLess(order, a, b); }))
                << n << " files, order " << int(order);
            EXPECT_EQ(std::set<CItemFile*>(sorted.begin(), sorted.end()).size(), n);
        }
    }
}

// The sort on all cores by samples, on the inputs that strain it: one value
// throughout, a few values (their own buckets), sorted both ways, and a
// sample that misleads (the sampled places hold the extremes, every other
// element lies between them), whose one big bucket is sorted in chunks.
TEST(NodeSortChunks, SampleSortOfHardInputs) {
    const size_t n = 200003;
    std::mt19937 rng(9);
    std::vector<std::pair<std::string, std::vector<uint64_t>>> inputs;
    inputs.emplace_back("one value", std::vector<uint64_t>(n, 7));
    std::vector<uint64_t> v(n);
    for (uint64_t& x : v)
        x = rng() % 5;
    inputs.emplace_back("five values", v);
    for (size_t i = 0; i < n; ++i)
        v[i] = i;
    inputs.emplace_back("sorted", v);
    std::reverse(v.begin(), v.end());
    inputs.emplace_back("reversed", v);
    const size_t threads = model::WorkerCount(n), samples = threads * 64;
    for (size_t i = 0; i < n; ++i)
        v[i] = 1 + rng() % 1000000;
    for (size_t s = 0; s < samples; ++s)
        v[s * n / samples] = s % 2 ? 2000000 : 0;
    inputs.emplace_back("misleading sample", v);
    for (auto& [what, values] : inputs) {
        std::vector<uint64_t> expected = values;
        std::sort(expected.begin(), expected.end());
        model::ParallelSort(values.begin(), values.end(), std::less<>());
        EXPECT_EQ(values, expected) << what;
    }
}
