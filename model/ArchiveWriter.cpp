#include "ArchiveWriter.h"

#include "platform/NameBytes.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little,
              "the archive is little-endian and is written with plain copies");

namespace model {

CArchiveWriter::CArchiveWriter(int fd, size_t bufferSize) : m_Fd(fd) {
    m_Buffer.resize(std::max<size_t>(bufferSize, 64));
    if (fd < 0)
        m_Failed = true;
}

CArchiveWriter::CArchiveWriter() {
    m_Buffer.resize(4096);
}

namespace {

// Written bytes between two starts of the write-back: a few disk requests'
// worth, so that each start has enough to send.
constexpr uint64_t kWriteBackBytes = uint64_t(4) << 20;

} // namespace

void CArchiveWriter::WriteOut(const char* p, size_t n) {
    while (n && !m_Failed) {
        const ssize_t put = ::write(m_Fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) { // a full disk, a file size limit, an I/O error
            m_Failed = true;
            break;
        }
        p += put;
        n -= size_t(put);
        m_Flushed += uint64_t(put);
    }
    if (!m_Failed && m_Flushed - m_WriteBackAt >= kWriteBackBytes) {
        // Only a hint: every dirty page of the file that is not yet on its
        // way, wherever the file began; a pipe or a file system without it
        // refuses, and the sync at the end does it all.
        ::sync_file_range(m_Fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        m_WriteBackAt = m_Flushed;
    }
}

bool CArchiveWriter::Flush() {
    if (m_Fd < 0)
        return !m_Failed;
    WriteOut(m_Buffer.data(), m_Used);
    m_Used = 0;
    return !m_Failed;
}

bool CArchiveWriter::Room(size_t n) {
    if (m_Buffer.size() - m_Used >= n)
        return true;
    if (m_Fd >= 0) {
        Flush();
        if (m_Buffer.size() < n)
            m_Buffer.resize(n);
        return !m_Failed;
    }
    m_Buffer.resize(std::max(m_Buffer.size() * 2, m_Used + n));
    return true;
}

char* CArchiveWriter::ReserveSlow(size_t n) {
    if (m_Failed || !Room(n))
        return nullptr;
    return m_Buffer.data() + m_Used;
}

void CArchiveWriter::WriteBytes(const void* data, size_t n) {
    if (m_Failed || n == 0)
        return;
    if (m_Fd >= 0 && n >= m_Buffer.size()) {
        // Larger than the buffer: write it straight through.
        WriteThrough({static_cast<const char*>(data), n});
        return;
    }
    if (!Room(n))
        return;
    std::memcpy(m_Buffer.data() + m_Used, data, n);
    m_Used += n;
}

void CArchiveWriter::WriteThrough(std::string_view bytes) {
    if (m_Fd < 0) {
        WriteBytes(bytes.data(), bytes.size());
        return;
    }
    if (m_Failed || bytes.empty())
        return;
    Flush();
    WriteOut(bytes.data(), bytes.size());
}

// Byte 0xFF and the wide mark 0xFFFE, then the length: a byte below 0xFF;
// else 0xFF and a uint16 below 0xFFFE; else 0xFF, 0xFFFF and a uint32 below
// 0xFFFFFFFF; else 0xFF, 0xFFFF, 0xFFFFFFFF and a uint64.
void CArchiveWriter::WriteStringLength(uint64_t count) {
    WriteU8(0xFF);
    Fixed<uint16_t>(0xFFFE);
    if (count < 0xFF) {
        WriteU8(uint8_t(count));
        return;
    }
    WriteU8(0xFF);
    if (count < 0xFFFE) {
        Fixed<uint16_t>(uint16_t(count));
        return;
    }
    Fixed<uint16_t>(0xFFFF);
    if (count < 0xFFFFFFFFu) {
        WriteU32(uint32_t(count));
        return;
    }
    WriteU32(0xFFFFFFFFu);
    WriteU64(count);
}

void CArchiveWriter::WriteString(const char16_t* units, size_t count) {
    WriteStringLength(count);
    WriteBytes(units, count * 2);
}

void CArchiveWriter::WriteString(const QString& text) {
    WriteString(reinterpret_cast<const char16_t*>(text.constData()), size_t(text.size()));
}

bool CArchiveWriter::IsShortAscii(std::string_view bytes) {
    if (bytes.size() >= 0xFF)
        return false;
    const char* p = bytes.data();
    size_t n = bytes.size();
    uint64_t high = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; n > 0; ++p, --n)
        high |= uint8_t(*p);
    return (high & 0x8080808080808080u) == 0;
}

char* CArchiveWriter::PutShortAscii(char* d, std::string_view bytes) {
    static constexpr unsigned char kMark[3] = {0xFF, 0xFE, 0xFF};
    std::memcpy(d, kMark, 3);
    d[3] = char(bytes.size());
    d += 4;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint16_t unit = p[i];
        std::memcpy(d + 2 * i, &unit, 2);
    }
    return d + 2 * bytes.size();
}

void CArchiveWriter::WriteNameString(std::string_view bytes) {
    if (IsShortAscii(bytes)) {
        if (char* d = Reserve(4 + 2 * bytes.size()))
            Commit(PutShortAscii(d, bytes));
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t ascii = 0;
    while (ascii < n && p[ascii] < 0x80)
        ++ascii;
    if (ascii < n) { // the escapes and multi-byte sequences: the one shared conversion
        WriteString(platform::NameToQString(bytes));
        return;
    }
    WriteStringLength(n); // a long one
    char* d = Reserve(n * 2);
    if (!d)
        return;
    for (size_t i = 0; i < n; ++i) {
        const uint16_t unit = p[i];
        std::memcpy(d + 2 * i, &unit, 2);
    }
    Commit(d + 2 * n);
}

} // namespace model
