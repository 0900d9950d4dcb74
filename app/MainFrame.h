#pragma once
// The main window: menu bars, toolbar row and address-bar row at the top, the
// folder tree | (folder list / file list) splitters with the compare views
// hidden in the same panes, and three bars at the bottom (the status bar, the
// analysis-info bar and the compare info bar). It owns the current analysis,
// the name-filtered mirror and the comparison, and its mode says which of
// them is shown (MODE_NONE .. MODE_COMPARE_RESULT).
//
// Two parts it owns hold their own state: the registry of the analysis
// windows (app/AnalysisWindowRegistry.h) and the compare side
// (app/MainFrameCompare.h: the compare views, starting, taking, saving,
// opening and leaving a comparison). The frame keeps the comparison shown,
// beside the analysis, and the entries other code calls it by.
//
// Files defining CMainFrame's members, by concern:
//   MainFrame.cpp           construction, layout, close (layout into the settings)
//   MainFrameModes.cpp      the analysis and its modes: StartAnalysis, the done
//                           messages, re-analysis and failed delete, ClearAnalysis,
//                           ReleaseComparison, SetMode, UpdateTitle, the name
//                           filter, saving and opening a result
//   MainFrameStatus.cpp     the status-bar panes and the disk-space thread
//   MainFrameCommands.cpp   the save and open commands, back and forward
//   MainFrameExport.cpp     the spreadsheet and text exports of the lists
//   MainFrameViews.cpp      the lists' set-up, selection panes, size unit, graph
//                           base, one level up and the column choosers
//   MainFrameNavigation.cpp bookmarks, expand and collapse all, the focus cycle
//   MainFrameBars.cpp       the toolbar and address-bar rows, the bar toggles of
//                           the 表示 menu, the analysis-info panes
//   MainFrameOptions.cpp    the options sheet and the refresh after an apply
//   MainFrameFavorites.cpp  the favourites and the property dialogs
//   MainFrameHelp.cpp       the update check
//   MainFrameDrives.cpp     the drive menu, dropped folders, the toolbar's
//                           customisation, the command-line wizard, the
//                           running dialog brought back after a restore
//   MainFrameTrash.cpp      the trash: its size, opening and emptying it
//   MainFrameSides.cpp      the entries its two parts answer: the analysis
//                           windows, the capacity estimate, the comparison
// and the parts' own: AnalysisWindowRegistry.cpp (CAnalysisWindowRegistry),
// MainFrameCompare.cpp, MainFrameCompareFiles.cpp and MainFrameCompareViews.cpp
// (CMainFrameCompare).
//
// The views and the analysis windows reach it as a CFrameHost
// (framework/FrameHost.h) and through its private messages
// (framework/UserMessages.h, the main-frame block). UI thread only; workers
// reach it only through those messages.
#include "compare/ui/CompareBookMark.h"
#include "framework/CmdTarget.h"
#include "framework/FrameHost.h"
#include "framework/ToolBarBase.h"
#include "framework/WindowMessage.h"
#include "platform/OleDateTime.h"
#include "platform/Trash.h"
#include "platform/VolumeTrash.h"
#include "scan/ScanSequence.h"
#include "views/Bookmark.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CAddressDlgBar;
class CAnalysisWindowRegistry;
class CMainFrameCompare;
class CCapacityFrame;
class CCommandRouter;
class CCompareDlg;
class CCompareItemFile;
class CCompareItemFolder;
class CCompDirInfoView;
class CCompDirTreeView;
class CCompFileInfoView;
class CDirInfoView;
class CDirTreeView;
class CFavorite;
class CFileInfoView;
class CFolderStatusBar;
class CIniData;
class CItemFile;
class CItemFolder;
class CItemRoot;
class CCompareItemRoot;
class CProgressDlg;
class CProgressDlg2;
class CSplitterWndEx2;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolBar;
namespace platform {
class CMountWatcher;
}

class CMainFrame : public QMainWindow, public CCmdTarget, public CFrameHost {
    Q_OBJECT
public:
    // Control ids of the bars (objectName "id<n>").
    enum : unsigned {
        AFX_IDW_TOOLBAR = 0xE800,
        AFX_IDW_STATUS_BAR = 0xE801,
        AFX_IDW_REBAR = 0xE804,
        AFX_IDW_PANE_FIRST = 0xE900,
        IDD_ADDRESS_BAR = 103,
    };

