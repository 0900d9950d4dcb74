#pragma once
// A spreadsheet workbook in memory with exactly the part of the spreadsheet
// automation model that the exports call, written as an .xlsx file when it is
// saved (export/ExcelSave.cpp, through libxlsxwriter):
//
//   Workbook.Worksheets          CWorkbook::Count, Item, Add (after a sheet)
//   Application.ActiveSheet      CWorkbook::ActiveSheet, Worksheet.Activate
//   Workbook.SaveAs              CWorkbook::SaveAs
//   Worksheet.Name               CWorksheet::Name, SetName
//   Worksheet.Cells.Range(a, b)  CWorksheet::Range (A1 names)
//   Range.NumberFormatLocal      CRange::SetNumberFormatLocal
//   Range.HorizontalAlignment    CRange::SetHorizontalAlignment (xlRight)
//   Range.Font.Color             CRange::SetFontColor (0x00BBGGRR)
//   Range.Value2 = array         CRange::SetValue2 (a CCellArray, taken over, or a
//                                CCellRowSource whose rows are made as the file is written)
//   Range.Borders(i).LineStyle   CRange::SetBorderLineStyle (the six edges, xlContinuous)
//   Range.EntireColumn.AutoFit   CRange::AutoFitEntireColumn
//   Range.Select                 CRange::Select
//   ActiveWindow.FreezePanes     CWorksheet::FreezePanes (at the selection)
//
// Nothing is applied cell by cell when it is called: a sheet keeps the calls
// as rectangles in the order they came (formats deduplicated into one table
// per workbook) and the value blocks as the arrays they were handed, and
// resolves what each cell shows row by row when asked (CSheetRows) or saved.
// So a block format over a million rows costs one record, and a sheet of
// values costs its array and no more; a block of rows from a CCellRowSource
// costs one row, made when it is read, so that an export of any length is
// written in the same small memory as the rows stream to the file.
//
// What a cell shows follows the spreadsheet's rules, in call order: the last
// number format over it wins; a text put into a cell whose format is then
// "@" stays a text, any other becomes a value by the typed-input rules of
// export/ExcelInput.h (a General cell takes on the format those give, such as
// "0.00%"); an empty element of an array empties its cell; the last font
// colour wins (a row source's own colours over those of ranges); right
// alignment and border lines add up. Edges: xlEdgeTop
// rules the top of the range's first row, xlEdgeBottom the bottom of its last
// row, xlEdgeLeft and xlEdgeRight the outer columns, xlInsideHorizontal the
// lines between its rows and xlInsideVertical those between its columns (none
// in a range of one row, or of one column). A range of areas (Areas: the
// union "A2:C3,A4:C5,..." of equal areas one below the other) takes its
// lines area by area, as such a union does.
//
// Frozen panes follow Window.FreezePanes: the rows above and the columns left
// of the selection's first cell stay in place (nothing with A1 selected).
// Fitted columns are fitted at save to what they then hold; a column with
// nothing in it keeps the default width.
//
// Invalid input does what the automation model's refusal leaves: a range name
// that does not parse, or a range outside the sheet's rows and columns, gives
// a null range on which every call does nothing; a sheet name the format
// cannot take keeps the old name (SetName returns false).
#include "export/ExcelCells.h"
#include "export/ExportProgress.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace excel {

// The automation model's constants.
enum : int {
    xlGeneral = 1,
    xlRight = -4152,
    xlContinuous = 1,
    xlEdgeLeft = 7,
    xlEdgeTop = 8,
    xlEdgeBottom = 9,
    xlEdgeRight = 10,
    xlInsideVertical = 11,
    xlInsideHorizontal = 12,
};

// The size of a sheet of the .xlsx format.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxSheetNameLength = 31;

// A rectangle of cells, 1-based and inclusive.
struct CRect {
    int32_t top = 0, left = 0, bottom = -1, right = -1;
    bool Contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool operator==(const CRect&) const = default;
};

// "A1" for (1, 1), "C10" for (10, 3), "XFD1048576" for the last cell; empty
// for a cell outside the format's sheet.
QString CellName(int row, int column);
// The cell of an A1 name ("$" signs allowed, letters in any case); false
// when it is not one.
bool ParseCellName(const QString& name, int& row, int& column);

// Sides of a cell's border lines.
enum : uint8_t { BORDER_LEFT = 1, BORDER_TOP = 2, BORDER_RIGHT = 4, BORDER_BOTTOM = 8 };

