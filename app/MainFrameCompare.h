#pragma once
// The main frame's compare side: the three compare views (the pair tree and
// the two pair lists, in the frame's panes beside the normal views), starting
// a comparison (the saved analysis chosen and loaded, the compare dialog run
// while the main window waits), taking its result into modes 3 and 4 and
// leaving it again, saving and opening comparison files (mode 5), and what
// the frame's commands and messages do on the compare side: the pair shown,
// the selection panes, one level up, the pair bookmarks, the focus cycle, the
// difference display, the settings re-read by the compare views.
//
// The frame owns it and creates it first thing; the frame keeps the
// comparison itself beside the analysis and the mode (CMainFrame::
// m_CompareRoot, m_CompareSides, the pair bookmarks, the difference display's
// m_DiffMode), as those are what the rest of the program reads, and answers
// the CFrameHost calls of the compare side through this object.
//
// Files by concern, each defining members of this class:
//   MainFrameCompare.cpp      the views, starting, taking and leaving a
//                             comparison, the difference display
//   MainFrameCompareFiles.cpp saving and opening comparisons, the compare-find
//                             windows' commands and rows
//   MainFrameCompareViews.cpp the compare side of the views' traffic: pairs
//                             shown, selection panes, one level up, bookmarks,
//                             the focus cycle, the options re-read
//
// While the compare dialog runs, nothing may change or free either tree: the
// dialog's worker reads them both. The saved analysis it loaded is held here
// (m_CompareTarget) until the comparison takes it. UI thread only.
#include "framework/WindowMessage.h"

#include <QString>
#include <memory>

class CCmdUI;
class CCompareBaseDirFileView;
class CCompareDlg;
class CCompareItemFile;
class CCompareItemFolder;
class CCompDirInfoView;
class CCompDirTreeView;
class CCompFileInfoView;
class CFavoriteData;
class CItemFolder;
class CItemRoot;
class CMainFrame;

class CMainFrameCompare {
public:
    explicit CMainFrameCompare(CMainFrame& frame);
    ~CMainFrameCompare();
    CMainFrameCompare(const CMainFrameCompare&) = delete;
    CMainFrameCompare& operator=(const CMainFrameCompare&) = delete;

    // The compare views, created as the frame's children for its panes.
    void CreateViews();
    // The compare commands mapped on the frame, the views given their host.
    void MapCommands();
    CCompDirTreeView* TreeView() const { return m_wndCompTree; }
    CCompDirInfoView* DirInfoView() const { return m_wndCompDirInfo; }
    CCompFileInfoView* FileInfoView() const { return m_wndCompFileInfo; }
    // The compare dialog while it runs; null otherwise.
    CCompareDlg* CompareDlg() const { return m_CompareDlg.get(); }

    // --- Starting, taking and leaving (MainFrameCompare.cpp) ---
    // 比較...: the saved analysis the user chooses is loaded and compared
    // with folder under the compare dialog. Nothing outside modes 1 and 2.
    void StartCompare(CItemFolder* folder);
    // UWM_COMPARE_DONE: the dialog's result shown in mode 3 or 4.
    void OnCompareDone();
    // The compare dialog (its worker cancelled and waited for) and the saved
    // analysis it loaded go, before the trees they read.
    void StopComparing();
    // The compare lists and tree empty, their history and the pair
    // bookmarks forgotten: nothing points into a comparison any more.
    void ClearCompareViews();

    // --- Comparison files (MainFrameCompareFiles.cpp) ---
    // The comparison shown saved into the history folder (the comment
    // question first while [Confirm] Comment is on); true when written.
    bool SaveCompareResult();
    // A comparison file loaded and shown in MODE_COMPARE_RESULT; a file that
    // cannot be read is reported and nothing changes.
    bool OpenCompareResult(const QString& path);
    // A compare-find row shown in the main window.
    void ShowCompareFile(CCompareItemFile* pair);

    // --- The frame's handlers on the compare side (MainFrameCompareViews.cpp) ---
    // wParam of UWM_SHOW_FOLDER: 0 the compare tree selected the pair, 1 a
    // compare list opened it, 2 the address bar chose it.
    void ShowComparePair(WPARAM from, CCompareItemFolder* pair);
    // A favourite among the pairs (a folder pair, or a file pair in its
    // folder pair); false when the comparison has none of that path.
    bool ShowCompareFavorite(const CFavoriteData& item);
    void UpdateCompareStatusPanes(WPARAM flags);
    void FocusCompareFileList();
    void CompareUpFolder();
    bool CanCompareUpFolder() const;
    void ApplyCompareOptions();
    // The bookmark commands, expand and collapse all, on the compare tree.
    void CompareBookmarkCommand(unsigned id);
    bool CanCompareBookmarkCommand(unsigned id) const;
    void FocusCompareCycle(bool forward);
    // The list of the folder or file column chooser.
    CCompareBaseDirFileView* CompareListOf(unsigned columnsCommand) const;

private:
    void MapCompareFileCommands();
    void InitCompareViews();
    void OnFileCompare();
    void OnUpdateCompare(CCmdUI* ui);
    void OnCompareExit();
    void OnUpdateCompareExit(CCmdUI* ui);
    void OnViewDifference();
    void OnUpdateViewDifference(CCmdUI* ui);
    void OnSaveCompareResult();
    void OnUpdateSaveCompareResult(CCmdUI* ui);
    void OnOpenCompareResult();
    // A file pair in its folder pair, selected, the compare file list active.
    void ShowComparePairFile(CCompareItemFile* file);
    // The frame's comparison (just set) shown in mode: the caption's facts,
    // the mode, the tree, the focus and the notice.
    void ShowComparison(int mode);

    CMainFrame& m_Frame;
    CCompDirTreeView* m_wndCompTree = nullptr; // children of the frame
    CCompDirInfoView* m_wndCompDirInfo = nullptr;
    CCompFileInfoView* m_wndCompFileInfo = nullptr;
    std::unique_ptr<CCompareDlg> m_CompareDlg;
    // The saved analysis being compared, until the comparison takes it.
    std::unique_ptr<CItemRoot> m_CompareTarget;
};
