#include "platform/CodePage.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// iconv's side of QString's storage.
constexpr const char* kNativeUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

const char* IconvName(CodePage cp) {
    switch (cp) {
    case CodePage::Cp932:
        return "CP932";
    case CodePage::EucJp:
        // Only used to decode: our EUC-JP comes from CP932 bytes (NEC row 13,
        // U+FF5E at A1C1, ...), which the Microsoft flavour reads back as written.
        return "EUC-JP-MS";
    case CodePage::Utf8:
        return "UTF-8";
    case CodePage::Utf16Le:
        return "UTF-16LE";
    case CodePage::Utf16Be:
        return "UTF-16BE";
    }
    return "UTF-8";
}

constexpr int kCodePages = 5;
const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

// Opening a converter loads and parses a gconv module: too slow for every field
// of an export. A handle keeps state and serves one thread at a time, so
// handles are lent from a pool and given back after each call. They are never
// closed: glibc unloads a module when its last handle closes (the next user
// would load it again), and an unload at a thread's end races, as
// ThreadSanitizer sees it, with the dynamic loader. The pool holds at most as
// many handles per conversion as threads ever converted at once.
class ConverterPool {
public:
    static ConverterPool& Instance() {
        static ConverterPool* pool = new ConverterPool; // never destroyed, see above
        return *pool;
    }

    // A handle in its initial state, or kNoHandle when the system lacks the converter.
    iconv_t Borrow(CodePage cp, bool encode) {
        {
            const std::lock_guard lock(m_Mutex);
            std::vector<iconv_t>& idle = m_Idle[int(cp)][encode ? 1 : 0];
            if (!idle.empty()) {
                iconv_t cd = idle.back();
                idle.pop_back();
                return cd;
            }
        }
        return encode ? iconv_open(IconvName(cp), kNativeUtf16) : iconv_open(kNativeUtf16, IconvName(cp));
    }

    void Return(CodePage cp, bool encode, iconv_t cd) {
        if (cd == kNoHandle)
            return;
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        const std::lock_guard lock(m_Mutex);
        m_Idle[int(cp)][encode ? 1 : 0].push_back(cd);
    }

private:
    std::mutex m_Mutex;
    std::vector<iconv_t> m_Idle[kCodePages][2];
};

