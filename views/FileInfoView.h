#pragma once
// The file list of the main window (lower right pane): one row for every file
// lying directly in the shown folder; row i is file i of the folder's own
// m_Files vector, which the list sorts in place. With the percentage base
// PERDISP_FOLDER_SIZE the files' shares are of their own total (m_FilesSize),
// so that they add up to 100 % among themselves.
//
// The main frame feeds it (SetFolder whenever the shown folder changes,
// SelectFile for a file shown from elsewhere) and hears from it through
// UWM_UPDATE_STATUS_PANES (2) on every selection change and, after a delete,
// UWM_FILES_DELETED (the files, still allocated during the send) and
// UWM_REFRESH_AFTER_DELETE. Commands are in FileInfoViewCommands.cpp.
//
// UI thread only.
#include "views/BaseDirFileView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CIniData;
class CItemFile;
class CItemFolder;

class CFileInfoView : public CBaseDirFileView {
    Q_OBJECT
public:
    explicit CFileInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFileInfoView() override;

    // The record, colours, DefIcon and PerDisp from the settings, then the base's.
    void OnInitialUpdate() override;

    // Shows the folder's files (null: nothing): selection cleared, sorted by
    // the list's column, row 0 in view.
    void SetFolder(CItemFolder* folder);
    CItemFolder* GetFolder() const { return m_Folder; }
    // After a settings change: digit groups, bar colours, DefIcon.
    void ApplyOptions();
    // Selects and focuses file's row alone and scrolls it into view.
    void SelectFile(CItemFile* file);
    // Forgets the folder shown (before it is freed).
    void DeleteAllItems();

    // The drag's list of files: the selected ones in row order.
    void GetDragData(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                     std::vector<CItemFile*>& files) override;
    // Type-ahead: the first file from start on, then from the top, whose name
    // begins with text, ignoring case; -1 when none does.
    int OnFindItem(const QString& text, int start) override;

    CItemFile* RowFile(int row) const; // null for no row
    int FileRow(const CItemFile* file) const;

    CItemFolder* m_Folder = nullptr;            // not owned
    std::vector<CItemFile*>* m_Files = nullptr; // the shown folder's vector; not owned
    int m_DefIcon = 0;
    uint64_t m_FilesSize = 0;
    uint64_t m_SelectedSize = 0;

protected:
    void OnOdStateChanged(int first, int last, bool selected) override;
    QString GetToolTipText(int row, int columnId) override;
    void InsertColumns() override;
    bool IsDateColumn(int id) const override;
    void EditColumns() override;
    bool SetImageList() override;
    bool Sort() override;
    void GetCellData(int row, int columnId, CListCell& cell) const override;
    uint8_t* GetRowStateSlot(int row) override;
    QString GetCopyText(int row, int columnId) const override;
    // A row double clicked, and Enter: the focused file opens.
    void OnDblClk(int row) override;
    void OnReturn() override;
    void ShowContextMenu(const QPoint& globalPos) override;

private:
    void UpdateSelectedSize();

    // Commands (FileInfoViewCommands.cpp).
    void MapCommands();
    // The file of the focused selected row (the list's focus not tested).
    CItemFile* FocusedFile() const;
    std::vector<CItemFile*> SelectedFiles() const;
    void OnUpdateFocusedFile(CCmdUI* ui);
    void OnUpdateListFocusedFile(CCmdUI* ui);
    void OnUpdateSelection(CCmdUI* ui);
    void OnItemOpen();
    void OnToolExplorer();
    void OnEditCopyName();
    void OnEditCopyFullPath();
    void OnEditCopy();
    void OnEditDelete();
    void OnUpdateEditDelete(CCmdUI* ui);
    void OnExtTool(unsigned id);
    void OnUpdateExtTool(CCmdUI* ui);
    // Properties and add-favourite go to the main frame (m_FrameHost).
    void OnFileProperties();
    void OnFavoriteAdd();
    void OnUpdateHostCommand(CCmdUI* ui);
    void OnAddToCapacity();
    void OnUpdateAddToCapacity(CCmdUI* ui);

    std::unique_ptr<CIniData> m_OwnSettings; // when neither the caller nor the process has one
    bool m_Deleting = false;                 // rows and files going: the total is counted after
};
