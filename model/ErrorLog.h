#pragma once
// The optional diagnostic log (Velmorak.log in the program data folder), written
// only when the program was started with -D/"/D". One line per event: the
// local time as "%Y/%m/%d %H:%M:%S", a blank, the event, CR LF; code page 932.
#include <QString>
#include <ctime>

extern QString g_LogPath; // set by start-up before anything can log
extern int g_LogEnabled;  // 1 with the /D switch

// Event "%u:%s(%s)[%s,%d]" (error number, message, path, "globalhelper", step),
// or "%s(%s)[%s,%d]" when the error number is 0. An empty message writes nothing.
void WriteErrorLog(const QString& message, const QString& path, int step, unsigned errorNumber);
// Appends "<time> <text>" and CR LF to g_LogPath. Lines from several threads
// never mix or get lost: writers take turns, and the file is opened in append
// mode and closed for every line, so a line is on disk when the call returns.
void WriteLog(const QString& text);
// The system's message text for an errno value; empty for 0.
QString GetErrorText(int errorNumber);
// Local time of t as "%Y/%m/%d %H:%M:%S"; empty when it cannot be formatted.
QString FormatTimeT(std::time_t t);
