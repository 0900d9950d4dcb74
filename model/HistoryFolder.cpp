#include "HistoryFolder.h"

#include "globalhelper.h"

// Until the settings object exists, the default folder.
QString GetHistoryFolder() { return GetExeFolder() + QStringLiteral("history"); }
