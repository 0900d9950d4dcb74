// CCompDirInfoView: rows, cells, tooltips, sorting and the frame's entry
// points. The commands and the context menu are in CompDirInfoViewCommands.cpp.
#include "compare/ui/CompDirInfoView.h"

#include "compare/CompareDiff.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareSort.h"
#include "compare/ui/ComparePairSides.h"
#include "framework/CommandRouter.h"
#include "framework/OwnerDataListModel.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "res/CommandIds.h"
#include "views/ColumnSets.h"
#include "views/ListIcons.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

// Shown in the name cell of the last row, which stands for the files lying directly in the shown
// folder pair. The brackets are for display only: type-ahead matches this row by the plain word
// "Files" (OnFindItem).
const QString kFilesLabel = QStringLiteral("<Files>");
// ReadColors and ApplyColors must be given the same value, so that applying changed options
// refreshes the same set of colours that was read at the start.
constexpr int kFolderBars = 6; // [Option2] ColFrame7 / ColGraph7

// The range test relies on the ids of the figures lying together from COL_CDIR_PERCENT to
// COL_CDIR_ALLFOLDERS. An id added between them is right-aligned without further change; ids
// outside it, such as the name and the times, go left.
Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_CDIR_GRAPH)
        return Qt::AlignHCenter;
    if (id >= COL_CDIR_PERCENT && id <= COL_CDIR_ALLFOLDERS)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Clamps before narrowing, because the cells format direct counts through a signed 32-bit number.
// A count of 3,000,000,000 is shown as 2,147,483,647; a bare cast would turn it into
// -1,294,967,296. Only the cell texts go through here: colours and tooltips use the full count.
int32_t DirectCount(size_t n) {
    return int32_t(std::min<size_t>(n, size_t(INT32_MAX)));
}

// The totals in the folder nodes are atomics. A relaxed load gives an untorn value but no ordering
// towards other fields, so two totals read one after the other need not belong to the same moment
// if another thread is writing. The folder must not be null; callers test the side first.
uint64_t SizeOf(const CItemFolder* f) {
    return f->m_Size.load(std::memory_order_relaxed);
}
uint64_t DiskSizeOf(const CItemFolder* f) {
    return f->m_DiskSize.load(std::memory_order_relaxed);
}
uint32_t FileCountOf(const CItemFolder* f) {
    return f->m_FileCount.load(std::memory_order_relaxed);
}
// The cast makes the folder count the same unsigned type as the file count, so both go through
// FormatCountU and the same comparison of values.
uint32_t FolderCountOf(const CItemFolder* f) {
    return uint32_t(f->m_FolderCount.load(std::memory_order_relaxed));
}

using FolderText = QString (*)(const CItemFolder&);

} // namespace

using comparesides::BothSides;
using comparesides::Lines;
using comparesides::PercentText;

// Ties the list to its settings. The binding receives addresses of the settings' column and sort
// fields, not copies of their values. Without settings those pointers keep the binding's defaults
// and only the column ids are handed over.
CCompDirInfoView::CCompDirInfoView(QWidget* parent, CIniData* settings)
    : CCompareBaseDirFileView(parent, settings) {
    setObjectName(QStringLiteral("CCompDirInfoView"));
    CListBinding binding{
        .columnCount = COL_CDIR_COUNT, .sizeColumn = COL_CDIR_SIZE, .diskSizeColumn = COL_CDIR_DISKSIZE};
    if (m_IniData) {
        binding.columns = &m_IniData->m_CompareDirColumnInfo;
        binding.sortColumn = &m_IniData->m_CompareDirSortColumn;
        binding.sortAscending = &m_IniData->m_CompareDirSortAsc;
    }
    Bind(binding);
    MapCommands();
}

CCompDirInfoView::~CCompDirInfoView() {
    m_Folder = nullptr; // the pairs may be freed already: no row reads them
}

