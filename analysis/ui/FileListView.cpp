/*
 * Keeps pointers to the analysis's files as the rows of a list and answers the list base by row
 * number. SetFiles, Clear and RemoveFiles change the rows, SortRows orders them, and GetCellData
 * formats a cell when asked. The list does not own the files, and a row's state byte lies in the
 * file itself, so it follows the file when the order changes. The total and the selected size are
 * running sums, corrected as rows leave or change state. Row commands go through RowFile or
 * SelectedFiles, which cope with a row number outside the list.
 */
#include "analysis/ui/FileListView.h"

#include "analysis/AnalysisListOrder.h"
#include "analysis/ui/ListExports.h"
#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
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

constexpr unsigned IDS_FILE_NOT_FOUND = 321; // "指定されたファイル(%s)が存在しません。"

Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_FILEX_GRAPH)
        return Qt::AlignHCenter;
    // One range test covers the numeric columns, so it depends on the order of the ids: a new id
    // placed between these two would be right-aligned as well.
    if (id >= COL_FILEX_PERCENT && id <= COL_FILEX_DISKSIZE)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

bool FileExists(const CItemFile& file) {
    return platform::PathEntryExists(file.GetFullPathBytes());
}

// The path goes in by plain replacement, not by printf formatting, so percent signs in a file name
// stay as they are.
void ReportMissing(QWidget* owner, const QString& path) {
    AfxMessageBox(LoadResString(IDS_FILE_NOT_FOUND).replace(QStringLiteral("%s"), path), MB_OK | MB_ICONSTOP,
                  owner);
}

} // namespace

CListBinding FileXBinding(CColumnInfo* record, int* sortColumn, int* sortAsc, int* sizeUnit) {
    // The binding carries pointers to the settings, not their values, so what they point at has to
    // outlive its use.
    return {.columns = record,
            .sortColumn = sortColumn,
            .sortAscending = sortAsc,
            .sizeUnit = sizeUnit,
            .columnCount = COL_FILEX_COUNT,
            .graphColumn = COL_FILEX_GRAPH,
            .sizeColumn = COL_FILEX_SIZE,
            .diskSizeColumn = COL_FILEX_DISKSIZE};
}

CFileListView::CFileListView(QWidget* parent, CIniData* settings) : CBaseInfoView(parent, settings) {
    // Binds the columns without any settings. A derived constructor runs after this one and can
    // bind again with its own record and sort keys, as the extension list does.
    Bind(FileXBinding());
    MapCommand(ID_TOOL_ADD_TO_CAPACITY, this, &CFileListView::OnAddFilesToCapacity);
    MapUpdateUI(ID_TOOL_ADD_TO_CAPACITY, this, &CFileListView::OnUpdateAddFilesToCapacity);
    MapProperties();
}

CFileListView::~CFileListView() {
    // The files may be freed already: no row reads them from here on.
    m_Files.clear();
}

void CFileListView::OnInitialUpdate() {
    // The derived list must have set m_BarIndex by now, as it picks the colours below: 2 takes the
    // third frame and fill colour.
    m_Grouping = m_IniData->m_FigureEnd;
    m_DefIcon = m_IniData->m_DefIcon;
    m_BarFrame = m_IniData->m_ColFrame[size_t(m_BarIndex)];
    m_BarFill = m_IniData->m_ColGraph[size_t(m_BarIndex)];
    CBaseInfoView::OnInitialUpdate();
}

// --- Rows ---

CItemFile* CFileListView::RowFile(int row) const {
    // Callers rely on the null for -1 and for a row past the end: with 5 files, rows 0 to 4 give a
    // file and row 5 gives null.
    return row >= 0 && row < int(m_Files.size()) ? m_Files[size_t(row)] : nullptr;
}

// Searches from the first row on, so the cost grows with the list; -1 means the file is not
// listed.
int CFileListView::FileRow(const CItemFile* file) const {
    const auto it = std::find(m_Files.begin(), m_Files.end(), file);
    return it == m_Files.end() ? -1 : int(it - m_Files.begin());
}

std::vector<CItemFile*> CFileListView::SelectedFiles() const {
    std::vector<CItemFile*> files;
    for (int row : GetSelectedRows())
        if (CItemFile* file = RowFile(row))
            files.push_back(file);
    return files;
}

