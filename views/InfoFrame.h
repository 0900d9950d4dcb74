#pragma once
// The frame of an analysis window (and of the compare-find window): a
// top-level window of its own, not a child of the main window, with its menu
// bar and accelerators from res/ (the window's template id), the kind's
// customisable toolbar, one list or two lists one above the other in a splitter, and
// a status bar whose selection panes follow the lists. Each kind is a small
// subclass with its table (CInfoFrameDesc) and what is its own.
//
//   auto* frame = new CRnkInfoFrame(settings, host, new CRnkInfoView(nullptr, settings));
//   frame->ShowWindow();      // the saved placement, shown, registered with host
//   frame->SetFolder(folder); // the caption, the lists filled
//
// The frame passes the folder to its lists, keeps the status panes in step
// with their selections (UWM_UPDATE_STATUS_PANES), runs the column choosers,
// re-reads the settings on UWM_SETTINGS_CHANGED, moves the focus to the lower
// list on UWM_FOCUS_LOWER_LIST, and stores its layout in the settings object
// when it closes (placement, splitter height, what the kind adds). Closing
// stops the lists' workers, rejects the window's modal dialogs and detaches
// the lists first, so that no pointer into the tree survives the close even
// while the window waits to be deleted (framework/ModalGuard.h).
//
// UI thread only.
#include "framework/CmdTarget.h"
#include "framework/FrameHost.h"
#include "framework/WindowMessage.h"

#include <QByteArray>
#include <QMainWindow>
#include <unordered_set>
#include <vector>

class CBaseInfoView;
class CCommandRouter;
class CIniData;
class CInfoStatusBar;
class CItemFile;
class CItemFolder;
class CSplitterWndEx2;
class CToolBarBase;

// What one kind of window is made of.
struct CInfoFrameDesc {
    AnalysisWindowKind kind;
    unsigned templateId;              // menu and accelerator table (IDR_*)
    unsigned titleId;                 // the caption's title word
    unsigned iconId;                  // the window's icon resource
    std::vector<unsigned> indicators; // the status panes after the message pane
    // The single-pane frames' selection panes (indexes; -1 none).
    int countPane = -1;
    int sizePane = -1;
    // [Window] placement of the kind.
    bool CIniData::*hasPos = nullptr;
    QByteArray CIniData::*pos = nullptr;
    // Two-pane frames: the upper list's height ([...] Height); null for one list.
    int CIniData::*height = nullptr;
    // The column choosers: command, column set, pane (0 upper or only, 1 lower).
    struct Chooser {
        unsigned id;
        int mode;
        int pane;
    };
    std::vector<Chooser> choosers;
};

class CInfoFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    // Control ids of the bars (objectName "id<n>").
    enum : unsigned {
        AFX_IDW_TOOLBAR = 0xE800,
        AFX_IDW_STATUS_BAR = 0xE801,
        AFX_IDW_PANE_FIRST = 0xE900,
    };

    // upper: the only list, or the upper one; lower: the lower list of a
    // two-pane kind. The frame takes both (as children).
    CInfoFrame(const CInfoFrameDesc& desc, CIniData* settings, CFrameHost* host, CBaseInfoView* upper,
               CBaseInfoView* lower = nullptr);
    ~CInfoFrame() override;

    // The kind's saved placement (show state included) applied and the window
    // shown; registered with the host (the main frame closes it before the
    // tree changes).
    void ShowWindow();
    // The caption "Velmorak - <title>[<path>]" and the lists' folder.
    virtual void SetFolder(CItemFolder* folder);

    AnalysisWindowKind Kind() const { return m_Desc.kind; }
    // The folder the window analyses; null before SetFolder and after close.
    CItemFolder* Folder() const { return m_Folder; }
    // The lists drop the rows of deleted files (still allocated now).
    virtual void RemoveFiles(const std::unordered_set<const CItemFile*>& files);
    // Whether a worker or a modal dialog of the window still reads the tree.
    bool IsBusy() const;

    CBaseInfoView* UpperList() const { return m_Upper; }
    CBaseInfoView* LowerList() const { return m_Lower; }
    // The list the commands go to: the one last focused.
    CBaseInfoView* ActiveList() const;
    CCommandRouter* Router() const { return m_Router; }
    CInfoStatusBar* StatusBar() const { return m_wndStatusBar; }
    // The kind's customisable toolbar (framework/ToolBarEx.h).
    CToolBarBase* ToolBar() const { return m_wndToolBar; }
    CSplitterWndEx2* Splitter() const { return m_wndSplitter; }

    // UWM_UPDATE_STATUS_PANES: wParam bit 0 the upper list changed, bit 1
    // the lower one (two-pane frames); a single-pane frame rewrites its
    // panes whatever it says. Returns 0.
    LRESULT OnUpdateStatus(WPARAM flags, LPARAM);
    // UWM_SETTINGS_CHANGED: the lists re-read the settings, the panes follow.
    LRESULT OnSettingsChanged(WPARAM, LPARAM);
    // UWM_FOCUS_LOWER_LIST: the lower list gets the focus, every row selected.
    LRESULT OnFocusLowerList(WPARAM, LPARAM);

    CIniData* m_IniData;
    CFrameHost* m_FrameHost;

protected:
    // What the kind stores in the settings at close, besides the placement
    // and the splitter height.
    virtual void StoreSettings();
    // The caption's path part and the rest: "%s - %s[%s]".
    void SetCaptionFor(const CItemFolder* folder);

    void closeEvent(QCloseEvent* event) override;

    CItemFolder* m_Folder = nullptr; // not owned

private:
    void CreateBars();
    void CreateClient();
    void MapFrameCommands();
    void OnColumns(unsigned id);
    void OnCustomizeToolBar();
    void StoreLayout();
    QWidget* PaneOf(int pane) const;

    const CInfoFrameDesc m_Desc;
    CCommandRouter* m_Router = nullptr;
    CToolBarBase* m_wndToolBar = nullptr;
    CInfoStatusBar* m_wndStatusBar = nullptr;
    CSplitterWndEx2* m_wndSplitter = nullptr;
    CBaseInfoView* m_Upper;
    CBaseInfoView* m_Lower;
    bool m_Closed = false;
};
