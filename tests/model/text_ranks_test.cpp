// The ranks that the sorts compare instead of texts: the order of
// CompareText, equal ranks exactly for equal texts, names ranked from their
// bytes as the texts they convert to; the keys of numbers and dates in the
// order of their comparisons; the analysis's cache of its files' name ranks,
// reused between sorts and forgotten when the tree gains a file.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/KeyedSort.h"
#include "model/NameRankCache.h"
#include "model/NodeSort.h"
#include "model/SortKeys.h"
#include "model/TextRanks.h"
#include "platform/NameBytes.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Names of every kind: case and accents (which collation ranks at its later
// levels), composed and decomposed forms (which collate alike and differ in
// their code units), Japanese, an emoji (a surrogate pair), bytes that are not
// UTF-8, names that share long prefixes (so that their keys tie over several
// rounds), the empty name, and repeats.
std::vector<std::string> OddNames() {
    return {"b",
            "B",
            "a",
            "A",
            "á",
            "a\xCC\x81", // a + combining acute: collates as "á"
            "Ä",
            "z",
            "10",
            "9",
            "写真",
            "しゃしん",
            "シャシン",
            "\xF0\x9F\x98\x80.txt", // U+1F600
            "\xEF\xBF\xBD",         // U+FFFD
            "x\xff",                // not UTF-8
            "x\xfe",
            "",
            "shared-long-prefix-of-many-characters-1",
            "shared-long-prefix-of-many-characters-2",
            "shared-long-prefix-of-many-characters-10",
            "Shared-long-prefix-of-many-characters-1",
            "b",
            "a\xCC\x81",
            ""};
}

// Ranks agree with CompareText on every pair.
template <class Text>
void ExpectRanksFollowCompareText(const std::vector<Text>& texts, const std::vector<uint32_t>& ranks,
                                  QString (*toQString)(const Text&)) {
    ASSERT_EQ(ranks.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = 0; j < texts.size(); ++j) {
            const int c = model::CompareText(toQString(texts[i]), toQString(texts[j]));
            const int r = ranks[i] < ranks[j] ? -1 : (ranks[i] > ranks[j] ? 1 : 0);
            ASSERT_EQ(r, c < 0 ? -1 : (c > 0 ? 1 : 0)) << i << " " << j;
        }
}

QString FromName(const std::string& name) {
    return platform::NameToQString(name);
}

} // namespace

TEST(TextRanks, FollowCompareTextForNamesAndTexts) {
    const std::vector<std::string> names = OddNames();
    const std::vector<std::string_view> views(names.begin(), names.end());
    const std::vector<uint32_t> ranks = model::RankNames(views);
    ExpectRanksFollowCompareText(names, ranks, FromName);
    // Dense: 0 up to the number of distinct texts, less one.
    EXPECT_EQ(*std::min_element(ranks.begin(), ranks.end()), 0u);
    std::vector<uint32_t> distinct = ranks;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.back() + 1, distinct.size());

    std::vector<QString> texts;
    for (const std::string& n : names)
        texts.push_back(FromName(n));
    EXPECT_EQ(model::RankTexts(texts), ranks);
    EXPECT_TRUE(model::RankTexts(std::vector<QString>{}).empty());
}

// Enough names for the work to go to every core, in every round: a shared
// prefix (no sort in the first round), long runs of one name, and names that
// part only in the third round.
TEST(TextRanks, ManyNamesOnAllCores) {
    std::mt19937 rng(3);
    std::vector<std::string> names;
    for (int i = 0; i < 90000; ++i) {
        std::string n = i % 5 == 0 ? "IMG_" : (i % 5 == 1 ? "img_" : "shared-prefix-shared-prefix-");
        n += std::to_string(rng() % 20000);
        if (i % 7 == 0)
            n += "\xC3\xA9"; // é
        names.push_back(n);
    }
    for (int i = 0; i < 2000; ++i)
        names.push_back("index.html");
    const std::vector<std::string_view> views(names.begin(), names.end());
    const std::vector<uint32_t> ranks = model::RankNames(views);
    // Sorted by rank, the names are in CompareText order, equal ones together.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranks[a] < ranks[b]; });
    for (size_t k = 1; k < order.size(); ++k) {
        const QString a = FromName(names[order[k - 1]]), b = FromName(names[order[k]]);
        const int c = model::CompareText(a, b);
        if (ranks[order[k - 1]] == ranks[order[k]]) {
            ASSERT_EQ(c, 0) << names[order[k - 1]] << " / " << names[order[k]];
        } else {
            ASSERT_LT(c, 0) << names[order[k - 1]] << " / " << names[order[k]];
        }
    }
}

