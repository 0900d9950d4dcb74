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
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace model {

class CPathMatcher {
public:
    CPathMatcher() = default;
    explicit CPathMatcher(const QString& patterns);

    // No pattern at all (an empty or blank text, or only ";"): Matches is false.
    bool IsEmpty() const { return m_Patterns.empty(); }
    bool Matches(std::string_view nameBytes) const;
    bool Matches(const QString& name) const;

private:
    bool MatchesFolded(const char32_t* name, size_t length) const;

    std::vector<std::u32string> m_Patterns; // case-folded
    bool m_MatchesAll = false;              // a "*.*" or "*" in the list
};

// One-off form of CPathMatcher(patterns).Matches(name).
bool PathMatchSpec(const QString& name, const QString& patterns);

} // namespace model
