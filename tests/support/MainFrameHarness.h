#pragma once
// The main window as the program builds it, for the window tests: the
// settings installed as the process's, the application as the commands' last
// target, the frame shown. Header-only, for the QtTests of app/.
#include "app/MainFrame.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "app/VelmorakApp.h"
#include "framework/CommandRouter.h"
#include "model/IniData.h"

#include <QSize>
#include <QString>
#include <QTest>
#include <memory>

namespace mainframe {

// Fresh default settings, installed as the process's; the progress dialog
// closes by itself when a scan ends (the dialog that waits for its button is
// tested on its own).
inline std::unique_ptr<CIniData> MakeSettings() {
    auto ini = std::make_unique<CIniData>(nullptr);
    ini->SetDefaults();
    ini->m_AnalyzeDone = 1;
    SetIniData(ini.get());
    return ini;
}

// Builds the application over runFolder and the main window over ini, and
// shows it at size; true when it is on screen (active too when asked).
inline bool ShowMainFrame(CIniData* ini, const QString& runFolder, QSize size,
                          std::unique_ptr<CVelmorakApp>& app, CMainFrame*& frame, bool active = false) {
    app = std::make_unique<CVelmorakApp>(runFolder);
    CCommandRouter::SetApplicationTarget(app.get());
    frame = new CMainFrame(ini);
    frame->resize(size);
    frame->show();
    if (!active)
        return QTest::qWaitForWindowExposed(frame);
    frame->activateWindow();
    return QTest::qWaitForWindowActive(frame);
}

// Takes everything down in the order the program does at exit: the window
// (a scan still running is cancelled and waited for), the disk-space threads,
// the application, the settings.
inline void CloseMainFrame(CMainFrame*& frame, std::unique_ptr<CVelmorakApp>& app,
                           std::unique_ptr<CIniData>& ini) {
    delete frame;
    frame = nullptr;
    CStatusBarDiskSpaceThread::JoinAll();
    CCommandRouter::SetApplicationTarget(nullptr);
    app.reset();
    SetIniData(nullptr);
    ini.reset();
}

} // namespace mainframe