// The colours are read first, so that they are in place when the base class does its initial
// update.
void CCompDirInfoView::OnInitialUpdate() {
    ReadColors(kFolderBars);
    CCompareBaseDirFileView::OnInitialUpdate();
}

// --- Rows ---

int CCompDirInfoView::RowCount() const {
    // One row for each child pair plus the "<Files>" row at the end: with 3 child pairs, rows 0 to
    // 2 are pairs and row 3 is "<Files>". A folder pair without subfolders still has that one row;
    // with no folder pair set there are none.
    return m_Folder ? int(m_Folder->m_Folders.size()) + 1 : 0;
}

// Null means "no pair here": no folder shown, a negative row, the "<Files>" row or a row past the
// end. Callers use this result as their range check, so the test must stay ahead of the unchecked
// index into the list.
CCompareItemFolder* CCompDirInfoView::RowPair(int row) const {
    if (!m_Folder || row < 0 || row >= int(m_Folder->m_Folders.size()))
        return nullptr;
    return m_Folder->m_Folders[size_t(row)];
}

// True also implies that m_Folder is set. GetRowStateSlot, GetSelectedSizeDiff, FilesCell and
// FilesToolTip rely on this when they use m_Folder without a test of their own.
bool CCompDirInfoView::IsFilesRow(int row) const {
    return m_Folder && row == int(m_Folder->m_Folders.size());
}

// Searches by pointer, as sorting moves the pairs and a pair does not know its row. The child
// itself is not read, so one that belongs to another folder pair simply gives -1, as null does.
// The cost grows with the number of subfolders.
int CCompDirInfoView::PairRow(const CCompareItemFolder* child) const {
    if (!m_Folder || !child)
        return -1;
    const auto it = std::find(m_Folder->m_Folders.begin(), m_Folder->m_Folders.end(), child);
    return it == m_Folder->m_Folders.end() ? -1 : int(it - m_Folder->m_Folders.begin());
}

// Null when the focused row is "<Files>" as well as when no row is focused, since RowPair accepts
// only rows that hold a pair.
CCompareItemFolder* CCompDirInfoView::FocusedPair() const {
    return RowPair(GetFocusedSelectedRow());
}

// A row's state is stored in its pair, so it travels with the pair when the list is sorted. The
// "<Files>" row has no pair of its own and borrows the state byte of the shown folder pair. That
// same byte serves the pair's row while its parent is listed, which is why SetFolder clears it.
uint8_t* CCompDirInfoView::GetRowStateSlot(int row) {
    if (IsFilesRow(row))
        return &m_Folder->m_ListState;
    CCompareItemFolder* pair = RowPair(row);
    return pair ? &pair->m_ListState : nullptr;
}

// --- The frame's entry points ---

void CCompDirInfoView::SetFolder(CCompareItemFolder* pair) {
    // Null leaves the present rows as they are; emptying the list is the task of ClearData.
    if (!pair)
        return;
    // The change of folder is passed to ShowRows as a callback, so the new pair and its cleared
    // states take effect together, at the point where ShowRows runs it.
    ShowRows(1, [this, pair] {
        m_Folder = pair;
        // The pairs outlive their showing in this list and may still carry states from an earlier
        // one. The parent's byte is cleared too: it may hold the state of its row in the list one
        // level up, which would otherwise appear on "<Files>".
        for (CCompareItemFolder* child : pair->m_Folders)
            child->m_ListState = 0;
        pair->m_ListState = 0;
    });
}

void CCompDirInfoView::ClearData() {
    // Cleared before the reset, so that a row asked for during it finds no pair and RowCount()
    // agrees with the 0 passed on.
    m_Folder = nullptr;
    ResetRows(0);
}

