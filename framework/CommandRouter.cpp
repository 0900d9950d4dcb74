#include "CommandRouter.h"

#include "CmdTarget.h"
#include "IconRes.h"
#include "res/Accelerators.h"
#include "res/Commands.h"
#include "res/Menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

const char* const kIdProperty = "velmorakCommandId";
const char* const kWatchedProperty = "velmorakMenuWatched";

std::vector<CCommandRouter*> g_Routers;
CCmdTarget* g_AppTarget = nullptr;

// The menu bar and its drop-downs take the focus only to move through the
// menus; the commands are still meant for what had it before.
bool IsMenuWidget(const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w);
}

} // namespace

CCommandRouter::CCommandRouter(QWidget* frame, CCmdTarget* frameTarget, unsigned accelTable)
    : QObject(frame), m_Frame(frame), m_FrameTarget(frameTarget), m_AccelTable(accelTable) {
    g_Routers.push_back(this);
    // Keys work from the start, whether or not a menu shows their command.
    for (const CAccelRes& a : LoadAccelRes(accelTable))
        Action(a.id);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &CCommandRouter::OnFocusChanged);
    // F10 does what Alt alone does: the menu bar in keyboard mode.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), frame);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &CCommandRouter::EnterMenuBarKeyboardMode);
}

CCommandRouter::~CCommandRouter() {
    g_Routers.erase(std::remove(g_Routers.begin(), g_Routers.end(), this), g_Routers.end());
}

CCommandRouter* CCommandRouter::ForWindow(const QWidget* w) {
    if (!w)
        return nullptr;
    const QWidget* top = w->window();
    for (CCommandRouter* r : g_Routers)
        if (r->m_Frame == top)
            return r;
    return nullptr;
}

bool CCommandRouter::HasCommandFocus(const QWidget* w) {
    if (!w)
        return false;
    if (w->hasFocus())
        return true;
    // In the menus: the bar or a drop-down has the focus, or a drop-down is
    // open and has taken the activation (and with it every focus) along.
    const QWidget* focus = QApplication::focusWidget();
    const bool inMenus =
        focus ? IsMenuWidget(focus) : qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
    if (!inMenus)
        return false;
    const CCommandRouter* router = ForWindow(w);
    if (!router || (qobject_cast<const QMenuBar*>(focus) && focus->window() != router->m_Frame))
        return false;
    // As hasFocus() does: the widget that takes the focus for w.
    const QWidget* target = w;
    while (target->focusProxy())
        target = target->focusProxy();
    return router->m_FocusBeforeMenu == target;
}

void CCommandRouter::EnterMenuBarKeyboardMode() {
    for (const QPointer<QMenuBar>& bar : m_MenuBars) {
        if (!bar || !bar->isVisible())
            continue;
        // The bar's own keyboard mode, as Alt pressed and released alone
        // gives it: the bar watches its window for these two events. The
        // event of the Alt key itself reports Alt as held (QKeyEvent flips a
        // modifier key's own flag), whatever it was built with.
        Qt::KeyboardModifiers held = Qt::NoModifier;
        if (QKeyEvent(QEvent::ShortcutOverride, Qt::Key_Alt, held).modifiers() != Qt::AltModifier)
            held = Qt::AltModifier;
        QWidget* window = bar->window();
        QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, held);
        altDown.ignore();
        QCoreApplication::sendEvent(window, &altDown);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, held ^ Qt::AltModifier);
        QCoreApplication::sendEvent(window, &altUp);
        return;
    }
}

void CCommandRouter::SetApplicationTarget(CCmdTarget* app) {
    g_AppTarget = app;
}

CCmdTarget* CCommandRouter::ApplicationTarget() {
    return g_AppTarget;
}

void CCommandRouter::ForgetTarget(const CCmdTarget* target) {
    if (g_AppTarget == target)
        g_AppTarget = nullptr;
    for (CCommandRouter* r : g_Routers)
        r->Forget(target);
}

