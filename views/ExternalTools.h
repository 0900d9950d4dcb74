#pragma once
// The external tools of the settings ([Tool] for files, [ToolFolder] for
// folders): starting one on a path, and their items in a context menu.
//
// A tool is started detached with an argument list, never through a shell:
// the program and its own options from the command text split as a shell
// would, then the tool's option text split likewise, then each path as one
// argument whatever characters it holds, as the bytes of the name on disk
// (platform/DetachedProcess.h).
//
// UI thread only.
#include <QString>
#include <QStringList>

class CCommandRouter;
class QMenu;

// Starts command with options and the paths after it; with no paths the
// options are left out too (a tool started without parameters). False when
// the command is empty or its program could not be started.
bool StartExternalTool(const QString& command, const QString& options, const QStringList& paths);

// Inserts one item per tool, command ID_EXTTOOL_FIRST + i with titles[i] and
// the icon of commands[i]'s program, in front of the first item of tools (its
// separator and "設定..."); at most as many as the command range holds.
void InsertExternalToolItems(CCommandRouter& router, QMenu* tools, const QStringList& titles,
                             const QStringList& commands);
// The sub-menu of menu titled "外部ツール"; null when it has none.
QMenu* FindExternalToolsMenu(QMenu* menu);
