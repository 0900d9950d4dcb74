// The node pool under threads: trees built by many workers and released on
// other threads at once, while another thread allocates and frees one by one
// in the same size classes; and a release large enough for the pool's own
// thread while another thread takes new slabs. Every slab goes back once,
// none while it holds a live block, and the live blocks keep their contents.
#include "model/NodePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Block {
    unsigned char* p;
    size_t bytes;
};

} // namespace

TEST(NodePoolConcurrency, ReleasesOnManyThreadsWhileOthersAllocate) {
    constexpr int kBuilders = 4;
    constexpr unsigned kBlocksEach = 60000;
    const size_t sizes[] = {72, 24};
    const model::CPoolStats before = model::GetPoolStats();

    std::vector<std::vector<Block>> trees(kBuilders);
    {
        std::vector<std::thread> builders;
        for (int t = 0; t < kBuilders; ++t)
            builders.emplace_back([&, t] {
                for (unsigned i = 0; i < kBlocksEach; ++i) {
                    const size_t bytes = sizes[i % 2];
                    auto* p = static_cast<unsigned char*>(model::SlabAllocate(bytes));
                    std::memset(p, t + 1, bytes);
                    trees[size_t(t)].push_back({p, bytes});
                }
            });
        for (std::thread& b : builders)
            b.join();
    }

    // A thread that keeps a few live blocks in the same classes throughout,
    // freeing and allocating one by one.
    std::atomic<bool> stop{false};
    std::atomic<bool> intact{true};
    std::thread churn([&] {
        std::vector<Block> live;
        for (unsigned round = 0; !stop.load() || round < 100; ++round) {
            const size_t bytes = sizes[round % 2];
            auto* p = static_cast<unsigned char*>(model::SlabAllocate(bytes));
            std::memset(p, 0xAB, bytes);
            live.push_back({p, bytes});
            if (live.size() > 500) {
                const Block b = live.front();
                live.erase(live.begin());
                if (b.p[0] != 0xAB || b.p[b.bytes - 1] != 0xAB)
                    intact = false;
                model::SlabFree(b.p, b.bytes);
            }
        }
        for (const Block& b : live) {
            if (b.p[0] != 0xAB || b.p[b.bytes - 1] != 0xAB)
                intact = false;
            model::SlabFree(b.p, b.bytes);
        }
    });

    // Each tree released by another thread than the one that built it, all at once.
    {
        std::vector<std::thread> releasers;
        for (int t = 0; t < kBuilders; ++t)
            releasers.emplace_back([&, t] {
                const std::vector<Block>& tree = trees[size_t((t + 1) % kBuilders)];
                const unsigned char mark = static_cast<unsigned char>((t + 1) % kBuilders + 1);
                model::CPoolRelease release;
                for (const Block& b : tree) {
                    if (b.p[0] != mark || b.p[b.bytes - 1] != mark)
                        intact = false;
                    model::SlabFree(b.p, b.bytes);
                }
            });
        for (std::thread& r : releasers)
            r.join();
    }
    stop = true;
    churn.join();
    EXPECT_TRUE(intact.load());

    // What the churn thread freed one by one stays for reuse, and pins the
    // slabs it came from; the trees' own slabs went back.
    const model::CPoolStats after = model::GetPoolStats();
    const size_t built = size_t(kBuilders) * kBlocksEach / 2 * (72 + 24);
    EXPECT_LT(after.m_SlabBytes, before.m_SlabBytes + built / 2);
}

// A release big enough to be given back on the pool's own thread, while
// another thread allocates and takes slabs that are still waiting.
TEST(NodePoolConcurrency, GiveBackOnItsThreadWhileOthersAllocate) {
    const model::CPoolStats before = model::GetPoolStats();
    std::vector<Block> tree;
    for (unsigned i = 0; i < 1'000'000; ++i) { // 72 MB
        auto* p = static_cast<unsigned char*>(model::SlabAllocate(72));
        p[0] = p[71] = 1;
        tree.push_back({p, 72});
    }
    std::atomic<bool> released{false};
    std::vector<Block> next;
    std::thread builder([&] {
        while (!released.load())
            std::this_thread::yield();
        for (unsigned i = 0; i < 200'000; ++i) {
            auto* p = static_cast<unsigned char*>(model::SlabAllocate(72));
            std::memset(p, 2, 72);
            next.push_back({p, 72});
        }
    });
    {
        model::CPoolRelease release;
        for (const Block& b : tree)
            model::SlabFree(b.p, b.bytes);
    }
    released = true;
    builder.join();
    model::WaitForPoolGiveBack();
    bool intact = true;
    for (const Block& b : next)
        intact = intact && b.p[0] == 2 && b.p[71] == 2;
    EXPECT_TRUE(intact);
    const size_t kept = size_t(200'000) * 72;
    EXPECT_LT(model::GetPoolStats().m_SlabBytes, before.m_SlabBytes + kept + (size_t(4) << 20));
    model::CPoolRelease release;
    for (const Block& b : next)
        model::SlabFree(b.p, b.bytes);
}
