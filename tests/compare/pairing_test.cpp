// Folder pairing: the order of the pairs, one-sided subtrees, names that
// differ only in case, progress, cancel, and the hash path of large folders
// against a plain reference of the matching rule.
#include "CompareTestSupport.h"

#include "compare/ComparePairing.h"
#include "compare/CompareWorker.h"
#include "platform/NameBytes.h"

#include <QString>
#include <algorithm>
#include <random>
#include <vector>

using namespace comparetest;

namespace {

// The result of one run, kept on the heap so that the context stays at one address. The pairs in
// the tree point into the two item trees, so both roots have to outlive a Paired.
struct Paired {
    std::unique_ptr<CCompareItemFolder> top;
    bool finished = false;
    CCompareContext context;
};

// Runs the serial or the parallel pairing from the tops of two trees. The pairing reports its tree
// through a raw reference, which is put under ownership before returning, whatever the result was.
std::unique_ptr<Paired> Pair(CItemRoot& source, CItemRoot& target, bool parallel = false) {
    auto p = std::make_unique<Paired>();
    CCompareItemFolder* top = nullptr;
    p->finished =
        parallel
            ? CompareFolderTreeParallel(nullptr, top, source.m_RootFolder, target.m_RootFolder, p->context)
            : CompareFolderTree(nullptr, top, source.m_RootFolder, target.m_RootFolder, p->context);
    p->top.reset(top);
    return p;
}

} // namespace

TEST(Pairing, KeepsTheSourceOrderThenTheTargetOnlyEntries) {
    auto s = Tree("/s", {"a=1", "b=2", "c=3", "x/", "y/", "z/"});
    auto t = Tree("/t", {"c=3", "d=4", "a=1", "z/", "w/", "x/"});
    auto p = Pair(*s, *t);
    ASSERT_TRUE(p->finished);
    // Describe writes each pair as source|target, with "-" for a missing side and a closing slash
    // for a folder. Files come before folders, and within each kind the unmatched target entries
    // follow the source's: d after a, b, c, and w after x, y, z.
    EXPECT_EQ(Describe(p->top.get()), "/s|/t/\n"
                                      "  a|a\n"
                                      "  b|-\n"
                                      "  c|c\n"
                                      "  -|d\n"
                                      "  x|x/\n"
                                      "  y|-/\n"
                                      "  z|z/\n"
                                      "  -|w/\n");
    ExpectConsistent(p->top.get(), true);
}

TEST(Pairing, OneSidedFoldersArePairedToTheBottomWithTheirSideAlone) {
    auto s = Tree("/s", {"keep/f=1", "mine/deep/er/f1=1", "mine/f2=2"});
    auto t = Tree("/t", {"keep/f=1", "theirs/a/b/", "theirs/a/g=5"});
    auto p = Pair(*s, *t);
    // Files precede folders at every level, so f2 is listed above deep although its entry was
    // given later, and g above b. Everything below mine keeps an empty target side, and everything
    // below theirs an empty source side.
    EXPECT_EQ(Describe(p->top.get()), "/s|/t/\n"
                                      "  keep|keep/\n"
                                      "    f|f\n"
                                      "  mine|-/\n"
                                      "    f2|-\n"
                                      "    deep|-/\n"
                                      "      er|-/\n"
                                      "        f1|-\n"
                                      "  -|theirs/\n"
                                      "    -|a/\n"
                                      "      -|g\n"
                                      "      -|b/\n");
    ExpectConsistent(p->top.get(), true);
}

