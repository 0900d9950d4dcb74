/*
 * Loads the directory at the end of a zip file into m_Entries with Open, then finds and unpacks
 * entries from that list. File access after opening goes through ReadAt, which takes absolute
 * offsets, so reading one entry never disturbs a file position another call depends on. Sizes, CRC
 * and method come from the central directory, and the local header only tells where an entry's
 * data starts. Open has to succeed before Read or ReadAll is used, and a pointer from Find lasts
 * until the next Open, which clears the list.
 */
#include "export/ZipReader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace excel {

namespace {

uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
// Built byte by byte, so p needs no alignment and the host's byte order does not matter: the bytes
// 50 4b 05 06 give 0x06054b50. The casts come before the shifts because a top byte of 0x80 or more
// would not fit a signed int.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t Le64(const unsigned char* p) {
    return uint64_t(Le32(p)) | (uint64_t(Le32(p + 4)) << 32);
}

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kPiece = 256 * 1024;

} // namespace

CZipReader::~CZipReader() {
    if (m_Fd >= 0)
        ::close(m_Fd);
}

// All or nothing: pread may return fewer bytes than asked, so the loop goes on until the buffer is
// full. Reaching the end of the file early is a failure, and a request for zero bytes succeeds.
bool CZipReader::ReadAt(uint64_t offset, void* buffer, size_t bytes) const {
    auto* p = static_cast<char*>(buffer);
    while (bytes) {
        const ssize_t n = ::pread(m_Fd, p, bytes, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        offset += uint64_t(n);
        bytes -= size_t(n);
    }
    return true;
}

int CZipReader::Open(const std::string& path) {
    m_Entries.clear();
    if (m_Fd >= 0)
        ::close(m_Fd);
    // A failed open leaves -1 here, so the descriptor closed above is not closed again by the
    // destructor.
    m_Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_Fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(m_Fd, &st) != 0)
        return errno;
    m_FileSize = uint64_t(st.st_size);
    // 22 bytes is an end record without a comment. The check also keeps tail - 22 below from
    // wrapping around.
    if (m_FileSize < 22)
        return EINVAL;

    // The end record lies in the last 64 KiB + 22 bytes (its comment is short).
    const size_t tail = size_t(std::min<uint64_t>(m_FileSize, 65557));
    std::vector<unsigned char> buffer(tail);
    if (!ReadAt(m_FileSize - tail, buffer.data(), tail))
        return EIO;
    // Searches backwards, starting one past the last possible place because the loop steps down
    // first: for a tail of 22 bytes end starts at 1 and position 0 is tested.
    size_t end = tail - 22 + 1;
    do {
        --end;
    } while (end > 0 && Le32(&buffer[end]) != kEndSignature);
    // The loop also stops at position 0 without a match, so the signature is tested once more.
    if (Le32(&buffer[end]) != kEndSignature)
        return EINVAL;
    const uint64_t endOffset = m_FileSize - tail + end;
    uint64_t count = Le16(&buffer[end + 10]);
    uint64_t directorySize = Le32(&buffer[end + 12]);
    uint64_t directoryOffset = Le32(&buffer[end + 16]);
    // A field filled with ones means that the real value is in the zip64 end record. Its locator
    // is the 20 bytes right before the end record and holds that record's offset at byte 8.
    if ((count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) &&
        endOffset >= 20) {
        unsigned char locator[20];
        if (!ReadAt(endOffset - 20, locator, sizeof locator) || Le32(locator) != kEnd64LocatorSignature)
            return EINVAL;
        unsigned char end64[56];
        if (!ReadAt(Le64(locator + 8), end64, sizeof end64) || Le32(end64) != kEnd64Signature)
            return EINVAL;
        count = Le64(end64 + 32);
        directorySize = Le64(end64 + 40);
        directoryOffset = Le64(end64 + 48);
    }
    // Compared by subtraction so that huge values cannot overflow a sum: in a file of 1000 bytes,
    // offset 900 allows a size of 100 but not 101. This bounds the allocation below by the file
    // size, and count by the 46 bytes a header takes at least.
    if (directoryOffset > m_FileSize || directorySize > m_FileSize - directoryOffset ||
        count > directorySize / 46)
        return EINVAL;
    std::vector<unsigned char> directory(static_cast<size_t>(directorySize));
    if (!ReadAt(directoryOffset, directory.data(), directory.size()))
        return EIO;
    size_t p = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (p + 46 > directory.size() || Le32(&directory[p]) != kCentralSignature)
            return EINVAL;
        const unsigned char* h = &directory[p];
        CEntry entry;
        entry.method = Le16(h + 10);
        entry.crc = Le32(h + 16);
        entry.compressedSize = Le32(h + 20);
        entry.size = Le32(h + 24);
        const size_t nameLength = Le16(h + 28), extraLength = Le16(h + 30), commentLength = Le16(h + 32);
        entry.headerOffset = Le32(h + 42);
        if (p + 46 + nameLength + extraLength + commentLength > directory.size())
            return EINVAL;
        entry.name.assign(reinterpret_cast<const char*>(h + 46), nameLength);
        // The zip64 field holds, in this order, those of the three that overflowed.
        for (size_t e = 0; e + 4 <= extraLength;) {
            const unsigned char* x = h + 46 + nameLength + e;
            const size_t size = Le16(x + 2);
            if (e + 4 + size > extraLength)
                break;
            if (Le16(x) == 0x0001) {
                size_t at = 4;
                // Takes the next eight bytes only for a field that is all ones, so the calls must
                // keep their order. If size and headerOffset overflowed, the block has 16 bytes:
                // size is read at 4, compressedSize is passed over, and headerOffset is read at
                // 12.
                auto take = [&](uint64_t& field) {
                    if (field == 0xFFFFFFFF && at + 8 <= size + 4) {
                        field = Le64(x + at);
                        at += 8;
                    }
                };
                take(entry.size);
                take(entry.compressedSize);
                take(entry.headerOffset);
            }
            e += 4 + size;
        }
        m_Entries.push_back(std::move(entry));
        p += 46 + nameLength + extraLength + commentLength;
    }
    return 0;
}