// Makes the child's row selected and current and scrolls to it. A pair that is not among the rows
// shown changes nothing.
void CCompDirInfoView::SelectFolder(CCompareItemFolder* child) {
    const int row = PairRow(child);
    // Without columns index(row, 0) would be an invalid index, and there would be nothing to
    // select. A row of 0 or more also proves that m_Folder is set, so the last row below exists.
    if (row < 0 || ListModel()->columnCount() == 0)
        return;
    QItemSelection selection;
    const int files = RowCount() - 1;
    // A selected "<Files>" row stays selected beside the new folder row, while other selected rows
    // are dropped. It has to be collected before the select call, which clears the old selection.
    if (IsRowSelected(files))
        selection.select(ListModel()->index(files, 0), ListModel()->index(files, 0));
    selection.select(ListModel()->index(row, 0), ListModel()->index(row, 0));
    // Both rows go in with one call, replacing the old selection in a single step. The Rows flag
    // widens the indexes of column 0 to whole rows.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves only the current index. A selecting flag here could undo the selection just
    // made and lose the "<Files>" row.
    selectionModel()->setCurrentIndex(ListModel()->index(row, 0), QItemSelectionModel::NoUpdate);
    scrollTo(ListModel()->index(row, 0));
}

void CCompDirInfoView::ApplyOptions() {
    // While nothing is shown the values of the last showing stay.
    if (m_Folder)
        ApplyColors(kFolderBars);
}

// Adds up each side over the selected rows and takes the difference once at the end, so the
// unsigned sums never have to hold a negative step. Rows of 10 against 4 and 2 against 9 give 12
// against 13. A missing side adds nothing, and SizeDiff fills in the sign.
uint64_t CCompDirInfoView::GetSelectedSizeDiff(char16_t& sign) const {
    uint64_t source = 0, target = 0;
    for (int row : GetSelectedRows()) {
        // This row adds only the sizes of the files directly in the folder, not the shown folder's
        // own m_Size as a pair row does with its folders.
        if (IsFilesRow(row)) {
            if (m_Folder->m_Source)
                source += GetFilesSize(*m_Folder->m_Source);
            if (m_Folder->m_Target)
                target += GetFilesSize(*m_Folder->m_Target);
        } else if (const CCompareItemFolder* pair = RowPair(row)) {
            if (pair->m_Source)
                source += SizeOf(pair->m_Source);
            if (pair->m_Target)
                target += SizeOf(pair->m_Target);
        }
    }
    return SizeDiff(source, target, sign);
}

void CCompDirInfoView::OnOdStateChanged(int, int, bool) {
    TellStatusPanes(1);
}

// --- Sorting ---

bool CCompDirInfoView::Sort() {
    if (!m_Folder)
        return false;
    // Only the pair rows move: "<Files>" stays last.
    SortKeepingStates([this] {
        // Reorders the child array of the folder pair itself, so the order outlasts this showing
        // and row numbers taken earlier may name other pairs afterwards. The mode selects the key:
        // sorted by size, a pair of 10 against 4 counts as 10 side by side and as 6 in the
        // differences display.
        SortCompFolderItems(m_Folder->m_Folders.data(), m_Folder->m_Folders.size(),
                            CCompareSortOrder(m_SortColumn, m_SortAscending, m_PercentBase), m_DiffMode != 0);
    });
    return true;
}

// --- Columns ---

void CCompDirInfoView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_COMP_DIR), ColumnAlignment);
}

// Relies on the three time columns having adjacent ids, with COL_CDIR_MODIFIED first and
// COL_CDIR_ACCESSED last.
bool CCompDirInfoView::IsDateColumn(int id) const {
    return id >= COL_CDIR_MODIFIED && id <= COL_CDIR_ACCESSED;
}

void CCompDirInfoView::EditColumns() {
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FOLDER_COLUMNS);
}

bool CCompDirInfoView::SetImageList() {
    return true; // the icons come from the program's own image list (views/ListIcons.h)
}

void CCompDirInfoView::CalcColumnWidths() {
    MeasurePairColumns(COL_CDIR_COUNT, COL_CDIR_GRAPH, COL_CDIR_NAME, COL_CDIR_PERCENT);
}

