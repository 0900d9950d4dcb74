#pragma once
// The main window over a small folder that the tests analyse as a user does,
// for the QtTests of app/ that drive the frame's commands and windows. Each
// case gets a fresh temporary folder holding the program data folder, HOME
// and the XDG data and config folders (put back when the case ends) and the
// folder to analyse, 解析対象, with the files the test names; then fresh
// default settings, changed as the test asks, and the frame shown active.
//
//   class TestSomething : public QObject, public mainframe::CAnalysedFolderFrame {
//       ...
//   void TestSomething::init() { QVERIFY(Open({{"a.txt", 1000}, {"空", -1}})); }
//   void TestSomething::cleanup() { Close(); }
//
// Header-only, for the QtTests of app/.
#include "support/MainFrameHarness.h"
#include "support/TestEnvironment.h"

#include "app/MainFrame.h"
#include "app/VelmorakApp.h"
#include "framework/CommandRouter.h"
#include "framework/FrameHost.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <memory>

namespace mainframe {

class CAnalysedFolderFrame {
public:
    // A file of the analysed folder by its path below it (UTF-8) and its size
    // in bytes; a size below 0 stands for an empty folder.
    struct CEntry {
        const char* path;
        int bytes;
    };

protected:
    // Writes entries in their order below m_Path, takes fresh default
    // settings, lets adjust change them, and shows the frame at 1000×600,
    // active. False when any of it failed.
    bool Open(std::initializer_list<CEntry> entries, const std::function<void(CIniData*)>& adjust = {}) {
        m_Dir = std::make_unique<QTemporaryDir>();
        if (!m_Dir->isValid())
            return false;
        m_Env = std::make_unique<testenv::ScopedEnv>();
        m_Env->Set("VELMORAK_HOME", (m_Dir->path() + QStringLiteral("/home")).toUtf8());
        m_Env->Set("HOME", (m_Dir->path() + QStringLiteral("/user")).toUtf8());
        m_Env->Set("XDG_CONFIG_HOME", (m_Dir->path() + QStringLiteral("/config")).toUtf8());
        m_Env->Set("XDG_DATA_HOME", (m_Dir->path() + QStringLiteral("/data")).toUtf8());
        m_Path = m_Dir->path() + QStringLiteral("/解析対象");
        for (const CEntry& e : entries)
            if (!Write(m_Path + u'/' + QString::fromUtf8(e.path), e.bytes))
                return false;
        m_Ini = MakeSettings();
        if (adjust)
            adjust(m_Ini.get());
        return ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(1000, 600), m_App,
                             m_Frame, true);
    }

    // Takes the frame down with the windows it still has open, then the
    // folder, and puts the environment back.
    void Close() {
        if (m_Frame)
            CloseMainFrame(m_Frame, m_App, m_Ini);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_Dir.reset();
        m_Env.reset();
    }

    // Analyses m_Path as the analysis command does, and waits until the frame
    // shows the analysis.
    void Analyze() {
        m_Frame->StartAnalysis(m_Path, -1, -1, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_Frame->CurrentMode(), int(MODE_ANALYZED), 60000);
    }

    CItemFolder* Top() const { return m_Frame->m_Root->m_RootFolder; }
    bool Enabled(unsigned id) const { return m_Frame->Router()->IsCommandEnabled(id); }

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path; // the analysed folder

private:
    static bool Write(const QString& path, int bytes) {
        if (bytes < 0)
            return QDir().mkpath(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(QByteArray(bytes, 'x')) == bytes;
    }

    std::unique_ptr<testenv::ScopedEnv> m_Env;
};

} // namespace mainframe
