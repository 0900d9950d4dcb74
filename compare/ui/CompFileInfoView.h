#pragma once
// The compare file list: the lower right pane of the main window while a
// comparison is shown. One row per file pair of the pair the compare tree
// selects, in its vector's order, which the list sorts in place.
//
// Columns by id (COL_CFILE_*): 0 名前, 1 ｸﾞﾗﾌ, 2 %, 3 ｻｲｽﾞ, 4 ﾃﾞｨｽｸ上ｻｲｽﾞ,
// 5 更新日時, 6 属性, 7 作成日時, 8 ｱｸｾｽ日時; shown, ordered and sized by
// [List] CompareFileColumnInfo. A side's percentage has its own files of the
// pair as the folder base.
//
// Rows are not dragged and not deleted. The selection goes to the frame as
// UWM_UPDATE_STATUS_PANES (2). Commands are in CompFileInfoViewCommands.cpp.
//
// UI thread only.
#include "compare/ui/CompareBaseDirFileView.h"
#include "model/ColumnIds.h"

#include <cstdint>
#include <vector>

class CCmdUI;
class CCompareItemFile;
class CCompareItemFolder;
class CItemFile;

class CCompFileInfoView : public CCompareBaseDirFileView {
    Q_OBJECT
public:
    explicit CCompFileInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CCompFileInfoView() override;

    void OnInitialUpdate() override;

    // Shows the file pairs of pair (not null): selection cleared, sorted by
    // the list's column, the first row in view.
    void SetFolder(CCompareItemFolder* pair);
    CCompareItemFolder* GetFolder() const { return m_Folder; }
    // Selects and focuses the row of file alone and scrolls it into view.
    void SelectFile(CCompareItemFile* file);

    void ApplyOptions() override;
    uint64_t GetSelectedSizeDiff(char16_t& sign) const override;
    void ClearData() override;
    bool IsShowing() const override { return m_Folder != nullptr; }

    CCompareItemFile* RowPair(int row) const;
    int PairRow(const CCompareItemFile* file) const;
    CCompareItemFile* FocusedPair() const;

    int OnFindItem(const QString& text, int start) override;
    QString GetToolTipText(int row, int columnId) override;

    uint64_t m_SourceTotal = 0; // the source files' sizes: the source percentages' folder base
    uint64_t m_TargetTotal = 0;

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
    void OnDblClk(int row) override;
    void OnReturn() override;
    void ShowContextMenu(const QPoint& globalPos) override;

private:
    int RowCount() const override;
    double PercentOf(const CItemFile* file, bool source) const;
    // A row's cell past the name and graph columns, by display mode.
    void DiffCell(const CCompareItemFile& pair, int id, CPairCell& cell) const;
    void LinesCell(const CCompareItemFile& pair, int id, CPairCell& cell) const;

    // Commands (CompFileInfoViewCommands.cpp).
    void MapCommands();
    std::vector<CCompareItemFile*> SelectedPairs() const;
    // Opens the focused pair's files: the source, then the target when its
    // path is another one.
    void Open();
    void OnUpdateFocusedPair(CCmdUI* ui);
    void OnExtTool(unsigned id);
    void OnUpdateExtTool(CCmdUI* ui);
    void OnFavoriteAdd();
    void OnUpdateFavoriteAdd(CCmdUI* ui);
    void OnEditCopyName();
    void OnUpdateEditCopyName(CCmdUI* ui);
    void OnEditCopyFullPath(unsigned id);
    void OnUpdateEditCopyFullPath(CCmdUI* ui);
    void OnToolExplorer(unsigned id);
    void OnUpdateToolExplorer(CCmdUI* ui);

    CCompareItemFolder* m_Folder = nullptr; // not owned
};