// --- Cells ---

void CCompDirInfoView::GetPairCell(int row, int id, CPairCell& cell) const {
    // The "<Files>" row is tested first, as RowPair gives null for it. A row that is neither kind
    // leaves the cell as it was passed in.
    if (IsFilesRow(row))
        FilesCell(id, cell);
    else if (const CCompareItemFolder* pair = RowPair(row))
        PairCell(*pair, id, cell);
}

void CCompDirInfoView::PairCell(const CCompareItemFolder& pair, int id, CPairCell& cell) const {
    const CItemFolder* s = pair.m_Source;
    const CItemFolder* t = pair.m_Target;
    const int base = m_PercentBase;
    if (id == COL_CDIR_NAME) {
        // The icon comes from the source folder, or from the target when there is no source, as
        // the pair's name does. GetFolderRowIcon takes a folder that is not const, hence the cast.
        // With neither side the icon stays empty.
        CItemFolder* side = const_cast<CItemFolder*>(s ? s : t);
        NameCell(cell, pair.GetName(), side ? GetFolderRowIcon(*side) : QIcon(), s, t);
        return;
    }
    if (id == COL_CDIR_GRAPH) {
        // The differences display draws one bar from the signed difference, the side by side
        // display one bar for each side. A missing side is passed as 0, along with its null
        // pointer.
        if (m_DiffMode)
            DiffBarCell(cell, pair.GetPercentDiff(base));
        else
            TwoLineBarCell(cell, s, t, s ? GetPercent(*s, base) : 0, t ? GetPercent(*t, base) : 0);
        return;
    }
    // Times are plain text, figures right-aligned text; this holds because the time columns have
    // the highest ids. The kind is set before the helpers run, since they turn it into Empty for
    // an id they do not know.
    cell.kind = id >= COL_CDIR_MODIFIED ? CPairCell::Text : CPairCell::TextRight;
    if (m_DiffMode)
        PairDiffCell(pair, id, cell);
    else
        PairLinesCell(pair, id, cell);
}

// Each case hands over a finished text together with the value, or the getter, of the same
// difference. The two must be changed together, or a cell would show one figure and be marked by
// another.
void CCompDirInfoView::PairDiffCell(const CCompareItemFolder& pair, int id, CPairCell& cell) const {
    using F = CCompareItemFolder;
    const int unit = m_SizeUnit, grouping = m_Grouping, base = m_PercentBase;
    switch (id) {
    case COL_CDIR_PERCENT:
        return SignDiffCell(cell, pair.GetPercentDiffText(base), pair.GetPercentDiff(base));
    case COL_CDIR_SIZE:
        return SignedDiffCell(cell, pair.GetSizeDiffText(unit, grouping), pair, &F::GetSizeDiff);
    case COL_CDIR_DISKSIZE:
        return SignedDiffCell(cell, pair.GetDiskSizeDiffText(unit, grouping), pair, &F::GetDiskSizeDiff);
    case COL_CDIR_FILES:
        return SignedDiffCell(cell, pair.GetFileCountDiffText(grouping), pair, &F::GetFileCountDiff);
    case COL_CDIR_ALLFILES:
        return SignedDiffCell(cell, pair.GetAllFileCountDiffText(grouping), pair, &F::GetAllFileCountDiff);
    case COL_CDIR_FOLDERS:
        return SignedDiffCell(cell, pair.GetFolderCountDiffText(grouping), pair, &F::GetFolderCountDiff);
    case COL_CDIR_ALLFOLDERS:
        return SignedDiffCell(cell, pair.GetAllFolderCountDiffText(grouping), pair,
                              &F::GetAllFolderCountDiff);
    case COL_CDIR_MODIFIED:
        return SpanDiffCell(cell, pair.GetLastWriteTimeDiffText(), pair.GetLastWriteTimeDiff());
    case COL_CDIR_CREATED:
        return SpanDiffCell(cell, pair.GetCreationTimeDiffText(), pair.GetCreationTimeDiff());
    case COL_CDIR_ACCESSED:
        return SpanDiffCell(cell, pair.GetLastAccessTimeDiffText(), pair.GetLastAccessTimeDiff());
    default:
        cell.kind = CPairCell::Empty;
        return;
    }
}

