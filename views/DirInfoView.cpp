// CDirInfoView: rows, cells, sorting, selection and the frame's entry points.
// The commands and the context menu are in DirInfoViewCommands.cpp.
#include "views/DirInfoView.h"

#include "framework/CommandRouter.h"
#include "framework/OwnerDataListModel.h"
#include "framework/UserMessages.h"
#include "model/ColumnInfo.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "model/Units.h"
#include "res/CommandIds.h"
#include "views/ColumnSets.h"
#include "views/ListIcons.h"
#include "views/MainListOrder.h"

#include <QApplication>
#include <algorithm>

namespace {

// Display text only: type-ahead compares this row as "Files", without the brackets.
const QString kFilesLabel = QStringLiteral("<Files>");

// The header alignment of each column id.
Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_DIR_GRAPH)
        return Qt::AlignHCenter;
    // A range test, so it relies on the ids between these two being the numeric columns; an id
    // added inside the range becomes right-aligned too.
    if (id >= COL_DIR_PERCENT && id <= COL_DIR_ALLFOLDERS)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Direct counts are signed 32-bit, subtree counts unsigned 32-bit.
int32_t DirectCount(size_t n) {
    // Clamped before the cast, so that 3,000,000,000 entries would show as 2,147,483,647 and not
    // as a negative number.
    return int32_t(std::min<size_t>(n, size_t(INT32_MAX)));
}

} // namespace

CDirInfoView::CDirInfoView(QWidget* parent, CIniData* settings) : CBaseDirFileView(parent, settings) {
    setObjectName(QStringLiteral("CDirInfoView"));
    // Must come before Bind(), which is given addresses inside the settings object. The private
    // defaults live as long as the view, so m_IniData can be used without a null check everywhere
    // else.
    if (!m_IniData) {
        m_OwnSettings = std::make_unique<CIniData>(nullptr);
        m_OwnSettings->SetDefaults();
        m_IniData = m_OwnSettings.get();
    }
    Bind({.columns = &m_IniData->m_DirColumnInfo,
          .sortColumn = &m_IniData->m_DirSortColumn,
          .sortAscending = &m_IniData->m_DirSortAsc,
          .columnCount = COL_DIR_COUNT,
          .graphColumn = COL_DIR_GRAPH,
          .sizeColumn = COL_DIR_SIZE,
          .diskSizeColumn = COL_DIR_DISKSIZE});
    MapCommands();
}

CDirInfoView::~CDirInfoView() {
    // The folders may be freed already: no row reads them from here on.
    m_Folder = nullptr;
    m_SubFolders = nullptr;
}

void CDirInfoView::OnInitialUpdate() {
    // The view works from copies of these settings, taken before the base's initial update. A
    // later change of TotalLine reaches the rows only through ApplyOptions().
    m_BarFrame = m_IniData->m_ColFrame[0];
    m_BarFill = m_IniData->m_ColGraph[0];
    m_TotalLine = m_IniData->m_TotalLine ? 1 : 0;
    m_PercentBase = m_IniData->m_PerDisp;
    CBaseDirFileView::OnInitialUpdate();
}

// --- Rows ---

int CDirInfoView::GetRowCount() const {
    if (!m_Folder || !m_SubFolders)
        return 0;
    // Three subfolders with the own row on give 3 + 1 + 1 = 5 rows. A folder without subfolders
    // still has its "<Files>" row; without a folder there are no rows at all.
    return int(m_SubFolders->size()) + 1 + m_TotalLine;
}

// The one place that knows the row layout. With the own row on and three subfolders, row 0 gives
// ROW_CURRENT_FOLDER, rows 1 to 3 give 0 to 2, row 4 ROW_FILES and row 5 ROW_NONE. Any result
// other than ROW_NONE also proves that m_Folder and m_SubFolders are set, which the callers rely
// on when they dereference them.
int CDirInfoView::RowToIndex(int row) const {
    if (!m_Folder || !m_SubFolders || row < 0)
        return ROW_NONE;
    const int n = int(m_SubFolders->size());
    if (m_TotalLine) {
        if (row == 0)
            return ROW_CURRENT_FOLDER;
        --row;
    }
    if (row < n)
        return row;
    return row == n ? ROW_FILES : ROW_NONE;
}

CItemFolder* CDirInfoView::RowFolder(int row) const {
    const int index = RowToIndex(row);
    if (index == ROW_NONE)
        return nullptr;
    // Both special rows yield the shown folder, so a caller that must tell them apart has to look
    // at RowToIndex() as well.
    return index >= 0 ? (*m_SubFolders)[size_t(index)] : m_Folder;
}

