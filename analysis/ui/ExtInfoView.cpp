/*
 * Groups the files of a folder by extension and shows one row for each group, with its share of
 * the total. Refresh builds the records, which m_Records owns, and m_Items holds plain pointers to
 * them in display order; painting, sorting, searching and exporting all go through m_Items. The
 * focused and selected row is handed to the lower list, which keeps pointing at that record, so
 * the lower list is cleared before the records are freed in Refresh and Clear. Deleted files are
 * taken out of the existing rows without grouping again.
 */
#include "analysis/ui/ExtInfoView.h"

#include "analysis/ExtGrouping.h"
#include "analysis/TotalsSort.h"
#include "analysis/ui/ExtInfoViewD.h"
#include "analysis/ui/ListExports.h"
#include "analysis/ui/TotalsRows.h"
#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "framework/CommandRouter.h"
#include "framework/FileIcons.h"
#include "framework/IconCache.h"
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/TreeQueries.h"
#include "res/CommandIds.h"
#include "views/ColumnSets.h"

namespace {

constexpr int kBarIndex = 2; // ColFrame3 / ColGraph3

Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_EXT_GRAPH)
        return Qt::AlignHCenter;
    // The test covers a run of ids, so the columns from COL_EXT_PERCENT to COL_EXT_FILES must stay
    // together in the enum.
    if (id >= COL_EXT_PERCENT && id <= COL_EXT_FILES)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace

CExtInfoView::CExtInfoView(QWidget* parent, CIniData* settings) : CBaseInfoView(parent, settings) {
    setObjectName(QStringLiteral("CExtInfoView"));
    Bind({.columns = &m_IniData->m_ExtInfoColumnInfo,
          .sortColumn = &m_IniData->m_ExtInfoSortColumn,
          .sortAscending = &m_IniData->m_ExtInfoSortAsc,
          .sizeUnit = &m_IniData->m_SizeDispExt,
          .columnCount = COL_EXT_COUNT,
          .graphColumn = COL_EXT_GRAPH,
          .sizeColumn = COL_EXT_SIZE,
          .diskSizeColumn = COL_EXT_DISKSIZE});
    MapExcelExport();
}

CExtInfoView::~CExtInfoView() {
    m_Items.clear();
}

void CExtInfoView::OnInitialUpdate() {
    m_SizeUnit = m_IniData->m_SizeDispExt;
    m_Grouping = m_IniData->m_FigureEnd;
    m_BarFrame = m_IniData->m_ColFrame[kBarIndex];
    m_BarFill = m_IniData->m_ColGraph[kBarIndex];
    CBaseInfoView::OnInitialUpdate();
}

// --- Rows ---

CItemExt* CExtInfoView::RowItem(int row) const {
    return row >= 0 && row < int(m_Items.size()) ? m_Items[size_t(row)] : nullptr;
}

// The state byte lives in the record, not in a table by row number, so it travels with the record
// when m_Items is reordered.
uint8_t* CExtInfoView::GetRowStateSlot(int row) {
    CItemExt* item = RowItem(row);
    return item ? &item->m_ListState : nullptr;
}

void CExtInfoView::Refresh() {
    if (IsDetached())
        return;
    CWaitCursor wait;
    // The lower list points at the rows that go now.
    if (m_Lower)
        m_Lower->Clear();
    // The list is emptied before the records are freed, since cells and row states are read
    // through the pointers in m_Items.
    ResetRows(0);
    m_Items.clear();
    m_Records.clear();
    m_TotalSize = m_SelectedSize = 0;
    if (m_Folder) {
        CExtGrouping grouping = GroupByExtension(*m_Folder, m_SubDir != 0);
        m_Records = std::move(grouping.m_Rows);
        // This total is the basis of the shares in GetCellData, and RemoveFiles passes it on to be
        // adjusted.
        m_TotalSize = grouping.m_TotalSize;
        m_Items.reserve(m_Records.size());
        for (const std::unique_ptr<CItemExt>& record : m_Records) {
            // The key keeps its own dot: "*." and ".TXT".
            record->m_TypeName = GetTypeName(QStringLiteral("*.") + record->m_Ext);
            m_Items.push_back(record.get());
        }
        // Sorting comes before the row count is announced, so the list first sees the rows in
        // their final order.
        SortExtItems(m_Items, GetSortState());
    }
    SetItemCount(int(m_Items.size()));
    InvalidateColumnWidths();
    scrollToTop();
    NotifyStatusPanes();
}

void CExtInfoView::Clear() {
    if (m_Lower)
        m_Lower->Clear();
    ResetRows(0);
    m_Items.clear();
    m_Records.clear();
    m_TotalSize = m_SelectedSize = 0;
    NotifyStatusPanes();
}

void CExtInfoView::Detach() {
    CBaseInfoView::Detach();
    m_Items.clear();
    m_Records.clear();
    m_TotalSize = m_SelectedSize = 0;
}

// Selection and focus must follow the records, not the row numbers: a selected record that moves
// from row 7 to row 2 is still selected there.
bool CExtInfoView::Sort() {
    SortKeepingStates([this] { SortExtItems(m_Items, GetSortState()); });
    return true;
}

