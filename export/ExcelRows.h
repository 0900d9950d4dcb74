#pragma once
// The cells of a worksheet row by row, resolved from the calls the sheet
// recorded (export/ExcelModel.h says by which rules). A sweep: the calls are
// ordered by their first row once, and each row applies only the calls that
// cover it, so a row costs the width of the calls over it, not their number.
// Rows that nothing covers are skipped.
//
//   excel::CSheetRows rows(sheet);
//   while (rows.Next())
//       for (int c = rows.FirstColumn(); c <= rows.LastColumn(); ++c)
//           use(rows.Row(), c, rows.Style(c), rows.Value(c));
#include "export/ExcelModel.h"

#include <cstdint>
#include <vector>

namespace excel {

class CSheetRows {
public:
    // Rows from firstRow on.
    explicit CSheetRows(const CWorksheet& sheet, int firstRow = 1);

    // Moves to the next row that any call covers; false after the last.
    bool Next();
    int Row() const { return m_Row; }
    // The columns that calls cover in this row (LastColumn < FirstColumn:
    // none).
    int FirstColumn() const { return m_First; }
    int LastColumn() const { return m_Last; }
    const CCellStyle& Style(int column) const { return m_Styles[size_t(column - m_First)]; }
    const CCellValue& Value(int column) const { return m_Values[size_t(column - m_First)]; }

private:
    // One kind of call: its rectangles' indexes by first row, and those over
    // the current row in call order.
    struct CSweep {
        std::vector<uint32_t> byTop;
        size_t next = 0;
        std::vector<uint32_t> active;
    };
    template <class GetRect> void Init(CSweep& sweep, size_t count, GetRect rectOf);
    template <class GetRect> void Advance(CSweep& sweep, GetRect rectOf);
    template <class GetRect> int NextTop(const CSweep& sweep, GetRect rectOf) const;
    void Resolve();

    const CWorksheet& m_Sheet;
    const CWorkbook& m_Workbook;
    int m_Row;
    bool m_Started = false;
    CSweep m_Formats, m_Aligns, m_Colors, m_Borders, m_Blocks;
    int m_First = 1, m_Last = 0;
    std::vector<CCellStyle> m_Styles;
    std::vector<CCellValue> m_Values;
};

// The widths that fitting gives to a sheet's fitted columns, from the cells
// shown to it: the widest text a cell shows (a number as its format shows
// it) plus a character of margin, at most 255, the format's limit.
class CColumnFitter {
public:
    explicit CColumnFitter(const CWorksheet& sheet);
    void Add(int column, const CCellStyle& style, const CCellValue& value);
    // One entry a column from column 1; 0 where the default width stays.
    std::vector<double> Widths() const;

private:
    const CWorkbook& m_Workbook;
    std::vector<uint8_t> m_Fit; // whether column i + 1 is fitted
    std::vector<double> m_Max;
    // By number format: the width all its values show with, -1 when they
    // differ, NaN before it was asked.
    std::vector<double> m_ConstantWidth;
};

} // namespace excel
