#pragma once
#include <QString>

// The folder of saved analysis and comparison results, without a trailing "/":
// the history-folder setting when it is set, else "history" in the program
// data folder. Not created here; the result-file writer creates it.
QString GetHistoryFolder();
