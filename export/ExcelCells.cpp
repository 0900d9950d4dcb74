/*
 * Stores the texts of a table as UTF-8 in chunks of 1 MiB and keeps for each cell a 64-bit handle
 * that says where its text lies. Set cuts and converts a text, appends it to the last chunk and
 * packs the handle; Text unpacks the handle and returns a view into that chunk. Handles hold chunk
 * indexes, not addresses, so they stay valid when the chunk list grows. Views taken before a Clear
 * must not be used after it, because the next texts overwrite the same bytes.
 */
#include "export/ExcelCells.h"

#include <cstring>
#include <new>

namespace {

// Handle layout: chunk index in bits 40-63, offset in bits 20-39, length in
// bits 0-19. A cut text takes at most 3 x 32,767 bytes, well inside one chunk.
constexpr size_t kChunkBytes = size_t(1) << 20;
constexpr uint64_t kOffsetBits = 20, kChunkShift = 40, kLengthMask = (uint64_t(1) << 20) - 1;

// UTF-16 to UTF-8 into out (room for 3 bytes a unit); a lone surrogate
// becomes U+FFFD. Returns the bytes written.
size_t EncodeUtf8(QStringView text, char* out) {
    char* p = out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        uint32_t c = text[i].unicode();
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool pair = c <= 0xDBFF && i + 1 < n && text[i + 1].unicode() >= 0xDC00 &&
                              text[i + 1].unicode() <= 0xDFFF;
            if (pair) {
                // Each half of the pair carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200
                // = U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1].unicode() - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return size_t(p - out);
}

} // namespace

CCellArray::CCellArray(int rows, int columns)
    : m_Rows(rows > 0 ? rows : 0), m_Columns(columns > 0 ? columns : 0) {
    const size_t count = size_t(m_Rows) * size_t(m_Columns);
    if (count)
        m_Cells.reset(new uint64_t[count]()); // zero: every cell empty
}

CCellArray::CCellArray(CCellArray&&) noexcept = default;
CCellArray& CCellArray::operator=(CCellArray&&) noexcept = default;
CCellArray::~CCellArray() = default;

void CCellArray::Clear() {
    const size_t count = size_t(m_Rows) * size_t(m_Columns);
    if (count)
        std::memset(m_Cells.get(), 0, count * sizeof(uint64_t));
    // The first chunk alone is kept: Reserve looks only at the last chunk, so others left here
    // would not be filled again.
    if (m_Chunks.size() > 1)
        m_Chunks.resize(1);
    m_ChunkUsed = 0;
    m_TextBytes = 0;
}

// Returns the write position without advancing m_ChunkUsed. The caller adds the bytes it really
// wrote, so the unused part of a worst-case request goes to the next text.
char* CCellArray::Reserve(size_t bytes, uint64_t& chunkIndex, uint64_t& offset) {
    if (m_Chunks.empty() || m_ChunkUsed + bytes > kChunkBytes) {
        m_Chunks.emplace_back(new char[kChunkBytes]);
        m_ChunkUsed = 0;
    }
    chunkIndex = m_Chunks.size() - 1;
    offset = m_ChunkUsed;
    return m_Chunks.back().get() + m_ChunkUsed;
}

void CCellArray::Set(int row, int column, QStringView text) {
    if (row < 0 || row >= m_Rows || column < 0 || column >= m_Columns)
        return;
    if (text.size() > kMaxTextUnits) {
        qsizetype keep = kMaxTextUnits;
        if (text[keep - 1].isHighSurrogate())
            --keep; // never half a pair
        text = text.first(keep);
    }
    uint64_t& cell = m_Cells[size_t(row) * size_t(m_Columns) + size_t(column)];
    if (text.isEmpty()) {
        cell = 0;
        return;
    }
    uint64_t chunk = 0, offset = 0;
    // Three bytes a unit is the worst case, since a surrogate pair needs four bytes for its two
    // units.
    char* out = Reserve(size_t(text.size()) * 3, chunk, offset);
    const size_t length = EncodeUtf8(text, out);
    m_ChunkUsed += length;
    m_TextBytes += length;
    cell = (chunk << kChunkShift) | (offset << kOffsetBits) | uint64_t(length);
}

std::string_view CCellArray::Text(int row, int column) const {
    if (row < 0 || row >= m_Rows || column < 0 || column >= m_Columns)
        return {};
    const uint64_t cell = m_Cells[size_t(row) * size_t(m_Columns) + size_t(column)];
    const size_t length = size_t(cell & kLengthMask);
    // The length decides whether a cell is empty. Chunk 0 at offset 0 is also where the first real
    // text lies, so the position cannot tell.
    if (!length)
        return {};
    const size_t chunk = size_t(cell >> kChunkShift);
    const size_t offset = size_t((cell >> kOffsetBits) & ((uint64_t(1) << 20) - 1));
    return {m_Chunks[chunk].get() + offset, length};
}

void SetArrayCell(const QString& text, std::pair<int, int> cell, CCellArray& array) {
    array.Set(cell.first, cell.second, text);
}