TEST(Pairing, NamesDifferingOnlyInCasePairButEachNodeOnlyOnce) {
    struct Case {
        const char* what;
        std::initializer_list<std::string_view> source, target;
        const char* expected;
    };
    // Matching is by exact bytes first and by case-folded name second. With Data and DATA against
    // a lone data, the first source entry takes it and the second stays one-sided, since a target
    // node can be used once.
    const Case cases[] = {
        {"renamed in case",
         {"Data/x=1", "File.TXT=1"},
         {"DATA/x=1", "file.txt=1"},
         "/s|/t/\n  File.TXT|file.txt\n  Data|DATA/\n    x|x\n"},
        {"the exact name wins over a case twin", {"a=1"}, {"A=1", "a=1"}, "/s|/t/\n  a|a\n  -|A\n"},
        {"two source twins, one target", {"Data/", "DATA/"}, {"data/"}, "/s|/t/\n  Data|data/\n  DATA|-/\n"},
        {"twins on both sides", {"b=1", "B=1"}, {"B=1", "b=1"}, "/s|/t/\n  b|b\n  B|B\n"},
        {"Japanese and case-folded Latin",
         {"Ärger/", "日本/"},
         {"日本/", "ärger/"},
         "/s|/t/\n  Ärger|ärger/\n  日本|日本/\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two trees are declared before the result, so the pairs are destroyed first and never
        // point at freed items.
        auto s = Tree("/s", c.source);
        auto t = Tree("/t", c.target);
        auto p = Pair(*s, *t);
        EXPECT_EQ(Describe(p->top.get()), c.expected);
        ExpectConsistent(p->top.get(), true);
    }
}

TEST(Pairing, ProgressCountsEveryFolderBelowBothSidesOnce) {
    auto s = Tree("/s", {"a/b/c/f=1", "a/d/", "e/", "only-s/x/"});
    auto t = Tree("/t", {"a/b/c/f=1", "a/d/", "e/g=3", "only-t/"});
    auto p = Pair(*s, *t);
    ASSERT_TRUE(p->finished);
    // The source has seven folders below its top (a, a/b, a/b/c, a/d, e, only-s, only-s/x) and the
    // target six, which makes 13. A folder present on both sides counts twice, once for each tree.
    const uint64_t below = uint64_t(s->m_RootFolder->m_FolderCount + t->m_RootFolder->m_FolderCount);
    EXPECT_EQ(p->context.m_Done.load(), below);
    // The total is set by hand here because Percent() relates m_Done to it; CompareThreadProc
    // fills it in for its own runs.
    p->context.m_Total = below;
    EXPECT_EQ(p->context.Percent(), 100);
    p->context.m_Total = 0; // counts of a damaged file: no division by zero
    EXPECT_EQ(p->context.Percent(), 0);
}

TEST(Pairing, ACancelledPairingKeepsWhatItBuiltAndSaysSo) {
    auto s = Tree("/s", {"a/f=1", "b/g=2"});
    auto t = Tree("/t", {"a/f=1"});
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        CCompareContext context;
        // Cancelling before the call makes the outcome certain: the pairing sees the flag from the
        // start, with no race against its progress.
        context.Cancel();
        CCompareItemFolder* top = nullptr;
        const bool finished =
            parallel ? CompareFolderTreeParallel(nullptr, top, s->m_RootFolder, t->m_RootFolder, context)
                     : CompareFolderTree(nullptr, top, s->m_RootFolder, t->m_RootFolder, context);
        std::unique_ptr<CCompareItemFolder> owned(top);
        EXPECT_FALSE(finished);
        ASSERT_NE(top, nullptr); // the caller always receives the top pair
        // Folder a exists on both sides, so an empty list shows that the pairing stopped before
        // descending.
        EXPECT_TRUE(top->m_Folders.empty());

        CCompareItemRoot root(s->m_RootFolder, t->m_RootFolder);
        // A second context is needed because the first one is already cancelled and used; this one
        // shows what CompareThreadProc itself writes into it.
        CCompareContext cancelled;
        cancelled.Cancel();
        EXPECT_FALSE(CompareThreadProc(root, cancelled, parallel));
        EXPECT_TRUE(root.m_Partial);
        // Two source folders and one target folder. The total is known even though nothing below
        // the top was paired.
        EXPECT_EQ(cancelled.m_Total.load(), 3u);
        // The pair tree is freed by hand, so destroying the root must not free it again.
        delete root.m_RootFolder;
    }
}

