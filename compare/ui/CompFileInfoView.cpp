// CCompFileInfoView: rows, cells, tooltips, sorting and the frame's entry
// points. The commands and the context menu are in CompFileInfoViewCommands.cpp.
#include "compare/ui/CompFileInfoView.h"

#include "compare/CompareDiff.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareSort.h"
#include "compare/ui/ComparePairSides.h"
#include "framework/CommandRouter.h"
#include "framework/OwnerDataListModel.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/TreeQueries.h"
#include "res/CommandIds.h"
#include "views/ColumnSets.h"
#include "views/ListIcons.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

// ReadColors and ApplyColors must get the same number, or the bars would switch to another colour
// setting once the options are applied.
constexpr int kFileBars = 7; // [Option2] ColFrame8 / ColGraph8

Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_CFILE_GRAPH)
        return Qt::AlignHCenter;
    // A range test, so it rests on the order of the ids: 2 to 4 (percentage, size, size on disk)
    // are numbers and go right, while 5, the modification time, falls through to the left.
    if (id >= COL_CFILE_PERCENT && id <= COL_CFILE_DISKSIZE)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

using FileText = QString (*)(const CItemFile&);

} // namespace

using comparesides::BothSides;
using comparesides::Lines;
using comparesides::PercentText;

CCompFileInfoView::CCompFileInfoView(QWidget* parent, CIniData* settings)
    : CCompareBaseDirFileView(parent, settings) {
    setObjectName(QStringLiteral("CCompFileInfoView"));
    CListBinding binding{
        .columnCount = COL_CFILE_COUNT, .sizeColumn = COL_CFILE_SIZE, .diskSizeColumn = COL_CFILE_DISKSIZE};
    // The binding gets addresses inside the settings object, not copies, so the column layout and
    // the sort order are the settings' own. Without settings these three members keep their
    // defaults.
    if (m_IniData) {
        binding.columns = &m_IniData->m_CompareFileColumnInfo;
        binding.sortColumn = &m_IniData->m_CompareFileSortColumn;
        binding.sortAscending = &m_IniData->m_CompareFileSortAsc;
    }
    Bind(binding);
    MapCommands();
}

CCompFileInfoView::~CCompFileInfoView() {
    m_Folder = nullptr;
}

void CCompFileInfoView::OnInitialUpdate() {
    ReadColors(kFileBars);
    CCompareBaseDirFileView::OnInitialUpdate();
}

// --- Rows ---

int CCompFileInfoView::RowCount() const {
    return m_Folder ? int(m_Folder->m_Files.size()) : 0;
}

// A row is just an index into m_Files, so a sort changes which pair a row means. Keep the pair,
// not the row, across anything that may sort. A row out of range gives null, which callers use as
// their test for no row.
CCompareItemFile* CCompFileInfoView::RowPair(int row) const {
    if (!m_Folder || row < 0 || row >= int(m_Folder->m_Files.size()))
        return nullptr;
    return m_Folder->m_Files[size_t(row)];
}

// The reverse of RowPair, by a linear search, so its cost grows with the folder. It returns -1 for
// null, for no folder and for a pair of another folder.
int CCompFileInfoView::PairRow(const CCompareItemFile* file) const {
    if (!m_Folder || !file)
        return -1;
    const auto it = std::find(m_Folder->m_Files.begin(), m_Folder->m_Files.end(), file);
    return it == m_Folder->m_Files.end() ? -1 : int(it - m_Folder->m_Files.begin());
}

// Needs no test of its own when no row is focused: RowPair turns a negative row into null.
CCompareItemFile* CCompFileInfoView::FocusedPair() const {
    return RowPair(GetFocusedSelectedRow());
}

// The state byte lives in the pair, not in a table by row, so it stays with its pair when the
// vector is reordered.
uint8_t* CCompFileInfoView::GetRowStateSlot(int row) {
    CCompareItemFile* pair = RowPair(row);
    return pair ? &pair->m_ListState : nullptr;
}

// --- The frame's entry points ---

void CCompFileInfoView::SetFolder(CCompareItemFolder* pair) {
    // Null leaves the list as it was; emptying it is the work of ClearData.
    if (!pair)
        return;
    ShowRows(2, [this, pair] {
        m_Folder = pair;
        // The totals belong to the folder and are rebuilt together with it, since the percentages
        // of both sides are taken from them. With source sizes 300 and 100 m_SourceTotal becomes
        // 400; a pair that only the target has adds to m_TargetTotal alone.
        m_SourceTotal = m_TargetTotal = 0;
        for (CCompareItemFile* f : pair->m_Files) {
            // The pair keeps its state byte after another folder is shown, so an old selection
            // would come back if it were not zeroed here.
            f->m_ListState = 0;
            if (f->m_Source)
                m_SourceTotal += f->m_Source->m_Size;
            if (f->m_Target)
                m_TargetTotal += f->m_Target->m_Size;
        }
    });
}

