// CFileInfoView: rows, cells, sorting, selection and the frame's entry points.
// The commands and the context menu are in FileInfoViewCommands.cpp.
#include "views/FileInfoView.h"

#include "framework/CommandRouter.h"
#include "framework/OwnerDataListModel.h"
#include "framework/UserMessages.h"
#include "model/ColumnInfo.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "res/CommandIds.h"
#include "views/ColumnSets.h"
#include "views/ListIcons.h"
#include "views/MainListOrder.h"

#include <QApplication>
#include <algorithm>

namespace {

// The graph is tested first, then the right-aligned columns as one range of IDs: a column ID
// placed between percent and disk size becomes right-aligned without a change here.
Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_FILE_GRAPH)
        return Qt::AlignHCenter;
    if (id >= COL_FILE_PERCENT && id <= COL_FILE_DISKSIZE)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace

CFileInfoView::CFileInfoView(QWidget* parent, CIniData* settings) : CBaseDirFileView(parent, settings) {
    setObjectName(QStringLiteral("CFileInfoView"));
    // Without settings from the caller the view owns a default set. This has to come before Bind,
    // which is given pointers into m_IniData, and m_OwnSettings keeps them valid for as long as
    // the view needs them.
    if (!m_IniData) {
        m_OwnSettings = std::make_unique<CIniData>(nullptr);
        m_OwnSettings->SetDefaults();
        m_IniData = m_OwnSettings.get();
    }
    Bind({.columns = &m_IniData->m_ListFileColumnInfo,
          .sortColumn = &m_IniData->m_ListFileSortColumn,
          .sortAscending = &m_IniData->m_ListFileSortAsc,
          .columnCount = COL_FILE_COUNT,
          .graphColumn = COL_FILE_GRAPH,
          .sizeColumn = COL_FILE_SIZE,
          .diskSizeColumn = COL_FILE_DISKSIZE});
    MapCommands();
}

CFileInfoView::~CFileInfoView() {
    // The files may be freed already: no row reads them from here on.
    m_Folder = nullptr;
    // With this null, RowFile returns null for every row, and the methods that go through it, such
    // as GetRowStateSlot, touch no file.
    m_Files = nullptr;
}

void CFileInfoView::OnInitialUpdate() {
    // A copy of the setting, so that ApplyOptions can tell whether it has changed since.
    m_DefIcon = m_IniData->m_DefIcon;
    m_BarFrame = m_IniData->m_ColFrame[1];
    m_BarFill = m_IniData->m_ColGraph[1];
    m_PercentBase = m_IniData->m_PerDisp;
    CBaseDirFileView::OnInitialUpdate();
}

// --- Rows ---

CItemFile* CFileInfoView::RowFile(int row) const {
    // Null for no folder as well as for a row out of range; callers test the result instead of the
    // row.
    if (!m_Files || row < 0 || row >= int(m_Files->size()))
        return nullptr;
    return (*m_Files)[size_t(row)];
}

int CFileInfoView::FileRow(const CItemFile* file) const {
    if (!m_Files || !file)
        return -1;
    // A linear search that compares pointers and never reads the file looked for, so a file not in
    // this folder simply gives -1.
    const auto it = std::find(m_Files->begin(), m_Files->end(), file);
    return it == m_Files->end() ? -1 : int(it - m_Files->begin());
}

uint8_t* CFileInfoView::GetRowStateSlot(int row) {
    CItemFile* file = RowFile(row);
    // The row state is kept in the file, not by row number, so it moves along when sorting
    // reorders m_Files.
    return file ? &file->m_ListState : nullptr;
}

// --- Showing a folder ---

void CFileInfoView::SetFolder(CItemFolder* folder) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The old rows are dropped before m_Files changes, and the new count is set only after
    // sorting, so no row number is carried from one folder to the next.
    ResetRows(0);
    m_Folder = folder;
    // Points at the folder's own vector, not at a copy: the sort below reorders the folder's files
    // themselves.
    m_Files = folder ? &folder->m_Files : nullptr;
    m_SelectedSize = 0;
    m_FilesSize = folder ? GetFilesSize(*folder) : 0;
    // Sent when both totals already belong to the new folder: nothing selected, and the sum of its
    // files.
    SendWindowMessage(window(), UWM_UPDATE_STATUS_PANES, 2, 0);
    if (folder) {
        SortFileItems(folder->m_Files, GetSortState());
    }
    SetItemCount(m_Files ? int(m_Files->size()) : 0);
    scrollToTop();
    QApplication::restoreOverrideCursor();
}

void CFileInfoView::DeleteAllItems() {
    // Unlike in SetFolder, the pointers go first, so that nothing done while the rows are reset
    // can reach a file through RowFile.
    m_Folder = nullptr;
    m_Files = nullptr;
    ResetRows(0);
    m_SelectedSize = 0;
    m_FilesSize = 0;
}

void CFileInfoView::SelectFile(CItemFile* file) {
    // A null file, or one not shown here, passes row -1 on.
    SelectRow(FileRow(file));
}

// --- Options ---

void CFileInfoView::ApplyOptions() {
    // Changes are gathered in one flag, so several changed options cost one redraw.
    bool changed = ApplyListOptions(1);
    if (m_IniData->m_DefIcon != m_DefIcon) {
        m_DefIcon = m_IniData->m_DefIcon;
        changed = true;
    }
    if (changed)
        RedrawItems();
}

