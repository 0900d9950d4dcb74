#pragma once
// The upper list of the folder-size ranking window: the folders below the
// window's folder ranked by the size of their own files (analysis/
// FolderRanking.h), at most [DirRnkInfo] Count of them, ranked once when the
// window opens and then shown in the order of the column the user sorts by.
// Each row's share is of the own files of every folder below the start
// folder, listed or not. The focused and selected row's folder goes to the
// lower list (CDirRnkInfoViewD); opening a row (double click, Enter) moves
// the focus there with every file selected.
//
// The own-file sums of the rows are worked out once per ranking and after a
// delete, never per paint or comparison. Deleted files lower their folder's
// row and the basis; the rows stay, and nothing moves up from below the cut.
//
// Settings: [DirRnkInfo] ColumnInfo, SortColumn, SortAsc, Count; [Common]
// SizeDispDirRnk (both lists' unit, saved here); ColFrame5 / ColGraph5; the
// exports' [Option3] / [Option3-T] DirRnk and [Save] EXCELDIRRNK / TEXTDIRRNK;
// the folder tools ([ToolFolder]).
//
// UI thread only.
#include "views/BaseInfoView.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CDirRnkInfoViewD;

class CDirRnkInfoView : public CBaseInfoView {
    Q_OBJECT
public:
    explicit CDirRnkInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CDirRnkInfoView() override;

    // The window's lower list: it follows the selection and shares the unit.
    void SetLowerList(CDirRnkInfoViewD* lower) { m_Lower = lower; }

    void OnInitialUpdate() override;
    // The ranking of m_Folder (the wait cursor, the windows kept painted).
    void Refresh() override;
    void Clear() override;
    void Detach() override;
    bool OnSettingsChanged() override;
    QString GetSelectedSizeText() const override;
    void RemoveFiles(const std::unordered_set<const CItemFile*>& files) override;

    CItemFolder* RowFolder(int row) const; // null for no row
    int FolderRow(const CItemFolder* folder) const;
    const std::vector<CItemFolder*>& Folders() const { return m_Folders; }
    // A row's own files: their size and size on disk, as last summed.
    uint64_t OwnSize(const CItemFolder* folder) const;

    uint64_t m_Total = 0;        // own files of every folder below the start folder
    uint64_t m_SelectedSize = 0; // own files of the selected rows
    uint32_t m_MaxCount = 500;   // [DirRnkInfo] Count as the view started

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
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

    // CBaseInfoView's.
    bool CanDrag() override;
    void GetDragData(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                     std::vector<CItemFile*>& files) override;
    void OpenInExplorer(int row) override;
    void ShowInMainWindow(int row) override;
    void ShowProperties(int row) override;
    void OpenItem(int row) override;
    void CopyName() override;
    void CopyFullPath() override;
    void OnSizeUnitChanged(unsigned id) override;
    void GetTool(unsigned id, QString& command, QString& options) const override;
    QStringList SelectedPaths() const override;
    bool CanExportText() const override;
    bool ExportText(QString& path) override;
    bool CanExportExcel() const override;
    bool ExportExcel(QString& path) override;

private:
    struct CSums {
        uint64_t size = 0, diskSize = 0;
    };
    std::vector<CItemFolder*> SelectedFolders() const;
    void SetRows(std::vector<CItemFolder*> folders, uint64_t total);
    void SumRows();
    double Share(const CItemFolder* folder) const;
    // The lower list shows the focused selected row's folder.
    void FollowSelection();
    void OnCommandPrompt();
    void OnAddToCapacity();

    std::vector<CItemFolder*> m_Folders; // the rows in display order; the tree's folders
    std::unordered_map<const CItemFolder*, CSums> m_Sums;
    CDirRnkInfoViewD* m_Lower = nullptr;
};
