/*
 * Turns row and column numbers into ranges of the current worksheet and formats, fills and rules
 * them. The block operations go through Block, which checks the extent and gives an empty range
 * when there is nothing to do. m_Sheet is the sheet they all work on; it is null until Open has
 * made the workbook, and afterwards changes together with the workbook's active sheet.
 */
#include "export/ExcelTool.h"

#include "res/StringTable.h"

using namespace excel;

// Just notes the wanted sheet size; the workbook is made by Open.
CExcelTool::CExcelTool(int rows, int columns) : m_Rows(rows), m_Columns(columns) {}

CExcelTool::~CExcelTool() = default; // nothing is saved here

bool CExcelTool::Open() {
    InitWorkbook();
    return true;
}

void CExcelTool::InitWorkbook() {
    m_Workbook = std::make_unique<CWorkbook>(m_Rows, m_Columns);
    // The size is read back from the workbook, so that the limits tested in Block and DrawBorders
    // are those its sheets really have.
    m_Rows = m_Workbook->Rows();
    m_Columns = m_Workbook->Columns();
    m_Sheet = m_Workbook->ActiveSheet();
}

QString CExcelTool::GetCellName(int row, int column) {
    return CellName(row, column);
}

CRange CExcelTool::Block(int firstRow, int firstColumn, int rowCount, int columnCount) const {
    if (!m_Sheet || rowCount <= 0 || columnCount <= 0)
        return {};
    // Both corners belong to the block: 10 rows from row 2 end at row 11. A block that passes the
    // last row is dropped, not cut short.
    const int lastRow = firstRow + rowCount - 1;
    if (lastRow > m_Rows)
        return {};
    return m_Sheet->Range(GetCellName(firstRow, firstColumn),
                          GetCellName(lastRow, firstColumn + columnCount - 1));
}

void CExcelTool::SetNumberFormat(int firstRow, int firstColumn, int rowCount, int columnCount,
                                 const QString& format) {
    Block(firstRow, firstColumn, rowCount, columnCount).SetNumberFormatLocal(format);
}

void CExcelTool::SetAlignRight(int firstRow, int column, int rowCount) {
    Block(firstRow, column, rowCount, 1).SetHorizontalAlignment(xlRight);
}

void CExcelTool::SetFontColor(int row, int column, uint32_t colour) {
    // The pair is one block of two rows, so at the sheet's last row neither cell is coloured.
    Block(row, column, 2, 1).SetFontColor(colour);
}

void CExcelTool::SetValues(int firstRow, int firstColumn, CCellArray&& array) {
    Block(firstRow, firstColumn, array.Rows(), array.Columns()).SetValue2(std::move(array));
}

void CExcelTool::SetValues(int firstRow, int firstColumn, std::unique_ptr<excel::CCellRowSource> rows) {
    // The test comes first because the block's size is asked of rows itself.
    if (rows)
        Block(firstRow, firstColumn, rows->Rows(), rows->Columns()).SetValue2(std::move(rows));
}

void CExcelTool::DrawBorders(int firstRow, int firstColumn, int rowCount, int columnCount,
                             bool insideHorizontal, int rowsPerArea) {
    if (firstColumn + columnCount - 1 > m_Columns)
        return;
    CRange range = Block(firstRow, firstColumn, rowCount, columnCount);
    // With areas of 2 rows, a block of 100 rows becomes 50 boxes, and the edges below are drawn
    // around each box.
    if (rowsPerArea > 0 && m_Sheet)
        range = m_Sheet->Areas(range, rowsPerArea);
    for (int edge : {xlEdgeTop, xlEdgeLeft, xlEdgeBottom, xlEdgeRight})
        range.SetBorderLineStyle(edge, xlContinuous);
    // What counts is the height of one ruled box: areas of a single row have no inner line,
    // however many rows the whole block has.
    if (insideHorizontal && (rowsPerArea > 0 ? rowsPerArea : rowCount) >= 2)
        range.SetBorderLineStyle(xlInsideHorizontal, xlContinuous);
    if (columnCount >= 2)
        range.SetBorderLineStyle(xlInsideVertical, xlContinuous);
}

void CExcelTool::FreezePanes(int column) {
    // The selected cell decides where the panes split, so it has to be selected before FreezePanes
    // is called.
    SelectCell(2, column);
    if (m_Sheet)
        m_Sheet->FreezePanes();
}

void CExcelTool::AutoFit() {
    if (m_Sheet)
        m_Sheet->Range(GetCellName(1, 1), GetCellName(m_Rows, m_Columns)).AutoFitEntireColumn();
}

void CExcelTool::AddSheet() {
    // Going through SelectSheet keeps m_Sheet and the workbook's active sheet the same.
    if (m_Workbook)
        SelectSheet(m_Workbook->IndexOf(m_Workbook->Add(m_Sheet)));
}

void CExcelTool::SelectSheet(int index) {
    if (!m_Workbook)
        return;
    if (CWorksheet* sheet = m_Workbook->Item(index)) {
        m_Sheet = sheet;
        m_Workbook->Activate(sheet);
    }
}

void CExcelTool::SelectCell(int row, int column) {
    if (m_Sheet)
        m_Sheet->Range(GetCellName(row, column)).Select();
}

bool CExcelTool::SetSheetName(const QString& name) {
    return m_Sheet && m_Sheet->SetName(name);
}

// Counted from 1; 0 means there is no workbook yet.
int CExcelTool::SheetIndex() const {
    return m_Workbook ? m_Workbook->IndexOf(m_Sheet) : 0;
}

bool CExcelTool::SaveAs(const QString& path, CExportProgress* progress) {
    QString reason;
    if (m_Workbook && m_Workbook->SaveAs(path, &reason, progress))
        return true;
    // The general message comes first; the reason is added on its own line when the workbook gave
    // one.
    m_Error = LoadResString(227);
    if (!reason.isEmpty())
        m_Error += u'\n' + reason;
    return false;
}

bool CExcelTool::GetExtension(QString& extension, QString& error) {
    extension = QStringLiteral("xlsx");
    error.clear();
    return true;
}