void CExtInfoView::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    if (files.empty() || m_Items.empty() || !m_Folder)
        return;
    setUpdatesEnabled(false);
    // States are saved while row numbers still match m_Items; after the removal and the sort they
    // are restored from the records at their new rows.
    SaveRowStates();
    const size_t before = m_Items.size();
    // The toggle and the key function must match those Refresh grouped by, or a file would be
    // charged to a row that never counted it. A row that disappears leaves m_Items only; its
    // record stays in m_Records until the next Refresh, Clear or Detach.
    const bool changed = totalsrows::DropDeletedFiles(
        m_Items, m_TotalSize, files, *m_Folder, m_SubDir != 0,
        [](const CItemFile& f) { return GetExtension(f); }, [](const CItemExt& e) { return e.m_Ext; });
    if (changed) {
        // The row count is reset only when rows went; otherwise just figures changed.
        if (m_Items.size() != before)
            ResetRows(int(m_Items.size()));
        SortExtItems(m_Items, GetSortState());
        RestoreRowStates();
        // Rows that stay selected may have become smaller, so the sum is taken anew instead of
        // being adjusted.
        UpdateSelectedSize();
        InvalidateColumnWidths();
        RedrawItems();
    }
    setUpdatesEnabled(true);
}

// --- Selection ---

void CExtInfoView::OnOdStateChanged(int first, int last, bool selected) {
    // Only the rows of the changed range are used to adjust the running sum, so selecting a long
    // range does not add up the whole selection again.
    totalsrows::MoveSelectedSize(m_SelectedSize, first, last, selected,
                                 [this](int row) { return RowItem(row); });
    NotifyStatusPanes();
}

void CExtInfoView::UpdateSelectedSize() {
    m_SelectedSize = totalsrows::SizeOfRows(m_Items, GetSelectedRows());
    NotifyStatusPanes();
}

QString CExtInfoView::GetSelectedSizeText() const {
    return FormatSizeWithUnit(m_SizeUnit, m_Grouping, m_SelectedSize);
}

void CExtInfoView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    CBaseInfoView::currentChanged(current, previous);
    FollowFocusedRow();
}

// Focus and selection change in separate notifications, and the lower list needs a row that has
// both, so the two handlers make the same check.
void CExtInfoView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    CBaseInfoView::selectionChanged(selected, deselected);
    FollowFocusedRow();
}

void CExtInfoView::FollowFocusedRow() {
    if (!m_Lower)
        return;
    // With no row both focused and selected, the lower list keeps what it shows.
    if (CItemExt* item = RowItem(GetFocusedSelectedRow()))
        m_Lower->ShowExtension(item);
}

// --- Settings ---

bool CExtInfoView::OnSettingsChanged() {
    return ApplyListOptions(kBarIndex);
}

// --- Columns and cells ---

void CExtInfoView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_EXT), ColumnAlignment);
}

void CExtInfoView::EditColumns() {
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_EXT_COLUMNS);
}

// m_IconIndex has three states: -1 is not looked up yet, -2 is a failed lookup, and 0 or more is
// an index into the icon cache. The lookup waits until a cell first needs the icon and its result
// is kept in the record. For ".TXT" the name asked for is "x.TXT", for an empty key just "x".
QIcon CExtInfoView::RowIcon(CItemExt& row) const {
    if (row.m_IconIndex == -1) {
        // By the key alone: any name with it has the same icon.
        const int index = GetExtIconIndex(QStringLiteral("x") + row.m_Ext);
        row.m_IconIndex = index < 0 ? -2 : index; // a failed lookup is not repeated
    }
    return row.m_IconIndex < 0 ? QIcon() : CIconCache::Instance().Icon(row.m_IconIndex);
}

void CExtInfoView::GetCellData(int row, int id, CListCell& cell) const {
    cell.kind = CListCell::Empty;
    CItemExt* item = RowItem(row);
    if (!item)
        return;
    // The shared helper gets the first chance at the column; only ids it declines reach the
    // switch, which supplies the text columns.
    if (totalsrows::FigureCell(*item, id, m_TotalSize, m_SizeUnit, m_Grouping, cell))
        return;
    switch (id) {
    case COL_EXT_EXT:
        cell.kind = CListCell::Text;
        cell.icon = RowIcon(*item);
        cell.text = item->m_Ext;
        break;
    case COL_EXT_TYPE:
        cell.kind = CListCell::Text;
        cell.text = item->m_TypeName;
        break;
    default:
        cell.kind = CListCell::Empty;
        break;
    }
}

int CExtInfoView::OnFindItem(const QString& text, int start) {
    return FindRowFrom(int(m_Items.size()), start, text, [&](int row) {
        // The key without its dot; the row without an extension never matches.
        const QString& key = m_Items[size_t(row)]->m_Ext;
        // For the key ".TXT" the text "tx" matches and "xt" does not, as only the start after the
        // dot is compared.
        return !key.isEmpty() && QStringView(key).mid(1).startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Commands ---

bool CExtInfoView::CanDrag() {
    // A row stands for a group of files, not for one file or folder that could be dragged.
    return false;
}

// The row number is not needed: the lower list already follows the focused row, so opening just
// asks the window to move the focus there.
void CExtInfoView::OpenItem(int) {
    SendWindowMessage(window(), UWM_FOCUS_LOWER_LIST, 0, 0);
}

void CExtInfoView::OnSizeUnitChanged(unsigned id) {
    // Both lists show sizes in one unit, so the choice is repeated in the lower list.
    if (m_Lower)
        m_Lower->SetSizeUnitCommand(id);
}

bool CExtInfoView::CanExportText() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3TExt);
}

bool CExtInfoView::ExportText(QString& path) {
    return RunTextExport(this, m_IniData, m_IniData->m_TEXTEXT, path, [this, &path](CText& text, int kind) {
        // m_Items is passed as it stands, so the rows are handed over in the order on screen.
        return text.ExportExt(m_Items, path, kind);
    });
}

bool CExtInfoView::CanExportExcel() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3Ext);
}

bool CExtInfoView::ExportExcel(QString& path) {
    return RunExcelExport(this, m_IniData, m_IniData->m_EXCELEXT, path,
                          [this, &path](CExcel& excel) { return excel.ExportExt(m_Items, path); });
}