int CDirInfoView::FolderRow(const CItemFolder* child) const {
    if (!m_SubFolders || !child)
        return -1;
    // Compares pointers and never reads through child. The row found holds only until the vector
    // is sorted or changed again.
    const auto it = std::find(m_SubFolders->begin(), m_SubFolders->end(), child);
    if (it == m_SubFolders->end())
        return -1;
    return int(it - m_SubFolders->begin()) + m_TotalLine;
}

void CDirInfoView::SetRowCount() {
    SetItemCount(GetRowCount());
}

// A subfolder's state lives in its node, so it travels with the folder when the vector is sorted.
// The shown folder's own m_ListState serves the "<Files>" row, which is why the own row needs a
// separate slot in the view.
uint8_t* CDirInfoView::GetRowStateSlot(int row) {
    const int index = RowToIndex(row);
    if (index == ROW_CURRENT_FOLDER)
        return &m_TotalRowState;
    if (index == ROW_FILES)
        return &m_Folder->m_ListState;
    return index >= 0 ? &(*m_SubFolders)[size_t(index)]->m_ListState : nullptr;
}

// --- Showing a folder ---

void CDirInfoView::SetFolder(CItemFolder* folder) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // The old rows go before the pointers change, so no row number of the previous folder is ever
    // looked up in the new vector.
    ResetRows(0);
    m_SelectedSize = 0;
    m_Folder = folder;
    m_SubFolders = folder ? &folder->m_Folders : nullptr;
    m_Frozen = nullptr;
    // Sent once the new folder and the zero selection are in place, so a handler that asks this
    // view reads the new state.
    SendWindowMessage(window(), UWM_UPDATE_STATUS_PANES, 1, 0);
    if (folder) {
        // Reorders the folder's own child vector, not a copy, so any index into it taken earlier
        // no longer names the same subfolder. Done before the row count is set, so the rows appear
        // already in order.
        SortFolderItems(folder->m_Folders, GetSortState());
    }
    SetRowCount();
    scrollToTop();
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void CDirInfoView::DeleteAllItems() {
    // Cleared first, so that anything asking for a row while the list is being reset finds none.
    // Unlike SetFolder(), this tells the frame nothing.
    m_Folder = nullptr;
    m_SubFolders = nullptr;
    m_Frozen = nullptr;
    ResetRows(0);
    m_SelectedSize = 0;
}

void CDirInfoView::PrepareRefresh(CItemFolder* folder) {
    // A folder that is not listed here is ignored, so m_Frozen can only name a subfolder's row,
    // never the shown folder itself.
    if (FolderRow(folder) >= 0)
        m_Frozen = folder;
}

void CDirInfoView::DeleteFocusedItem() {
    // The rows follow the vector again: the focused row is the one that went
    // when the count is one above it.
    const int row = GetFocusedSelectedRow();
    // Example: three subfolders plus both special rows make 5 items; once the frame has taken one
    // folder out, GetRowCount() gives 4, and 5 == 4 + 1 lets the focused row go. If the counts
    // already agree, the folder stayed and no row may be removed. The own row is excluded because
    // it never stands for a deleted subfolder.
    if (row >= 0 && RowToIndex(row) != ROW_CURRENT_FOLDER && GetItemCount() == GetRowCount() + 1)
        RemoveItem(row);
    // Brings the item count into line also when the vector changed by some other amount.
    SetRowCount();
    InvalidateColumnWidths();
    UpdateSelectedSize();
}

void CDirInfoView::SelectFolder(CItemFolder* child) {
    const int row = FolderRow(child);
    if (row < 0 || ListModel()->columnCount() == 0)
        return;
    // The special rows keep their state; every other subfolder row loses its own.
    QItemSelection selection;
    // The first and last rows are only candidates: with the own row off, row 0 is normally a
    // subfolder, and the RowToIndex() test drops it. Selected special rows join the same selection
    // because ClearAndSelect would otherwise clear them.
    for (int special : {0, GetRowCount() - 1})
        if (RowToIndex(special) < 0 && IsRowSelected(special))
            selection.select(ListModel()->index(special, 0), ListModel()->index(special, 0));
    selection.select(ListModel()->index(row, 0), ListModel()->index(row, 0));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the focus alone; the selection made above must survive it.
    selectionModel()->setCurrentIndex(ListModel()->index(row, 0), QItemSelectionModel::NoUpdate);
    scrollTo(ListModel()->index(row, 0));
}

