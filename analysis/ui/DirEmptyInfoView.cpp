/*
 * Shows empty folders as rows that are bare pointers into the tree, owned by the tree. Refresh
 * collects and sorts them into m_Folders, and from then on a row number is simply an index into
 * that vector; cells, type-ahead, copying and exports all read it. The vector and the list's item
 * count therefore have to change together, and the vector must be emptied before the tree's
 * folders are freed. Each row's list state is kept in its folder, not in the view.
 */
#include "analysis/ui/DirEmptyInfoView.h"

#include "analysis/EmptyFolders.h"
#include "analysis/FolderRanking.h"
#include "analysis/ui/FolderListMenu.h"
#include "analysis/ui/ListExports.h"
#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "platform/FileOps.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/ColumnSets.h"
#include "views/ListIcons.h"

#include <algorithm>

namespace {

constexpr unsigned IDS_FOLDER_NOT_FOUND = 283; // "指定されたフォルダ(%s)が存在しません。"

// One alignment serves each column, as the list shows only texts and dates; the id goes unused.
Qt::Alignment ColumnAlignment(int) {
    return Qt::AlignLeft;
}

} // namespace

CDirEmptyInfoView::CDirEmptyInfoView(QWidget* parent, CIniData* settings) : CBaseInfoView(parent, settings) {
    setObjectName(QStringLiteral("CDirEmptyInfoView"));
    // The base gets the addresses of the settings' fields, not copies, so m_IniData must already
    // be set by the base constructor.
    Bind({.columns = &m_IniData->m_DirEmptyInfoColumnInfo,
          .sortColumn = &m_IniData->m_DirEmptyInfoSortColumn,
          .sortAscending = &m_IniData->m_DirEmptyInfoSortAsc,
          .columnCount = COL_EMPTY_COUNT});
    // Dragging is refused twice: Qt is told not to start a drag, and CanDrag answers false to code
    // that asks the view.
    setDragEnabled(false);
    MapCommand(ID_TOOL_COMMAND_PROMPT, this, &CDirEmptyInfoView::OnCommandPrompt);
    MapUpdateUI(ID_TOOL_COMMAND_PROMPT, ID_TOOL_COMMAND_PROMPT,
                [this](CCmdUI* ui) { OnUpdateHasFocusItem(ui); });
    MapExcelExport();
    MapProperties();
}

CDirEmptyInfoView::~CDirEmptyInfoView() {
    m_Folders.clear();
}

// --- Rows ---

CItemFolder* CDirEmptyInfoView::RowFolder(int row) const {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. With 3
    // folders, rows 0 to 2 give a folder, while -1 and 3 give null.
    return row >= 0 && row < int(m_Folders.size()) ? m_Folders[size_t(row)] : nullptr;
}

int CDirEmptyInfoView::FolderRow(const CItemFolder* folder) const {
    // A linear search by pointer, as the row of a folder changes with every sort and is stored
    // nowhere. A folder without a row gives -1.
    const auto it = std::find(m_Folders.begin(), m_Folders.end(), folder);
    return it == m_Folders.end() ? -1 : int(it - m_Folders.begin());
}

std::vector<CItemFolder*> CDirEmptyInfoView::SelectedFolders() const {
    std::vector<CItemFolder*> folders;
    for (int row : GetSelectedRows())
        if (CItemFolder* folder = RowFolder(row))
            folders.push_back(folder);
    return folders;
}

// The slot belongs to the folder, not to the row number, so a row's state moves along when the
// vector is re-sorted.
uint8_t* CDirEmptyInfoView::GetRowStateSlot(int row) {
    CItemFolder* folder = RowFolder(row);
    return folder ? &folder->m_ListState : nullptr;
}

void CDirEmptyInfoView::Refresh() {
    // The rows are reset while m_Folders still holds the old folders, and the new count is set
    // only after the vector is filled and sorted. A count set earlier would announce rows that
    // have no folder yet. Without m_Folder the list simply ends with no rows.
    ResetRows(0);
    m_Folders.clear();
    if (m_Folder) {
        CWaitCursor wait;
        m_Folders = CollectEmptyFolders(*m_Folder, m_IniData->m_EmptySubFolder != 0);
        SortEmptyFolderItems(m_Folders, GetSortState());
    }
    SetItemCount(int(m_Folders.size()));
    InvalidateColumnWidths();
    NotifyStatusPanes();
}

