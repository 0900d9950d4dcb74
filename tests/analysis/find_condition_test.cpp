// The find conditions over a tree built in memory, as a table: name patterns
// (several, blanks, letter case, "*.*"), the full path instead of the name,
// date bounds to the second and stamps that are no dates, size bounds at
// their edges and beyond 64 bits; the depth-first order of the results; the
// size texts read with units; the condition text; a cancel.
#include "analysis/FindCondition.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

const COleDateTime kDec31(2013, 12, 31, 23, 59, 59);
const COleDateTime kJan1(2014, 1, 1, 0, 0, 0);
const COleDateTime kDec1(2013, 12, 1, 0, 0, 0);

testtree::FileInfo Modified(const COleDateTime& t) {
    testtree::FileInfo info;
    info.times = {t, COleDateTime::Null(), COleDateTime(0.0, COleDateTime::invalid)};
    return info;
}

// /r: a.txt, b.log, README, 日本語.txt; /r/docs: ReadMe, c.TXT;
// /r/x/docs: e.log (the largest size there is); /r/x/docsy: d.txt.
struct Tree {
    CItemRoot root{"/r"};
    CItemFolder* r;
    Tree() {
        using testtree::AddFile;
        using testtree::AddFolder;
        r = root.m_RootFolder;
        auto* docs = AddFolder(r, "docs");
        auto* x = AddFolder(r, "x");
        auto* xdocs = AddFolder(x, "docs");
        auto* docsy = AddFolder(x, "docsy");
        AddFile(r, "a.txt", 100, Modified(kDec31));
        AddFile(r, "b.log", 2048, Modified(kJan1));
        AddFile(r, "README", 1024); // null stamps
        AddFile(r, "日本語.txt", 10, Modified(kDec1));
        AddFile(docs, "ReadMe", 5000, Modified(kDec1));
        AddFile(docs, "c.TXT", uint64_t(1) << 40, Modified(kJan1));
        AddFile(xdocs, "e.log", kMax, Modified(kJan1));
        AddFile(docsy, "d.txt", 0, Modified(kDec31));
    }
};

Names Find(const Tree& t, const CFindCondition& c) {
    std::atomic<bool> cancel{false};
    std::vector<CItemFile*> found;
    EXPECT_TRUE(SearchFolder(*t.r, CFindMatcher(c), cancel, found));
    Names out;
    for (const CItemFile* f : found)
        out.push_back(f->GetFullPathBytes());
    return out;
}

CFindCondition Names_(const char* pattern, int path = 0) {
    CFindCondition c;
    c.m_Pattern = QString::fromUtf8(pattern);
    c.m_MatchPath = path;
    return c;
}

CFindCondition Dates(const char* pattern, const COleDateTime* from, const COleDateTime* to, int kind = 0) {
    CFindCondition c = Names_(pattern);
    c.m_DateKind = kind;
    if (from) {
        c.m_CheckFromDate = 1;
        c.m_FromDate = *from;
    }
    if (to) {
        c.m_CheckToDate = 1;
        c.m_ToDate = *to;
    }
    return c;
}

CFindCondition Sizes(const char* from, int fromUnit, const char* to, int toUnit) {
    CFindCondition c = Names_("*");
    if (from) {
        c.m_CheckFromSize = 1;
        c.m_FromSize = FindSizeFromText(QString::fromUtf8(from), fromUnit);
    }
    if (to) {
        c.m_CheckToSize = 1;
        c.m_ToSize = FindSizeFromText(QString::fromUtf8(to), toUnit);
    }
    return c;
}

} // namespace

