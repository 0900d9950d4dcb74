/*
 * Ranks folders by the size of their own files and lets a lower list follow the focused row.
 * Refresh walks the tree through RankFolders and SetRows installs the result; later deletions and
 * sorts work on those rows without another walk. Four members describe one state and must change
 * together: m_Folders is the row order, m_Sums caches each row's sizes by folder, m_Total is the
 * base of the shares, and m_SelectedSize is the running sum for the status pane. Selection changes
 * update that sum through OnOdStateChanged and the lower list through FollowSelection.
 */
#include "analysis/ui/DirRnkInfoView.h"

#include "analysis/FolderRanking.h"
#include "analysis/ui/DirRnkInfoViewD.h"
#include "analysis/ui/FolderListMenu.h"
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
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/FilterItemFolder.h"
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

#include <QPointer>
#include <algorithm>

namespace {

constexpr unsigned IDS_FOLDER_NOT_FOUND = 283; // "指定されたフォルダ(%s)が存在しません。"

Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_DIRRNK_GRAPH)
        return Qt::AlignHCenter;
    // The test relies on the ids from COL_DIRRNK_PERCENT to COL_DIRRNK_FILES being consecutive: a
    // column inserted between them is right-aligned too.
    if (id >= COL_DIRRNK_PERCENT && id <= COL_DIRRNK_FILES)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace

CDirRnkInfoView::CDirRnkInfoView(QWidget* parent, CIniData* settings) : CBaseInfoView(parent, settings) {
    setObjectName(QStringLiteral("CDirRnkInfoView"));
    Bind({.columns = &m_IniData->m_DirRnkInfoColumnInfo,
          .sortColumn = &m_IniData->m_DirRnkInfoSortColumn,
          .sortAscending = &m_IniData->m_DirRnkInfoSortAsc,
          .sizeUnit = &m_IniData->m_SizeDispDirRnk,
          .columnCount = COL_DIRRNK_COUNT,
          .graphColumn = COL_DIRRNK_GRAPH,
          .sizeColumn = COL_DIRRNK_SIZE,
          .diskSizeColumn = COL_DIRRNK_DISKSIZE});
    MapCommand(ID_TOOL_COMMAND_PROMPT, this, &CDirRnkInfoView::OnCommandPrompt);
    MapUpdateUI(ID_TOOL_COMMAND_PROMPT, ID_TOOL_COMMAND_PROMPT,
                [this](CCmdUI* ui) { OnUpdateHasFocusItem(ui); });
    MapExcelExport();
    MapCommand(ID_TOOL_ADD_TO_CAPACITY, this, &CDirRnkInfoView::OnAddToCapacity);
    MapUpdateUI(ID_TOOL_ADD_TO_CAPACITY, ID_TOOL_ADD_TO_CAPACITY, [this](CCmdUI* ui) {
        // CanDrag is reused as the test because the command sends the same folders a drag would; a
        // selection without any files of its own leaves the command disabled.
        ui->Enable(m_FrameHost && m_FrameHost->CanOpenAnalysisWindow(ANALYSIS_CAPACITY) && CanDrag());
    });
    MapProperties();
}

CDirRnkInfoView::~CDirRnkInfoView() {
    // The folders may be freed already: no row reads them from here on.
    m_Folders.clear();
    m_Sums.clear();
}

void CDirRnkInfoView::OnInitialUpdate() {
    // These values are set ahead of the base's OnInitialUpdate, so whatever it fills or paints
    // already uses the current unit, limit and colours.
    m_SizeUnit = m_IniData->m_SizeDispDirRnk;
    m_MaxCount = uint32_t(m_IniData->m_DirRnkInfoCount); // a negative count cuts nothing
    m_Grouping = m_IniData->m_FigureEnd;
    m_BarFrame = m_IniData->m_ColFrame[4]; // ColFrame5 / ColGraph5
    m_BarFill = m_IniData->m_ColGraph[4];
    CBaseInfoView::OnInitialUpdate();
}

// --- Rows ---

CItemFolder* CDirRnkInfoView::RowFolder(int row) const {
    // Both bounds are checked, so -1 for "no row" and a stale row past the end give null. Callers
    // rely on that instead of testing the number themselves.
    return row >= 0 && row < int(m_Folders.size()) ? m_Folders[size_t(row)] : nullptr;
}