TEST(Pairing, WithoutAnySideThereIsNothingToPair) {
    CCompareContext context;
    // A non-null junk value that is never dereferenced: it proves that the call writes null to the
    // reference itself instead of leaving the caller's value alone.
    CCompareItemFolder* top = reinterpret_cast<CCompareItemFolder*>(1);
    EXPECT_FALSE(CompareFolderTree(nullptr, top, nullptr, nullptr, context));
    EXPECT_EQ(top, nullptr);
}

TEST(Pairing, AVeryDeepTreeNeedsNoStack) {
    // Far deeper than any recursion could go: built by hand, without totals.
    constexpr int kDepth = 100000;
    CItemRoot source(std::string_view("/s")), target(std::string_view("/t"));
    for (CItemRoot* root : {&source, &target}) {
        CItemFolder* f = root->m_RootFolder;
        for (int i = 0; i < kDepth; ++i) {
            // Each new folder becomes the single child of the one before it, which gives two
            // chains of 100000 levels with the same name at each level, so every level pairs.
            auto* sub = new CItemFolder(root);
            sub->SetName("d");
            sub->m_Parent = f;
            f->m_Folders.push_back(sub);
            f = sub;
        }
    }
    for (bool parallel : {false, true}) {
        auto p = Pair(source, target, parallel);
        ASSERT_TRUE(p->finished);
        int depth = 0;
        // Follows the first child until a folder has none. The top is not counted, so the result
        // equals kDepth, and the walk is a loop so that the test needs no deep stack either.
        for (const CCompareItemFolder* f = p->top.get(); !f->m_Folders.empty(); f = f->m_Folders[0])
            ++depth;
        EXPECT_EQ(depth, kDepth);
    } // and the pair tree is freed without recursion
}

namespace {

// The matching rule written out plainly, for one folder's entries: each source
// entry takes the first free target entry of the same bytes, then the ones
// still alone the first free target entry equal ignoring case.
std::vector<std::pair<int, int>> ReferenceMatch(const std::vector<std::string>& s,
                                                const std::vector<std::string>& t) {
    // -1 marks a source entry without a partner; taken keeps a target entry from being given out
    // twice.
    std::vector<int> targetOf(s.size(), -1);
    std::vector<bool> taken(t.size(), false);
    // This pass has to finish for all source entries before case is ignored. With A, a against a
    // lone a, a single pass would give the target to A; this way the exact a gets it and A stays
    // alone.
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < t.size(); ++j)
            if (!taken[j] && s[i] == t[j]) {
                targetOf[i] = int(j);
                taken[j] = true;
                break;
            }
    const auto fold = [](const std::string& n) { return platform::NameToQString(n).toCaseFolded(); };
    for (size_t i = 0; i < s.size(); ++i) {
        if (targetOf[i] >= 0)
            continue;
        for (size_t j = 0; j < t.size(); ++j)
            if (!taken[j] && fold(s[i]) == fold(t[j])) {
                targetOf[i] = int(j);
                taken[j] = true;
                break;
            }
    }
    // Source entries come out in their order, then the free target entries in theirs, with -1 for
    // the missing side. For b, a against a, c the result is (0,-1), (1,0), (-1,1).
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < s.size(); ++i)
        out.emplace_back(int(i), targetOf[i]);
    for (size_t j = 0; j < t.size(); ++j)
        if (!taken[j])
            out.emplace_back(-1, int(j));
    return out;
}

} // namespace