// One borrowed handle for the length of a call.
class Converter {
public:
    Converter(CodePage cp, bool encode)
        : m_Cp(cp), m_Encode(encode), m_Cd(ConverterPool::Instance().Borrow(cp, encode)) {}
    ~Converter() { ConverterPool::Instance().Return(m_Cp, m_Encode, m_Cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t Handle() const { return m_Cd; }

private:
    CodePage m_Cp;
    bool m_Encode;
    iconv_t m_Cd;
};

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// "?" in the target encoding.
QByteArray QuestionMark(CodePage cp) {
    switch (cp) {
    case CodePage::Utf16Le:
        return QByteArray("?\0", 2);
    case CodePage::Utf16Be:
        return QByteArray("\0?", 2);
    default:
        return QByteArray("?");
    }
}

// Converts text to cp (not EucJp) one run at a time: where iconv stops at a
// character it cannot encode, that character (a whole surrogate pair, or one
// lone surrogate unit) becomes "?" and conversion goes on after it.
QByteArray EncodeWithIconv(const QString& text, CodePage cp, bool& substituted) {
    const QByteArray question = QuestionMark(cp);
    const qsizetype units = text.size();
    const Converter converter(cp, true);
    iconv_t cd = converter.Handle();
    if (cd == kNoHandle) {
        substituted = units > 0;
        return question.repeated(units);
    }

    const char16_t* const src = reinterpret_cast<const char16_t*>(text.utf16());
    char* in = const_cast<char*>(reinterpret_cast<const char*>(src));
    size_t inLeft = size_t(units) * 2;

    // Three bytes per unit covers every target here; E2BIG still grows it.
    QByteArray out(units * 3 + 8, Qt::Uninitialized);
    size_t used = 0;
    auto room = [&](size_t need) {
        if (size_t(out.size()) - used < need)
            out.resize(qsizetype((size_t(out.size()) + need) * 2));
    };

    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        size_t outLeft = size_t(out.size()) - used;
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        used = size_t(outPtr - out.data());
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        // EILSEQ (cannot be encoded, or a lone surrogate) or EINVAL (a high
        // surrogate at the end): replace one character and go on.
        const size_t at = size_t(reinterpret_cast<const char16_t*>(in) - src);
        const size_t skip = (IsHigh(src[at]) && at + 1 < size_t(units) && IsLow(src[at + 1])) ? 2 : 1;
        room(size_t(question.size()));
        memcpy(out.data() + used, question.constData(), size_t(question.size()));
        used += size_t(question.size());
        in += skip * 2;
        inLeft -= skip * 2;
        substituted = true;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state (none of these code pages has one, but it is cheap).
    room(16);
    char* outPtr = out.data() + used;
    size_t outLeft = size_t(out.size()) - used;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    used = size_t(outPtr - out.data());
    out.truncate(qsizetype(used));
    return out;
}

// The EUC-JP bytes of the double-byte code lead, trail (JIS X 0208 rows
// shifted arithmetically); "?" for the user-defined and vendor lead bytes
// 0xF0..0xFC, which EUC-JP cannot hold. Returns the bytes written.
int DoubleByteToEuc(unsigned char b, unsigned char t, char* out, bool* substituted) {
    if (b >= 0xF0 && b <= 0xFC) {
        out[0] = '?';
        if (substituted)
            *substituted = true;
        return 1;
    }
    const unsigned s = (2u * b) & 0xFFu;
    unsigned first, second;
    if (t < 0x9F) {
        first = s < 0x3F ? s + 0x9F : s + 0x1F;
        second = t <= 0x7E ? t + 0x61u : t + 0x60u;
    } else {
        first = s < 0x3F ? s + 0xA0 : s + 0x20;
        second = t + 2u;
    }
    out[0] = char(first & 0xFF);
    out[1] = char(second & 0xFF);
    return 2;
}

// The arithmetic conversion of n bytes at p to out (room for 2 n bytes);
// *substituted is set when a lead byte 0xF0..0xFC became "?". Returns the
// bytes written.
size_t SjisToEucCore(const unsigned char* p, size_t n, char* out, bool* substituted) {
    char* d = out;
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b == 0)
            break; // the string ends at its first zero byte
        if (b < 0x80) {
            *d++ = char(b);
            ++i;
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            *d++ = char(0x8E);
            *d++ = char(b);
            ++i;
            continue;
        }
        if (i + 1 >= n || p[i + 1] == 0)
            break; // a lead byte without its trail byte is dropped
        d += DoubleByteToEuc(b, p[i + 1], d, substituted);
        i += 2;
    }
    // Malformed input (a trail byte 0xFE) can yield a zero byte; the string ends there.
    for (char* z = out; z < d; ++z)
        if (*z == 0)
            return size_t(z - out);
    return size_t(d - out);
}

bool SjisToEucImpl(QByteArray& bytes, bool* substituted) {
    if (bytes.isEmpty())
        return false;
    QByteArray out(bytes.size() * 2, Qt::Uninitialized);
    out.truncate(qsizetype(SjisToEucCore(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                         size_t(bytes.size()), out.data(), substituted)));
    bytes = out;
    return true;
}