int CDirRnkInfoView::FolderRow(const CItemFolder* folder) const {
    const auto it = std::find(m_Folders.begin(), m_Folders.end(), folder);
    return it == m_Folders.end() ? -1 : int(it - m_Folders.begin());
}

std::vector<CItemFolder*> CDirRnkInfoView::SelectedFolders() const {
    std::vector<CItemFolder*> folders;
    for (int row : GetSelectedRows())
        if (CItemFolder* folder = RowFolder(row))
            folders.push_back(folder);
    return folders;
}

uint8_t* CDirRnkInfoView::GetRowStateSlot(int row) {
    CItemFolder* folder = RowFolder(row);
    return folder ? &folder->m_ListState : nullptr;
}

// Reads the cached sum, not the folder, so selecting a row and deselecting it again count the same
// amount. A folder without a row counts as 0.
uint64_t CDirRnkInfoView::OwnSize(const CItemFolder* folder) const {
    const auto it = m_Sums.find(folder);
    return it == m_Sums.end() ? 0 : it->second.size;
}

// The sums are keyed by folder, so a sort leaves them valid. They must be made again whenever
// m_Folders gets other folders or a listed folder loses files.
void CDirRnkInfoView::SumRows() {
    m_Sums.clear();
    m_Sums.reserve(m_Folders.size());
    for (const CItemFolder* f : m_Folders)
        m_Sums[f] = {GetFilesSize(*f), GetFilesDiskSize(*f)};
}

double CDirRnkInfoView::Share(const CItemFolder* folder) const {
    return SharePercent(OwnSize(folder), m_Total);
}

// The old rows go before their folders are replaced, and SumRows has to follow the move because it
// walks m_Folders. m_SelectedSize restarts at 0 along with the reset rows. The item count comes
// after the sort, so the view never shows a row that lacks its folder or sums.
void CDirRnkInfoView::SetRows(std::vector<CItemFolder*> folders, uint64_t total) {
    ResetRows(0);
    m_Folders = std::move(folders);
    m_Total = total;
    m_SelectedSize = 0;
    SumRows();
    SortDirRankItems(m_Folders, GetSortState());
    SetItemCount(int(m_Folders.size()));
    InvalidateColumnWidths();
    scrollToTop();
    NotifyStatusPanes();
}

void CDirRnkInfoView::Refresh() {
    if (!m_Folder) {
        Clear();
        return;
    }
    // The list is emptied before the walk, as paint messages are handled during it: a repaint then
    // finds no rows instead of the previous ranking.
    ResetRows(0);
    m_Folders.clear();
    m_Sums.clear();
    CFolderRanking ranking;
    {
        CWaitCursor wait;
        // The windows keep painting during a long walk; no input is taken
        // until the ranking is done. Should the window close meanwhile (its
        // tree may be gone then), the walk stops without reading another node.
        const QPointer<CDirRnkInfoView> self(this);
        ranking = RankFolders(*m_Folder, m_MaxCount, [&self] {
            PumpPaintMessages();
            // The pointer is tested first, since it turns null when the view is destroyed and only
            // a living view can be asked whether it is detached. Returning false ends the walk.
            return self && !self->IsDetached();
        });
    }
    // After a stop this object may no longer exist, so only the local ranking is read until the
    // flag has been checked; members are touched by SetRows alone.
    if (!ranking.m_Stopped)
        SetRows(std::move(ranking.m_Folders), ranking.m_Total);
}

void CDirRnkInfoView::Clear() {
    ResetRows(0);
    m_Folders.clear();
    m_Sums.clear();
    m_Total = 0;
    m_SelectedSize = 0;
    NotifyStatusPanes();
}

void CDirRnkInfoView::Detach() {
    CBaseInfoView::Detach();
    m_Folders.clear();
    m_Sums.clear();
    m_Total = 0;
    m_SelectedSize = 0;
    // Cutting the link here keeps later selection and unit changes from reaching a lower list that
    // may be gone; the users of m_Lower test it for null.
    m_Lower = nullptr;
}

