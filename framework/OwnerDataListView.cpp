/*
 * Implements a report list on QTableView whose cells, sorting and per-row state bytes come from
 * hooks with neutral base forms here. Bind supplies the settings and the column record, then
 * OnInitialUpdate builds the columns and restores their order and sort arrow. While painting,
 * GetCell asks GetCellData and adds what is common to all lists. Header gestures go into the
 * column record at once, the sort only when the list is destroyed. Two flags separate the list's
 * own actions from the user's: m_LayoutChanging for header signals, m_RestoringStates for
 * selection changes.
 */
#include "framework/OwnerDataListView.h"

#include "framework/CommandRouter.h"
#include "framework/HeaderSortArrow.h"
#include "framework/ListColumns.h"
#include "framework/OwnerDataListModel.h"
#include "model/ColumnInfo.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <algorithm>

namespace {

// The rows of a selection as merged runs [first, last], ascending.
std::vector<std::pair<int, int>> RowRuns(const QItemSelection& selection) {
    // Ranges may come unordered, adjacent or overlapping. Once they are sorted, one pass merges
    // them: [5,7], [0,2], [3,4] become [0,7], since 3 <= 2 + 1 and 5 <= 4 + 1. Callers can thus
    // add up run lengths without counting a row twice.
    std::vector<std::pair<int, int>> runs;
    runs.reserve(size_t(selection.size()));
    for (const QItemSelectionRange& r : selection)
        if (r.isValid())
            runs.emplace_back(r.top(), r.bottom());
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& run : runs) {
        if (!merged.empty() && run.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    return merged;
}

} // namespace

// The model and the delegate are children of the view, so Qt deletes them with it, and both call
// back into the view for cells. Without settings passed in, the list uses those of GetIniData().
COwnerDataListView::COwnerDataListView(QWidget* parent, CIniData* settings)
    : QTableView(parent), m_IniData(settings ? settings : GetIniData()),
      m_Model(new COwnerDataListModel(this, this)) {
    // This has to come before the header loop below: setModel creates a selection model and hands
    // it to both headers, which would replace the ones made there.
    setModel(m_Model);
    setItemDelegate(new CPercentBarDelegate(this, this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false); // the list sorts its own rows by the header's arrow
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false); // Tab leaves the list, as from any report list
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No row header; every row one height, set by doItemsLayout, so that a
    // million rows lay out and scroll without measuring one.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The height is asked of the delegate, so the delegate must be set by now.
    rows->setDefaultSectionSize(RowHeightOfDelegate());
    // The headers ask their selection model whether a whole column (row) is
    // selected on every paint, a walk of every row: they get one of their
    // own that nothing selects in. A press on a section sorts, never selects.
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSelectionModel(new QItemSelectionModel(m_Model, h));
        disconnect(h, &QHeaderView::sectionPressed, this, nullptr);
        disconnect(h, &QHeaderView::sectionEntered, this, nullptr);
    }

    QHeaderView* head = header();
    head->setHighlightSections(false);
    head->setFirstSectionMovable(false); // the name column stays first
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    head->setSectionResizeMode(QHeaderView::Interactive);
    head->setMinimumSectionSize(0);
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt sizes a column to its contents on a divider double click; the list
    // gives the width it computed for the column's texts instead.
    disconnect(head, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(head, &QHeaderView::sectionHandleDoubleClicked, this,
            &COwnerDataListView::OnHeaderDividerDblClick);
    connect(head, &QHeaderView::sectionClicked, this, &COwnerDataListView::OnHeaderItemClick);
    // Qt emits this for moves made by code as well as for drags; OnHeaderEndDrag tells them apart
    // by m_LayoutChanging.
    connect(head, &QHeaderView::sectionMoved, this,
            [this](int section, int, int newVisual) { OnHeaderEndDrag(section, newVisual); });
    connect(head, &QHeaderView::sectionResized, this,
            [this](int section, int, int newWidth) { OnHeaderEndTrack(section, newWidth); });
    connect(head, &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnHeaderRightClick(header()->mapToGlobal(pos)); });

    MapCommand(ID_HEADER_COLUMNS, this, &COwnerDataListView::OnEditColumns);
    MapCommand(ID_EDIT_SELECT_ALL_ITEMS, this, &COwnerDataListView::OnSelectAll);
    MapUpdateUI(ID_EDIT_SELECT_ALL_ITEMS, this, &COwnerDataListView::OnUpdateSelectAll);
}