TEST(FindCondition, TheCriteria) {
    Tree t;
    const COleDateTime invalid(0.0, COleDateTime::invalid);
    const struct {
        const char* what;
        CFindCondition condition;
        Names found;
    } cases[] = {
        // Names: several patterns, blanks after ";", any letter case; depth
        // first, a folder's own files before its subfolders'.
        {"two kinds",
         Names_("*.txt;*.log"),
         {"/r/a.txt", "/r/b.log", "/r/日本語.txt", "/r/docs/c.TXT", "/r/x/docs/e.log", "/r/x/docsy/d.txt"}},
        {"blank after ;",
         Names_("*.txt; *.log"),
         {"/r/a.txt", "/r/b.log", "/r/日本語.txt", "/r/docs/c.TXT", "/r/x/docs/e.log", "/r/x/docsy/d.txt"}},
        {"letter case", Names_("README"), {"/r/README", "/r/docs/ReadMe"}},
        {"one character", Names_("?.log"), {"/r/b.log", "/r/x/docs/e.log"}},
        {"*.* without a dot",
         Names_("*.*"),
         {"/r/a.txt", "/r/b.log", "/r/README", "/r/日本語.txt", "/r/docs/ReadMe", "/r/docs/c.TXT",
          "/r/x/docs/e.log", "/r/x/docsy/d.txt"}},
        {"Japanese", Names_("日本*"), {"/r/日本語.txt"}},
        {"whole name only", Names_("a"), {}},
        // The full path: a folder named docs anywhere, not docsy.
        {"path", Names_("*/docs/*", 1), {"/r/docs/ReadMe", "/r/docs/c.TXT", "/r/x/docs/e.log"}},
        {"path pattern on names", Names_("*/docs/*"), {}},
        {"path from the top", Names_("/r/*.LOG", 1), {"/r/b.log", "/r/x/docs/e.log"}},
        // Dates, bounds inclusive to the second; null stamps are never out of range.
        {"up to the last second",
         Dates("*.txt", nullptr, &kDec31),
         {"/r/a.txt", "/r/日本語.txt", "/r/x/docsy/d.txt"}},
        {"from the next second",
         Dates("*", &kJan1, nullptr),
         {"/r/b.log", "/r/README", "/r/docs/c.TXT", "/r/x/docs/e.log"}},
        {"one second", Dates("*", &kDec31, &kDec31), {"/r/a.txt", "/r/README", "/r/x/docsy/d.txt"}},
        {"an invalid bound excludes nothing",
         Dates("*.log", nullptr, &invalid),
         {"/r/b.log", "/r/x/docs/e.log"}},
        {"creation stamps are null",
         Dates("*.txt", &kJan1, &kJan1, 1),
         {"/r/a.txt", "/r/日本語.txt", "/r/docs/c.TXT", "/r/x/docsy/d.txt"}},
        {"access stamps are invalid", Dates("README", &kJan1, &kJan1, 2), {"/r/README", "/r/docs/ReadMe"}},
        // Sizes, bounds inclusive; 1 KB and 1024 bytes are one size.
        {"1 KB to 1024 bytes", Sizes("1", 1, "1024", 0), {"/r/README"}},
        {"up to 0 bytes", Sizes(nullptr, 0, "0", 0), {"/r/x/docsy/d.txt"}},
        {"from 1 TB", Sizes("1", 4, nullptr, 0), {"/r/docs/c.TXT", "/r/x/docs/e.log"}},
        // Beyond 64 bits a bound is the largest size, never a wrapped small one.
        {"upper bound beyond 64 bits",
         Sizes("5000", 0, "20000000", 4),
         {"/r/docs/ReadMe", "/r/docs/c.TXT", "/r/x/docs/e.log"}},
        {"lower bound beyond 64 bits", Sizes("99999999999999999999999", 0, nullptr, 0), {"/r/x/docs/e.log"}},
        {"sizes and names",
         [] {
             CFindCondition c = Sizes("1", 0, "2", 1);
             c.m_Pattern = QStringLiteral("*.txt");
             return c;
         }(),
         {"/r/a.txt", "/r/日本語.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(t, c.condition), c.found) << c.what;
}

TEST(FindCondition, SizeTexts) {
    const struct {
        const char* text;
        int unit;
        uint64_t bytes;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 0},
        {"10", 1, 10240},
        {"1", 4, uint64_t(1) << 40},
        {" 7", 0, 7},
        {"12abc", 2, uint64_t(12) << 20},
        {"5", 7, 5}, // an unknown unit counts bytes
        {"18446744073709551615", 0, kMax},
        {"18446744073709551616", 0, kMax},
        {"16777215", 4, uint64_t(16777215) << 40},
        {"16777216", 4, kMax},
        {"9223372036854775808", 1, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSizeFromText(QString::fromUtf8(c.text), c.unit), c.bytes)
            << c.text << " unit " << c.unit;
}

TEST(FindCondition, ConditionText) {
    CFindCondition c = Names_("*.txt");
    EXPECT_EQ(FindConditionText(c), QStringLiteral("*.txt"));
    c.m_CheckFromDate = c.m_CheckToDate = 1;
    c.m_FromDate = kDec1;
    c.m_ToDate = kDec31;
    c.m_CheckFromSize = c.m_CheckToSize = 1;
    c.m_FromSizeText = QStringLiteral("10");
    c.m_FromUnitText = QStringLiteral("KB");
    c.m_ToSizeText = QStringLiteral("20");
    c.m_ToUnitText = QStringLiteral("MB");
    EXPECT_EQ(FindConditionText(c),
              QStringLiteral("*.txt & 2013/12/01 00:00:00～2013/12/31 23:59:59 & 10KB～20MB"));
    c.m_CheckFromDate = 0;
    c.m_CheckToSize = 0;
    EXPECT_EQ(FindConditionText(c), QStringLiteral("*.txt & ～2013/12/31 23:59:59 & 10KB～"));
    c.m_CheckToDate = 0;
    c.m_CheckFromSize = 0;
    c.m_CheckToSize = 1;
    c.m_MatchPath = 1; // neither the path option nor the time kind shows
    c.m_DateKind = 2;
    EXPECT_EQ(FindConditionText(c), QStringLiteral("*.txt & ～20MB"));
}

TEST(FindCondition, ACancelStopsAfterTheFileBeingTested) {
    Tree t;
    std::atomic<bool> cancel{false};
    std::vector<CItemFile*> found;
    int tested = 0;
    const bool done = SearchFolder(*t.r, CFindMatcher(Names_("*")), cancel, found, [&](const CItemFile&) {
        if (++tested == 3)
            cancel = true;
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(tested, 3);
    EXPECT_EQ(found.size(), size_t(3));
    // Cancelled from the start: the first file is the last one tested.
    tested = 0;
    found.clear();
    EXPECT_FALSE(
        SearchFolder(*t.r, CFindMatcher(Names_("*")), cancel, found, [&](const CItemFile&) { ++tested; }));
    EXPECT_EQ(tested, 1);
    // No pattern at all finds nothing.
    EXPECT_TRUE(Find(t, Names_("  ;  ")).empty());
}
