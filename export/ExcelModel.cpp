/*
 * Records spreadsheet calls as compact lists and answers questions about cells from them later. A
 * CRange holds only a sheet pointer and a rectangle; its setters append to that sheet's lists, or
 * do nothing when the pointer is null. Number formats and value blocks draw on one sequence
 * counter, which preserves their relative order. Single cells and fitted widths are resolved
 * through CSheetRows, and a block backed by a row source keeps just the row read last. The
 * workbook owns the sheets and the format table whose indexes the records store. Select has to
 * come before FreezePanes, which reads the selection.
 */
#include "export/ExcelModel.h"

#include "export/ExcelInput.h"
#include "export/ExcelRows.h"

#include <algorithm>

namespace excel {

// Column letters are a base-26 count without a zero digit, hence the c - 1 in both steps. Column
// 28 gives 'B' (27 % 26 = 1), then c = 27 / 26 = 1 gives 'A' in front: "AB".
QString CellName(int row, int column) {
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        return {};
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// row and column are written only on success, so a caller's values survive a failed parse. "$C$10"
// gives c = 3 and r = 10.
bool ParseCellName(const QString& name, int& row, int& column) {
    qsizetype i = 0;
    const qsizetype n = name.size();
    if (i < n && name[i] == u'$')
        ++i;
    int64_t c = 0;
    const qsizetype lettersFrom = i;
    // Four letters are enough to exceed the last column, XFD = 24 * 676 + 6 * 26 + 4 = 16384. The
    // limits here and on the digits keep long input from overflowing; whatever is left over fails
    // the i != n test.
    while (i < n && i - lettersFrom < 4) {
        const char16_t ch = name[i].unicode();
        const char16_t upper = ch >= u'a' && ch <= u'z' ? char16_t(ch - 32) : ch;
        if (upper < u'A' || upper > u'Z')
            break;
        c = c * 26 + (upper - u'A' + 1);
        ++i;
    }
    if (i == lettersFrom)
        return false;
    if (i < n && name[i] == u'$')
        ++i;
    int64_t r = 0;
    const qsizetype digitsFrom = i;
    while (i < n && name[i] >= u'0' && name[i] <= u'9' && i - digitsFrom < 8)
        r = r * 10 + (name[i++].unicode() - u'0');
    if (i == digitsFrom || i != n || r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns)
        return false;
    row = int(r);
    column = int(c);
    return true;
}

// --- CRange ---

void CRange::SetNumberFormatLocal(const QString& format) {
    if (!m_Sheet)
        return;
    const uint16_t index = m_Sheet->m_Workbook->FormatIndex(format);
    // The number comes from the counter that AddBlock also uses, so it tells whether this format
    // was set before or after a given value block. Alignment, colour and border records carry
    // none, because they do not affect how a text is read.
    m_Sheet->m_FormatOps.push_back({m_Rect, m_Sheet->m_Sequence++, index});
}

void CRange::SetHorizontalAlignment(int alignment) {
    if (m_Sheet && alignment == xlRight)
        m_Sheet->m_AlignOps.push_back(m_Rect);
}

void CRange::SetFontColor(uint32_t colorref) {
    if (m_Sheet)
        m_Sheet->m_ColorOps.push_back({m_Rect, colorref & 0xFFFFFF});
}

void CRange::SetValue2(CCellArray&& values) {
    // Only the top left cell of m_Rect counts; the block's extent comes from the array. Empty
    // arrays are dropped, so no block without cells is recorded this way.
    if (m_Sheet && values.Rows() > 0 && values.Columns() > 0)
        m_Sheet->AddBlock(m_Rect).cells = std::move(values);
}

void CRange::SetValue2(std::unique_ptr<CCellRowSource> rows) {
    if (m_Sheet && rows && rows->Rows() > 0 && rows->Columns() > 0)
        m_Sheet->AddBlock(m_Rect).source = std::move(rows);
}

void CRange::SetBorderLineStyle(int edge, int style) {
    if (!m_Sheet || edge < xlEdgeLeft || edge > xlInsideHorizontal || style != xlContinuous)
        return;
    // Left is bit 0 and inside horizontal bit 5, in the order of the xl constants, which differs
    // from the BORDER_ flags: xlEdgeBottom (9) gives 4 here, while BORDER_BOTTOM is 8.
    const uint8_t bit = uint8_t(1u << (edge - xlEdgeLeft));
    auto& ops = m_Sheet->m_BorderOps;
    // The edges of one Borders collection come one after the other: one record.
    if (!ops.empty() && ops.back().rect == m_Rect && ops.back().rowsPerArea == m_RowsPerArea)
        ops.back().edges |= bit;
    else
        ops.push_back({m_Rect, bit, m_RowsPerArea});
}

void CRange::AutoFitEntireColumn() {
    if (m_Sheet)
        m_Sheet->m_AutoFit.emplace_back(m_Rect.left, m_Rect.right);
}

void CRange::Select() {
    if (m_Sheet)
        m_Sheet->m_Selection = m_Rect;
}

// --- CWorksheet ---

bool CWorksheet::SetName(const QString& name) {
    // Passing this leaves the sheet itself out of the duplicate test, so it can change just the
    // case of its own name.
    if (!m_Workbook->IsFreeSheetName(name, this))
        return false;
    m_Name = name;
    return true;
}

CRange CWorksheet::Range(const QString& cell1, const QString& cell2) {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!ParseCellName(cell1, r1, c1))
        return {};
    if (cell2.isEmpty()) {
        r2 = r1;
        c2 = c1;
    } else if (!ParseCellName(cell2, r2, c2)) {
        return {};
    }
    // Corners may come in either order: "C5" and "A2" give rows 2 to 5 and columns 1 to 3.
    const CRect rect{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    if (rect.bottom > m_Workbook->Rows() || rect.right > m_Workbook->Columns())
        return {};
    return CRange(this, rect);
}

// The reference is good only until the next block is added, since m_Values may then move its
// elements.
CWorksheet::CValueBlock& CWorksheet::AddBlock(const CRect& rect) {
    CValueBlock& block = m_Values.emplace_back();
    block.top = rect.top;
    block.left = rect.left;
    block.sequence = m_Sequence++;
    return block;
}

CRange CWorksheet::Areas(const CRange& range, int rowsPerArea) const {
    if (range.IsNull() || rowsPerArea <= 0)
        return range;
    // The const_cast is needed because a CRange records its calls through a non-const sheet
    // pointer.
    return CRange(const_cast<CWorksheet*>(this), range.Rect(), rowsPerArea);
}

CRect CWorksheet::CBorderOp::AreaOf(int row) const {
    if (rowsPerArea <= 0)
        return rect;
    CRect area = rect;
    // The integer division rounds down to the start of an area. With rows 2 to 6 and 2 rows an
    // area, row 5 gives 2 + 3 / 2 * 2 = 4, so rows 4 to 5; row 6 gives 6 to 7, cut to 6.
    area.top = rect.top + (row - rect.top) / rowsPerArea * rowsPerArea;
    area.bottom = std::min(area.top + rowsPerArea - 1, rect.bottom);
    return area;
}

void CWorksheet::CValueBlock::Fill(int row) const {
    // Reading a row cell by cell calls this for each cell, so the source makes the row once.
    // Another row overwrites the buffers and ends the views that Text returned.
    if (m_FilledRow == row)
        return;
    const int columns = source->Columns();
    if (m_RowTexts.Columns() != columns)
        m_RowTexts = CCellArray(1, columns);
    else
        m_RowTexts.Clear();
    m_RowColors.assign(size_t(columns), std::nullopt);
    m_FilledRow = row;
    source->FillRow(row, m_RowTexts, m_RowColors);
}

std::string_view CWorksheet::CValueBlock::Text(int row, int column) const {
    if (!source)
        return cells.Text(row, column);
    if (row < 0 || row >= source->Rows())
        return {};
    Fill(row);
    return m_RowTexts.Text(0, column);
}

std::optional<uint32_t> CWorksheet::CValueBlock::Color(int row, int column) const {
    // A block with an array has no colours of its own.
    if (!source || row < 0 || row >= source->Rows() || column < 0 || column >= source->Columns())
        return std::nullopt;
    Fill(row);
    return m_RowColors[size_t(column)];
}

void CWorksheet::FreezePanes() {
    // With C3 selected, two rows and two columns stay in place; A1 gives zero for both.
    m_FrozenRows = m_Selection.top - 1;
    m_FrozenColumns = m_Selection.left - 1;
}

CCellStyle CWorksheet::StyleAt(int row, int column) const {
    CSheetRows rows(*this, row);
    // Next may stop at a later row when this one holds nothing, so the row and the column span are
    // checked before the style is read.
    if (rows.Next() && rows.Row() == row && column >= rows.FirstColumn() && column <= rows.LastColumn())
        return rows.Style(column);
    return {};
}

CCellValue CWorksheet::ValueAt(int row, int column) const {
    CSheetRows rows(*this, row);
    if (rows.Next() && rows.Row() == row && column >= rows.FirstColumn() && column <= rows.LastColumn())
        return rows.Value(column);
    return {};
}

QString CWorksheet::FormatAt(int row, int column) const {
    const uint16_t format = StyleAt(row, column).format;
    return format ? QString::fromStdString(m_Workbook->FormatText(format)) : QStringLiteral("General");
}

std::vector<double> CWorksheet::FittedWidths() const {
    // Goes through every row of the sheet, so row sources have to make all their rows for this
    // pass as well.
    CColumnFitter fitter(*this);
    CSheetRows rows(*this);
    while (rows.Next())
        for (int c = rows.FirstColumn(); c <= rows.LastColumn(); ++c)
            fitter.Add(c, rows.Style(c), rows.Value(c));
    return fitter.Widths();
}

uint64_t CWorksheet::TextBytes() const {
    uint64_t bytes = 0;
    for (const CValueBlock& block : m_Values) {
        if (!block.source) {
            bytes += block.cells.TextBytes();
            continue;
        }
        // Its first rows, twice over for the rows that may be longer.
        const int rows = block.Rows(), sample = std::min(rows, 1024);
        uint64_t sampled = 0;
        for (int r = 0; r < sample; ++r)
            for (int c = 0; c < block.Columns(); ++c)
                sampled += block.Text(r, c).size();
        // Multiplies before dividing to keep precision: 50000 bytes in 1024 sampled rows of 10240
        // give 500000, doubled to 1000000. An empty source skips the division by zero.
        bytes += sample ? sampled * uint64_t(rows) / uint64_t(sample) * 2 : 0;
    }
    return bytes;
}

uint64_t CWorksheet::CellCount() const {
    uint64_t cells = 0;
    // Widened before multiplying, as a full sheet has 1048576 * 16384 = 2^34 cells, too many for
    // 32 bits.
    for (const CValueBlock& block : m_Values)
        cells += uint64_t(block.Rows()) * uint64_t(block.Columns());
    return cells;
}

CCellRowSource::~CCellRowSource() = default;

// --- CWorkbook ---

CWorkbook::CWorkbook(int rows, int columns)
    : m_Rows(std::clamp(rows, 1, kMaxRows)), m_Columns(std::clamp(columns, 1, kMaxColumns)) {
    // The formats that typed input gives come first, at their AutoFormat values.
    m_Formats.emplace_back("General");
    // Relies on the AutoFormat values being consecutive from 1, so that each value is also its
    // index in m_Formats.
    for (int f = AUTOFMT_GROUPED; f <= AUTOFMT_TIME_SECONDS; ++f)
        m_Formats.emplace_back(AutoFormatText(AutoFormat(f)));
    m_Active = Add(nullptr);
}

CWorkbook::~CWorkbook() = default;

CWorksheet* CWorkbook::Item(int index) const {
    return index >= 1 && index <= Count() ? m_Sheets[size_t(index - 1)].get() : nullptr;
}

int CWorkbook::IndexOf(const CWorksheet* sheet) const {
    // Compares pointers only, so a null or foreign sheet gives 0, which Activate takes as a
    // refusal.
    for (size_t i = 0; i < m_Sheets.size(); ++i)
        if (m_Sheets[i].get() == sheet)
            return int(i + 1);
    return 0;
}

CWorksheet* CWorkbook::Add(CWorksheet* after) {
    QString name;
    // The counter moves on even when a name is taken, so a sheet renamed to "Sheet2" makes the
    // next one "Sheet3".
    do
        name = QStringLiteral("Sheet%1").arg(m_NextSheetNumber++);
    while (!IsFreeSheetName(name, nullptr));
    // IndexOf counts from 1, so its result is already the insert position behind after: the second
    // sheet gives 2. Sheets are held by pointer, so inserting leaves existing CWorksheet addresses
    // valid.
    const int index = after ? IndexOf(after) : Count();
    auto sheet = std::make_unique<CWorksheet>(this, name);
    CWorksheet* added = sheet.get();
    m_Sheets.insert(m_Sheets.begin() + index, std::move(sheet));
    return added;
}

void CWorkbook::Activate(CWorksheet* sheet) {
    if (IndexOf(sheet))
        m_Active = sheet;
}

bool CWorkbook::IsFreeSheetName(const QString& name, const CWorksheet* sheet) const {
    if (name.isEmpty() || name.size() > kMaxSheetNameLength || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (QChar c : name)
        if (QStringView(u"[]:*?/\\").contains(c))
            return false;
    for (const auto& other : m_Sheets)
        if (other.get() != sheet && other->Name().compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

uint16_t CWorkbook::FormatIndex(const QString& format) {
    if (format.isEmpty() || format == QStringLiteral("General") || format == QStringLiteral("G/標準"))
        return 0;
    const std::string text = format.toStdString();
    // Looked up before the size check, so known formats still resolve when the table is full.
    // Entries are never removed or reordered here, which keeps the indexes in recorded calls
    // valid.
    const auto it = std::find(m_Formats.begin(), m_Formats.end(), text);
    if (it != m_Formats.end())
        return uint16_t(it - m_Formats.begin());
    if (m_Formats.size() >= 0xFFFF)
        return 0; // more formats than any file holds; General rather than a wrong one
    m_Formats.push_back(text);
    return uint16_t(m_Formats.size() - 1);
}

} // namespace excel
