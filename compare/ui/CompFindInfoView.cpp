/*
 * Lists the file pairs found by a compare-find search and colours how their two sides differ.
 * SetCompareFolder stores the folder pair and starts m_Timer, whose timeout runs OnFind; that
 * shows the criteria dialog and hands its results to ShowResults, which replaces m_Rows and
 * m_DisplayMode together and has Refresh sort and lay them out. The mode decides whether a row
 * shows the source, the target or both, and GetCellLines turns it into text for painting,
 * measuring and GetCellData. The rows only point at pairs of the comparison, so Detach ends the
 * search and drops them.
 */
#include "compare/ui/CompFindInfoView.h"

#include "compare/CompareDiff.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareSort.h"
#include "compare/ui/CompFindDlg.h"
#include "compare/ui/CompFindInfoFrame.h"
#include "framework/CommandRouter.h"
#include "framework/IconRes.h"
#include "framework/ListColumns.h"
#include "framework/ModalGuard.h"
#include "framework/OwnerDataListModel.h"
#include "framework/RowColors.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/TreeQueries.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kDialogDelay = 350; // ms after the list has its folder pair
constexpr int kIconSize = 16;
constexpr unsigned kRowIcon = 171;
constexpr unsigned IDS_SIZE_DIFF_TITLE = 206;     // "サイズ/差分"
constexpr unsigned IDS_SELECTED_COUNT_PANE = 153; // "選択数"

// GetCellLines sets CellLines::right for the same two ids; a column added to one place only would
// be aligned differently by the two.
Qt::Alignment Alignment(int id) {
    const bool right = id == COL_CFIND_SIZE || id == COL_CFIND_DISKSIZE;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Strictly later, both times valid.
bool IsLater(const COleDateTime& a, const COleDateTime& b) {
    // False whenever either time is not valid, so a false result does not mean that b is the later
    // one.
    return a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid &&
           compare::ContinuousDays(a) > compare::ContinuousDays(b);
}

// Paints the pair cells; the rows are as high as the display mode asks.
class CCompFindDelegate : public CPercentBarDelegate {
public:
    explicit CCompFindDelegate(CCompFindInfoView* view) : CPercentBarDelegate(view, view), m_View(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.isValid())
            return;
        const int row = index.row();
        // Cells are looked up by column id, not by position, so the id is read from the header.
        const int id = index.model()->headerData(index.column(), Qt::Horizontal, kColumnIdRole).toInt();
        const CCompFindInfoView::CellLines cell = m_View->GetCellLines(row, id);
        const QPalette& pal = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        QColor background, text;
        if (selected) {
            const CRowColors colors = ListRowColors(pal, true, m_View->hasFocus());
            background = colors.background;
            text = colors.text;
        } else {
            // Odd rows are tinted only when both sides are shown, where two-line rows are harder
            // to tell apart; the one-sided modes keep a plain background.
            const bool alternate = row % 2 && m_View->DisplayMode() == CFIND_SHOW_BOTH;
            background = alternate ? m_View->m_ColAltBack : pal.color(QPalette::Base);
            text = pal.color(QPalette::Text);
        }
        QPainter& p = *painter;
        p.save();
        p.setFont(option.font);
        // As in the compare lists: the comparison colours on unselected rows only.
        p.setPen(cell.color.isValid() && !selected ? cell.color : text);
        QRect rect = option.rect;
        // The icon takes the first 20 pixels (16 plus 4), or less in a narrower column. In a row
        // 36 high it is drawn (36 - 16) / 2 = 10 pixels down.
        if (id == COL_CFIND_NAME) {
            // The icon keeps the window colour, centred over the row.
            const QRect iconCell(rect.x(), rect.y(), std::min(rect.width(), kIconSize + 4), rect.height());
            p.fillRect(iconCell, pal.color(QPalette::Base));
            m_View->m_RowIcon.paint(
                &p, QRect(rect.x() + 2, rect.y() + (rect.height() - kIconSize) / 2, kIconSize, kIconSize),
                Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
            // QRect::right() is the last pixel inside the cell, hence the + 1: with x at 0 the
            // icon cell ends at 19 and the text area starts at 20.
            rect.setLeft(iconCell.right() + 1);
        }
        // The folder is a path: cut in the middle, its last names kept.
        const Qt::TextElideMode elide = m_View->IsPathColumn(id) ? Qt::ElideMiddle : Qt::ElideRight;
        if (!cell.twoLines) {
            if (cell.right)
                DrawCellTextRight(p, cell.upper, rect, background);
            else
                DrawCellText(p, cell.upper, rect, background, elide);
        } else {
            // The two lines overlap: the row is filled once.
            p.fillRect(rect, background);
            // The upper area stops kLineInset short of the bottom and the lower one starts
            // kLineInset below the top. Both are drawn with a transparent background, or filling
            // the second would wipe part of the first.
            const QRect upper = rect.adjusted(0, 0, 0, -CCompFindInfoView::kLineInset);
            const QRect lower = rect.adjusted(0, CCompFindInfoView::kLineInset, 0, 0);
            if (cell.right) {
                DrawCellTextRight(p, cell.upper, upper, Qt::transparent);
                DrawCellTextRight(p, cell.lower, lower, Qt::transparent);
            } else {
                DrawCellText(p, cell.upper, upper, Qt::transparent, elide);
                DrawCellText(p, cell.lower, lower, Qt::transparent, elide);
            }
        }
        p.restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize base = CPercentBarDelegate::sizeHint(option, index);
        // Only the height depends on the mode, so a change of m_DisplayMode needs a new item
        // layout, which Refresh forces.
        return QSize(base.width(), m_View->RowHeight(base.height()));
    }

private:
    CCompFindInfoView* m_View;
};

} // namespace

