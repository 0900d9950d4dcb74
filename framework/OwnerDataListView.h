#pragma once
// The base of every owner-data report list (the main folder and file lists,
// the analysis lists, the compare lists, the lists of dialogs): the model
// holds only the row count (framework/OwnerDataListModel.h) and the derived
// list answers for a row index; a CPercentBarDelegate paints each cell from
// those answers. The base owns what every such list shares: the columns the
// settings' layout record shows, header sorting with the arrow, column order
// by header drag and widths by track and divider double click (all kept in
// the record, the sort in the list's settings keys when it closes), the
// header's context menu, cell tooltips, selection and focus kept in the rows
// across a re-sort, type-ahead search, the copy lines of the copy command and
// the widths a divider double click gives (measured only when asked for).
//
// A derived list binds itself in its constructor (Bind with a CListBinding:
// its record, sort keys, size-unit key, column count and the column ids with
// a meaning to the base), sets before OnInitialUpdate m_BarFrame / m_BarFill
// (its bar colours) and m_SizeUnit / m_Grouping (from whichever setting its
// window follows), and implements the virtual operations below. Column ids are the
// list's own numbering; a header section's id comes from the model
// (kColumnIdRole, FindColumnById), never from its position.
//
//   class CExtList : public COwnerDataListView {
//       void InsertColumns() override { InsertRecordColumns(titles, Alignment); }
//       void GetCellData(int row, int id, CListCell& cell) const override;
//       bool Sort() override { SortKeepingStates([this] { ... }); return true; }
//       uint8_t* GetRowStateSlot(int row) override { return &m_Rows[row]->m_ListState; }
//   };
//
// The view is a QTableView with its row header hidden, whose rows are all one
// height (the delegate's for the list's font and display mode): it keeps 8
// bytes per row, where a QTreeView keeps an item of 40 for every row it lays
// out. Keys, focus frame and header clicks behave as in a report list.
//
// UI thread only.
#include "framework/CmdTarget.h"
#include "framework/PercentBarDelegate.h"
#include "model/SortState.h"

#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class CCmdUI;
class CColumnInfo;
class COwnerDataListModel;
class CIniData;
class QMenu;

// What a list is bound to in the settings and which of its column ids the
// base treats specially (-1: the list has no such column).
struct CListBinding {
    CColumnInfo* columns = nullptr; // the list's layout record; not owned
    int* sortColumn = nullptr;      // its sort keys; not owned
    int* sortAscending = nullptr;
    // The size-unit key the list keeps for its window (the analysis lists
    // write it as they close); null for a list that keeps none.
    int* sizeUnit = nullptr;
    int columnCount = 0; // column ids 0 .. columnCount - 1
    int stockWidth = 16; // each id's divider double-click width until measured
    int graphColumn = -1;
    int sizeColumn = -1;
    int diskSizeColumn = -1;
};

class COwnerDataListView : public QTableView, public CCmdTarget, public CListCellSource {
    Q_OBJECT
public:
    // settings: the settings object (null: the process's, GetIniData()).
    explicit COwnerDataListView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    // Writes the sort column and direction to the settings keys the list named.
    ~COwnerDataListView() override;

    // Image list, columns, column state with the saved sort, widths; the
    // derived list has set its record, colours and widths first.
    virtual void OnInitialUpdate();
    // After the column chooser's OK: the columns again from the record, the
    // sort kept (it falls back to column 0 when its column is gone).
    void RebuildColumns();

    // Rows. A changed count starts the rows afresh (selection cleared).
    void SetItemCount(int rows);
    int GetItemCount() const;
    void RemoveItem(int row); // the rows below move up, keeping their states
    void InsertItem(int row);
    // Every shown cell is painted again from the rows.
    void RedrawItems();

    // Selection. The focused row is the current row (-1 when none).
    int GetSelectedCount() const;
    std::vector<int> GetSelectedRows() const; // ascending
    bool IsRowSelected(int row) const;
    int GetFocusedRow() const;
    // The row that is both focused and selected, -1 when none.
    int GetFocusedSelectedRow() const;
    // Selects and focuses row alone and scrolls it into view.
    void SelectRow(int row);

    // Row states around a re-order: SaveRowStates writes each row's selected
    // (2) and focused (1) bits into its slot (GetRowStateSlot), RestoreRowStates
    // clears every row's state and applies the stored bits. No selection
    // notification (OnOdStateChanged) fires meanwhile: the set stays the same.
    void SaveRowStates();
    void RestoreRowStates();
    // The shape of every list's Sort: the row states saved, sort() re-ordering
    // the rows (by m_SortColumn and m_SortAscending), the states restored.
    // A list with nothing selected or everything selected keeps its states
    // without a pass over the rows' slots.
    void SortKeepingStates(const std::function<void()>& sort);
    // Exactly the rows of runs ([first, last], ascending, apart) selected and
    // focused focused (-1: none), without selection notifications.
    void SelectRuns(const std::vector<std::pair<int, int>>& runs, int focused);
    // The sort request of m_SortColumn and m_SortAscending, for the predicates.
    CSortState GetSortState() const { return {m_SortColumn, m_SortAscending != 0}; }

