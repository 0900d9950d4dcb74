#pragma once
// The only list of the compare-find window: the file pairs the last accepted
// search found below the window's folder pair. It opens the criteria dialog
// (CCompFindDlg) by itself 350 ms after it has its folder pair, so that the
// empty window is painted first, and again on 検索... (Ctrl+F); a cancelled
// dialog leaves the rows as they were.
//
// Display modes (compare/CompFind.h): the added files show their source side
// on one line per row, the deleted files their target side; every other
// search shows both sides, rows 32 pixels high with the source's values
// above the target's (in ColCompInc where the source's value is the larger
// or later, ColCompDec where it is the smaller or earlier, the normal colour
// when equal) and every second row on ColComp2Back; the tooltips there give
// the differences.
//
// The rows are the comparison's own pairs: the window never outlives the
// comparison (the main frame closes it first), and closing it stops a search
// still running (IsWorking, Detach).
//
// Settings: [CompFindInfo] ColumnInfo, SortColumn, SortAsc; [Common]
// SizeDispCompFind; [Option2] FigureEnd, ColComp2Back, ColCompInc,
// ColCompDec, Tooltip; the exports' [Option3] / [Option3-T] CompFind and
// [Save] EXCELCOMPFIND / TEXTCOMPFIND; the criteria's [CompFind].
//
// UI thread only.
#include "compare/CompFind.h"
#include "views/BaseInfoView.h"

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <vector>

class CCompFindDlg;
class CCompareItemFile;
class CCompareItemFolder;
class QTimer;

class CCompFindInfoView : public CBaseInfoView {
    Q_OBJECT
public:
    enum : int { kTwoLineHeight = 32, kLineInset = 15 };

    explicit CCompFindInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CCompFindInfoView() override;

    // The unit, grouping and colours from the settings, then the base's.
    void OnInitialUpdate() override;
    // The folder pair to search (not owned); the dialog follows on its timer.
    void SetCompareFolder(CCompareItemFolder* folder);
    CCompareItemFolder* CompareFolder() const { return m_CompareFolder; }
    // The rows sorted again, the widths measured, the row height of the mode.
    void Refresh() override;
    void Detach() override;
    bool IsWorking() const override;
    bool OnSettingsChanged() override;
    // The count of the selection; before the first search the pane's own
    // title, as the size pane keeps its own while nothing is selected.
    QString GetSelectedCountText() const override;
    QString GetSelectedSizeText() const override;

    // The criteria dialog, and the results of an accepted search shown.
    void OnFind();
    // Rows and mode as an accepted search gives them (the tests too).
    void ShowResults(std::vector<CCompareItemFile*> rows, int displayMode);
    CCompFindDlg* Dialog() const;
    const std::vector<CCompareItemFile*>& Rows() const { return m_Rows; }
    int DisplayMode() const { return m_DisplayMode; }
    // The row height of the display mode.
    int RowHeight(int oneLineHeight) const;

    // One cell's lines as painted: both sides (upper the source's, lower the
    // target's, with their colour) or one line.
    struct CellLines {
        bool twoLines = false;
        bool right = false;
        QString upper, lower;
        QColor color; // invalid: the row's own
    };
    CellLines GetCellLines(int row, int columnId) const;
    // Both sides shown: the difference of the cell's values; else none.
    QString GetToolTipText(int row, int columnId) override;
    // Type-ahead: the first row from start on, then from the top, whose name
    // begins with text ignoring case; -1 for none.
    int OnFindItem(const QString& text, int start) override;
    // The folder column, cut in the middle.
    bool IsPathColumn(int columnId) const override;

    QColor m_ColAltBack, m_ColInc, m_ColDec;
    QIcon m_RowIcon; // every row's, before its name

protected:
    // --- The list base's operations ---
    void InsertColumns() override;
    bool IsDateColumn(int columnId) const override;
    void EditColumns() override;
    bool Sort() override;
    void GetCellData(int row, int columnId, CListCell& cell) const override;
    uint8_t* GetRowStateSlot(int row) override;
    void CalcColumnWidths() override;
    bool HasToolTip(int columnId) const override;
    void OnOdStateChanged(int first, int last, bool selected) override;
    void ShowContextMenu(const QPoint& globalPos) override;

    // --- The analysis lists' operations (CompFindInfoViewCommands.cpp) ---
    bool CanDrag() override;
    void Open(int row) override;
    void ShowInMainWindow(int row) override;
    void OpenItem(int row) override;
    void ShowProperties(int row) override;
    void CopyName() override;
    // The toolbar's フルパス名をコピー: each pair's path (the source's, else the target's).
    void CopyFullPath() override;
    void OnUpdateNeedSelection(CCmdUI* ui) override;
    void RunTool(const QString& command, const QString& options) override;
    bool CanExportText() const override;
    bool ExportText(QString& path) override;
    bool CanExportExcel() const override;
    bool ExportExcel(QString& path) override;

private:
    void MapCommands();
    void OnUpdateFind(CCmdUI* ui);
    void OnCopyFullPathSide(unsigned id);
    void OnUpdateCopyFullPathSide(CCmdUI* ui);
    void OnExplorerSide(unsigned id);
    void OnUpdateExplorerSide(CCmdUI* ui);
    // The pair of a row; null outside the rows.
    CCompareItemFile* RowPair(int row) const;
    std::vector<CCompareItemFile*> SelectedPairs() const;
    // Whether cells of a row paint two lines.
    bool IsTwoLine() const { return m_DisplayMode == CFIND_SHOW_BOTH; }
    // The colours and grouping from the settings; true when any changed.
    bool ReadColors();

    CCompareItemFolder* m_CompareFolder = nullptr;
    std::vector<CCompareItemFile*> m_Rows;
    int m_DisplayMode = CFIND_SHOW_NONE;
    QTimer* m_Timer;
    QPointer<CCompFindDlg> m_Dialog;
};
