// CExcel: the common sheet sequence of every spreadsheet export.
#include "export/Excel.h"

#include "export/ExcelTool.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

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

// Steps 4 to 12 on the current sheet for items [first, first + count).
void WriteSheetPart(CExcelTool& tool, const CExcelSheet& sheet, const QString& name, size_t first,
                    size_t count) {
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
            for (int i = 0; i < int(count); ++i)
                tool.DrawBorders(2 + i * perItem, 1, perItem, columns, false);
        }
    }
    if (sheet.m_Fixed > 0)
        tool.FreezePanes(FreezeColumn(layout, sheet.m_Fixed));

    CCellArray cells(n + 1, columns);
    c = 0;
    for (const CExportData& d : layout)
        if (d.m_Enable)
            SetArrayCell(d.m_Title, {0, c++}, cells);
    for (size_t i = 0; i < count; ++i) {
        source.SelectItem(first + i);
        const int top = 1 + int(i) * perItem; // array row of the item's first row
        c = 0;
        for (const CExportData& d : layout) {
            if (!d.m_Enable)
                continue;
            if (source.Column(d.m_Id)) {
                for (int r = 0; r < perItem; ++r)
                    SetArrayCell(source.Text(d.m_Id, r), {top + r, c}, cells);
                if (const std::optional<uint32_t> color = source.Color(d.m_Id))
                    tool.SetFontColor(top + 1, c + 1, *color);
            }
            ++c;
        }
    }
    tool.SetValues(1, 1, std::move(cells));
    tool.AutoFit();
    tool.SelectCell(1, 1);
}

} // namespace

bool CExcel::WriteSheets(const std::vector<CExcelSheet>& sheets, const QString& path, bool twoSheets) {
    m_Error.clear();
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
        // The second sheet exists before the first is written, as the exports
        // have always made it; continuation sheets go in between.
        for (size_t i = 1; i < written.size(); ++i)
            tool.AddSheet();
        tool.SelectSheet(1);

        int index = 1; // the sheet the next list starts on
        for (const CExcelSheet* sheet : written) {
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
                               first, count);
                first += count;
                ++part;
            } while (first < items);
            index = tool.SheetIndex() + 1;
        }
        if (tool.Workbook()->Count() > 1)
            tool.SelectSheet(1);
        if (!tool.SaveAs(path)) {
            m_Error = tool.GetErrorText();
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        m_Error = LoadResString(227) + u'\n' + QString::fromLocal8Bit(std::strerror(ENOMEM));
        return false;
    }
}
