// The exclusion editor: an empty entry is refused (the dialog stays open,
// the edit emptied and focused), anything else is taken as typed apart from
// the blanks around it, Cancel keeps the caller's text, and "..." browses
// from the folder in the edit.
#include "support/DialogDriver.h"

#include "framework/DialogControls.h"
#include "framework/EditBrowse.h"
#include "framework/MessageBox.h"
#include "scan/ui/ExcludeEditDlg.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace dialogdriver;

namespace {

// The tests use the returned pointer without a null check, so dlg must already hold this control.
CEditBrowse* Edit(QWidget* dlg) {
    return FindControl<CEditBrowse>(dlg, CExcludeEditDlg::IDC_FOLDER);
}

QPushButton* Button(QWidget* dlg, int id) {
    return FindControl<QPushButton>(dlg, id);
}

} // namespace

// QtTest runs initTestCase first, then the other slots in declaration order; entries_data supplies
// the rows on which entries runs once each.
class TestExcludeEditDlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entries_data();
    void entries();
    void cancelKeepsTheCallersText();
    void browseStartsAtTheFolderInTheEdit();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_Home;
};

void TestExcludeEditDlg::initTestCase() {
    // A failure here keeps QtTest from running the other tests.
    QVERIFY(m_Home.isValid());
}

void TestExcludeEditDlg::entries_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("folder");
    // On refused rows the folder column is never compared, because entries returns early only for
    // accepted ones.
    QTest::newRow("blanks only") << "   \t " << false << "";
    QTest::newRow("empty") << "" << false << "";
    // Only the outer blanks go: " /data/Temp/ " becomes "/data/Temp/", with its case and closing
    // slash kept.
    QTest::newRow("outer blanks go, the rest stays") << " /data/Temp/ " << true << "/data/Temp/";
    QTest::newRow("a folder that does not exist") << "/no/such/Folder" << true << "/no/such/Folder";
}

void TestExcludeEditDlg::entries() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, folder);
    CExcludeEditDlg dlg;
    dlg.m_Folder = QStringLiteral("/before");
    // Shown with show() rather than exec(), so control stays here and result() can be read after
    // the click.
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QCOMPARE(Edit(&dlg)->text(), QStringLiteral("/before"));
    Edit(&dlg)->setText(typed);
    SeenBox seen;
    // Arranged before the click, since the box opens and is answered inside click(); seen is
    // checked straight afterwards.
    if (!accepted)
        AnswerNextBox(&seen);
    Button(&dlg, IDOK)->click();
    if (accepted) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_Folder, folder);
        return;
    }
    QVERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("フォルダを設定してください。"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QVERIFY(dlg.isVisible());
    QCOMPARE(Edit(&dlg)->text(), QString()); // emptied
    QCOMPARE(dlg.m_Folder, QStringLiteral("/before"));
    // A widget has focus only in the active window, and the message box may have taken activation;
    // focus can arrive late, hence the retrying check.
    QApplication::setActiveWindow(&dlg);
    QTRY_VERIFY(Edit(&dlg)->lineEdit()->hasFocus());
}

void TestExcludeEditDlg::cancelKeepsTheCallersText() {
    CExcludeEditDlg dlg;
    dlg.m_Folder = QStringLiteral("/kept");
    dlg.show();
    // The edit must differ from m_Folder here, or a Cancel that copied it back would go unnoticed.
    Edit(&dlg)->setText(QStringLiteral("/changed"));
    Button(&dlg, IDCANCEL)->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.m_Folder, QStringLiteral("/kept"));
}

void TestExcludeEditDlg::browseStartsAtTheFolderInTheEdit() {
    const QString start = m_Home.filePath("a");
    const QString chosen = m_Home.filePath("b");
    QVERIFY(QDir().mkpath(start) && QDir().mkpath(chosen));
    CExcludeEditDlg dlg;
    dlg.m_Folder = start;
    dlg.show();
    QToolButton* browse = Edit(&dlg)->browseButton();
    QVERIFY(browse->isVisible());
    QCOMPARE(browse->text(), QStringLiteral("..."));
    SeenPicker cancelled;
    // This first round picks nothing, so the edit must still hold start; the second round replaces
    // it with chosen.
    AnswerNextFileDialog(&cancelled, QString());
    browse->click();
    QVERIFY(cancelled.found);
    QCOMPARE(cancelled.startFolder, start);
    QCOMPARE(cancelled.title, QStringLiteral("除外フォルダ"));
    QCOMPARE(Edit(&dlg)->text(), start);
    SeenPicker picked;
    AnswerNextFileDialog(&picked, chosen);
    browse->click();
    QVERIFY(picked.found);
    QCOMPARE(Edit(&dlg)->text(), chosen);
    // m_Folder is compared only after OK, which carries the picked path from the edit to the
    // caller.
    Button(&dlg, IDOK)->click();
    QCOMPARE(dlg.m_Folder, chosen);
}

QTEST_MAIN(TestExcludeEditDlg)
#include "tst_ExcludeEditDlg.moc"
