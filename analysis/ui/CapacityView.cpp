/*
 * Shows the files gathered for a capacity estimate and keeps the row count, the selection's totals
 * (m_Sel) and the settings bar's used size in step with them. The rows live in m_Estimate, and
 * cell contents are produced from it on demand. An add runs BeginAdd, then AddFolderFiles and
 * AddFile as often as needed, then EndAdd, with Tick called along the way to repaint and to notice
 * a closed window. Code that removes rows resets the row count first, and then recounts the
 * selection, redraws and notifies the bar and the status panes.
 */
#include "analysis/ui/CapacityView.h"

#include "analysis/ui/CapacityDlgBar.h"
#include "analysis/ui/FileListView.h"
#include "analysis/ui/ListExports.h"
#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/EventPump.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "model/ColumnIds.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "platform/FileOps.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/ColumnSets.h"
#include "views/ListIcons.h"

#include <algorithm>

namespace {

constexpr unsigned IDS_FILE_NOT_FOUND = 321;    // "指定されたファイル(%s)が存在しません。"
constexpr unsigned IDS_NO_EXPORT_COLUMNS = 156; // "出力する項目が未設定です。..."
constexpr int kCapacityBarIndex = 9;            // ColFrame10 / ColGraph10
constexpr int kPaintIntervalMs = 50;            // how often an add lets the windows repaint
constexpr unsigned kTicksPerClockRead = 256;    // rows an add takes between two looks at the clock
const QColor kExcludedText(200, 200, 200);

// The range test relies on the column ids from COL_FILEX_PERCENT to COL_FILEX_DISKSIZE being
// consecutive numeric columns; an id inserted between them would be right-aligned too.
Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_FILEX_GRAPH)
        return Qt::AlignHCenter;
    if (id >= COL_FILEX_PERCENT && id <= COL_FILEX_DISKSIZE)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

bool FileExists(const CItemFile& file) {
    return platform::PathEntryExists(file.GetFullPathBytes());
}

void ReportMissing(QWidget* owner, const QString& path) {
    // The path is put in literally, so a percent sign in a file name is not taken as a
    // placeholder.
    AfxMessageBox(LoadResString(IDS_FILE_NOT_FOUND).replace(QStringLiteral("%s"), path), MB_OK | MB_ICONSTOP,
                  owner);
}

} // namespace

CCapacityView::CCapacityView(QWidget* parent, CIniData* settings) : CBaseInfoView(parent, settings) {
    setObjectName(QStringLiteral("CCapacityView"));
    Bind(FileXBinding(&m_IniData->m_CapacityColumnInfo, &m_IniData->m_CapacitySortColumn,
                      &m_IniData->m_CapacitySortAsc, &m_IniData->m_SizeDispCapacity));
    // Nothing is dragged out of the estimate.
    setDragEnabled(false);

    MapCommand(ID_EDIT_DELETE, this, &CCapacityView::OnRemove);
    MapUpdateUI(ID_EDIT_DELETE, this, &CCapacityView::OnUpdateRemove);
    MapCommand(ID_EDIT_EXCLUDE, this, &CCapacityView::OnExclude);
    MapUpdateUI(ID_EDIT_EXCLUDE, this, &CCapacityView::OnUpdateExclude);
    MapCommand(ID_EDIT_INCLUDE, this, &CCapacityView::OnInclude);
    MapUpdateUI(ID_EDIT_INCLUDE, this, &CCapacityView::OnUpdateInclude);
    // Always offered, as the text export: without columns it says so.
    MapExcelExport();
    MapProperties();
}

CCapacityView::~CCapacityView() = default;

void CCapacityView::OnInitialUpdate() {
    m_SizeUnit = m_IniData->m_SizeDispCapacity;
    m_Grouping = m_IniData->m_FigureEnd;
    // Kept as a copy, so that OnSettingsChanged can tell a new value from the one the rows were
    // drawn with.
    m_DefIcon = m_IniData->m_DefIcon;
    m_BarFrame = m_IniData->m_ColFrame[size_t(kCapacityBarIndex)];
    m_BarFill = m_IniData->m_ColGraph[size_t(kCapacityBarIndex)];
    // The settings bar's slider starts from the same setting, snapped alike.
    m_Estimate.ChangeClusterSize(uint32_t(SnapClusterSize(m_IniData->m_ClusterSize)));
    CBaseInfoView::OnInitialUpdate();
}