const CZipReader::CEntry* CZipReader::Find(std::string_view name) const {
    for (const CEntry& entry : m_Entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// sink receives pieces before the CRC of the whole is known, so the caller must not rely on them
// until this returns true.
bool CZipReader::Read(const CEntry& entry, const std::function<bool(std::string_view)>& sink) const {
    unsigned char local[30];
    if (m_Fd < 0 || !ReadAt(entry.headerOffset, local, sizeof local) || Le32(local) != kLocalSignature)
        return false;
    // The name and extra lengths are taken from the local header, since its extra field may differ
    // in length from the central one. A header at 100 with a name of 8 and an extra field of 20
    // puts the data at 158.
    uint64_t offset = entry.headerOffset + 30 + Le16(local + 26) + Le16(local + 28);
    if (offset > m_FileSize || entry.compressedSize > m_FileSize - offset)
        return false;
    uint64_t left = entry.compressedSize, produced = 0;
    uLong crc = crc32(0, nullptr, 0);
    std::unique_ptr<unsigned char[]> in(new unsigned char[kPiece]);
    // Counts before it hands on, so a piece that would take the total past entry.size never
    // reaches sink.
    auto deliver = [&](const unsigned char* data, size_t n) {
        crc = crc32(crc, data, uInt(n));
        produced += n;
        return produced <= entry.size && sink(std::string_view(reinterpret_cast<const char*>(data), n));
    };
    if (entry.method == 0) {
        while (left) {
            const size_t n = size_t(std::min<uint64_t>(left, kPiece));
            if (!ReadAt(offset, in.get(), n) || !deliver(in.get(), n))
                return false;
            offset += n;
            left -= n;
        }
    } else if (entry.method == 8) {
        // Negative window bits select raw deflate, as zip entries carry no zlib header. The zeroed
        // stream has avail_in 0, which makes the first round read input.
        z_stream zs{};
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
            return false;
        std::unique_ptr<unsigned char[]> out(new unsigned char[kPiece]);
        int status = Z_OK;
        bool ok = true;
        while (ok && status != Z_STREAM_END) {
            if (zs.avail_in == 0) {
                const size_t n = size_t(std::min<uint64_t>(left, kPiece));
                if (n == 0 || !ReadAt(offset, in.get(), n)) {
                    ok = false;
                    break;
                }
                offset += n;
                left -= n;
                zs.next_in = in.get();
                zs.avail_in = uInt(n);
            }
            zs.next_out = out.get();
            zs.avail_out = uInt(kPiece);
            status = inflate(&zs, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                ok = false;
            const size_t n = kPiece - zs.avail_out;
            if (ok && n && !deliver(out.get(), n))
                ok = false;
        }
        // Failures in the loop clear ok instead of returning, so that the inflate state is
        // released here.
        inflateEnd(&zs);
        if (!ok)
            return false;
    } else {
        return false;
    }
    // Catches an entry that came out too short; one too long was stopped in deliver.
    return produced == entry.size && uint32_t(crc) == entry.crc;
}

bool CZipReader::ReadAll(std::string_view name, std::string& out) const {
    out.clear();
    const CEntry* entry = Find(name);
    return entry && Read(*entry, [&out](std::string_view piece) {
               out.append(piece);
               return true;
           });
}

} // namespace excel
