// The sheets of the extension, period and file-size ranking windows: the
// extension and period totals, the files of an extension or of a period and
// the ranked files, one sheet each, the rows in the order the list shows
// them.
#include "export/Excel.h"
#include "export/ExcelFileRowsSheet.h"
#include "export/ExcelSheetColumns.h"

#include "model/ExportTitles.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemPeriod.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"

#include <array>

namespace {

using namespace excel;

// Columns by id of the extension (16) and period (15) layouts: the key, the
// share and the sizes, the file count, the type name.
constexpr std::array<CExcelColumn, 16> kTotalsColumns = {
    kNameColumn,   kShareColumn,  kAutoSizeColumn, kAutoSizeColumn, kBytesColumn,  kBytesColumn,
    kInUnitColumn, kInUnitColumn, kInUnitColumn,   kInUnitColumn,   kInUnitColumn, kInUnitColumn,
    kInUnitColumn, kInUnitColumn, kBytesColumn,    kNameColumn,
};
// The rows of a totals list (CItemExt, CItemPeriod): key, sums, count.
template <class Row> class CTotalsSheet : public CExcelSheetSource {
public:
    // Sums m_Size over all rows up front, because every share that Text writes needs the finished
    // total. key and type are plain functions, so one template serves both row types; type may be
    // null for rows that have no type name.
    CTotalsSheet(const std::vector<Row*>& rows, size_t columns, QString (*key)(const Row&),
                 QString (*type)(const Row&))
        : m_Rows(rows), m_Columns(columns), m_Key(key), m_Type(type) {
        for (const Row* r : rows)
            m_Total += r->m_Size;
    }

    // The cast turns a negative id into a huge size_t, so the one comparison refuses ids on both
    // sides of the range. With 15 columns, id 15 gives null although kTotalsColumns has an entry
    // for it, which keeps the type name out of the period layout.
    const CExcelColumn* Column(int id) const override {
        return size_t(id) < m_Columns ? ColumnOf(kTotalsColumns, id) : nullptr;
    }
    size_t ItemCount() const override { return m_Rows.size(); }
    // Has to run before Text, which dereferences m_Row; the pointer is null until the first item
    // is selected. item must be below ItemCount, as it is not checked here.
    void SelectItem(size_t item) override { m_Row = m_Rows[item]; }

    QString Text(int id, int) override {
        const Row& r = *m_Row;
        // The size columns have consecutive ids, so one range test hands them all to SizeText,
        // which picks the unit by id.
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, r.m_Size, r.m_DiskSize);
        switch (id) {
        case EXP_NAME:
            return m_Key(r);
        case EXP_PERCENT:
            return ShareText(r.m_Size, m_Total);
        case EXP_EXT_FILES:
            return FormatNumberUNoSep(uint32_t(r.m_FileCount));
        case EXP_EXT_TYPE:
            // A null function leaves the cell empty instead of being called.
            return m_Type ? m_Type(r) : QString();
        default:
            return {};
        }
    }

private:
    // A reference, not a copy: the caller's vector and the rows it points to must outlive the
    // sheet. The export methods below keep to this by building the sheet as a local over their own
    // parameter.
    const std::vector<Row*>& m_Rows;
    // At most 16, the size of kTotalsColumns, since Column checks ids against this number alone.
    const size_t m_Columns;
    QString (*m_Key)(const Row&);
    QString (*m_Type)(const Row&);
    uint64_t m_Total = 0;
    const Row* m_Row = nullptr;
};

QString ExtKey(const CItemExt& e) {
    return e.m_Ext;
}
QString ExtType(const CItemExt& e) {
    return e.m_TypeName;
}
QString PeriodKey(const CItemPeriod& p) {
    return p.m_Period;
}

} // namespace

// Clears the error of the previous export first, so a false for missing settings comes with an
// empty m_Error.
bool CExcel::ExportExt(const std::vector<CItemExt*>& rows, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CTotalsSheet<CItemExt> sheet(rows, 16, ExtKey, ExtType);
    return WriteSheets(
        {{LoadResString(230), &m_IniData->m_Option3Ext, m_IniData->m_ExtFixed, m_IniData->m_ExtLine, &sheet}},
        path, false);
}

bool CExcel::ExportPeriod(const std::vector<CItemPeriod*>& rows, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    // 15 columns and no type function, as periods end at the file count.
    CTotalsSheet<CItemPeriod> sheet(rows, 15, PeriodKey, nullptr);
    return WriteSheets({{LoadResString(231), &m_IniData->m_Option3Period, m_IniData->m_PeriodFixed,
                         m_IniData->m_PeriodLine, &sheet}},
                       path, false);
}

bool CExcel::ExportExtFile(const std::vector<CItemFile*>& rows, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    // Shares are taken of the listed files' own sum, so the files of one extension are measured
    // against each other and not against the whole scan.
    CFileRowsSheet sheet(rows, SizeOfFiles(rows));
    return WriteSheets({{LoadResString(232), &m_IniData->m_Option3ExtFile, m_IniData->m_ExtFileFixed,
                         m_IniData->m_ExtFileLine, &sheet}},
                       path, false);
}

bool CExcel::ExportPeriodFile(const std::vector<CItemFile*>& rows, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CFileRowsSheet sheet(rows, SizeOfFiles(rows));
    return WriteSheets({{LoadResString(233), &m_IniData->m_Option3PeriodFile, m_IniData->m_PeriodFileFixed,
                         m_IniData->m_PeriodFileLine, &sheet}},
                       path, false);
}

bool CExcel::ExportRnk(const std::vector<CItemFile*>& rows, QString path, uint64_t total) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    // Here the caller supplies the total, so shares can refer to more than the ranked rows.
    CFileRowsSheet sheet(rows, total, kFileRowTextColumns);
    return WriteSheets(
        {{LoadResString(234), &m_IniData->m_Option3Rnk, m_IniData->m_RnkFixed, m_IniData->m_RnkLine, &sheet}},
        path, false);
}