CItemFileCapacity* CCapacityView::RowItem(int row) const {
    // A negative row means no row. Cast to size_t it would become a huge index, so it is answered
    // with null, which callers have to test for.
    return row >= 0 ? m_Estimate.Row(size_t(row)) : nullptr;
}

uint8_t* CCapacityView::GetRowStateSlot(int row) {
    // The state byte is part of the file node, not of the row, so it stays with the file when
    // sorting or removal gives it another row number.
    CItemFileCapacity* r = RowItem(row);
    return r ? &r->m_File->m_ListState : nullptr;
}

// --- The add protocol ---

bool CCapacityView::Tick() {
    // The windows repaint now and then during a long add; no input is taken.
    // Should the window close meanwhile (its tree may go), the add stops
    // without reading another node. The clock is read every few hundred
    // rows only: once a row, it cost as much as the rows.
    if (++m_Ticks % kTicksPerClockRead == 0 && m_Painted.elapsed() >= kPaintIntervalMs) {
        PumpPaintMessages();
        // The interval is measured from the end of the repaint, so a repaint that itself takes
        // longer than 50 ms is not followed at once by the next one.
        m_Painted.restart();
    }
    // Tested at every call, not just after a repaint; false makes the running add give up.
    return !IsDetached();
}

void CCapacityView::BeginAdd() {
    if (IsDetached())
        return;
    if (m_DlgBar)
        m_DlgBar->SetReading(true);
    // The list keeps painting while the add reads (the window may be new,
    // or grow meanwhile): it shows the rows it had, whose count stays until
    // EndAdd, and no row is sorted before that. Nothing stays selected but
    // what this add names.
    ResetRows(GetItemCount());
    m_Sel = {};
    // Reset here and nowhere else: once an add has stopped, its remaining AddFolderFiles, AddFile
    // and EndAdd calls do nothing.
    m_AddStopped = false;
    // Tick reads this clock, so it has to run before the first file is added.
    m_Painted.start();
    m_Estimate.BeginAdd();
}

void CCapacityView::AddFolderFiles(CItemFolder* folder, bool withSubfolders) {
    if (!folder || m_AddStopped || IsDetached())
        return;
    // A false result means that Tick asked for the stop, so the view may already be detached and
    // only the flag is touched.
    if (!m_Estimate.AddFolderFiles(*folder, withSubfolders, [this] { return Tick(); }))
        m_AddStopped = true;
}

void CCapacityView::AddFile(CItemFile* file) {
    if (!file || m_AddStopped || IsDetached())
        return;
    if (!m_Estimate.AddFile(*file, [this] { return Tick(); }))
        m_AddStopped = true;
}

void CCapacityView::EndAdd() {
    // The last test makes an EndAdd without a matching BeginAdd harmless.
    if (m_AddStopped || IsDetached() || !m_Estimate.IsAdding())
        return;
    // Ending the add takes the sort state and can be stopped by Tick as well; the list is then
    // left as it is.
    if (!m_Estimate.EndAdd(GetSortState(), [this] { return Tick(); }))
        return;
    // Exactly the rows of this add, new or listed before, end up selected,
    // the last of them focused.
    const int rows = int(m_Estimate.Count());
    // Neighbouring rows are merged into inclusive ranges: rows 2, 3, 4 and 7 become (2, 4) and (7,
    // 7).
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < rows; ++i)
        if (m_Estimate.NamedByLastAdd(size_t(i))) {
            if (!runs.empty() && runs.back().second == i - 1)
                runs.back().second = i;
            else
                runs.emplace_back(i, i);
        }
    // The count must grow before the selection is set, since the ranges can include rows the list
    // did not have until now.
    ResetRows(rows);
    SelectRuns(runs, runs.empty() ? -1 : runs.back().second);
    // Counts afresh from the final selection, replacing whatever the selection changes above added
    // to m_Sel.
    RecountSelection();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    window()->raise();
    window()->activateWindow();
    // This also ends the graph's reading state that BeginAdd switched on.
    HandOffGraph();
    NotifyStatusPanes();
}

// --- Rows leaving ---

