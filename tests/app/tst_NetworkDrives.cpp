// The dialogs of mapping a network drive, on their real widgets: the server
// address box takes what was typed (no inline completion, the history in its
// list) and refuses what cannot be connected to; the password dialog shows
// only what the server asks for and never shows the password; and a job run
// from a window ends with its reason when there is no GVfs (the tests run on
// GIO's local file system).
#include "support/DialogDriver.h"
#include "support/Screenshot.h"

#include "app/ConnectServerDlg.h"
#include "app/MountPasswordDlg.h"
#include "app/NetworkDriveJob.h"
#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace dialogdriver;

class TestNetworkDrives : public QObject {
    Q_OBJECT
private slots:
    void addressBoxTakesWhatWasTyped();
    void unusableAddressesKeepTheDialogOpen_data();
    void unusableAddressesKeepTheDialogOpen();
    void historyKeepsTheNewestTen();
    void passwordDialogShowsWhatIsAsked();
    void jobWithoutGvfsEndsWithItsReason();
};

void TestNetworkDrives::addressBoxTakesWhatWasTyped() {
    const QStringList history = {QStringLiteral("smb://nas/share"), QStringLiteral("sftp://bob@host/home")};
    CConnectServerDlg dlg(nullptr, history);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* box = FindControl<QComboBox>(&dlg, CConnectServerDlg::IDC_ADDRESS);
    auto* ok = FindControl<QPushButton>(&dlg, IDOK);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("サーバーへ接続"));
    QCOMPARE(ok->text(), QStringLiteral("接続"));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(1), history[1]);
    QVERIFY(box->currentText().isEmpty()); // nothing chosen for the user
    QVERIFY(!ok->isEnabled());
    // "sm" stays "sm": no history entry is completed into the box.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("sm"));
    QCOMPARE(box->currentText(), QStringLiteral("sm"));
    QVERIFY(!box->completer());
    QVERIFY(ok->isEnabled());
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("  smb://nas  "));
    testshot::SaveShot(&dlg, QStringLiteral("network_connect_dialog"));
    ok->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Address(), QStringLiteral("smb://nas"));
}

void TestNetworkDrives::unusableAddressesKeepTheDialogOpen_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<unsigned>("message");
    QTest::newRow("no scheme") << QStringLiteral("nas/share") << unsigned(IDS_ADDRESS_INVALID);
    QTest::newRow("web page") << QStringLiteral("https://example.com") << unsigned(IDS_ADDRESS_INVALID);
    QTest::newRow("no host") << QStringLiteral("sftp://") << unsigned(IDS_ADDRESS_INVALID);
    QTest::newRow("password") << QStringLiteral("sftp://bob:secret@host")
                              << unsigned(IDS_ADDRESS_HAS_PASSWORD);
}

void TestNetworkDrives::unusableAddressesKeepTheDialogOpen() {
    QFETCH(QString, typed);
    QFETCH(unsigned, message);
    CConnectServerDlg dlg(nullptr, {});
    dlg.show();
    auto* box = FindControl<QComboBox>(&dlg, CConnectServerDlg::IDC_ADDRESS);
    QTest::keyClicks(box->lineEdit(), typed);
    SeenBox seen;
    AnswerNextBox(&seen);
    FindControl<QPushButton>(&dlg, IDOK)->click();
    QVERIFY(seen.found);
    QCOMPARE(seen.text, LoadResString(message));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QVERIFY(dlg.isVisible());
    QCOMPARE(box->currentText(), typed); // kept for mending
    QCOMPARE(box->lineEdit()->selectedText(), typed);
}