void CCompFileInfoView::ClearData() {
    // The folder goes first, so RowCount already answers 0 when ResetRows runs. The pairs
    // themselves are not touched, nor are their state bytes.
    m_Folder = nullptr;
    m_SourceTotal = m_TargetTotal = 0;
    ResetRows(0);
}

void CCompFileInfoView::SelectFile(CCompareItemFile* file) {
    // A file that is not in the shown folder leaves the selection as it is.
    const int row = PairRow(file);
    if (row < 0)
        return;
    SelectRow(row);
}

void CCompFileInfoView::ApplyOptions() {
    if (m_Folder)
        ApplyColors(kFileBars);
}

// Adds up each side first and takes one difference at the end, because the sums are unsigned and
// the direction has to be returned apart, in sign. Selecting a pair of 500 and 200 bytes and a
// source-only one of 100 gives 600 against 200, a difference of 400. A missing side adds nothing.
uint64_t CCompFileInfoView::GetSelectedSizeDiff(char16_t& sign) const {
    uint64_t source = 0, target = 0;
    for (int row : GetSelectedRows())
        if (const CCompareItemFile* pair = RowPair(row)) {
            if (pair->m_Source)
                source += pair->m_Source->m_Size;
            if (pair->m_Target)
                target += pair->m_Target->m_Size;
        }
    return SizeDiff(source, target, sign);
}

// The changed range is ignored: the panes are told that the selection changed, and the figures are
// worked out anew from all selected rows.
void CCompFileInfoView::OnOdStateChanged(int, int, bool) {
    TellStatusPanes(2);
}

// --- Sorting ---

bool CCompFileInfoView::Sort() {
    // False tells the caller that there was nothing to sort.
    if (!m_Folder)
        return false;
    // Sorts the folder pair's own vector in place, so other readers of m_Files see the new order
    // too. The order takes in the column, the direction, the percentage base and the display mode,
    // so a change to one of these calls for a new sort.
    SortKeepingStates([this] {
        SortCompFileItems(m_Folder->m_Files.data(), m_Folder->m_Files.size(),
                          CCompareSortOrder(m_SortColumn, m_SortAscending, m_PercentBase), m_DiffMode != 0);
    });
    return true;
}

// --- Columns ---

void CCompFileInfoView::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_COMP_FILE), ColumnAlignment);
}

bool CCompFileInfoView::IsDateColumn(int id) const {
    return id == COL_CFILE_MODIFIED || id == COL_CFILE_CREATED || id == COL_CFILE_ACCESSED;
}

void CCompFileInfoView::EditColumns() {
    // Goes through the command, so the header and the menu share one path; without a router
    // nothing happens.
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FILE_COLUMNS);
}

bool CCompFileInfoView::SetImageList() {
    return true; // the default file icon of the program's own image list (views/ListIcons.h)
}

void CCompFileInfoView::CalcColumnWidths() {
    MeasurePairColumns(COL_CFILE_COUNT, COL_CFILE_GRAPH, COL_CFILE_NAME, COL_CFILE_PERCENT);
}

// --- Cells ---

double CCompFileInfoView::PercentOf(const CItemFile* file, bool source) const {
    // Each side is measured against its own total: with the folder as the base, a source file of
    // 100 bytes in a source total of 400 is a quarter, whatever the target holds. A missing file
    // gives 0.0, which looks like a real zero, so callers must test for the side themselves.
    return file ? GetPercent(*file, m_PercentBase, source ? m_SourceTotal : m_TargetTotal) : 0.0;
}