void CCapacityView::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    if (IsDetached() || files.empty() || m_Estimate.Count() == 0)
        return;
    setUpdatesEnabled(false);
    // The states are saved while the row numbers still belong to the same files, and restored
    // after the new count is set. The other order would attach them to the wrong rows.
    SaveRowStates();
    if (m_Estimate.RemoveFiles(files) != 0) {
        ResetRows(int(m_Estimate.Count()));
        RestoreRowStates();
        RowsChanged();
    }
    setUpdatesEnabled(true);
}

void CCapacityView::OnRemove() {
    const std::vector<int> selected = GetSelectedRows();
    if (selected.empty())
        return;
    setUpdatesEnabled(false);
    const int focused = GetFocusedRow();
    // Each removed row above the focused one moves the target up by one. With 2, 5 and 6 selected
    // and the focus on 5, next becomes 4, which is where the old row 7 ends up.
    int next = focused;
    std::vector<size_t> rows;
    for (int row : selected) {
        rows.push_back(size_t(row));
        if (focused >= 0 && row < focused)
            --next;
    }
    // All rows go in one call, because removing them singly would shift the numbers of those still
    // waiting.
    m_Estimate.RemoveRows(rows);
    const int count = int(m_Estimate.Count());
    ResetRows(count);
    // The row that took the focused row's place, else the last one.
    if (focused >= 0 && count > 0)
        SelectRow(std::min(next, count - 1));
    RowsChanged();
    setUpdatesEnabled(true);
}

void CCapacityView::OnUpdateRemove(CCmdUI* ui) {
    // Unlike excluding and including, removal also asks for the command focus, not just for a
    // selection.
    ui->Enable(CCommandRouter::HasCommandFocus(this) && GetSelectedCount() > 0);
}

void CCapacityView::RowsChanged() {
    // The recount comes first, because the status panes take their texts from m_Sel.
    RecountSelection();
    // The widest text of a column may have left with the removed rows.
    InvalidateColumnWidths();
    RedrawItems();
    HandOffGraph();
    NotifyStatusPanes();
}

// --- Included and excluded ---

void CCapacityView::SetSelectionIncluded(bool included) {
    bool changed = false;
    // SetIncluded stands on the left of the ||, so it is called for every selected row. With the
    // operands swapped, the first change would keep the rest from being set.
    for (int row : GetSelectedRows())
        changed = m_Estimate.SetIncluded(size_t(row), included) || changed;
    if (!changed)
        return;
    RecountSelection();
    RedrawItems();
    HandOffGraph();
    NotifyStatusPanes();
}

void CCapacityView::OnExclude() {
    SetSelectionIncluded(false);
}

void CCapacityView::OnInclude() {
    SetSelectionIncluded(true);
}

// The selection's included rows are counted anyway: no walk of the rows.
void CCapacityView::OnUpdateExclude(CCmdUI* ui) {
    ui->Enable(m_Sel.m_Count > 0);
}

void CCapacityView::OnUpdateInclude(CCmdUI* ui) {
    // With 5 rows selected and 3 of them included, 2 can still be included and the command is
    // enabled; at 5 of 5 it is not.
    ui->Enable(GetSelectedCount() > m_Sel.m_Count);
}

// --- The cluster size and the graph ---

uint64_t CCapacityView::ChangeClusterSize(int clusterSize) {
    // Negative sizes become 0 before the cast, which would otherwise turn -1 into 4294967295. The
    // graph is not updated here: the used size is returned, and the frame passes it on to the bar.
    const uint64_t used = m_Estimate.ChangeClusterSize(uint32_t(std::max(0, clusterSize)));
    RecountSelection();
    InvalidateColumnWidths();
    RedrawItems();
    return used;
}

void CCapacityView::HandOffGraph() {
    if (!m_DlgBar)
        return;
    // The size is stored first, because UpdateGraph reads it from the bar. The repaint is
    // immediate and does not wait for the event loop.
    m_DlgBar->m_UsedSize = m_Estimate.Target().m_DiskSize;
    m_DlgBar->UpdateGraph();
    m_DlgBar->repaint();
}

// --- Selection ---

void CCapacityView::RecountSelection() {
    m_Sel = m_Estimate.IncludedOf(GetSelectedRows());
}

void CCapacityView::OnOdStateChanged(int first, int last, bool selected) {
    // Adjusts the totals by the changed rows alone, both ends included, which spares a walk over a
    // large selection. This holds only if a selected row's included state or size on disk never
    // changes without a RecountSelection.
    for (int row = first; row <= last; ++row)
        if (const CItemFileCapacity* r = RowItem(row); r && r->m_Included) {
            if (selected)
                m_Sel.Add(*r);
            else
                m_Sel.Subtract(*r);
        }
    NotifyStatusPanes();
}

