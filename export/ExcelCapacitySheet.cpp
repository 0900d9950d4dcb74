// The capacity estimate's sheet: every row of the list in its order, included
// in the estimate or not, each with its file's values and the row's own size
// on disk (the size rounded up to the simulated cluster).
#include "export/Excel.h"

#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"

#include <array>

namespace {

constexpr unsigned IDS_CAPACITY = 346; // "容量見積もり"

constexpr const char16_t* kText = u"@";
constexpr const char16_t* kCount = u"#,##0";
constexpr const char16_t* kUnit = u"#,##0.00";
constexpr const char16_t* kDate = u"yyyy/mm/dd hh:mm:ss";

constexpr CExcelColumn kName{false, false, kText};
constexpr CExcelColumn kFigure{true, true, nullptr}; // the share and the automatic sizes
constexpr CExcelColumn kBytes{true, true, kCount};
constexpr CExcelColumn kInUnit{true, true, kUnit};
constexpr CExcelColumn kTime{true, false, kDate};
constexpr CExcelColumn kPlain{false, false, nullptr}; // attributes and owner: no format

// Columns by id (EXPKIND_CAPACITY, the files gathered from many folders).
constexpr std::array<CExcelColumn, 20> kColumns = {
    kName,   kFigure, kFigure, kFigure, kBytes, kBytes, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kInUnit, kName,  kTime,  kPlain,  kPlain,  kTime,   kTime,
};

// Ids 2 to 13: the automatic size and size on disk, then in bytes, KB, MB,
// GB and TB (even ids the size, odd ids the size on disk).
QString SizeText(int id, uint64_t size, uint64_t diskSize) {
    const uint64_t bytes = id % 2 == 0 ? size : diskSize;
    switch ((id - 2) / 2) {
    case 0:
        return FormatSizeAuto(bytes);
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

class CCapacitySheet : public CExcelSheetSource {
public:
    explicit CCapacitySheet(const std::vector<CItemFileCapacity*>& rows) : m_Rows(rows) {
        // The share of each file in the sizes of every row's file.
        for (const CItemFileCapacity* r : rows)
            m_Base += r->m_File->m_Size;
    }

    const CExcelColumn* Column(int id) const override {
        return id >= 0 && size_t(id) < kColumns.size() ? &kColumns[size_t(id)] : nullptr;
    }
    size_t ItemCount() const override { return m_Rows.size(); }
    void SelectItem(size_t item) override { m_Row = m_Rows[item]; }

    QString Text(int id, int) override {
        const CItemFile& f = *m_Row->m_File;
        if (id >= 2 && id <= 13)
            return SizeText(id, f.m_Size, m_Row->m_DiskSize);
        switch (id) {
        case 0:
            return f.GetName();
        case 1:
            return (f.m_Size == 0 || m_Base == 0 ? QStringLiteral("0.00")
                                                 : FormatDecimal(double(f.m_Size) / double(m_Base) * 100)) +
                   u'%';
        case 14:
            return FolderPath(f);
        case 15:
            return GetLastWriteTimeText(f);
        case 16:
            return GetAttributeText(f);
        case 17:
            return f.GetOwner();
        case 18:
            return GetCreationTimeText(f);
        case 19:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

private:
    // Rows of one folder often follow each other: its path is built once for them.
    const QString& FolderPath(const CItemFile& f) {
        if (f.m_Parent != m_PathOf || m_Path.isNull()) {
            m_PathOf = f.m_Parent;
            m_Path = f.GetFolderPath();
        }
        return m_Path;
    }

    const std::vector<CItemFileCapacity*>& m_Rows;
    uint64_t m_Base = 0;
    const CItemFileCapacity* m_Row = nullptr;
    const CItemFolder* m_PathOf = nullptr;
    QString m_Path;
};

} // namespace

bool CExcel::ExportCapacity(const std::vector<CItemFileCapacity*>& rows, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CCapacitySheet sheet(rows);
    return WriteSheets({{LoadResString(IDS_CAPACITY), &m_IniData->m_Option3Capacity,
                         m_IniData->m_CapacityFixed, m_IniData->m_CapacityLine, &sheet}},
                       path, false);
}
