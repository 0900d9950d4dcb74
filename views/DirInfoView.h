#pragma once
// The folder list of the main window (upper right pane): the subfolders of the
// folder the tree selects, one row each, between two special rows: first the
// shown folder's own row ([List] TotalLine), last "<Files>", which stands for
// the files lying directly in the shown folder.
//
//   row                          TotalLine on   off
//   the shown folder's own row   0              none
//   subfolder i                  i + 1          i
//   "<Files>"                    n + 1          n      (n subfolders)
//
// The rows are the shown folder's own m_Folders vector, which the list sorts
// in place; it keeps no copy of anything, so every paint shows the nodes as
// they are. The main frame feeds it (SetFolder on every selection change of
// the tree) and hears from it only through its private messages: a folder
// opened (UWM_SHOW_FOLDER, 1), re-analysed (UWM_REANALYZE_FOLDER, 1), after
// each delete attempt (UWM_DELETE_FAILED, 1), the "<Files>" row opened
// (UWM_FOCUS_FILE_LIST), the selection changed (UWM_UPDATE_STATUS_PANES, 1).
// Commands are in DirInfoViewCommands.cpp.
//
// UI thread only.
#include "views/BaseDirFileView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CIniData;
class CItemFolder;

class CDirInfoView : public CBaseDirFileView {
    Q_OBJECT
public:
    // Row kinds of RowToIndex.
    enum : int { ROW_CURRENT_FOLDER = -1, ROW_FILES = -2, ROW_NONE = -3 };

    // settings: the settings object (null: the process's).
    explicit CDirInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CDirInfoView() override;

    // The record, colours, TotalLine and PerDisp from the settings, then the base's.
    void OnInitialUpdate() override;

    // Shows the subfolders of folder (null: nothing): selection cleared, the
    // folder's vector sorted by the list's column, row 0 in view.
    void SetFolder(CItemFolder* folder);
    CItemFolder* GetFolder() const { return m_Folder; }
    // After a settings change: digit groups, bar colours, TotalLine.
    void ApplyOptions();
    // Selects and focuses child's row alone among the subfolder rows (the
    // special rows keep their state) and scrolls it into view.
    void SelectFolder(CItemFolder* child);
    // The main frame has taken a deleted (or vanished) subfolder out of the
    // vector: its row goes (the focused row, which the delete made that
    // folder's), and the rows match the vector again.
    void DeleteFocusedItem();
    // Forgets the folder shown (before it is freed).
    void DeleteAllItems();
    // folder, a subfolder shown here, is about to be rebuilt by a worker:
    // until the next SetFolder its row reads only its totals (atomic), never
    // its child vectors.
    void PrepareRefresh(CItemFolder* folder);
    // Selected subfolder rows (not the special rows), for the status bar.
    int GetSelectedFolderCount() const;

    // The subfolder index of row, or ROW_CURRENT_FOLDER, ROW_FILES, ROW_NONE.
    int RowToIndex(int row) const;
    // The subfolder of row; the shown folder for the two special rows; null
    // for no row.
    CItemFolder* RowFolder(int row) const;
    // The row of a subfolder, -1 when it is not listed.
    int FolderRow(const CItemFolder* child) const;
    int GetRowCount() const; // what the item count must be for the vector

    // The drag's lists from the selected rows (also the capacity command's):
    // the subfolders with files below them, or the shown folder alone for its
    // own row; the shown folder for "<Files>" when it has files of its own.
    void GetDragData(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                     std::vector<CItemFile*>& files) override;
    // A selected row holds files.
    bool CanDrag() override;
    // Type-ahead: the row from start on (in the order the rows take turns)
    // whose name begins with text, ignoring case; "<Files>" answers to
    // "Files". -1 when none does.
    int OnFindItem(const QString& text, int start) override;

    std::vector<CItemFolder*>* m_SubFolders = nullptr; // the shown folder's vector; not owned
    CItemFolder* m_Folder = nullptr;                   // not owned
    int m_TotalLine = 1;
    uint64_t m_SelectedSize = 0;
    uint8_t m_TotalRowState = 0;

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
    // The own row: one level up; "<Files>": the file list; a subfolder: shown.
    void OnDblClk(int row) override;
    // Enter opens a subfolder; on the special rows it does nothing.
    void OnReturn() override;
    void ShowContextMenu(const QPoint& globalPos) override;

private:
    // The size a selected row adds to m_SelectedSize.
    uint64_t RowSize(int row) const;
    // m_SelectedSize from the rows selected now, and the status panes told.
    void UpdateSelectedSize();
    void SetRowCount();
    // Whether row's folder is being rebuilt (PrepareRefresh).
    bool IsFrozen(const CItemFolder* folder) const { return folder && folder == m_Frozen; }

    // Commands (DirInfoViewCommands.cpp).
    void MapCommands();
    // The subfolder of the focused selected row, when the list has the focus.
    CItemFolder* FocusedSubfolder() const;
    // The selected subfolders in row order.
    std::vector<CItemFolder*> SelectedSubfolders() const;
    void OnUpdateFocusedSubfolder(CCmdUI* ui);
    void OnUpdateSelectedSubfolders(CCmdUI* ui);
    void OnItemOpen();
    void OnToolExplorer();
    void OnToolCommandPrompt();
    void OnFileReanalyze();
    void OnUpdateFileReanalyze(CCmdUI* ui);
    void OnEditCopyName();
    void OnEditCopyFullPath();
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnEditDelete();
    void OnUpdateEditDelete(CCmdUI* ui);
    void OnExtTool(unsigned id);
    // Properties and add-favourite go to the main frame (m_FrameHost).
    void OnFileProperties();
    void OnUpdateFileProperties(CCmdUI* ui);
    void OnFavoriteAdd();
    void OnUpdateFavoriteAdd(CCmdUI* ui);
    void OnAddToCapacity();
    void OnUpdateAddToCapacity(CCmdUI* ui);

    std::unique_ptr<CIniData> m_OwnSettings; // when neither the caller nor the process has one
    const CItemFolder* m_Frozen = nullptr;   // being rebuilt by a worker
};