void CCompDirInfoView::PairLinesCell(const CCompareItemFolder& pair, int id, CPairCell& cell) const {
    const CItemFolder* s = pair.m_Source;
    const CItemFolder* t = pair.m_Target;
    // These flags tell ByValues a missing side from a side whose value is 0. A missing side is
    // also passed as 0, so without them an empty folder and no folder at all would look alike.
    const bool hs = s, ht = t;
    const int unit = m_SizeUnit, grouping = m_Grouping, base = m_PercentBase;
    switch (id) {
    case COL_CDIR_PERCENT:
        Lines(cell, s, t, [base](const CItemFolder& f) { return PercentText(GetPercent(f, base)); });
        cell.color = ByValues(hs, ht, s ? GetPercent(*s, base) : 0.0, t ? GetPercent(*t, base) : 0.0);
        break;
    case COL_CDIR_SIZE:
        Lines(cell, s, t, [&](const CItemFolder& f) { return FormatSize(unit, grouping, SizeOf(&f)); });
        cell.color = ByValues(hs, ht, s ? SizeOf(s) : 0, t ? SizeOf(t) : 0);
        break;
    case COL_CDIR_DISKSIZE:
        Lines(cell, s, t, [&](const CItemFolder& f) { return FormatSize(unit, grouping, DiskSizeOf(&f)); });
        cell.color = ByValues(hs, ht, s ? DiskSizeOf(s) : 0, t ? DiskSizeOf(t) : 0);
        break;
    case COL_CDIR_FILES:
        // The text uses the clamped count, while the colour below compares the full sizes of the
        // vectors.
        Lines(cell, s, t,
              [&](const CItemFolder& f) { return FormatCount(grouping, DirectCount(f.m_Files.size())); });
        cell.color = ByValues(hs, ht, s ? s->m_Files.size() : 0, t ? t->m_Files.size() : 0);
        break;
    case COL_CDIR_ALLFILES:
        Lines(cell, s, t, [&](const CItemFolder& f) { return FormatCountU(grouping, FileCountOf(&f)); });
        cell.color = ByValues(hs, ht, s ? FileCountOf(s) : 0, t ? FileCountOf(t) : 0);
        break;
    case COL_CDIR_FOLDERS:
        Lines(cell, s, t,
              [&](const CItemFolder& f) { return FormatCount(grouping, DirectCount(f.m_Folders.size())); });
        cell.color = ByValues(hs, ht, s ? s->m_Folders.size() : 0, t ? t->m_Folders.size() : 0);
        break;
    case COL_CDIR_ALLFOLDERS:
        Lines(cell, s, t, [&](const CItemFolder& f) { return FormatCountU(grouping, FolderCountOf(&f)); });
        cell.color = ByValues(hs, ht, s ? FolderCountOf(s) : 0, t ? FolderCountOf(t) : 0);
        break;
    case COL_CDIR_MODIFIED:
        // The getter supplies the time to compare and the function the text to show, so both must
        // name the same one of the three times.
        TimeLines(cell, s, t, &CItemFolder::GetLastWriteTime, &GetLastWriteTimeText);
        break;
    case COL_CDIR_CREATED:
        TimeLines(cell, s, t, &CItemFolder::GetCreationTime, &GetCreationTimeText);
        break;
    case COL_CDIR_ACCESSED:
        TimeLines(cell, s, t, &CItemFolder::GetLastAccessTime, &GetLastAccessTimeText);
        break;
    default:
        cell.kind = CPairCell::Empty;
        break;
    }
}

