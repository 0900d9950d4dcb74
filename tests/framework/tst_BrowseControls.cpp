// The dialog pieces shared by several dialogs: the folder picker's start
// folder, the browse edit in file mode with its filter, the date picker with
// its check box, and the template size in dialog units.
#include "support/DialogDriver.h"
#include "support/TestEnvironment.h"

#include "framework/BrowseFolderDialog.h"
#include "framework/DateTimePicker.h"
#include "framework/DialogUnits.h"
#include "framework/EditBrowse.h"
#include "framework/MessageBox.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace dialogdriver;

// The slots share m_Home: initTestCase() runs before the others and makes the folders x and x/y
// that the later ones rely on.
class TestBrowseControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pickerStartFolder_data();
    void pickerStartFolder();
    void windowsFiltersBecomeQtFilters_data();
    void windowsFiltersBecomeQtFilters();
    void fileModeBrowsesForAFile();
    void datePickerTicksWhenADateIsSet();
    void dialogUnitsScaleWithTheFont();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_Home;
};

void TestBrowseControls::initTestCase() {
    QVERIFY(m_Home.isValid());
    // Makes the temporary folder the home folder, so the row with an empty start path has a known
    // answer.
    testenv::UseHome(m_Home.path());
    QVERIFY(QDir().mkpath(m_Home.filePath("x/y")));
}

void TestBrowseControls::pickerStartFolder_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("start");
    const QString y = m_Home.filePath("x/y");
    QTest::newRow("an existing folder") << y << y;
    QTest::newRow("with a trailing slash") << y + "/" << y;
    // Two missing levels, gone and deeper, are dropped until an existing folder is left.
    QTest::newRow("missing below an existing one") << y + "/gone/deeper" << y;
    QTest::newRow("empty: the home folder") << "" << m_Home.path();
}

void TestBrowseControls::pickerStartFolder() {
    QFETCH(QString, initial);
    QFETCH(QString, start);
    CBrowseFolderDialog picker(nullptr, QStringLiteral("解析フォルダ"));
    SeenPicker seen;
    // The answer is arranged before DoModal(), which returns only once the picker has closed. An
    // empty answer further down stands for Cancel.
    AnswerNextFileDialog(&seen, m_Home.filePath("x"));
    QCOMPARE(picker.DoModal(initial), int(IDOK));
    QVERIFY(seen.found);
    QCOMPARE(seen.startFolder, start);
    QCOMPARE(picker.GetResultPath(), m_Home.filePath("x"));
    SeenPicker cancelled;
    AnswerNextFileDialog(&cancelled, QString());
    // The same picker is used again on purpose: a cancelled run must clear the path left by the
    // successful one.
    QCOMPARE(picker.DoModal(initial), int(IDCANCEL));
    QVERIFY(picker.GetResultPath().isEmpty());
}

void TestBrowseControls::windowsFiltersBecomeQtFilters_data() {
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("qt");
    // Windows lists description and pattern in pairs split by "|". A pattern already in the
    // description is not repeated, and "*.*" turns into "*" because Qt would match only names with
    // a dot.
    QTest::newRow("external tools") << "Program File (*.exe)|*.exe|すべてのファイル (*.*)|*.*||"
                                    << "Program File (*.exe);;すべてのファイル (*)";
    // The semicolon becomes a space, and the patterns are added in parentheses because the
    // description has none.
    QTest::newRow("several patterns, no parentheses") << "Pictures|*.png;*.jpg||"
                                                      << "Pictures (*.png *.jpg)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestBrowseControls::windowsFiltersBecomeQtFilters() {
    QFETCH(QString, windows);
    QFETCH(QString, qt);
    QCOMPARE(CEditBrowse::QtNameFilters(windows), qt);
}

void TestBrowseControls::fileModeBrowsesForAFile() {
    const QString file = m_Home.filePath("x/tool.exe");
    QFile f(file);
    // Opening for writing creates the file empty, so the second answer below names a file that
    // exists.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    CEditBrowse edit;
    edit.EnableBrowseButton();
    edit.m_FolderMode = false;
    edit.m_DefaultExt = QStringLiteral("exe");
    edit.m_Filter = QStringLiteral("Program File (*.exe)|*.exe|すべてのファイル (*.*)|*.*||");
    // old.exe is never created: the start folder comes from the path's folder part, and Cancel
    // must leave this text as it is.
    edit.setText(m_Home.filePath("x/old.exe"));
    edit.show();
    SeenPicker cancelled;
    AnswerNextFileDialog(&cancelled, QString());
    edit.browseButton()->click();
    QVERIFY(cancelled.found);
    QCOMPARE(cancelled.startFolder, m_Home.filePath("x")); // the folder of the text
    QCOMPARE(edit.text(), m_Home.filePath("x/old.exe"));
    SeenPicker picked;
    AnswerNextFileDialog(&picked, file);
    edit.browseButton()->click();
    QVERIFY(picked.found);
    QCOMPARE(edit.text(), file);
}

void TestBrowseControls::datePickerTicksWhenADateIsSet() {
    CDateTimePicker picker;
    picker.SetFormat(QStringLiteral("yyyy年MM月dd日 HH時mm分ss秒"));
    QVERIFY(!picker.GetCheck());
    QVERIFY(!picker.Edit()->isEnabled()); // an inactive bound shows greyed
    // A leap day at the last second of the day, so a date or time part that got lost or shifted
    // would show in the text.
    QVERIFY(picker.SetTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))));
    QVERIFY(picker.GetCheck());
    QVERIFY(picker.Edit()->isEnabled());
    QCOMPARE(picker.Edit()->text(), QStringLiteral("2024年02月29日 23時59分59秒"));
    picker.SetCheck(false);
    QCOMPARE(picker.GetTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))); // kept while off
    // An invalid date and a valid one in the year 1500 are both refused. The box was cleared
    // above, so the last check shows that a refused date does not tick it again.
    QVERIFY(!picker.SetTime(QDateTime()));
    QVERIFY(!picker.SetTime(QDateTime(QDate(1500, 1, 1), QTime(0, 0))));
    QVERIFY(!picker.GetCheck());
}

void TestBrowseControls::dialogUnitsScaleWithTheFont() {
    QWidget w;
    // Both sizes come from the same widget, so only the point size differs between them.
    QFont small = w.font();
    small.setPointSize(9);
    w.setFont(small);
    const QSize nine = DialogUnitsToPixels(&w, 289, 216);
    QVERIFY(nine.width() > 289 && nine.height() > 216); // a unit is more than a pixel at 9 pt
    QFont large = small;
    large.setPointSize(18);
    w.setFont(large);
    const QSize eighteen = DialogUnitsToPixels(&w, 289, 216);
    // The font doubles from 9 to 18 points, but the test asks only for more than one and a half
    // times the size, since font metrics are rounded and need not double exactly.
    QVERIFY(eighteen.width() > nine.width() * 3 / 2);
    QVERIFY(eighteen.height() > nine.height() * 3 / 2);
    QCOMPARE(DialogUnitsToPixels(&w, 0, 0), QSize(0, 0));
}

// Supplies main() with a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestBrowseControls)
#include "tst_BrowseControls.moc"
