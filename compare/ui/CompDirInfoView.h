#pragma once
// The compare folder list: the upper right pane of the main window while a
// comparison is shown. One row per child pair of the pair shown (normally the
// pair the compare tree selects), then the row "<Files>" that stands for the
// direct files of the shown pair itself (also when neither side has any):
//
//   row     0 .. n-1       the child pairs, in their vector's order, which the
//                          list sorts in place by its column
//   row     n              "<Files>" (columns 0 to 5 only)
//
// Columns by id (COL_CDIR_*): 0 名前, 1 ｸﾞﾗﾌ, 2 %, 3 ｻｲｽﾞ, 4 ﾃﾞｨｽｸ上ｻｲｽﾞ,
// 5 ﾌｧｲﾙ数, 6 全ﾌｧｲﾙ数, 7 ﾌｫﾙﾀﾞ数, 8 全ﾌｫﾙﾀﾞ数, 9 更新日時, 10 作成日時,
// 11 ｱｸｾｽ日時; shown, ordered and sized by [List] CompareDirColumnInfo.
//
// The main frame feeds it (SetFolder on every selection of the compare tree)
// and hears from it through its messages: a pair opened (UWM_SHOW_FOLDER,
// wParam 1, lParam the pair), "<Files>" opened (UWM_FOCUS_FILE_LIST), the
// selection changed (UWM_UPDATE_STATUS_PANES, 1). Commands are in
// CompDirInfoViewCommands.cpp.
//
// UI thread only.
#include "compare/ui/CompareBaseDirFileView.h"
#include "model/ColumnIds.h"

#include <cstdint>

class CCmdUI;
class CCompareItemFolder;
class CItemFolder;

class CCompDirInfoView : public CCompareBaseDirFileView {
    Q_OBJECT
public:
    explicit CCompDirInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CCompDirInfoView() override;

    // The record and the five colours from the settings, then the base's.
    void OnInitialUpdate() override;

    // Shows the child pairs of pair (not null): selection cleared, the pairs
    // sorted by the list's column, row 0 in view.
    void SetFolder(CCompareItemFolder* pair);
    CCompareItemFolder* GetFolder() const { return m_Folder; }
    // Selects and focuses child's row alone among the pair rows ("<Files>"
    // keeps its state) and scrolls it into view.
    void SelectFolder(CCompareItemFolder* child);

    void ApplyOptions() override;
    uint64_t GetSelectedSizeDiff(char16_t& sign) const override;
    void ClearData() override;
    bool IsShowing() const override { return m_Folder != nullptr; }

    // The child pair of row; null for "<Files>" and no row.
    CCompareItemFolder* RowPair(int row) const;
    int PairRow(const CCompareItemFolder* child) const;
    bool IsFilesRow(int row) const;
    // The child pair of the focused selected row, when that is a pair row.
    CCompareItemFolder* FocusedPair() const;

    // Type-ahead: from start on (wrapping round), the first pair whose name
    // begins with text, ignoring case; "<Files>" answers to "Files".
    int OnFindItem(const QString& text, int start) override;
    QString GetToolTipText(int row, int columnId) override;

    void GetPairCell(int row, int columnId, CPairCell& cell) const override;

protected:
    void OnOdStateChanged(int first, int last, bool selected) override;
    void InsertColumns() override;
    bool IsDateColumn(int id) const override;
    void EditColumns() override;
    bool SetImageList() override;
    bool Sort() override;
    uint8_t* GetRowStateSlot(int row) override;
    void CalcColumnWidths() override;
    // A pair row opens it; "<Files>" gives the file list the focus.
    void OnDblClk(int row) override;
    // Enter opens the focused pair; nothing on "<Files>".
    void OnReturn() override;
    void ShowContextMenu(const QPoint& globalPos) override;

private:
    // A pair row's cell, and the "<Files>" row's; each by display mode
    // past the name and graph columns.
    void PairCell(const CCompareItemFolder& pair, int id, CPairCell& cell) const;
    void PairDiffCell(const CCompareItemFolder& pair, int id, CPairCell& cell) const;
    void PairLinesCell(const CCompareItemFolder& pair, int id, CPairCell& cell) const;
    void FilesCell(int id, CPairCell& cell) const;
    void FilesDiffCell(int id, CPairCell& cell) const;
    void FilesLinesCell(int id, CPairCell& cell) const;
    QString PairToolTip(const CCompareItemFolder& pair, int id) const;
    QString FilesToolTip(int id) const;
    int RowCount() const override;

    // Commands (CompDirInfoViewCommands.cpp).
    void MapCommands();
    // The selected pair rows in row order.
    std::vector<CCompareItemFolder*> SelectedPairs() const;
    void OnItemOpen();
    void OnUpdateItemOpen(CCmdUI* ui);
    void OnFavoriteAdd();
    void OnUpdateFavoriteAdd(CCmdUI* ui);
    void OnEditCopyName();
    void OnUpdateEditCopyName(CCmdUI* ui);
    void OnEditCopyFullPath(unsigned id);
    void OnUpdateEditCopyFullPath(CCmdUI* ui);
    void OnToolExplorer(unsigned id);
    void OnToolCommandPrompt(unsigned id);
    void OnUpdateSideTools(CCmdUI* ui);

    CCompareItemFolder* m_Folder = nullptr; // not owned
};
