#pragma once
// The cell array of the spreadsheet exports: rows by columns of texts, indexed
// from 0, that an export fills with SetArrayCell and hands to a range in one
// assignment (excel::CRange::SetValue2). It stands where the automation model
// takes a two-dimensional array of VARIANTs.
//
// A sheet can have a million rows of twenty columns, so a cell is one 64-bit
// handle (chunk, offset, length) into chunks of UTF-8 text that the array
// owns; a cell that nothing set is empty. Setting a cell again leaves the old
// text unused in its chunk (the exports set each cell once).
//
// A text longer than a cell can hold (32,767 UTF-16 code units, the
// spreadsheet's own limit) is cut there, never inside a surrogate pair; a lone
// surrogate (a byte of a name that is not UTF-8) becomes U+FFFD, since the
// file format has no way to carry it.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class CCellArray {
public:
    static constexpr int kMaxTextUnits = 32767;

    CCellArray() = default;
    // rows x columns empty cells; a negative count counts as 0. Throws
    // std::bad_alloc when the handles do not fit in memory.
    CCellArray(int rows, int columns);
    CCellArray(CCellArray&&) noexcept;
    CCellArray& operator=(CCellArray&&) noexcept;
    CCellArray(const CCellArray&) = delete;
    CCellArray& operator=(const CCellArray&) = delete;
    ~CCellArray();

    int Rows() const { return m_Rows; }
    int Columns() const { return m_Columns; }

    // Nothing happens for a cell outside the array.
    void Set(int row, int column, QStringView text);
    // The cell's text as UTF-8; empty for an empty cell or one outside.
    std::string_view Text(int row, int column) const;
    // Bytes of text held, for the writer's size estimate.
    uint64_t TextBytes() const { return m_TextBytes; }
    // Empties every cell, keeping the memory for the next texts (an array
    // refilled row after row).
    void Clear();

private:
    char* Reserve(size_t bytes, uint64_t& chunkIndex, uint64_t& offset);

    int m_Rows = 0;
    int m_Columns = 0;
    std::unique_ptr<uint64_t[]> m_Cells;
    std::vector<std::unique_ptr<char[]>> m_Chunks;
    size_t m_ChunkUsed = 0; // in the last chunk
    uint64_t m_TextBytes = 0;
};

// Puts text into the element (row, column) of array: cell.first is the
// 0-based row, cell.second the 0-based column.
void SetArrayCell(const QString& text, std::pair<int, int> cell, CCellArray& array);
