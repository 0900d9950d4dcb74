#pragma once
// The application object: start-up and shutdown, and the commands that belong
// to no window (drive analysis, about box, home page, adding and removing the
// file managers' entry). One per process:
//
//   int main(int argc, char* argv[]) { return CVelmorakApp::Main(argc, argv); }
//
// Start-up (InitInstance) takes one of three roads: the unattended run in its
// hidden window when the command line asks for one (-S, -E, -X), the
// hand-over to an instance that already runs, or the main window, which then
// analyses the path of the command line or performs the start-up action of
// the settings. Shutdown (ExitInstance) writes the settings back when they may
// be written and frees what start-up made.
//
// An unattended run where nobody can see a window (no display: a cron job)
// takes none of these: it runs under a QCoreApplication alone, without window
// system, fonts, translations or single-instance lock (app/UnattendedStart.h).
// After an unattended run the process ends as soon as its files are written
// and closed and the settings saved, without tearing down its tree and
// objects (EndProcess).
//
// UI thread only.
#include "framework/CmdTarget.h"
#include "platform/SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class CCommandLineInfoEx;
class CIniData;
class CMainFrame;
class QTranslator;

class CVelmorakApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    // instanceFolder: where the single-instance lock and socket live (empty:
    // the user's runtime folder); tests give their own.
    explicit CVelmorakApp(const QString& instanceFolder = QString());
    ~CVelmorakApp() override;

    // The full program: the QApplication and Run, or the unattended run
    // without window. Returns the exit status, or ends the process with it.
    static int Main(int argc, char* argv[]);
    // The program, once the QApplication exists: InitInstance, the event
    // loop when it says so, ExitInstance. Returns the exit status.
    static int Run(int argc, char* argv[]);
    // The application object of the process; null before one exists.
    static CVelmorakApp* Instance();

    // True: the event loop is to run (the main window is up). False: the
    // program ends now (after the unattended run, a hand-over, or a failure),
    // with ExitCode() as its status.
    bool InitInstance(int argc, const char* const* argv);
    // Always to be called once, also after a false InitInstance.
    int ExitInstance();
    int ExitCode() const { return m_ExitCode; }

    // Whether the settings are to be written back at exit for this command
    // line: not after an unattended run that had a target path.
    static bool SaveOnExitFor(const CCommandLineInfoEx& cmdInfo);

    // Commands.
    void OnAnalyzeDrive();
    void OnAppAbout();
    void OnHelpHomepage();
    void OnShellMenuAdd();
    void OnShellMenuRemove();
    void OnAppExit();

    CMainFrame* MainFrame() const;
    // Made on first use: an unattended run needs none.
    platform::CSingleInstance& SingleInstance();

    CIniData* m_IniData = nullptr; // owned
    QString m_ClipFormat;          // the private drag format (platform/DragFormat.h)

private:
    void LoadTranslations();
    void BringForward();

    QString m_InstanceFolder;
    std::unique_ptr<platform::CSingleInstance> m_Instance;
    bool m_UnattendedRan = false; // InitInstance ran the unattended run
    bool m_KeepTree = false;      // and the run may leave its tree for the exit (Run only)
    QPointer<CMainFrame> m_MainFrame;
    std::vector<std::unique_ptr<QTranslator>> m_Translators;
    int m_ExitCode = 0;
    bool m_Exited = false;
};
