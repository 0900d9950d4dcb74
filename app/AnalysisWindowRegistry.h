#pragma once
// The main frame's registry of its analysis windows (the six analysis kinds,
// the capacity estimate and the compare find), all of which keep pointers
// into the analysis or the comparison the frame shows: which kinds can be
// opened now, opening one, the windows open of each kind, closing them before
// the tree they point into changes or goes, the files the file list deletes
// leaving them, and the settings-changed notice sent once to each of them and
// to the other windows registered for it (the compare lists).
//
//   CAnalysisWindowRegistry windows(frame, settings, [&] { return comparison != nullptr; });
//   windows.Open(ANALYSIS_RNK, folder); // the window registers itself as it shows
//   windows.CloseAll(true);             // before the tree goes
//
// The frame owns it and answers the window calls of CFrameHost through it;
// the windows it opens get the frame as their host and come back here
// through it (Register). A window that closed on its own drops out by itself.
// UI thread only.
#include "framework/FrameHost.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class CCapacityFrame;
class CCmdTarget;
class CCmdUI;
class CIniData;

class CAnalysisWindowRegistry {
public:
    // host: the frame the windows are opened for, whose mode decides what can
    // open; settings: the windows' settings object (null: the process's);
    // comparisonShown: whether a comparison is loaded, which the compare find
    // searches.
    CAnalysisWindowRegistry(CFrameHost& host, CIniData* settings, std::function<bool()> comparisonShown);
    CAnalysisWindowRegistry(const CAnalysisWindowRegistry&) = delete;
    CAnalysisWindowRegistry& operator=(const CAnalysisWindowRegistry&) = delete;

    // The command of the capacity estimate (容量見積もり...), mapped on target.
    void MapCommands(CCmdTarget& target);

    // --- What CFrameHost promises of the frame ---
    void Register(AnalysisWindowKind kind, QWidget* window);
    // In registration order; a window still visible afterwards (one that
    // refused to close) stays registered.
    void Close(AnalysisWindowKind kind);
    // Every kind in the order capacity, extension, period, file ranking,
    // folder ranking, empty folders, find, compare find; the last left out
    // unless withCompareFind.
    void CloseAll(bool withCompareFind);
    int Count(AnalysisWindowKind kind) const;
    // The compare find in a compare mode with a comparison; every other kind
    // whose window exists in modes 1 and 2.
    bool CanOpen(AnalysisWindowKind kind) const;
    // A new window of kind for folder, its saved placement applied, shown and
    // given the folder at once; the capacity estimate's one window comes
    // forward instead (or opens without a folder).
    void Open(AnalysisWindowKind kind, CItemFolder* folder);
    // A new compare-find window for pair, of the comparison shown.
    void OpenCompFind(CCompareItemFolder* pair);
    void CloseBusy();

    // --- The capacity estimate ---
    // The open capacity window; null when there is none.
    CCapacityFrame* CapacityWindow() const;
    // The window, opened first when there is none; null when it cannot open now.
    CCapacityFrame* OpenCapacityWindow();
    void AddFolderToCapacity(CItemFolder* folder);
    void AddFoldersToCapacity(const std::vector<CItemFolder*>& folders,
                              const std::vector<CItemFolder*>& folderFiles);
    void AddFilesToCapacity(const std::vector<CItemFile*>& files);

    // files: what the file list is deleting (still allocated), all of one
    // folder: the mirror's while a name filter is applied (nameFiltered). The
    // windows whose folder and that folder lie on one chain drop them, the
    // capacity estimate always.
    void RemoveDeletedFiles(const std::vector<CItemFile*>& files, bool nameFiltered);

    // --- The settings-changed notice ---
    // A window told of settings changes besides the analysis windows.
    void RegisterSettingsWindow(QWidget* window);
    // UWM_SETTINGS_CHANGED to every analysis window and every window
    // registered for it, each once.
    void SendSettingsChanged();

private:
    using WindowList = std::vector<QPointer<QWidget>>;
    CIniData* Settings() const;
    void OnUpdateCapacity(CCmdUI* ui);

    CFrameHost& m_Host;
    CIniData* m_Settings;
    std::function<bool()> m_ComparisonShown;
    std::array<WindowList, ANALYSIS_KIND_COUNT> m_Windows;
    WindowList m_SettingsWindows;
};
