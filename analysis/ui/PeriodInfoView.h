#pragma once
// The upper list of the size-by-period window: one row per period key (the
// day, month or year of one time stamp; analysis/PeriodGrouping.h) of the
// window's folder's files (its own, or with the window's toggle those of its
// whole subtree), with the count, the sums of the sizes and sizes on disk
// and the share of the listed total; each row with the icon of its unit.
// The row that becomes focused and selected fills the lower list with its
// files (CPeriodInfoViewD::ShowPeriod); Enter or a double click hands the
// lower list the focus with every file selected. No drag, no context menu.
//
// Settings: [PeriodInfo] ColumnInfo, SortColumn, SortAsc; [Common]
// SizeDispPeriod (this list stores it for both lists); the bar colours
// ColFrame9 / ColGraph9; the exports' [Option3] Period, [Option3-T] Period
// and [Save] EXCELPERIOD, TEXTPERIOD.
//
// UI thread only.
#include "views/BaseInfoView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CItemPeriod;
class CPeriodInfoViewD;

class CPeriodInfoView : public CBaseInfoView {
    Q_OBJECT
public:
    explicit CPeriodInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CPeriodInfoView() override;

    void OnInitialUpdate() override;
    // The rows anew from m_Folder for m_Unit and m_TimeKind (the wait
    // cursor); the lower list emptied.
    void Refresh() override;
    void Clear() override;
    void Detach() override;
    bool OnSettingsChanged() override;
    QString GetSelectedSizeText() const override;
    // The deleted files leave their rows' counts and sums; a row whose last
    // file goes leaves the list. The rows are not built again.
    void RemoveFiles(const std::unordered_set<const CItemFile*>& files) override;

    CItemPeriod* RowItem(int row) const; // null for no row
    const std::vector<CItemPeriod*>& Items() const { return m_Periods; }

    // Set by the window before it asks for the rows.
    int m_SubDir = 1;
    int m_TimeKind = 0; // TIMEKIND_*
    int m_Unit = 0;     // PERIODUNIT_*
    CPeriodInfoViewD* m_Lower = nullptr;
    uint64_t m_TotalSize = 0;    // the base of the shares
    uint64_t m_SelectedSize = 0; // the sizes of the selected rows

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
    void FollowFocusedRow();
    // Every record of the last build (also rows dropped after a delete, which
    // the lower list may still point at); m_Periods shows them in order.
    std::vector<std::unique_ptr<CItemPeriod>> m_Records;
    std::vector<CItemPeriod*> m_Periods;
    // The unit (the rows' icon) and time kind the rows were built for.
    int m_RowsUnit = 0;
    int m_RowsKind = 0;
};