// The name and graph columns are finished here in both modes; the others get their text kind first
// and are then filled by DiffCell or LinesCell. A row without a pair leaves the cell as the caller
// passed it.
void CCompFileInfoView::GetPairCell(int row, int id, CPairCell& cell) const {
    const CCompareItemFile* pair = RowPair(row);
    if (!pair)
        return;
    const CItemFile* s = pair->m_Source;
    const CItemFile* t = pair->m_Target;
    if (id == COL_CFILE_NAME) {
        const CItemFile* side = s ? s : t;
        // The one default file icon.
        NameCell(cell, pair->GetName(), side ? GetFileRowIcon(*side, true) : QIcon(), s, t);
        return;
    }
    if (id == COL_CFILE_GRAPH) {
        // The difference mode draws one bar from the signed difference, the other mode one bar for
        // each side.
        if (m_DiffMode)
            DiffBarCell(cell, pair->GetPercentDiff(m_PercentBase, m_SourceTotal, m_TargetTotal));
        else
            TwoLineBarCell(cell, s, t, PercentOf(s, true), PercentOf(t, false));
        return;
    }
    // Name and graph have returned by now, so this takes in ids 2 to 4. It has to agree with
    // ColumnAlignment, or the cells would not line up with their headings.
    cell.kind = id <= COL_CFILE_DISKSIZE ? CPairCell::TextRight : CPairCell::Text;
    if (m_DiffMode)
        DiffCell(*pair, id, cell);
    else
        LinesCell(*pair, id, cell);
}

// One text per cell, the difference between the sides. The helpers also get the difference itself,
// as a value or, for the sizes, as the pair and its getter, because the text alone does not give
// its direction.
void CCompFileInfoView::DiffCell(const CCompareItemFile& pair, int id, CPairCell& cell) const {
    using F = CCompareItemFile;
    const int unit = m_SizeUnit, grouping = m_Grouping;
    switch (id) {
    case COL_CFILE_PERCENT: {
        const double diff = pair.GetPercentDiff(m_PercentBase, m_SourceTotal, m_TargetTotal);
        return SignDiffCell(cell, compare::PercentDiffText(diff), diff);
    }
    case COL_CFILE_SIZE:
        return SignedDiffCell(cell, pair.GetSizeDiffText(unit, grouping), pair, &F::GetSizeDiff);
    case COL_CFILE_DISKSIZE:
        return SignedDiffCell(cell, pair.GetDiskSizeDiffText(unit, grouping), pair, &F::GetDiskSizeDiff);
    case COL_CFILE_MODIFIED:
        return SpanDiffCell(cell, pair.GetLastWriteTimeDiffText(), pair.GetLastWriteTimeDiff());
    case COL_CFILE_ATTRIBUTE:
        return SignDiffCell(cell, pair.GetAttributeDiffText(), pair.GetAttributeDiff());
    case COL_CFILE_CREATED:
        return SpanDiffCell(cell, pair.GetCreationTimeDiffText(), pair.GetCreationTimeDiff());
    case COL_CFILE_ACCESSED:
        return SpanDiffCell(cell, pair.GetLastAccessTimeDiffText(), pair.GetLastAccessTimeDiff());
    default:
        // Overrides the text kind that GetPairCell has already set, so an unknown column draws
        // nothing.
        cell.kind = CPairCell::Empty;
        return;
    }
}

void CCompFileInfoView::LinesCell(const CCompareItemFile& pair, int id, CPairCell& cell) const {
    const CItemFile* s = pair.m_Source;
    const CItemFile* t = pair.m_Target;
    // The values passed to ByValues are 0 for a missing side, so presence travels separately. An
    // empty source file without a target gives 0 and 0, and only hs true with ht false tells it
    // from two empty files.
    const bool hs = s, ht = t;
    const int unit = m_SizeUnit, grouping = m_Grouping;
    switch (id) {
    case COL_CFILE_PERCENT:
        // Set by hand, not through Lines: a percentage needs the total of its side, and the
        // callback of Lines is given only the file.
        cell.twoLines = true;
        if (s)
            cell.upper = PercentText(PercentOf(s, true));
        if (t)
            cell.lower = PercentText(PercentOf(t, false));
        cell.color = ByValues(hs, ht, PercentOf(s, true), PercentOf(t, false));
        break;
    case COL_CFILE_SIZE:
        Lines(cell, s, t, [&](const CItemFile& f) { return FormatSize(unit, grouping, f.m_Size); });
        cell.color = ByValues(hs, ht, s ? s->m_Size : 0, t ? t->m_Size : 0);
        break;
    case COL_CFILE_DISKSIZE:
        Lines(cell, s, t, [&](const CItemFile& f) { return FormatSize(unit, grouping, f.m_DiskSize); });
        cell.color = ByValues(hs, ht, s ? s->m_DiskSize : 0, t ? t->m_DiskSize : 0);
        break;
    case COL_CFILE_MODIFIED:
        // The cast picks the overload that takes a file; the bare function name would be
        // ambiguous.
        TimeLines(cell, s, t, &CItemFile::GetLastWriteTime, static_cast<FileText>(&GetLastWriteTimeText));
        break;
    case COL_CFILE_ATTRIBUTE:
        Lines(cell, s, t, &GetAttributeText);
        // Attributes are compared by their sort key, a number, while the cell shows their text.
        cell.color = ByValues(hs, ht, s ? GetAttributeSortKey(*s) : 0, t ? GetAttributeSortKey(*t) : 0);
        break;
    case COL_CFILE_CREATED:
        TimeLines(cell, s, t, &CItemFile::GetCreationTime, static_cast<FileText>(&GetCreationTimeText));
        break;
    case COL_CFILE_ACCESSED:
        TimeLines(cell, s, t, &CItemFile::GetLastAccessTime, static_cast<FileText>(&GetLastAccessTimeText));
        break;
    default:
        cell.kind = CPairCell::Empty;
        break;
    }
}