TEST(KeyedSort, KeysOrderAsTheirComparisons) {
    // Dates: valid ones by instant (before the epoch by calendar meaning), then
    // invalid ones (a "valid" NaN too), then null ones.
    const std::vector<COleDateTime> dates = {COleDateTime(45000.5),
                                             COleDateTime(-1.25),
                                             COleDateTime(-1.75),
                                             COleDateTime(0.0),
                                             COleDateTime(-0.0),
                                             COleDateTime(1e300),
                                             COleDateTime(std::nan(""), COleDateTime::valid),
                                             COleDateTime(3.0, COleDateTime::invalid),
                                             COleDateTime::Null()};
    for (const COleDateTime& a : dates)
        for (const COleDateTime& b : dates) {
            const int c = model::CompareDate(a, b);
            const uint64_t ka = model::DateSortKey(a), kb = model::DateSortKey(b);
            EXPECT_EQ(ka < kb, c < 0) << a.m_dt << " " << b.m_dt;
            EXPECT_EQ(ka == kb, c == 0) << a.m_dt << " " << b.m_dt;
        }
    // Doubles: NaN after every number, -0 and 0 alike.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> doubles = {-inf, -1e9, -2.5, -0.0, 0.0, 1e-300, 3.0, inf, std::nan("")};
    for (size_t i = 0; i < doubles.size(); ++i)
        for (size_t j = 0; j < doubles.size(); ++j) {
            const uint64_t ki = model::DoubleSortKey(doubles[i]), kj = model::DoubleSortKey(doubles[j]);
            const bool tie = std::isnan(doubles[i]) ? std::isnan(doubles[j]) : doubles[i] == doubles[j];
            EXPECT_EQ(ki == kj, tie) << doubles[i] << " " << doubles[j];
            if (!tie) {
                EXPECT_EQ(ki < kj,
                          std::isnan(doubles[j]) || (!std::isnan(doubles[i]) && doubles[i] < doubles[j]));
            }
        }
    // Signed differences: the largest decrease first, zero either way round.
    struct Diff {
        uint64_t magnitude;
        bool increase;
        __int128 value;
    };
    const std::vector<Diff> diffs = {
        {UINT64_MAX, false, -__int128(UINT64_MAX)}, {5, false, -5}, {0, false, 0}, {0, true, 0}, {5, true, 5},
        {UINT64_MAX, true, __int128(UINT64_MAX)}};
    for (const Diff& a : diffs)
        for (const Diff& b : diffs) {
            uint64_t sa, va, sb, vb;
            model::SignedSortKey(a.magnitude, a.increase, sa, va);
            model::SignedSortKey(b.magnitude, b.increase, sb, vb);
            EXPECT_EQ(std::make_pair(sa, va) < std::make_pair(sb, vb), a.value < b.value);
            EXPECT_EQ(std::make_pair(sa, va) == std::make_pair(sb, vb), a.value == b.value);
        }
}

// An analysis big enough for its sorts to keep its files' name ranks: a sort
// by name ranks them all once, later sorts reuse them, and a file added to
// the tree (which a sort must place by its name) makes them go.
TEST(NameRankCache, KeptBetweenSortsAndForgottenWhenTheTreeGainsAFile) {
    CItemRoot root("/r");
    std::mt19937 rng(11);
    std::vector<CItemFolder*> folders;
    for (int i = 0; i < 8; ++i)
        folders.push_back(testtree::AddFolder(root.m_RootFolder, "d" + std::to_string(i)));
    std::vector<CItemFile*> files;
    for (int i = 0; i < 6000; ++i)
        files.push_back(testtree::AddFile(folders[rng() % folders.size()], "n" + std::to_string(rng() % 3000),
                                          rng() % 10));
    auto expectSorted = [&](EFileOrder order) {
        std::vector<CItemFile*> sorted = files;
        std::shuffle(sorted.begin(), sorted.end(), rng);
        SortFiles(sorted, order);
        EXPECT_TRUE(
            std::is_sorted(sorted.begin(), sorted.end(), [order](const CItemFile* a, const CItemFile* b) {
                return FileLess(order, a, b);
            }));
    };
    EXPECT_FALSE(root.m_NameRanks.IsBuilt(model::ERankedText::FileName));
    expectSorted(EFileOrder::Name);
    EXPECT_TRUE(root.m_NameRanks.IsBuilt(model::ERankedText::FileName));
    expectSorted(EFileOrder::SizeFolder);
    EXPECT_TRUE(root.m_NameRanks.IsBuilt(model::ERankedText::FileName));

    // A new file, whose name sorts first: the ranks go, and the next sort
    // ranks it with the others.
    files.push_back(testtree::AddFile(folders[0], "a-new-first-name", 5));
    EXPECT_FALSE(root.m_NameRanks.IsBuilt(model::ERankedText::FileName));
    expectSorted(EFileOrder::Name);
    EXPECT_TRUE(root.m_NameRanks.IsBuilt(model::ERankedText::FileName));
    // A folder emptied for a re-analysis: its files are gone, and so are the ranks.
    folders[1]->DeleteContents();
    EXPECT_FALSE(root.m_NameRanks.IsBuilt(model::ERankedText::FileName));
}

// Files of two analyses in one list: each analysis's ranks number its own
// files only, so the sort ranks these names for itself.
TEST(NameRankCache, FilesOfTwoAnalysesAreRankedTogether) {
    CItemRoot one("/one"), two("/two");
    std::vector<CItemFile*> onlyOne, files;
    for (int i = 0; i < 5000; ++i) {
        onlyOne.push_back(testtree::AddFile(one.m_RootFolder, "f" + std::to_string(i * 2), 1));
        files.push_back(onlyOne.back());
        files.push_back(testtree::AddFile(two.m_RootFolder, "f" + std::to_string(i * 2 + 1), 1));
    }
    SortFiles(onlyOne, EFileOrder::Name); // the first analysis keeps ranks of its own
    ASSERT_TRUE(one.m_NameRanks.IsBuilt(model::ERankedText::FileName));
    std::shuffle(files.begin(), files.end(), std::mt19937(5));
    SortFiles(files, EFileOrder::Name);
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                               [](const CItemFile* a, const CItemFile* b) { return a->LessByName(b); }));
}
