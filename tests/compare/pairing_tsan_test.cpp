// The serial and the parallel pairing over one table of cases give the same
// pair tree, pair for pair and in the same order; a cancel from another
// thread in the middle of a parallel run leaves a consistent partial tree.
// Also run under ThreadSanitizer.
#include "CompareTestSupport.h"

#include "compare/ComparePairing.h"
#include "compare/CompareWorker.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace comparetest;

namespace {

// A random tree as entries for Tree(): folders hung under earlier folders,
// files in them, names with case twins and Japanese.
std::vector<std::string> RandomEntries(std::mt19937& rng, int folders, int files) {
    // Stems that differ only in case get the same number now and then, such as data0 and Data0,
    // which exercises the second matching pass.
    static const char* const kStems[] = {"data", "Data", "写真", "src", "SRC", "x"};
    // The empty path stands for the top folder, so entries can be drawn directly under it and the
    // modulo below never sees an empty list.
    std::vector<std::string> paths{""};
    std::vector<std::string> entries;
    for (int i = 0; i < folders; ++i) {
        // This refers into paths, and the push_back below may move its elements; the new path is
        // therefore complete before anything is added.
        const std::string& parent = paths[rng() % paths.size()];
        // The number repeats after 50 folders, so folders 0 and 50 can become data0 and Data0
        // under one parent.
        const std::string path =
            (parent.empty() ? "" : parent + "/") + kStems[rng() % 6] + std::to_string(i % 50);
        paths.push_back(path);
        entries.push_back(path + "/");
    }
    for (int i = 0; i < files; ++i) {
        const std::string& folder = paths[rng() % paths.size()];
        entries.push_back((folder.empty() ? "" : folder + "/") + kStems[rng() % 6] + ".f" +
                          std::to_string(i % 97) + "=" + std::to_string(rng() % 5000));
    }
    return entries;
}

// The target's entries: some gone, some renamed in case, some new, all in
// another order.
std::vector<std::string> Changed(std::mt19937& rng, std::vector<std::string> entries) {
    std::vector<std::string> out;
    for (std::string& e : entries) {
        // Twenty equally likely values: 0 and 1 drop the entry, 2 changes its case, 3 adds a
        // neighbour, and the other sixteen keep it as it is.
        const unsigned dice = rng() % 20;
        if (dice < 2)
            continue;
        // The whole path changes case, parents included: src1/x.f2=7 becomes SRC1/X.F2=7, so its
        // parent can turn up beside the src1 of other entries.
        if (dice == 2)
            std::transform(e.begin(), e.end(), e.begin(), [](char c) { return char(std::toupper(c)); });
        out.push_back(e);
        // x/a.f1=20 also yields x/a.f1.new=1. A folder entry has no equals sign, so find gives
        // npos and substr keeps it whole: x/ yields the file x/.new=1.
        if (dice == 3)
            out.push_back(e.substr(0, e.find('=')) + ".new=1");
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// Owns both trees of a case; the pairs built from them must be gone before the case is.
struct Case {
    std::string what;
    std::unique_ptr<CItemRoot> source, target;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"the order example", Tree("/s", {"a=1", "b=1", "c=1", "x/", "y/"}),
                     Tree("/t", {"c=1", "d=1", "a=1", "y/", "z/"})});
    cases.push_back({"one-sided subtrees", Tree("/s", {"mine/deep/f=1", "both/g=1"}),
                     Tree("/t", {"both/g=2", "theirs/a/b/c/h=3"})});
    cases.push_back(
        {"case twins", Tree("/s", {"Data/", "DATA/x=1", "a=1", "A=2"}), Tree("/t", {"data/x=1", "A=1"})});
    cases.push_back({"an empty source", Tree("/s", {}), Tree("/t", {"a/b/c=1", "d=2"})});
    std::mt19937 rng(20240601);
    for (int i = 0; i < 4; ++i) {
        // The four rounds use 400, 700, 1000 and 1300 folders. One generator runs through them
        // all, so adding a draw earlier changes the later cases.
        const std::vector<std::string> entries = RandomEntries(rng, 400 + 300 * i, 3000);
        cases.push_back(
            {"random " + std::to_string(i), TreeOf("/s", entries), TreeOf("/t", Changed(rng, entries))});
    }
    {
        const std::vector<std::string> entries = RandomEntries(rng, 500, 2000);
        cases.push_back({"identical", TreeOf("/s", entries), TreeOf("/t", entries)});
    }
    return cases;
}

} // namespace

TEST(PairingParallel, GivesTheSerialPairsInTheSerialOrder) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Each run has its own context, since the folder counts of both are compared afterwards
        // and a shared one would mix them.
        CCompareContext serialContext, parallelContext;
        CCompareItemFolder *serial = nullptr, *parallel = nullptr;
        ASSERT_TRUE(CompareFolderTree(nullptr, serial, c.source->m_RootFolder, c.target->m_RootFolder,
                                      serialContext));
        ASSERT_TRUE(CompareFolderTreeParallel(nullptr, parallel, c.source->m_RootFolder,
                                              c.target->m_RootFolder, parallelContext));
        std::unique_ptr<CCompareItemFolder> a(serial), b(parallel);
        EXPECT_EQ(Describe(serial), Describe(parallel));
        ExpectConsistent(parallel, true);
        EXPECT_EQ(serialContext.m_Done.load(), parallelContext.m_Done.load());
        // Equal counts alone could both be wrong in the same way, so the count is also checked
        // against the folders of the two trees.
        EXPECT_EQ(parallelContext.m_Done.load(),
                  uint64_t(c.source->m_RootFolder->m_FolderCount + c.target->m_RootFolder->m_FolderCount));
    }
}

TEST(PairingParallel, ACancelInTheMiddleLeavesAConsistentPartialTree) {
    std::mt19937 rng(7);
    // Large enough that a run usually still has work left when the cancel arrives.
    const std::vector<std::string> entries = RandomEntries(rng, 8000, 30000);
    auto source = TreeOf("/s", entries);
    auto target = TreeOf("/t", Changed(rng, entries));
    for (bool parallel : {true, false}) {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        std::atomic<bool> reported{false};
        CCompareWorker worker(source->m_RootFolder, target->m_RootFolder, parallel);
        ASSERT_TRUE(worker.Start([&reported] { reported = true; }));
        // Cancel a quarter of the way (or later, or after the end: then the
        // result is whole).
        const uint64_t quarter = worker.Context().m_Total.load() / 4;
        // A limit on the wait, so that a run that makes no progress fails the test instead of
        // hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (worker.Context().m_Done.load() < quarter && !reported &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        worker.Cancel();
        // Cancel merely asks; after the join the tree and the counters have stopped changing and
        // can be inspected.
        worker.Join();
        EXPECT_TRUE(reported);
        ComparisonPtr root(worker.TakeResult());
        ASSERT_TRUE(root);
        ASSERT_NE(root->m_RootFolder, nullptr);
        // The strict form of the check applies to a whole result; a partial tree has to be
        // consistent in itself without covering every entry.
        ExpectConsistent(root->m_RootFolder, !root->m_Partial);
        if (root->m_Partial) {
            EXPECT_LT(worker.Context().m_Done.load(),
                      uint64_t(source->m_RootFolder->m_FolderCount + target->m_RootFolder->m_FolderCount));
        }
    }
}