void CCommandRouter::Forget(const CCmdTarget* target) {
    if (m_FrameTarget == target)
        m_FrameTarget = nullptr;
    m_Views.erase(std::remove_if(m_Views.begin(), m_Views.end(),
                                 [target](const View& v) { return v.target == target; }),
                  m_Views.end());
}

void CCommandRouter::AddView(QWidget* view, CCmdTarget* target) {
    if (!view || !target)
        return;
    for (View& v : m_Views)
        if (v.widget == view) {
            v.target = target;
            return;
        }
    m_Views.push_back({view, target});
    connect(view, &QObject::destroyed, this, [this, view] {
        m_Views.erase(std::remove_if(m_Views.begin(), m_Views.end(),
                                     [view](const View& v) { return v.widget == view || !v.widget; }),
                      m_Views.end());
    });
}

void CCommandRouter::SetActiveView(QWidget* view) {
    const auto it =
        std::find_if(m_Views.begin(), m_Views.end(), [view](const View& v) { return v.widget == view; });
    m_ActiveView = it != m_Views.end() ? view : nullptr;
}

QWidget* CCommandRouter::GetActiveView() const {
    for (const View& v : m_Views)
        if (v.widget && v.widget == m_ActiveView)
            return m_ActiveView;
    return nullptr;
}

std::vector<CCmdTarget*> CCommandRouter::Route() const {
    std::vector<CCmdTarget*> route;
    auto add = [&route](CCmdTarget* t) {
        if (t && std::find(route.begin(), route.end(), t) == route.end())
            route.push_back(t);
    };
    if (m_ActiveView)
        for (const View& v : m_Views)
            if (v.widget == m_ActiveView)
                add(v.target);
    add(m_FrameTarget);
    add(g_AppTarget);
    return route;
}

void CCommandRouter::OnFocusChanged(QWidget* old, QWidget* now) {
    if ((now && IsMenuWidget(now)) || (!now && qobject_cast<QMenu*>(QApplication::activePopupWidget()))) {
        // Keep the first one: the focus may pass from the bar to a drop-down.
        if (old && old->window() == m_Frame && !IsMenuWidget(old))
            m_FocusBeforeMenu = old;
        if (m_FocusBeforeMenu)
            RequestUpdate();
        return;
    }
    if (now)
        m_FocusBeforeMenu = nullptr;
    if (!now || now->window() != m_Frame)
        return;
    for (QWidget* w = now; w && w != m_Frame; w = w->parentWidget()) {
        const auto it =
            std::find_if(m_Views.begin(), m_Views.end(), [w](const View& v) { return v.widget == w; });
        if (it != m_Views.end()) {
            m_ActiveView = w;
            break;
        }
    }
    RequestUpdate();
}

QAction* CCommandRouter::FindAction(unsigned id) const {
    return m_Actions.value(id, nullptr);
}

QAction* CCommandRouter::Action(unsigned id) {
    if (QAction* a = FindAction(id))
        return a;
    auto* a = new QAction(CommandText(id), m_Frame);
    a->setProperty(kIdProperty, id);
    a->setIconText(CommandButtonText(id));
    a->setToolTip(CommandButtonText(id));
    a->setStatusTip(CommandPrompt(id));
    a->setIcon(GetCommandIcon(id));
    QList<QKeySequence> keys;
    for (const CAccelRes& k : LoadAccelRes(m_AccelTable))
        if (k.id == id)
            keys << QKeySequence(QString::fromLatin1(k.key), QKeySequence::PortableText);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    m_Frame->addAction(a); // so that its keys work without a menu showing it
    connect(a, &QAction::triggered, this, [this, id] { OnTriggered(id); });
    m_Actions.insert(id, a);
    return a;
}

unsigned CCommandRouter::CommandId(const QAction* action) {
    return action ? action->property(kIdProperty).toUInt() : 0;
}

void CCommandRouter::OnTriggered(unsigned id) {
    if (m_TrackChosen)
        *m_TrackChosen = id;
    Execute(id);
}

