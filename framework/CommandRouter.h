#pragma once
// The commands of one frame (a top-level window): one QAction per command id,
// made from res/ (text, icon, shortcut from the frame's accelerator table,
// status-bar prompt), the menus built from the menu resources, and the routing
// of every command to the frame's active view, then the frame, then the
// application (CCmdTarget handlers, framework/CmdTarget.h).
//
// A frame builds one router in its constructor and registers its views:
//
//   m_Router = new CCommandRouter(this, this, IDR_MAINFRAME);
//   m_Router->LoadMenuBar(menuBar(), IDR_MAINFRAME);
//   m_Router->AddView(m_TreeView, m_TreeView);
//   toolBar->addAction(m_Router->Action(ID_FILE_OPEN));
//
// The active view is the registered view that last held the keyboard focus (it
// stays active while the focus is in a bar or an edit of the frame). A view
// whose commands need the focus asks HasCommandFocus(this), not hasFocus():
// while the menu bar holds the focus for the keyboard (Alt, F10, a mnemonic)
// the widget that had it before still counts, so that a menu opened from the
// keyboard offers what the same menu opened with the mouse offers. F10, like
// Alt alone, takes the frame's menu bar into keyboard mode. Update-UI
// handlers run for a menu's items when it is about to show, for every action
// after a focus change in the frame and after every command, when the frame or
// a view calls RequestUpdate() (mode or selection changed), and on the idle
// timer when one is set (toolbars). A command whose update handler disables it
// does not run, also when its key is pressed.
//
// UI thread only.
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class CCmdTarget;
struct CMenuItemRes;
class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;

class CCommandRouter : public QObject {
    Q_OBJECT
public:
    // frame: the top-level window whose commands these are; frameTarget: its
    // handlers (usually the frame itself, may be null); accelTable: the
    // accelerator table (res/Accelerators.h) whose keys become the actions'
    // shortcuts, 0 for none. The router is a child of the frame.
    CCommandRouter(QWidget* frame, CCmdTarget* frameTarget, unsigned accelTable = 0);
    ~CCommandRouter() override;

    // The router of the frame that holds w (w's top-level window); nullptr when
    // that window has none.
    static CCommandRouter* ForWindow(const QWidget* w);
    // w has the keyboard focus, or had it when the menu bar of its frame (or a
    // menu of it) took the focus for keyboard navigation.
    static bool HasCommandFocus(const QWidget* w);
    // The application's handlers: the last stop of every frame's routing.
    static void SetApplicationTarget(CCmdTarget* app);
    static CCmdTarget* ApplicationTarget();
    // Called by ~CCmdTarget: no router may route to target afterwards.
    static void ForgetTarget(const CCmdTarget* target);

    QWidget* Frame() const { return m_Frame; }

    // Views: panes that can become the active view. A view is forgotten when
    // its widget or its target dies.
    void AddView(QWidget* view, CCmdTarget* target);
    void SetActiveView(QWidget* view); // a registered view, or nullptr
    QWidget* GetActiveView() const;

    // The frame's action for id, made on first use. Its triggered() routes id.
    QAction* Action(unsigned id);
    QAction* FindAction(unsigned id) const;
    // The command id an action (frame action or menu item) stands for; 0 for none.
    static unsigned CommandId(const QAction* action);

    // Routes id: runs the update handlers first and refuses a disabled command;
    // true when a command handler ran.
    bool Execute(unsigned id);
    // What the update handlers say now (without changing any action).
    bool IsCommandEnabled(unsigned id);
    // Runs the update handler of id for action (a frame action or a menu item).
    void UpdateCommandUI(unsigned id, QAction* action);
    // Every frame action, now.
    void UpdateActions();
    // The command items of menu, now (submenus update when they open).
    void UpdateMenu(QMenu* menu);
    // UpdateActions soon; several requests before then make one update.
    void RequestUpdate();
    // Update every action each ms while the frame is visible (0: no timer).
    void SetIdleUpdateInterval(int ms);

    // Menus from res/Menus.h. The items of a menu bar use the frame's actions
    // where the item reads like the action; an item with a text or look of
    // its own, or with a key hint (shown as the menu writes it, not as Qt
    // names the key), gets an item action that routes the same command.
    bool LoadMenuBar(QMenuBar* bar, unsigned menuId);
    // A new menu (owned by the caller; parent as given) from sub-menu subIndex
    // of menuId; nullptr when there is none. Every item is an item action of
    // the menu's own, which goes with it: a popup shares no frame action.
    QMenu* CreatePopupMenu(unsigned menuId, int subIndex, QWidget* parent);
    // ownItems: item actions for every command, as a popup has.
    void FillMenu(QMenu* menu, const CMenuItemRes& popup, bool ownItems = false);
    // A command item made at run time (a tool, a drive, a favourite) inserted
    // before `before` (nullptr: at the end); it routes id like any other item.
    QAction* InsertCommandItem(QMenu* menu, QAction* before, unsigned id, const QString& text,
                               const QIcon& icon = QIcon());
    // Shows sub-menu subIndex of menuId at globalPos until it closes; the chosen
    // command is routed. defaultId becomes the bold default item; prepare may
    // add items before it shows. Returns the chosen command id, 0 for none.
    unsigned TrackPopupMenu(unsigned menuId, int subIndex, const QPoint& globalPos, unsigned defaultId = 0,
                            const std::function<void(QMenu*)>& prepare = {});

signals:
    // The prompt of the item under the mouse in one of the router's menus; an
    // empty text when the menu closes. A status bar shows it in its pane 0.
    void promptChanged(const QString& prompt);

private:
    std::vector<CCmdTarget*> Route() const;
    QAction* ItemAction(QMenu* menu, const CMenuItemRes& item, bool own);
    QAction* MakeItemAction(QMenu* menu, unsigned id, const QString& text, const QIcon& icon);
    void WatchMenu(QMenu* menu);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void EnterMenuBarKeyboardMode();
    void OnTriggered(unsigned id);
    void Forget(const CCmdTarget* target);

    QWidget* m_Frame;
    CCmdTarget* m_FrameTarget;
    unsigned m_AccelTable;
    QHash<unsigned, QAction*> m_Actions;
    struct View {
        QPointer<QWidget> widget;
        CCmdTarget* target;
    };
    std::vector<View> m_Views;
    QPointer<QWidget> m_ActiveView;
    // The widget of the frame that had the focus when a menu bar or menu took it.
    QPointer<QWidget> m_FocusBeforeMenu;
    std::vector<QPointer<QMenuBar>> m_MenuBars; // loaded by LoadMenuBar
    bool m_UpdatePending = false;
    QTimer* m_IdleTimer = nullptr;
    unsigned* m_TrackChosen = nullptr; // while TrackPopupMenu runs: where the chosen id goes
};
