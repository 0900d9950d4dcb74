#pragma once
// The spreadsheet operations of the Excel exports, on one workbook: blocks
// of cells addressed by row and column number (from 1), formatted, filled
// from one cell array, coloured and ruled; frozen panes, fitted columns,
// sheets added after the current one and selected, and the workbook saved.
// It drives the automation-like workbook of export/ExcelModel.h one range per
// block named by its corner cells, and knows nothing about folders, files or
// column settings.
//
//   CExcelTool tool;
//   if (!tool.Open()) return error(tool.GetErrorText());
//   tool.SetNumberFormat(2, 1, n, 1, "@");
//   tool.SetValues(1, 1, std::move(cells));
//   if (!tool.SaveAs(path)) return error(tool.GetErrorText());
//
// A block that ends below the sheet's last row (or, for ruled lines, right
// of its last column) is skipped whole, without an error; so is a block of
// no rows or no columns. UI thread or any one thread; nothing is shared.
#include "export/ExcelCells.h"
#include "export/ExcelModel.h"

#include <QString>
#include <cstdint>
#include <memory>

class CExcelTool {
public:
    // rows, columns: the size of every sheet (the format's own unless a
    // caller, such as a test of the row limit, wants smaller sheets).
    explicit CExcelTool(int rows = excel::kMaxRows, int columns = excel::kMaxColumns);
    virtual ~CExcelTool();
    CExcelTool(const CExcelTool&) = delete;
    CExcelTool& operator=(const CExcelTool&) = delete;

    // A new workbook of one worksheet, current. There is no application to
    // start, so this does not fail; the error text stays empty.
    bool Open();
    void InitWorkbook();
    // The error text after a failed SaveAs: "Excelの保存に失敗しました。"
    // and, on a line of its own, the system's reason.
    QString GetErrorText() const { return m_Error; }

    // "B3" for (3, 2).
    static QString GetCellName(int row, int column);
    void SetNumberFormat(int firstRow, int firstColumn, int rowCount, int columnCount, const QString& format);
    void SetAlignRight(int firstRow, int column, int rowCount);
    // Colours the cells (row, column) and (row + 1, column): the two rows of
    // a compared pair. colour is 0x00BBGGRR.
    void SetFontColor(int row, int column, uint32_t colour);
    // All cells of the block of the array's size at (firstRow, firstColumn);
    // the sheet keeps the array.
    void SetValues(int firstRow, int firstColumn, CCellArray&& array);
    // The same with rows made as the file is written; the sheet keeps them.
    void SetValues(int firstRow, int firstColumn, std::unique_ptr<excel::CCellRowSource> rows);
    // Continuous lines around the block, between its columns, and between
    // its rows when insideHorizontal is set. rowsPerArea (> 0): the block as
    // areas of that many rows, each ruled by itself (the pairs of a
    // comparison, in one call however many there are).
    void DrawBorders(int firstRow, int firstColumn, int rowCount, int columnCount, bool insideHorizontal,
                     int rowsPerArea = 0);
    // Freezes row 1 and the columns before column (selecting cell (2, column)).
    void FreezePanes(int column);
    // Fits every column of the current sheet to what it holds.
    void AutoFit();
    // A new worksheet after the current one, which it becomes.
    void AddSheet();
    // Makes the worksheet at index (from 1) current; nothing for another index.
    void SelectSheet(int index);
    void SelectCell(int row, int column);
    // Worksheet.Name of the current sheet; false (the name unchanged) for a
    // name the workbook cannot take.
    bool SetSheetName(const QString& name);
    bool SaveAs(const QString& path, CExportProgress* progress = nullptr);

    // The extension of the files written: always "xlsx". error stays empty.
    static bool GetExtension(QString& extension, QString& error);

    int Rows() const { return m_Rows; }
    int Columns() const { return m_Columns; }
    excel::CWorkbook* Workbook() const { return m_Workbook.get(); }
    excel::CWorksheet* Sheet() const { return m_Sheet; }
    int SheetIndex() const;

private:
    // The range of a block; null when nothing of it is to be done.
    excel::CRange Block(int firstRow, int firstColumn, int rowCount, int columnCount) const;

    QString m_Error;
    std::unique_ptr<excel::CWorkbook> m_Workbook;
    excel::CWorksheet* m_Sheet = nullptr;
    int m_Rows;
    int m_Columns;
};
