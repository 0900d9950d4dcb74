// The file-size ranking over trees built in memory: which files the two modes
// keep (ties at the cut included), the total of every file considered, the
// count limits, and a walk that is asked to stop. And the folder-chain rule
// that decides which windows follow a delete.
#include "analysis/AnalysisListOrder.h"
#include "analysis/FileRanking.h"
#include "analysis/FolderAncestry.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using testtree::AddFile;
using testtree::AddFolder;

std::vector<std::string> Names(const std::vector<CItemFile*>& files) {
    std::vector<std::string> names;
    for (const CItemFile* f : files)
        names.emplace_back(f->GetNameBytes());
    return names;
}

using N = std::vector<std::string>;

} // namespace

TEST(FileRanking, OwnFilesOrSubtreeInTheRankingOrder) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* a = AddFolder(top, "a");
    CItemFolder* aa = AddFolder(a, "aa");
    AddFile(top, "t1", 10);
    AddFile(top, "t2", 30);
    AddFile(a, "a1", 50);
    AddFile(aa, "deep", 70);
    AddFile(top, "t3", 20);

    // Own files: the largest first, all of them while there are fewer than N.
    CFileRanking own = RankFiles(*top, false, 500);
    EXPECT_EQ(Names(own.m_Files), (N{"t2", "t3", "t1"}));
    EXPECT_EQ(own.m_TotalSize, 60u);
    // The subtree, depth first, cut to N; the total counts what was cut too.
    CFileRanking all = RankFiles(*top, true, 3);
    EXPECT_EQ(Names(all.m_Files), (N{"deep", "a1", "t2"}));
    EXPECT_EQ(all.m_TotalSize, 180u);
    EXPECT_FALSE(all.m_Stopped);
    // A folder below: only its subtree.
    EXPECT_EQ(Names(RankFiles(*a, true, 10).m_Files), (N{"deep", "a1"}));
    EXPECT_EQ(Names(RankFiles(*a, false, 10).m_Files), (N{"a1"}));
    EXPECT_EQ(Names(RankFiles(*aa, false, 10).m_Files), (N{"deep"}));
    // No files at all.
    CFileRanking none = RankFiles(*AddFolder(top, "empty"), true, 10);
    EXPECT_TRUE(none.m_Files.empty());
    EXPECT_EQ(none.m_TotalSize, 0u);
}

TEST(FileRanking, TiesAtTheCutDifferByMode) {
    // Three files of one size met as A, B, C: without sub-folders a file never
    // displaces one of its own size, so the first met stay; over the subtree
    // the ranking order decides, the names that compare greater first.
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    for (const char* name : {"A", "B", "C"})
        AddFile(top, name, 100);
    EXPECT_EQ(Names(RankFiles(*top, false, 2).m_Files), (N{"B", "A"}));
    EXPECT_EQ(Names(RankFiles(*top, true, 2).m_Files), (N{"C", "B"}));

    // Over a subtree the larger files stay, then of the size at the cut the
    // names that compare greater (Japanese names included).
    CItemRoot mixed("/m");
    CItemFolder* m = mixed.m_RootFolder;
    for (const char* name : {"m", "a", "z", "b"})
        AddFile(AddFolder(m, std::string("d") + name), name, 10);
    AddFile(m, "x", 50);
    AddFile(m, "あ", 10);
    EXPECT_EQ(Names(RankFiles(*m, true, 3).m_Files), (N{"x", "あ", "z"}));
    EXPECT_EQ(Names(RankFiles(*m, true, 5).m_Files), (N{"x", "あ", "z", "m", "b"}));

    // A larger file met late displaces the smallest held one; a smaller one does not.
    AddFile(top, "big", 500);
    AddFile(top, "tiny", 1);
    EXPECT_EQ(Names(RankFiles(*top, false, 2).m_Files), (N{"big", "B"}));
    EXPECT_EQ(RankFiles(*top, false, 2).m_TotalSize, 801u);
}

TEST(FileRanking, IdenticalNamesKeepTheOrderTheyWereMet) {
    // Files of one name and size in several folders tie in the ranking order:
    // the walk's order decides, the same every time.
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    std::vector<CItemFile*> met;
    for (const char* folder : {"x", "y", "z"})
        met.push_back(AddFile(AddFolder(top, folder), "same.bin", 8));
    const CFileRanking r = RankFiles(*top, true, 2);
    ASSERT_EQ(r.m_Files.size(), 2u);
    EXPECT_EQ(r.m_Files[0], met[0]);
    EXPECT_EQ(r.m_Files[1], met[1]);
}

