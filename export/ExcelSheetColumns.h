#pragma once
// What the spreadsheet exports' sheets share about their columns: the number
// formats, the alignments that go with them, the size texts of ids 2 to 13
// (the same in every layout) and the percentage text.
#include "export/Excel.h"
#include "model/Format.h"

#include <QString>
#include <array>
#include <cstdint>

namespace excel {

inline constexpr const char16_t* kTextFormat = u"@";
inline constexpr const char16_t* kCountFormat = u"#,##0";
inline constexpr const char16_t* kUnitFormat = u"#,##0.00";
inline constexpr const char16_t* kDateFormat = u"yyyy/mm/dd hh:mm:ss";

inline constexpr CExcelColumn kNameColumn{false, false, kTextFormat};
inline constexpr CExcelColumn kFigureColumn{true, true, nullptr}; // percentages and automatic sizes
inline constexpr CExcelColumn kBytesColumn{true, true, kCountFormat};
inline constexpr CExcelColumn kInUnitColumn{true, true, kUnitFormat};
inline constexpr CExcelColumn kTimeColumn{true, false, kDateFormat};
inline constexpr CExcelColumn kPlainColumn{false, false, nullptr};

template <size_t N> const CExcelColumn* ColumnOf(const std::array<CExcelColumn, N>& table, int id) {
    return id >= 0 && size_t(id) < N ? &table[size_t(id)] : nullptr;
}

// Ids 2 to 13: the automatic size and size on disk, then in bytes, KB, MB,
// GB and TB (even ids the size, odd ids the size on disk).
inline QString SizeText(int id, uint64_t size, uint64_t diskSize) {
    const uint64_t bytes = id % 2 == 0 ? size : diskSize;
    switch ((id - 2) / 2) {
    case 0:
        return FormatSizeAuto(bytes);
    case 1:
        return FormatNumberU64NoSep(bytes); // unsigned: no size turns negative
    case 2:
        return FormatSizeKBNoSep(bytes);
    case 3:
        return FormatSizeMBNoSep(bytes);
    case 4:
        return FormatSizeGBNoSep(bytes);
    default:
        return FormatSizeTBNoSep(bytes);
    }
}

// A row's share of the list's total, "12.50%"; "0.00%" for a row of size 0,
// which divides nothing. Cut to two decimals (FormatShare), so that the rows
// of a sheet never add up past 100.00%.
inline QString ShareText(uint64_t size, uint64_t total) {
    return size == 0 ? QStringLiteral("0.00%") : FormatShare(size, total) + u'%';
}

} // namespace excel
