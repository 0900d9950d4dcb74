/*
 * Turns the calls recorded on a sheet into finished cells, one row at a time, and measures how
 * wide fitted columns must be. Next() drives the sweep: it sorts the rectangles of each kind of
 * call once, updates the sets of those over the current row, jumps over gaps, and has Resolve()
 * paint the row into shared style and value buffers. The row only moves forward, and each painted
 * row replaces the one before it. The fitter works apart from the sweep, on cells passed to it.
 */
#include "export/ExcelRows.h"

#include "export/ExcelInput.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace excel {

namespace {

// Border edges as recorded (bit edge - xlEdgeLeft).
constexpr uint8_t EdgeBit(int edge) {
    // The edge must lie 0 to 7 above xlEdgeLeft to fit the eight bits; xlEdgeLeft itself gives 1.
    return uint8_t(1u << (edge - xlEdgeLeft));
}

} // namespace

// Builds the visiting order without moving the calls: tops 5, 2, 5 give byTop 1, 0, 2.
template <class GetRect> void CSheetRows::Init(CSweep& sweep, size_t count, GetRect rectOf) {
    sweep.byTop.resize(count);
    for (size_t i = 0; i < count; ++i)
        sweep.byTop[i] = uint32_t(i);
    std::stable_sort(sweep.byTop.begin(), sweep.byTop.end(),
                     [&](uint32_t a, uint32_t b) { return rectOf(a).top < rectOf(b).top; });
}

template <class GetRect> void CSheetRows::Advance(CSweep& sweep, GetRect rectOf) {
    // Active entries are dropped the row after their last one, before new ones are let in.
    std::erase_if(sweep.active, [&](uint32_t i) { return rectOf(i).bottom < m_Row; });
    while (sweep.next < sweep.byTop.size() && rectOf(sweep.byTop[sweep.next]).top <= m_Row) {
        const uint32_t i = sweep.byTop[sweep.next++];
        // Entries that ended before this row are consumed without becoming active. Starting at row
        // 10, a rectangle over rows 2 to 4 is passed over here. The sorted insert keeps indexes
        // ascending, so Resolve() lets later calls overwrite earlier ones.
        if (rectOf(i).bottom >= m_Row)
            sweep.active.insert(std::lower_bound(sweep.active.begin(), sweep.active.end(), i), i);
    }
}

// INT_MAX stands for "none left", so an exhausted sweep never wins the minimum in Next().
template <class GetRect> int CSheetRows::NextTop(const CSweep& sweep, GetRect rectOf) const {
    return sweep.next < sweep.byTop.size() ? rectOf(sweep.byTop[sweep.next]).top : INT_MAX;
}

// m_Row starts one before the first wanted row because Next() increments first; a firstRow below 1
// counts as 1. The sheet is held by reference and must outlive this object.
CSheetRows::CSheetRows(const CWorksheet& sheet, int firstRow)
    : m_Sheet(sheet), m_Workbook(*sheet.Workbook()), m_Row(std::max(firstRow, 1) - 1) {}

bool CSheetRows::Next() {
    const auto& formats = m_Sheet.FormatOps();
    const auto& aligns = m_Sheet.AlignOps();
    const auto& colors = m_Sheet.ColorOps();
    const auto& borders = m_Sheet.BorderOps();
    const auto& blocks = m_Sheet.ValueBlocks();
    const CRect sheetRect{1, 1, m_Workbook.Rows(), m_Workbook.Columns()};
    auto formatRect = [&](uint32_t i) -> const CRect& { return formats[i].rect; };
    auto alignRect = [&](uint32_t i) -> const CRect& { return aligns[i]; };
    auto colorRect = [&](uint32_t i) -> const CRect& { return colors[i].rect; };
    auto borderRect = [&](uint32_t i) -> const CRect& { return borders[i].rect; };
    // A block may reach past the sheet; only its part on the sheet counts.
    auto blockRect = [&](uint32_t i) {
        CRect r = blocks[i].Rect();
        r.bottom = std::min(r.bottom, sheetRect.bottom);
        r.right = std::min(r.right, sheetRect.right);
        return r;
    };
    // The orders are built on the first call only; calls recorded after that are not in them.
    if (!m_Started) {
        m_Started = true;
        Init(m_Formats, formats.size(), formatRect);
        Init(m_Aligns, aligns.size(), alignRect);
        Init(m_Colors, colors.size(), colorRect);
        Init(m_Borders, borders.size(), borderRect);
        Init(m_Blocks, blocks.size(), blockRect);
    }
    // Tested before the increment, so a firstRow past the sheet ends at once.
    if (m_Row >= sheetRect.bottom)
        return false;
    ++m_Row;
    for (;;) {
        Advance(m_Formats, formatRect);
        Advance(m_Aligns, alignRect);
        Advance(m_Colors, colorRect);
        Advance(m_Borders, borderRect);
        Advance(m_Blocks, blockRect);
        if (!m_Formats.active.empty() || !m_Aligns.active.empty() || !m_Colors.active.empty() ||
            !m_Borders.active.empty() || !m_Blocks.active.empty()) {
            Resolve();
            return true;
        }
        const int next = std::min({NextTop(m_Formats, formatRect), NextTop(m_Aligns, alignRect),
                                   NextTop(m_Colors, colorRect), NextTop(m_Borders, borderRect),
                                   NextTop(m_Blocks, blockRect)});
        // Only blocks are clipped to the sheet, and only at their far ends, so a top can still lie
        // below the last row.
        if (next == INT_MAX || next > sheetRect.bottom)
            return false;
        // Advance() has consumed every top up to m_Row, so this always moves forward. If the last
        // active call ends at row 3 and the next starts at 50, row 4 finds nothing and the loop
        // goes straight to 50.
        m_Row = next;
    }
}

