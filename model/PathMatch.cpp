#include "PathMatch.h"

#include "platform/NameBytes.h"

#include <QChar>
#include <cstring>

namespace model {

namespace {

char32_t Fold(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// Appends the folded code points of UTF-16 text; a lone surrogate (the
// mapping of a byte that is not UTF-8) stays one code point of its own.
void AppendFolded(const char16_t* text, size_t n, std::u32string& out) {
    for (size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), text[++i]);
        out.push_back(Fold(c));
    }
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Whether the folded pattern piece p[0..n) matches name[0..n), "?" matching
// any one character.
bool PieceAt(const char32_t* p, size_t n, const char32_t* name) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != U'?' && p[i] != name[i])
            return false;
    return true;
}

} // namespace

// A pattern as the pieces between its stars: the first must stand at the
// start of the name unless the pattern begins with a star, the last at its
// end unless the pattern ends with one, and the others, in order, anywhere
// between (the leftmost place of each is as good as any). So a name is read
// about once, whatever the pattern.
struct CPathMatcher::CPattern {
    std::u32string text; // folded, stars included
    struct Piece {
        size_t begin, length;
    };
    std::vector<Piece> pieces;
    bool starFirst = false, starLast = false;

    explicit CPattern(std::u32string folded) : text(std::move(folded)) {
        starFirst = !text.empty() && text.front() == U'*';
        starLast = !text.empty() && text.back() == U'*';
        for (size_t i = 0; i < text.size();) {
            if (text[i] == U'*') {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && text[end] != U'*')
                ++end;
            pieces.push_back({i, end - i});
            i = end;
        }
    }

    bool Matches(const char32_t* name, size_t length) const {
        const char32_t* p = text.data();
        if (pieces.empty()) // "" or only stars
            return starFirst || length == 0;
        const bool oneWithoutStars = !starFirst && !starLast && pieces.size() == 1;
        if (oneWithoutStars)
            return pieces[0].length == length && PieceAt(p + pieces[0].begin, length, name);
        size_t from = 0, to = length;
        size_t first = 0, last = pieces.size();
        if (!starFirst) {
            const Piece& head = pieces[first++];
            if (head.length > to || !PieceAt(p + head.begin, head.length, name))
                return false;
            from = head.length;
        }
        if (!starLast) {
            const Piece& tail = pieces[--last];
            if (tail.length > to - from || !PieceAt(p + tail.begin, tail.length, name + to - tail.length))
                return false;
            to -= tail.length;
        }
        for (size_t k = first; k < last; ++k) {
            const Piece& piece = pieces[k];
            bool found = false;
            for (; from + piece.length <= to; ++from)
                if (PieceAt(p + piece.begin, piece.length, name + from)) {
                    found = true;
                    break;
                }
            if (!found)
                return false;
            from += piece.length;
        }
        return true;
    }
};

CPathMatcher::CPathMatcher() = default;
CPathMatcher::~CPathMatcher() = default;
CPathMatcher::CPathMatcher(const CPathMatcher&) = default;
CPathMatcher& CPathMatcher::operator=(const CPathMatcher&) = default;

bool CPathMatcher::IsEmpty() const {
    return m_Patterns.empty();
}

CPathMatcher::CPathMatcher(const QString& patterns) {
    qsizetype start = 0;
    while (start <= patterns.size()) {
        qsizetype end = patterns.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = patterns.size();
        qsizetype a = start, b = end;
        while (a < b && IsBlank(patterns[a]))
            ++a;
        while (b > a && IsBlank(patterns[b - 1]))
            --b;
        if (b > a) {
            const QString item = patterns.mid(a, b - a);
            if (item == QLatin1String("*.*") || item == QLatin1String("*"))
                m_MatchesAll = true;
            std::u32string folded;
            AppendFolded(reinterpret_cast<const char16_t*>(item.utf16()), size_t(item.size()), folded);
            m_Patterns.emplace_back(std::move(folded));
        }
        start = end + 1;
    }
}

void CPathMatcher::AppendFoldedName(std::string_view nameBytes, std::u32string& out) {
    // Plain ASCII (the usual name) folds byte by byte, without decoding.
    const auto* p = reinterpret_cast<const unsigned char*>(nameBytes.data());
    size_t i = 0;
    while (i < nameBytes.size() && p[i] < 0x80)
        ++i;
    if (i == nameBytes.size()) {
        const size_t at = out.size();
        out.resize(at + i);
        for (size_t k = 0; k < i; ++k)
            out[at + k] = Fold(p[k]);
        return;
    }
    char16_t local[512];
    std::u16string heap;
    char16_t* units = local;
    if (nameBytes.size() > std::size(local)) {
        heap.resize(nameBytes.size());
        units = heap.data();
    }
    AppendFolded(units, platform::NameToUtf16(nameBytes, units), out);
}

bool CPathMatcher::MatchesFolded(const char32_t* name, size_t length) const {
    for (const CPattern& p : m_Patterns)
        if (p.Matches(name, length))
            return true;
    return false;
}

bool CPathMatcher::Matches(std::string_view nameBytes) const {
    if (m_Patterns.empty())
        return false;
    if (m_MatchesAll)
        return true;
    thread_local std::u32string folded;
    folded.clear();
    AppendFoldedName(nameBytes, folded);
    return MatchesFolded(folded.data(), folded.size());
}

bool CPathMatcher::MatchesAfter(std::u32string& text, size_t prefix, std::string_view nameBytes) const {
    if (m_Patterns.empty())
        return false;
    if (m_MatchesAll)
        return true;
    text.resize(prefix);
    AppendFoldedName(nameBytes, text);
    return MatchesFolded(text.data(), text.size());
}

bool CPathMatcher::Matches(const QString& name) const {
    if (m_Patterns.empty())
        return false;
    if (m_MatchesAll)
        return true;
    std::u32string folded;
    AppendFolded(reinterpret_cast<const char16_t*>(name.utf16()), size_t(name.size()), folded);
    return MatchesFolded(folded.data(), folded.size());
}

bool PathMatchSpec(const QString& name, const QString& patterns) {
    return CPathMatcher(patterns).Matches(name);
}

} // namespace model
