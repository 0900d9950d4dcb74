#include "app/VelmorakApp.h"

#include "app/AboutDlg.h"
#include "app/BackGroundDlg.h"
#include "app/CommandLineInfoEx.h"
#include "app/ContextMenuRegistration.h"
#include "app/MainFrame.h"
#include "app/SelectDrive.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "app/UnattendedStart.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/MessageBox.h"
#include "framework/QtJapanese.h"
#include "framework/UserMessages.h"
#include "framework/WindowPlacement.h"
#include "model/ErrorLog.h"
#include "model/HeapPolicy.h"
#include "model/IniData.h"
#include "model/globalhelper.h"
#include "platform/DragFormat.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "scan/ParallelWalk.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>

namespace {
CVelmorakApp* g_App = nullptr;
}

CVelmorakApp::CVelmorakApp(const QString& instanceFolder) : m_InstanceFolder(instanceFolder) {
    g_App = this;
    MapCommand(ID_FILE_OPEN, this, &CVelmorakApp::OnAnalyzeDrive);
    MapCommand(ID_APP_ABOUT, this, &CVelmorakApp::OnAppAbout);
    MapCommand(ID_HELP_HOMEPAGE, this, &CVelmorakApp::OnHelpHomepage);
    MapCommand(ID_FILE_SHELL_MENU_ADD, this, &CVelmorakApp::OnShellMenuAdd);
    MapCommand(ID_FILE_SHELL_MENU_REMOVE, this, &CVelmorakApp::OnShellMenuRemove);
    MapCommand(ID_APP_EXIT, this, &CVelmorakApp::OnAppExit);
}

CVelmorakApp::~CVelmorakApp() {
    ExitInstance();
    for (const auto& translator : m_Translators)
        QCoreApplication::removeTranslator(translator.get());
    if (g_App == this)
        g_App = nullptr;
}

CMainFrame* CVelmorakApp::MainFrame() const {
    return m_MainFrame.data();
}

CVelmorakApp* CVelmorakApp::Instance() {
    return g_App;
}

platform::CSingleInstance& CVelmorakApp::SingleInstance() {
    if (!m_Instance)
        m_Instance = std::make_unique<platform::CSingleInstance>(m_InstanceFolder);
    return *m_Instance;
}

int CVelmorakApp::Main(int argc, char* argv[]) {
    model::ReturnBigBlocksToTheSystem(); // the lists' sorts leave no scratch behind
    CCommandLineInfoEx cmdInfo;
    cmdInfo.Parse(argc, argv);
    // Neither window nor icon could be seen: no window system at all.
    if (CBackGroundDlg::IsRequested(cmdInfo) && !AnyoneCanAnswer())
        RunProgramWithoutWindow(argc, argv, cmdInfo);
    QApplication gui(argc, argv);
    SetApplicationNames();
    return Run(argc, argv);
}

int CVelmorakApp::Run(int argc, char* argv[]) {
    CVelmorakApp app;
    app.m_KeepTree = true;
    int status = 0;
    const bool loop = app.InitInstance(argc, argv);
    if (loop)
        status = QApplication::exec();
    const int exitStatus = app.ExitInstance();
    if (app.m_UnattendedRan)
        EndProcess(exitStatus); // its tree is still there
    return loop ? status : exitStatus;
}

void CVelmorakApp::LoadTranslations() {
    // Qt's own buttons read はい, いいえ, キャンセル as on a Japanese desktop,
    // and its dialogs and the file types speak Japanese too.
    m_Translators = InstallQtJapanese();
}

bool CVelmorakApp::SaveOnExitFor(const CCommandLineInfoEx& cmdInfo) {
    return SaveSettingsOnExitFor(cmdInfo);
}