// Every BMP character's CP932 code, asked of iconv one character at a time
// (about 60,000 calls, a few milliseconds, once per process).
class Cp932Table {
public:
    static const Cp932Table& Instance() {
        static const Cp932Table* table = new Cp932Table; // never destroyed: see ConverterPool
        return *table;
    }
    uint16_t Code(char32_t cp) const { return cp < 0x10000 ? m_Codes[cp] : kNoCp932Code; }

private:
    Cp932Table() : m_Codes(0x10000, kNoCp932Code) {
        const Converter converter(CodePage::Cp932, true);
        iconv_t cd = converter.Handle();
        if (cd == kNoHandle)
            return;
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            char16_t unit = char16_t(cp);
            char* in = reinterpret_cast<char*>(&unit);
            size_t inLeft = 2;
            unsigned char bytes[8];
            char* out = reinterpret_cast<char*>(bytes);
            size_t outLeft = sizeof bytes;
            const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
            const size_t written = sizeof bytes - outLeft;
            if (r == size_t(-1) || inLeft != 0) {
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            if (written == 1)
                m_Codes[cp] = bytes[0];
            else if (written == 2 && bytes[0] >= 0x81)
                m_Codes[cp] = uint16_t(bytes[0] << 8 | bytes[1]);
        }
    }
    std::vector<uint16_t> m_Codes;
};

} // namespace

QByteArray EncodeText(const QString& text, CodePage cp, bool* lossless) {
    bool substituted = false;
    QByteArray out;
    if (cp == CodePage::EucJp) {
        out = EncodeWithIconv(text, CodePage::Cp932, substituted);
        SjisToEucImpl(out, &substituted);
    } else {
        out = EncodeWithIconv(text, cp, substituted);
    }
    if (lossless) {
        *lossless = !substituted;
        // CP932 also maps some characters one way (U+00A5 to 0x5C, U+2212 to
        // 0x817C, which reads back as U+FF0D): the text would not come back as it
        // was, and a caller that asks must know.
        if (*lossless && (cp == CodePage::Cp932 || cp == CodePage::EucJp))
            *lossless = DecodeText(out, cp) == text;
    }
    return out;
}

QString DecodeText(const QByteArray& bytes, CodePage cp, bool* lossless) {
    const qsizetype n = bytes.size();
    if (lossless)
        *lossless = true;
    const Converter converter(cp, false);
    iconv_t cd = converter.Handle();
    if (cd == kNoHandle) {
        if (lossless)
            *lossless = n == 0;
        return QString(n, QChar::ReplacementCharacter);
    }

    const size_t unit = (cp == CodePage::Utf16Le || cp == CodePage::Utf16Be) ? 2 : 1;
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(n);
    // No byte yields more than one UTF-16 unit, U+FFFD included.
    QString out(n + 4, Qt::Uninitialized);
    size_t usedBytes = 0;
    auto room = [&](size_t need) {
        if (size_t(out.size()) * 2 - usedBytes < need)
            out.resize(out.size() * 2 + qsizetype(need));
    };
    auto replacement = [&] {
        if (lossless)
            *lossless = false;
        room(2);
        char16_t* d = reinterpret_cast<char16_t*>(out.data()) + usedBytes / 2;
        *d = 0xFFFD;
        usedBytes += 2;
    };

    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(out.data()) + usedBytes;
        size_t outLeft = size_t(out.size()) * 2 - usedBytes;
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        usedBytes = size_t(outPtr - reinterpret_cast<char*>(out.data()));
        if (r != size_t(-1))
            break;
        const int error = errno;
        if (error == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        replacement();
        if (error == EINVAL) // incomplete sequence at the end
            break;
        const size_t skip = inLeft < unit ? inLeft : unit;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(qsizetype(usedBytes / 2));
    return out;
}

bool SjisToEuc(QByteArray& bytes) {
    return SjisToEucImpl(bytes, nullptr);
}

uint16_t Cp932Code(char32_t cp) {
    return Cp932Table::Instance().Code(cp);
}

size_t SjisToEucBytes(const char* in, size_t n, char* out) {
    return SjisToEucCore(reinterpret_cast<const unsigned char*>(in), n, out, nullptr);
}

} // namespace platform
