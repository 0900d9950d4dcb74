#pragma once
// The base of every list of the analysis windows (and of the compare-find
// results), on the owner-data list base (framework/OwnerDataListView.h),
// which holds the columns, header, sorting, row states, tooltips, type-ahead,
// copy lines and widths. This class adds what all analysis lists share: the
// data source (the window's folder), the size-unit commands with the status
// panes of the window following, copy, select all (whatever has the focus),
// open, show in the main window, the file manager, the external tools, the
// text export with its save dialog and messages, the open action of a double
// click and Enter, the context menu with the tools, the drag of nodes, the
// selected count and size of the window's status panes, re-reading the
// settings, and the removal of deleted files.
//
// A derived list binds itself as the list base asks (Bind; the size-unit key
// when it keeps its window's size unit, the [Common] SizeDisp... setting),
// sets the bar colours before OnInitialUpdate, and implements the operations
// below. The window sets m_FrameHost, m_StatusPanes
// and the data source (SetFolder).
//
// UI thread only.
#include "framework/OwnerDataListView.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_set>
#include <vector>

class CCmdUI;
class CFrameHost;
class CIniData;
class CItemFile;
class CItemFolder;

class CBaseInfoView : public COwnerDataListView {
    Q_OBJECT
public:
    // settings: the settings object (null: the process's, GetIniData()).
    explicit CBaseInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CBaseInfoView() override;

    // With the list's redrawing off: the folder (when not null) becomes the
    // data source and the rows are built again (Refresh).
    void SetFolder(CItemFolder* folder);
    // Rebuilds the rows from the data source; the lists filled by another
    // list keep the base's nothing.
    virtual void Refresh();
    // Forgets every row (a lower list after its upper list was rebuilt).
    virtual void Clear();
    // The window closes: the sort state goes to the settings, a worker
    // reading the tree stops, and no row points into the tree after.
    virtual void Detach();
    // Whether a worker of the list still reads the tree.
    virtual bool IsWorking() const;
    // The sort column and direction, and the size unit where the list keeps
    // its window's, into the settings (Detach does it as the window closes).
    virtual void SaveSortState();
    // Whether Detach ran: the list shows nothing of a tree any more.
    bool IsDetached() const { return m_Detached; }

    // After a settings change: re-reads what the list shows (digit groups,
    // bar colours, icons); true when it must be repainted.
    virtual bool OnSettingsChanged();
    // OnSettingsChanged, and a repaint when anything changed (the settings-
    // changed message of the window).
    void ApplyOptions();

    // The texts of the window's status panes: the selected rows' count and size.
    virtual QString GetSelectedCountText() const;
    virtual QString GetSelectedSizeText() const;

    // After files were deleted in the main window (still allocated during the
    // call): the list drops the rows that show one of them, with its totals.
    virtual void RemoveFiles(const std::unordered_set<const CItemFile*>& files);

    // The size unit of a command 32780..32785: the columns retitled, the
    // widths stale, repainted (also called by the other list of a window).
    void SetSizeUnitCommand(unsigned id);

    CItemFolder* m_Folder = nullptr; // the data source; not owned
    // The main frame (show in the main window); null for a list on its own.
    CFrameHost* m_FrameHost = nullptr;
    // What UWM_UPDATE_STATUS_PANES says to the window about this list: 0 the
    // window's only list, 1 the upper, 2 the lower one.
    int m_StatusPanes = 0;

protected:
    // --- The operations each list implements ---
    // Whether a drag may start (by default when a row is selected), and its
    // three lists: folders with their subtrees, folders whose own files are
    // meant, files.
    virtual bool CanDrag();
    virtual void GetDragData(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                             std::vector<CItemFile*>& files);
    // The row's folder or file: opened, shown in the file manager, in the main window.
    virtual void Open(int row);
    virtual void OpenInExplorer(int row);
    virtual void ShowInMainWindow(int row);
    // What a double click or Enter does with a row; by default nothing.
    virtual void OpenItem(int row);
    // The property dialog of the row's folder or file, through the main
    // frame. A list whose rows have one maps the command (MapProperties);
    // for the others it stays disabled.
    virtual void ShowProperties(int row);
    void MapProperties();
    // Names and full paths of the selected rows to the clipboard.
    virtual void CopyName();
    virtual void CopyFullPath();
    // The selected rows as the copy command gives them (the list base's lines).
    virtual void Copy();
    // The other list of a window takes the unit too.
    virtual void OnSizeUnitChanged(unsigned id);
    // The tool's program and option text: the file tools by default.
    virtual void GetTool(unsigned id, QString& command, QString& options) const;
    // Runs the tool once for every selected row whose file or folder exists
    // (its path after the options); alone when none does.
    virtual void RunTool(const QString& command, const QString& options);
    // The paths RunTool hands to a tool: those of the selected rows.
    virtual QStringList SelectedPaths() const;
    // Text export: whether the list's column set has an enabled column, and
    // the export itself (the save dialog first); false when nothing was
    // written (the list has told why, or the user cancelled).
    virtual bool CanExportText() const;
    virtual bool ExportText(QString& path);
    // Spreadsheet export, the same way (ExportExcel offers to open the
    // workbook it wrote). A list that has a sheet maps the command
    // (MapExcelExport); for the others it stays disabled.
    virtual bool CanExportExcel() const;
    virtual bool ExportExcel(QString& path);
    void MapExcelExport();

    // The context menu menuId (its first sub-menu) at globalPos with the file
    // tools in its "外部ツール" and defaultId as its default item.
    void TrackInfoContextMenu(unsigned menuId, unsigned defaultId, const QPoint& globalPos);
    // Tells the window that the selection's count or size changed.
    void NotifyStatusPanes();

    // The list base's hooks.
    void OnDblClk(int row) override;
    void OnReturn() override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void startDrag(Qt::DropActions supportedActions) override;

    // Handlers.
    void OnSizeUnit(unsigned id);
    void OnNextSizeUnit();
    void OnUpdateSizeUnit(CCmdUI* ui);
    void OnUpdateHasFocusItem(CCmdUI* ui);
    virtual void OnUpdateNeedSelection(CCmdUI* ui);
    void OnOpen();
    void OnShowInMainWindow();
    void OnOpenInExplorer();
    void OnCopy();
    void OnCopyName();
    void OnCopyFullPath();
    void OnRunTool(unsigned id);
    // The tools' settings page, through the main frame: the folder tools for
    // ID_EXTTOOL_FOLDER_SETUP, else the file tools.
    void OnEditTools(unsigned id);
    void OnUpdateEditTools(CCmdUI* ui);
    void OnExportText();
    void OnExportExcel();
    void OnProperties();
    void OnUpdateProperties(CCmdUI* ui);

private:
    bool m_Detached = false;
    std::unique_ptr<CIniData> m_OwnSettings; // when neither the caller nor the process has one
};
