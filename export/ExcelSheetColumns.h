#pragma once
// What the spreadsheet exports' sheets share about their columns: the number
// formats, the alignments that go with them, the size texts of ids 2 to 13
// (the same in every layout), the folder counts of ids 14 to 17 and the
// percentage text.
#include "export/Excel.h"
#include "model/ExportTitles.h"
#include "model/Format.h"
#include "model/ItemFolder.h"

#include <QString>
#include <array>
#include <cstdint>

namespace excel {

inline constexpr const char16_t* kTextFormat = u"@";
inline constexpr const char16_t* kCountFormat = u"#,##0";
inline constexpr const char16_t* kUnitFormat = u"#,##0.00";
inline constexpr const char16_t* kDateFormat = u"yyyy/mm/dd hh:mm:ss";

inline constexpr CExcelColumn kNameColumn{false, false, kTextFormat};
// A share ("12.34%") becomes the number it shows.
inline constexpr CExcelColumn kShareColumn{true, true, nullptr};
// An automatic size is a text ("1.50 KB", "42 Bytes"), and so is the "0" of
// an empty file: every cell of the column is of one kind.
inline constexpr CExcelColumn kAutoSizeColumn{true, true, kTextFormat};
inline constexpr CExcelColumn kBytesColumn{true, true, kCountFormat};
inline constexpr CExcelColumn kInUnitColumn{true, true, kUnitFormat};
inline constexpr CExcelColumn kTimeColumn{true, false, kDateFormat};
inline constexpr CExcelColumn kPlainColumn{false, false, nullptr};

// Short names for the tables of columns by id (using namespace excel::cols).
namespace cols {
inline constexpr CExcelColumn kName = kNameColumn;
inline constexpr CExcelColumn kShare = kShareColumn;
inline constexpr CExcelColumn kAuto = kAutoSizeColumn;
inline constexpr CExcelColumn kBytes = kBytesColumn;
inline constexpr CExcelColumn kInUnit = kInUnitColumn;
inline constexpr CExcelColumn kTime = kTimeColumn;
} // namespace cols

template <size_t N> const CExcelColumn* ColumnOf(const std::array<CExcelColumn, N>& table, int id) {
    return id >= 0 && size_t(id) < N ? &table[size_t(id)] : nullptr;
}

// Ids 2 to 13: the automatic size and size on disk, then in bytes, KB, MB,
// GB and TB (even ids the size, odd ids the size on disk); groupedUnits: the
// fixed units with digit groups, as the compare sheets show them.
inline QString SizeText(int id, uint64_t size, uint64_t diskSize, bool groupedUnits = false) {
    const uint64_t bytes = id % 2 == 0 ? size : diskSize;
    switch ((id - 2) / 2) {
    case 0:
        return FormatSizeAuto(bytes);
    case 1:
        return FormatNumberU64NoSep(bytes); // unsigned: no size turns negative
    case 2:
        return groupedUnits ? FormatSizeKB(bytes) : FormatSizeKBNoSep(bytes);
    case 3:
        return groupedUnits ? FormatSizeMB(bytes) : FormatSizeMBNoSep(bytes);
    case 4:
        return groupedUnits ? FormatSizeGB(bytes) : FormatSizeGBNoSep(bytes);
    default:
        return groupedUnits ? FormatSizeTB(bytes) : FormatSizeTBNoSep(bytes);
    }
}

// Ids 14 to 17 of a folder row: its files, all files below it, its
// subfolders, all folders below it.
inline QString FolderCountText(const CItemFolder& f, int id) {
    switch (id) {
    case EXP_FOLDER_FILES:
        return FormatNumberUNoSep(uint32_t(f.m_Files.size()));
    case EXP_FOLDER_ALLFILES:
        return FormatNumberUNoSep(f.m_FileCount.load(std::memory_order_relaxed));
    case EXP_FOLDER_FOLDERS:
        return FormatNumberUNoSep(uint32_t(f.m_Folders.size()));
    default:
        return FormatNumberUNoSep(uint32_t(f.m_FolderCount.load(std::memory_order_relaxed)));
    }
}

// A percentage as the lists show it, "12.50%".
inline QString PercentText(double value) {
    return FormatShare(value) + u'%';
}

// A row's share of the list's total, "12.50%"; "0.00%" for a total of 0.
inline QString ShareText(uint64_t size, uint64_t total) {
    return FormatShare(size, total) + u'%';
}

} // namespace excel
