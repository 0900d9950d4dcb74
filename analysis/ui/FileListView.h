#pragma once
// The file rows that several analysis windows show, one CItemFile of the
// analysis per row (the files of an extension or of a period, the file-size
// ranking, the find results): the eleven columns COL_FILEX_NAME ..
// COL_FILEX_ACCESSED with each file's share of the list's total, and what
// those lists share: sorting by the columns with the selection kept in the
// files, the selected size, tooltips on the name, type-ahead by name, copy
// (names or full paths), open, the file manager with the file selected,
// showing the file in the main window (also on a double click and Enter),
// the external tools, the drag of the selected files, adding them to the
// capacity estimate (容量見積もりへ追加), the context menu "Rank", the text
// export, re-reading the settings and dropping deleted files.
//
// A derived list fills the rows (SetFiles) and sets, before
// OnInitialUpdate, its settings: m_ColumnInfo and its sort keys, m_BarIndex,
// the size-unit setting it starts from, the text export (m_TextColumns,
// m_TextFolder, m_TextExport) and, where it has a sheet, the spreadsheet
// export (m_ExcelColumns, m_ExcelFolder, m_ExcelExport, then MapExcelExport).
//
// UI thread only.
#include "views/BaseInfoView.h"

#include <cstdint>
#include <functional>
#include <vector>

class CExcel;
class CText;
struct CExportData;
struct CListCell;

// The cells of a file row that show the file alone: its folder, times,
// attributes and owner (COL_FILEX_FOLDER .. COL_FILEX_ACCESSED); Empty for
// the other columns.
void FileDetailCell(const CItemFile& file, int columnId, CListCell& cell);

// The binding of a list of files gathered from many folders (COL_FILEX_*):
// its record and sort keys, and its window's size-unit key when it keeps it.
CListBinding FileXBinding(CColumnInfo* record = nullptr, int* sortColumn = nullptr, int* sortAsc = nullptr,
                          int* sizeUnit = nullptr);

class CFileListView : public CBaseInfoView {
    Q_OBJECT
public:
    explicit CFileListView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFileListView() override;

    // The digit groups, bar colours and DefIcon from the settings, then the base's.
    void OnInitialUpdate() override;

    // The rows anew (selection cleared, sorted by the list's column, row 0 in
    // view) with total the base of the shares.
    void SetFiles(std::vector<CItemFile*> files, uint64_t total);
    void Clear() override;
    void Detach() override;
    bool OnSettingsChanged() override;
    QString GetSelectedSizeText() const override;
    // One pass over the rows: those of deleted files leave with their sizes,
    // from the total and from the selected size.
    void RemoveFiles(const std::unordered_set<const CItemFile*>& files) override;

    CItemFile* RowFile(int row) const; // null for no row
    int FileRow(const CItemFile* file) const;
    const std::vector<CItemFile*>& Files() const { return m_Files; }
    std::vector<CItemFile*> SelectedFiles() const;

    uint64_t m_TotalSize = 0;    // the base of the shares
    uint64_t m_SelectedSize = 0; // the sizes of the selected rows
    int m_DefIcon = 0;           // [Option2] DefIcon as last applied
    int m_BarIndex = 0;          // the [Option2] ColFrame / ColGraph entry (0-based)

protected:
    // Text export: the column set, the [Save] folder and the CText operation.
    std::vector<CExportData>* m_TextColumns = nullptr;
    QString* m_TextFolder = nullptr;
    bool (CText::*m_TextExport)(const std::vector<CItemFile*>&, QString, int) = nullptr;
    // Spreadsheet export: the column set, the [Save] folder and the CExcel
    // operation over the rows as shown.
    std::vector<CExportData>* m_ExcelColumns = nullptr;
    QString* m_ExcelFolder = nullptr;
    std::function<bool(CExcel&, const std::vector<CItemFile*>& rows, const QString& path)> m_ExcelExport;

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
    void GetDragData(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                     std::vector<CItemFile*>& files) override;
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

    // Orders m_Files by the list's sort column (CompareFileXItems; a list with
    // other columns sorts by its own).
    virtual void SortRows();

    std::vector<CItemFile*> m_Files; // the rows in display order; the tree's files

    // The share text of a row ("12.34 %"), as the percent column and the
    // graph's value text show it.
    QString ShareText(const CItemFile& file) const;

private:
    double Share(const CItemFile& file) const;
    void OnAddFilesToCapacity();
    void OnUpdateAddFilesToCapacity(CCmdUI* ui);
};
