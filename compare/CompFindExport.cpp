/*
 * Turns a list of found pairs into rows, either written line by line to a text file or handed to
 * the workbook writer as one sheet. Both exports take their cell texts from the same per-file
 * function, so a column is built by the same code in either format, and the display mode decides
 * which side of a pair is used. The workbook goes through a sheet source that holds one pair at a
 * time: a pair has to be selected before its texts and colours are asked for, because both read
 * the selected pair without checking it.
 */
#include "compare/CompFindExport.h"

#include "compare/CompFind.h"
#include "compare/CompareDiff.h"
#include "compare/CompareItemFile.h"
#include "export/Excel.h"
#include "export/ExcelSheetColumns.h"
#include "export/Text.h"
#include "model/ExportTitles.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"

#include <array>
#include <optional>

namespace {

constexpr unsigned IDS_COMPFIND_SHEET = 235; // "比較検索結果"

using namespace excel::cols;

// The position is the column id, so the order must follow the ids: 1 and 2 automatic sizes, 3 and
// 4 bytes, 5 to 12 the larger units, 13 the folder. An entry put in the middle would give every
// later column the wrong format.
constexpr std::array<CExcelColumn, 18> kColumns = {
    kName,   kAuto,   kAuto,   kBytes,  kBytes, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kInUnit, kName,  kTime,   kName,   kTime,   kTime,
};

// The text of column id for one file; quoted marks the texts a CSV always quotes.
QString FieldText(const CItemFile& file, int id, bool* quoted) {
    *quoted = id == EXP_CFIND_NAME || id == EXP_CFIND_FOLDER;
    if (id >= EXP_CFIND_SIZE_FIRST && id <= EXP_CFIND_SIZE_LAST) {
        // 1 and 2 automatic, then pairs of (size, size on disk) per unit.
        const bool disk = id % 2 == 0;
        const uint64_t bytes = disk ? file.m_DiskSize : file.m_Size;
        // Each unit takes two neighbouring ids, which the integer division brings together: id 5
        // gives 4 / 2 = 2 and id 6 gives 5 / 2 = 2, both KB; ids 11 and 12 give 5 and end in the
        // default, TB.
        switch ((id - 1) / 2) {
        case 0:
            return FormatSizeAutoNoSep(bytes);
        case 1:
            return FormatNumberU64NoSep(bytes);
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
    switch (id) {
    case EXP_CFIND_NAME:
        return file.GetName();
    case EXP_CFIND_FOLDER:
        return file.GetFolderPath();
    case EXP_CFIND_MODIFIED:
        return GetLastWriteTimeText(file);
    case EXP_CFIND_ATTRIBUTE:
        return GetAttributeText(file);
    case EXP_CFIND_CREATED:
        return GetCreationTimeText(file);
    case EXP_CFIND_ACCESSED:
        return GetLastAccessTimeText(file);
    default:
        return {};
    }
}

// The file a one-line mode writes of a pair.
const CItemFile* OneSide(const CCompareItemFile& pair, int mode) {
    // Every mode but CFIND_SHOW_SOURCE takes the target. The result is null when the pair lacks
    // that side, so callers test it before use.
    return mode == CFIND_SHOW_SOURCE ? pair.m_Source : pair.m_Target;
}

// Spreadsheet dates: exact, and only when both are valid.
std::optional<int> OrderOfTimes(const COleDateTime& s, const COleDateTime& t) {
    if (s.GetStatus() != COleDateTime::valid || t.GetStatus() != COleDateTime::valid)
        return std::nullopt;
    // Stored values before the epoch do not sort by time: -1.75 is later in its day than -1.25 but
    // smaller. On the continuous scale they become -0.25 and -0.75, which compare the right way
    // round.
    const double a = compare::ContinuousDays(s), b = compare::ContinuousDays(t);
    return a == b ? 0 : (a > b ? 1 : -1);
}

class CCompFindSheet : public CExcelSheetSource {
public:
    CCompFindSheet(const std::vector<CCompareItemFile*>& rows, int mode, uint32_t inc, uint32_t dec)
        : m_Rows(rows), m_Mode(mode), m_Inc(inc), m_Dec(dec) {}

    const CExcelColumn* Column(int id) const override {
        // The sign is tested before the cast, since a negative id would turn into a huge size_t.
        return id >= 0 && size_t(id) < kColumns.size() ? &kColumns[size_t(id)] : nullptr;
    }
    size_t ItemCount() const override { return m_Rows.size(); }
    int RowsPerItem() const override { return m_Mode == CFIND_SHOW_BOTH ? 2 : 1; }
    void SelectItem(size_t item) override { m_Pair = m_Rows[item]; }

    QString Text(int id, int row) override {
        // With two rows per pair, row 0 is the source and the other the target; with one row the
        // mode alone picks the side and row plays no part.
        const CItemFile* file = m_Mode == CFIND_SHOW_BOTH ? (row == 0 ? m_Pair->m_Source : m_Pair->m_Target)
                                                          : OneSide(*m_Pair, m_Mode);
        // Quoting concerns the text export only, so the flag is dropped here.
        bool quoted = false;
        return file ? FieldText(*file, id, &quoted) : QString();
    }

    std::optional<uint32_t> Color(int id) override {
        const CItemFile* s = m_Pair->m_Source;
        const CItemFile* t = m_Pair->m_Target;
        // A colour tells how two shown values compare, so one-row sheets and pairs with a missing
        // side get none.
        if (m_Mode != CFIND_SHOW_BOTH || !s || !t)
            return std::nullopt;
        std::optional<int> order;
        if (id >= EXP_CFIND_SIZE_FIRST && id <= EXP_CFIND_SIZE_LAST) {
            // Even ids are the size on disk here, because the sizes start at id 1. The sheets of
            // compare/CompareExcel.cpp use the opposite parity.
            const bool disk = id % 2 == 0;
            const uint64_t a = disk ? s->m_DiskSize : s->m_Size, b = disk ? t->m_DiskSize : t->m_Size;
            order = a == b ? 0 : (a > b ? 1 : -1);
        } else if (id == EXP_CFIND_MODIFIED) {
            order = OrderOfTimes(s->GetLastWriteTime(), t->GetLastWriteTime());
        } else if (id == EXP_CFIND_ATTRIBUTE) {
            const int a = GetAttributeSortKey(*s), b = GetAttributeSortKey(*t);
            order = a == b ? 0 : (a > b ? 1 : -1);
        } else if (id == EXP_CFIND_CREATED) {
            order = OrderOfTimes(s->GetCreationTime(), t->GetCreationTime());
        } else if (id == EXP_CFIND_ACCESSED) {
            order = OrderOfTimes(s->GetLastAccessTime(), t->GetLastAccessTime());
        }
        // No order means a column that is not compared (name, folder) or a date that is not valid.
        if (!order || *order == 0)
            return std::nullopt;
        return *order > 0 ? m_Inc : m_Dec;
    }

private:
    // A reference, not a copy: the caller's vector must outlive the sheet and keep its order while
    // it is written.
    const std::vector<CCompareItemFile*>& m_Rows;
    int m_Mode;
    uint32_t m_Inc, m_Dec;
    const CCompareItemFile* m_Pair = nullptr;
};

} // namespace

bool ExportCompFindText(CText& text, const std::vector<CCompareItemFile*>& rows, const QString& path,
                        int mode, int separatorKind) {
    const CIniData* settings = text.Settings();
    if (!settings || !text.Begin(settings->m_Option3TCompFind, path, separatorKind))
        return false;
    auto line = [&](const CItemFile* file) {
        // Called with a column id for each field. A missing side still writes its row, with
        // default fields, so a pair keeps its two lines.
        return text.WriteRow([file](int id) {
            CTextField field;
            if (!file)
                return field;
            bool quoted = false;
            field.m_Text = FieldText(*file, id, &quoted);
            field.m_Kind = quoted ? CTextField::kQuoted : CTextField::kPlain;
            return field;
        });
    };
    for (const CCompareItemFile* pair : rows) {
        // The target's line is tried only after the source's was written; the first failure ends
        // the export.
        const bool ok = mode == CFIND_SHOW_BOTH ? line(pair->m_Source) && line(pair->m_Target)
                                                : line(OneSide(*pair, mode));
        if (!ok)
            return false;
    }
    return text.End();
}

bool ExportCompFindExcel(CExcel& excel, const std::vector<CCompareItemFile*>& rows, const QString& path,
                         int mode) {
    const CIniData* settings = excel.Settings();
    if (!settings)
        return false;
    // The sheet list below keeps only the address of this object, so it must live until
    // WriteSheets returns.
    CCompFindSheet sheet(rows, mode, uint32_t(settings->m_ColCompInc), uint32_t(settings->m_ColCompDec));
    const std::vector<CExcelSheet> sheets = {
        {LoadResString(IDS_COMPFIND_SHEET), &settings->m_Option3CompFind, settings->m_CompFindFixed,
         settings->m_CompFindLine, &sheet},
    };
    return excel.WriteSheets(sheets, path, false);
}