COwnerDataListView::~COwnerDataListView() {
    // The sort is written through the pointers given to Bind, so the settings behind them must
    // still exist when the list is destroyed.
    if (m_SortColumnSetting)
        *m_SortColumnSetting = m_SortColumn;
    if (m_SortAscSetting)
        *m_SortAscSetting = m_SortAscending;
}

// Call this before OnInitialUpdate, which reads what is stored here. The column record is kept as
// a pointer, so later drags and resizes change the caller's object directly. m_Widths gets one
// entry per column id, hidden columns included, so columnCount must cover every id and must not be
// negative.
void COwnerDataListView::Bind(const CListBinding& binding) {
    m_ColumnInfo = binding.columns;
    m_SortColumnSetting = binding.sortColumn;
    m_SortAscSetting = binding.sortAscending;
    m_SizeUnitSetting = binding.sizeUnit;
    m_Widths.assign(size_t(binding.columnCount), binding.stockWidth);
    m_GraphColumn = binding.graphColumn;
    m_SizeColumn = binding.sizeColumn;
    m_DiskSizeColumn = binding.diskSizeColumn;
}

void COwnerDataListView::OnInitialUpdate() {
    SetImageList();
    // The columns must exist before RestoreColumnState can order them and place the sort arrow.
    // The last step resets only the computed widths in m_Widths, not the widths on screen.
    InsertColumns();
    RestoreColumnState(true);
    ResetColumnWidths();
}

void COwnerDataListView::RebuildColumns() {
    setUpdatesEnabled(false);
    // The flag keeps header signals caused by the removal out of the column record, where they
    // would pass for the user's own changes.
    m_LayoutChanging = true;
    m_Model->RemoveAllColumns();
    m_LayoutChanging = false;
    InsertColumns();
    // The sort is not loaded again: the settings still hold the one from when the list was opened,
    // and reading it would undo the header clicks made since.
    RestoreColumnState(false);
    setUpdatesEnabled(true);
}

// --- Rows ---

void COwnerDataListView::SetItemCount(int rows) {
    m_Model->SetRowCount(rows);
    // The model ignores an unchanged count, so this repaint is what shows new contents in the same
    // number of rows.
    RedrawItems();
}

int COwnerDataListView::GetItemCount() const {
    return m_Model->rowCount();
}

void COwnerDataListView::RemoveItem(int row) {
    m_Model->RemoveRow(row);
}

void COwnerDataListView::InsertItem(int row) {
    m_Model->InsertRow(row);
}

void COwnerDataListView::RedrawItems() {
    viewport()->update(); // the cells ask the list again as they paint
}

// --- Selection ---

std::vector<std::pair<int, int>> COwnerDataListView::SelectedRuns() const {
    return selectionModel() ? RowRuns(selectionModel()->selection()) : std::vector<std::pair<int, int>>();
}

int COwnerDataListView::GetSelectedCount() const {
    int count = 0;
    // Both ends of a run belong to it: [2,4] and [7,7] count as 3 + 1 = 4 rows.
    for (const auto& [first, last] : SelectedRuns())
        count += last - first + 1;
    return count;
}

std::vector<int> COwnerDataListView::GetSelectedRows() const {
    std::vector<int> rows;
    for (const auto& [first, last] : SelectedRuns())
        for (int row = first; row <= last; ++row)
            rows.push_back(row);
    return rows;
}

bool COwnerDataListView::IsRowSelected(int row) const {
    // The range test lets callers pass the -1 that GetFocusedRow gives when no row is focused.
    return selectionModel() && row >= 0 && row < GetItemCount() && selectionModel()->isRowSelected(row);
}

int COwnerDataListView::GetFocusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int COwnerDataListView::GetFocusedSelectedRow() const {
    const int row = GetFocusedRow();
    return IsRowSelected(row) ? row : -1;
}