bool CCommandRouter::IsCommandEnabled(unsigned id) {
    CCmdUI test(id, nullptr);
    const std::vector<CCmdTarget*> route = Route();
    for (CCmdTarget* t : route)
        if (t->DispatchUpdate(&test)) {
            if (test.EnableChanged())
                return test.IsEnabled();
            break;
        }
    return std::any_of(route.begin(), route.end(),
                       [id](const CCmdTarget* t) { return t->HasCommandHandler(id); });
}

bool CCommandRouter::Execute(unsigned id) {
    if (!IsCommandEnabled(id))
        return false;
    const QPointer<CCommandRouter> alive(this);
    for (CCmdTarget* t : Route())
        if (t->DispatchCommand(id)) {
            // The handler may have closed the frame (and this router with it).
            if (alive)
                RequestUpdate();
            return true;
        }
    return false;
}

void CCommandRouter::UpdateCommandUI(unsigned id, QAction* action) {
    CCmdUI ui(id, action);
    const std::vector<CCmdTarget*> route = Route();
    for (CCmdTarget* t : route)
        if (t->DispatchUpdate(&ui))
            break;
    // Without an explicit answer an item is usable exactly when someone
    // handles it, so a command without a handler shows greyed.
    if (!ui.EnableChanged())
        action->setEnabled(std::any_of(route.begin(), route.end(),
                                       [id](const CCmdTarget* t) { return t->HasCommandHandler(id); }));
}

void CCommandRouter::UpdateActions() {
    // A copy: an update handler may create further actions.
    const QHash<unsigned, QAction*> actions = m_Actions;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        UpdateCommandUI(it.key(), it.value());
}

void CCommandRouter::UpdateMenu(QMenu* menu) {
    for (QAction* a : menu->actions())
        if (!a->menu() && !a->isSeparator())
            if (const unsigned id = CommandId(a)) {
                UpdateCommandUI(id, a);
                // An item of its own: the frame action (keys, toolbars) says the same.
                if (QAction* frameAction = FindAction(id); frameAction && frameAction != a)
                    UpdateCommandUI(id, frameAction);
            }
}

void CCommandRouter::RequestUpdate() {
    if (m_UpdatePending)
        return;
    m_UpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_UpdatePending = false;
        UpdateActions();
    });
}

void CCommandRouter::SetIdleUpdateInterval(int ms) {
    if (ms <= 0) {
        delete m_IdleTimer;
        m_IdleTimer = nullptr;
        return;
    }
    if (!m_IdleTimer) {
        m_IdleTimer = new QTimer(this);
        connect(m_IdleTimer, &QTimer::timeout, this, [this] {
            if (m_Frame->isVisible())
                UpdateActions();
        });
    }
    m_IdleTimer->start(ms);
}

