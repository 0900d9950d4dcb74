/*
 * Carries what the compare lists share: showing rows, measuring columns, choosing colours and
 * painting cells that hold one value or the source's above the target's. GetPairCell describes a
 * cell, and the painting, the width measurement and GetCellData all read that one description. The
 * small cell helpers here fill in such descriptions. m_DiffMode decides the row height, so a
 * change of mode needs Refresh, which lays the items out again. New rows go through ShowRows,
 * which empties the view before they are replaced.
 */
#include "compare/ui/CompareBaseDirFileView.h"

#include "compare/ui/ComparePairSides.h"
#include "framework/CommandRouter.h"
#include "framework/ListColumns.h"
#include "framework/OwnerDataListModel.h"
#include "framework/RowColors.h"
#include "framework/UserMessages.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kIconSize = 16;

// Paints the pair cells; the rows are as high as the display mode asks.
class CComparePairDelegate : public CPercentBarDelegate {
public:
    CComparePairDelegate(CCompareBaseDirFileView* view) : CPercentBarDelegate(view, view), m_View(view) {}

    // Draws the whole cell through the view; the base delegate's paint is not called.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.isValid())
            m_View->PaintPairCell(*painter, option, index);
    }
    // Only the height is replaced; the width stays the base's.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize base = CPercentBarDelegate::sizeHint(option, index);
        return QSize(base.width(), m_View->RowHeight(base.height()));
    }

private:
    CCompareBaseDirFileView* m_View;
};

} // namespace

CCompareBaseDirFileView::CCompareBaseDirFileView(QWidget* parent, CIniData* settings)
    : COwnerDataListView(parent, settings) {
    setItemDelegate(new CComparePairDelegate(this));
    // The ids of both lists: the two size columns the unit retitles. The
    // graph column stays -1: the compare bars never carry a value text.
    static_assert(int(COL_CDIR_SIZE) == COL_CFILE_SIZE && int(COL_CDIR_DISKSIZE) == COL_CFILE_DISKSIZE);
    Bind({.sizeColumn = COL_CDIR_SIZE, .diskSizeColumn = COL_CDIR_DISKSIZE});
    setDragEnabled(false); // pairs are not dragged anywhere
}

void CCompareBaseDirFileView::OnInitialUpdate() {
    // Without settings the members keep the values they have; the base's part runs either way,
    // after them.
    if (m_IniData) {
        m_SizeUnit = m_IniData->m_SizeDisp;
        m_Grouping = m_IniData->m_FigureEnd;
        m_PercentBase = m_IniData->m_PerDisp;
    }
    COwnerDataListView::OnInitialUpdate();
}

// Differences need one line and keep the height offered; both sides together take the fixed
// height, whatever the font asks for.
int CCompareBaseDirFileView::RowHeight(int oneLineHeight) const {
    return m_DiffMode ? oneLineHeight : int(kTwoLineHeight);
}

// Another base changes the percent values in the cells, so the measured widths are dropped along
// with the redraw.
void CCompareBaseDirFileView::SetPercentBase(int base) {
    m_PercentBase = base;
    InvalidateColumnWidths();
    RedrawItems();
}

void CCompareBaseDirFileView::Refresh() {
    if (!IsShowing())
        return;
    // The selection goes before the sort, which moves pairs to other row numbers.
    ClearRowStates();
    Sort();
    InvalidateColumnWidths();
    scrollToTop();
    // The rows change height with the mode: measured again at once.
    doItemsLayout();
    RedrawItems();
}

void CCompareBaseDirFileView::ShowRows(int pane, const std::function<void()>& take) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // The view is emptied before take replaces the rows, so it does not ask for a row that is
    // gone. The new count is set only after the sort, when the rows are in their final order.
    ResetRows(0);
    take();
    Sort();
    SetItemCount(RowCount());
    InvalidateColumnWidths();
    scrollToTop();
    setUpdatesEnabled(true);
    // Told last, when the new row count is in place.
    TellStatusPanes(pane);
    QApplication::restoreOverrideCursor();
}

