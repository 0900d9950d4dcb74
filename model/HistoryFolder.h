#pragma once
#include <QString>

// The folder of saved analysis and comparison results, without a trailing "/":
// the history-folder setting when it is set, else the default below. Not
// created here; the result-file writer creates it.
QString GetHistoryFolder();
// "history" in the program data folder: where results go while the setting
// is empty.
QString GetDefaultHistoryFolder();