void CSheetRows::Resolve() {
    const auto& formats = m_Sheet.FormatOps();
    const auto& aligns = m_Sheet.AlignOps();
    const auto& colors = m_Sheet.ColorOps();
    const auto& borders = m_Sheet.BorderOps();
    const auto& blocks = m_Sheet.ValueBlocks();

    int first = INT_MAX, last = INT_MIN;
    auto span = [&](const CRect& r) {
        first = std::min(first, r.left);
        last = std::max(last, r.right);
    };
    for (uint32_t i : m_Formats.active)
        span(formats[i].rect);
    for (uint32_t i : m_Aligns.active)
        span(aligns[i]);
    for (uint32_t i : m_Colors.active)
        span(colors[i].rect);
    for (uint32_t i : m_Borders.active)
        span(borders[i].rect);
    for (uint32_t i : m_Blocks.active)
        span(blocks[i].Rect());
    // One span covers all active calls, gaps included: columns 3 to 5 and 8 to 9 give 3 to 9, with
    // 6 and 7 left at their defaults. Calls wholly off the sheet leave m_Last below m_First and a
    // width of 0.
    m_First = std::max(first, 1);
    m_Last = std::min(last, m_Workbook.Columns());
    const size_t width = m_Last >= m_First ? size_t(m_Last - m_First + 1) : 0;
    m_Styles.assign(width, CCellStyle{});
    m_Values.assign(width, CCellValue{});
    if (!width)
        return;

    auto forColumns = [&](const CRect& r, auto&& fn) {
        // Clipping comes before the subtraction, so the index stays inside the buffers.
        const int from = std::max(r.left, m_First), to = std::min(r.right, m_Last);
        for (int c = from; c <= to; ++c)
            fn(c, m_Styles[size_t(c - m_First)]);
    };
    for (uint32_t i : m_Aligns.active)
        forColumns(aligns[i], [](int, CCellStyle& s) { s.right = true; });
    for (uint32_t i : m_Colors.active)
        forColumns(colors[i].rect, [&](int, CCellStyle& s) {
            s.colored = true;
            s.color = colors[i].color;
        });
    for (uint32_t i : m_Borders.active) {
        // Edges are judged against the area returned for this row, not against the call's whole
        // rectangle.
        const CRect r = borders[i].AreaOf(m_Row);
        const uint8_t e = borders[i].edges;
        uint8_t rowSides = 0;
        if ((e & EdgeBit(xlEdgeTop)) && m_Row == r.top)
            rowSides |= BORDER_TOP;
        if ((e & EdgeBit(xlEdgeBottom)) && m_Row == r.bottom)
            rowSides |= BORDER_BOTTOM;
        // Inner lines are drawn from both sides: in an area of rows 2 to 4, row 2 gets a bottom,
        // row 3 both, and row 4 a top.
        if (e & EdgeBit(xlInsideHorizontal)) {
            if (m_Row > r.top)
                rowSides |= BORDER_TOP;
            if (m_Row < r.bottom)
                rowSides |= BORDER_BOTTOM;
        }
        forColumns(r, [&](int c, CCellStyle& s) {
            uint8_t sides = rowSides;
            if ((e & EdgeBit(xlEdgeLeft)) && c == r.left)
                sides |= BORDER_LEFT;
            if ((e & EdgeBit(xlEdgeRight)) && c == r.right)
                sides |= BORDER_RIGHT;
            if (e & EdgeBit(xlInsideVertical)) {
                if (c > r.left)
                    sides |= BORDER_LEFT;
                if (c < r.right)
                    sides |= BORDER_RIGHT;
            }
            // Borders add up; a later call never removes a side set earlier.
            s.borders |= sides;
        });
    }

    // Number formats and value blocks in the order they were set, so that a
    // text meets the format its cell had when it arrived.
    size_t f = 0, b = 0;
    while (f < m_Formats.active.size() || b < m_Blocks.active.size()) {
        // Merges the two lists by sequence. With a format at 1, a block at 2 and a format at 3,
        // the text is judged under the first format, while the cell ends up with the last.
        const bool takeFormat = b == m_Blocks.active.size() ||
                                (f < m_Formats.active.size() &&
                                 formats[m_Formats.active[f]].sequence < blocks[m_Blocks.active[b]].sequence);
        if (takeFormat) {
            const auto& op = formats[m_Formats.active[f++]];
            forColumns(op.rect, [&](int, CCellStyle& s) { s.format = op.format; });
            continue;
        }
        const auto& block = blocks[m_Blocks.active[b++]];
        const int row = m_Row - block.top;
        forColumns(block.Rect(), [&](int c, CCellStyle& s) {
            CCellValue& v = m_Values[size_t(c - m_First)];
            if (block.source)
                if (const std::optional<uint32_t> color = block.Color(row, c - block.left)) {
                    // Runs after the colour calls were applied, so a block's own colour wins over
                    // them, even where the text is empty.
                    s.colored = true;
                    s.color = *color & 0xFFFFFF;
                }
            const std::string_view text = block.Text(row, c - block.left);
            if (text.empty()) {
                // An empty text erases what an earlier block put in the cell; the style stays.
                v = {};
            } else if (m_Workbook.IsTextFormat(s.format)) {
                v = {CCellValue::kText, 0, text};
            } else if (const CCellInput in = ParseCellInput(text); in.number) {
                v = {CCellValue::kNumber, in.value, {}};
                // A format already set is kept; only format 0 gives way to the one the input
                // suggests.
                if (s.format == 0)
                    s.format = in.format; // the auto formats head the workbook's table
            } else {
                v = {CCellValue::kText, 0, text};
            }
        });
    }
}