uint8_t* CFileListView::GetRowStateSlot(int row) {
    CItemFile* file = RowFile(row);
    return file ? &file->m_ListState : nullptr;
}

// Takes the vector over. Spare room is accepted up to an eighth of the rows plus 64 entries: with
// 1000 files a capacity of 1189 stays, while a larger one is asked to shrink. The rows are sorted
// before SetItemCount announces them, so the list starts out in its final order.
void CFileListView::SetFiles(std::vector<CItemFile*> files, uint64_t total) {
    // The old rows go before m_Files is replaced, so that no old row number is looked up among the
    // new files.
    ResetRows(0);
    m_Files = std::move(files);
    // A list gathered file by file holds up to twice the room it needs.
    if (m_Files.capacity() > m_Files.size() + m_Files.size() / 8 + 64)
        m_Files.shrink_to_fit();
    m_TotalSize = total;
    m_SelectedSize = 0;
    SortRows();
    SetItemCount(int(m_Files.size()));
    InvalidateColumnWidths();
    scrollToTop();
    NotifyStatusPanes();
}

void CFileListView::Clear() {
    ResetRows(0);
    m_Files.clear();
    m_TotalSize = 0;
    m_SelectedSize = 0;
    NotifyStatusPanes();
}

void CFileListView::Detach() {
    CBaseInfoView::Detach();
    m_Files.clear();
    m_TotalSize = 0;
    m_SelectedSize = 0;
}

// The deleted files must still exist during this call, as their sizes and states are read here.
void CFileListView::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    if (files.empty() || m_Files.empty())
        return;
    setUpdatesEnabled(false);
    // Has to come before the erase: the selection bit is read from each file's state below, and
    // the row numbers shift once rows leave.
    SaveRowStates();
    const size_t before = m_Files.size();
    // The predicate also corrects the sums, which works because std::erase_if calls it exactly
    // once for each row.
    std::erase_if(m_Files, [this, &files](const CItemFile* f) {
        if (!files.count(f))
            return false;
        // The sums are unsigned, so the subtraction is capped: taking 150 from 100 leaves 0 and
        // does not wrap to a huge number.
        m_TotalSize -= std::min(m_TotalSize, f->m_Size);
        // Bit 2 of the state marks a selected row; the other files never counted towards the
        // selected size.
        if (f->m_ListState & 2)
            m_SelectedSize -= std::min(m_SelectedSize, f->m_Size);
        return true;
    });
    // When none of the deleted files was listed, the rows and the column widths are left alone.
    if (m_Files.size() != before) {
        ResetRows(int(m_Files.size()));
        RestoreRowStates();
        InvalidateColumnWidths();
        NotifyStatusPanes();
    }
    setUpdatesEnabled(true);
}

// --- Selection ---

void CFileListView::OnOdStateChanged(int first, int last, bool selected) {
    // Both ends of the range count, so 2 to 4 covers three rows. The sizes are added up first so
    // that the status panes are told once per range and not once per row.
    uint64_t sum = 0;
    for (int row = first; row <= last; ++row)
        if (const CItemFile* file = RowFile(row))
            sum += file->m_Size;
    if (selected)
        m_SelectedSize += sum;
    else
        m_SelectedSize -= std::min(m_SelectedSize, sum);
    NotifyStatusPanes();
}

QString CFileListView::GetSelectedSizeText() const {
    return FormatSizeWithUnit(m_SizeUnit, m_Grouping, m_SelectedSize);
}

// --- Settings ---

bool CFileListView::OnSettingsChanged() {
    // Both checks run whatever the first one finds; returning early on a changed list option would
    // leave the new icon setting unapplied.
    bool changed = ApplyListOptions(m_BarIndex);
    if (m_IniData->m_DefIcon != m_DefIcon) {
        m_DefIcon = m_IniData->m_DefIcon;
        changed = true;
    }
    return changed;
}

// --- Columns and cells ---

void CFileListView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_RNK), ColumnAlignment);
}

bool CFileListView::IsDateColumn(int id) const {
    return id == COL_FILEX_MODIFIED || id == COL_FILEX_CREATED || id == COL_FILEX_ACCESSED;
}