    // The header section of column id, -1 when the column is not shown.
    int FindColumnById(int id) const;
    int ColumnIdOf(int section) const;

    // CListCellSource: the derived list's cell with the list's bar colours,
    // the record's value-text flag, and the middle cut of a path column.
    void GetCell(int row, int columnId, CListCell& cell) const override;
    // Columns that show a path: a text too long for its cell keeps its start
    // and its last names, cut in the middle. None by default.
    virtual bool IsPathColumn(int columnId) const;

    COwnerDataListModel* ListModel() const { return m_Model; }
    // The column header.
    QHeaderView* header() const { return horizontalHeader(); }
    // Every row as high as the delegate asks for the list's font (and, in the
    // compare lists, their display mode), then laid out.
    void doItemsLayout() override;

    // Type-ahead: the typed text so far (within the keyboard interval) goes to
    // OnFindItem from the focused row; the row found is selected.
    void keyboardSearch(const QString& search) override;

    // The lines of the copy command for rows (in the order given): with
    // withHeader first the shown columns' titles, then one line per row; the
    // cells (GetCopyText, as platform::DisplayName shows them) in display
    // order, each followed by a TAB, the trailing TABs removed. The graph
    // column only when its value text is on.
    QStringList GetCopyLines(const std::vector<int>& rows, bool withHeader) const;

    // The widths array, measured now when the rows or their texts changed
    // since it last was (CalcColumnWidths).
    const std::vector<int>& GetColumnWidths();
    // The columns of ids that still have the settings' stock width (nobody
    // sized them, and it suits shorter texts than most rows have) widen to
    // the width a divider double click gives, at most maxWidth; the record
    // keeps it.
    void FitStockWidthColumns(std::initializer_list<int> ids, int maxWidth);

    // The size unit of the size columns (SIZEDISP_*): m_SizeColumn and
    // m_DiskSizeColumn retitled where shown, the widths stale, repainted.
    void SetSizeUnit(int unit);

    // The members below from binding; m_Widths starts at the stock width.
    void Bind(const CListBinding& binding);

