#pragma once
// Writer of the binary archive encoding that CArchiveReader reads: little-endian
// integers, doubles, dates as {int32 status, double}, and strings always in the
// wide form (0xFF, 0xFFFE, the length escapes, UTF-16LE units).
//
// Output goes to a file descriptor through a large buffer, or stays in memory.
// A failed write marks the writer failed; later writes are dropped, and the
// caller learns it from Flush() or Failed() once at the end.
//
// A file written through a descriptor is synced when it is committed
// (AtomicFile.h). So that this sync does not wait for the whole file, the
// writer asks the system to start writing each few megabytes to the disk as
// soon as they are written: the disk works while the rest is still encoded.
#include "platform/OleDateTime.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace model {

class CArchiveWriter {
public:
    // Writes to fd (not owned, not closed) in chunks of bufferSize bytes.
    explicit CArchiveWriter(int fd, size_t bufferSize = size_t(1) << 20);
    // Collects everything in memory (Data()).
    CArchiveWriter();
    ~CArchiveWriter() = default;
    CArchiveWriter(const CArchiveWriter&) = delete;
    CArchiveWriter& operator=(const CArchiveWriter&) = delete;

    bool Failed() const { return m_Failed; }
    // Writes out what is buffered; false when any write so far failed.
    bool Flush();
    // The bytes written so far (memory mode: everything).
    std::string_view Data() const { return {m_Buffer.data(), m_Used}; }
    // Memory mode: forgets the bytes, keeping the room they took, to be
    // filled anew.
    void Clear() { m_Used = 0; }
    uint64_t BytesWritten() const { return m_Flushed + m_Used; }

    void WriteU8(uint8_t v) { Fixed(v); }
    void WriteI32(int32_t v) { Fixed(v); }
    void WriteU32(uint32_t v) { Fixed(v); }
    void WriteI64(int64_t v) { Fixed(v); }
    void WriteU64(uint64_t v) { Fixed(v); }
    void WriteF64(double v) { Fixed(v); }
    void WriteBytes(const void* data, size_t n);
    // A block encoded elsewhere: to a file straight after what is buffered,
    // without a copy.
    void WriteThrough(std::string_view bytes);

    void WriteDate(const COleDateTime& t) {
        WriteI32(int32_t(t.m_status));
        WriteF64(t.m_dt);
    }
    // The wide mark and length escapes of count characters.
    void WriteStringLength(uint64_t count);
    void WriteString(const QString& text);
    void WriteString(const char16_t* units, size_t count);
    // A name's bytes as text through the lossless mapping (platform/NameBytes.h).
    void WriteNameString(std::string_view bytes);

    // Records of a known size, encoded in place: Reserve gives room for n
    // bytes at the end, the Put functions fill it, each returning the end of
    // what it put, and Commit takes the bytes up to that end. Null when a
    // failed writer has no room left (what is put in the room it still has is
    // dropped with every other write after a failure).
    char* Reserve(size_t n) {
        if (m_Buffer.size() - m_Used >= n) [[likely]]
            return m_Buffer.data() + m_Used;
        return ReserveSlow(n);
    }
    void Commit(const char* end) { m_Used = size_t(end - m_Buffer.data()); }
    template <class T> static char* Put(char* d, T v) {
        std::memcpy(d, &v, sizeof(T));
        return d + sizeof(T);
    }
    static char* PutDate(char* d, const COleDateTime& t) { return Put(Put(d, int32_t(t.m_status)), t.m_dt); }
    // Whether a name's bytes are ASCII and fewer than 255: its string is
    // then 4 + 2 * size bytes, which PutShortAscii puts.
    static bool IsShortAscii(std::string_view bytes);
    static char* PutShortAscii(char* d, std::string_view bytes);

private:
    template <class T> void Fixed(T v) {
        if (m_Buffer.size() - m_Used >= sizeof(T)) [[likely]] {
            std::memcpy(m_Buffer.data() + m_Used, &v, sizeof(T));
            m_Used += sizeof(T);
        } else {
            WriteBytes(&v, sizeof(T));
        }
    }
    // Room for n more bytes at m_Used: flushes (to a file) or grows (in memory).
    bool Room(size_t n);
    char* ReserveSlow(size_t n);
    // Writes data to the file (nothing is buffered before it).
    void WriteOut(const char* data, size_t n);

    int m_Fd = -1;
    std::string m_Buffer; // its size is the capacity; m_Used bytes are filled
    size_t m_Used = 0;
    uint64_t m_Flushed = 0;
    uint64_t m_WriteBackAt = 0; // m_Flushed when the write-back was last started
    bool m_Failed = false;
};

} // namespace model