void CDirRnkInfoView::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    if (files.empty() || m_Folders.empty())
        return;
    // The files have left their folders already: their own folder references
    // tell which rows held them (the mirror's folder while a name filter is shown).
    const bool mirror = m_Folder && m_Folder->IsMirror();
    // Stays false when none of the files belonged to a listed folder, which spares the re-sort and
    // the repaint below.
    bool changed = false;
    for (const CItemFile* file : files) {
        const CItemFolder* folder =
            mirror ? static_cast<const CItemFolder*>(file->m_FilterParent) : file->m_Parent;
        if (!folder || !m_Sums.count(folder))
            continue;
        // The subtraction is capped because the totals are unsigned: taking 30 from 20 gives 0
        // here, where a plain subtraction would wrap to an enormous size.
        m_Total -= std::min(m_Total, file->m_Size);
        // The selected sum is corrected file by file while the row numbers still match the
        // selection; the sort below may move the folder to another row.
        if (IsRowSelected(FolderRow(folder)))
            m_SelectedSize -= std::min(m_SelectedSize, file->m_Size);
        changed = true;
    }
    if (!changed)
        return;
    // Painting is held back until sums, order and widths agree again. A folder that has lost its
    // last file keeps its row, with a size of 0.
    setUpdatesEnabled(false);
    SortKeepingStates([this] {
        // The files are already out of their folders, so summing again yields the reduced sizes.
        // It comes before the sort so that cells read afterwards show sizes matching the new
        // order.
        SumRows();
        SortDirRankItems(m_Folders, GetSortState());
    });
    InvalidateColumnWidths();
    setUpdatesEnabled(true);
    NotifyStatusPanes();
}

// --- Selection ---

void CDirRnkInfoView::OnOdStateChanged(int first, int last, bool selected) {
    // The range includes both ends: selecting rows 2 to 4 with sizes 10, 20 and 5 adds 35, and
    // deselecting them takes 35 off. The subtraction stops at 0, as the sum is unsigned.
    uint64_t sum = 0;
    for (int row = first; row <= last; ++row)
        if (const CItemFolder* folder = RowFolder(row))
            sum += OwnSize(folder);
    if (selected)
        m_SelectedSize += sum;
    else
        m_SelectedSize -= std::min(m_SelectedSize, sum);
    NotifyStatusPanes();
}

// Qt reports selection and focus separately, and FollowSelection needs a row that has both. Both
// hooks therefore call it, and whichever comes last sees the final state; the lower list may be
// asked for the same folder twice.
void CDirRnkInfoView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    CBaseInfoView::selectionChanged(selected, deselected);
    FollowSelection();
}

void CDirRnkInfoView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    CBaseInfoView::currentChanged(current, previous);
    FollowSelection();
}

// With several rows selected, the focused one alone decides what the lower list shows.
void CDirRnkInfoView::FollowSelection() {
    // Clearing the selection leaves the lower list as it is.
    if (CItemFolder* folder = RowFolder(GetFocusedSelectedRow()); folder && m_Lower && !IsDetached())
        m_Lower->ShowFolderFiles(folder);
}

QString CDirRnkInfoView::GetSelectedSizeText() const {
    return FormatSizeWithUnit(m_SizeUnit, m_Grouping, m_SelectedSize);
}

bool CDirRnkInfoView::OnSettingsChanged() {
    // The same zero-based index with which OnInitialUpdate picks the bar's frame and fill colours;
    // the two have to stay equal.
    return ApplyListOptions(4);
}

// --- Columns and cells ---

void CDirRnkInfoView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_DIR_RNK), ColumnAlignment);
}

bool CDirRnkInfoView::IsDateColumn(int id) const {
    return id == COL_DIRRNK_MODIFIED || id == COL_DIRRNK_CREATED || id == COL_DIRRNK_ACCESSED;
}

bool CDirRnkInfoView::IsPathColumn(int columnId) const {
    return columnId == COL_DIRRNK_NAME;
}

void CDirRnkInfoView::EditColumns() {
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FOLDER_COLUMNS);
}

bool CDirRnkInfoView::Sort() {
    // Only the row order changes here: m_Sums is keyed by folder and m_Total does not depend on
    // the order, so neither is recomputed.
    SortKeepingStates([this] { SortDirRankItems(m_Folders, GetSortState()); });
    return true;
}