void CCommandRouter::WatchMenu(QMenu* menu) {
    if (menu->property(kWatchedProperty).toBool())
        return;
    menu->setProperty(kWatchedProperty, true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    connect(menu, &QMenu::hovered, this, [this](QAction* a) { emit promptChanged(a->statusTip()); });
    connect(menu, &QMenu::aboutToHide, this, [this] { emit promptChanged(QString()); });
}

QAction* CCommandRouter::MakeItemAction(QMenu* menu, unsigned id, const QString& text, const QIcon& icon) {
    auto* a = new QAction(icon, text, menu);
    a->setProperty(kIdProperty, id);
    a->setStatusTip(CommandPrompt(id));
    connect(a, &QAction::triggered, this, [this, id] { OnTriggered(id); });
    return a;
}

QAction* CCommandRouter::ItemAction(QMenu* menu, const CMenuItemRes& item, bool own) {
    QAction* frameAction = Action(item.id);
    if (own) {
        // The key the frame action answers to, as the menu bar shows it.
        QString text = item.text;
        if (item.KeyHint().isEmpty() && !frameAction->shortcut().isEmpty())
            text += u'\t' + frameAction->shortcut().toString(QKeySequence::NativeText);
        return MakeItemAction(menu, item.id, text, item.noIcon ? QIcon() : frameAction->icon());
    }
    const bool sameText = item.Label() == frameAction->text();
    // A key hint reads as the menu gives it: a menu that shows the frame
    // action's key gets Qt's name of it, translated, and Qt's Japanese
    // translation names Backspace "Backspae".
    const bool noHint = item.KeyHint().isEmpty();
    const bool sameIcon = !item.noIcon || frameAction->icon().isNull();
    if (sameText && noHint && sameIcon)
        return frameAction;
    return MakeItemAction(menu, item.id, item.text, item.noIcon ? QIcon() : frameAction->icon());
}

void CCommandRouter::FillMenu(QMenu* menu, const CMenuItemRes& popup, bool ownItems) {
    WatchMenu(menu);
    for (const CMenuItemRes& item : popup.items) {
        switch (item.kind) {
        case CMenuItemRes::Separator:
            menu->addSeparator();
            break;
        case CMenuItemRes::Popup:
            FillMenu(menu->addMenu(item.text), item, ownItems);
            break;
        case CMenuItemRes::Command:
            menu->addAction(ItemAction(menu, item, ownItems));
            break;
        }
    }
}

bool CCommandRouter::LoadMenuBar(QMenuBar* bar, unsigned menuId) {
    const CMenuItemRes* res = LoadMenuRes(menuId);
    if (!res || !bar)
        return false;
    // clear() leaves the menus the bar made for its titles; drop them with it.
    for (QAction* a : bar->actions())
        if (QMenu* m = a->menu(); m && m->parent() == bar)
            m->deleteLater();
    bar->clear();
    if (std::find(m_MenuBars.begin(), m_MenuBars.end(), bar) == m_MenuBars.end())
        m_MenuBars.emplace_back(bar);
    for (const CMenuItemRes& item : res->items) {
        if (item.kind == CMenuItemRes::Popup)
            FillMenu(bar->addMenu(item.text), item);
        else if (item.kind == CMenuItemRes::Command)
            bar->addAction(Action(item.id));
    }
    return true;
}

QMenu* CCommandRouter::CreatePopupMenu(unsigned menuId, int subIndex, QWidget* parent) {
    const CMenuItemRes* res = LoadMenuRes(menuId);
    if (!res || subIndex < 0 || subIndex >= static_cast<int>(res->items.size()))
        return nullptr;
    const CMenuItemRes& popup = res->items[static_cast<std::size_t>(subIndex)];
    if (popup.kind != CMenuItemRes::Popup)
        return nullptr;
    auto* menu = new QMenu(popup.text, parent);
    // Items of its own: the accessibility layer keeps one description per
    // action, bound to the menu that first showed it; a deleted popup would
    // leave the menu bar's shared items nameless for a screen reader.
    FillMenu(menu, popup, true);
    return menu;
}

QAction* CCommandRouter::InsertCommandItem(QMenu* menu, QAction* before, unsigned id, const QString& text,
                                           const QIcon& icon) {
    WatchMenu(menu);
    QAction* a = MakeItemAction(menu, id, text, icon);
    menu->insertAction(before, a);
    return a;
}

unsigned CCommandRouter::TrackPopupMenu(unsigned menuId, int subIndex, const QPoint& globalPos,
                                        unsigned defaultId, const std::function<void(QMenu*)>& prepare) {
    QMenu* menu = CreatePopupMenu(menuId, subIndex, m_Frame);
    if (!menu)
        return 0;
    if (defaultId)
        for (QAction* a : menu->actions())
            if (CommandId(a) == defaultId) {
                menu->setDefaultAction(a);
                break;
            }
    if (prepare)
        prepare(menu);
    // The chosen item records its id when it is triggered, before its command
    // runs: the command may close the frame, and the menu and this router with it.
    unsigned chosen = 0;
    unsigned* const outer = m_TrackChosen;
    m_TrackChosen = &chosen;
    const QPointer<CCommandRouter> alive(this);
    const QPointer<QMenu> guard(menu);
    menu->exec(globalPos);
    if (!alive)
        return chosen;
    m_TrackChosen = outer;
    delete guard.data();
    return chosen;
}
