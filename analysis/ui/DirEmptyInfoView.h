#pragma once
// The only list of the empty-folder window: every empty folder at or below
// the window's folder (analysis/EmptyFolders.h, by [Option2] EmptySubFolder),
// one row each with its full path, three time stamps and owner. Computed
// once when the window gets its folder; afterwards only re-sorted (deleted
// files never concern it, and the tree's folders never go while it is open).
//
// Settings: [DirEmptyInfo] ColumnInfo, SortColumn, SortAsc; [Option2]
// EmptySubFolder; the exports' [Option3] / [Option3-T] DirEmpty and [Save]
// EXCELDIREMPTY / TEXTDIREMPTY; the folder tools ([ToolFolder]). The list has
// no size column and no size unit.
//
// UI thread only.
#include "views/BaseInfoView.h"

#include <vector>

class CDirEmptyInfoView : public CBaseInfoView {
    Q_OBJECT
public:
    explicit CDirEmptyInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CDirEmptyInfoView() override;

    // The empty folders of m_Folder (the wait cursor).
    void Refresh() override;
    void Clear() override;
    void Detach() override;

    CItemFolder* RowFolder(int row) const; // null for no row
    int FolderRow(const CItemFolder* folder) const;
    const std::vector<CItemFolder*>& Folders() const { return m_Folders; }

protected:
    // The list base's operations.
    void OnOdStateChanged(int first, int last, bool selected) override;
    bool HasToolTip(int columnId) const override;
    QString GetToolTipText(int row, int columnId) override;
    int OnFindItem(const QString& text, int start) override;
    void InsertColumns() override;
    bool IsDateColumn(int columnId) const override;
    bool IsPathColumn(int columnId) const override;
    void EditColumns() override;
    bool Sort() override;
    void GetCellData(int row, int columnId, CListCell& cell) const override;
    uint8_t* GetRowStateSlot(int row) override;
    void ShowContextMenu(const QPoint& globalPos) override;

    // CBaseInfoView's.
    bool CanDrag() override;
    void OpenInExplorer(int row) override;
    void ShowInMainWindow(int row) override;
    void ShowProperties(int row) override;
    void OpenItem(int row) override;
    void CopyName() override;
    void CopyFullPath() override;
    void GetTool(unsigned id, QString& command, QString& options) const override;
    QStringList SelectedPaths() const override;
    bool CanExportText() const override;
    bool ExportText(QString& path) override;
    bool CanExportExcel() const override;
    bool ExportExcel(QString& path) override;

private:
    std::vector<CItemFolder*> SelectedFolders() const;
    void OnCommandPrompt();

    std::vector<CItemFolder*> m_Folders; // the rows in display order; the tree's folders
};