// Called only for the "<Files>" row, so m_Folder is set. The figures are those of the files
// directly in each side's folder, not of the whole tree below it.
void CCompDirInfoView::FilesCell(int id, CPairCell& cell) const {
    const CItemFolder* s = m_Folder->m_Source;
    const CItemFolder* t = m_Folder->m_Target;
    const int base = m_PercentBase;
    switch (id) {
    case COL_CDIR_NAME:
        NameCell(cell, kFilesLabel, GetFilesRowIcon(), s, t);
        return;
    case COL_CDIR_GRAPH:
        if (m_DiffMode)
            DiffBarCell(cell, m_Folder->GetFilesPercentDiff(base));
        else
            TwoLineBarCell(cell, s, t, s ? GetFilesPercent(*s, base) : 0, t ? GetFilesPercent(*t, base) : 0);
        return;
    // Only these four ids reach the code below the switch. FilesDiffCell and FilesLinesCell count
    // on that: their default branch is the file count, so another id let through here would show
    // that count until it gets a case of its own.
    case COL_CDIR_PERCENT:
    case COL_CDIR_SIZE:
    case COL_CDIR_DISKSIZE:
    case COL_CDIR_FILES:
        break;
    default:
        return; // the "<Files>" row shows nothing beyond its own files' figures
    }
    cell.kind = CPairCell::TextRight;
    if (m_DiffMode)
        FilesDiffCell(id, cell);
    else
        FilesLinesCell(id, cell);
}

void CCompDirInfoView::FilesDiffCell(int id, CPairCell& cell) const {
    using F = CCompareItemFolder;
    const CCompareItemFolder& pair = *m_Folder;
    const int unit = m_SizeUnit, grouping = m_Grouping, base = m_PercentBase;
    switch (id) {
    case COL_CDIR_PERCENT:
        return SignDiffCell(cell, pair.GetFilesPercentDiffText(base), pair.GetFilesPercentDiff(base));
    case COL_CDIR_SIZE:
        return SignedDiffCell(cell, pair.GetFilesSizeDiffText(unit, grouping), pair, &F::GetFilesSizeDiff);
    case COL_CDIR_DISKSIZE:
        return SignedDiffCell(cell, pair.GetFilesDiskSizeDiffText(unit, grouping), pair,
                              &F::GetFilesDiskSizeDiff);
    // Stands for COL_CDIR_FILES, the one id left. The getter is the one the pair rows use for
    // direct files, here applied to the shown folder pair itself.
    default:
        return SignedDiffCell(cell, pair.GetFileCountDiffText(grouping), pair, &F::GetFileCountDiff);
    }
}

void CCompDirInfoView::FilesLinesCell(int id, CPairCell& cell) const {
    const CItemFolder* s = m_Folder->m_Source;
    const CItemFolder* t = m_Folder->m_Target;
    const bool hs = s, ht = t;
    const int unit = m_SizeUnit, grouping = m_Grouping, base = m_PercentBase;
    switch (id) {
    case COL_CDIR_PERCENT:
        Lines(cell, s, t, [base](const CItemFolder& f) { return PercentText(GetFilesPercent(f, base)); });
        cell.color =
            ByValues(hs, ht, s ? GetFilesPercent(*s, base) : 0.0, t ? GetFilesPercent(*t, base) : 0.0);
        break;
    case COL_CDIR_SIZE:
        Lines(cell, s, t, [&](const CItemFolder& f) { return FormatSize(unit, grouping, GetFilesSize(f)); });
        cell.color = ByValues(hs, ht, s ? GetFilesSize(*s) : 0, t ? GetFilesSize(*t) : 0);
        break;
    case COL_CDIR_DISKSIZE:
        Lines(cell, s, t,
              [&](const CItemFolder& f) { return FormatSize(unit, grouping, GetFilesDiskSize(f)); });
        cell.color = ByValues(hs, ht, s ? GetFilesDiskSize(*s) : 0, t ? GetFilesDiskSize(*t) : 0);
        break;
    // The direct file count again, the only id FilesCell lets through besides the three above.
    default:
        Lines(cell, s, t,
              [&](const CItemFolder& f) { return FormatCount(grouping, DirectCount(f.m_Files.size())); });
        cell.color = ByValues(hs, ht, s ? s->m_Files.size() : 0, t ? t->m_Files.size() : 0);
        break;
    }
}