TEST(FileRanking, CountsAndStopping) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    for (int i = 0; i < 10000; ++i)
        AddFile(top, "f" + std::to_string(i), uint64_t(i));
    // A count of 0 lists nothing in either mode; the total still counts all.
    for (bool sub : {false, true}) {
        SCOPED_TRACE(sub);
        const CFileRanking r = RankFiles(*top, sub, 0);
        EXPECT_TRUE(r.m_Files.empty());
        EXPECT_EQ(r.m_TotalSize, 49995000u);
        const CFileRanking one = RankFiles(*top, sub, 1);
        EXPECT_EQ(Names(one.m_Files), (N{"f9999"}));
    }
    // The walk ticks now and then; a tick that says stop ends it with nothing.
    int ticks = 0;
    const CFileRanking going = RankFiles(*top, true, 5, [&ticks] { return ++ticks > 0; });
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(going.m_Files.size(), 5u);
    const CFileRanking stopped = RankFiles(*top, false, 5, [] { return false; });
    EXPECT_TRUE(stopped.m_Stopped);
    EXPECT_TRUE(stopped.m_Files.empty());
    EXPECT_EQ(stopped.m_TotalSize, 0u);
}

// Long rankings (counts of many thousands) keep the files of the short ones:
// the own files' running selection and the subtree's cut, replayed here the
// plain way (a sorted vector, one insertion per file) over many ties of size
// and name, both above and below the count.
TEST(FileRanking, LongRankingsKeepWhatTheShortWayKeeps) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* sub = AddFolder(top, "sub");
    std::mt19937 rng(17);
    for (int i = 0; i < 12000; ++i)
        AddFile(i % 4 ? top : sub, "f" + std::to_string(rng() % 3000), rng() % 40);
    auto plainOwn = [&](uint32_t count) {
        std::vector<CItemFile*> held;
        for (CItemFile* file : top->m_Files) {
            if (held.size() < count)
                held.insert(std::upper_bound(held.begin(), held.end(), file, CompareFileRankKeys), file);
            else if (held.back()->m_Size < file->m_Size) {
                held.pop_back();
                held.insert(std::upper_bound(held.begin(), held.end(), file, CompareFileRankKeys), file);
            }
        }
        return held;
    };
    for (uint32_t count : {5000u, 8999u, 20000u}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(RankFiles(*top, false, count).m_Files, plainOwn(count));
        // The subtree: every file ranked, the first count kept.
        std::vector<CItemFile*> all(top->m_Files.begin(), top->m_Files.end());
        all.insert(all.end(), sub->m_Files.begin(), sub->m_Files.end());
        std::stable_sort(all.begin(), all.end(), CompareFileRankKeys);
        all.resize(std::min<size_t>(all.size(), count));
        const std::vector<CItemFile*> ranked = RankFiles(*top, true, count).m_Files;
        ASSERT_EQ(ranked.size(), all.size());
        // Which of the identical names at the cut are kept is the order met;
        // the names and sizes, in order, are the ranking's.
        for (size_t i = 0; i < ranked.size(); ++i) {
            ASSERT_EQ(ranked[i]->m_Size, all[i]->m_Size) << i;
            ASSERT_EQ(ranked[i]->GetNameBytes(), all[i]->GetNameBytes()) << i;
        }
    }
}

TEST(FolderChain, AncestorsAndDescendantsButNotSiblings) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* a = AddFolder(top, "a");
    CItemFolder* a1 = AddFolder(a, "a1");
    CItemFolder* a11 = AddFolder(a1, "a11");
    CItemFolder* b = AddFolder(top, "b");
    const struct {
        const CItemFolder* window;
        bool follows;
    } cases[] = {
        {a1, true},       // the deleted files' folder itself
        {a, true},        // an ancestor: its subtree held them
        {top, true},      // the top
        {a11, true},      // a descendant: its view may include the folder's totals
        {b, false},       // a sibling branch
        {nullptr, false}, // a window without a folder yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window ? c.window->GetFullPath().toStdString() : "null");
        EXPECT_EQ(IsOnOneFolderChain(c.window, a1), c.follows);
        EXPECT_EQ(IsOnOneFolderChain(a1, c.window), c.follows) << "the rule is symmetric";
    }
    EXPECT_FALSE(IsOnOneFolderChain(a1, nullptr));
}
