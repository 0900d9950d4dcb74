// The fast file sort on lists long enough to be cut into chunks on every core:
// the sort keys of neighbouring chunks must not be mixed up.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodeSort.h"
#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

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