CCompFindInfoView::CCompFindInfoView(QWidget* parent, CIniData* settings)
    : CBaseInfoView(parent, settings), m_Timer(new QTimer(this)) {
    setObjectName(QStringLiteral("CCompFindInfoView"));
    setItemDelegate(new CCompFindDelegate(this));
    m_RowIcon = LoadIconRes(kRowIcon);
    Bind({.columns = &m_IniData->m_CompFindInfoColumnInfo,
          .sortColumn = &m_IniData->m_CompFindInfoSortColumn,
          .sortAscending = &m_IniData->m_CompFindInfoSortAsc,
          .sizeUnit = &m_IniData->m_SizeDispCompFind,
          .columnCount = COL_CFIND_COUNT,
          .stockWidth = 0,
          .sizeColumn = COL_CFIND_SIZE,
          .diskSizeColumn = COL_CFIND_DISKSIZE});
    // Single shot, so one start opens the dialog at most once; starting it again while it runs
    // begins the delay anew.
    m_Timer->setSingleShot(true);
    m_Timer->setInterval(kDialogDelay);
    connect(m_Timer, &QTimer::timeout, this, &CCompFindInfoView::OnFind);
    MapCommands();
}

CCompFindInfoView::~CCompFindInfoView() {
    // The dialog (on the stack of OnFind) stops its worker as it goes.
    if (m_Dialog)
        m_Dialog->StopSearch();
}

void CCompFindInfoView::OnInitialUpdate() {
    // The unit, grouping and colours feed the cell texts and their painting, so they are in place
    // before the base class sets up the list.
    m_SizeUnit = m_IniData->m_SizeDispCompFind;
    ReadColors();
    CBaseInfoView::OnInitialUpdate();
}

// Copies the settings into members and returns true if one of them differed, so OnSettingsChanged
// can report whether this view is affected.
bool CCompFindInfoView::ReadColors() {
    bool changed = false;
    if (m_Grouping != m_IniData->m_FigureEnd) {
        m_Grouping = m_IniData->m_FigureEnd;
        // The grouping goes into FormatSize and can change how wide a size is; the colours cannot,
        // so they leave the measured widths alone.
        InvalidateColumnWidths();
        changed = true;
    }
    const QColor back = ColorFromRef(m_IniData->m_ColComp2Back), inc = ColorFromRef(m_IniData->m_ColCompInc),
                 dec = ColorFromRef(m_IniData->m_ColCompDec);
    if (back != m_ColAltBack || inc != m_ColInc || dec != m_ColDec) {
        m_ColAltBack = back;
        m_ColInc = inc;
        m_ColDec = dec;
        changed = true;
    }
    return changed;
}

bool CCompFindInfoView::OnSettingsChanged() {
    return ReadColors();
}

