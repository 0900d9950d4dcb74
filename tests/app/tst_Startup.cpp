// Start-up and shutdown of the application object: without and with a
// settings file, the command-line target (found and missing), the placement
// saved at close and restored at the next start, which command lines write
// the settings back, and the single instance: a later start hands over to the
// running one and ends without writing the settings (in process, and with the
// real program started twice).
#include "app/CommandLineInfoEx.h"
#include "app/FolderStatusBar.h"
#include "app/MainFrame.h"
#include "app/VelmorakApp.h"
#include "framework/SplitterWndEx2.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/SingleInstance.h"
#include "support/DacOverride.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// argv for InitInstance from a list of arguments (the program name first).
struct Argv {
    explicit Argv(const QStringList& args) {
        for (const QString& a : args)
            m_Strings.push_back(a.toStdString());
        for (std::string& s : m_Strings)
            m_Pointers.push_back(s.data());
    }
    int argc() const { return int(m_Pointers.size()); }
    const char* const* argv() const { return m_Pointers.data(); }
    std::vector<std::string> m_Strings;
    std::vector<const char*> m_Pointers;
};

void WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Answers the next message box with OK and hands back its text; with
// VELMORAK_SHOTS naming a folder, a picture of the box goes there as shot.
void AnswerNextBox(QString* text, const QString& shot = QString()) {
    dialogdriver::WhenModal<QMessageBox>([text, shot](QMessageBox* box) {
        *text = box->text();
        if (!shot.isEmpty())
            testshot::SaveShot(box, shot);
        box->accept();
    });
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutSettingsFile();
    void withSettingsFile();
    void commandLineTarget();
    void missingCommandLineTarget();
    void unreadableSettingsFile();
    void readOnlySettingsFileIsLeftAndSaidSo();
    void startupActionOpensDriveDialog();
    void placementSavedAndRestored();
    void saveOnExitRule_data();
    void saveOnExitRule();
    void laterInstanceHandsOver();
    void laterInstanceWithPathGoesOn();
    void programStartedTwice();

private:
    QString Home() const { return m_Root->path() + QStringLiteral("/velmorak"); }
    QString IniPath() const { return Home() + QStringLiteral("/Velmorak.ini"); }
    QString RunFolder() const { return m_Root->path() + QStringLiteral("/run"); }
    std::unique_ptr<CIniData> ReadBack() const;

    std::unique_ptr<QTemporaryDir> m_Root;
};

void TestStartup::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationVersion(QStringLiteral(VELMORAK_VERSION));
}

void TestStartup::init() {
    m_Root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Root->isValid());
    testenv::UseHome(m_Root->path()); // the program data folder is Home(), the runtime folder RunFolder()
    QDir().mkpath(Home());
}

void TestStartup::cleanup() {
    m_Root.reset();
}

std::unique_ptr<CIniData> TestStartup::ReadBack() const {
    QObject owner;
    auto ini = std::make_unique<CIniData>(&owner);
    ini->Load();
    ini->m_App = nullptr;
    return ini;
}

void TestStartup::withoutSettingsFile() {
    CVelmorakApp app(RunFolder());
    const Argv args({QStringLiteral("velmorak")});
    QVERIFY(app.InitInstance(args.argc(), args.argv()));
    CMainFrame* frame = app.MainFrame();
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Velmorak"));
    QCOMPARE(frame->m_Mode, int(MODE_NONE));
    QVERIFY(app.SingleInstance().IsListening());
    QVERIFY(!app.m_ClipFormat.isEmpty());
    // Qt's own buttons and dialogs speak Japanese, and so do the type names.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
             QStringLiteral("フォルダ"));
    QCOMPARE(QLocale().language(), QLocale::Japanese);
    // First start: the tree takes a quarter of the width, the folder list half the height.
    QVERIFY(app.m_IniData->m_TreeWidth > 0);
    QCOMPARE(app.m_IniData->m_TreeWidth, frame->width() / 4);
    QCOMPARE(app.m_IniData->m_ListHeight, frame->height() / 2);
    QVERIFY(!QFile::exists(IniPath())); // written at exit only

    frame->close();
    app.ExitInstance();
    QVERIFY(QFile::exists(IniPath()));
    const auto ini = ReadBack();
    QVERIFY(ini->m_HasPos);
    QVERIFY(ini->m_TreeWidth > 0);
    QCOMPARE(ini->m_Tool, 1);
    QCOMPARE(ini->m_Status, 1);
}

