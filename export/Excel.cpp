// CExcel: the common sheet sequence of every spreadsheet export.
#include "export/Excel.h"

#include "export/ExcelTool.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>

CExcelSheetSource::~CExcelSheetSource() = default;

CExcel::CExcel(const CIniData* iniData) : m_IniData(iniData), m_SheetRows(excel::kMaxRows) {}

CExcel::~CExcel() = default;

namespace {

int EnabledCount(const std::vector<CExportData>& layout) {
    return int(std::count_if(layout.begin(), layout.end(), [](const CExportData& d) { return d.m_Enable; }));
}

// The sheet column of a freeze value F (> 0): F less the disabled records
// among the first F - 1.
int FreezeColumn(const std::vector<CExportData>& layout, int fixed) {
    const size_t before = std::min(size_t(fixed - 1), layout.size());
    int disabled = 0;
    for (size_t i = 0; i < before; ++i)
        if (!layout[i].m_Enable)
            ++disabled;
    return fixed - disabled;
}

// A continuation sheet's name: "ファイル (2)", shortened at the front of the
// name where the format's 31 characters demand it.
QString PartName(CExcelTool& tool, const QString& name, int part) {
    const QString suffix = QStringLiteral(" (%1)").arg(part);
    QString candidate = name.left(excel::kMaxSheetNameLength - suffix.size()) + suffix;
    return tool.Workbook()->IsFreeSheetName(candidate, tool.Sheet()) ? candidate : QString();
}

// The item a source has selected and the font colours of its columns: the
// parts of a sheet (and any sheet of the same source) move one source.
struct CSourceSelection {
    size_t item = SIZE_MAX;
    const std::vector<CExportData>* layout = nullptr; // whose columns the colours are
    std::vector<std::optional<uint32_t>> colors;
};

// The titles and the rows of items [first, first + count) of a sheet, made
// row by row as the workbook is written: row 0 the titles, then each item's
// rows with the font colours of its columns over all of them.
class CSheetPartRows : public excel::CCellRowSource {
public:
    CSheetPartRows(const std::vector<CExportData>& layout, CExcelSheetSource& source, size_t first,
                   size_t count, std::shared_ptr<CSourceSelection> selection)
        : m_Layout(layout), m_Source(source), m_First(first), m_Count(count),
          m_PerItem(std::max(source.RowsPerItem(), 1)), m_Columns(EnabledCount(layout)),
          m_Selection(std::move(selection)) {}

    int Rows() const override { return int(m_Count) * m_PerItem + 1; }
    int Columns() const override { return m_Columns; }

