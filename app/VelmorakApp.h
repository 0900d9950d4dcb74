#pragma once
// The application object: start-up and shutdown, and the commands that belong
// to no window (drive analysis, about box, home page, adding and removing the
// file managers' entry). One per process, created after the QApplication:
//
//   int main(int argc, char* argv[]) { QApplication a(argc, argv); ...; return CVelmorakApp::Run(argc, argv);
//   }
//
// Start-up (InitInstance) takes one of three roads: the unattended run in its
// hidden window when the command line asks for one (-S, -E, -X), the
// hand-over to an instance that already runs, or the main window, which then
// analyses the path of the command line or performs the start-up action of
// the settings. Shutdown (ExitInstance) writes the settings back when they may
// be written and frees what start-up made.
//
// UI thread only.
#include "framework/CmdTarget.h"
#include "platform/SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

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

    // Before the QApplication exists: an unattended run started where there
    // is no display (a timer job, a remote shell) runs on the offscreen
    // platform instead of failing to start.
    static void PrepareEnvironment(int argc, const char* const* argv);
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
    platform::CSingleInstance& SingleInstance() { return m_Instance; }

    CIniData* m_IniData = nullptr; // owned
    QString m_ClipFormat;          // the private drag format (platform/DragFormat.h)

private:
    void LoadTranslations();
    void BringForward();

    platform::CSingleInstance m_Instance;
    QPointer<CMainFrame> m_MainFrame;
    std::unique_ptr<QTranslator> m_Translator;
    int m_ExitCode = 0;
    bool m_Exited = false;
};
