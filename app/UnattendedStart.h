#pragma once
// The parts of start-up that need no window system. The program the user
// starts (velmorak, app/main.cpp) is built from these alone, with Qt Core: it
// runs an unattended run that nobody can see by itself, and hands every other
// command line to the full program (velmorak-gui, the same folder) by exec,
// so that a scheduled run never loads the libraries of windows, fonts and
// the desktop. The full program uses them too (app/VelmorakApp.h).
#include <QString>

class CCommandLineInfoEx;
class CIniData;
class QObject;
struct CBackgroundOutcome;

// --version or --help (-h) anywhere on the command line: prints the version
// or the usage on standard output and returns 0; -1 when there is neither.
int PrintInformationSwitch(int argc, const char* const* argv);

// Whether anyone can see this process's windows and answer its messages: not
// on Qt's offscreen and minimal platforms, nor, before a QGuiApplication
// exists, where nothing chose a platform and neither DISPLAY nor
// WAYLAND_DISPLAY is set (a cron job, a terminal over ssh).
bool AnyoneCanAnswer();

// The application's name and version, once a QCoreApplication exists.
void SetApplicationNames();

// The program the user starts (velmorak beside the full program), which runs
// an unattended run without the window libraries: what the file manager's
// entry and the command-line wizard's line name. fullProgram: the full
// program's path (QCoreApplication::applicationFilePath() in it); that path
// itself when no velmorak that may be run stands beside it.
QString UnattendedProgramFor(const QString& fullProgram);

// The error log's place, the settings object (loaded and published with
// SetIniData), whether it is written back at exit, and the error log switch,
// for this command line. The object is owner's.
CIniData* LoadSettingsFor(const CCommandLineInfoEx& cmdInfo, QObject* owner);
// Whether the settings are to be written back at exit: not after an
// unattended run that had a target path.
bool SaveSettingsOnExitFor(const CCommandLineInfoEx& cmdInfo);

// The unattended run of the command line on the calling thread (parallel
// with -P). keepTree: the process ends right after without freeing anything
// (CBackgroundRequest::m_KeepTreeForExit).
CBackgroundOutcome RunUnattendedAnalysis(const CCommandLineInfoEx& cmdInfo, bool keepTree);
// The outcome's lines on standard error ("velmorak: ..."), when there are
// any; paths keep their bytes, also where they are not UTF-8.
void ReportUnattendedOutcome(const CBackgroundOutcome& outcome);

// The whole program for an unattended run that nobody can see: a
// QCoreApplication, the settings, the run, its line on standard error, the
// settings written back when they may be, and the end of the process with the
// run's status (0 when everything asked for was done, else 1).
[[noreturn]] void RunProgramWithoutWindow(int argc, char* argv[], const CCommandLineInfoEx& cmdInfo);

// Ends the process with status once standard output and error are flushed,
// without destructors or exit handlers: for after a run whose own files are
// all written and closed, whose tree of millions of nodes the system takes
// back at once.
[[noreturn]] void EndProcess(int status);