int CDirInfoView::GetSelectedFolderCount() const {
    int count = 0;
    for (int row : GetSelectedRows())
        if (RowToIndex(row) >= 0)
            ++count;
    return count;
}

// --- Options ---

void CDirInfoView::ApplyOptions() {
    bool changed = ApplyListOptions(0);
    const int totalLine = m_IniData->m_TotalLine ? 1 : 0;
    // Turning the own row on or off moves every other row by one. States are therefore saved under
    // the old numbering, m_TotalLine is switched, and they are restored under the new one;
    // switching first would make GetRowStateSlot() pair rows with the wrong folders.
    if (totalLine != m_TotalLine) {
        // The subfolders keep their selection in their new rows; the own row
        // comes unselected, or goes.
        if (m_Folder)
            SaveRowStates();
        // Cleared after the save, which could otherwise bring back the state the own row had
        // before.
        m_TotalRowState = 0;
        m_TotalLine = totalLine;
        InvalidateColumnWidths();
        if (m_Folder) {
            if (totalLine)
                InsertItem(0);
            else
                RemoveItem(0);
            RestoreRowStates();
            UpdateSelectedSize();
        }
        changed = true;
    }
    if (changed)
        RedrawItems();
}

// --- Selection ---

uint64_t CDirInfoView::RowSize(int row) const {
    const int index = RowToIndex(row);
    if (index >= 0)
        return (*m_SubFolders)[size_t(index)]->m_Size.load(std::memory_order_relaxed);
    // The own row adds 0, so selecting everything does not count the folder on top of its parts:
    // subfolders of 10 and 20 bytes and 5 bytes of direct files give 35, not 70.
    return index == ROW_FILES ? GetFilesSize(*m_Folder) : 0;
}

void CDirInfoView::UpdateSelectedSize() {
    uint64_t size = 0;
    for (int row : GetSelectedRows())
        size += RowSize(row);
    m_SelectedSize = size;
    SendWindowMessage(window(), UWM_UPDATE_STATUS_PANES, 1, 0);
}

void CDirInfoView::OnOdStateChanged(int, int, bool) {
    // Counted from the rows selected now, so that a total changed meanwhile
    // (a delete, a re-analysis) never leaves a residue.
    UpdateSelectedSize();
}

// --- Sorting ---

bool CDirInfoView::Sort() {
    // Without a folder there is no vector to sort, and the caller is told that nothing was done.
    if (!m_Folder)
        return false;
    // Only the subfolder rows move: the own row stays first and "<Files>" last.
    SortKeepingStates([this] { SortFolderItems(m_Folder->m_Folders, GetSortState()); });
    return true;
}

// --- Columns ---

void CDirInfoView::InsertColumns() {
    InsertRecordColumns(COLSET_DIR, ColumnAlignment);
}

bool CDirInfoView::IsDateColumn(int id) const {
    return id == COL_DIR_MODIFIED || id == COL_DIR_CREATED || id == COL_DIR_ACCESSED;
}

void CDirInfoView::EditColumns() {
    // Goes through the command router, so the column dialog opens as it would from the menu; with
    // no router for this window nothing happens.
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FOLDER_COLUMNS);
}

bool CDirInfoView::SetImageList() {
    return true; // the icons come from the program's own image list (views/ListIcons.h)
}