void CCompareBaseDirFileView::ApplyColors(int barIndex) {
    // Widths and cells are done again only when something changed, since measuring goes through
    // all rows and columns.
    if (ReadColors(barIndex)) {
        InvalidateColumnWidths();
        RedrawItems();
    }
}

// Column ids 0 to count - 1 index m_Widths directly, so it needs an entry for each of them. Every
// row is asked for every column except the graph, whose bar has no text to measure.
void CCompareBaseDirFileView::MeasurePairColumns(int count, int graphId, int nameId, int firstPadded) {
    ResetColumnWidths();
    const QFontMetricsF fm(font(), viewport());
    auto width = [&fm](const QString& text) { return CPercentBarDelegate::TextWidth(fm, text); };
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row)
        for (int id = 0; id < count; ++id) {
            if (id == graphId)
                continue;
            // A new cell each time, so nothing set for the previous column is left in it.
            CPairCell cell;
            GetPairCell(row, id, cell);
            int& widest = m_Widths[size_t(id)];
            // A two-line cell needs the wider of its lines: 80 above 95 asks for 95.
            if (cell.twoLines)
                widest = std::max({widest, width(cell.upper), width(cell.lower)});
            else if (!cell.text.isEmpty())
                widest = std::max(widest, width(cell.text));
        }
    // Room for the icon, whose cell takes kIconSize + 4 = 20 pixels, and 4 more: a name 100 wide
    // gets 124.
    m_Widths[size_t(nameId)] += 24;
    for (int id = firstPadded; id < count; ++id)
        m_Widths[size_t(id)] += 12;
}

// Takes the smaller from the larger, as an unsigned difference below zero would wrap round. Source
// 3 and target 5 give 2 with '-', 5 and 3 give 2 with '+', and equal sizes give 0 with a space.
uint64_t CCompareBaseDirFileView::SizeDiff(uint64_t source, uint64_t target, char16_t& sign) {
    sign = source > target ? u'+' : (source < target ? u'-' : u' ');
    return source > target ? source - target : target - source;
}