bool CFileListView::IsPathColumn(int columnId) const {
    return columnId == COL_FILEX_FOLDER;
}

void CFileListView::EditColumns() {
    // The command goes through the router, so without one for this window nothing happens.
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FILE_COLUMNS);
}

void CFileListView::SortRows() {
    SortFileXItems(m_Files, GetSortState());
}

bool CFileListView::Sort() {
    // The lambda calls the virtual SortRows, so a derived list with an order of its own keeps its
    // states here too. SetFiles calls SortRows directly because its rows are new and have no
    // states to keep.
    SortKeepingStates([this] { SortRows(); });
    return true;
}

double CFileListView::Share(const CItemFile& file) const {
    return SharePercent(file.m_Size, m_TotalSize);
}

QString CFileListView::ShareText(const CItemFile& file) const {
    return FormatShare(Share(file)) + QStringLiteral(" %");
}

void FileDetailCell(const CItemFile& f, int id, CListCell& cell) {
    // Text is assumed first, and the default case takes it back, so a caller may pass any column
    // id.
    cell.kind = CListCell::Text;
    switch (id) {
    case COL_FILEX_FOLDER:
        cell.text = f.GetFolderPath();
        break;
    case COL_FILEX_MODIFIED:
        cell.text = GetLastWriteTimeText(f);
        break;
    case COL_FILEX_ATTRIBUTE:
        cell.text = GetAttributeText(f);
        break;
    case COL_FILEX_OWNER:
        cell.text = f.GetOwner();
        break;
    case COL_FILEX_CREATED:
        cell.text = GetCreationTimeText(f);
        break;
    case COL_FILEX_ACCESSED:
        cell.text = GetLastAccessTimeText(f);
        break;
    default:
        cell.kind = CListCell::Empty;
        break;
    }
}

void CFileListView::GetCellData(int row, int id, CListCell& cell) const {
    // Set before the row is looked up, so that a row outside the list leaves an empty cell.
    cell.kind = CListCell::Empty;
    const CItemFile* file = RowFile(row);
    if (!file)
        return;
    const CItemFile& f = *file;
    cell.kind = CListCell::Text;
    switch (id) {
    case COL_FILEX_NAME:
        cell.icon = GetFileRowIcon(f, m_DefIcon != 0);
        cell.text = f.GetName();
        break;
    case COL_FILEX_GRAPH:
        cell.kind = CListCell::Bar;
        cell.percent = Share(f);
        cell.text = ShareText(f); // its value text, as the % column
        break;
    case COL_FILEX_PERCENT:
        cell.kind = CListCell::TextRight;
        cell.text = ShareText(f);
        break;
    case COL_FILEX_SIZE:
    case COL_FILEX_DISKSIZE:
        cell.kind = CListCell::TextRight;
        cell.text = FormatSize(m_SizeUnit, m_Grouping, id == COL_FILEX_SIZE ? f.m_Size : f.m_DiskSize);
        break;
    default:
        // Takes the remaining columns and sets the kind back to Empty for an id it does not know.
        FileDetailCell(f, id, cell);
        break;
    }
}

QString CFileListView::GetCopyText(int row, int id) const {
    const CItemFile* file = RowFile(row);
    // The list shows the bare name, but the copy gives the full path when the setting asks for it.
    if (file && id == COL_FILEX_NAME)
        return m_IniData->m_CopyFullPath ? file->GetFullPath() : file->GetName();
    return CBaseInfoView::GetCopyText(row, id);
}

// --- Tooltips, type-ahead ---

bool CFileListView::HasToolTip(int columnId) const {
    return columnId == COL_FILEX_NAME;
}

QString CFileListView::GetToolTipText(int row, int columnId) {
    const CItemFile* file = columnId == COL_FILEX_NAME ? RowFile(row) : nullptr;
    // The leading :: is needed, since the member of the same name hides the free function.
    return file ? ::GetToolTipText(*file, m_SizeUnit, m_Grouping) : QString();
}

