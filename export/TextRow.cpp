#include "export/TextRow.h"

#include "export/Text.h"
#include "platform/NameBytes.h"

#include <cstring>

namespace {

constexpr size_t kInitialCapacity = size_t(1) << 20;

bool IsSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

} // namespace

CTextRow::CTextRow(int encoding, int newline, char separator)
    : m_Encoding(encoding), m_Newline(newline), m_Separator(separator) {
    m_Utf16 = encoding == TEXTENC_UTF16LE || encoding == TEXTENC_UTF16BE;
    m_BigEndian = encoding == TEXTENC_UTF16BE;
    m_Euc = encoding == TEXTENC_EUC;
    m_Cp932 = encoding == TEXTENC_SJIS || m_Euc;
    if (m_Cp932)
        // ASCII is itself in CP932, but the table has the last word on it.
        for (char32_t c = 0; c < 0x80; ++c)
            m_AsciiIsCp932 &= platform::Cp932Code(c) == c;
    m_ByteCopy = !m_Utf16 && (!m_Cp932 || m_AsciiIsCp932);
    m_Data.reset(new char[kInitialCapacity]);
    m_Capacity = kInitialCapacity;
}

void CTextRow::Grow(size_t bytes) {
    // Only a line longer than the buffer gets here (the writer empties it
    // once it holds a megabyte).
    size_t capacity = m_Capacity * 2;
    while (capacity - m_Used < bytes)
        capacity *= 2;
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), m_Data.get(), m_Used);
    m_Data = std::move(grown);
    m_Capacity = capacity;
}

void CTextRow::AsciiCharSlow(char c, char*& out) {
    if (m_Utf16) {
        *out++ = m_BigEndian ? '\0' : c;
        *out++ = m_BigEndian ? c : '\0';
    } else {
        CodePoint(char32_t(c), out);
    }
}

void CTextRow::WritePending() {
    char* out = Room(size_t(m_Pending) * 2);
    for (; m_Pending > 0; --m_Pending)
        AsciiChar(m_Separator, out);
    m_Used = size_t(out - m_Data.get());
}

void CTextRow::CodePoint(char32_t cp, char*& out) {
    if (m_Utf16) {
        auto unit = [&](char16_t u) {
            *out++ = char(m_BigEndian ? u >> 8 : u & 0xFF);
            *out++ = char(m_BigEndian ? u & 0xFF : u >> 8);
        };
        if (cp >= 0x10000) {
            unit(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            unit(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            unit(char16_t(cp));
        }
        return;
    }
    if (m_Cp932) {
        const uint16_t code = platform::Cp932Code(cp);
        if (code == platform::kNoCp932Code) {
            *out++ = '?';
        } else if (code < 0x100) {
            *out++ = char(code);
        } else {
            *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        }
        return;
    }
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
}

bool CTextRow::NeedsQuotes(QStringView text) const {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == char16_t(m_Separator) || u == u'"' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

bool CTextRow::NeedsQuotes(std::string_view bytes) const {
    for (char c : bytes)
        if (c == m_Separator || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

void CTextRow::Text(QStringView text, bool quoted) {
    OpenField();
    // Four bytes a unit covers every encoding, a doubled quote in UTF-16 too.
    char* out = Room(size_t(text.size()) * 4 + 8);
    if (quoted)
        AsciiChar('"', out);
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            if (u == u'"' && quoted)
                AsciiChar('"', out);
            AsciiChar(char(u), out);
            continue;
        }
        char32_t cp = u;
        if (IsSurrogate(u)) {
            if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
                ++i;
            } else {
                cp = 0xFFFD; // a lone surrogate, as DisplayText shows it
            }
        }
        CodePoint(cp, out);
    }
    if (quoted)
        AsciiChar('"', out);
    m_Used = size_t(out - m_Data.get());
}

void CTextRow::Name(std::string_view bytes, bool quoted) {
    OpenField();
    // An invalid byte takes three bytes in UTF-8; anything else at most four
    // bytes a byte (a doubled quote in UTF-16).
    char* out = Room(bytes.size() * 4 + 8);
    if (quoted)
        AsciiChar('"', out);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        if (m_ByteCopy) {
            // Names are mostly ASCII: copy the run up to the next byte that
            // is not, or a quote, in one go.
            size_t run = i;
            for (; run + 8 <= n; run += 8) { // eight bytes at a time
                uint64_t w;
                std::memcpy(&w, p + run, 8);
                const uint64_t q = w ^ 0x2222222222222222ull; // a zero byte where a quote was
                if ((w | ((q - 0x0101010101010101ull) & ~q)) & 0x8080808080808080ull)
                    break;
            }
            while (run < n && p[run] < 0x80 && p[run] != '"')
                ++run;
            std::memcpy(out, p + i, run - i);
            out += run - i;
            i = run;
            if (i == n)
                break;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '"' && quoted)
                AsciiChar('"', out);
            AsciiChar(char(b), out);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int length = platform::DecodeUtf8Sequence(p + i, n - i, cp);
        if (length == 0) {
            CodePoint(0xFFFD, out); // one for each byte, as the lists show it
            ++i;
            continue;
        }
        if (!m_Utf16 && !m_Cp932) {
            std::memcpy(out, p + i, size_t(length)); // a well-formed sequence is its own UTF-8
            out += length;
        } else {
            CodePoint(cp, out);
        }
        i += size_t(length);
    }
    if (quoted)
        AsciiChar('"', out);
    m_Used = size_t(out - m_Data.get());
}

void CTextRow::Plain(QStringView text) {
    if (!text.isEmpty())
        Text(text, NeedsQuotes(text));
}

void CTextRow::Quoted(QStringView text) {
    Text(text, true);
}

void CTextRow::PlainName(std::string_view bytes) {
    if (!bytes.empty())
        Name(bytes, NeedsQuotes(bytes));
}

void CTextRow::QuotedName(std::string_view bytes) {
    Name(bytes, true);
}

void CTextRow::AsciiSlow(const char* from, const char* to) {
    if (from == to)
        return; // an empty field: its separator stays owed
    const std::string_view text(from, size_t(to - from));
    if (NeedsQuotes(text)) { // a grouped figure in a comma-separated file
        Name(text, true);
        return;
    }
    OpenField();
    char* out = Room(text.size() * 2);
    for (char c : text)
        AsciiChar(c, out);
    m_Used = size_t(out - m_Data.get());
}

void CTextRow::End() {
    char* out = Room(8);
    if (m_Newline != TEXTNL_LF)
        AsciiChar('\r', out);
    if (m_Newline != TEXTNL_CR)
        AsciiChar('\n', out);
    m_Used = size_t(out - m_Data.get());
    if (m_Euc) {
        // EUC-JP comes from the CP932 bytes of the whole line, as the
        // conversion of a whole text reads them.
        const size_t n = m_Used - m_Line;
        if (m_ScratchSize < n) {
            m_ScratchSize = n * 2;
            m_Scratch.reset(new char[m_ScratchSize]);
        }
        std::memcpy(m_Scratch.get(), m_Data.get() + m_Line, n);
        m_Used = m_Line;
        char* to = Room(n * 2);
        m_Used += platform::SjisToEucBytes(m_Scratch.get(), n, to);
    }
    m_Line = m_Used;
    m_Pending = 0;
    m_First = true;
}

void CTextRow::Clear() {
    const size_t open = m_Used - m_Line;
    if (open)
        std::memmove(m_Data.get(), m_Data.get() + m_Line, open);
    m_Used = open;
    m_Line = 0;
}
