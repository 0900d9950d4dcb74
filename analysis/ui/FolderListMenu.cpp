/*
 * Opens a folder list's context menu after making that list the active view, so that the chosen
 * command goes to it.
 */
#include "analysis/ui/FolderListMenu.h"

#include "framework/CommandRouter.h"
#include "framework/OwnerDataListView.h"
#include "model/IniData.h"
#include "views/ExternalTools.h"

void TrackFolderListMenu(COwnerDataListView* list, unsigned menuId, unsigned defaultId,
                         const QPoint& globalPos) {
    CCommandRouter* router = CCommandRouter::ForWindow(list);
    if (!router || !list->m_IniData)
        return;
    list->setFocus(Qt::PopupFocusReason);
    router->SetActiveView(list);
    const QStringList titles = list->m_IniData->m_ToolFolderTitle;
    const QStringList commands = list->m_IniData->m_ToolFolderCommand;
    // The callback holds references to the two local lists, so it may run only before
    // TrackPopupMenu has returned.
    router->TrackPopupMenu(menuId, 0, globalPos, defaultId, [router, &titles, &commands](QMenu* menu) {
        InsertExternalToolItems(*router, FindExternalToolsMenu(menu), titles, commands);
    });
}