void COwnerDataListView::SelectRow(int row) {
    // Without columns there is no cell to make current, so the call does nothing even when the row
    // exists.
    if (row < 0 || row >= GetItemCount() || m_Model->columnCount() == 0)
        return;
    const QModelIndex index = m_Model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

// Writes value 2 for a selected and 1 for the focused row, so a row that is both holds 3. Every
// slot is zeroed first, or marks of an earlier save would come back. A slot has to belong to the
// item and move with it in a sort, not to the row number; otherwise RestoreRowStates would select
// whatever item now stands at the old place. Rows with a null slot are skipped.
void COwnerDataListView::SaveRowStates() {
    const int rows = GetItemCount();
    for (int row = 0; row < rows; ++row)
        if (uint8_t* slot = GetRowStateSlot(row))
            *slot = 0;
    for (const auto& [first, last] : SelectedRuns())
        for (int row = first; row <= last; ++row)
            if (uint8_t* slot = GetRowStateSlot(row))
                *slot |= 2;
    if (uint8_t* slot = GetFocusedRow() >= 0 ? GetRowStateSlot(GetFocusedRow()) : nullptr)
        *slot |= 1;
}

void COwnerDataListView::RestoreRowStates() {
    const int rows = GetItemCount();
    std::vector<std::pair<int, int>> runs;
    int runStart = -1, focused = -1;
    // Neighbouring selected rows are gathered into runs, so that the selection gets a few ranges
    // instead of one per row. With rows 1, 2 and 4 of 5 marked, row 3 closes [1,2], and [4,4] is
    // closed after the loop because no unselected row follows it.
    for (int row = 0; row < rows; ++row) {
        const uint8_t* slot = GetRowStateSlot(row);
        const uint8_t state = slot ? *slot : 0;
        if (state & 2) {
            if (runStart < 0)
                runStart = row;
        } else if (runStart >= 0) {
            runs.emplace_back(runStart, row - 1);
            runStart = -1;
        }
        if (state & 1)
            focused = row;
    }
    if (runStart >= 0)
        runs.emplace_back(runStart, rows - 1);
    SelectRuns(runs, focused);
}

void COwnerDataListView::SelectRuns(const std::vector<std::pair<int, int>>& runs, int focused) {
    const int columns = m_Model->columnCount();
    if (!selectionModel() || columns == 0)
        return;
    QItemSelection selection;
    // Runs include their last row and must lie within the current row count, since an index
    // outside it is invalid. Each range spans all columns, as whole rows are selected here.
    for (const auto& [first, last] : runs)
        selection.select(m_Model->index(first, 0), m_Model->index(last, columns - 1));
    // While the flag is set, selectionChanged reports nothing: the same items are selected as
    // before, and OnOdStateChanged should not hear of them as new ones.
    m_RestoringStates = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the focus without touching the selection just made; a focused value of -1
    // leaves no current row.
    selectionModel()->setCurrentIndex(focused >= 0 ? m_Model->index(focused, 0) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
    m_RestoringStates = false;
}

// Runs sort and then puts selection and focus back on the items that had them. The sort must keep
// the number of rows, because the path for a full selection uses the count and the run taken
// before it.
void COwnerDataListView::SortKeepingStates(const std::function<void()>& sort) {
    // Nothing selected and no row focused: nothing to carry over, and no
    // pass over a million rows' states either way.
    if (selectionModel() && !selectionModel()->hasSelection() && !currentIndex().isValid()) {
        sort();
        return;
    }
    // Every row selected: the selection stays whole, and only the focus
    // moves with its row, found again by a mark in its slot, so that the
    // other rows' states are neither written nor all read.
    const int rows = GetItemCount();
    const std::vector<std::pair<int, int>> selected = SelectedRuns();
    if (rows > 0 && selected.size() == 1 && selected[0].first == 0 && selected[0].second == rows - 1) {
        // A bit apart from the values 1 and 2 of SaveRowStates, so that setting and clearing it
        // leaves those as they were.
        constexpr uint8_t kFocusMark = 0x80;
        const int focusedRow = GetFocusedRow();
        uint8_t* slot = focusedRow >= 0 ? GetRowStateSlot(focusedRow) : nullptr;
        if (slot)
            *slot |= kFocusMark;
        sort();
        int focused = -1;
        // The search ends at the first marked row. Without a slot no mark was set, so the loop
        // does not run and focused stays -1.
        for (int row = 0; slot && row < rows && focused < 0; ++row)
            if (uint8_t* s = GetRowStateSlot(row); s && (*s & kFocusMark)) {
                *s &= uint8_t(~kFocusMark);
                focused = row;
            }
        SelectRuns(selected, focused);
        return;
    }
    // This path needs real slots: where GetRowStateSlot gives null for every row, nothing is
    // marked, and the restore ends with an empty selection and no focus.
    SaveRowStates();
    sort();
    RestoreRowStates();
}

// --- Columns ---

int COwnerDataListView::FindColumnById(int id) const {
    // The leading :: is needed because this method hides the free function of the same name.
    return ::FindColumnById(this, id);
}

int COwnerDataListView::ColumnIdOf(int section) const {
    return m_Model->ColumnId(section);
}

void COwnerDataListView::InsertColumn(int id, const QString& title, Qt::Alignment alignment, int width) {
    m_LayoutChanging = true;
    m_Model->AppendColumn({id, title, alignment});
    // The new column is the last logical section, so it is addressed by count - 1. A negative
    // width becomes 0. The flag around the call keeps OnHeaderEndTrack from writing the width back
    // into the record.
    header()->resizeSection(m_Model->columnCount() - 1, std::max(0, width));
    m_LayoutChanging = false;
}

void COwnerDataListView::SetColumnTitle(int id, const QString& title) {
    // For a hidden column the lookup gives -1, which the model ignores; the title is chosen anew
    // when the column is inserted again.
    m_Model->SetColumnTitle(FindColumnById(id), title);
}

void COwnerDataListView::ApplyColumnOrder() {
    if (!m_ColumnInfo)
        return;
    std::vector<int> order;
    const int shown = m_ColumnInfo->GetOrderArray(order);
    QHeaderView* head = header();
    if (shown != head->count())
        return; // the columns are not the record's: keep id order
    m_LayoutChanging = true;
    // Filling positions from left to right keeps finished ones in place, as each section still to
    // be moved stands at or right of its target. For the order {2, 0, 1}, section 2 moves to
    // position 0, which pushes 0 and 1 right, and the next two moves change nothing. The current
    // position must be asked for each time, because earlier moves shift it.
    for (int visual = 0; visual < shown; ++visual) {
        const int section = order[size_t(visual)];
        if (section >= 0 && section < shown)
            head->moveSection(head->visualIndex(section), visual);
    }
    m_LayoutChanging = false;
}

void COwnerDataListView::GetCell(int row, int columnId, CListCell& cell) const {
    GetCellData(row, columnId, cell);
    // Eliding in the middle keeps both the start of a path and its last part readable in a narrow
    // column.
    if (cell.kind == CListCell::Text && IsPathColumn(columnId))
        cell.elide = Qt::ElideMiddle;
    if (cell.kind != CListCell::Bar)
        return;
    cell.barFrame = ColorFromRef(m_BarFrame);
    cell.barFill = ColorFromRef(m_BarFill);
    cell.barText = HasGraphText(columnId);
}

bool COwnerDataListView::HasGraphText(int columnId) const {
    // The id is tested against the record's count and the vector's real size, so a record shorter
    // than the list's ids means no text instead of a read past the end.
    return m_ColumnInfo && columnId >= 0 && columnId < m_ColumnInfo->m_Count &&
           columnId < int(m_ColumnInfo->m_Flags.size()) &&
           (m_ColumnInfo->m_Flags[size_t(columnId)] & COLUMNFLAG_GRAPH_TEXT) != 0;
}

// --- The base forms of the list's operations ---

void COwnerDataListView::OnOdStateChanged(int, int, bool) {}

// Although every column is allowed a tooltip here, none appears until GetToolTipText is
// overridden, since its base form returns an empty text.
bool COwnerDataListView::HasToolTip(int) const {
    return true;
}

QString COwnerDataListView::GetToolTipText(int, int) {
    return {};
}

int COwnerDataListView::OnFindItem(const QString&, int) {
    return -1;
}

void COwnerDataListView::InsertColumns() {}

void COwnerDataListView::RestoreColumnState(bool loadSort) {
    // When the sort column is shown, no sorting happens here: the order and the arrow are set, and
    // the rows are left as they are. Only the fallback to column 0 sorts, because the row order
    // may then no longer match the arrow.
    ApplyColumnOrder();
    if (loadSort && m_SortColumnSetting && m_SortAscSetting) {
        m_SortColumn = *m_SortColumnSetting;
        // Any non-zero setting is reduced to 1, so the value written back at destruction is 0 or
        // 1.
        m_SortAscending = *m_SortAscSetting != 0 ? 1 : 0;
    }
    int section = FindColumnById(m_SortColumn);
    if (section < 0) {
        // The sort column was hidden: column 0 ascending, at once.
        m_SortColumn = 0;
        m_SortAscending = 1;
        section = FindColumnById(0);
        if (Sort())
            RedrawItems();
    }
    SetHeaderSortArrow(header(), section, m_SortAscending ? HDF_SORTUP : HDF_SORTDOWN);
}

void COwnerDataListView::ResetColumnWidths() {
    // These are the smallest widths CalcColumnWidths starts from. With its margins added, an empty
    // column ends at 16 + 12 = 28 and an empty column 0 at 38 + 24 = 62.
    std::fill(m_Widths.begin(), m_Widths.end(), 16);
    if (!m_Widths.empty())
        m_Widths[0] = 38;
}

void COwnerDataListView::EditColumns() {}

bool COwnerDataListView::SetImageList() {
    return false;
}

bool COwnerDataListView::Sort() {
    return false;
}

void COwnerDataListView::GetCellData(int, int, CListCell& cell) const {
    cell.kind = CListCell::Empty;
}

uint8_t* COwnerDataListView::GetRowStateSlot(int) {
    return nullptr;
}

QString COwnerDataListView::GetCopyText(int row, int columnId) const {
    CListCell cell;
    GetCellData(row, columnId, cell);
    if (cell.kind == CListCell::Bar && cell.text.isEmpty())
        return FormatShare(cell.percent) + QStringLiteral(" %");
    return cell.kind == CListCell::Empty ? QString() : cell.text;
}

void COwnerDataListView::CalcColumnWidths() {
    ResetColumnWidths();
    const QFontMetricsF fm(font(), viewport());
    const int rows = GetItemCount(), columns = int(m_Widths.size());
    // The pass covers each cell of each row, hidden columns included, since m_Widths is indexed by
    // column id. It is therefore costly on a long list and is run through GetColumnWidths, which
    // keeps the result.
    for (int row = 0; row < rows; ++row)
        for (int id = 0; id < columns; ++id) {
            if (id == m_GraphColumn)
                continue; // the bar needs no text width
            CListCell cell;
            GetCellData(row, id, cell);
            if (cell.kind != CListCell::Bar && !cell.text.isEmpty())
                m_Widths[size_t(id)] =
                    std::max(m_Widths[size_t(id)], CPercentBarDelegate::TextWidth(fm, cell.text));
        }
    // The margins are added once, after the maximum is known: a widest text of 200 pixels gives
    // column 0 a width of 224, and one of 80 gives another column 92.
    if (columns > 0)
        m_Widths[0] += 24;
    for (int id = 1; id < columns; ++id)
        if (id != m_GraphColumn)
            m_Widths[size_t(id)] += 12;
}

void COwnerDataListView::SetSizeUnit(int unit) {
    // The unit is remembered as well as applied, because InsertRecordColumns needs it to title the
    // size columns after a rebuild. The widths are invalidated since the same size has another
    // text length in another unit.
    m_SizeUnit = unit;
    if (m_SizeColumn >= 0)
        SetColumnTitle(m_SizeColumn, SizeColumnTitleOf(unit));
    if (m_DiskSizeColumn >= 0)
        SetColumnTitle(m_DiskSizeColumn, DiskSizeColumnTitleOf(unit));
    InvalidateColumnWidths();
    RedrawItems();
}

// The settings' default width of every column after the third.
constexpr int kStockColumnWidth = 100;

void COwnerDataListView::InsertRecordColumns(const QStringList& titles, Qt::Alignment (*alignment)(int id)) {
    const int count = int(titles.size());
    for (int id = 0; id < count; ++id) {
        const bool inRecord = m_ColumnInfo && id < m_ColumnInfo->m_Count &&
                              id < int(m_ColumnInfo->m_Visible.size()) &&
                              id < int(m_ColumnInfo->m_Width.size());
        // Column 0 is inserted whatever the record says, which gives RestoreColumnState a column
        // to fall back to. The others need an entry marked visible, so without a record column 0
        // stands alone.
        if (id != 0 && !(inRecord && m_ColumnInfo->m_Visible[size_t(id)]))
            continue;
        QString title = titles.value(id);
        if (id == m_SizeColumn)
            title = SizeColumnTitleOf(m_SizeUnit);
        else if (id == m_DiskSizeColumn)
            title = DiskSizeColumnTitleOf(m_SizeUnit);
        int width = inRecord ? m_ColumnInfo->m_Width[size_t(id)] : kStockColumnWidth;
        // Only a date column still at exactly the stock width is widened, so a width the user
        // chose is kept. If the sample text measures 130 pixels, the column gets 142.
        if (width == kStockColumnWidth && IsDateColumn(id))
            width =
                std::max(width, fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 12);
        InsertColumn(id, title, alignment(id), width);
    }
}

bool COwnerDataListView::IsDateColumn(int) const {
    return false;
}

bool COwnerDataListView::IsPathColumn(int) const {
    return false;
}

// Takes over changed settings and returns whether anything differs; the repaint is left to the
// caller. Digit grouping changes text lengths and so invalidates the widths, while colours do not.
bool COwnerDataListView::ApplyListOptions(int barIndex) {
    if (!m_IniData)
        return false;
    bool changed = false;
    if (m_IniData->m_FigureEnd != m_Grouping) {
        m_Grouping = m_IniData->m_FigureEnd;
        InvalidateColumnWidths();
        changed = true;
    }
    // barIndex is used unchecked, so it must be a valid index into both colour arrays.
    const int frame = m_IniData->m_ColFrame[size_t(barIndex)], fill = m_IniData->m_ColGraph[size_t(barIndex)];
    if (frame != m_BarFrame || fill != m_BarFill) {
        m_BarFrame = frame;
        m_BarFill = fill;
        changed = true;
    }
    return changed;
}

void COwnerDataListView::ResetRows(int rows) {
    m_RestoringStates = true; // the whole set goes: nothing to add up
    // The selection is cleared explicitly because SetItemCount resets the model only when the
    // count changes; with an equal count the old rows would stay selected over new data.
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    SetItemCount(rows);
    m_RestoringStates = false;
    InvalidateColumnWidths();
}

void COwnerDataListView::TrackContextMenu(unsigned menuId, const QPoint& globalPos,
                                          const std::function<void(QMenu*)>& prepare) {
    CCommandRouter* router = CCommandRouter::ForWindow(this);
    if (!router)
        return;
    // The menu's commands go to this list.
    setFocus(Qt::PopupFocusReason);
    router->SetActiveView(this);
    router->TrackPopupMenu(menuId, 0, globalPos, ID_ITEM_OPEN, prepare);
}

void COwnerDataListView::OnDblClk(int) {}

void COwnerDataListView::OnReturn() {}

void COwnerDataListView::ShowContextMenu(const QPoint&) {}

// Computes the widths on first use after a change, so several changes in a row cost one pass over
// the rows. The result refers to m_Widths itself, so a later recalculation shows through it.
const std::vector<int>& COwnerDataListView::GetColumnWidths() {
    if (m_WidthsStale) {
        CalcColumnWidths();
        m_WidthsStale = false;
    }
    return m_Widths;
}

QStringList COwnerDataListView::GetCopyLines(const std::vector<int>& rows, bool withHeader) const {
    // The shown columns in display order; the graph only with its value text.
    const QHeaderView* head = header();
    std::vector<int> ids;
    for (int visual = 0; visual < head->count(); ++visual) {
        const int id = ColumnIdOf(head->logicalIndex(visual));
        // A bar without value text is drawn only, so copying it would add a column the user sees
        // no text in.
        if (id == m_GraphColumn && !HasGraphText(id))
            continue;
        if (id >= 0)
            ids.push_back(id);
    }
    auto finish = [](QString line) {
        // Only tabs at the end are cut: cells "a", "", "b" and "" give a line with both tabs
        // between a and b but none after b. Empty cells in the middle must keep their tab, or
        // later cells would slide into the wrong column.
        while (line.endsWith(u'\t'))
            line.chop(1);
        return line;
    };
    QStringList lines;
    if (withHeader && !rows.empty()) {
        QString line;
        // The lookup cannot fail, as the ids were collected from sections that are shown.
        for (int id : ids)
            line += m_Model->Columns()[size_t(FindColumnById(id))].title + u'\t';
        lines << finish(line);
    }
    for (int row : rows) {
        QString line;
        // Each cell as it is shown: a tab or line break of a name cannot
        // break the row's columns or lines.
        for (int id : ids)
            line += platform::DisplayName(GetCopyText(row, id)) + u'\t';
        lines << finish(line);
    }
    return lines;
}

// --- Handlers ---

void COwnerDataListView::OnEditColumns() {
    EditColumns();
}

void COwnerDataListView::OnSelectAll() {
    if (CCommandRouter::HasCommandFocus(this) || !m_SelectAllNeedsFocus)
        selectAll();
}

void COwnerDataListView::OnUpdateSelectAll(CCmdUI* ui) {
    // Uses the same focus condition as OnSelectAll, so the command is not offered where it would
    // do nothing, and also asks for at least one row.
    ui->Enable((CCommandRouter::HasCommandFocus(this) || !m_SelectAllNeedsFocus) && GetItemCount() > 0);
}

void COwnerDataListView::OnHeaderItemClick(int section) {
    const int flags = ToggleHeaderSortArrow(header(), section, m_IniData ? m_IniData->m_DefaultSort : 0);
    // Sort() takes no arguments, so direction and column have to be in the members before it is
    // called. The column is stored as an id, because a section number changes its meaning when
    // columns are hidden or shown.
    m_SortAscending = flags == HDF_SORTUP ? 1 : 0;
    m_SortColumn = ColumnIdOf(section);
    // The settings get the sort when the list closes.
    if (Sort())
        RedrawItems();
}

void COwnerDataListView::OnHeaderEndDrag(int section, int newVisual) {
    // Moves made by ApplyColumnOrder come from the record itself; writing them back halfway
    // through its loop would disturb the order being applied.
    if (m_LayoutChanging || newVisual < 0)
        return;
    m_DragColumn = ColumnIdOf(section);
    if (m_ColumnInfo)
        m_ColumnInfo->MoveColumn(m_DragColumn, newVisual);
    viewport()->update();
}

void COwnerDataListView::OnHeaderEndTrack(int section, int newWidth) {
    // Qt sends this signal repeatedly while a divider is dragged, so the handler only stores the
    // number and the last value stands.
    if (m_LayoutChanging || !m_ColumnInfo)
        return;
    const int id = ColumnIdOf(section);
    if (id >= 0 && id < m_ColumnInfo->m_Count && id < int(m_ColumnInfo->m_Width.size()))
        m_ColumnInfo->m_Width[size_t(id)] = newWidth;
}

void COwnerDataListView::OnHeaderDividerDblClick(int section) {
    const int id = ColumnIdOf(section);
    // The width covers all rows, also those scrolled out of view, and the first request after a
    // change walks the whole list.
    const std::vector<int>& widths = GetColumnWidths();
    if (id < 0 || id >= int(widths.size()))
        return;
    SetColumnWidthKept(section, widths[size_t(id)]);
}

void COwnerDataListView::SetColumnWidthKept(int section, int width) {
    const int id = ColumnIdOf(section);
    // The record is written here directly, because the flag set below makes OnHeaderEndTrack
    // ignore the resize that follows.
    if (m_ColumnInfo && id >= 0 && id < m_ColumnInfo->m_Count && id < int(m_ColumnInfo->m_Width.size()))
        m_ColumnInfo->m_Width[size_t(id)] = width;
    m_LayoutChanging = true;
    setColumnWidth(section, width);
    m_LayoutChanging = false;
}

void COwnerDataListView::FitStockWidthColumns(std::initializer_list<int> ids, int maxWidth) {
    for (int id : ids) {
        const int section = FindColumnById(id);
        // A width other than the stock one counts as chosen and is left alone; a hidden column has
        // no section to fit.
        if (section < 0 || header()->sectionSize(section) != kStockColumnWidth)
            continue;
        // Asked for inside the loop, so that the rows are not walked when no column is still at
        // the stock width.
        const std::vector<int>& widths = GetColumnWidths();
        if (id >= int(widths.size()))
            continue;
        // Columns are only ever widened: with maxWidth 150, a computed 180 gives 150, while a
        // computed 80 leaves the column at 100.
        const int width = std::min(widths[size_t(id)], maxWidth);
        if (width > kStockColumnWidth)
            SetColumnWidthKept(section, width);
    }
}

void COwnerDataListView::OnHeaderRightClick(const QPoint& globalPos) {
    CCommandRouter* router = CCommandRouter::ForWindow(this);
    if (!router)
        return;
    // The menu's command goes to the active view: make it this list.
    setFocus(Qt::PopupFocusReason);
    router->SetActiveView(this);
    router->TrackPopupMenu(IDR_POPUP_HEADER, 0, globalPos);
}

// --- Qt ---

bool COwnerDataListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowToolTip(static_cast<QHelpEvent*>(event));
        // Returning true here keeps the event from QTableView, which would otherwise ask the model
        // for a tooltip.
        return true;
    }
    return QTableView::viewportEvent(event);
}

