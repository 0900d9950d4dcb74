/*
 * Groups the folder's files into one row per period, sorts and draws the rows, and hands the
 * focused selected row to the lower list. Refresh leaves the records in m_Records, which owns
 * them, while m_Periods points at them in display order for drawing, searching, sorting and
 * exporting. Selection changes feed both the running m_SelectedSize and the lower list. The unit
 * and time kind are copied at each build, so that later steps work with the values the rows were
 * made with.
 */
#include "analysis/ui/PeriodInfoView.h"

#include "analysis/PeriodGrouping.h"
#include "analysis/TotalsSort.h"
#include "analysis/ui/ListExports.h"
#include "analysis/ui/PeriodInfoViewD.h"
#include "analysis/ui/TotalsRows.h"
#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "framework/CommandRouter.h"
#include "framework/IconRes.h"
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemPeriod.h"
#include "res/CommandIds.h"
#include "views/ColumnSets.h"

namespace {

// Counts from 0, while the setting names count from 1.
constexpr int kBarIndex = 8; // ColFrame9 / ColGraph9

Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_PERIOD_GRAPH)
        return Qt::AlignHCenter;
    // Depends on the order of the column ids: the percent column and every id above it align
    // right. The bar column is tested first, so it stays centred wherever its id lies.
    if (id >= COL_PERIOD_PERCENT)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The icons of the day, month and year rows.
QIcon UnitIcon(int unit) {
    // Loaded on the first call and kept. The unit is the index, so the order has to stay day,
    // month, year: unit 1 gives icon 412, and an unset unit of -1 gives an empty icon.
    static const QIcon icons[] = {LoadIconRes(411), LoadIconRes(412), LoadIconRes(413)};
    return unit >= 0 && unit <= 2 ? icons[unit] : QIcon();
}

} // namespace

CPeriodInfoView::CPeriodInfoView(QWidget* parent, CIniData* settings) : CBaseInfoView(parent, settings) {
    setObjectName(QStringLiteral("CPeriodInfoView"));
    Bind({.columns = &m_IniData->m_PeriodInfoColumnInfo,
          .sortColumn = &m_IniData->m_PeriodInfoSortColumn,
          .sortAscending = &m_IniData->m_PeriodInfoSortAsc,
          .sizeUnit = &m_IniData->m_SizeDispPeriod,
          .columnCount = COL_PERIOD_COUNT,
          .graphColumn = COL_PERIOD_GRAPH,
          .sizeColumn = COL_PERIOD_SIZE,
          .diskSizeColumn = COL_PERIOD_DISKSIZE});
    MapExcelExport();
}

CPeriodInfoView::~CPeriodInfoView() {
    m_Periods.clear();
}

void CPeriodInfoView::OnInitialUpdate() {
    m_SizeUnit = m_IniData->m_SizeDispPeriod;
    m_Grouping = m_IniData->m_FigureEnd;
    m_BarFrame = m_IniData->m_ColFrame[kBarIndex];
    m_BarFill = m_IniData->m_ColGraph[kBarIndex];
    CBaseInfoView::OnInitialUpdate();
}

// --- Rows ---

CItemPeriod* CPeriodInfoView::RowItem(int row) const {
    return row >= 0 && row < int(m_Periods.size()) ? m_Periods[size_t(row)] : nullptr;
}

// The state is kept in the record and not by row number, so it moves with the record when
// m_Periods is reordered.
uint8_t* CPeriodInfoView::GetRowStateSlot(int row) {
    CItemPeriod* item = RowItem(row);
    return item ? &item->m_ListState : nullptr;
}

void CPeriodInfoView::Refresh() {
    if (IsDetached())
        return;
    CWaitCursor wait;
    if (m_Lower)
        m_Lower->Clear(); // it points at the rows that go now
    // The row count drops to 0 while the old records still exist, so a call from the reset into
    // RowItem or GetRowStateSlot cannot reach a freed one. For the same reason the pointers are
    // cleared before their owners.
    ResetRows(0);
    m_Periods.clear();
    m_Records.clear();
    m_TotalSize = m_SelectedSize = 0;
    // The window may set m_Unit and m_TimeKind before it asks for new rows. Until then the icons,
    // the keys of deleted files and the lower list must follow the values used here.
    m_RowsUnit = m_Unit;
    m_RowsKind = m_TimeKind;
    if (m_Folder) {
        CPeriodGrouping grouping = GroupByPeriod(*m_Folder, m_SubDir != 0, m_Unit, m_TimeKind);
        m_Records = std::move(grouping.m_Rows);
        m_TotalSize = grouping.m_TotalSize;
        m_Periods.reserve(m_Records.size());
        // Each record is allocated on its own, so these pointers stay valid however m_Periods is
        // sorted or shortened.
        for (const std::unique_ptr<CItemPeriod>& record : m_Records)
            m_Periods.push_back(record.get());
        SortPeriodItems(m_Periods, GetSortState());
    }
    SetItemCount(int(m_Periods.size()));
    InvalidateColumnWidths();
    scrollToTop();
    NotifyStatusPanes();
}

void CPeriodInfoView::Clear() {
    if (m_Lower)
        m_Lower->Clear();
    ResetRows(0);
    m_Periods.clear();
    m_Records.clear();
    m_TotalSize = m_SelectedSize = 0;
    NotifyStatusPanes();
}

// Unlike Clear, this does not touch the lower list, which has a Detach of its own.
void CPeriodInfoView::Detach() {
    CBaseInfoView::Detach();
    m_Periods.clear();
    m_Records.clear();
    m_TotalSize = m_SelectedSize = 0;
}