int CFileListView::OnFindItem(const QString& text, int start) {
    // Matches the start of the name without regard to case: "re" finds "Report.txt" but not "My
    // report.txt".
    return FindRowFrom(int(m_Files.size()), start, text, [&](int row) {
        return m_Files[size_t(row)]->GetName().startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Row commands ---

void CFileListView::Open(int row) {
    const CItemFile* file = RowFile(row);
    if (!file)
        return;
    const QString path = file->GetFullPath();
    // The file may have gone since the analysis, so it is looked up on disk first and a missing
    // one is reported here instead of being passed to the desktop.
    if (FileExists(*file))
        OpenWithDesktop(path, this);
    else
        ReportMissing(this, path);
}

void CFileListView::OpenInExplorer(int row) {
    const CItemFile* file = RowFile(row);
    if (!file)
        return;
    const QString path = file->GetFullPath();
    // No check beforehand as in Open: a failed call is itself reported as a missing file.
    if (!OpenExplorerSelect(path, m_IniData->m_ExplorerTree))
        ReportMissing(this, path);
}

void CFileListView::ShowInMainWindow(int row) {
    if (CItemFile* file = RowFile(row); file && m_FrameHost)
        m_FrameHost->ShowFile(file);
}

void CFileListView::ShowProperties(int row) {
    if (CItemFile* file = RowFile(row))
        m_FrameHost->ShowFileProperties(file, this);
}

void CFileListView::OpenItem(int row) {
    // Activating a row leads to the main window; opening the file itself is the separate Open.
    ShowInMainWindow(row);
}

void CFileListView::CopyName() {
    QStringList lines;
    for (const CItemFile* file : SelectedFiles())
        lines << file->GetName();
    CopyLinesToClipboard(lines);
}

void CFileListView::CopyFullPath() {
    QStringList lines;
    for (const CItemFile* file : SelectedFiles())
        lines << file->GetFullPath();
    CopyLinesToClipboard(lines);
}

// Files that no longer exist are left out, so the result can be shorter than the selection: three
// selected files with one gone give two paths.
QStringList CFileListView::SelectedPaths() const {
    QStringList paths;
    for (const CItemFile* file : SelectedFiles())
        if (FileExists(*file))
            paths << file->GetFullPath();
    return paths;
}

void CFileListView::GetDragData(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                                std::vector<CItemFile*>& files) {
    const std::vector<CItemFile*> selected = SelectedFiles();
    // Appends, so entries already in the caller's vector stay. The folder vectors are not touched,
    // as the rows are files only.
    files.insert(files.end(), selected.begin(), selected.end());
}

void CFileListView::OnUpdateAddFilesToCapacity(CCmdUI* ui) {
    ui->Enable(GetSelectedCount() > 0 && m_FrameHost &&
               m_FrameHost->CanOpenAnalysisWindow(ANALYSIS_CAPACITY));
}

void CFileListView::OnAddFilesToCapacity() {
    if (m_FrameHost)
        m_FrameHost->AddFilesToCapacity(SelectedFiles());
}

void CFileListView::ShowContextMenu(const QPoint& globalPos) {
    TrackInfoContextMenu(IDR_POPUP_RANK, ID_ITEM_SHOW_IN_MAIN, globalPos);
}

// --- Text export ---

bool CFileListView::CanExportText() const {
    return m_TextColumns && AnyExportColumnEnabled(*m_TextColumns);
}

bool CFileListView::ExportText(QString& path) {
    // A list without a text export leaves these null, and the export then reports failure without
    // starting.
    if (!m_TextExport || !m_TextFolder)
        return false;
    // The path is captured by reference, so a change made to it by RunTextExport reaches the
    // export. m_Files goes out in display order, whatever is selected.
    return RunTextExport(this, m_IniData, *m_TextFolder, path, [this, &path](CText& text, int kind) {
        return (text.*m_TextExport)(m_Files, path, kind);
    });
}

// --- Spreadsheet export ---

bool CFileListView::CanExportExcel() const {
    return m_ExcelColumns && AnyExportColumnEnabled(*m_ExcelColumns);
}

bool CFileListView::ExportExcel(QString& path) {
    // An empty std::function tests false, so a list that never set a spreadsheet operation stops
    // here.
    if (!m_ExcelExport || !m_ExcelFolder)
        return false;
    return RunExcelExport(this, m_IniData, *m_ExcelFolder, path,
                          [this, &path](CExcel& excel) { return m_ExcelExport(excel, m_Files, path); });
}