void COwnerDataListView::ShowToolTip(QHelpEvent* event) {
    // The cell's area is the tooltip's, so moving to another cell asks for
    // that cell's text. Rows have no tool numbers here, so every row of any
    // list has its tooltip.
    const QModelIndex index = indexAt(event->pos());
    // The setting works in reverse: a non-zero value turns the tooltips off.
    const bool off = m_IniData && m_IniData->m_Tooltip != 0;
    const int id = index.isValid() ? ColumnIdOf(index.column()) : -1;
    if (off || id < 0 || !HasToolTip(id)) {
        QToolTip::hideText();
        return;
    }
    const QString text = GetToolTipText(index.row(), id);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event->globalPos(), text, viewport(), visualRect(index));
}

void COwnerDataListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // The base call runs even during a restore, because it repaints the rows whose selection
    // changed.
    QTableView::selectionChanged(selected, deselected);
    if (m_RestoringStates)
        return;
    // Rows are reported as runs, so a range over many columns names each of its rows once.
    // Deselected rows come before selected ones, which lets an override keep a running total
    // without counting old and new rows together.
    for (const auto& [first, last] : RowRuns(deselected))
        OnOdStateChanged(first, last, false);
    for (const auto& [first, last] : RowRuns(selected))
        OnOdStateChanged(first, last, true);
}

