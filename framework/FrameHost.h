#pragma once
// The frame's vocabulary and the small interface through which views and the
// analysis windows reach the main frame without knowing it: what the main
// window shows (its mode and analysis), the registry of the analysis windows
// that keep pointers into that analysis, and showing a folder or a file in
// the main window. CMainFrame implements it; the views are given the frame as
// a CFrameHost* (null in a view on its own: then no mode restricts anything).
//
//   if (m_FrameHost && !IsTreeEditableMode(m_FrameHost->CurrentMode()))
//       return; // an opened result is never changed
//
// UI thread only.

#include <vector>

class CCompareItemFile;
class CCompareItemFolder;
class CItemFile;
class CItemFolder;
class CItemRoot;
class QWidget;

// What the main window shows. Modes 0 to 2 are the normal side (the folder
// tree and lists of one analysis), 3 to 5 the compare side; leaving a
// comparison goes from 3 to 1, from 4 to 2 and from 5 to 0.
enum : int {
    MODE_NONE = 0,
    MODE_ANALYZED = 1,         // a fresh scan
    MODE_OPENED = 2,           // an analysis opened from a result file
    MODE_COMPARE_ANALYZED = 3, // the fresh scan compared with a saved analysis
    MODE_COMPARE_OPENED = 4,   // the opened analysis compared with a saved analysis
    MODE_COMPARE_RESULT = 5,   // a comparison opened from a comparison file
};

constexpr bool IsCompareMode(int mode) {
    return mode >= MODE_COMPARE_ANALYZED && mode <= MODE_COMPARE_RESULT;
}
// Whether the analysis shown may be re-analysed or deleted in: not one opened
// from a result file, not a comparison result (both stand for saved data).
constexpr bool IsTreeEditableMode(int mode) {
    return mode != MODE_OPENED && mode != MODE_COMPARE_RESULT;
}

// Whether a comparison can start from the mode: from an analysis shown, not
// from a comparison.
constexpr bool CanStartCompare(int mode) {
    return mode == MODE_ANALYZED || mode == MODE_OPENED;
}

// The kinds of analysis window the frame keeps and closes.
enum AnalysisWindowKind : int {
    ANALYSIS_EXT,
    ANALYSIS_PERIOD,
    ANALYSIS_RNK,
    ANALYSIS_DIRRNK,
    ANALYSIS_DIREMPTY,
    ANALYSIS_FIND,
    ANALYSIS_COMPFIND,
    ANALYSIS_CAPACITY,
    ANALYSIS_KIND_COUNT
};

class CFrameHost {
public:
    virtual ~CFrameHost() = default;

    // MODE_*.
    virtual int CurrentMode() const = 0;
    // The analysis the normal views show: the name-filtered mirror while a
    // filter is applied, else the current analysis; null when there is none.
    virtual CItemRoot* AnalysisRoot() const = 0;

    // An analysis window registers itself when it opens; the frame closes the
    // windows of a kind (WM_CLOSE, in registration order) before the tree
    // they point into changes or goes. A window that closed on its own drops
    // out by itself, so there is nothing to unregister.
    virtual void RegisterAnalysisWindow(AnalysisWindowKind kind, QWidget* window) = 0;
    virtual void CloseAnalysisWindows(AnalysisWindowKind kind) = 0;
    // Every kind in the order capacity, extension, period, file ranking,
    // folder ranking, empty folders, find, compare find; the last left out
    // unless withCompareFind.
    virtual void CloseAllAnalysisWindows(bool withCompareFind) = 0;
    // The open windows of a kind.
    virtual int AnalysisWindowCount(AnalysisWindowKind kind) const = 0;

    // After the options changed what lists show, the frame refreshes its own
    // views and then sends UWM_SETTINGS_CHANGED (wParam 0, lParam 0; the main
    // frame's number, framework/UserMessages.h) once per apply to every
    // registered analysis window and to every window registered here (the
    // compare lists, say), each of which re-reads its settings in its handler.
    // A window that goes drops out by itself; one registered both ways is
    // told once.
    virtual void RegisterSettingsWindow(QWidget* window) = 0;
    // The options sheet with the external-tools page alone: the folder tools'
    // or the file tools' (the "設定..." item of a 外部ツール submenu).
    virtual void ShowExternalToolSettings(bool folderTools) = 0;
    // Whether a new window of kind can be opened now: its window exists and
    // an analysis is shown on the normal side. By default none can.
    virtual bool CanOpenAnalysisWindow(AnalysisWindowKind kind) const {
        (void)kind;
        return false;
    }
    // Opens a new analysis window of kind for folder (the capacity estimate
    // is brought forward instead when it is open); nothing when it cannot be
    // opened now.
    virtual void OpenAnalysisWindow(AnalysisWindowKind kind, CItemFolder* folder) {
        (void)kind;
        (void)folder;
    }
    // Closes the analysis windows whose worker or modal dialog still reads the
    // tree, before something changes it in place (a file delete).
    virtual void CloseBusyAnalysisWindows() {}

    // The capacity estimate, its window opened first when there is none, in
    // one add each: a folder with everything below it; folders with
    // everything below them, then folders with their own files only; files.
    // Nothing unless its window can be opened now (CanOpenAnalysisWindow).
    virtual void AddFolderToCapacity(CItemFolder* folder) { (void)folder; }
    virtual void AddFoldersToCapacity(const std::vector<CItemFolder*>& folders,
                                      const std::vector<CItemFolder*>& folderFiles) {
        (void)folders;
        (void)folderFiles;
    }
    virtual void AddFilesToCapacity(const std::vector<CItemFile*>& files) { (void)files; }

    // The main window selects folder in its tree and its lists follow (what a
    // folder list or an analysis list asks for). Nothing in MODE_NONE or on
    // the compare side.
    virtual void ShowFolder(CItemFolder* folder) = 0;
    // The main window selects file's folder (the mirror folder while a name
    // filter is applied) and the file alone in its file list, gives the file
    // list the focus and comes to the front. Nothing in MODE_NONE or on the
    // compare side.
    virtual void ShowFile(CItemFile* file) = 0;

    // The compare command of the folder tree and lists: the user chooses a
    // saved analysis to compare folder with (a folder of the real analysis,
    // never of a name filter's mirror). Nothing unless CanStartCompare.
    virtual void StartCompare(CItemFolder* /*folder*/) {}
    // The compare views' 検索...: a new compare-find window for the pair
    // (of the comparison shown). Nothing on the normal side.
    virtual void OpenCompFindInfo(CCompareItemFolder* /*pair*/) {}
    // A compare-find row shown in the main window: the compare tree selects
    // the pair's folder, the compare file list the pair alone and takes the
    // focus, the window comes to the front. Nothing on the normal side.
    virtual void ShowCompareFile(CCompareItemFile* /*pair*/) {}

    // Favourites: the dialog that adds folder (null: the folder selected in
    // the main window's tree; nothing when there is none) or file (null: as
    // for a null folder) to the favourites, modal.
    virtual void AddFavoriteFolder(CItemFolder* folder) = 0;
    virtual void AddFavoriteFile(CItemFile* file) = 0;
    // The property dialog of a folder or a file with its size history,
    // modal, owned by parent (null: the main window). The analysis lists hand
    // their rows' folders and files here too.
    virtual void ShowFolderProperties(CItemFolder* folder, QWidget* parent) = 0;
    virtual void ShowFileProperties(CItemFile* file, QWidget* parent) = 0;
};