    int m_DragColumn = -1;               // column id of the header section last dragged
    CIniData* m_IniData;                 // not owned
    CColumnInfo* m_ColumnInfo = nullptr; // the list's record in the settings; not owned
    int* m_SortColumnSetting = nullptr;  // the list's sort keys in the settings; not owned
    int* m_SortAscSetting = nullptr;
    int* m_SizeUnitSetting = nullptr; // CListBinding::sizeUnit; not owned
    int m_SizeUnit = 0;               // SIZEDISP_*
    int m_Grouping = 1;               // digit groups ([Option2] FigureEnd)
    int m_BarFrame = 0;               // 0x00BBGGRR
    int m_BarFill = 0x00FF00;         // 0x00BBGGRR
    std::vector<int> m_Widths;        // per column id: the width a divider double click gives
    int m_SortAscending = 1;
    int m_SortColumn = 0;
    // Column ids with a meaning to the base, -1 where the list has none: the
    // percentage bar (its value-text flag, left out of copies without it, not
    // measured), and the two columns the size unit retitles.
    int m_GraphColumn = -1;
    int m_SizeColumn = -1;
    int m_DiskSizeColumn = -1;
    // Whether select-all needs this list to have the keyboard focus (the
    // main window's lists share their commands with the other panes).
    bool m_SelectAllNeedsFocus = true;

protected:
    // --- The operations each list implements ---
    // Rows [first, last] were selected (selected) or deselected.
    virtual void OnOdStateChanged(int first, int last, bool selected);
    // Whether cells of columnId have tooltips at all; by default every column.
    virtual bool HasToolTip(int columnId) const;
    // The tooltip of a cell; empty shows none.
    virtual QString GetToolTipText(int row, int columnId);
    // Type-ahead: the row whose text begins with text (ignoring case), searched
    // from start; -1 for none.
    virtual int OnFindItem(const QString& text, int start);
    // What OnFindItem does over count rows: the first row from start (row 0
    // when start is outside them) round to the one before it for which
    // matches(row) holds; -1 when none does or text is empty.
    template <class Match> static int FindRowFrom(int count, int start, const QString& text, Match matches) {
        if (count <= 0 || text.isEmpty())
            return -1;
        if (start < 0 || start >= count)
            start = 0;
        for (int i = 0; i < count; ++i) {
            const int row = (start + i) % count;
            if (matches(row))
                return row;
        }
        return -1;
    }
    // Insert the record's visible columns in id order (InsertColumn,
    // InsertRecordColumns).
    virtual void InsertColumns();
    // Columns that show a date and time; at the settings' stock width they are
    // widened to fit one, since that width was chosen for a narrower font.
    virtual bool IsDateColumn(int columnId) const;
    // The record's display order, the sort from the settings when loadSort,
    // the arrow on the sort column; a sort column that is not shown falls back
    // to column 0 ascending and re-sorts.
    virtual void RestoreColumnState(bool loadSort);
    // The widths array to the least widths: 38 for id 0, 16 for the others.
    virtual void ResetColumnWidths();
    // Ask the frame for the list's column chooser.
    virtual void EditColumns();
    virtual bool SetImageList();
    // Sort the rows by m_SortColumn / m_SortAscending keeping their states;
    // false when nothing is shown (then nothing is repainted).
    virtual bool Sort();
    // The cell's kind and contents; the base gives an empty cell.
    virtual void GetCellData(int row, int columnId, CListCell& cell) const;
    // Where a row keeps its state around a re-order; null: the row keeps none.
    virtual uint8_t* GetRowStateSlot(int row);
    // The text a cell gives to the copy command; by default the text it shows
    // (a bar: its share as "12.50 %").
    virtual QString GetCopyText(int row, int columnId) const;
    // Raises m_Widths (reset first) to the widest text of each column over
    // every row as it is drawn (CPercentBarDelegate::TextWidth in the list's
    // font), then adds 24 to column 0 (its icon) and
    // 12 to every other column but the graph, which keeps its least width.
    // Measuring a long list takes a while, so the base calls it only when the
    // widths are asked for and stale.
    virtual void CalcColumnWidths();
    // A row opened by a double click (not below the last row), and Enter.
    virtual void OnDblClk(int row);
    virtual void OnReturn();
    // The list's context menu at globalPos (a key press: at the focused row).
    virtual void ShowContextMenu(const QPoint& globalPos);

    // The rows or their texts changed: the widths are measured again when next
    // asked for.
    void InvalidateColumnWidths() { m_WidthsStale = true; }
    // InsertColumns from a title table by column id: the record's shown
    // columns in id order (column 0 always), the size columns titled by the
    // size unit, aligned by alignment(id), at the record's width.
    void InsertRecordColumns(const QStringList& titles, Qt::Alignment (*alignment)(int id));
    // Takes digit grouping and the bar colours ([Option2] ColFrame / ColGraph
    // entry barIndex) from the settings; true when any changed.
    bool ApplyListOptions(int barIndex);
    // Runs the context menu menuId (first sub-menu, ID_ITEM_OPEN the default)
    // with this list as the target of its commands; prepare, when given, may
    // add to the menu before it shows.
    void TrackContextMenu(unsigned menuId, const QPoint& globalPos,
                          const std::function<void(QMenu*)>& prepare = {});
    // Forgets every row, their selection and focus, without any selection
    // notification, and makes rows new ones.
    void ResetRows(int rows);

    // Appends a shown column (InsertColumns).
    void InsertColumn(int id, const QString& title, Qt::Alignment alignment, int width);
    void SetColumnTitle(int id, const QString& title);

    // Handlers.
    void OnEditColumns();
    void OnSelectAll();
    void OnUpdateSelectAll(CCmdUI* ui);
    void OnHeaderItemClick(int section);
    void OnHeaderEndDrag(int section, int newVisual);
    void OnHeaderEndTrack(int section, int newWidth);
    void OnHeaderDividerDblClick(int section);
    void OnHeaderRightClick(const QPoint& globalPos);

    // Qt.
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int RowHeightOfDelegate() const;
    void ShowToolTip(QHelpEvent* event);
    // The section's width, kept in the record.
    void SetColumnWidthKept(int section, int width);
    void ApplyColumnOrder();
    // Whether the record's value-text flag is set for columnId.
    bool HasGraphText(int columnId) const;
    // Merged [first, last] runs of the selected rows.
    std::vector<std::pair<int, int>> SelectedRuns() const;

    COwnerDataListModel* m_Model;
    bool m_LayoutChanging = false;  // columns being rebuilt or ordered: header signals are ours
    bool m_RestoringStates = false; // row states being restored: no selection notification
    bool m_WidthsStale = false;     // m_Widths not measured since the rows last changed
    QString m_Search;               // type-ahead text so far
    qint64 m_SearchTime = 0;        // when its last character came (ms)
};