// --- Tooltips: what the cells do not show ---

QString CCompDirInfoView::GetToolTipText(int row, int id) {
    // As with the cells, "<Files>" has to be handled before RowPair is asked; a row outside the
    // list gets an empty text.
    if (IsFilesRow(row))
        return FilesToolTip(id);
    const CCompareItemFolder* pair = RowPair(row);
    return pair ? PairToolTip(*pair, id) : QString();
}

QString CCompDirInfoView::PairToolTip(const CCompareItemFolder& pair, int id) const {
    const CItemFolder* s = pair.m_Source;
    const CItemFolder* t = pair.m_Target;
    const int unit = m_SizeUnit, grouping = m_Grouping, base = m_PercentBase;
    // The tooltip gives the half the cell leaves out. With sizes of 10 and 4, the side by side
    // cell shows both and the tooltip their difference; in the differences display the cell shows
    // the difference and the tooltip both sizes. The name column has no tooltip text in either
    // mode.
    if (!m_DiffMode) {
        switch (id) {
        case COL_CDIR_GRAPH:
        case COL_CDIR_PERCENT:
            return pair.GetPercentDiffText(base);
        case COL_CDIR_SIZE:
            return pair.GetSizeDiffUnitText(unit, grouping);
        case COL_CDIR_DISKSIZE:
            return pair.GetDiskSizeDiffUnitText(unit, grouping);
        case COL_CDIR_FILES:
            return pair.GetFileCountDiffText(grouping);
        case COL_CDIR_ALLFILES:
            return pair.GetAllFileCountDiffText(grouping);
        case COL_CDIR_FOLDERS:
            return pair.GetFolderCountDiffText(grouping);
        case COL_CDIR_ALLFOLDERS:
            return pair.GetAllFolderCountDiffText(grouping);
        case COL_CDIR_MODIFIED:
            return pair.GetLastWriteTimeDiffText();
        case COL_CDIR_CREATED:
            return pair.GetCreationTimeDiffText();
        case COL_CDIR_ACCESSED:
            return pair.GetLastAccessTimeDiffText();
        default:
            return {};
        }
    }
    // Formats in 64 bits, so a direct count too large for the cell's signed 32-bit number appears
    // here in full. The grouping setting decides whether separators are used.
    auto counts = [grouping](uint64_t n) { return grouping ? FormatNumberU64(n) : FormatNumberU64NoSep(n); };
    switch (id) {
    case COL_CDIR_GRAPH:
    case COL_CDIR_PERCENT:
        return BothSides(s, t, [base](const CItemFolder& f) { return PercentText(GetPercent(f, base)); });
    case COL_CDIR_SIZE:
        return BothSides(
            s, t, [&](const CItemFolder& f) { return FormatSizeWithUnit(unit, grouping, SizeOf(&f)); });
    case COL_CDIR_DISKSIZE:
        return BothSides(
            s, t, [&](const CItemFolder& f) { return FormatSizeWithUnit(unit, grouping, DiskSizeOf(&f)); });
    case COL_CDIR_FILES:
        return BothSides(s, t, [&](const CItemFolder& f) { return counts(f.m_Files.size()); });
    case COL_CDIR_ALLFILES:
        return BothSides(s, t, [&](const CItemFolder& f) { return counts(FileCountOf(&f)); });
    case COL_CDIR_FOLDERS:
        return BothSides(s, t, [&](const CItemFolder& f) { return counts(f.m_Folders.size()); });
    case COL_CDIR_ALLFOLDERS:
        return BothSides(s, t, [&](const CItemFolder& f) { return counts(FolderCountOf(&f)); });
    case COL_CDIR_MODIFIED:
        // The cast names the exact function type wanted. BothSides also accepts lambdas, so its
        // parameter alone would not tell which function is meant if the name has overloads.
        return BothSides(s, t, static_cast<FolderText>(&GetLastWriteTimeText));
    case COL_CDIR_CREATED:
        return BothSides(s, t, static_cast<FolderText>(&GetCreationTimeText));
    case COL_CDIR_ACCESSED:
        return BothSides(s, t, static_cast<FolderText>(&GetLastAccessTimeText));
    default:
        return {};
    }
}

