// The unattended run's window: hidden from start to end unless shown, closing
// by itself after the run, hiding instead of closing while the run goes on,
// waiting to be closed once shown, and the message of -R for a missing
// target. Offscreen there is no notification area: the run goes on without
// the icon (the program itself runs without this window there).
#include "app/BackGroundDlg.h"
#include "app/UnattendedStart.h"
#include "model/IniData.h"
#include "platform/NameBytes.h"
#include "support/DialogDriver.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

QString Q(const std::string& s) {
    return platform::NameToQString(s);
}

// Parses "velmorak <args>".
void Parse(CCommandLineInfoEx& info, const QStringList& args) {
    info.Parse(QStringList{QStringLiteral("velmorak")} + args);
}

// Waits until the window says it has been destroyed.
bool WaitDestroyed(CBackGroundDlg& dlg) {
    return QTest::qWaitFor([&dlg] { return dlg.IsWindowDestroyed(); }, 20000);
}

} // namespace

class TestBackGroundDlg : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void unwatchedRunEndsByItself();
    void shownRunWaitsToBeClosed();
    void closingDuringTheRunHides();
    void missingTargetWithReport();
    void requestedByTheSwitches();

private:
    std::unique_ptr<TempDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
};

void TestBackGroundDlg::init() {
    m_Dir = std::make_unique<TempDir>();
    m_Dir->write("data/a/f", "abc");
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    SetIniData(m_Ini.get());
}

void TestBackGroundDlg::cleanup() {
    SetIniData(nullptr);
    m_Ini.reset();
    m_Dir.reset();
}

void TestBackGroundDlg::unwatchedRunEndsByItself() {
    CCommandLineInfoEx info;
    Parse(info, {Q(*m_Dir / "data"), "-S", "-V", Q(*m_Dir / "saved"), "-P"});
    CBackGroundDlg dlg(&info);
    QSignalSpy destroyed(&dlg, &CBackGroundDlg::windowDestroyed);
    QVERIFY(dlg.OnInitDialog());
    QVERIFY(!dlg.HasTrayIcon()); // offscreen: no notification area
    QVERIFY(dlg.IsRunning());
    QCOMPARE(dlg.StateText(), QStringLiteral("解析中..."));
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("id1059"))->text(), Q(*m_Dir / "data"));
    QVERIFY(WaitDestroyed(dlg));
    QCOMPARE(destroyed.count(), 1);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.IsRunning());
    QCOMPARE(dlg.Outcome().ExitStatus(), 0);
    QCOMPARE(QDir(Q(*m_Dir / "saved")).entryList(QDir::Files).size(), 1);
}

void TestBackGroundDlg::shownRunWaitsToBeClosed() {
    CCommandLineInfoEx info;
    Parse(info, {Q(*m_Dir / "data"), "-S", "-V", Q(*m_Dir / "saved")});
    CBackGroundDlg dlg(&info);
    dlg.OnInitDialog();
    dlg.OnTrayShow(); // before the worker's message can be handled: still running
    QVERIFY(dlg.IsRunning());
    QVERIFY(dlg.isVisible());
    QVERIFY(QTest::qWaitFor([&dlg] { return !dlg.IsRunning(); }, 20000));
    QCOMPARE(dlg.StateText(), QStringLiteral("解析終了"));
    QTest::qWait(50);
    QVERIFY(!dlg.IsWindowDestroyed());
    QVERIFY(dlg.isVisible());
    dlg.findChild<QPushButton*>(QStringLiteral("id2"))->click(); // "閉じる"
    QVERIFY(dlg.IsWindowDestroyed());
    QVERIFY(!dlg.isVisible());
}

void TestBackGroundDlg::closingDuringTheRunHides() {
    CCommandLineInfoEx info;
    Parse(info, {Q(*m_Dir / "data"), "-S", "-V", Q(*m_Dir / "saved")});
    CBackGroundDlg dlg(&info);
    dlg.OnInitDialog();
    dlg.OnTrayNotify(QSystemTrayIcon::DoubleClick);
    QVERIFY(dlg.isVisible());
    dlg.close(); // the close box
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.IsWindowDestroyed()); // the run goes on
    QVERIFY(WaitDestroyed(dlg));       // and ends the program by itself
}

// With -R the message is a box where someone can answer it; offscreen,
// where nobody can, the run ends without one (the line on standard error says
// it, tests/app/unattended_run_test.cpp).
void TestBackGroundDlg::missingTargetWithReport() {
    QVERIFY(!AnyoneCanAnswer());
    const QString missing = Q(*m_Dir / "missing");
    for (bool canAnswer : {true, false}) {
        CCommandLineInfoEx info;
        Parse(info, {missing, "-S", "-R"});
        CBackGroundDlg dlg(&info);
        if (canAnswer)
            dlg.SetCanAnswer(true);
        QString seen;
        dialogdriver::WhenModal<QMessageBox>([&seen](QMessageBox* box) {
            seen = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        dlg.OnInitDialog();
        QVERIFY(WaitDestroyed(dlg));
        QCOMPARE(seen, canAnswer ? missing + QStringLiteral(" が見つかりません。") : QString());
        QCOMPARE(dlg.Outcome().ExitStatus(), 1);
    }
}

void TestBackGroundDlg::requestedByTheSwitches() {
    const struct {
        QStringList args;
        bool requested;
    } cases[] = {
        {{"/data", "-S"}, true},
        {{"/data", "-E", "/out"}, true},
        {{"/data", "-X"}, true},
        {{"-X"}, true},
        {{"/data"}, false},
        {{"/data", "-E"}, false},
        {{"/data", "-P", "-O"}, false},
        {{"-S", "/data"}, false},
    };
    for (const auto& c : cases) {
        CCommandLineInfoEx info;
        Parse(info, c.args);
        QVERIFY2(CBackGroundDlg::IsRequested(info) == c.requested, qPrintable(c.args.join(u' ')));
    }
}

QTEST_MAIN(TestBackGroundDlg)
#include "tst_BackGroundDlg.moc"