// --- Selection ---

void CFileInfoView::UpdateSelectedSize() {
    // Added up anew from the whole selection each time, so it cannot drift from what is selected;
    // selecting files of 100 and 250 bytes gives 350.
    uint64_t size = 0;
    for (int row : GetSelectedRows())
        if (const CItemFile* file = RowFile(row))
            size += file->m_Size;
    m_SelectedSize = size;
    SendWindowMessage(window(), UWM_UPDATE_STATUS_PANES, 2, 0);
}

void CFileInfoView::OnOdStateChanged(int, int, bool) {
    // Selection changes during a deletion are skipped, so the sizes of files being deleted are not
    // read for the sum.
    if (!m_Deleting)
        UpdateSelectedSize();
}

// --- Sorting ---

bool CFileInfoView::Sort() {
    if (!m_Folder)
        return false;
    // The reordering is handed over as a function, so that the base class can act both before and
    // after it.
    SortKeepingStates([this] { SortFileItems(m_Folder->m_Files, GetSortState()); });
    return true;
}

// --- Columns ---

void CFileInfoView::InsertColumns() {
    InsertRecordColumns(COLSET_FILE, ColumnAlignment);
}

bool CFileInfoView::IsDateColumn(int id) const {
    return id == COL_FILE_MODIFIED || id == COL_FILE_CREATED || id == COL_FILE_ACCESSED;
}

void CFileInfoView::EditColumns() {
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FILE_COLUMNS);
}

bool CFileInfoView::SetImageList() {
    return true; // the icons come from the program's own image list (views/ListIcons.h)
}

void CFileInfoView::GetCellData(int row, int id, CListCell& cell) const {
    // Set before the row is looked up, so a row without a file gives an empty cell and not what
    // the caller's cell held before.
    cell.kind = CListCell::Empty;
    const CItemFile* file = RowFile(row);
    if (!file)
        return;
    const CItemFile& f = *file;
    // The default for the columns below; the cases that need a bar or right-aligned text replace
    // it.
    cell.kind = CListCell::Text;
    switch (id) {
    case COL_FILE_NAME:
        cell.icon = GetFileRowIcon(f, m_DefIcon != 0);
        cell.text = f.GetName();
        break;
    case COL_FILE_GRAPH:
        cell.kind = CListCell::Bar;
        // Drawn from the same base and total as the percent column, so bar and number agree.
        cell.percent = GetPercent(f, m_PercentBase, m_FilesSize);
        break;
    case COL_FILE_PERCENT:
        cell.kind = CListCell::TextRight;
        cell.text = GetPercentText(f, m_PercentBase, m_FilesSize);
        break;
    case COL_FILE_SIZE:
    case COL_FILE_DISKSIZE:
        cell.kind = CListCell::TextRight;
        cell.text = FormatSize(m_SizeUnit, m_Grouping, id == COL_FILE_SIZE ? f.m_Size : f.m_DiskSize);
        break;
    case COL_FILE_MODIFIED:
        cell.text = GetLastWriteTimeText(f);
        break;
    case COL_FILE_ATTRIBUTE:
        cell.text = GetAttributeText(f);
        break;
    case COL_FILE_OWNER:
        cell.text = f.GetOwner();
        break;
    case COL_FILE_CREATED:
        cell.text = GetCreationTimeText(f);
        break;
    case COL_FILE_ACCESSED:
        cell.text = GetLastAccessTimeText(f);
        break;
    default:
        cell.kind = CListCell::Empty;
        break;
    }
}

QString CFileInfoView::GetCopyText(int row, int id) const {
    const CItemFile* file = RowFile(row);
    // Only the name column differs from the displayed text, and only when full paths are to be
    // copied.
    if (file && id == COL_FILE_NAME)
        return m_IniData->m_CopyFullPath ? file->GetFullPath() : file->GetName();
    return CBaseDirFileView::GetCopyText(row, id);
}

// --- Tooltips, type-ahead, drag ---

QString CFileInfoView::GetToolTipText(int row, int) {
    const CItemFile* file = RowFile(row);
    // The leading :: is needed: inside the class the member of the same name hides the global
    // function.
    return file ? ::GetToolTipText(*file, m_SizeUnit, m_Grouping) : QString();
}

int CFileInfoView::OnFindItem(const QString& text, int start) {
    // With no folder the count is 0. The function given here uses m_Files without a test, so it
    // relies on being asked only for rows below that count.
    return FindRowFrom(m_Files ? int(m_Files->size()) : 0, start, text, [&](int row) {
        return (*m_Files)[size_t(row)]->GetName().startsWith(text, Qt::CaseInsensitive);
    });
}

void CFileInfoView::GetDragData(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                                std::vector<CItemFile*>& files) {
    // This list holds files only, so the two folder lists are left as the caller passed them.
    files = SelectedFiles();
}

// --- Opening ---

void CFileInfoView::OnDblClk(int row) {
    // The first click made the row the focused one.
    if (GetFocusedSelectedRow() == row)
        OnItemOpen();
}

// A key press names no row, so the row test of OnDblClk has no counterpart here.
void CFileInfoView::OnReturn() {
    OnItemOpen();
}