void COwnerDataListView::keyboardSearch(const QString& search) {
    if (search.isEmpty() || GetItemCount() == 0)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The pause is measured from the previous key, not from the first one, so steady typing
    // extends the same text for as long as it lasts.
    if (now - m_SearchTime > QApplication::keyboardInputInterval())
        m_Search.clear();
    m_SearchTime = now;
    // A new search starts after the focused row, a longer text at it.
    const bool fresh = m_Search.isEmpty();
    m_Search += search;
    int start = GetFocusedRow();
    // With row 4 focused, a first "a" searches from row 5, so repeating it after a pause steps
    // through the matches. A "b" typed soon after searches "ab" from the focused row itself, which
    // may still match. From the last row a new search starts again at 0.
    start = start < 0 ? 0 : (fresh ? start + 1 : start);
    if (start >= GetItemCount())
        start = 0;
    const int row = OnFindItem(m_Search, start);
    if (row >= 0)
        SelectRow(row);
}

void COwnerDataListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update(); // the selected rows change colour with the focus
}

void COwnerDataListView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void COwnerDataListView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        OnReturn();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void COwnerDataListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    // Below the last row nothing happens.
    if (index.isValid() && event->button() == Qt::LeftButton)
        OnDblClk(index.row());
}

int COwnerDataListView::RowHeightOfDelegate() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QAbstractItemDelegate* delegate = itemDelegate();
    // The delegate is asked with an invalid index, so the height it gives must depend on font and
    // style and not on a row's contents.
    return delegate ? std::max(1, delegate->sizeHint(option, QModelIndex()).height()) : 18;
}