    void FillRow(int row, CCellArray& texts, std::vector<std::optional<uint32_t>>& colors) override {
        int c = 0;
        if (row == 0) {
            for (const CExportData& d : m_Layout)
                if (d.m_Enable)
                    SetArrayCell(d.m_Title, {0, c++}, texts);
            return;
        }
        const size_t item = m_First + size_t(row - 1) / size_t(m_PerItem);
        const int r = (row - 1) % m_PerItem;
        CSourceSelection& selected = *m_Selection;
        if (item != selected.item || selected.layout != &m_Layout) {
            m_Source.SelectItem(item);
            selected.item = item;
            selected.layout = &m_Layout;
            selected.colors.assign(size_t(m_Columns), std::nullopt);
            c = 0;
            for (const CExportData& d : m_Layout) {
                if (!d.m_Enable)
                    continue;
                if (m_Source.Column(d.m_Id))
                    selected.colors[size_t(c)] = m_Source.Color(d.m_Id);
                ++c;
            }
        }
        c = 0;
        for (const CExportData& d : m_Layout) {
            if (!d.m_Enable)
                continue;
            if (m_Source.Column(d.m_Id))
                SetArrayCell(m_Source.Text(d.m_Id, r), {0, c}, texts);
            colors[size_t(c)] = selected.colors[size_t(c)];
            ++c;
        }
    }

private:
    const std::vector<CExportData>& m_Layout;
    CExcelSheetSource& m_Source;
    const size_t m_First, m_Count;
    const int m_PerItem, m_Columns;
    std::shared_ptr<CSourceSelection> m_Selection;
};

// Steps 4 to 12 on the current sheet for items [first, first + count).
void WriteSheetPart(CExcelTool& tool, const CExcelSheet& sheet, const QString& name, size_t first,
                    size_t count, std::shared_ptr<CSourceSelection> selection) {
    const std::vector<CExportData>& layout = *sheet.m_Layout;
    CExcelSheetSource& source = *sheet.m_Source;
    const int perItem = std::max(source.RowsPerItem(), 1);
    const int n = int(count) * perItem;
    const int columns = EnabledCount(layout);

    if (!name.isEmpty())
        tool.SetSheetName(name);
    int c = 0;
    for (const CExportData& d : layout) {
        if (!d.m_Enable)
            continue;
        ++c;
        if (const CExcelColumn* column = source.Column(d.m_Id)) {
            if (column->titleRight)
                tool.SetAlignRight(1, c, 1);
            if (column->dataRight)
                tool.SetAlignRight(2, c, n);
        }
    }
    tool.SetNumberFormat(1, 1, 1, columns, QStringLiteral("@"));
    c = 0;
    for (const CExportData& d : layout) {
        if (!d.m_Enable)
            continue;
        ++c;
        if (const CExcelColumn* column = source.Column(d.m_Id); column && column->format)
            tool.SetNumberFormat(2, c, n, 1, QString::fromUtf16(column->format));
    }
    if (sheet.m_Line) {
        if (perItem == 1) {
            tool.DrawBorders(1, 1, n + 1, columns, true);
        } else {
            tool.DrawBorders(1, 1, 1, columns, true);
            tool.DrawBorders(2, 1, n, columns, false, perItem); // around each item's rows
        }
    }
    if (sheet.m_Fixed > 0)
        tool.FreezePanes(FreezeColumn(layout, sheet.m_Fixed));

    // The titles and every row, put in at once; their texts are made as the
    // rows go to the file.
    tool.SetValues(1, 1,
                   std::make_unique<CSheetPartRows>(layout, source, first, count, std::move(selection)));
    tool.AutoFit();
    tool.SelectCell(1, 1);
}

} // namespace

bool CExcel::WriteSheets(const std::vector<CExcelSheet>& sheets, const QString& path, bool twoSheets) {
    m_Error.clear();
    m_Cancelled = false;
    try {
        CExcelTool tool(m_SheetRows);
        if (!tool.Open()) {
            m_Error = tool.GetErrorText();
            return false;
        }
        std::vector<const CExcelSheet*> written;
        for (const CExcelSheet& sheet : sheets)
            if (sheet.m_Layout && sheet.m_Source && (!twoSheets || EnabledCount(*sheet.m_Layout) > 0))
                written.push_back(&sheet);
        // The second sheet exists before the first is written, so the sheet order
        // is fixed from the start; continuation sheets go in between.
        for (size_t i = 1; i < written.size(); ++i)
            tool.AddSheet();
        tool.SelectSheet(1);

        int index = 1; // the sheet the next list starts on
        std::map<const CExcelSheetSource*, std::shared_ptr<CSourceSelection>> selections;
        for (const CExcelSheet* sheet : written) {
            std::shared_ptr<CSourceSelection>& selection = selections[sheet->m_Source];
            if (!selection)
                selection = std::make_shared<CSourceSelection>();
            tool.SelectSheet(index);
            const size_t items = sheet->m_Source->ItemCount();
            const int perItem = std::max(sheet->m_Source->RowsPerItem(), 1);
            const size_t perSheet = size_t(std::max((tool.Rows() - 1) / perItem, 1));
            size_t first = 0;
            int part = 1;
            do {
                if (part > 1)
                    tool.AddSheet();
                const size_t count = std::min(perSheet, items - first);
                WriteSheetPart(tool, *sheet, part == 1 ? sheet->m_Name : PartName(tool, sheet->m_Name, part),
                               first, count, selection);
                first += count;
                ++part;
            } while (first < items);
            index = tool.SheetIndex() + 1;
        }
        if (tool.Workbook()->Count() > 1)
            tool.SelectSheet(1);
        if (!tool.SaveAs(path, m_Progress)) {
            m_Cancelled = m_Progress && m_Progress->Cancelled();
            m_Error = tool.GetErrorText();
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        m_Error = LoadResString(227) + u'\n' + QString::fromLocal8Bit(std::strerror(ENOMEM));
        return false;
    }
}
