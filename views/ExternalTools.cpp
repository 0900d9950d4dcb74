/*
 * Starts a configured tool as a detached process from an argument list, and fills and finds the
 * sub-menu whose items carry consecutive command IDs.
 */
#include "views/ExternalTools.h"

#include "framework/CommandRouter.h"
#include "framework/FileIcons.h"
#include "framework/IconCache.h"
#include "platform/DetachedProcess.h"
#include "res/CommandIds.h"

#include <QMenu>
#include <QProcess>
#include <algorithm>

bool StartExternalTool(const QString& command, const QString& options, const QStringList& paths) {
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    // Options are added only together with paths, and each path goes in unsplit, so a space in a
    // name does not make two arguments.
    if (!paths.isEmpty()) {
        arguments += QProcess::splitCommand(options);
        arguments += paths;
    }
    return platform::StartDetached(program, arguments) == 0;
}

void InsertExternalToolItems(CCommandRouter& router, QMenu* tools, const QStringList& titles,
                             const QStringList& commands) {
    if (!tools)
        return;
    QAction* before = tools->actions().value(0);
    // Titles beyond the ID range get no item. A title without a matching command still gets one,
    // since value(i) then yields an empty string.
    const int count = std::min<int>(int(ID_EXTTOOL_LAST - ID_EXTTOOL_FIRST + 1), int(titles.size()));
    for (int i = 0; i < count; ++i)
        router.InsertCommandItem(tools, before, ID_EXTTOOL_FIRST + unsigned(i), titles.at(i),
                                 CIconCache::Instance().Icon(GetCommandIconIndex(commands.value(i))));
}

QMenu* FindExternalToolsMenu(QMenu* menu) {
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == QStringLiteral("外部ツール"))
            return a->menu();
    return nullptr;
}
