#include "platform/NameBytes.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Index of the first byte >= 0x80, or size when the name is plain ASCII. Most
// names are, and every list row converts its name, so this runs a word at a time.
size_t FirstNonAscii(const unsigned char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull)
            break;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// The limits on the second byte are those of the Unicode table of
// well-formed sequences.
int DecodeUtf8Sequence(const unsigned char* p, size_t n, char32_t& cp) {
    const unsigned char b = p[0];
    if (b < 0xC2) // ASCII is handled by the caller; 0x80..0xC1 never start a sequence
        return 0;
    if (b < 0xE0) {
        if (n < 2 || !IsContinuation(p[1]))
            return 0;
        cp = (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (b < 0xF0) {
        if (n < 3)
            return 0;
        const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b == 0xED ? 0x9F : 0xBF; // ED A0..BF would be a surrogate
        if (p[1] < lo || p[1] > hi || !IsContinuation(p[2]))
            return 0;
        cp = (char32_t(b & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if (b < 0xF5) {
        if (n < 4)
            return 0;
        const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
        if (p[1] < lo || p[1] > hi || !IsContinuation(p[2]) || !IsContinuation(p[3]))
            return 0;
        cp = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

size_t NameToUtf16(std::string_view bytes, char16_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const size_t ascii = FirstNonAscii(p, n);
    char16_t* d = out;
    for (size_t i = 0; i < ascii; ++i)
        *d++ = p[i];
    size_t i = ascii;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *d++ = b;
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int len = DecodeUtf8Sequence(p + i, n - i, cp);
        if (len == 0) {
            // One byte at a time, so that the next byte may still start a valid sequence.
            *d++ = char16_t(0xDC80 + (b - 0x80));
            ++i;
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            *d++ = char16_t(0xD800 + (cp >> 10));
            *d++ = char16_t(0xDC00 + (cp & 0x3FF));
            i += len;
        } else {
            *d++ = char16_t(cp);
            i += len;
        }
    }
    return size_t(d - out);
}

QString NameToQString(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (FirstNonAscii(p, n) == n)
        return QString::fromLatin1(bytes.data(), qsizetype(n));
    // Every byte yields at most one UTF-16 unit (a 4-byte sequence yields two).
    QString out(qsizetype(n), Qt::Uninitialized);
    out.truncate(qsizetype(NameToUtf16(bytes, reinterpret_cast<char16_t*>(out.data()))));
    return out;
}

std::string QStringToName(const QString& text) {
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const size_t n = size_t(text.size());
    std::string out;
    // At most three bytes per UTF-16 unit (a surrogate pair gives four for two).
    out.resize(n * 3);
    char* const start = out.data();
    char* d = start;
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            *d++ = char(u);
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            ++i;
            *d++ = char(0xF0 | (cp >> 18));
            *d++ = char(0x80 | ((cp >> 12) & 0x3F));
            *d++ = char(0x80 | ((cp >> 6) & 0x3F));
            *d++ = char(0x80 | (cp & 0x3F));
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            *d++ = char(u - 0xDC00); // a byte that was not valid UTF-8
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Any other lone surrogate cannot have come from a name: U+FFFD.
            *d++ = char(0xEF);
            *d++ = char(0xBF);
            *d++ = char(0xBD);
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    out.resize(size_t(d - start));
    return out;
}

QString DisplayText(const QString& text) {
    const qsizetype n = text.size();
    const QChar* units = text.constData();
    qsizetype i = 0;
    // Surrogates are rare: find the first before copying anything.
    while (i < n && !units[i].isSurrogate())
        ++i;
    if (i == n)
        return text;
    QString out = text;
    QChar* d = out.data();
    for (; i < n; ++i) {
        if (!d[i].isSurrogate())
            continue;
        if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
            ++i; // a pair: one character
            continue;
        }
        d[i] = QChar(0xFFFD);
    }
    return out;
}

QString DisplayName(const QString& text, bool keepTab) {
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    auto special = [&](qsizetype i) {
        const char16_t c = in[i].unicode();
        if (c < 0x20)
            return !(keepTab && c == u'\t');
        if (c == 0x7F)
            return true;
        if (QChar::isHighSurrogate(c))
            return i + 1 >= n || !QChar::isLowSurrogate(in[i + 1].unicode());
        // A low surrogate that does not follow a high one.
        return QChar::isLowSurrogate(c) && (i == 0 || !QChar::isHighSurrogate(in[i - 1].unicode()));
    };
    qsizetype first = 0;
    while (first < n && !special(first))
        ++first;
    if (first == n)
        return text;
    QString out = text;
    QChar* d = out.data();
    for (qsizetype i = first; i < n; ++i) {
        if (!special(i))
            continue;
        const char16_t c = in[i].unicode();
        d[i] = c < 0x20    ? QChar(char16_t(0x2400 + c))
               : c == 0x7F ? QChar(char16_t(0x2421))
                           : QChar(char16_t(0xFFFD));
    }
    return out;
}

} // namespace platform