void CDirRnkInfoView::GetCellData(int row, int id, CListCell& cell) const {
    cell.kind = CListCell::Empty;
    CItemFolder* folder = RowFolder(row);
    if (!folder)
        return;
    const CItemFolder& f = *folder;
    const auto sums = m_Sums.find(folder);
    // One lookup serves both size columns. A folder missing from the map gets default sums, so
    // painting never adds an entry as operator[] would.
    const CSums own = sums == m_Sums.end() ? CSums{} : sums->second;
    cell.kind = CListCell::Text;
    switch (id) {
    case COL_DIRRNK_NAME:
        cell.icon = GetFolderRowIcon(*folder);
        cell.text = f.GetFullPath();
        break;
    case COL_DIRRNK_GRAPH:
        cell.kind = CListCell::Bar;
        // The bar and the percent text both come from Share, so they cannot disagree.
        cell.percent = Share(folder);
        break;
    case COL_DIRRNK_PERCENT:
        cell.kind = CListCell::TextRight;
        cell.text = FormatShare(Share(folder)) + QStringLiteral(" %");
        break;
    case COL_DIRRNK_SIZE:
    case COL_DIRRNK_DISKSIZE:
        cell.kind = CListCell::TextRight;
        cell.text = FormatSize(m_SizeUnit, m_Grouping, id == COL_DIRRNK_SIZE ? own.size : own.diskSize);
        break;
    case COL_DIRRNK_FILES:
        cell.kind = CListCell::TextRight;
        // The count is read from the folder at each call, while the sizes come from m_Sums; after
        // a deletion the sizes are therefore right only once SumRows has run.
        cell.text = FormatCountU(m_Grouping, uint32_t(f.m_Files.size()));
        break;
    case COL_DIRRNK_MODIFIED:
        cell.text = GetLastWriteTimeText(f);
        break;
    case COL_DIRRNK_OWNER:
        cell.text = f.GetOwner();
        break;
    case COL_DIRRNK_CREATED:
        cell.text = GetCreationTimeText(f);
        break;
    case COL_DIRRNK_ACCESSED:
        cell.text = GetLastAccessTimeText(f);
        break;
    default:
        cell.kind = CListCell::Empty;
        break;
    }
}

// --- Tooltips, type-ahead ---

bool CDirRnkInfoView::HasToolTip(int columnId) const {
    return columnId == COL_DIRRNK_NAME;
}

QString CDirRnkInfoView::GetToolTipText(int row, int columnId) {
    const CItemFolder* folder = columnId == COL_DIRRNK_NAME ? RowFolder(row) : nullptr;
    // The free function is meant, hence the leading ::, and it is given this list's unit and digit
    // grouping so that the tip's sizes read like the cells'.
    return folder ? ::GetToolTipText(*folder, m_SizeUnit, m_Grouping) : QString();
}