// --- Rows ---

void CCompFindInfoView::SetCompareFolder(CCompareItemFolder* folder) {
    // The dialog opens by itself only while the mode is still CFIND_SHOW_NONE, that is before the
    // first results; after that, setting a folder does not start the timer.
    if (IsDetached() || !folder)
        return;
    setUpdatesEnabled(false);
    m_CompareFolder = folder;
    Refresh();
    setUpdatesEnabled(true);
    // The criteria come once the empty window has been painted.
    if (m_DisplayMode == CFIND_SHOW_NONE)
        m_Timer->start();
}

void CCompFindInfoView::Refresh() {
    CWaitCursor wait;
    if (selectionModel()) {
        selectionModel()->clearSelection();
        // Clearing the selection keeps the current index, so that is dropped separately; NoUpdate
        // keeps this from selecting anything.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    // The list state is stored in the pair, not in the view, so a pair that was also in an earlier
    // result would bring its old state along.
    for (CCompareItemFile* pair : m_Rows)
        pair->m_ListState = 0;
    if (!m_CompareFolder)
        return;
    // Sorted before ResetRows, so the model starts with the rows in their final order.
    SortCompFindItems(m_Rows, CCompareSortOrder(GetSortState()));
    ResetRows(int(m_Rows.size()));
    // The widths were measured from the former rows and no longer fit the new texts.
    InvalidateColumnWidths();
    scrollToTop();
    // The rows change height with the mode: measured again at once.
    doItemsLayout();
    RedrawItems();
    NotifyStatusPanes();
}

void CCompFindInfoView::ShowResults(std::vector<CCompareItemFile*> rows, int displayMode) {
    setUpdatesEnabled(false);
    // Mode and rows are replaced before Refresh, because GetCellLines reads both and would
    // otherwise show new pairs in the old layout. Painting is off meanwhile. The limit for the two
    // fitted columns is a third of the viewport but not below 100: a width of 900 gives 300, one
    // of 240 gives 100 and not 80.
    m_DisplayMode = displayMode;
    m_Rows = std::move(rows);
    Refresh();
    // The stock widths cut most names and every folder: fitted, a third of
    // the list at most each, until the user sizes them.
    FitStockWidthColumns({COL_CFIND_NAME, COL_CFIND_FOLDER}, std::max(viewport()->width() / 3, 100));
    setUpdatesEnabled(true);
}

void CCompFindInfoView::Detach() {
    // A timeout still pending would open the dialog for a window that is closing.
    m_Timer->stop();
    // Nothing reads the comparison once the window has closed.
    if (m_Dialog)
        m_Dialog->StopSearch();
    // Dropped after the search has stopped, since the dialog's worker was given this same folder;
    // the pointers must not be used once the comparison is released.
    m_Rows.clear();
    m_CompareFolder = nullptr;
    CBaseInfoView::Detach();
}

bool CCompFindInfoView::IsWorking() const {
    // An open dialog alone is not work; only a running search counts.
    return m_Dialog && m_Dialog->IsSearching();
}

CCompareItemFile* CCompFindInfoView::RowPair(int row) const {
    // Null for a row outside the list, which callers test instead of checking the range
    // themselves.
    return row >= 0 && size_t(row) < m_Rows.size() ? m_Rows[size_t(row)] : nullptr;
}

std::vector<CCompareItemFile*> CCompFindInfoView::SelectedPairs() const {
    std::vector<CCompareItemFile*> pairs;
    for (int row : GetSelectedRows())
        if (CCompareItemFile* pair = RowPair(row))
            pairs.push_back(pair);
    return pairs;
}

uint8_t* CCompFindInfoView::GetRowStateSlot(int row) {
    CCompareItemFile* pair = RowPair(row);
    // The slot lies inside the pair, and sorting m_Rows moves pointers and not pairs, so a state
    // stays with its file wherever the row goes.
    return pair ? &pair->m_ListState : nullptr;
}

int CCompFindInfoView::RowHeight(int oneLineHeight) const {
    return IsTwoLine() ? int(kTwoLineHeight) : oneLineHeight;
}

// --- Searching ---

void CCompFindInfoView::OnUpdateFind(CCmdUI* ui) {
    // The same three conditions under which OnFind goes ahead, so the command is off while the
    // dialog is open.
    ui->Enable(m_CompareFolder && !m_Dialog && !IsDetached());
}

void CCompFindInfoView::OnFind() {
    // If the call did not come from the timer, a pending timeout could otherwise bring the dialog
    // up once more after this one has closed.
    m_Timer->stop();
    if (!m_CompareFolder || m_Dialog || IsDetached())
        return;
    CCompFindDlg dlg(this, m_IniData);
    dlg.m_Folder = m_CompareFolder;
    // m_Dialog points at a local object and is set only while the modal loop runs. Through it
    // Detach and the destructor can stop the search, and it is cleared before dlg leaves scope.
    m_Dialog = &dlg;
    const int result = RunModalFor(this, dlg);
    m_Dialog = nullptr;
    // The modal loop handles other events too, so the window may have closed in the meantime; the
    // results would then point into a comparison that may be gone.
    if (result != QDialog::Accepted || WindowClosing(this) || IsDetached())
        return;
    if (auto* frame = qobject_cast<CCompFindInfoFrame*>(window()))
        frame->SetCriterionText(dlg.GetCriterionText());
    // The results are moved out of the dialog, which ends with this method; the criterion decides
    // which sides are shown.
    ShowResults(std::move(dlg.m_Results), compare::CompFindDisplayMode(dlg.m_Criterion));
}

// --- Columns and cells ---

void CCompFindInfoView::InsertColumns() {
    const QStringList titles = {LoadResString(181), QString(),          QString(),
                                LoadResString(195), LoadResString(196), LoadResString(197),
                                LoadResString(314), LoadResString(315)};
    InsertRecordColumns(titles, &Alignment);
}

bool CCompFindInfoView::IsDateColumn(int columnId) const {
    return columnId == COL_CFIND_MODIFIED || columnId == COL_CFIND_CREATED || columnId == COL_CFIND_ACCESSED;
}

bool CCompFindInfoView::IsPathColumn(int columnId) const {
    return columnId == COL_CFIND_FOLDER;
}

void CCompFindInfoView::EditColumns() {
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->Execute(ID_VIEW_FILE_COLUMNS); // the window's chooser of its file columns
}

bool CCompFindInfoView::Sort() {
    // False tells that there was nothing to reorder.
    if (m_Rows.empty())
        return false;
    // Refresh can sort directly because it has dropped the selection and the states first; here
    // they have to survive, so the sort runs inside SortKeepingStates.
    SortKeepingStates([this] { SortCompFindItems(m_Rows, CCompareSortOrder(GetSortState())); });
    return true;
}

// The one place that decides what a cell contains. A row outside the list, or the time before the
// first results, gives an empty CellLines. Name and folder stay on one line even when the row has
// two.
CCompFindInfoView::CellLines CCompFindInfoView::GetCellLines(int row, int id) const {
    CellLines cell;
    const CCompareItemFile* pair = RowPair(row);
    if (!pair || m_DisplayMode == CFIND_SHOW_NONE)
        return cell;
    cell.right = id == COL_CFIND_SIZE || id == COL_CFIND_DISKSIZE;
    auto text = [&](const CItemFile* f) -> QString {
        // Either side of a pair may be missing; its line then stays empty.
        if (!f)
            return {};
        switch (id) {
        case COL_CFIND_SIZE:
            return FormatSize(m_SizeUnit, m_Grouping, f->m_Size);
        case COL_CFIND_DISKSIZE:
            return FormatSize(m_SizeUnit, m_Grouping, f->m_DiskSize);
        case COL_CFIND_FOLDER:
            return f->GetFolderPath();
        case COL_CFIND_MODIFIED:
            return GetLastWriteTimeText(*f);
        case COL_CFIND_ATTRIBUTE:
            return GetAttributeText(*f);
        case COL_CFIND_CREATED:
            return GetCreationTimeText(*f);
        case COL_CFIND_ACCESSED:
            return GetLastAccessTimeText(*f);
        default:
            return {};
        }
    };
    // The name comes from the pair, so it does not depend on which sides exist.
    if (id == COL_CFIND_NAME) {
        cell.upper = pair->GetName();
        return cell;
    }
    if (!IsTwoLine()) {
        // A one-line mode other than CFIND_SHOW_SOURCE shows the target.
        cell.upper = text(m_DisplayMode == CFIND_SHOW_SOURCE ? pair->m_Source : pair->m_Target);
        return cell;
    }
    const CItemFile* s = pair->m_Source;
    const CItemFile* t = pair->m_Target;
    // The folder is written once, from the source, or from the target when there is no source.
    if (id == COL_CFIND_FOLDER) {
        cell.upper = text(s ? s : t);
        return cell;
    }
    // The source is always the upper line and the target the lower one.
    cell.twoLines = true;
    cell.upper = text(s);
    cell.lower = text(t);
    // A colour needs two values to compare. With one side missing it stays invalid, and the
    // delegate falls back to the normal text colour.
    if (!s || !t)
        return cell;
    // The colour of a changed value: the source's larger or later, or not.
    auto order = [&](bool equal, bool sourceLarger) {
        // Equal values get no colour. A source of 300 against a target of 200 gives m_ColInc, the
        // reverse gives m_ColDec.
        if (!equal)
            cell.color = sourceLarger ? m_ColInc : m_ColDec;
    };
    switch (id) {
    case COL_CFIND_SIZE:
        // The stored sizes are compared and not the formatted texts.
        order(s->m_Size == t->m_Size, s->m_Size > t->m_Size);
        break;
    case COL_CFIND_DISKSIZE:
        order(s->m_DiskSize == t->m_DiskSize, s->m_DiskSize > t->m_DiskSize);
        break;
    case COL_CFIND_MODIFIED:
        // IsSameTime decides equality first, so times it treats as equal stay uncoloured even if
        // IsLater could order them. When they differ and one is not valid, IsLater is false and
        // the cell gets m_ColDec.
        order(compare::IsSameTime(s->GetLastWriteTime(), t->GetLastWriteTime()),
              IsLater(s->GetLastWriteTime(), t->GetLastWriteTime()));
        break;
    case COL_CFIND_ATTRIBUTE:
        // The colour follows the order of the sort keys, the larger key on the source side
        // counting as the increase.
        order(GetAttributeSortKey(*s) == GetAttributeSortKey(*t),
              GetAttributeSortKey(*s) > GetAttributeSortKey(*t));
        break;
    case COL_CFIND_CREATED:
        order(compare::IsSameTime(s->GetCreationTime(), t->GetCreationTime()),
              IsLater(s->GetCreationTime(), t->GetCreationTime()));
        break;
    case COL_CFIND_ACCESSED:
        order(compare::IsSameTime(s->GetLastAccessTime(), t->GetLastAccessTime()),
              IsLater(s->GetLastAccessTime(), t->GetLastAccessTime()));
        break;
    default:
        break;
    }
    return cell;
}

void CCompFindInfoView::GetCellData(int row, int columnId, CListCell& cell) const {
    const CellLines lines = GetCellLines(row, columnId);
    // Empty only if both lines are. With just the source missing, the text is a line break
    // followed by the target's value, so the value keeps its lower place.
    if (lines.upper.isEmpty() && lines.lower.isEmpty()) {
        cell.kind = CListCell::Empty;
        return;
    }
    cell.kind = lines.right ? CListCell::TextRight : CListCell::Text;
    cell.text = lines.twoLines ? lines.upper + u'\n' + lines.lower : lines.upper;
}

// Goes through each row and column and keeps the widest text, so the cost grows with the result;
// Refresh therefore only marks the widths as outdated.
void CCompFindInfoView::CalcColumnWidths() {
    ResetColumnWidths();
    const QFontMetricsF fm(font(), viewport());
    const int rows = int(m_Rows.size());
    for (int row = 0; row < rows; ++row)
        for (int id = 0; id < COL_CFIND_COUNT; ++id) {
            const CellLines cell = GetCellLines(row, id);
            int width = CPercentBarDelegate::TextWidth(fm, cell.upper);
            // Both lines where the sizes and attributes stand, else the source's.
            if (cell.twoLines &&
                (id == COL_CFIND_SIZE || id == COL_CFIND_DISKSIZE || id == COL_CFIND_ATTRIBUTE))
                width = std::max(width, CPercentBarDelegate::TextWidth(fm, cell.lower));
            m_Widths[size_t(id)] = std::max(m_Widths[size_t(id)], width);
        }
    // Room beyond the text: a measured width of 100 becomes 124 in the first column and 112 in the
    // others.
    m_Widths[0] += 24;
    for (int id = 1; id < COL_CFIND_COUNT; ++id)
        m_Widths[size_t(id)] += 12;
}

bool CCompFindInfoView::HasToolTip(int columnId) const {
    // True for exactly the columns that have a case in GetToolTipText; the two have to change
    // together.
    return columnId != COL_CFIND_NAME && columnId != COL_CFIND_FOLDER;
}

QString CCompFindInfoView::GetToolTipText(int row, int columnId) {
    const CCompareItemFile* pair = RowPair(row);
    // The tips describe the difference between the two sides, so the one-line modes have none.
    if (!pair || !IsTwoLine())
        return {};
    switch (columnId) {
    case COL_CFIND_SIZE:
        return pair->GetSizeDiffUnitText(m_SizeUnit, m_Grouping);
    case COL_CFIND_DISKSIZE:
        return pair->GetDiskSizeDiffUnitText(m_SizeUnit, m_Grouping);
    case COL_CFIND_MODIFIED:
        return pair->GetLastWriteTimeDiffText();
    case COL_CFIND_ATTRIBUTE:
        return pair->GetAttributeDiffText();
    case COL_CFIND_CREATED:
        return pair->GetCreationTimeDiffText();
    case COL_CFIND_ACCESSED:
        return pair->GetLastAccessTimeDiffText();
    default:
        return {};
    }
}

int CCompFindInfoView::OnFindItem(const QString& text, int start) {
    // Matches the beginning of the name without regard to case. The row count is passed along, so
    // the callback can index m_Rows directly.
    return FindRowFrom(int(m_Rows.size()), start, text, [&](int row) {
        return m_Rows[size_t(row)]->GetName().startsWith(text, Qt::CaseInsensitive);
    });
}

void CCompFindInfoView::OnOdStateChanged(int, int, bool) {
    // The range is not needed: the pane texts are worked out again from the whole selection.
    NotifyStatusPanes();
}

// --- Status texts ---

QString CCompFindInfoView::GetSelectedCountText() const {
    // Until a search has filled the list, the pane shows its title instead of a count.
    if (m_DisplayMode == CFIND_SHOW_NONE)
        return LoadResString(IDS_SELECTED_COUNT_PANE);
    return CBaseInfoView::GetSelectedCountText();
}

QString CCompFindInfoView::GetSelectedSizeText() const {
    const std::vector<CCompareItemFile*> pairs = SelectedPairs();
    if (pairs.empty())
        return LoadResString(IDS_SIZE_DIFF_TITLE);
    // A missing side adds nothing. Sources of 300 and 100 against one target of 250 give s = 400
    // and t = 250, shown as plus 150 when both sides are displayed.
    uint64_t s = 0, t = 0;
    for (const CCompareItemFile* pair : pairs) {
        if (pair->m_Source)
            s += pair->m_Source->m_Size;
        if (pair->m_Target)
            t += pair->m_Target->m_Size;
    }
    // With one side shown, the pane gives that side's plain total without a sign.
    if (m_DisplayMode == CFIND_SHOW_SOURCE)
        return FormatSizeWithUnit(m_SizeUnit, m_Grouping, s);
    if (m_DisplayMode == CFIND_SHOW_TARGET)
        return FormatSizeWithUnit(m_SizeUnit, m_Grouping, t);
    if (s == t)
        return QStringLiteral("0");
    // The smaller sum is taken from the larger because the sums are unsigned and would wrap below
    // zero: 100 against 250 is a minus sign and 150.
    return s > t ? u'+' + FormatSizeWithUnit(m_SizeUnit, m_Grouping, s - t)
                 : u'-' + FormatSizeWithUnit(m_SizeUnit, m_Grouping, t - s);
}

void CCompFindInfoView::ShowContextMenu(const QPoint& globalPos) {
    TrackInfoContextMenu(IDR_POPUP_COMP_FIND, ID_ITEM_SHOW_IN_MAIN, globalPos);
}

CCompFindDlg* CCompFindInfoView::Dialog() const {
    // Null except while OnFind is in its modal loop; the pointer must not be kept beyond that.
    return m_Dialog;
}
