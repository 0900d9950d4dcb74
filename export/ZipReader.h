#pragma once
// A small reader of zip files as the .xlsx writer makes them: the central
// directory (with its zip64 forms), stored and deflated entries, each checked
// against its size and CRC while it is read. The workbook writer reads its own
// file back with it before it reports success; the tests read workbooks.
//
// Entries are streamed in pieces, so reading a sheet of a gigabyte takes a
// few hundred kilobytes of memory.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace excel {

class CZipReader {
public:
    struct CEntry {
        std::string name;
        uint16_t method = 0; // 0 stored, 8 deflated
        uint32_t crc = 0;
        uint64_t compressedSize = 0;
        uint64_t size = 0;
        uint64_t headerOffset = 0;
    };

    CZipReader() = default;
    ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // 0, an errno value, or EINVAL for a file that is not a zip file.
    int Open(const std::string& path);
    const std::vector<CEntry>& Entries() const { return m_Entries; }
    const CEntry* Find(std::string_view name) const;

    // Hands the entry's bytes to sink piece by piece (sink returns false to
    // stop); false when the entry is damaged or sink stopped.
    bool Read(const CEntry& entry, const std::function<bool(std::string_view)>& sink) const;
    // The whole entry; false when it is missing or damaged.
    bool ReadAll(std::string_view name, std::string& out) const;

private:
    bool ReadAt(uint64_t offset, void* buffer, size_t bytes) const;

    int m_Fd = -1;
    uint64_t m_FileSize = 0;
    std::vector<CEntry> m_Entries;
};

} // namespace excel