void CDirInfoView::GetCellData(int row, int id, CListCell& cell) const {
    // Starts out empty, so that an unknown row, or a column the "<Files>" row does not fill,
    // paints blank.
    cell.kind = CListCell::Empty;
    const int index = RowToIndex(row);
    if (index == ROW_NONE)
        return;
    const CItemFolder& shown = *m_Folder;
    if (index == ROW_FILES) {
        // Only the columns that speak of the direct files; the rest stays empty.
        switch (id) {
        case COL_DIR_NAME:
            cell.kind = CListCell::Text;
            cell.icon = GetFilesRowIcon();
            cell.text = kFilesLabel;
            break;
        case COL_DIR_GRAPH:
            cell.kind = CListCell::Bar;
            cell.percent = GetFilesPercent(shown, m_PercentBase);
            break;
        case COL_DIR_PERCENT:
            cell.kind = CListCell::TextRight;
            cell.text = GetFilesPercentText(shown, m_PercentBase);
            break;
        case COL_DIR_SIZE:
        case COL_DIR_DISKSIZE:
            cell.kind = CListCell::TextRight;
            cell.text = FormatSize(m_SizeUnit, m_Grouping,
                                   id == COL_DIR_SIZE ? GetFilesSize(shown) : GetFilesDiskSize(shown));
            break;
        case COL_DIR_FILES:
            cell.kind = CListCell::TextRight;
            cell.text = FormatCount(m_Grouping, DirectCount(shown.m_Files.size()));
            break;
        default:
            break;
        }
        return;
    }
    const bool own = index == ROW_CURRENT_FOLDER;
    CItemFolder& f = own ? *m_Folder : *(*m_SubFolders)[size_t(index)];
    // While a worker rebuilds the folder, asking its vectors for their size would race with it.
    // The two direct counts are left blank then, and the totals, being atomic, are still shown.
    const bool frozen = IsFrozen(&f); // its child vectors are being rebuilt
    // The default for the numeric columns; text, bar and unknown columns override it below.
    cell.kind = CListCell::TextRight;
    switch (id) {
    case COL_DIR_NAME:
        cell.kind = CListCell::Text;
        cell.icon = own ? GetCurrentFolderRowIcon() : GetFolderRowIcon(f);
        cell.text = f.GetName();
        break;
    case COL_DIR_GRAPH:
        if (own) {
            cell.kind = CListCell::Empty;
        } else {
            cell.kind = CListCell::Bar;
            cell.percent = GetPercent(f, m_PercentBase);
        }
        break;
    case COL_DIR_PERCENT:
        // The own row has no share to show: a dash here, and no bar in the graph column.
        cell.text = own ? QStringLiteral("-") : GetPercentText(f, m_PercentBase);
        break;
    case COL_DIR_SIZE:
        cell.text = FormatSize(m_SizeUnit, m_Grouping, f.m_Size.load(std::memory_order_relaxed));
        break;
    case COL_DIR_DISKSIZE:
        cell.text = FormatSize(m_SizeUnit, m_Grouping, f.m_DiskSize.load(std::memory_order_relaxed));
        break;
    case COL_DIR_FILES:
        if (!frozen)
            cell.text = FormatCount(m_Grouping, DirectCount(f.m_Files.size()));
        break;
    case COL_DIR_ALLFILES:
        cell.text = FormatCountU(m_Grouping, f.m_FileCount.load(std::memory_order_relaxed));
        break;
    case COL_DIR_FOLDERS:
        if (!frozen)
            cell.text = FormatCount(m_Grouping, DirectCount(f.m_Folders.size()));
        break;
    case COL_DIR_ALLFOLDERS:
        // Unsigned, so that a count above 2,147,483,647 does not turn negative.
        cell.text = FormatCountU(m_Grouping, uint32_t(f.m_FolderCount.load(std::memory_order_relaxed)));
        break;
    case COL_DIR_MODIFIED:
        cell.kind = CListCell::Text;
        cell.text = GetLastWriteTimeText(f);
        break;
    case COL_DIR_OWNER:
        cell.kind = CListCell::Text;
        cell.text = f.GetOwner();
        break;
    case COL_DIR_CREATED:
        cell.kind = CListCell::Text;
        cell.text = GetCreationTimeText(f);
        break;
    case COL_DIR_ACCESSED:
        cell.kind = CListCell::Text;
        cell.text = GetLastAccessTimeText(f);
        break;
    default:
        cell.kind = CListCell::Empty;
        break;
    }
}

QString CDirInfoView::GetCopyText(int row, int id) const {
    const int index = RowToIndex(row);
    // The name is the one column whose copied text can differ from the cell's: the setting may ask
    // for the full path. "<Files>" is left to the base, as RowFolder() would give the shown
    // folder's name for it.
    if (id == COL_DIR_NAME && index != ROW_FILES && index != ROW_NONE) {
        const CItemFolder* f = RowFolder(row);
        return m_IniData->m_CopyFullPath ? f->GetFullPath() : f->GetName();
    }
    // A bar has no text, so this column copies the percentage that the bar stands for, and a dash
    // for the own row.
    if (id == COL_DIR_GRAPH) {
        if (index == ROW_CURRENT_FOLDER)
            return QStringLiteral("-");
        if (index == ROW_FILES)
            return GetFilesPercentText(*m_Folder, m_PercentBase);
        if (index >= 0)
            return GetPercentText(*RowFolder(row), m_PercentBase);
        return {};
    }
    return CBaseDirFileView::GetCopyText(row, id);
}

// --- Tooltips, type-ahead, drag ---