// What a cell shows, as resolved from the calls.
struct CCellStyle {
    uint16_t format = 0; // index into the workbook's number formats; 0 is General
    bool right = false;
    bool colored = false;
    uint32_t color = 0; // 0x00BBGGRR when colored
    uint8_t borders = 0;
    bool IsDefault() const { return !format && !right && !colored && !borders; }
    bool operator==(const CCellStyle&) const = default;
};
struct CCellValue {
    enum Kind : uint8_t { kEmpty, kNumber, kText };
    Kind kind = kEmpty;
    double number = 0;
    std::string_view text; // UTF-8, into the sheet's arrays
};

class CWorkbook;
class CWorksheet;

// The rows of a value block made only when they are read, one at a time: an
// export's texts, which as one array would grow with its rows. Rows are
// asked for mostly in order, and any row may be asked for again.
class CCellRowSource {
public:
    virtual ~CCellRowSource();
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    // Fills row (0-based in the block): texts holds one row of Columns()
    // empty cells, colors one empty entry a column for the font colours
    // (0x00BBGGRR) of the cells that have one.
    virtual void FillRow(int row, CCellArray& texts, std::vector<std::optional<uint32_t>>& colors) = 0;
};

class CRange {
public:
    CRange() = default; // the null range
    CRange(CWorksheet* sheet, const CRect& rect, int rowsPerArea = 0)
        : m_Sheet(sheet), m_Rect(rect), m_RowsPerArea(rowsPerArea) {}

    bool IsNull() const { return !m_Sheet; }
    const CRect& Rect() const { return m_Rect; }

    void SetNumberFormatLocal(const QString& format);
    // xlRight; other values are not part of the subset and change nothing.
    void SetHorizontalAlignment(int alignment);
    void SetFontColor(uint32_t colorref);
    // Puts values into the block of the array's size from the range's first
    // cell, cut to the sheet; the sheet keeps the array.
    void SetValue2(CCellArray&& values);
    // The same with rows made as they are read; the sheet keeps the source.
    void SetValue2(std::unique_ptr<CCellRowSource> rows);
    // Borders(edge).LineStyle = style; only xlContinuous draws a line.
    void SetBorderLineStyle(int edge, int style);
    void AutoFitEntireColumn();
    void Select();

private:
    CWorksheet* m_Sheet = nullptr;
    CRect m_Rect;
    int m_RowsPerArea = 0; // 0: one area
};

class CWorksheet {
public:
    CWorksheet(CWorkbook* workbook, QString name) : m_Workbook(workbook), m_Name(std::move(name)) {}
    CWorksheet(const CWorksheet&) = delete;
    CWorksheet& operator=(const CWorksheet&) = delete;

    CWorkbook* Workbook() const { return m_Workbook; }
    const QString& Name() const { return m_Name; }
    bool SetName(const QString& name);

    // Cells.Range(cell1, cell2): the rectangle between the two cells (either
    // order), or the one cell when cell2 is empty.
    CRange Range(const QString& cell1, const QString& cell2 = QString());
    CRange Cells(int row, int column) { return Range(CellName(row, column)); }
    // The union of the areas of rowsPerArea rows that fill range's rectangle
    // from its top (the last may be shorter); the null range for a null one.
    CRange Areas(const CRange& range, int rowsPerArea) const;

    // ActiveWindow.FreezePanes = TRUE while this sheet is active.
    void FreezePanes();
    int FrozenRows() const { return m_FrozenRows; }
    int FrozenColumns() const { return m_FrozenColumns; }
    const CRect& Selection() const { return m_Selection; }

    // The resolved cells, one at a time (for tests and small sheets; the
    // writer goes through CSheetRows).
    CCellStyle StyleAt(int row, int column) const;
    CCellValue ValueAt(int row, int column) const;
    // The number format text of a cell ("General" for 0).
    QString FormatAt(int row, int column) const;
    // The widths that fitting gives to the columns asked for (one entry a
    // column, from column 1; 0 for a column that keeps the default width).
    std::vector<double> FittedWidths() const;

    // The recorded calls, read by CSheetRows and the writer.
    struct CFormatOp {
        CRect rect;
        uint32_t sequence;
        uint16_t format;
    };
    struct CColorOp {
        CRect rect;
        uint32_t color;
    };
    struct CBorderOp {
        CRect rect;
        uint8_t edges;           // bit (edge - xlEdgeLeft)
        int32_t rowsPerArea = 0; // the rows of each area; 0: one area
        // The rows of the area that holds row (all of rect with one area).
        CRect AreaOf(int row) const;
    };
    struct CValueBlock {
        int32_t top = 0, left = 0;
        uint32_t sequence = 0;
        CCellArray cells;                       // the values, or
        std::unique_ptr<CCellRowSource> source; // the rows made as they are read
        int Rows() const { return source ? source->Rows() : cells.Rows(); }
        int Columns() const { return source ? source->Columns() : cells.Columns(); }
        CRect Rect() const { return {top, left, top + Rows() - 1, left + Columns() - 1}; }
        // The text of the element (row, column) of the block; a source's
        // stays valid until another row of it is read.
        std::string_view Text(int row, int column) const;
        std::optional<uint32_t> Color(int row, int column) const;

