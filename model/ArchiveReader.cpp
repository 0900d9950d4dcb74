/*
 * Decodes the archive's integers, dates and strings from one window, m_Cur to m_End, over either
 * the caller's memory or a buffer refilled from the file. Reads take their bytes at m_Cur, and
 * when the window is too short Need() moves the rest to the front of the buffer and reads more
 * from the descriptor. Strings pass through ReadLength() and ReadRawString(), which only point
 * into the window, so the conversion to QString or name bytes must come before the next read.
 */
#include "ArchiveReader.h"

#include "platform/CodePage.h"
#include "platform/NameBytes.h"

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little,
              "the archive is little-endian and is read with plain copies");

namespace model {

CArchiveReader::CArchiveReader(int fd, size_t blockSize)
    : m_Fd(fd), m_BlockSize(std::max<size_t>(blockSize, 64)) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_Failed = true;
        return;
    }
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    // The size is fixed here, so bytes appended to the file later are not read. An offset that is
    // unknown or past the end leaves nothing to read, and the first field then fails.
    m_SourceLeft = at >= 0 && at <= st.st_size ? uint64_t(st.st_size - at) : 0;
}

CArchiveReader::CArchiveReader(const void* data, size_t size)
    : m_Cur(static_cast<const unsigned char*>(data)), m_End(m_Cur + size) {
    if (!data)
        m_Cur = m_End = nullptr;
}

CArchiveReader::~CArchiveReader() = default;

// Dropping the remaining bytes is what makes failure stick: the inline test in Fixed() looks only
// at the window, not at m_Failed, so an empty window sends each later field to Need(), which
// refuses it.
void CArchiveReader::Fail() {
    m_Failed = true;
    m_Cur = m_End;
    m_SourceLeft = 0;
}

bool CArchiveReader::CanHold(uint64_t count, uint64_t minBytes) {
    return CanHold(count, minBytes, 0);
}

bool CArchiveReader::CanHold(uint64_t count, uint64_t minBytes, uint64_t reservedBytes) {
    const uint64_t left = Remaining();
    // Dividing avoids the overflow that count * minBytes could have, and testing reservedBytes
    // first keeps the subtraction from wrapping. With 100 bytes left, 20 reserved and minBytes 8,
    // a count of 10 passes and 11 fails. A minBytes of 0 leaves the count unchecked.
    if (m_Failed || reservedBytes > left || (minBytes != 0 && count > (left - reservedBytes) / minBytes)) {
        Fail();
        return false;
    }
    return true;
}

bool CArchiveReader::Need(size_t n) {
    const size_t have = size_t(m_End - m_Cur);
    if (have >= n)
        return true;
    if (m_Failed || m_Fd < 0 || uint64_t(n - have) > m_SourceLeft) {
        Fail();
        return false;
    }
    // Keep what is left of the buffer, then fill it up with whole blocks (or
    // what the file still has), growing it only for a string longer than a block.
    const size_t want = std::max(n, m_BlockSize);
    if (m_Capacity < want) {
        // The unread bytes must be copied before m_Buffer is replaced, since m_Cur still points
        // into the old block.
        auto bigger = std::make_unique<unsigned char[]>(want);
        if (have)
            std::memcpy(bigger.get(), m_Cur, have);
        m_Buffer = std::move(bigger);
        m_Capacity = want;
    } else if (have) {
        // Source and target lie in the same buffer and may overlap, hence memmove.
        std::memmove(m_Buffer.get(), m_Cur, have);
    }
    m_Cur = m_Buffer.get();
    unsigned char* fill = m_Buffer.get() + have;
    // Room covers at least the n - have bytes still missing, because the capacity is at least n
    // and m_SourceLeft was tested above; so read() is not asked for 0 bytes inside the loop.
    size_t room = size_t(std::min<uint64_t>(m_Capacity - have, m_SourceLeft));
    m_End = fill;
    while (size_t(m_End - m_Cur) < n) {
        const ssize_t got = ::read(m_Fd, fill, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) { // a read error, or the file shrank under us
            Fail();
            return false;
        }
        fill += got;
        room -= size_t(got);
        m_SourceLeft -= uint64_t(got);
        m_End = fill;
    }
    return true;
}

bool CArchiveReader::ReadBytes(void* out, size_t n) {
    if (!Need(n))
        return false;
    if (n)
        std::memcpy(out, m_Cur, n);
    m_Cur += n;
    return true;
}

bool CArchiveReader::Skip(uint64_t n) {
    if (n > Remaining()) {
        Fail();
        return false;
    }
    while (n) {
        const size_t have = size_t(m_End - m_Cur);
        if (have == 0) {
            // Asking for at most one block keeps a long skip from growing the buffer to the size
            // of the skipped range.
            if (!Need(size_t(std::min<uint64_t>(n, m_BlockSize))))
                return false;
            continue;
        }
        const size_t step = size_t(std::min<uint64_t>(n, have));
        m_Cur += step;
        n -= step;
    }
    return true;
}

