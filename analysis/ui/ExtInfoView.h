#pragma once
// The upper list of the size-by-extension window: one row per extension key
// of the window's folder's files (its own files, or with the window's
// sub-folder toggle those of its whole subtree; analysis/ExtGrouping.h),
// with the type's icon and the desktop's name of the type, the count, the
// sums of the sizes and sizes on disk and the share of the listed total.
// The row that becomes focused and selected fills the lower list with its
// files (CExtInfoViewD::ShowExtension); Enter or a double click hands the
// lower list the focus with every file selected. No drag, no context menu.
//
// Settings: [ExtInfo] ColumnInfo, SortColumn, SortAsc; [Common] SizeDispExt
// (this list stores it for both lists); the bar colours ColFrame3 /
// ColGraph3; the exports' [Option3] Ext, [Option3-T] Ext and [Save]
// EXCELEXT, TEXTEXT.
//
// UI thread only.
#include "views/BaseInfoView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CExtInfoViewD;
class CItemExt;

class CExtInfoView : public CBaseInfoView {
    Q_OBJECT
public:
    explicit CExtInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CExtInfoView() override;

    // The unit, digit groups and bar colours from the settings, then the base's.
    void OnInitialUpdate() override;
    // The rows anew from m_Folder (the wait cursor); the lower list emptied.
    void Refresh() override;
    void Clear() override;
    void Detach() override;
    bool OnSettingsChanged() override;
    QString GetSelectedSizeText() const override;
    // The deleted files leave their rows' counts and sums; a row whose last
    // file goes leaves the list. The rows are not built again.
    void RemoveFiles(const std::unordered_set<const CItemFile*>& files) override;

    CItemExt* RowItem(int row) const; // null for no row
    const std::vector<CItemExt*>& Items() const { return m_Items; }

    int m_SubDir = 1;                 // the window's toggle, set by the window
    CExtInfoViewD* m_Lower = nullptr; // the lower list, set by the window
    uint64_t m_TotalSize = 0;         // the base of the shares
    uint64_t m_SelectedSize = 0;      // the sizes of the selected rows

protected:
    void OnOdStateChanged(int first, int last, bool selected) override;
    int OnFindItem(const QString& text, int start) override;
    void InsertColumns() override;
    void EditColumns() override;
    bool Sort() override;
    void GetCellData(int row, int columnId, CListCell& cell) const override;
    uint8_t* GetRowStateSlot(int row) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    bool CanDrag() override;
    void OpenItem(int row) override;
    void OnSizeUnitChanged(unsigned id) override;
    bool CanExportText() const override;
    bool ExportText(QString& path) override;
    bool CanExportExcel() const override;
    bool ExportExcel(QString& path) override;

private:
    // The lower list shows the files of the row that is focused and selected.
    void FollowFocusedRow();
    void UpdateSelectedSize();
    QIcon RowIcon(CItemExt& row) const;

    // Every record of the last build (rows dropped after a delete too, which
    // the lower list may still point at); m_Items shows them in order.
    std::vector<std::unique_ptr<CItemExt>> m_Records;
    std::vector<CItemExt*> m_Items;
};
