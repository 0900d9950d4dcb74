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
        return FileRowText(*m_Row->m_File, id, m_Row->m_DiskSize, m_Base, m_Paths);
    }

private:
    const std::vector<CItemFileCapacity*>& m_Rows;
    uint64_t m_Base = 0;
    const CItemFileCapacity* m_Row = nullptr;
    CFolderPathCache m_Paths;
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
