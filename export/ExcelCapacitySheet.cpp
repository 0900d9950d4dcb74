// The capacity estimate's sheet: every row of the list in its order, included
// in the estimate or not, each with its file's values and the row's own size
// on disk (the size rounded up to the simulated cluster).
#include "export/Excel.h"
#include "export/ExcelFileRowsSheet.h"
#include "export/ExcelSheetColumns.h"

#include "model/ExportTitles.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"

#include <array>

namespace {

using namespace excel;

constexpr unsigned IDS_CAPACITY = 346; // "容量見積もり"

class CCapacitySheet : public CExcelSheetSource {
public:
    explicit CCapacitySheet(const std::vector<CItemFileCapacity*>& rows) : m_Rows(rows) {
        // The share of each file in the sizes of every row's file.
        for (const CItemFileCapacity* r : rows)
            m_Base += r->m_File->m_Size;
    }

    const CExcelColumn* Column(int id) const override { return ColumnOf(kFileRowColumns, id); }
    size_t ItemCount() const override { return m_Rows.size(); }
    void SelectItem(size_t item) override { m_Row = m_Rows[item]; }

    QString Text(int id, int) override {
        const CItemFile& f = *m_Row->m_File;
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, f.m_Size, m_Row->m_DiskSize);
        switch (id) {
        case EXP_NAME:
            return f.GetName();
        case EXP_PERCENT:
            return ShareText(f.m_Size, m_Base);
        case EXP_FILES_FOLDER:
            return FolderPath(f);
        case EXP_FILES_MODIFIED:
            return GetLastWriteTimeText(f);
        case EXP_FILES_ATTRIBUTE:
            return GetAttributeText(f);
        case EXP_FILES_OWNER:
            return f.GetOwner();
        case EXP_FILES_CREATED:
            return GetCreationTimeText(f);
        case EXP_FILES_ACCESSED:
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