void TestNetworkDrives::historyKeepsTheNewestTen() {
    QStringList history;
    for (int i = 0; i < 10; ++i)
        history << QStringLiteral("smb://nas%1").arg(i);
    const QStringList moved = CConnectServerDlg::WithAddress(history, QStringLiteral("smb://nas5"));
    QCOMPARE(moved.size(), 10);
    QCOMPARE(moved.first(), QStringLiteral("smb://nas5"));
    QCOMPARE(moved.count(QStringLiteral("smb://nas5")), 1);
    const QStringList added = CConnectServerDlg::WithAddress(history, QStringLiteral("sftp://new"));
    QCOMPARE(added.size(), 10);
    QCOMPARE(added.first(), QStringLiteral("sftp://new"));
    QVERIFY(!added.contains(QStringLiteral("smb://nas9"))); // the oldest went
}

void TestNetworkDrives::passwordDialogShowsWhatIsAsked() {
    platform::CMountPrompt prompt;
    prompt.kind = platform::CMountPrompt::Password;
    prompt.message = QStringLiteral("<b>nas</b> の共有 data のパスワードを入力してください");
    prompt.defaultUser = QStringLiteral("bob");
    prompt.needUser = prompt.needPassword = prompt.anonymousSupported = true;
    CMountPasswordDlg dlg(nullptr, prompt);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* message = FindControl<QLabel>(&dlg, CMountPasswordDlg::IDC_MESSAGE);
    QCOMPARE(message->text(), prompt.message);
    QCOMPARE(message->textFormat(), Qt::PlainText); // the server's text is no markup
    auto* user = FindControl<QLineEdit>(&dlg, CMountPasswordDlg::IDC_USER);
    auto* domain = FindControl<QLineEdit>(&dlg, CMountPasswordDlg::IDC_DOMAIN);
    auto* password = FindControl<QLineEdit>(&dlg, CMountPasswordDlg::IDC_PASSWORD);
    QCOMPARE(user->text(), QStringLiteral("bob"));
    QVERIFY(user->isVisible() && password->isVisible());
    QVERIFY(!domain->isVisible()); // not asked for
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(password->hasFocus());
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    testshot::SaveShot(&dlg, QStringLiteral("network_password_dialog"));
    // Anonymous: the named login's fields are off, and so it is answered.
    FindControl<QRadioButton>(&dlg, CMountPasswordDlg::IDC_ANONYMOUS)->setChecked(true);
    QVERIFY(!user->isEnabled() && !password->isEnabled());
    QVERIFY(dlg.Anonymous());
    FindControl<QRadioButton>(&dlg, CMountPasswordDlg::IDC_REGISTERED)->setChecked(true);
    QVERIFY(user->isEnabled() && password->isEnabled());
    FindControl<QPushButton>(&dlg, IDOK)->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.Anonymous());
    QCOMPARE(dlg.User(), QStringLiteral("bob"));
    QCOMPARE(dlg.TakePassword(), QStringLiteral("s3cret"));
    QVERIFY(password->text().isEmpty()); // given once, then gone
    QVERIFY(dlg.TakePassword().isEmpty());

    // Without anonymous login there is no choice to make.
    prompt.anonymousSupported = false;
    prompt.needDomain = true;
    CMountPasswordDlg plain(nullptr, prompt);
    plain.show();
    QVERIFY(!FindControl<QRadioButton>(&plain, CMountPasswordDlg::IDC_ANONYMOUS));
    QVERIFY(FindControl<QLineEdit>(&plain, CMountPasswordDlg::IDC_DOMAIN)->isVisible());
    QVERIFY(!plain.Anonymous());
}

void TestNetworkDrives::jobWithoutGvfsEndsWithItsReason() {
    QWidget owner;
    owner.show();
    QElapsedTimer clock;
    clock.start();
    const platform::CMountOutcome outcome =
        RunNetworkJob(&owner, platform::CNetworkMountJob::Kind::Mount, QStringLiteral("sftp://host.invalid/"),
                      LoadResString(IDS_CONNECTING, {QStringLiteral("sftp://host.invalid/")}));
    QCOMPARE(outcome.status, platform::CMountOutcome::Failed);
    QVERIFY(!outcome.message.isEmpty());
    QVERIFY(owner.isEnabled());
}

QTEST_MAIN(TestNetworkDrives)
#include "tst_NetworkDrives.moc"