TEST(Pairing, LargeFoldersMatchAsThePlainRuleDoes) {
    // Few distinct names with case twins and repeats (which a loaded file can
    // hold), and lists long enough for the hash table.
    static const char* const kNames[] = {"a",  "A",    "b", "B",  "ab",    "Ab",
                                         "AB", "日本", "ß", "SS", "x\xff", "X\xff"};
    // A fixed seed makes a failing round come back on the next run, so the round number in the
    // message is enough to find it.
    std::mt19937 random(12345);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> sn, tn;
        // Each side gets 0 to 39 entries, so empty sides occur too. Twelve stems with three digits
        // give 36 names, so a list of 37 or more is certain to hold a repeat.
        const int n = int(random() % 40), m = int(random() % 40);
        for (int i = 0; i < n; ++i)
            sn.push_back(std::string(kNames[random() % 12]) + std::to_string(random() % 3));
        for (int i = 0; i < m; ++i)
            tn.push_back(std::string(kNames[random() % 12]) + std::to_string(random() % 3));
        // Both lists need at least three entries for the copy; the condition asks for more than
        // three, so something also follows the prefix.
        if (round % 3 == 0 && n > 3 && m > 3)
            std::copy_n(sn.begin(), 3, tn.begin()); // a common prefix in the same order
        CItemRoot s(std::string_view("/s")), t(std::string_view("/t"));
        for (const std::string& name : sn) {
            // The files are attached directly instead of through Tree(), in exactly the order of
            // the name lists, so an index from ReferenceMatch is also an index into m_Files.
            auto* f = new CItemFile();
            f->SetName(name);
            f->m_Parent = s.m_RootFolder;
            s.m_RootFolder->m_Files.push_back(f);
        }
        for (const std::string& name : tn) {
            auto* f = new CItemFile();
            f->SetName(name);
            f->m_Parent = t.m_RootFolder;
            t.m_RootFolder->m_Files.push_back(f);
        }
        auto p = Pair(s, t);
        const auto expected = ReferenceMatch(sn, tn);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(p->top->m_Files.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const CCompareItemFile* f = p->top->m_Files[i];
            // Comparing node addresses instead of names tells repeated names apart: two files
            // called a1 look alike in text, yet only one of them is the right partner.
            const CItemFile* es =
                expected[i].first >= 0 ? s.m_RootFolder->m_Files[size_t(expected[i].first)] : nullptr;
            const CItemFile* et =
                expected[i].second >= 0 ? t.m_RootFolder->m_Files[size_t(expected[i].second)] : nullptr;
            EXPECT_EQ(f->m_Source, es) << "round " << round << " pair " << i;
            EXPECT_EQ(f->m_Target, et) << "round " << round << " pair " << i;
        }
    }
}

TEST(Pairing, TheWorkerReportsOnceAndHandsOverItsResult) {
    auto s = Tree("/s", {"a/f=1", "b/"});
    auto t = Tree("/t", {"a/f=2", "c/"});
    for (bool parallel : {false, true}) {
        // Declared before the worker, so it outlives the thread that may increment it through the
        // captured reference.
        std::atomic<int> calls{0};
        CCompareWorker worker(s->m_RootFolder, t->m_RootFolder, parallel);
        EXPECT_EQ(worker.TakeResult(), nullptr); // nothing before a run
        ASSERT_TRUE(worker.Start([&calls] { ++calls; }));
        EXPECT_FALSE(worker.Start([] {})); // one run per worker
        // The callback count and the result are read after the join, when the worker can no longer
        // change them.
        worker.Join();
        EXPECT_EQ(calls.load(), 1);
        EXPECT_EQ(worker.Percent(), 100);
        std::unique_ptr<CCompareItemRoot> root(worker.TakeResult());
        ASSERT_TRUE(root);
        EXPECT_FALSE(root->m_Partial);
        EXPECT_EQ(root->m_Source, s->m_RootFolder);
        EXPECT_EQ(root->m_Target, t->m_RootFolder);
        EXPECT_EQ(Describe(root->m_RootFolder), "/s|/t/\n  a|a/\n    f|f\n  b|-/\n  -|c/\n");
        // TakeResult hands over the root, and the pair tree below it is deleted separately, while
        // the root still exists.
        delete root->m_RootFolder;
    }
}