void TestStartup::withSettingsFile() {
    WriteText(IniPath(), "[Bar]\r\nTool=0\r\nStatus=1\r\nStatusFolder=0\r\nAddress=0\r\n"
                         "[Tree]\r\nWidth=123\r\n[List]\r\nHeight=77\r\n[Common]\r\nSizeDisp=3\r\n");
    {
        CVelmorakApp app(RunFolder());
        const Argv args({QStringLiteral("velmorak")});
        QVERIFY(app.InitInstance(args.argc(), args.argv()));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(!frame->ToolBar()->isVisible());
        QVERIFY(!frame->AddressBar()->isVisible());
        QVERIFY(frame->StatusBar()->isVisible());
        QCOMPARE(frame->m_SizeDisp, 3);
        int current = 0, minimum = 0;
        frame->OuterSplitter()->GetColumnInfo(0, current, minimum);
        QCOMPARE(current, 123);
        frame->InnerSplitter()->GetRowInfo(0, current, minimum);
        QCOMPARE(current, 77);
        // The user changes the tree width and shows the toolbar.
        frame->OuterSplitter()->SetColumnInfo(0, 200, 0);
        frame->OuterSplitter()->RecalcLayout();
        frame->ToolBar()->show();
        frame->close();
        app.ExitInstance();
    }
    const auto ini = ReadBack();
    QCOMPARE(ini->m_TreeWidth, 200);
    QCOMPARE(ini->m_ListHeight, 77);
    QCOMPARE(ini->m_Tool, 1);
    QCOMPARE(ini->m_Address, 0);
    QCOMPARE(ini->m_StatusFolder, 0);
    QCOMPARE(ini->m_SizeDisp, 3);
}

void TestStartup::commandLineTarget() {
    // The progress dialog closes by itself at the end of the scan.
    WriteText(IniPath(), "[Option1]\r\nAnalyzeDone=1\r\n");
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("sub"));
    WriteText(data.path() + QStringLiteral("/sub/f.txt"), "12345");
    CVelmorakApp app(RunFolder());
    // Trailing slashes go, all of them.
    const Argv args({QStringLiteral("velmorak"), data.path() + QStringLiteral("///")});
    QVERIFY(app.InitInstance(args.argc(), args.argv()));
    CMainFrame* frame = app.MainFrame();
    QTRY_COMPARE_WITH_TIMEOUT(frame->m_Mode, int(MODE_ANALYZED), 20000);
    QVERIFY(frame->isEnabled());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Velmorak - ") + data.path());
    QCOMPARE(frame->m_Root->m_RootFolder->m_FileCount.load(), 1u);
    frame->close();
    app.ExitInstance();
}

void TestStartup::missingCommandLineTarget() {
    // The start-up action is not performed after the message.
    WriteText(IniPath(), "[Option1]\r\nStartup=2\r\n");
    const QString missing = m_Root->path() + QStringLiteral("/nowhere/");
    CVelmorakApp app(RunFolder());
    const Argv args({QStringLiteral("velmorak"), missing});
    QString text;
    AnswerNextBox(&text);
    QVERIFY(app.InitInstance(args.argc(), args.argv()));
    QCOMPARE(text, missing + QStringLiteral(" が見つかりません。"));
    CMainFrame* frame = app.MainFrame();
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->m_Mode, int(MODE_NONE));
    frame->close();
    app.ExitInstance();
}

