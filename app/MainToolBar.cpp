/*
 * Fills the bar from a fixed list of command ids, taking the router's own action for each, then
 * looks up the buttons that came of two of those actions and hangs popup menus on them. The lookup
 * works only on actions already added, so the menus have to come after the loop that adds them.
 */
#include "app/MainToolBar.h"

#include "framework/CommandRouter.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

const std::vector<unsigned>& CMainToolBar::DefaultButtons() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<unsigned> ids = {
        ID_FILE_OPEN,
        ID_FILE_OPEN_RESULT,
        ID_FILE_SAVE_RESULT,
        ID_FILE_COMPARE,
        ID_FILE_COMPARE_EXIT,
        ID_FILE_EXPORT_EXCEL,
        0,
        ID_EDIT_FIND,
        0,
        ID_VIEW_EXT_INFO,
        ID_VIEW_PERIOD_INFO,
        ID_VIEW_FILE_RANKING,
        ID_VIEW_FOLDER_RANKING,
        ID_VIEW_UP_FOLDER,
        ID_VIEW_SIZE_UNIT,
        ID_VIEW_GRAPH_BASE,
        0,
        ID_TOOL_OPTIONS,
        0,
        ID_APP_ABOUT,
    };
    return ids;
}

CMainToolBar::CMainToolBar(QWidget* parent, CCommandRouter* router) : QToolBar(parent) {
    setWindowTitle(QStringLiteral("ツールバー"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu); // the frame shows no menu of its own
    for (unsigned id : DefaultButtons()) {
        if (!id) {
            addSeparator();
            continue;
        }
        addAction(router->Action(id));
    }
    // The drop-downs of the two cycling buttons: a click cycles, the arrow
    // picks. The drive analysis button drops down the drive list once that
    // menu exists.
    for (auto [id, menuId] : {std::pair{unsigned(ID_VIEW_SIZE_UNIT), unsigned(IDR_POPUP_SIZE_UNIT)},
                              std::pair{unsigned(ID_VIEW_GRAPH_BASE), unsigned(IDR_POPUP_GRAPH_BASE)}}) {
        // widgetForAction() gives null for an action that is not on the bar, so an id taken out of
        // DefaultButtons() only loses its drop-down here.
        auto* button = qobject_cast<QToolButton*>(widgetForAction(router->Action(id)));
        if (QMenu* menu = button ? router->CreatePopupMenu(menuId, 0, button) : nullptr) {
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}