QString CCapacityView::GetSelectedCountText() const {
    return QString::number(m_Sel.m_Count);
}

QString CCapacityView::GetSelectedSizeText() const {
    return FormatSizeWithUnit(m_SizeUnit, m_Grouping, m_Sel.m_Size);
}

QString CCapacityView::GetSelectedDiskSizeText() const {
    return FormatSizeWithUnit(m_SizeUnit, m_Grouping, m_Sel.m_DiskSize);
}

// --- Settings, closing ---

bool CCapacityView::OnSettingsChanged() {
    // Called before the icon test and unconditionally, so that one changed option does not hide
    // another.
    bool changed = ApplyListOptions(kCapacityBarIndex);
    if (m_IniData->m_DefIcon != m_DefIcon) {
        m_DefIcon = m_IniData->m_DefIcon;
        changed = true;
    }
    return changed;
}

void CCapacityView::Detach() {
    CBaseInfoView::Detach();
    // The rows point to file nodes of the tree, which may go away after this, so none may be kept.
    // The selection's totals go with them, and the null bar pointer turns HandOffGraph into a
    // no-op.
    m_Estimate.Clear();
    m_Sel = {};
    m_DlgBar = nullptr;
}

// --- Columns and cells ---

void CCapacityView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_CAPACITY), ColumnAlignment);
}

bool CCapacityView::IsDateColumn(int id) const {
    return id == COL_FILEX_MODIFIED || id == COL_FILEX_CREATED || id == COL_FILEX_ACCESSED;
}

bool CCapacityView::IsPathColumn(int columnId) const {
    return columnId == COL_FILEX_FOLDER;
}

void CCapacityView::EditColumns() {
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FILE_COLUMNS);
}

bool CCapacityView::Sort() {
    // The sort is handed over as a function, so that the row states can be saved before it and put
    // back after the rows have moved.
    SortKeepingStates([this] { m_Estimate.Sort(GetSortState()); });
    return true;
}

double CCapacityView::Share(const CItemFileCapacity& row) const {
    // The share is taken from the file's own size, not from its size on disk, so the cluster size
    // does not affect it.
    return SharePercent(row.m_File->m_Size, m_Estimate.TotalSize());
}

void CCapacityView::GetCellData(int row, int id, CListCell& cell) const {
    // Set first, so that a row without an item is left blank.
    cell.kind = CListCell::Empty;
    // Rows added by an add that has not ended may be painted before the
    // list's count knows them: they are all in the estimate already.
    const CItemFileCapacity* r = RowItem(row);
    if (!r)
        return;
    const CItemFile& f = *r->m_File;
    cell.kind = CListCell::Text;
    // An excluded row keeps all its values and merely turns grey.
    if (!r->m_Included)
        cell.textColor = kExcludedText;
    switch (id) {
    case COL_FILEX_NAME:
        cell.icon = GetFileRowIcon(f, m_DefIcon != 0);
        cell.text = f.GetName();
        break;
    case COL_FILEX_GRAPH:
        cell.kind = CListCell::Bar;
        cell.percent = Share(*r);
        break;
    case COL_FILEX_PERCENT:
        cell.kind = CListCell::TextRight;
        cell.text = FormatShare(Share(*r)) + QStringLiteral(" %");
        break;
    case COL_FILEX_SIZE:
        cell.kind = CListCell::TextRight;
        cell.text = FormatSize(m_SizeUnit, m_Grouping, f.m_Size);
        break;
    case COL_FILEX_DISKSIZE:
        cell.kind = CListCell::TextRight;
        // This size belongs to the row, as it depends on the simulated cluster size; the plain
        // size above comes from the file itself.
        cell.text = FormatSize(m_SizeUnit, m_Grouping, r->m_DiskSize);
        break;
    default:
        FileDetailCell(f, id, cell);
        break;
    }
}

QString CCapacityView::GetCopyText(int row, int id) const {
    const CItemFileCapacity* r = RowItem(row);
    // The name column alone can copy something other than what it shows: the full path, if the
    // setting asks for it.
    if (r && id == COL_FILEX_NAME)
        return m_IniData->m_CopyFullPath ? r->m_File->GetFullPath() : r->m_File->GetName();
    return CBaseInfoView::GetCopyText(row, id);
}