COleDateTime CArchiveReader::ReadDate() {
    const int32_t status = ReadI32();
    const double dt = ReadF64();
    if (status == COleDateTime::valid || status == COleDateTime::invalid || status == COleDateTime::null)
        return COleDateTime(dt, static_cast<COleDateTime::DateTimeStatus>(status));
    return COleDateTime(dt, COleDateTime::invalid);
}

COleDateTime CArchiveReader::ReadOldTime() {
    const int32_t t = ReadI32();
    // The mark is compared unsigned because it is negative as an int32.
    const int64_t seconds = uint32_t(t) == 0x8000000Au ? ReadI64() : int64_t(t);
    // Without this test a truncated stamp would read as 0 seconds and pass for a date in 1970.
    if (m_Failed)
        return COleDateTime(0.0, COleDateTime::invalid);
    return COleDateTime::FromUnixTime(seconds);
}

// The length escapes: a byte below 0xFF is the length; else a uint16, where
// 0xFFFE is the wide mark after which the escapes start over (once); a uint16
// below 0xFFFF is the length, else a uint32 below 0xFFFFFFFF, else a uint64.
uint64_t CArchiveReader::ReadLength(bool& wide) {
    wide = false;
    uint8_t b = ReadU8();
    if (b < 0xFF)
        return b;
    // The bytes FF 2C 01 give a narrow length of 300; FF FE FF 05 give the wide mark, then 5.
    // After the mark a second 0xFFFE is a plain length of 65534. A failed read yields 0 and
    // returns as a length, so the caller must test m_Failed.
    uint16_t w = Fixed<uint16_t>();
    if (w == 0xFFFE) {
        wide = true;
        b = ReadU8();
        if (b < 0xFF)
            return b;
        w = Fixed<uint16_t>();
    }
    if (w < 0xFFFF)
        return w;
    const uint32_t d = ReadU32();
    if (d < 0xFFFFFFFFu)
        return d;
    return ReadU64();
}

bool CArchiveReader::ReadRawString(CRawString& out) {
    bool wide = false;
    const uint64_t length = ReadLength(wide);
    out = CRawString{};
    out.wide = wide;
    if (m_Failed)
        return false;
    // A length the rest of the source cannot hold is damage, not a reason to allocate.
    const uint64_t limit = wide ? Remaining() / 2 : Remaining();
    if (length > limit) {
        Fail();
        return false;
    }
    const size_t bytes = size_t(wide ? length * 2 : length);
    if (!Need(bytes))
        return false;
    // Taken only after Need(), which may have moved the window.
    out.data = m_Cur;
    out.length = size_t(length);
    m_Cur += bytes;
    return true;
}

QString CArchiveReader::ToQString(const CRawString& s) {
    if (s.IsEmpty())
        return QString();
    if (!s.wide) // the ANSI code page of the Japanese systems these files come from
        return platform::DecodeText(QByteArray(reinterpret_cast<const char*>(s.data), qsizetype(s.length)),
                                    platform::CodePage::Cp932);
    QString text(qsizetype(s.length), Qt::Uninitialized);
    // Copied as bytes because the units may stand at an odd address.
    std::memcpy(text.data(), s.data, s.length * 2);
    return text;
}

void CArchiveReader::AppendNameBytes(const CRawString& s, std::string& out) {
    if (s.IsEmpty())
        return;
    // Wide names skip the QString; narrow ones need it, as CP932 must be decoded first.
    if (s.wide)
        AppendUtf16LeAsName(s.data, s.length, out);
    else
        out += platform::QStringToName(ToQString(s));
}

QString CArchiveReader::ReadString() {
    CRawString raw;
    if (!ReadRawString(raw))
        return QString();
    return ToQString(raw);
}

bool CArchiveReader::ReadNameBytes(std::string& out) {
    out.clear();
    CRawString raw;
    if (!ReadRawString(raw))
        return false;
    AppendNameBytes(raw, out);
    return true;
}

void AppendUtf16LeAsName(const unsigned char* p, size_t n, std::string& out) {
    const size_t start = out.size();
    out.resize(start + n * 3); // at most three bytes per unit (a pair gives four for two)
    char* d = out.data() + start;
    auto unit = [p](size_t i) { return char16_t(p[2 * i] | (p[2 * i + 1] << 8)); };
    for (size_t i = 0; i < n; ++i) {
        // The pair test comes before the escape test: a unit in DC80..DCFF after a high surrogate
        // is half of a character, and only a lone one stands for a raw byte, as DCE9 for E9.
        const char16_t u = unit(i);
        if (u < 0x80) {
            *d++ = char(u);
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 &&
                   unit(i + 1) <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(unit(i + 1)) - 0xDC00);
            ++i;
            *d++ = char(0xF0 | (cp >> 18));
            *d++ = char(0x80 | ((cp >> 12) & 0x3F));
            *d++ = char(0x80 | ((cp >> 6) & 0x3F));
            *d++ = char(0x80 | (cp & 0x3F));
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            *d++ = char(u - 0xDC00); // the escape of a byte that was not valid UTF-8
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            *d++ = char(0xEF); // any other lone surrogate: U+FFFD, as QStringToName writes it
            *d++ = char(0xBF);
            *d++ = char(0xBD);
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    out.resize(size_t(d - out.data()));
}

} // namespace model