bool CPeriodInfoView::Sort() {
    SortKeepingStates([this] { SortPeriodItems(m_Periods, GetSortState()); });
    return true;
}

// Rows are corrected in place, with their states saved before and restored after the sort. If a
// row of 3 files and size 60 loses a file of size 20, it keeps 2 files and size 40, and a total of
// 100 becomes 80. The shares of all rows change with the total, hence the new column widths and
// the redraw of the list.
void CPeriodInfoView::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    if (files.empty() || m_Periods.empty() || !m_Folder)
        return;
    setUpdatesEnabled(false);
    SaveRowStates();
    const size_t before = m_Periods.size();
    // The keys must be made as they were at the build: a file whose key matches no row is skipped
    // and would stay in the counts.
    const int unit = m_RowsUnit, kind = m_RowsKind;
    const bool changed = totalsrows::DropDeletedFiles(
        m_Periods, m_TotalSize, files, *m_Folder, m_SubDir != 0,
        [unit, kind](const CItemFile& f) { return GetPeriodKey(f, unit, kind); },
        [](const CItemPeriod& p) { return p.m_Period; });
    if (changed) {
        // A row that has gone shifts the ones below it, so the list needs the new count before
        // states are restored by row. With the same count only the contents change.
        if (m_Periods.size() != before)
            ResetRows(int(m_Periods.size()));
        SortPeriodItems(m_Periods, GetSortState());
        RestoreRowStates();
        // Summed afresh, since selected rows may have shrunk or gone and the running figure no
        // longer fits.
        m_SelectedSize = totalsrows::SizeOfRows(m_Periods, GetSelectedRows());
        InvalidateColumnWidths();
        RedrawItems();
        NotifyStatusPanes();
    }
    setUpdatesEnabled(true);
}

// --- Selection ---

void CPeriodInfoView::OnOdStateChanged(int first, int last, bool selected) {
    // Both ends of the range count, and a row number without an item adds nothing. With 500
    // selected, deselecting rows of 200 and 100 leaves 200; the subtraction stops at 0.
    totalsrows::MoveSelectedSize(m_SelectedSize, first, last, selected,
                                 [this](int row) { return RowItem(row); });
    NotifyStatusPanes();
}

QString CPeriodInfoView::GetSelectedSizeText() const {
    return FormatSizeWithUnit(m_SizeUnit, m_Grouping, m_SelectedSize);
}

// Qt reports the current row and the selection separately, so both handlers look for a row that is
// focused and selected. When both find the same one, ShowPeriod returns early the second time.
void CPeriodInfoView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    CBaseInfoView::currentChanged(current, previous);
    FollowFocusedRow();
}

void CPeriodInfoView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    CBaseInfoView::selectionChanged(selected, deselected);
    FollowFocusedRow();
}

// Without a focused selected row the lower list keeps the files it shows.
void CPeriodInfoView::FollowFocusedRow() {
    if (!m_Lower)
        return;
    if (CItemPeriod* item = RowItem(GetFocusedSelectedRow()))
        m_Lower->ShowPeriod(item, m_RowsKind, m_RowsUnit);
}

// --- Settings ---

bool CPeriodInfoView::OnSettingsChanged() {
    return ApplyListOptions(kBarIndex);
}

// --- Columns and cells ---

void CPeriodInfoView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_PERIOD), ColumnAlignment);
}

void CPeriodInfoView::EditColumns() {
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_PERIOD_COLUMNS);
}

void CPeriodInfoView::GetCellData(int row, int id, CListCell& cell) const {
    cell.kind = CListCell::Empty;
    const CItemPeriod* item = RowItem(row);
    if (!item)
        return;
    if (totalsrows::FigureCell(*item, id, m_TotalSize, m_SizeUnit, m_Grouping, cell))
        return;
    switch (id) {
    case COL_PERIOD_PERIOD:
        cell.kind = CListCell::Text;
        cell.icon = UnitIcon(m_RowsUnit);
        cell.text = item->m_Period;
        break;
    default:
        // FigureCell sets the kind to TextRight even for a column it does not handle, so it is set
        // back here.
        cell.kind = CListCell::Empty;
        break;
    }
}

int CPeriodInfoView::OnFindItem(const QString& text, int start) {
    return FindRowFrom(int(m_Periods.size()), start, text, [&](int row) {
        return m_Periods[size_t(row)]->m_Period.startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Commands ---

bool CPeriodInfoView::CanDrag() {
    return false;
}

// The row number is not needed: the lower list was already filled when the row became focused and
// selected.
void CPeriodInfoView::OpenItem(int) {
    SendWindowMessage(window(), UWM_FOCUS_LOWER_LIST, 0, 0);
}

void CPeriodInfoView::OnSizeUnitChanged(unsigned id) {
    if (m_Lower)
        m_Lower->SetSizeUnitCommand(id);
}

bool CPeriodInfoView::CanExportText() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3TPeriod);
}

bool CPeriodInfoView::ExportText(QString& path) {
    // Exports take m_Periods, so the rows come out in the order shown. The path is captured by
    // reference, so the callback uses its value at the time it is called.
    return RunTextExport(
        this, m_IniData, m_IniData->m_TEXTPERIOD, path,
        [this, &path](CText& text, int kind) { return text.ExportPeriod(m_Periods, path, kind); });
}

bool CPeriodInfoView::CanExportExcel() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3Period);
}

bool CPeriodInfoView::ExportExcel(QString& path) {
    return RunExcelExport(this, m_IniData, m_IniData->m_EXCELPERIOD, path,
                          [this, &path](CExcel& excel) { return excel.ExportPeriod(m_Periods, path); });
}