void COwnerDataListView::doItemsLayout() {
    const int height = RowHeightOfDelegate();
    // The test avoids resizing the row sections on each layout when the height has not changed.
    if (verticalHeader()->defaultSectionSize() != height)
        verticalHeader()->setDefaultSectionSize(height);
    QTableView::doItemsLayout();
}

void COwnerDataListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Both changes can alter the row height, which doItemsLayout asks for again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        doItemsLayout();
}

void COwnerDataListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The focus frame round the whole focused row, as a report list draws it
    // (the cells' delegate draws none).
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    const int top = rowViewportPosition(current.row());
    const int height = rowHeight(current.row());
    // A row scrolled out of view needs no frame.
    if (top + height < 0 || top > viewport()->height())
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.state |= QStyle::State_KeyboardFocusChange;
    o.backgroundColor = palette().color(selectionModel()->isRowSelected(current.row()) ? QPalette::Highlight
                                                                                       : QPalette::Base);
    // Starting at minus the scroll offset makes the frame move with the columns: with offset 50
    // and 600 pixels of columns it runs from -50 to 550. The viewport's width is the minimum, so
    // that narrow columns still get a frame across the list.
    o.rect = QRect(-horizontalOffset(), top, std::max(header()->length(), viewport()->width()), height);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &painter, this);
}