void TestStartup::unreadableSettingsFile() {
    // A FIFO at the settings file's place: the start does not wait for a
    // writer, says what happened, and the FIFO is still there after exit.
    QCOMPARE(::mkfifo(QFile::encodeName(IniPath()).constData(), 0600), 0);
    {
        CVelmorakApp app(RunFolder());
        const Argv args({QStringLiteral("velmorak")});
        QString text;
        AnswerNextBox(&text, QStringLiteral("settings_unreadable"));
        QVERIFY(app.InitInstance(args.argc(), args.argv()));
        QCOMPARE(text, QStringLiteral("設定ファイル[%1]を読み込めませんでした。\n既定の設定で起動します。"
                                      "このファイルは終了時にも書き換えません。")
                           .arg(IniPath()));
        QVERIFY(app.MainFrame()->isVisible());
        app.ExitInstance();
    }
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(IniPath()).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
}

// A settings file the user made read-only is not replaced at exit (the
// folder would allow the rename), and the user is told.
void TestStartup::readOnlySettingsFileIsLeftAndSaidSo() {
    const QByteArray kept = "[Bar]\r\nTool=0\r\n";
    WriteText(IniPath(), kept);
    QVERIFY(QFile::setPermissions(IniPath(),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QString text;
    {
        CVelmorakApp app(RunFolder());
        const Argv args({QStringLiteral("velmorak")});
        QVERIFY(app.InitInstance(args.argc(), args.argv()));
        app.MainFrame()->ToolBar()->show(); // a change the file would have taken
        app.MainFrame()->close();
        // As root, the mode alone keeps nobody out: give up the override on
        // this thread while the program exits.
        const dac::ScopedWithout without;
        QVERIFY(without.Dropped());
        AnswerNextBox(&text, QStringLiteral("settings_read_only"));
        app.ExitInstance();
    }
    QVERIFY2(text.startsWith(QStringLiteral("設定ファイル[%1]に書き込めませんでした。").arg(IniPath())),
             qPrintable(text));
    QFile f(IniPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kept);
}

void TestStartup::startupActionOpensDriveDialog() {
    WriteText(IniPath(), "[Option1]\r\nStartup=1\r\n");
    CVelmorakApp app(RunFolder());
    const Argv args({QStringLiteral("velmorak")});
    QString shown;
    dialogdriver::WhenModal<QDialog>([&shown](QDialog* dlg) {
        shown = QString::fromLatin1(dlg->metaObject()->className());
        dlg->reject();
    });
    QVERIFY(app.InitInstance(args.argc(), args.argv()));
    QCOMPARE(shown, QStringLiteral("CSelectDrive"));
    // Cancelled: the window stays empty, and it now listens for later starts.
    QCOMPARE(app.MainFrame()->m_Mode, int(MODE_NONE));
    QVERIFY(app.SingleInstance().IsListening());
    app.MainFrame()->close();
    app.ExitInstance();
}

void TestStartup::placementSavedAndRestored() {
    const QRect normal(60, 70, 640, 480);
    {
        CVelmorakApp app(RunFolder());
        const Argv args({QStringLiteral("velmorak")});
        QVERIFY(app.InitInstance(args.argc(), args.argv()));
        app.MainFrame()->setGeometry(normal);
        QTRY_COMPARE(app.MainFrame()->geometry(), normal);
        app.MainFrame()->close();
        app.ExitInstance();
    }
    {
        CVelmorakApp app(RunFolder());
        const Argv args({QStringLiteral("velmorak")});
        QVERIFY(app.InitInstance(args.argc(), args.argv()));
        QVERIFY(QTest::qWaitForWindowExposed(app.MainFrame()));
        QCOMPARE(app.MainFrame()->geometry(), normal);
        QVERIFY(!app.MainFrame()->isMaximized());
        app.MainFrame()->showMaximized();
        QTRY_VERIFY(app.MainFrame()->isMaximized());
        app.MainFrame()->close();
        app.ExitInstance();
    }
    {
        // Maximised again, and restoring goes back to the same normal rectangle.
        CVelmorakApp app(RunFolder());
        const Argv args({QStringLiteral("velmorak")});
        QVERIFY(app.InitInstance(args.argc(), args.argv()));
        QTRY_VERIFY(app.MainFrame()->isMaximized());
        QCOMPARE(app.MainFrame()->normalGeometry(), normal);
        app.MainFrame()->close();
        app.ExitInstance();
    }
}

void TestStartup::saveOnExitRule_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("save");
    QTest::newRow("nothing") << QStringList{} << true;
    QTest::newRow("target only") << QStringList{QStringLiteral("/data")} << true;
    QTest::newRow("target, log") << QStringList{QStringLiteral("/data"), QStringLiteral("-D")} << true;
    QTest::newRow("target, save") << QStringList{QStringLiteral("/data"), QStringLiteral("/S")} << false;
    QTest::newRow("target, export") << QStringList{QStringLiteral("/data"), QStringLiteral("-E"),
                                                   QStringLiteral("/out")}
                                    << false;
    QTest::newRow("target, exclusions")
        << QStringList{QStringLiteral("/data"), QStringLiteral("/X")} << false;
    // /X without a target still runs unattended, and then writes the settings.
    QTest::newRow("exclusions alone") << QStringList{QStringLiteral("/X")} << true;
}

void TestStartup::saveOnExitRule() {
    QFETCH(QStringList, args);
    QFETCH(bool, save);
    CCommandLineInfoEx info;
    info.Parse(QStringList{QStringLiteral("velmorak")} + args);
    QCOMPARE(CVelmorakApp::SaveOnExitFor(info), save);
}

void TestStartup::laterInstanceHandsOver() {
    WriteText(IniPath(), "[Option1]\r\nDoubleStart=0\r\n");
    platform::CSingleInstance first(RunFolder());
    QCOMPARE(first.Acquire(), platform::CSingleInstance::AcquireResult::First);
    int activations = 0;
    QVERIFY(first.Listen([&activations] { ++activations; }));

    CVelmorakApp later(RunFolder());
    const Argv args({QStringLiteral("velmorak")});
    QVERIFY(!later.InitInstance(args.argc(), args.argv()));
    QVERIFY(!later.MainFrame());
    QVERIFY(!later.m_IniData->m_SaveOnExit);
    QTRY_COMPARE(activations, 1);
    later.ExitInstance();
    // The file is the one written above, not rewritten.
    QFile f(IniPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Option1]\r\nDoubleStart=0\r\n"));
}

void TestStartup::laterInstanceWithPathGoesOn() {
    WriteText(IniPath(), "[Option1]\r\nDoubleStart=0\r\nAnalyzeDone=1\r\n");
    platform::CSingleInstance first(RunFolder());
    QCOMPARE(first.Acquire(), platform::CSingleInstance::AcquireResult::First);
    int activations = 0;
    QVERIFY(first.Listen([&activations] { ++activations; }));
    QTemporaryDir data;
    CVelmorakApp later(RunFolder());
    const Argv args({QStringLiteral("velmorak"), data.path()});
    QVERIFY(later.InitInstance(args.argc(), args.argv()));
    QTRY_COMPARE_WITH_TIMEOUT(later.MainFrame()->m_Mode, int(MODE_ANALYZED), 20000);
    QCOMPARE(activations, 0);
    QVERIFY(!later.SingleInstance().IsListening()); // the lock is the first one's
    later.MainFrame()->close();
    later.ExitInstance();
}

void TestStartup::programStartedTwice() {
    WriteText(IniPath(), "[Option1]\r\nDoubleStart=0\r\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VELMORAK_EXE), {});
    QVERIFY(first.waitForStarted());
    // The first instance listens at the very end of its start-up.
    const platform::CSingleInstance probe(RunFolder());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probe.ServerPath()), 30000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(VELMORAK_EXE), {});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(first.state() == QProcess::Running);

    first.kill(); // the first one never reaches its exit, so it writes nothing either
    QVERIFY(first.waitForFinished(10000));
    QFile f(IniPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Option1]\r\nDoubleStart=0\r\n"));
}

QTEST_MAIN(TestStartup)
#include "tst_Startup.moc"