CColumnFitter::CColumnFitter(const CWorksheet& sheet) : m_Workbook(*sheet.Workbook()) {
    for (const auto& [first, last] : sheet.AutoFitColumns()) {
        const int to = std::min(last, m_Workbook.Columns());
        // Grows to the last fitted column on the sheet: ranges 2 to 3 and 6 to 6 give 0, 1, 1, 0,
        // 0, 1. Overlapping ranges do no harm.
        if (to >= int(m_Fit.size()))
            m_Fit.resize(size_t(to), 0);
        for (int c = std::max(first, 1); c <= to; ++c)
            m_Fit[size_t(c - 1)] = 1;
    }
    // Same length as m_Fit, so the range check in Add() covers both.
    m_Max.assign(m_Fit.size(), 0.0);
}

void CColumnFitter::Add(int column, const CCellStyle& style, const CCellValue& value) {
    if (column < 1 || column > int(m_Fit.size()) || !m_Fit[size_t(column - 1)] ||
        value.kind == CCellValue::kEmpty)
        return;
    double width = 0;
    if (value.kind == CCellValue::kText) {
        width = TextWidth(value.text);
    } else {
        if (style.format >= m_ConstantWidth.size())
            m_ConstantWidth.resize(size_t(style.format) + 1, std::nan(""));
        double& constant = m_ConstantWidth[style.format];
        // NaN equals nothing, itself included, hence isnan. A negative answer is cached too, so
        // each format is asked once and only its numbers are then measured singly.
        if (std::isnan(constant))
            constant = ConstantDisplayWidth(m_Workbook.FormatText(style.format));
        width = constant >= 0 ? constant : NumberWidth(value.number, m_Workbook.FormatText(style.format));
    }
    double& max = m_Max[size_t(column - 1)];
    max = std::max(max, width);
}

std::vector<double> CColumnFitter::Widths() const {
    std::vector<double> widths(m_Max.size(), 0.0);
    for (size_t i = 0; i < m_Max.size(); ++i)
        if (m_Max[i] > 0)
            widths[i] = std::min(m_Max[i] + 1.0, 255.0);
    return widths;
}

} // namespace excel