void CDirEmptyInfoView::Clear() {
    // Emptied ahead of the base's part, so anything that asks for a row meanwhile gets null from
    // RowFolder.
    m_Folders.clear();
    CBaseInfoView::Clear();
}

// After this the view holds no pointer into the tree, which may then be freed; a late paint or
// command finds no row.
void CDirEmptyInfoView::Detach() {
    CBaseInfoView::Detach();
    m_Folders.clear();
}

// The window shows how many rows are selected.
void CDirEmptyInfoView::OnOdStateChanged(int, int, bool) {
    NotifyStatusPanes();
}

// --- Columns and cells ---

void CDirEmptyInfoView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_DIR_EMPTY), ColumnAlignment);
}

bool CDirEmptyInfoView::IsDateColumn(int id) const {
    return id == COL_EMPTY_MODIFIED || id == COL_EMPTY_CREATED || id == COL_EMPTY_ACCESSED;
}

bool CDirEmptyInfoView::IsPathColumn(int columnId) const {
    return columnId == COL_EMPTY_NAME;
}

void CDirEmptyInfoView::EditColumns() {
    // The columns are edited through the same command that the frame's descriptor ties to
    // COLSET_DIR_EMPTY. Without a router for this window nothing happens.
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FOLDER_COLUMNS);
}

bool CDirEmptyInfoView::Sort() {
    // The sort reorders m_Folders in place, so it has to run inside SortKeepingStates: sorted
    // alone, the selected row numbers would suddenly stand for other folders.
    SortKeepingStates([this] { SortEmptyFolderItems(m_Folders, GetSortState()); });
    return true;
}

void CDirEmptyInfoView::GetCellData(int row, int id, CListCell& cell) const {
    // Empty is the starting answer, so a row out of range gives a blank cell; an unknown column id
    // is set back to Empty in the default case.
    cell.kind = CListCell::Empty;
    CItemFolder* folder = RowFolder(row);
    if (!folder)
        return;
    cell.kind = CListCell::Text;
    switch (id) {
    case COL_EMPTY_NAME:
        cell.icon = GetFolderRowIcon(*folder);
        cell.text = folder->GetFullPath();
        break;
    case COL_EMPTY_MODIFIED:
        cell.text = GetLastWriteTimeText(*folder);
        break;
    case COL_EMPTY_OWNER:
        cell.text = folder->GetOwner();
        break;
    case COL_EMPTY_CREATED:
        cell.text = GetCreationTimeText(*folder);
        break;
    case COL_EMPTY_ACCESSED:
        cell.text = GetLastAccessTimeText(*folder);
        break;
    default:
        cell.kind = CListCell::Empty;
        break;
    }
}

// --- Tooltips, type-ahead ---

bool CDirEmptyInfoView::HasToolTip(int columnId) const {
    return columnId == COL_EMPTY_NAME;
}

QString CDirEmptyInfoView::GetToolTipText(int row, int columnId) {
    // The window has no unit: automatic, without digit groups.
    const CItemFolder* folder = columnId == COL_EMPTY_NAME ? RowFolder(row) : nullptr;
    // The leading :: reaches the free function; without it the name would find this method, which
    // takes other parameters.
    return folder ? ::GetToolTipText(*folder, 0, 0) : QString();
}

