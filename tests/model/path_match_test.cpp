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

// Long names with many stars stay fast (one back-track point, no recursion).
TEST(PathMatch, ManyStars) {
    const std::string name(255, 'a');
    EXPECT_FALSE(
        model::CPathMatcher(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")).Matches(std::string_view(name)));
    EXPECT_TRUE(model::CPathMatcher(QStringLiteral("*a*a*a*a*a*a*a*a*a*a")).Matches(std::string_view(name)));
}
