#include "ArchiveWriter.h"

#include "platform/NameBytes.h"

#include <algorithm>
#include <bit>
#include <cerrno>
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

bool CArchiveWriter::Flush() {
    if (m_Fd < 0)
        return !m_Failed;
    const char* p = m_Buffer.data();
    size_t left = m_Used;
    while (left && !m_Failed) {
        const ssize_t put = ::write(m_Fd, p, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) { // a full disk, a file size limit, an I/O error
            m_Failed = true;
            break;
        }
        p += put;
        left -= size_t(put);
        m_Flushed += uint64_t(put);
    }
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

void CArchiveWriter::WriteBytes(const void* data, size_t n) {
    if (m_Failed || n == 0)
        return;
    if (m_Fd >= 0 && n >= m_Buffer.size()) {
        // Larger than the buffer: write it straight through.
        Flush();
        const char* p = static_cast<const char*>(data);
        while (n && !m_Failed) {
            const ssize_t put = ::write(m_Fd, p, n);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                m_Failed = true;
                break;
            }
            p += put;
            n -= size_t(put);
            m_Flushed += uint64_t(put);
        }
        return;
    }
    if (!Room(n))
        return;
    std::memcpy(m_Buffer.data() + m_Used, data, n);
    m_Used += n;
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

void CArchiveWriter::WriteNameString(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t ascii = 0;
    while (ascii < n && p[ascii] < 0x80)
        ++ascii;
    if (ascii < n) { // the escapes and multi-byte sequences: the one shared conversion
        WriteString(platform::NameToQString(bytes));
        return;
    }
    WriteStringLength(n);
    if (m_Failed || !Room(n * 2))
        return;
    char* d = m_Buffer.data() + m_Used;
    for (size_t i = 0; i < n; ++i) {
        d[2 * i] = char(p[i]);
        d[2 * i + 1] = 0;
    }
    m_Used += n * 2;
}

} // namespace model
