#pragma once
// Wildcard matching of file names, as the shell's PathMatchSpecW matches them:
// "*" matches any run of characters (also none), "?" exactly one character,
// every other character itself without regard to case (Unicode simple case
// folding, so "*.TXT" matches "a.txt" and "É*" matches "été"). A pattern text
// may hold several patterns separated by ";"; blanks around each are ignored
// and empty ones skipped, and a name matches the list when it matches any of
// them. As on Windows, "*.*" matches every name, also one without a dot.
//
// Names are the file system's bytes; bytes that are not valid UTF-8 match only
// themselves (or a wildcard), through the lossless mapping of platform/NameBytes.h.
// A pattern is folded once and kept as the pieces between its stars, and a
// name of plain ASCII is folded byte by byte without being decoded, so that a
// million names are matched in a few tens of milliseconds.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace model {

class CPathMatcher {
public:
    CPathMatcher();
    explicit CPathMatcher(const QString& patterns);
    ~CPathMatcher();
    CPathMatcher(const CPathMatcher&);
    CPathMatcher& operator=(const CPathMatcher&);

    // No pattern at all (an empty or blank text, or only ";"): Matches is false.
    bool IsEmpty() const;
    bool Matches(std::string_view nameBytes) const;
    bool Matches(const QString& name) const;
    // Whether the text made of the folded prefix text[0..prefix) (from
    // AppendFoldedName) and nameBytes matches: a folder's path folded once
    // for all its files. text is left holding both.
    bool MatchesAfter(std::u32string& text, size_t prefix, std::string_view nameBytes) const;

    // Appends the folded characters of name bytes, as Matches compares them.
    static void AppendFoldedName(std::string_view nameBytes, std::u32string& out);

private:
    struct CPattern;
    bool MatchesFolded(const char32_t* name, size_t length) const;

    std::vector<CPattern> m_Patterns;
    bool m_MatchesAll = false; // a "*.*" or "*" in the list
};

// One-off form of CPathMatcher(patterns).Matches(name).
bool PathMatchSpec(const QString& name, const QString& patterns);

} // namespace model