    // settings: the application's settings object (outlives the frame).
    explicit CMainFrame(CIniData* settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // --- The analysis and its mode (MainFrameModes.cpp) ---
    void StartAnalysis(const QString& path, int depth, int owner, int summary);
    void ClearAnalysis();
    void SetMode(int mode);
    void UpdateTitle();
    // The caption of a mode from its parts (dates as "%Y/%m/%d %H:%M:%S"):
    // mode 1 path; mode 2 date1 = the analysis date; modes 3 to 5 date1 and
    // date2 the two sides' dates (mode 3: date1 is ignored, "現在" stands there).
    static QString FormatCaption(int mode, const QString& path, const QString& date1, const QString& date2);
    // Saves root into the history folder as the save command does: the comment
    // question first while [Confirm] Comment is on; true when written.
    bool SaveAnalysisResult(CItemRoot* root);
    // Loads a result file and shows it in MODE_OPENED (the open command after
    // its dialog); a file that cannot be read is reported and changes nothing.
    bool OpenAnalysisResult(const QString& path);
    bool IsNormalSide() const { return !IsCompareMode(m_Mode); }

    // --- Status bar (MainFrameStatus.cpp) ---
    void SetPaneTextFit(unsigned id, const QString& text);
    QString GetPaneText(unsigned id) const;
    // Pane 0, the message pane (menu prompts, notices).
    void SetMessageText(const QString& text);
    QString GetMessageText() const;
    void StartDiskSpaceThread(const QString& path);

    // --- CFrameHost: what the views and analysis windows ask of the frame ---
    int CurrentMode() const override { return m_Mode; }
    CItemRoot* AnalysisRoot() const override { return m_FilterRoot ? m_FilterRoot : m_Root; }
    // The analysis windows (MainFrameSides.cpp: the registry answers them).
    void RegisterAnalysisWindow(AnalysisWindowKind kind, QWidget* window) override;
    void CloseAnalysisWindows(AnalysisWindowKind kind) override;
    // Every kind, or every kind but the compare find.
    void CloseAllAnalysisWindows(bool withCompareFind = true) override;
    int AnalysisWindowCount(AnalysisWindowKind kind) const override;
    // The folder or file in the main window (MainFrameModes.cpp).
    void ShowFolder(CItemFolder* folder) override;
    void ShowFile(CItemFile* file) override;

    CCommandRouter* Router() const { return m_Router; }
    CDirTreeView* TreeView() const { return m_wndTree; }
    CDirInfoView* DirInfoView() const { return m_wndDirInfo; }
    CFileInfoView* FileInfoView() const { return m_wndFileInfo; }
    CFolderStatusBar* StatusBar() const { return m_wndStatusBar; }
    CFolderStatusBar* InfoBar() const { return m_wndInfoBar; }
    CFolderStatusBar* CompareInfoBar() const { return m_wndCompareInfoBar; }
    CToolBarBase* ToolBar() const { return m_wndToolBar; }
    QToolBar* AddressBar() const { return m_wndAddressBar; }
    QMenuBar* ActiveMenuBar() const { return m_ActiveMenuBar; }
    QMenuBar* NormalMenuBar() const { return m_wndMenuBar; }
    QMenuBar* CompareMenuBar() const { return m_wndCompareMenuBar; }
    CSplitterWndEx2* OuterSplitter() const { return m_wndSplitter; }
    CSplitterWndEx2* InnerSplitter() const { return m_wndSplitter2; }
    // The view shown in each pane: the normal or the compare one.
    QWidget* ShownTreeView() const;
    QWidget* ShownDirInfoView() const;
    QWidget* ShownFileInfoView() const;
    bool IsNameFilterEnabled() const { return m_NameFilterEnabled; }
    // The progress dialog of the scan that runs, whichever of the two it is.
    CProgressDlg* ProgressDlg() const;

    CIniData* m_Settings;
    int m_LastOptionPage = 0;
    int m_DiffMode = 0;
    int m_SizeDisp = 0;
    int m_PerDisp = 0;

    int m_Mode = MODE_NONE;
    CItemRoot* m_Root = nullptr;       // owned
    CItemRoot* m_FilterRoot = nullptr; // owned
    // The comparison's pair tree, owned; the compare side sets it,
    // ReleaseComparison frees it.
    CCompareItemRoot* m_CompareRoot = nullptr;
    // The comparison's facts the caption needs, kept by whoever sets
    // m_CompareRoot: the compared source folder's path and both sides' dates.
    struct CCompareSides {
        QString m_SourcePath;
        COleDateTime m_SourceTime;
        COleDateTime m_TargetTime;
    } m_CompareSides;
    // The progress dialog of the scan that runs (at most one of the two is
    // set), owned until its done message arrives.
    std::unique_ptr<CProgressDlg> m_pProgressDlg;
    std::unique_ptr<CProgressDlg2> m_pProgressDlg2;
    // Told of each stage of every scan the frame starts, on the scan's
    // controller thread (tests hold or cancel a run at an exact moment);
    // empty by default.
    ScanStageCallback m_ScanStages;
    // The name filter applied last (the filter box's text when it was applied).
    QString m_NameFilterText;

    static const std::vector<unsigned>& NormalIndicators();
    static const std::vector<unsigned>& CompareIndicators();

    // --- Analysis windows (MainFrameSides.cpp) ---
    // The compare find in a compare mode with a comparison; every other kind
    // whose window exists in modes 1 and 2.
    bool CanOpenAnalysisWindow(AnalysisWindowKind kind) const override;
    // A new window of kind for folder: created, its saved placement applied,
    // shown and given the folder at once.
    void OpenAnalysisWindow(AnalysisWindowKind kind, CItemFolder* folder) override;
    void CloseBusyAnalysisWindows() override;
    void OpenExtInfo(CItemFolder* folder) { OpenAnalysisWindow(ANALYSIS_EXT, folder); }
    void OpenPeriodInfo(CItemFolder* folder) { OpenAnalysisWindow(ANALYSIS_PERIOD, folder); }
    void OpenRnkInfo(CItemFolder* folder) { OpenAnalysisWindow(ANALYSIS_RNK, folder); }
    void OpenDirRnkInfo(CItemFolder* folder) { OpenAnalysisWindow(ANALYSIS_DIRRNK, folder); }
    void OpenDirEmptyInfo(CItemFolder* folder) { OpenAnalysisWindow(ANALYSIS_DIREMPTY, folder); }
    void OpenFindInfo(CItemFolder* folder) { OpenAnalysisWindow(ANALYSIS_FIND, folder); }
    // UWM_FILES_DELETED, lParam: the vector of the CItemFile* the file list is
    // deleting (still allocated during the send). The windows whose folder
    // and the files' folder lie on one chain drop them, the capacity estimate
    // always. Returns 0.
    LRESULT OnFilesDeleted(WPARAM, LPARAM files);

    // --- The capacity estimate (MainFrameSides.cpp); its command 容量見積もり...
    // (ID_TOOL_CAPACITY) brings the open window forward or opens one, in
    // modes 1 and 2 ---
    // The open capacity window; null when there is none.
    CCapacityFrame* CapacityWindow() const;
    // One add each, the window opened first when needed (CFrameHost).
    void AddFolderToCapacity(CItemFolder* folder) override;
    void AddFoldersToCapacity(const std::vector<CItemFolder*>& folders,
                              const std::vector<CItemFolder*>& folderFiles) override;
    void AddFilesToCapacity(const std::vector<CItemFile*>& files) override;

    // --- Navigation and the bars (MainFrameNavigation.cpp, MainFrameBars.cpp) ---
    CAddressDlgBar* AddressDlgBar() const { return m_AddressDlgBar; }
    // The bookmarks of the folder tree (the compare tree's pairs come with it).
    CBookMark m_BookMark;
    // Both sides' bookmarks forgotten (MainFrameNavigation.cpp), as the
    // back/forward histories are, before the folders they name go.
    void ResetBookmarks();
    // The panes 107 to 116 of the two info bars as their idle update sets them.
    void UpdateInfoPanes();
    QString InfoPaneText(unsigned id) const;

private:
    void CreateToolBarRow();
    void CreateAddressBarRow();
    void MapBarCommands();
    void OnViewBar(unsigned id);
    void OnUpdateViewBar(CCmdUI* ui);
    void OnUpdateInfoPane(CCmdUI* ui);
    void MapNavigationCommands();
    void OnBookmarkList();
    void OnBookmarkToggle();
    void OnBookmarkNext();
    void OnBookmarkPrev();
    void OnBookmarkClear();
    void OnUpdateBookmarkCommands(CCmdUI* ui);
    void OnUpdateTreeSelectionCommands(CCmdUI* ui);
    void OnExpandAll();
    void OnCollapseAll();
    void OnFocusNext();
    void OnFocusPrev();
    void FocusPane(QWidget* view);
    CAddressDlgBar* m_AddressDlgBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // MainFrame.cpp
    void CreateBars();
    void CreateClient();
    void StoreLayout();

    // MainFrameModes.cpp
    LRESULT OnAnalysisDone(WPARAM, LPARAM);
    LRESULT OnReanalysisDone(WPARAM, LPARAM);
    LRESULT OnShowFolder(WPARAM from, LPARAM folder);
    LRESULT OnShowFile(WPARAM, LPARAM file);
    LRESULT OnReanalyzeFolder(WPARAM from, LPARAM folder);
    LRESULT OnDeleteFailed(WPARAM from, LPARAM folder);
    LRESULT OnRefreshAfterDelete(WPARAM, LPARAM);
    LRESULT OnApplyNameFilter(WPARAM, LPARAM text);
    LRESULT OnSetListFont(WPARAM, LPARAM window);
    bool StartScan(const QString& path, CItemFolder* folder, int depth, int owner, int summary,
                   unsigned doneMessage);
    // Deletes the progress dialog (a scan still running is cancelled and waited for).
    void DeleteProgressDlg();
    void ShowNewTree(CItemRoot* root, int mode);
    CItemFolder* FolderOfMessage(LPARAM lParam);
    void Reanalyze(CItemFolder* folder, bool fromTree);
    void ReanalyzeInPlace(CItemFolder* folder, bool emptyLists);
    void ReleaseVanishedAnalysis();
    void DropVanishedFolder(CItemFolder* folder, bool fromTree);
    void DetachFolder(CItemFolder* folder);
    void RestartDiskSpaceThread();
    void ClearViews();
    void ShowViewSet(bool normal);
    void ClearNameFilter();
    void EnableNameFilter(bool on);
    void RemoveBookmarksBelow(CItemFolder* folder);
    void ClearHistories();

    // MainFrameStatus.cpp
    LRESULT OnDiskSpaceInfo(WPARAM number, LPARAM values);

    // MainFrameCommands.cpp
    void MapCommands();
    // Back and forward in the history of the tree on screen (MainFrameCommands.cpp).
    void MapHistoryCommands();
    void OnViewBack();
    void OnViewForward();
    void OnUpdateViewBack(CCmdUI* ui);
    void OnUpdateViewForward(CCmdUI* ui);
    void OnHistoryStep(unsigned id);
    void OnUpdateHistoryStep(CCmdUI* ui);
    LRESULT OnGetBackHistory(WPARAM max, LPARAM list);
    LRESULT OnGetForwardHistory(WPARAM max, LPARAM list);
    void OnSaveResult();
    void OnUpdateSaveResult(CCmdUI* ui);
    void OnOpenResult();

    // MainFrameExport.cpp
    void MapExportCommands();
    void OnExportExcel();
    void OnExportText();
    void OnUpdateNeedTreeSelection(CCmdUI* ui);
    void OnUpdateNeedAnalysisTree(CCmdUI* ui);

    // MainFrameViews.cpp: the folder and file lists.
    void InitListViews();
    LRESULT OnUpdateStatusPanes(WPARAM flags, LPARAM);
    LRESULT OnFocusFileList(WPARAM, LPARAM);
    void OnUpFolder();
    void OnUpdateUpFolder(CCmdUI* ui);
    void OnCycleSizeUnit();
    void OnSizeUnit(unsigned id);
    void OnUpdateSizeUnit(CCmdUI* ui);
    void ApplySizeUnit();
    void OnCycleGraphBase();
    void OnGraphBase(unsigned id);
    void OnUpdateGraphBase(CCmdUI* ui);
    void ApplyGraphBase();
    void OnViewColumns(unsigned id);

    CCommandRouter* m_Router = nullptr;
    QMenuBar* m_wndMenuBar = nullptr;
    QMenuBar* m_wndCompareMenuBar = nullptr;
    QMenuBar* m_ActiveMenuBar = nullptr;
    CToolBarBase* m_wndToolBar = nullptr;
    QToolBar* m_wndAddressBar = nullptr;
    CSplitterWndEx2* m_wndSplitter = nullptr;  // tree | right side
    CSplitterWndEx2* m_wndSplitter2 = nullptr; // folder list / file list
    QStackedWidget* m_TreePane = nullptr;      // each pane holds a normal and a compare view
    QStackedWidget* m_DirInfoPane = nullptr;
    QStackedWidget* m_FileInfoPane = nullptr;
    CDirTreeView* m_wndTree = nullptr;
    CDirInfoView* m_wndDirInfo = nullptr;
    CFileInfoView* m_wndFileInfo = nullptr;
    CFolderStatusBar* m_wndStatusBar = nullptr;
    CFolderStatusBar* m_wndInfoBar = nullptr;
    CFolderStatusBar* m_wndCompareInfoBar = nullptr;
    bool m_NameFilterEnabled = false;
    // The analysis windows open and the windows told of settings changes.
    std::unique_ptr<CAnalysisWindowRegistry> m_AnalysisWindows;

    // --- Options (MainFrameOptions.cpp): ツール > オプション, the external-
    // tools settings, and UWM_SETTINGS_CHANGED refreshing the views and every
    // open window once per apply (the registry tells the windows; its entry
    // RegisterSettingsWindow is in MainFrameSides.cpp) ---
public:
    void RegisterSettingsWindow(QWidget* window) override;
    void ShowExternalToolSettings(bool folderTools) override;

private:
    void MapOptionCommands();
    void OnOptions();
    LRESULT OnSettingsChanged(WPARAM, LPARAM);

    // --- The comparison (MainFrameSides.cpp): its side starts, takes,
    // saves, opens and leaves it and drives the compare views; the frame
    // keeps the comparison shown (m_CompareRoot, m_CompareSides, the pair
    // bookmarks) ---
public:
    // 比較...: the saved analysis the user chooses is loaded and compared
    // with folder under the compare dialog; the main window stays disabled
    // until UWM_COMPARE_DONE. Nothing outside modes 1 and 2.
    void StartCompare(CItemFolder* folder) override;
    CCompDirTreeView* CompTreeView() const;
    CCompDirInfoView* CompDirInfoView() const;
    CCompFileInfoView* CompFileInfoView() const;
    // While the compare dialog runs; null otherwise.
    CCompareDlg* CompareDlg() const;
    // A comparison file loaded and shown in MODE_COMPARE_RESULT; a file that
    // cannot be read is reported and nothing changes.
    bool OpenCompareResult(const QString& path);
    // The compare views' 検索... and a compare-find row shown here.
    void OpenCompFindInfo(CCompareItemFolder* pair) override;
    void ShowCompareFile(CCompareItemFile* pair) override;
    // The compare-find windows, the compare views and the comparison go, in
    // that order (MainFrameModes.cpp).
    void ReleaseComparison();
    // The bookmarks of the compare tree's pairs.
    CCompareBookMark m_CompareBookMark;

private:
    LRESULT OnCompareDone(WPARAM, LPARAM);
    std::unique_ptr<CMainFrameCompare> m_Compare;

    // --- Favourites and the property dialogs (MainFrameFavorites.cpp): the
    // current favourites group, the お気に入り submenu rebuilt whenever its
    // menu opens, the favourite commands 5000 + n, the add and organise
    // dialogs, the group written back on close; the update check and its
    // dialogs (MainFrameHelp.cpp) ---
public:
    void AddFavoriteFolder(CItemFolder* folder) override;
    void AddFavoriteFile(CItemFile* file) override;
    void ShowFolderProperties(CItemFolder* folder, QWidget* parent) override;
    void ShowFileProperties(CItemFile* file, QWidget* parent) override;
    // The analysis shown was opened from a file (or is an opened comparison).
    bool IsLoadedFromFile() const { return m_Mode == MODE_OPENED || m_Mode == MODE_COMPARE_RESULT; }
    CFavorite* Favorite() const { return m_pFavorite.get(); }
    // The favourites submenu as the last opening built it (null before).
    QMenu* FavoritesSubmenu() const;
    // The update check's request address (empty: the home page's) and its
    // time-out in milliseconds.
    QString m_VersionCheckUrl;
    int m_VersionCheckTimeoutMs = 15000;

private:
    void MapFavoriteCommands();
    void BuildFavoritesMenu(QMenu* popup);
    void OnFavorite(unsigned id);
    void OnUpdateFavorite(CCmdUI* ui);
    void OnFavoriteManage();
    // Writes the current group back into favorite.dat and its place into the settings.
    void StoreFavorites();
    void MapHelpCommands();
    void OnCheckVersion();
    LRESULT OnStartupVersionCheck(WPARAM, LPARAM);
    // The check behind its waiting dialog and what follows; true when it read the document.
    bool RunVersionCheck(bool atStartup);
    std::unique_ptr<CFavorite> m_pFavorite;
    QPointer<QMenu> m_FavoritesSubmenu;

    // --- Drives, dropped folders, trash and frame commands (MainFrameDrives.cpp,
    // MainFrameTrash.cpp) ---
public:
    // The drop-down of the drive-analysis button: one item per listed mount
    // point (ids ID_DRIVE_FIRST.., the mount point's text, with its label as
    // "%s[%s]"), a separator, 最新に更新. Rebuilt when the mounts change.
    QMenu* DriveMenu() const { return m_DriveMenu; }
    // The mount point a drive command stands for now; empty for none.
    QString DrivePathOf(unsigned id) const;
    // Lists the drives anew into the drive menu (the first build too).
    void BuildDriveMenu(bool rebuild);
    // The mount table the drive menu lists and follows; tests give a copy.
    void SetMountInfoPath(const QString& path);
    // What a drop on the window does with its first path: the folder it
    // names (a file's own folder) is analysed after the question "%s を解析しますか？".
    void AnalyzeDroppedPath(const QString& path);
    // The top folders of the mounted volumes whose trash folders the trash
    // commands look into (tests give their own), and those of network
    // volumes, each looked into on a thread of its own through lister with
    // the drive listing's time-out (tests give a lister that never answers).
    void SetTrashVolumeTops(const std::vector<std::string>& tops) { m_TrashVolumeTops = tops; }
    void SetNetworkTrash(const std::vector<std::string>& tops, platform::TrashFolderLister lister) {
        m_NetworkTrashTops = tops;
        m_NetworkTrashLister = std::move(lister);
    }
    // While the trash is counted or emptied (空にする... is disabled then).
    bool IsEmptyingTrash() const { return m_TrashWorker.joinable(); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MapFrameCommands();
    void OnMountsChanged();
    void OnRefreshDriveList();
    void OnDriveCommand(unsigned id);
    void OnUpdateDriveCommand(CCmdUI* ui);
    void OnCustomizeToolbar();
    void OnCommandLineWizard();
    void ReactivateRunningDialog();
    void OnEmptyRecycleBin();
    void OnUpdateEmptyRecycleBin(CCmdUI* ui);
    void OnOpenRecycleBin();
    LRESULT OnTrashEmptied(WPARAM phase, LPARAM);
    void StartEmptyingTrash();
    // The volume tops of the trash: the local ones and the network ones.
    std::pair<std::vector<std::string>, std::vector<std::string>> TrashVolumeTops() const;

    QMenu* m_DriveMenu = nullptr;
    std::vector<QString> m_DrivePaths; // index: id - ID_DRIVE_FIRST
    QString m_MountInfoPath;
    platform::CMountWatcher* m_MountWatcher = nullptr;
    std::optional<std::vector<std::string>> m_TrashVolumeTops; // none: the mounted volumes
    std::optional<std::vector<std::string>> m_NetworkTrashTops;
    platform::TrashFolderLister m_NetworkTrashLister;
    // What the worker that counts or empties the trash found and did, read
    // after its message once it has been joined; the worker is joined at the
    // latest when the frame goes (declared after the results, so that it goes
    // first), and a stop request lets it give up on volumes still at work.
    struct CTrashWork {
        std::vector<std::string> localFolders; // the trash folders of the home and the local volumes
        std::vector<std::string> networkTops;  // the network volumes that answered
        std::vector<std::string> silentTops;   // the network volumes that did not
        platform::CTrashSummary summary;
        platform::CTrashEmptyResult result;
    };
    CTrashWork m_TrashWork;
    std::jthread m_TrashWorker;
};
