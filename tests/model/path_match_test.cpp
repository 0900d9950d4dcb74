// Wildcard matching of file names as PathMatchSpecW does it: "*", "?",
// case-insensitive, ";"-separated lists.
#include "model/PathMatch.h"
#include "platform/NameBytes.h"

#include <gtest/gtest.h>

TEST(PathMatch, Table) {
    struct Case {
        const char* name; // UTF-8 or arbitrary bytes
        const char* patterns;
        bool match;
    };
    const Case cases[] = {
        {"a.txt", "*.txt", true},
        {"A.TXT", "*.txt", true},
        {"a.txt", "*.TXT", true},
        {"a.txt.bak", "*.txt", false},
        {"a.txt", "a.txt", true},
        {"a.txt", "b.txt", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abbbc", "a*c", true},
        {"ab", "a*b*", true},
        {"aXbYc", "a*b*c", true},
        {"aXbY", "a*b*c", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"", "*", true},
        {"", "?", false},
        {"anything", "*", true},
        {"noext", "*.*", true}, // as on Windows
        {"noext", "*.", false},
        {"b.log", "*.txt;*.log", true},
        {"b.log", " *.txt ; *.log ", true},
        {"c.doc", "*.txt;*.log", false},
        {"c.doc", ";;", false},
        {"c.doc", "", false},
        {"été.TXT", "ÉTÉ.txt", true},
        {"Straße", "STRASSE", false}, // simple folding: one character to one
        {"ΣΊΣΥΦΟΣ", "σίσυφος", true},
        {"写真.JPG", "*.jpg", true},
        {"写真.jpg", "?真.jpg", true},
        {"x\xff.bin", "x?.bin", true}, // a byte that is not UTF-8 is one character
        {"x\xff.bin", "*.BIN", true},
        {"x\xff.bin", "x.bin", false},
        // The pieces between the stars: anchored at both ends, the middle
        // ones in order and apart, "?" inside a piece.
        {"abcabc", "abc*abc", true},
        {"abc", "abc*abc", false}, // one "abc" cannot be both ends
        {"abcab", "a*b*b", true},
        {"aXbY", "a?b?", true},
        {"aXb", "a?b?", false},
        {"ab", "a*?*b", false},
        {"axb", "a*?*b", true},
        {"xxabyyabzz", "*ab*ab*", true},
        {"xxabyy", "*ab*ab*", false},
        {"file10.log", "file1*;*.txt", true},
        {"a.b.c", "*.*.*", true},
        {"a", "**a**", true},
        // Names beyond ASCII by their folded characters, also against ASCII patterns.
        {"\xE2\x84\xAA.txt", "k*", true},    // KELVIN SIGN folds to k
        {"\xC5\xBFun.txt", "sun.TXT", true}, // LONG S folds to s
        {"ÉTÉ.log", "?t?.*", true},
        {"写真\xff\xfe.jpg", "写真??.JPG", true},
        {"写真\xff\xfe.jpg", "写真?.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.patterns);
        const model::CPathMatcher matcher(QString::fromUtf8(c.patterns));
        EXPECT_EQ(matcher.Matches(std::string_view(c.name)), c.match);
        EXPECT_EQ(model::PathMatchSpec(platform::NameToQString(c.name), QString::fromUtf8(c.patterns)),
                  c.match);
    }
    EXPECT_TRUE(model::CPathMatcher(QStringLiteral(" ; ")).IsEmpty());
    EXPECT_FALSE(model::CPathMatcher(QStringLiteral("*")).IsEmpty());
}

// A folder's path folded once for all its files matches as the whole path.
TEST(PathMatch, FoldedPrefixAndLongNames) {
    const model::CPathMatcher matcher(QStringLiteral("*/写真/*.jpg;/Home/?/x*"));
    std::u32string text;
    model::CPathMatcher::AppendFoldedName("/home/u/写真/", text);
    const size_t prefix = text.size();
    for (const char* name : {"a.JPG", "b.png", "\xff.jpg"}) {
        const std::string whole = std::string("/home/u/写真/") + name;
        EXPECT_EQ(matcher.MatchesAfter(text, prefix, name), matcher.Matches(std::string_view(whole))) << name;
    }
    text.clear();
    model::CPathMatcher::AppendFoldedName("/HOME/u/", text);
    EXPECT_TRUE(matcher.MatchesAfter(text, text.size(), "X1"));
    // A name longer than any buffer of the matcher's own.
    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "é";
    EXPECT_TRUE(model::CPathMatcher(QStringLiteral("É*é")).Matches(std::string_view(longName)));
    EXPECT_FALSE(model::CPathMatcher(QStringLiteral("É*a")).Matches(std::string_view(longName)));
}

// Long names with many stars stay fast (one back-track point, no recursion).
TEST(PathMatch, ManyStars) {
    const std::string name(255, 'a');
    EXPECT_FALSE(
        model::CPathMatcher(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")).Matches(std::string_view(name)));
    EXPECT_TRUE(model::CPathMatcher(QStringLiteral("*a*a*a*a*a*a*a*a*a*a")).Matches(std::string_view(name)));
}
