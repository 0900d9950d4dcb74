#pragma once
// The list of the capacity-estimate window: the files the user has gathered
// from the tree and the lists (add commands and drops), one row each, with
// the space it would take on a disk of the simulated cluster size (the
// engine: analysis/CapacityEstimate.h). Each row is counted in the estimate
// (対象) or not (除外, shown in grey); the included rows' size on disk goes
// to the settings bar's graph after every change of the rows. 削除 takes
// rows out of the estimate, never a file off the disk.
//
// Files arrive only through the add protocol, one add at a time:
//
//   list->BeginAdd();                       // the graph reads "Data Reading ..."
//   list->AddFolderFiles(folder, true);     // the files of a whole subtree
//   list->AddFile(file);
//   list->EndAdd();                         // sorted; exactly the add's rows
//                                           // selected, the window in front
//
// A file is listed once; adding it again only selects its row. The columns
// are the eleven of the analysis file rows (COL_FILEX_*), the size on disk
// being the row's own and the shares taken against every row's size.
//
// Settings: [Capacity] ColumnInfo, SortColumn, SortAsc; [Common]
// SizeDispCapacity; ColFrame10 / ColGraph10; [Option2] DefIcon, FigureEnd;
// the exports' [Option3] and [Option3-T] Capacity, [Save] EXCELCAPACITY and
// TEXTCAPACITY. UI thread only.
#include "analysis/CapacityEstimate.h"
#include "views/BaseInfoView.h"

#include <QElapsedTimer>
#include <cstdint>

class CCapacityDlgBar;

class CCapacityView : public CBaseInfoView {
    Q_OBJECT
public:
    explicit CCapacityView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CCapacityView() override;

    // The settings under the header comment, then the base's.
    void OnInitialUpdate() override;

    // --- The add protocol ---
    void BeginAdd();
    void AddFolderFiles(CItemFolder* folder, bool withSubfolders);
    void AddFile(CItemFile* file);
    void EndAdd();

    // The rows of deleted files leave with their totals (the files are still
    // allocated during the call).
    void RemoveFiles(const std::unordered_set<const CItemFile*>& files) override;
    // Every row's size on disk for the new cluster size (the order stays);
    // returns the included rows' size on disk.
    uint64_t ChangeClusterSize(int clusterSize);

    void Detach() override;
    bool OnSettingsChanged() override;

    // The status panes: count, size and size on disk of the rows that are
    // selected and included.
    QString GetSelectedCountText() const override;
    QString GetSelectedSizeText() const override;
    QString GetSelectedDiskSizeText() const;

    const CCapacityEstimate& Estimate() const { return m_Estimate; }
    CItemFileCapacity* RowItem(int row) const;
    // The bar whose graph shows the estimate (the frame's), not owned.
    CCapacityDlgBar* m_DlgBar = nullptr;

    CCapacityTotals m_Sel; // the rows both selected and included
    int m_DefIcon = 0;     // [Option2] DefIcon as last applied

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
    QString GetCopyText(int row, int columnId) const override;
    void ShowContextMenu(const QPoint& globalPos) override;

    // CBaseInfoView's.
    bool CanDrag() override;
    void Open(int row) override;
    void OpenInExplorer(int row) override;
    void ShowInMainWindow(int row) override;
    void ShowProperties(int row) override;
    void OpenItem(int row) override;
    void CopyName() override;
    void CopyFullPath() override;
    QStringList SelectedPaths() const override;
    bool CanExportText() const override;
    bool ExportText(QString& path) override;
    bool CanExportExcel() const override;
    bool ExportExcel(QString& path) override;

private:
    bool Tick();
    void RecountSelection();
    // The estimate's used size to the settings bar, whose graph shows it at once.
    void HandOffGraph();
    void RowsChanged();
    double Share(const CItemFileCapacity& row) const;

    void OnRemove();
    void OnUpdateRemove(CCmdUI* ui);
    void OnExclude();
    void OnUpdateExclude(CCmdUI* ui);
    void OnInclude();
    void OnUpdateInclude(CCmdUI* ui);
    void SetSelectionIncluded(bool included);

    CCapacityEstimate m_Estimate;
    bool m_AddStopped = false; // the window closed during the add
    QElapsedTimer m_Painted;   // since the windows were last painted during an add
    unsigned m_Ticks = 0;      // rows taken by adds, for how often to read m_Painted
};