QModelIndex COwnerDataListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // A list moves by rows: Home and End go to the first and the last row,
    // Left and Right scroll the columns sideways.
    const int rowsCount = GetItemCount();
    // The current column is kept, so Home and End change the row alone; without a current cell
    // column() is -1 and column 0 is used.
    const int column = std::max(0, currentIndex().column());
    switch (cursorAction) {
    case MoveHome:
        return rowsCount > 0 ? m_Model->index(0, column) : QModelIndex();
    case MoveEnd:
        return rowsCount > 0 ? m_Model->index(rowsCount - 1, column) : QModelIndex();
    case MoveLeft:
    case MoveRight:
        horizontalScrollBar()->triggerAction(cursorAction == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                                      : QAbstractSlider::SliderSingleStepAdd);
        // Returning the unchanged index leaves focus and selection alone; the scrolling is the
        // only effect of these two keys.
        return currentIndex();
    default:
        return QTableView::moveCursor(cursorAction, modifiers);
    }
}

void COwnerDataListView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at = event->globalPos();
    // A menu opened from the keyboard has no useful mouse position, so it appears at the middle of
    // the current cell, or at the viewport's top left corner when there is none.
    if (event->reason() != QContextMenuEvent::Mouse) {
        const QModelIndex current = currentIndex();
        at = viewport()->mapToGlobal(current.isValid() ? visualRect(current).center() : QPoint(0, 0));
    }
    ShowContextMenu(at);
    event->accept();
}
