/*
 * Provides the start-up steps that need no window, and a complete unattended run built from them.
 * RunProgramWithoutWindow chains them: names, settings, analysis, report, saving, process end.
 * LoadSettingsFor fills the global log path, log switch and settings pointer, so it comes before
 * the analysis.
 */
#include "app/UnattendedStart.h"

#include "app/CommandLineInfoEx.h"
#include "model/ErrorLog.h"
#include "model/IniData.h"
#include "model/globalhelper.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"
#include "scan/BackgroundAnalysis.h"
#include "scan/ParallelWalk.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Arguments are read from index 1, past the program name, and the first match wins: "--help
// --version" prints the usage. The caller takes 0 as finished and -1 as leave to go on.
int PrintInformationSwitch(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Velmorak %s\n", VELMORAK_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            const QByteArray usage = CCommandLineInfoEx::UsageText().toUtf8();
            std::fwrite(usage.constData(), 1, size_t(usage.size()), stdout);
            return 0;
        }
    }
    return -1;
}

bool AnyoneCanAnswer() {
    QString platform;
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->inherits("QGuiApplication")) {
        // QGuiApplication::platformName, read without linking Qt Gui.
        platform = app->property("platformName").toString();
    } else if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The variable may carry options after a colon: "minimal:enable_fonts" is cut to
        // "minimal", which the comparison below recognises.
        platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0);
    } else {
        return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    }
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void SetApplicationNames() {
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORAK_VERSION));
    QCoreApplication::setApplicationName(LoadResString(AFX_IDS_APP_TITLE));
}

// For "/opt/v/velmorak-gui" the last slash is at 6, so left(7) keeps "/opt/v/" and the result is
// "/opt/v/velmorak". Without a slash the index is -1 and fullProgram comes back unchanged.
QString UnattendedProgramFor(const QString& fullProgram) {
    const qsizetype slash = fullProgram.lastIndexOf(u'/');
    const QString program = fullProgram.left(slash + 1) + QStringLiteral("velmorak");
    return slash >= 0 && QFileInfo(program).isExecutable() ? program : fullProgram;
}

bool SaveSettingsOnExitFor(const CCommandLineInfoEx& cmdInfo) {
    return cmdInfo.GetTargetPath().isEmpty() || !cmdInfo.AsksUnattendedRun();
}

CIniData* LoadSettingsFor(const CCommandLineInfoEx& cmdInfo, QObject* owner) {
    g_LogPath = GetExeFolder() + QStringLiteral("Velmorak.log");
    auto* ini = new CIniData(owner);
    ini->Load();
    SetIniData(ini);
    // Assigned after Load, so that the command line has the last word.
    ini->m_SaveOnExit = SaveSettingsOnExitFor(cmdInfo);
    g_LogEnabled = cmdInfo.m_Log ? 1 : 0;
    return ini;
}

CBackgroundOutcome RunUnattendedAnalysis(const CCommandLineInfoEx& cmdInfo, bool keepTree) {
    CBackgroundRequest request = cmdInfo.GetBackgroundRequest();
    request.m_KeepTreeForExit = keepTree;
    return cmdInfo.m_Parallel ? RunBackgroundAnalysisParallel(request) : RunBackgroundAnalysis(request);
}

void ReportUnattendedOutcome(const CBackgroundOutcome& outcome) {
    const QStringList lines = outcome.ReportLines();
    if (lines.isEmpty())
        return;
    for (const QString& line : lines) {
        const std::string text = "velmorak: " + platform::QStringToName(line) + "\n";
        std::fputs(text.c_str(), stderr);
    }
    std::fflush(stderr);
}

void RunProgramWithoutWindow(int argc, char* argv[], const CCommandLineInfoEx& cmdInfo) {
    QCoreApplication core(argc, argv);
    SetApplicationNames();
    // Before any oneTBB loop creates its worker threads.
    scan::EnsureWorkerStackSize();
    QObject owner;
    CIniData* ini = LoadSettingsFor(cmdInfo, &owner);
    const CBackgroundOutcome outcome = RunUnattendedAnalysis(cmdInfo, true);
    ReportUnattendedOutcome(outcome);
    // Must come before EndProcess, which runs no destructor that could still write the settings. A
    // failed save only warns; the exit status remains that of the analysis.
    if (!ini->Save())
        qWarning("Velmorak: the settings were not saved: %s", qPrintable(ini->m_SaveError));
    // Everything is written: the tree is never read again.
    scan::GiveBackNodePoolBeforeExit();
    EndProcess(outcome.ExitStatus());
}

// _Exit does not flush stdio buffers, so without these two calls output still buffered, as when it
// is redirected to a file, would be lost.
void EndProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