int CDirRnkInfoView::OnFindItem(const QString& text, int start) {
    return FindRowFrom(int(m_Folders.size()), start, text, [&](int row) {
        // The full path is compared, ignoring case, because that is what the name column shows:
        // "/USR" finds "/usr/lib", while "lib" does not.
        return m_Folders[size_t(row)]->GetFullPath().startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Row commands ---

void CDirRnkInfoView::OpenInExplorer(int row) {
    const CItemFolder* folder = RowFolder(row);
    if (!folder)
        return;
    const QString path = folder->GetFullPath();
    // The message box is tied to a failed OpenExplorer, with the folder's path put in place of the
    // %s of the string table.
    if (!OpenExplorer(path, m_IniData->m_ExplorerTree, this))
        AfxMessageBox(LoadResString(IDS_FOLDER_NOT_FOUND).replace(QStringLiteral("%s"), path),
                      MB_OK | MB_ICONSTOP, this);
}

void CDirRnkInfoView::ShowInMainWindow(int row) {
    if (CItemFolder* folder = RowFolder(row); folder && m_FrameHost)
        m_FrameHost->ShowFolder(folder);
}

void CDirRnkInfoView::ShowProperties(int row) {
    if (CItemFolder* folder = RowFolder(row))
        m_FrameHost->ShowFolderProperties(folder, this);
}

void CDirRnkInfoView::OpenItem(int) {
    // The row is not needed: FollowSelection has already had the lower list show the focused
    // folder, so opening only moves the focus there. The message goes to the top-level window,
    // which knows both lists.
    SendWindowMessage(window(), UWM_FOCUS_LOWER_LIST, 0, 0);
}

void CDirRnkInfoView::OnCommandPrompt() {
    if (const CItemFolder* folder = RowFolder(GetFocusedSelectedRow()))
        OpenCommandPrompt(folder->GetFullPath(), this);
}

void CDirRnkInfoView::CopyName() {
    QStringList lines;
    for (const CItemFolder* folder : SelectedFolders())
        lines << folder->GetName();
    CopyLinesToClipboard(lines);
}

void CDirRnkInfoView::CopyFullPath() {
    QStringList lines;
    for (const CItemFolder* folder : SelectedFolders())
        lines << folder->GetFullPath();
    CopyLinesToClipboard(lines);
}

void CDirRnkInfoView::OnSizeUnitChanged(unsigned id) {
    // The command id is passed on so that the lower list switches to the same unit; otherwise the
    // two lists would show sizes in different units.
    if (m_Lower)
        m_Lower->SetSizeUnitCommand(id);
}

void CDirRnkInfoView::GetTool(unsigned id, QString& command, QString& options) const {
    // Turns the command id into an index from 0: ID_EXTTOOL_FIRST itself reads the first folder
    // tool. An index past the end yields an empty command and empty options.
    const int tool = int(id - ID_EXTTOOL_FIRST);
    command = m_IniData->m_ToolFolderCommand.value(tool);
    options = m_IniData->m_ToolFolderOption.value(tool);
}

// The disk is asked for each selected folder, and vanished ones are dropped, so a caller must be
// ready for an empty list even when rows are selected.
QStringList CDirRnkInfoView::SelectedPaths() const {
    QStringList paths;
    for (const CItemFolder* folder : SelectedFolders())
        if (platform::PathEntryExists(folder->GetFullPathBytes()))
            paths << folder->GetFullPath();
    return paths;
}

void CDirRnkInfoView::ShowContextMenu(const QPoint& globalPos) {
    TrackFolderListMenu(this, IDR_POPUP_DIRRNK, 0, globalPos);
}

// --- Drag ---

bool CDirRnkInfoView::CanDrag() {
    const std::vector<CItemFolder*> selected = SelectedFolders();
    // One selected folder with files of its own is enough. Files in subfolders do not count, as
    // they are not part of this ranking's sizes.
    return std::any_of(selected.begin(), selected.end(),
                       [](const CItemFolder* f) { return !f->m_Files.empty(); });
}

// Only the second list is filled; the unnamed parameters stay as the caller passed them. Of three
// selected folders holding 4, 0 and 2 files, two are added.
void CDirRnkInfoView::GetDragData(std::vector<CItemFolder*>&, std::vector<CItemFolder*>& folderFiles,
                                  std::vector<CItemFile*>&) {
    // The folders stand for their own files only.
    for (CItemFolder* folder : SelectedFolders())
        if (!folder->m_Files.empty())
            folderFiles.push_back(folder);
}

// The ranked folders stand for their own files, as a drag carries them.
void CDirRnkInfoView::OnAddToCapacity() {
    std::vector<CItemFolder*> folders, folderFiles;
    std::vector<CItemFile*> files;
    // GetDragData is called directly, so the capacity estimate receives exactly what a drag would
    // carry. The other two vectors only satisfy its signature and stay empty.
    GetDragData(folders, folderFiles, files);
    if (m_FrameHost)
        m_FrameHost->AddFoldersToCapacity({}, folderFiles);
}

// --- Exports ---

bool CDirRnkInfoView::CanExportText() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3TDirRnk);
}

bool CDirRnkInfoView::ExportText(QString& path) {
    // The rows go out as they stand in m_Folders, so the text follows the current sort order.
    return RunTextExport(
        this, m_IniData, m_IniData->m_TEXTDIRRNK, path,
        [this, &path](CText& text, int kind) { return text.ExportDirRnk(m_Folders, path, kind); });
}

bool CDirRnkInfoView::CanExportExcel() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3DirRnk);
}

bool CDirRnkInfoView::ExportExcel(QString& path) {
    return RunExcelExport(this, m_IniData, m_IniData->m_EXCELDIRRNK, path, [this, &path](CExcel& excel) {
        // Unlike the text export, this one also receives m_Total, the same base from which Share
        // computes the list's percentages.
        return excel.ExportDirRnk(m_Folders, path, m_Total);
    });
}