bool CVelmorakApp::InitInstance(int argc, const char* const* argv) {
    // Before any oneTBB loop (scan or comparison) creates its worker threads.
    scan::EnsureWorkerStackSize();
    LoadTranslations();
    CCommandLineInfoEx cmdInfo;
    cmdInfo.Parse(argc, argv);
    m_IniData = LoadSettingsFor(cmdInfo, this);

    if (CBackGroundDlg::IsRequested(cmdInfo)) {
        m_UnattendedRan = true;
        if (AnyoneCanAnswer()) {
            m_ExitCode = CBackGroundDlg::RunUnattended(cmdInfo, m_KeepTree);
        } else {
            const CBackgroundOutcome outcome = RunUnattendedAnalysis(cmdInfo, m_KeepTree);
            ReportUnattendedOutcome(outcome);
            m_ExitCode = outcome.ExitStatus();
        }
        return false;
    }

    switch (SingleInstance().Acquire()) {
    case platform::CSingleInstance::AcquireResult::Failed:
        return false; // silently, as when the mutex cannot be made; the settings are still written
    case platform::CSingleInstance::AcquireResult::AlreadyRunning:
        if (!m_IniData->m_DoubleStart && cmdInfo.GetTargetPath().isEmpty()) {
            m_IniData->m_SaveOnExit = false;
            SingleInstance().ActivateRunning();
            return false;
        }
        break;
    case platform::CSingleInstance::AcquireResult::First:
        break;
    }

    m_ClipFormat = platform::RegisterPrivateDragFormat();
    CCommandRouter::SetApplicationTarget(this);

    auto* frame = new CMainFrame(m_IniData);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    m_MainFrame = frame;
    int showCmd = SW_SHOW;
    CWindowPlacement placement;
    if (m_IniData->m_HasPos && CWindowPlacement::FromBytes(m_IniData->m_Pos, &placement))
        showCmd = SetWindowPlacement(frame, placement);
    ShowWindowCommand(frame, showCmd);
    // Why the settings are the defaults, and that the file there is kept.
    if (m_IniData->m_ReadFailed)
        AfxMessageBox(m_IniData->ReadFailureMessage(), MB_OK | MB_ICONSTOP, frame);

    const QString target = cmdInfo.GetTargetPath();
    if (!target.isEmpty()) {
        QString path = target;
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        // A relative target names a folder below the current one.
        if (!QDir::isAbsolutePath(path))
            path = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        if (FolderExists(path))
            frame->StartAnalysis(path, cmdInfo.m_AnalyCount, cmdInfo.m_Owner ? 1 : 0, cmdInfo.m_AnalySum);
        else
            AfxMessageBox(LoadResString(160).replace(QStringLiteral("%s"), target), MB_OK | MB_ICONSTOP,
                          frame);
    } else if (m_IniData->m_Startup == 1) {
        OnAnalyzeDrive();
    } else if (m_IniData->m_Startup == 2) {
        SendWindowMessage(frame, UWM_STARTUP_VERSION_CHECK);
    }

    // Last: a later instance brings this one forward only from now on.
    SingleInstance().Listen([this] { BringForward(); });
    return true;
}

int CVelmorakApp::ExitInstance() {
    if (m_Exited)
        return m_ExitCode;
    m_Exited = true;
    if (CMainFrame* frame = m_MainFrame.data()) {
        frame->close(); // stores its layout into the settings
        delete m_MainFrame.data();
    }
    // No window is left that a measuring thread could be sending to.
    CStatusBarDiskSpaceThread::JoinAll();
    if (m_IniData) {
        if (!m_IniData->Save()) {
            qWarning("Velmorak: the settings were not saved: %s", qPrintable(m_IniData->m_SaveError));
            // A file that start-up could not read was already reported then;
            // any other refusal (a read-only file, a full disk) the user hears
            // of now, or the changes of this session would vanish unnoticed.
            if (!m_IniData->m_ReadFailed)
                AfxMessageBox(LoadResString(IDS_SETTINGS_NOT_SAVED,
                                            {CIniData::GetIniFilePath(), m_IniData->m_SaveError}),
                              MB_ICONSTOP);
        }
        SetIniData(nullptr);
        delete m_IniData;
        m_IniData = nullptr;
    }
    if (CCommandRouter::ApplicationTarget() == this)
        CCommandRouter::SetApplicationTarget(nullptr);
    return m_ExitCode;
}

void CVelmorakApp::BringForward() {
    CMainFrame* frame = m_MainFrame.data();
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    // The window the user last worked in: an open dialog, else the frame.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = frame;
    target->raise();
    target->activateWindow();
}

void CVelmorakApp::OnAnalyzeDrive() {
    CMainFrame* frame = m_MainFrame.data();
    if (!frame)
        return;
    CSelectDrive dlg(frame, m_IniData);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    // A GVfs mount leaves the mount table as it was: the menu is told.
    if (dlg.DrivesChanged())
        frame->BuildDriveMenu(true);
    if (accepted)
        frame->StartAnalysis(dlg.GetPath(), -1, -1, 0);
}

void CVelmorakApp::OnAppAbout() {
    CAboutDlg dlg(AfxGetMainWnd());
    dlg.exec();
}

void CVelmorakApp::OnHelpHomepage() {
    OpenWebPage(QUrl(LoadResString(32773)), AfxGetMainWnd());
}

void CVelmorakApp::OnShellMenuAdd() {
    // The program the user starts, which this one was started through.
    const CShellMenuOutcome outcome =
        AddShellMenu(UnattendedProgramFor(QCoreApplication::applicationFilePath()));
    AfxMessageBox(outcome.m_Text, MB_OK | outcome.m_Type);
}

void CVelmorakApp::OnShellMenuRemove() {
    const CShellMenuOutcome outcome = RemoveShellMenu();
    AfxMessageBox(outcome.m_Text, MB_OK | outcome.m_Type);
}

void CVelmorakApp::OnAppExit() {
    if (QWidget* main = AfxGetMainWnd())
        main->close();
}