void CCompareBaseDirFileView::ClearRowStates() {
    if (selectionModel()) {
        selectionModel()->clearSelection();
        // NoUpdate moves the current index away without touching the selection just cleared.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    const int rows = GetItemCount();
    // A row's state byte is kept outside the selection model, so it is reset separately; a row
    // without a slot is passed over.
    for (int row = 0; row < rows; ++row)
        if (uint8_t* slot = GetRowStateSlot(row))
            *slot = 0;
}

bool CCompareBaseDirFileView::ReadColors(int barIndex) {
    // Runs first and without condition, so its result counts even when there are no settings or
    // the three compare colours are unchanged.
    bool changed = ApplyListOptions(barIndex);
    if (!m_IniData)
        return changed;
    const QColor inc = ColorFromRef(m_IniData->m_ColCompInc), dec = ColorFromRef(m_IniData->m_ColCompDec),
                 back = ColorFromRef(m_IniData->m_ColComp2Back);
    if (inc != m_IncreaseColor || dec != m_DecreaseColor || back != m_AltRowBack) {
        m_IncreaseColor = inc;
        m_DecreaseColor = dec;
        m_AltRowBack = back;
        changed = true;
    }
    return changed;
}

void CCompareBaseDirFileView::TellStatusPanes(int pane) {
    SendWindowMessage(window(), UWM_UPDATE_STATUS_PANES, WPARAM(pane), 0);
}

bool CCompareBaseDirFileView::HasFocus() const {
    return CCommandRouter::HasCommandFocus(this);
}

std::optional<QColor> CCompareBaseDirFileView::BySign(double sign) const {
    if (sign > 0)
        return m_IncreaseColor;
    if (sign < 0)
        return m_DecreaseColor;
    // Reached for zero, and for NaN too, which fails both comparisons; the cell then keeps the
    // row's own colour.
    return std::nullopt;
}

// A pair with only a source takes the increase colour, one with only a target the decrease colour;
// with both or neither the name is not coloured.
std::optional<QColor> CCompareBaseDirFileView::ByPresence(bool hasSource, bool hasTarget) const {
    if (hasSource == hasTarget)
        return std::nullopt;
    return hasSource ? m_IncreaseColor : m_DecreaseColor;
}

void CCompareBaseDirFileView::NameCell(CPairCell& cell, QString name, const QIcon& icon, bool hasSource,
                                       bool hasTarget) const {
    cell.kind = CPairCell::Text;
    cell.text = std::move(name);
    cell.icon = icon;
    cell.color = ByPresence(hasSource, hasTarget);
}

void CCompareBaseDirFileView::DiffBarCell(CPairCell& cell, double percentDiff) const {
    cell.kind = CPairCell::Bar;
    // A bar cannot point downwards, so a difference of -12.5 is drawn as long as one of 12.5.
    cell.percent = std::fabs(percentDiff);
}

void CCompareBaseDirFileView::TwoLineBarCell(CPairCell& cell, bool hasSource, bool hasTarget,
                                             double sourcePercent, double targetPercent) const {
    cell.kind = CPairCell::Bar;
    cell.twoLines = true;
    // Presence is kept apart from the percentages, so a missing side is left blank instead of
    // being drawn as 0 percent.
    cell.hasUpper = hasSource;
    cell.hasLower = hasTarget;
    cell.upperPercent = sourcePercent;
    cell.lowerPercent = targetPercent;
}

void CCompareBaseDirFileView::SpanDiffCell(CPairCell& cell, QString text,
                                           const COleDateTimeSpan& span) const {
    SignDiffCell(cell, std::move(text), comparesides::SpanSeconds(span));
}

// Sets text and colour only; the cell's kind stays as the caller left it.
void CCompareBaseDirFileView::SignDiffCell(CPairCell& cell, QString text, double sign) const {
    cell.text = std::move(text);
    cell.color = BySign(sign);
}

std::optional<QColor> CCompareBaseDirFileView::ByLaterTime(const COleDateTime& source,
                                                           const COleDateTime& target) const {
    if (compare::IsSameTime(source, target))
        return std::nullopt;
    // Compared as continuous days because raw OLE dates are out of order below zero: their
    // fraction counts away from zero, so -1.75 is later than -1.25. A later source takes the
    // increase colour.
    return compare::ContinuousDays(source) > compare::ContinuousDays(target) ? m_IncreaseColor
                                                                             : m_DecreaseColor;
}

// Reduces a pair cell to the list base's plain cell, which has one text or one percentage. Two
// lines are joined by a line break; of two bars the source's is taken, or the target's when there
// is no source: 40 and 25 give 40, a lone target of 25 gives 25. The colour is not passed on.
void CCompareBaseDirFileView::GetCellData(int row, int columnId, CListCell& cell) const {
    CPairCell pair;
    GetPairCell(row, columnId, pair);
    switch (pair.kind) {
    case CPairCell::Empty:
        cell.kind = CListCell::Empty;
        return;
    case CPairCell::Bar:
        cell.kind = CListCell::Bar;
        cell.percent = pair.twoLines ? (pair.hasUpper ? pair.upperPercent : pair.lowerPercent) : pair.percent;
        return;
    case CPairCell::Text:
    case CPairCell::TextRight:
        cell.kind = pair.kind == CPairCell::Text ? CListCell::Text : CListCell::TextRight;
        cell.text = pair.twoLines ? pair.upper + u'\n' + pair.lower : pair.text;
        cell.icon = pair.icon;
        return;
    }
}

void CCompareBaseDirFileView::PaintPairCell(QPainter& p, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    const int row = index.row();
    // The model's column number is only a position, so the id that GetPairCell expects is read
    // from the header.
    const int id = index.model()->headerData(index.column(), Qt::Horizontal, kColumnIdRole).toInt();
    CPairCell cell;
    GetPairCell(row, id, cell);

    const QPalette& pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    QColor background, text;
    if (selected) {
        const CRowColors colors = ListRowColors(pal, true, hasFocus());
        background = colors.background;
        text = colors.text;
    } else {
        // Every second row in the compare lists' own background.
        background = row % 2 ? m_AltRowBack : pal.color(QPalette::Base);
        text = pal.color(QPalette::Text);
    }
    const QColor frame = ColorFromRef(m_BarFrame), fill = ColorFromRef(m_BarFill);

    p.save();
    p.setFont(option.font);
    // The increase and decrease colours mark unselected rows; on the
    // selection they would be unreadable, so a selected row has its own.
    p.setPen(selected ? text : cell.color.value_or(text));
    QRect rect = option.rect;
    // Each line leaves out kLineInset pixels at the far edge. A row 32 high with an inset of 15
    // would give two lines of 17 that share 2 pixels in the middle.
    const QRect upper = rect.adjusted(0, 0, 0, -kLineInset), lower = rect.adjusted(0, kLineInset, 0, 0);
    switch (cell.kind) {
    case CPairCell::Empty:
        p.fillRect(rect, background);
        break;
    case CPairCell::Text:
    case CPairCell::TextRight: {
        const bool right = cell.kind == CPairCell::TextRight;
        if (!cell.twoLines) {
            if (!cell.icon.isNull()) {
                // The icon keeps the window colour, centred over the row; the
                // label gets the row's.
                const QRect iconCell(rect.x(), rect.y(), std::min(rect.width(), kIconSize + 4),
                                     rect.height());
                p.fillRect(iconCell, pal.color(QPalette::Base));
                cell.icon.paint(
                    &p, QRect(rect.x() + 2, rect.y() + (rect.height() - kIconSize) / 2, kIconSize, kIconSize),
                    Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
                // right() is the last pixel inside the icon cell, hence the + 1: with the cell at
                // x = 100 the icon takes 100 to 119 and the label starts at 120.
                rect.setLeft(iconCell.right() + 1);
            }
            if (right)
                CPercentBarDelegate::DrawCellTextRight(p, cell.text, rect, background);
            else
                CPercentBarDelegate::DrawCellText(p, cell.text, rect, background);
            break;
        }
        // The two lines overlap: the row is filled once and neither line
        // paints over the other.
        p.fillRect(rect, background);
        if (right) {
            CPercentBarDelegate::DrawCellTextRight(p, cell.upper, upper, Qt::transparent);
            CPercentBarDelegate::DrawCellTextRight(p, cell.lower, lower, Qt::transparent);
        } else {
            CPercentBarDelegate::DrawCellText(p, cell.upper, upper, Qt::transparent);
            CPercentBarDelegate::DrawCellText(p, cell.lower, lower, Qt::transparent);
        }
        break;
    }
    case CPairCell::Bar: {
        const QColor windowText = pal.color(QPalette::WindowText);
        if (!cell.twoLines) {
            CPercentBarDelegate::DrawPercentBar(p, cell.percent, rect, background, frame, fill, false,
                                                windowText);
            break;
        }
        // Filled once for both halves, as with the text lines; the bars then get a transparent
        // background, so the lower does not wipe out the overlap, and a missing side shows just
        // this fill.
        p.fillRect(rect, background);
        if (cell.hasUpper)
            CPercentBarDelegate::DrawPercentBar(p, cell.upperPercent, upper, Qt::transparent, frame, fill,
                                                false, windowText);
        if (cell.hasLower)
            CPercentBarDelegate::DrawPercentBar(p, cell.lowerPercent, lower, Qt::transparent, frame, fill,
                                                false, windowText);
        break;
    }
    }
    // Every case leaves the switch by break, so this always matches the save above and the font
    // and pen do not reach the next cell.
    p.restore();
}
