#pragma once
// Reader of the binary archive encoding that result and comparison files use:
// little-endian integers, doubles, dates as {int32 status, double}, and
// strings with the length escapes (0xFF, 0xFFFE wide mark, 0xFFFF, ...).
//
// Errors are values, not exceptions: the first read that runs past the end of
// the data (or that a length says would) marks the reader failed, and from
// then on every read returns 0 or empty and fails too. Callers check Failed()
// where a wrong value would cost something (before a loop, at a record's end),
// so the hot path is one bounds test per field.
//
// The source is a file descriptor read in large blocks, or a buffer the caller
// keeps. The reader knows how many bytes the source can still give, so a
// damaged length or count is refused before anything is allocated for it.
#include "platform/OleDateTime.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace model {

// A string as it stands in the archive, before any conversion: wide (UTF-16LE
// units, length counts units) or narrow (bytes of the ANSI code page, CP932).
// Points into the reader's buffer; valid until the next read.
struct CRawString {
    const unsigned char* data = nullptr;
    size_t length = 0; // characters: units when wide, bytes when narrow
    bool wide = true;

    size_t ByteSize() const { return wide ? length * 2 : length; }
    bool IsEmpty() const { return length == 0; }
    std::string_view Bytes() const { return {reinterpret_cast<const char*>(data), ByteSize()}; }
};

class CArchiveReader {
public:
    // Reads the regular file open as fd (not owned, not closed) from its current
    // offset to the size it has now, blockSize bytes at a time.
    explicit CArchiveReader(int fd, size_t blockSize = size_t(1) << 20);
    // Reads size bytes at data, which the caller keeps alive and unchanged.
    CArchiveReader(const void* data, size_t size);
    ~CArchiveReader();
    CArchiveReader(const CArchiveReader&) = delete;
    CArchiveReader& operator=(const CArchiveReader&) = delete;

    bool Failed() const { return m_Failed; }
    void Fail();
    // Bytes the source can still give.
    uint64_t Remaining() const { return uint64_t(m_End - m_Cur) + m_SourceLeft; }
    // Whether count records of at least minBytes each can still follow
    // (without overflow); marks the reader failed when they cannot.
    bool CanHold(uint64_t count, uint64_t minBytes);
    bool CanHold(uint64_t count, uint64_t minBytes, uint64_t reservedBytes);

    uint8_t ReadU8() { return Fixed<uint8_t>(); }
    int32_t ReadI32() { return Fixed<int32_t>(); }
    uint32_t ReadU32() { return Fixed<uint32_t>(); }
    int64_t ReadI64() { return Fixed<int64_t>(); }
    uint64_t ReadU64() { return Fixed<uint64_t>(); }
    double ReadF64() { return Fixed<double>(); }
    bool ReadBytes(void* out, size_t n);
    bool Skip(uint64_t n);

    // int32 status, then the double. A status that is none of valid, invalid
    // and null reads as invalid.
    COleDateTime ReadDate();
    // The old time stamp: int32 seconds since 1970 (UTC), or the mark
    // 0x8000000A followed by int64 seconds; as a local date (invalid when it
    // has none).
    COleDateTime ReadOldTime();

    // The string as stored; false (reader failed) when it does not fit.
    bool ReadRawString(CRawString& out);
    QString ReadString();
    // The string as the file system's bytes of a name (platform/NameBytes.h):
    // U+DC80..U+DCFF become the bytes they stand for. Replaces out.
    bool ReadNameBytes(std::string& out);

    static QString ToQString(const CRawString& s);
    // Appends the name bytes of s to out.
    static void AppendNameBytes(const CRawString& s, std::string& out);

private:
    template <class T> T Fixed() {
        T value{};
        if (m_End - m_Cur >= ptrdiff_t(sizeof(T))) [[likely]] {
            std::memcpy(&value, m_Cur, sizeof(T)); // the hosts we build for are little-endian
            m_Cur += sizeof(T);
        } else if (Need(sizeof(T))) {
            std::memcpy(&value, m_Cur, sizeof(T));
            m_Cur += sizeof(T);
        }
        return value;
    }
    // Makes n bytes available at m_Cur; false (and failed) when the source ends first.
    bool Need(size_t n);
    uint64_t ReadLength(bool& wide);

    int m_Fd = -1;
    uint64_t m_SourceLeft = 0; // bytes of the file not yet in the buffer
    std::unique_ptr<unsigned char[]> m_Buffer;
    size_t m_Capacity = 0;
    size_t m_BlockSize = 0;
    const unsigned char* m_Cur = nullptr;
    const unsigned char* m_End = nullptr;
    bool m_Failed = false;
};

// UTF-16LE units (as bytes, possibly unaligned) to the name bytes they stand
// for, exactly as platform::QStringToName converts them. Appends to out.
void AppendUtf16LeAsName(const unsigned char* units, size_t count, std::string& out);

} // namespace model