int CDirEmptyInfoView::OnFindItem(const QString& text, int start) {
    return FindRowFrom(int(m_Folders.size()), start, text, [&](int row) {
        // Typed text is matched against the start of the full path, as the name column shows it:
        // "/ho" finds "/home/a", but "a" does not.
        return m_Folders[size_t(row)]->GetFullPath().startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Row commands ---

bool CDirEmptyInfoView::CanDrag() {
    return false;
}

void CDirEmptyInfoView::OpenInExplorer(int row) {
    const CItemFolder* folder = RowFolder(row);
    if (!folder)
        return;
    const QString path = folder->GetFullPath();
    // The message appears only when OpenExplorer reports failure. The path is put in by text
    // replacement, not by printf formatting, so percent signs within it stay as they are.
    if (!OpenExplorer(path, m_IniData->m_ExplorerTree, this))
        AfxMessageBox(LoadResString(IDS_FOLDER_NOT_FOUND).replace(QStringLiteral("%s"), path),
                      MB_OK | MB_ICONSTOP, this);
}

void CDirEmptyInfoView::ShowInMainWindow(int row) {
    if (CItemFolder* folder = RowFolder(row); folder && m_FrameHost)
        m_FrameHost->ShowFolder(folder);
}

void CDirEmptyInfoView::ShowProperties(int row) {
    if (CItemFolder* folder = RowFolder(row))
        m_FrameHost->ShowFolderProperties(folder, this);
}

// There is no lower list to move to here, so opening a row shows its folder in the main window.
void CDirEmptyInfoView::OpenItem(int row) {
    ShowInMainWindow(row);
}

void CDirEmptyInfoView::OnCommandPrompt() {
    // One prompt at most is opened, for the focused row, however many rows are selected.
    if (const CItemFolder* folder = RowFolder(GetFocusedSelectedRow()))
        OpenCommandPrompt(folder->GetFullPath(), this);
}

void CDirEmptyInfoView::CopyName() {
    QStringList lines;
    for (const CItemFolder* folder : SelectedFolders())
        lines << folder->GetName();
    CopyLinesToClipboard(lines);
}

void CDirEmptyInfoView::CopyFullPath() {
    QStringList lines;
    for (const CItemFolder* folder : SelectedFolders())
        lines << folder->GetFullPath();
    CopyLinesToClipboard(lines);
}

void CDirEmptyInfoView::GetTool(unsigned id, QString& command, QString& options) const {
    // The tool's index is its distance from ID_EXTTOOL_FIRST: the first id plus 2 reads entry 2,
    // the third. value() returns an empty default for an index without an entry.
    const int tool = int(id - ID_EXTTOOL_FIRST);
    command = m_IniData->m_ToolFolderCommand.value(tool);
    options = m_IniData->m_ToolFolderOption.value(tool);
}

// Folders gone from the disk since they were listed are left out, so the result can be shorter
// than the selection, or empty. CopyFullPath makes no such check.
QStringList CDirEmptyInfoView::SelectedPaths() const {
    QStringList paths;
    for (const CItemFolder* folder : SelectedFolders())
        if (platform::PathEntryExists(folder->GetFullPathBytes()))
            paths << folder->GetFullPath();
    return paths;
}

void CDirEmptyInfoView::ShowContextMenu(const QPoint& globalPos) {
    TrackFolderListMenu(this, IDR_POPUP_DIREMPTY, ID_ITEM_SHOW_IN_MAIN, globalPos);
}

// --- Exports ---

bool CDirEmptyInfoView::CanExportText() const {
    // With each of the columns switched off an export would have nothing to write, so it is not
    // offered.
    return AnyExportColumnEnabled(m_IniData->m_Option3TDirEmpty);
}

bool CDirEmptyInfoView::ExportText(QString& path) {
    // The lambda captures path by reference, so the writer sees the value it has when the lambda
    // runs, not the one at this call. The rows are written from m_Folders, in display order.
    return RunTextExport(
        this, m_IniData, m_IniData->m_TEXTDIREMPTY, path,
        [this, &path](CText& text, int kind) { return text.ExportDirEmpty(m_Folders, path, kind); });
}

bool CDirEmptyInfoView::CanExportExcel() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3DirEmpty);
}

bool CDirEmptyInfoView::ExportExcel(QString& path) {
    return RunExcelExport(this, m_IniData, m_IniData->m_EXCELDIREMPTY, path,
                          [this, &path](CExcel& excel) { return excel.ExportDirEmpty(m_Folders, path); });
}