// --- Tooltips, type-ahead ---

bool CCapacityView::HasToolTip(int columnId) const {
    return columnId == COL_FILEX_NAME;
}

QString CCapacityView::GetToolTipText(int row, int columnId) {
    const CItemFileCapacity* r = columnId == COL_FILEX_NAME ? RowItem(row) : nullptr;
    return r ? r->GetToolTipText(m_SizeUnit, m_Grouping) : QString();
}

int CCapacityView::OnFindItem(const QString& text, int start) {
    // Matches the beginning of the name, ignoring case: typing "re" finds "Readme.txt" but not
    // "Score.txt".
    return FindRowFrom(GetItemCount(), start, text, [&](int row) {
        return RowItem(row)->m_File->GetName().startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Row commands ---

bool CCapacityView::CanDrag() {
    return false;
}

void CCapacityView::Open(int row) {
    const CItemFileCapacity* r = RowItem(row);
    if (!r)
        return;
    const QString path = r->m_File->GetFullPath();
    // Checked beforehand, so that a missing file gets this program's own message and nothing is
    // launched.
    if (FileExists(*r->m_File))
        OpenWithDesktop(path, this);
    else
        ReportMissing(this, path);
}

void CCapacityView::OpenInExplorer(int row) {
    const CItemFileCapacity* r = RowItem(row);
    if (!r)
        return;
    const QString path = r->m_File->GetFullPath();
    // No check beforehand here: a false result is what leads to the message.
    if (!OpenExplorerSelect(path, m_IniData->m_ExplorerTree))
        ReportMissing(this, path);
}

void CCapacityView::ShowInMainWindow(int row) {
    if (const CItemFileCapacity* r = RowItem(row); r && m_FrameHost)
        m_FrameHost->ShowFile(r->m_File);
}

void CCapacityView::ShowProperties(int row) {
    if (const CItemFileCapacity* r = RowItem(row))
        m_FrameHost->ShowFileProperties(r->m_File, this);
}

void CCapacityView::OpenItem(int row) {
    // An item's default action leads to the main window and does not open the file; that is left
    // to Open.
    ShowInMainWindow(row);
}

void CCapacityView::CopyName() {
    QStringList lines;
    for (int row : GetSelectedRows())
        if (const CItemFileCapacity* r = RowItem(row))
            lines << r->m_File->GetName();
    CopyLinesToClipboard(lines);
}

void CCapacityView::CopyFullPath() {
    QStringList lines;
    for (int row : GetSelectedRows())
        if (const CItemFileCapacity* r = RowItem(row))
            lines << r->m_File->GetFullPath();
    CopyLinesToClipboard(lines);
}

QStringList CCapacityView::SelectedPaths() const {
    QStringList paths;
    // Files that no longer exist on disk are left out, unlike in CopyFullPath, which lists every
    // selected row.
    for (int row : GetSelectedRows())
        if (const CItemFileCapacity* r = RowItem(row); r && FileExists(*r->m_File))
            paths << r->m_File->GetFullPath();
    return paths;
}

void CCapacityView::ShowContextMenu(const QPoint& globalPos) {
    TrackInfoContextMenu(IDR_POPUP_CAPACITY, ID_ITEM_SHOW_IN_MAIN, globalPos);
}

// --- Exports: every row, included or not, in the list's order ---

bool CCapacityView::CanExportText() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3TCapacity);
}

bool CCapacityView::ExportText(QString& path) {
    // The path is captured by reference, so the export uses the name as RunTextExport has left it
    // by the time it calls back. The rows are fetched at that moment too.
    return RunTextExport(this, m_IniData, m_IniData->m_TEXTCAPACITY, path,
                         [this, &path](CText& text, int kind) {
                             return text.ExportCapacity(m_Estimate.Rows().Pointers(), path, kind);
                         });
}

bool CCapacityView::CanExportExcel() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3Capacity);
}

bool CCapacityView::ExportExcel(QString& path) {
    // As in the text export, path and rows are read when RunExcelExport calls back, not when the
    // function is passed.
    return RunExcelExport(this, m_IniData, m_IniData->m_EXCELCAPACITY, path, [this, &path](CExcel& excel) {
        return excel.ExportCapacity(m_Estimate.Rows().Pointers(), path);
    });
}