// --- Tooltips: what the cells do not show ---

QString CCompFileInfoView::GetToolTipText(int row, int id) {
    const CCompareItemFile* pair = RowPair(row);
    if (!pair)
        return {};
    const CItemFile* s = pair->m_Source;
    const CItemFile* t = pair->m_Target;
    const int unit = m_SizeUnit, grouping = m_Grouping;
    // The tooltip shows the opposite of the cells: the difference while they show both sides, and
    // both sides while they show the difference. A column added to one switch needs its
    // counterpart in the other and in DiffCell and LinesCell.
    if (!m_DiffMode) {
        switch (id) {
        case COL_CFILE_GRAPH:
        case COL_CFILE_PERCENT:
            return compare::PercentDiffText(
                pair->GetPercentDiff(m_PercentBase, m_SourceTotal, m_TargetTotal));
        case COL_CFILE_SIZE:
            return pair->GetSizeDiffUnitText(unit, grouping);
        case COL_CFILE_DISKSIZE:
            return pair->GetDiskSizeDiffUnitText(unit, grouping);
        case COL_CFILE_MODIFIED:
            return pair->GetLastWriteTimeDiffText();
        case COL_CFILE_ATTRIBUTE:
            return pair->GetAttributeDiffText();
        case COL_CFILE_CREATED:
            return pair->GetCreationTimeDiffText();
        case COL_CFILE_ACCESSED:
            return pair->GetLastAccessTimeDiffText();
        default:
            return {};
        }
    }
    switch (id) {
    case COL_CFILE_GRAPH:
    case COL_CFILE_PERCENT:
        // The source is always the first line and the target the second. A target-only pair gives
        // an empty first line, so its percentage stays in the lower place; a missing target gives
        // a single space.
        return (s ? PercentText(PercentOf(s, true)) : QString()) + u'\n' +
               (t ? PercentText(PercentOf(t, false)) : QStringLiteral(" "));
    case COL_CFILE_SIZE:
        return BothSides(s, t,
                         [&](const CItemFile& f) { return FormatSizeWithUnit(unit, grouping, f.m_Size); });
    case COL_CFILE_DISKSIZE:
        return BothSides(
            s, t, [&](const CItemFile& f) { return FormatSizeWithUnit(unit, grouping, f.m_DiskSize); });
    case COL_CFILE_MODIFIED:
        return BothSides(s, t, static_cast<FileText>(&GetLastWriteTimeText));
    case COL_CFILE_ATTRIBUTE:
        return BothSides(s, t, &GetAttributeText);
    case COL_CFILE_CREATED:
        return BothSides(s, t, static_cast<FileText>(&GetCreationTimeText));
    case COL_CFILE_ACCESSED:
        return BothSides(s, t, static_cast<FileText>(&GetLastAccessTimeText));
    default:
        return {};
    }
}

// --- Type-ahead ---

int CCompFileInfoView::OnFindItem(const QString& text, int start) {
    // Matches the start of the name without regard to case. The pair is used without a null test,
    // so the rows tried have to stay below RowCount.
    return FindRowFrom(RowCount(), start, text, [&](int row) {
        return RowPair(row)->GetName().startsWith(text, Qt::CaseInsensitive);
    });
}

// --- Opening rows ---

void CCompFileInfoView::OnDblClk(int) {
    // The row passed in is not used: Open works on the focused selected row, the same as for the
    // Return key.
    Open();
}

void CCompFileInfoView::OnReturn() {
    Open();
}
