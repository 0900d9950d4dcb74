#include "PathMatch.h"

#include "platform/NameBytes.h"

#include <QChar>

namespace model {

namespace {

char32_t Fold(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// Appends the folded code points of text; a lone surrogate (the mapping of a
// byte that is not UTF-8) stays one code point of its own.
void AppendFolded(const QString& text, std::u32string& out) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        out.push_back(Fold(c));
    }
}

// The classic greedy match with one back-track point: the last "*" seen.
// Linear in practice and never worse than length(pattern) * length(name).
bool MatchOne(const std::u32string& pattern, const char32_t* name, size_t length) {
    size_t p = 0, s = 0;
    size_t star = std::u32string::npos, resume = 0;
    const size_t pn = pattern.size();
    while (s < length) {
        if (p < pn && pattern[p] == U'*') {
            star = p++;
            resume = s;
        } else if (p < pn && (pattern[p] == U'?' || pattern[p] == name[s])) {
            ++p;
            ++s;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (p < pn && pattern[p] == U'*')
        ++p;
    return p == pn;
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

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
            AppendFolded(item, folded);
            m_Patterns.push_back(std::move(folded));
        }
        start = end + 1;
    }
}

bool CPathMatcher::MatchesFolded(const char32_t* name, size_t length) const {
    for (const std::u32string& p : m_Patterns)
        if (MatchOne(p, name, length))
            return true;
    return false;
}

bool CPathMatcher::Matches(std::string_view nameBytes) const {
    if (m_Patterns.empty())
        return false;
    if (m_MatchesAll)
        return true;
    // File names are at most 255 bytes here; ASCII ones (the usual case) need
    // no decoding at all.
    char32_t local[256];
    bool ascii = nameBytes.size() <= 256;
    for (size_t i = 0; ascii && i < nameBytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(nameBytes[i]);
        if (c >= 0x80)
            ascii = false;
        else
            local[i] = Fold(c);
    }
    if (ascii)
        return MatchesFolded(local, nameBytes.size());
    std::u32string folded;
    AppendFolded(platform::NameToQString(nameBytes), folded);
    return MatchesFolded(folded.data(), folded.size());
}

bool CPathMatcher::Matches(const QString& name) const {
    if (m_Patterns.empty())
        return false;
    if (m_MatchesAll)
        return true;
    std::u32string folded;
    AppendFolded(name, folded);
    return MatchesFolded(folded.data(), folded.size());
}

bool PathMatchSpec(const QString& name, const QString& patterns) {
    return CPathMatcher(patterns).Matches(name);
}

} // namespace model
