#include "HistoryFolder.h"

#include "IniData.h"
#include "globalhelper.h"

// The history-folder setting of the process's settings object (one trailing
// "/" removed), else "history" in the program data folder. Without a settings
// object (tools and tests that never built one) the default folder.
QString GetHistoryFolder() {
    if (const CIniData* ini = GetIniData(); ini && !ini->m_SavePath.isEmpty()) {
        QString folder = ini->m_SavePath;
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        return folder;
    }
    return GetDefaultHistoryFolder();
}

QString GetDefaultHistoryFolder() {
    return GetExeFolder() + QStringLiteral("history");
}