QString CDirInfoView::GetToolTipText(int row, int) {
    const int index = RowToIndex(row);
    if (index == ROW_NONE)
        return {};
    if (index == ROW_FILES)
        return GetFilesToolTipText(*m_Folder, m_SizeUnit, m_Grouping);
    const CItemFolder* f = RowFolder(row);
    if (IsFrozen(f))
        return {}; // its direct file count is being rebuilt
    // The leading :: picks the free function; without it the name would find this member.
    return ::GetToolTipText(*f, m_SizeUnit, m_Grouping);
}

int CDirInfoView::OnFindItem(const QString& text, int start) {
    if (!m_Folder || text.isEmpty())
        return -1;
    auto matches = [&](int row) {
        const int index = RowToIndex(row);
        if (index == ROW_NONE)
            return false;
        const QString name = index == ROW_FILES ? QStringLiteral("Files") : RowFolder(row)->GetName();
        return name.startsWith(text, Qt::CaseInsensitive);
    };
    const int n = int(m_SubFolders->size());
    const int first = m_TotalLine; // the first subfolder row
    const int filesRow = first + n;
    auto scan = [&](int from, int to) { // rows from..to-1, -1 when none matches
        for (int row = from; row < to; ++row)
            if (matches(row))
                return row;
        return -1;
    };
    int found = -1;
    // A start at or above the own row, or past the end, means one plain pass over all rows. Any
    // other start needs the wrapped order below.
    if (m_TotalLine && (start < 1 || start > filesRow)) {
        // From the top: the own row, the subfolders, "<Files>".
        found = scan(0, filesRow + 1);
    } else {
        // Reached only with the own row off, where first is 0: a start past "<Files>" wraps to the
        // top.
        if (start > filesRow)
            start = first;
        // The subfolders from the start row, "<Files>", the own row, the
        // subfolders before the start row.
        if ((found = scan(start, filesRow + 1)) < 0 && m_TotalLine && matches(0))
            found = 0;
        // Completes the circle. With the own row on and three subfolders, first is 1 and filesRow
        // 4, so a start of 3 tries rows 3 and 4, then 0, then 1 and 2, each row once.
        if (found < 0)
            found = scan(first, start);
    }
    return found;
}

bool CDirInfoView::CanDrag() {
    for (int row : GetSelectedRows()) {
        const int index = RowToIndex(row);
        // "<Files>" counts only the files directly in the folder, every other row the files of its
        // whole subtree. One row that holds files is enough.
        if (index == ROW_FILES ? !m_Folder->m_Files.empty()
                               : index != ROW_NONE && RowFolder(row)->m_FileCount.load() != 0)
            return true;
    }
    return false;
}

void CDirInfoView::GetDragData(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                               std::vector<CItemFile*>&) {
    for (int row : GetSelectedRows()) {
        const int index = RowToIndex(row);
        if (index == ROW_CURRENT_FOLDER) {
            // The whole shown folder: nothing else is needed with it.
            folders.assign(1, m_Folder);
            folderFiles.clear();
            return;
        }
        if (index == ROW_FILES) {
            // Goes into the second list, so the receiver can tell a folder's direct files from a
            // whole subtree. The third list is left untouched, since this view has no rows for
            // single files.
            if (!m_Folder->m_Files.empty())
                folderFiles.push_back(m_Folder);
        } else if (index >= 0 && RowFolder(row)->m_FileCount.load() != 0) {
            // Subfolders without any file below them are passed over, in line with CanDrag().
            folders.push_back(RowFolder(row));
        }
    }
}

// --- Opening rows ---

void CDirInfoView::OnDblClk(int row) {
    const int index = RowToIndex(row);
    if (index == ROW_CURRENT_FOLDER) {
        if (CCommandRouter* router = CCommandRouter::ForWindow(this))
            router->Execute(ID_VIEW_UP_FOLDER);
    } else if (index == ROW_FILES) {
        SendWindowMessage(window(), UWM_FOCUS_FILE_LIST, 0, 0);
    } else if (index >= 0) {
        // Kept as the last step: the frame may answer with SetFolder(), after which this row
        // number means something else.
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 1, ToLParam(RowFolder(row)));
    }
}

void CDirInfoView::OnReturn() {
    const int row = GetFocusedSelectedRow();
    // With no focused selected row, the negative row maps to ROW_NONE and fails this test as the
    // special rows do, so no separate check is needed.
    if (RowToIndex(row) >= 0)
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 1, ToLParam(RowFolder(row)));
}