// Follows the same exchange as PairToolTip, for the files directly in the shown folder pair.
// Columns for which this row has no figure give an empty text. It needs m_Folder set, which the
// IsFilesRow test in GetToolTipText ensures.
QString CCompDirInfoView::FilesToolTip(int id) const {
    const CItemFolder* s = m_Folder->m_Source;
    const CItemFolder* t = m_Folder->m_Target;
    const int unit = m_SizeUnit, grouping = m_Grouping, base = m_PercentBase;
    if (!m_DiffMode) {
        switch (id) {
        case COL_CDIR_GRAPH:
        case COL_CDIR_PERCENT:
            return m_Folder->GetFilesPercentDiffText(base);
        case COL_CDIR_SIZE:
            return m_Folder->GetFilesSizeDiffText(unit, grouping);
        case COL_CDIR_DISKSIZE:
            return m_Folder->GetFilesDiskSizeDiffText(unit, grouping);
        case COL_CDIR_FILES:
            return m_Folder->GetFileCountDiffText(grouping);
        default:
            return {};
        }
    }
    switch (id) {
    case COL_CDIR_GRAPH:
    case COL_CDIR_PERCENT:
        return BothSides(s, t,
                         [base](const CItemFolder& f) { return PercentText(GetFilesPercent(f, base)); });
    case COL_CDIR_SIZE:
        return BothSides(
            s, t, [&](const CItemFolder& f) { return FormatSizeWithUnit(unit, grouping, GetFilesSize(f)); });
    case COL_CDIR_DISKSIZE:
        return BothSides(s, t, [&](const CItemFolder& f) {
            return FormatSizeWithUnit(unit, grouping, GetFilesDiskSize(f));
        });
    case COL_CDIR_FILES:
        return BothSides(s, t, [&](const CItemFolder& f) {
            return grouping ? FormatNumberU64(f.m_Files.size()) : FormatNumberU64NoSep(f.m_Files.size());
        });
    default:
        return {};
    }
}

// --- Type-ahead ---

int CCompDirInfoView::OnFindItem(const QString& text, int start) {
    // The test uses RowPair without a null check: within RowCount() each row other than "<Files>"
    // has a pair, and "<Files>" is sorted out first.
    return FindRowFrom(RowCount(), start, text, [&](int row) {
        // Compared without the brackets of the label, so typing "f" can reach this row, while "<"
        // does not match it.
        const QString name = IsFilesRow(row) ? QStringLiteral("Files") : RowPair(row)->GetName();
        return name.startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Opening rows ---

void CCompDirInfoView::OnDblClk(int row) {
    // The "<Files>" row has no folder to open, so the window is asked to move the focus to the
    // file list instead. For a pair the message carries its address, so the pair must still exist
    // when the message is handled.
    if (IsFilesRow(row))
        SendWindowMessage(window(), UWM_FOCUS_FILE_LIST, 0, 0);
    else if (CCompareItemFolder* pair = RowPair(row))
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 1, ToLParam(pair));
}

void CCompDirInfoView::OnReturn() {
    // Unlike a double click, Return does nothing on "<Files>", because FocusedPair gives null for
    // that row.
    if (CCompareItemFolder* pair = FocusedPair())
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 1, ToLParam(pair));
}