    private:
        void Fill(int row) const;
        mutable CCellArray m_RowTexts; // the row of the source read last
        mutable std::vector<std::optional<uint32_t>> m_RowColors;
        mutable int m_FilledRow = -1;
    };
    const std::vector<CFormatOp>& FormatOps() const { return m_FormatOps; }
    const std::vector<CRect>& AlignOps() const { return m_AlignOps; }
    const std::vector<CColorOp>& ColorOps() const { return m_ColorOps; }
    const std::vector<CBorderOp>& BorderOps() const { return m_BorderOps; }
    const std::vector<CValueBlock>& ValueBlocks() const { return m_Values; }
    // Column spans (first, last) that fitting covers.
    const std::vector<std::pair<int, int>>& AutoFitColumns() const { return m_AutoFit; }
    // Bytes of text in the value blocks and their number of cells (a row
    // source's text estimated from its first rows).
    uint64_t TextBytes() const;
    uint64_t CellCount() const;

private:
    friend class CRange;
    // A new value block at rect's first cell, after every call so far.
    CValueBlock& AddBlock(const CRect& rect);

    CWorkbook* m_Workbook;
    QString m_Name;
    uint32_t m_Sequence = 0; // orders number formats against value blocks
    std::vector<CFormatOp> m_FormatOps;
    std::vector<CRect> m_AlignOps;
    std::vector<CColorOp> m_ColorOps;
    std::vector<CBorderOp> m_BorderOps;
    std::vector<CValueBlock> m_Values;
    std::vector<std::pair<int, int>> m_AutoFit;
    CRect m_Selection{1, 1, 1, 1};
    int m_FrozenRows = 0;
    int m_FrozenColumns = 0;
};

class CWorkbook {
public:
    // A workbook with one worksheet, "Sheet1", active. rows and columns bound
    // every sheet (the format's own size unless a caller wants less).
    explicit CWorkbook(int rows = kMaxRows, int columns = kMaxColumns);
    CWorkbook(const CWorkbook&) = delete;
    CWorkbook& operator=(const CWorkbook&) = delete;
    ~CWorkbook();

    int Rows() const { return m_Rows; }
    int Columns() const { return m_Columns; }

    int Count() const { return int(m_Sheets.size()); }
    // The sheet at index (from 1); null outside.
    CWorksheet* Item(int index) const;
    // The index of sheet (from 1); 0 when it is not one of this workbook's.
    int IndexOf(const CWorksheet* sheet) const;
    // Worksheets.Add(After:=after): a new sheet "Sheet<n>" after after (at the
    // end when after is null). It does not become active by itself.
    CWorksheet* Add(CWorksheet* after);
    CWorksheet* ActiveSheet() const { return m_Active; }
    void Activate(CWorksheet* sheet);
    // Whether name can name a sheet of this workbook besides sheet: 1 to 31
    // characters, none of []:*?/\, not starting or ending with "'", and no
    // other sheet of that name (compared ignoring case).
    bool IsFreeSheetName(const QString& name, const CWorksheet* sheet) const;

    // The number format table: index 0 is General ("General" and the
    // Japanese "G/標準" name it too).
    uint16_t FormatIndex(const QString& format);
    const std::string& FormatText(uint16_t index) const { return m_Formats[index]; }
    bool IsTextFormat(uint16_t index) const { return m_Formats[index] == "@"; }
    size_t FormatCount() const { return m_Formats.size(); }

    // Writes the workbook to path, replacing a file there only once the new
    // one is complete. false with the system's reason ("No space left on
    // device") in reason when it could not be written.
    // With progress, the rows written are counted there, and a request to
    // stop ends the writing as a failure (reason: the system's text of
    // ECANCELED) that leaves the target as it was.
    bool SaveAs(const QString& path, QString* reason, CExportProgress* progress = nullptr) const;

private:
    int m_Rows;
    int m_Columns;
    int m_NextSheetNumber = 1;
    std::vector<std::unique_ptr<CWorksheet>> m_Sheets;
    CWorksheet* m_Active = nullptr;
    std::vector<std::string> m_Formats;
};

} // namespace excel
