// The scan filter dialog: what it shows of the settings, what OK stores (the
// pattern history included), the input checks that keep it open with the
// focus on the offending field, the quick ranges, and the history button.
#include "support/DialogDriver.h"
#include "support/Screenshot.h"

#include "framework/DateTimePicker.h"
#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "scan/ui/FilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dialogdriver;

namespace {

// Settings with every filter field set to something recognisable.
void FillSettings(CIniData& ini) {
    // The list runs newest first: the dialog shows entry 0 as its current text, and OK puts the
    // pattern it was given in front.
    ini.m_FilterString = {QStringLiteral("*.log;*.txt"), QStringLiteral("old")};
    // An index into the three entries of the date kind box, where 1 shows 作成日時.
    ini.m_FilterDate = 1;
    ini.m_FilterCheckFromDate = 1;
    // Date texts are 14 digits, year to second with no separators: this one reads as 2024-01-31
    // 12:34:56.
    ini.m_FilterFromDate = QStringLiteral("20240131123456");
    ini.m_FilterCheckToDate = 0;
    ini.m_FilterToDate = QStringLiteral("20240201000000");
    ini.m_FilterCheckFromSize = 1;
    ini.m_FilterFromSize = QStringLiteral("15");
    // Units are stored as the index in the unit box: 1 is KB, 2 is MB and 3 is GB. This bound is
    // therefore 15 MB, and the upper one below is 7 GB but switched off.
    ini.m_FilterUnitFromSize = 2;
    ini.m_FilterCheckToSize = 0;
    ini.m_FilterToSize = QStringLiteral("7");
    ini.m_FilterUnitToSize = 3;
    ini.m_FilterStartMonday = 1;
}

} // namespace

// Qt Test runs each private slot as a case, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Each case that opens a dialog builds
// its own CIniData first, so no case depends on what another stored.
class TestFilterDlg : public QObject {
    Q_OBJECT
private slots:
    void showsTheSettings();
    void okStoresEveryField();
    void patternHistory_data();
    void patternHistory();
    void rejectedInputKeepsTheDialogOpen_data();
    void rejectedInputKeepsTheDialogOpen();
    void sizeBoxesEnableAndFocusTheirEdits();
    void quickRanges_data();
    void quickRanges();
    void quickRangeButtonSetsBothBounds();
    void clearedHistoryStaysClearedAfterCancel();
};

void TestFilterDlg::showsTheSettings() {
    CIniData ini(nullptr);
    FillSettings(ini);
    // The bound is switched on here so that the damaged text alone accounts for the unchecked
    // picker asserted below; FillSettings leaves it off.
    ini.m_FilterCheckToDate = 1;
    ini.m_FilterToDate = QStringLiteral("20241340000000"); // month 13: no date
    // The controls get their values in the constructor, as the checks below also pass when the
    // dialog is never shown. The settings therefore have to be complete before this line.
    CFilterDlg dlg(nullptr, &ini);
    if (testshot::Wanted()) {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        testshot::SaveShot(&dlg, QStringLiteral("filter_dlg"));
    }
    auto* pattern = FindControl<QComboBox>(&dlg, CFilterDlg::IDC_PATTERN);
    QCOMPARE(pattern->count(), 2);
    QCOMPARE(pattern->currentText(), QStringLiteral("*.log;*.txt"));
    QVERIFY(FindControl<QPushButton>(&dlg, CFilterDlg::IDC_CLEAR_HISTORY)->isEnabled());
    auto* kind = FindControl<QComboBox>(&dlg, CFilterDlg::IDC_DATE_KIND);
    QCOMPARE(kind->count(), 3);
    QCOMPARE(kind->currentText(), QStringLiteral("作成日時"));
    auto* from = FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_FROM);
    QVERIFY(from->GetCheck());
    QCOMPARE(from->GetTime(), QDateTime(QDate(2024, 1, 31), QTime(12, 34, 56)));
    QCOMPARE(from->Edit()->text(), QStringLiteral("2024年01月31日 12時34分56秒"));
    QVERIFY(!FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_TO)->GetCheck()); // damaged text
    QVERIFY(FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_CHECK_SIZE_FROM)->isChecked());
    QCOMPARE(FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_FROM)->text(), QStringLiteral("15"));
    QVERIFY(FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_FROM)->isEnabled());
    QCOMPARE(FindControl<QComboBox>(&dlg, CFilterDlg::IDC_UNIT_FROM)->currentText(), QStringLiteral("MB"));
    QVERIFY(!FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_CHECK_SIZE_TO)->isChecked());
    // A bound that is off disables both its edit and its unit box, yet the unit box still shows
    // the stored choice (3, GB), so switching the bound on brings the old value back.
    QVERIFY(!FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_TO)->isEnabled());
    QVERIFY(!FindControl<QComboBox>(&dlg, CFilterDlg::IDC_UNIT_TO)->isEnabled());
    QCOMPARE(FindControl<QComboBox>(&dlg, CFilterDlg::IDC_UNIT_TO)->currentText(), QStringLiteral("GB"));
    QVERIFY(FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_START_MONDAY)->isChecked());
    // The size edits take digits only.
    auto* size = FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_FROM);
    size->clear();
    // The keys are sent one at a time, so the edit judges each by itself: of 1, a, 2, - and 3 it
    // drops the letter and the minus and keeps 123. Text put in with setText is not held back by a
    // line edit's validator and would not show this.
    QTest::keyClicks(size, QStringLiteral("1a2-3"));
    QCOMPARE(size->text(), QStringLiteral("123"));
}

void TestFilterDlg::okStoresEveryField() {
    CIniData ini(nullptr);
    FillSettings(ini);
    CFilterDlg dlg(nullptr, &ini);
    dlg.show();
    // The blanks at both ends must be gone in the stored pattern, while the text itself stays as
    // typed.
    FindControl<QComboBox>(&dlg, CFilterDlg::IDC_PATTERN)->setEditText(QStringLiteral("  *.iso  "));
    FindControl<QComboBox>(&dlg, CFilterDlg::IDC_DATE_KIND)->setCurrentIndex(2);
    FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_FROM)->SetCheck(false);
    // SetTime also ticks the picker: this bound starts unchecked, nothing else here checks it, and
    // yet 1 is expected for m_FilterCheckToDate. The single-digit second 5 shows that the stored
    // text is padded, ending in 05.
    FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_TO)
        ->SetTime(QDateTime(QDate(2023, 12, 24), QTime(18, 0, 5)));
    FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_CHECK_SIZE_FROM)->setChecked(false);
    FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_CHECK_SIZE_TO)->setChecked(true);
    // The leading zeros show that the size is stored as text and not turned into a number and
    // back, which would give 42.
    FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_TO)->setText(QStringLiteral("0042"));
    FindControl<QComboBox>(&dlg, CFilterDlg::IDC_UNIT_TO)->setCurrentIndex(4);
    FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_START_MONDAY)->setChecked(false);
    // click() runs the handlers before it returns, so the result and the settings can be read on
    // the next lines without waiting.
    FindControl<QPushButton>(&dlg, IDOK)->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The new pattern goes in front and the two older ones keep their order behind it.
    QCOMPARE(ini.m_FilterString, QStringList({"*.iso", "*.log;*.txt", "old"}));
    QCOMPARE(ini.m_FilterDate, 2);
    QCOMPARE(ini.m_FilterCheckFromDate, 0);
    QCOMPARE(ini.m_FilterFromDate, QString()); // unchecked: no text
    QCOMPARE(ini.m_FilterCheckToDate, 1);
    QCOMPARE(ini.m_FilterToDate, QStringLiteral("20231224180005"));
    QCOMPARE(ini.m_FilterCheckFromSize, 0);
    QCOMPARE(ini.m_FilterFromSize, QStringLiteral("15")); // kept as typed even when off
    QCOMPARE(ini.m_FilterCheckToSize, 1);
    QCOMPARE(ini.m_FilterToSize, QStringLiteral("0042"));
    QCOMPARE(ini.m_FilterUnitToSize, 4);
    QCOMPARE(ini.m_FilterStartMonday, 0);
    QCOMPARE(ini.m_Enable, 0); // the drive dialog's box, never touched here
}

// Each row gives the history before, the pattern typed, and the history expected after OK.
void TestFilterDlg::patternHistory_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("after");
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("p%1").arg(i);
    // Entries are compared whole and without regard to case. AB.LOG replaces ab.log and takes the
    // front in its new spelling, while ab.log;cd.txt, which merely contains it, stays.
    QTest::newRow("equal apart from case moves")
        << QStringList{"ab.log;cd.txt", "ab.log"} << "AB.LOG" << QStringList{"AB.LOG", "ab.log;cd.txt"};
    QTest::newRow("empty pattern goes first") << QStringList{"a"} << "" << QStringList{"", "a"};
    // The history holds twenty entries at most. Adding "new" would make 21, so the oldest, p20,
    // falls off the end.
    QStringList dropped = twenty;
    dropped.removeLast();
    dropped.prepend("new");
    QTest::newRow("twenty and a new one") << twenty << "new" << dropped;
    QStringList moved = twenty;
    // Index 9 is p10, which P10 matches apart from case. The old entry is taken out before the
    // limit counts, so the list stays at twenty and p20 survives.
    moved.removeAt(9);
    moved.prepend("P10");
    QTest::newRow("twenty and one of them") << twenty << "P10" << moved;
}

void TestFilterDlg::patternHistory() {
    QFETCH(QStringList, before);
    QFETCH(QString, pattern);
    QFETCH(QStringList, after);
    // Through the dialog, as the user types it.
    CIniData ini(nullptr);
    ini.m_FilterString = before;
    CFilterDlg dlg(nullptr, &ini);
    dlg.show();
    FindControl<QComboBox>(&dlg, CFilterDlg::IDC_PATTERN)->setEditText(pattern);
    FindControl<QPushButton>(&dlg, IDOK)->click();
    // Apart from the history the settings are defaults, so this also shows that those pass the
    // input checks, with an empty pattern too.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(ini.m_FilterString, after);
}

// Each row describes both dates, both sizes with their units, and the expected outcome. For the
// sizes a null string and an empty one differ: null leaves the bound off, while "" ticks it with
// nothing typed.
void TestFilterDlg::rejectedInputKeepsTheDialogOpen_data() {
    QTest::addColumn<QDateTime>("from"); // invalid: unchecked
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("minText"); // null: bound off
    QTest::addColumn<int>("minUnit");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<int>("maxUnit");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("focus");
    const QDateTime t(QDate(2024, 5, 1), QTime(10, 0, 0));
    const QDateTime off;
    const QString none;
    // Equal bounds are accepted; the range includes both ends.
    QTest::newRow("same second") << t << t << none << 0 << none << 0 << "" << 0;
    // One second is enough to make the order wrong, and the lower bound gets the focus.
    QTest::newRow("lower one second later")
        << t.addSecs(1) << t << none << 0 << none << 0 << "更新日時の設定が誤っています。"
        << int(CFilterDlg::IDC_DATE_FROM);
    QTest::newRow("lower on, empty") << off << off << "" << 0 << none << 0 << "サイズを入力してください。"
                                     << int(CFilterDlg::IDC_SIZE_FROM);
    QTest::newRow("upper alone, empty")
        << off << off << none << 0 << "" << 0 << "サイズを入力してください。" << int(CFilterDlg::IDC_SIZE_TO);
    // The lower size is filled, so the focus must go to the upper field, the one that is empty.
    QTest::newRow("both on, upper empty")
        << off << off << "5" << 0 << "" << 0 << "サイズを入力してください。" << int(CFilterDlg::IDC_SIZE_TO);
    // With the lower bound off there is nothing to compare 3 KB with, so the order check must not
    // object to the empty lower field.
    QTest::newRow("upper alone, filled") << off << off << none << 0 << "3" << 1 << "" << 0;
    // 1 MB equals 1024 KB, so the bounds are equal and pass, as equal dates do.
    QTest::newRow("1 MB to 1024 KB") << off << off << "1" << 2 << "1024" << 1 << "" << 0;
    // Sizes are compared after applying the units, in steps of 1024: 1 GB is 1024 MB, which
    // exceeds 1023 MB. Comparing the bare numbers 1 and 1023, or using steps of 1000, would
    // wrongly accept this row.
    QTest::newRow("1 GB to 1023 MB") << off << off << "1" << 3 << "1023" << 2
                                     << "サイズの設定が誤っています。" << int(CFilterDlg::IDC_SIZE_FROM);
}

void TestFilterDlg::rejectedInputKeepsTheDialogOpen() {
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, minText);
    QFETCH(int, minUnit);
    QFETCH(QString, maxText);
    QFETCH(int, maxUnit);
    QFETCH(QString, message);
    QFETCH(int, focus);
    CIniData ini(nullptr);
    ini.m_FilterString = {QStringLiteral("kept")};
    CFilterDlg dlg(nullptr, &ini);
    dlg.show();
    // hasFocus() is true only inside the active window, so the dialog has to be active before the
    // focus can be tested.
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* fromPicker = FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_FROM);
    auto* toPicker = FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_TO);
    // Both pickers start off, and SetTime ticks one again, so an invalid date in the row means an
    // unchecked bound.
    fromPicker->SetCheck(false);
    toPicker->SetCheck(false);
    if (from.isValid())
        fromPicker->SetTime(from);
    if (to.isValid())
        toPicker->SetTime(to);
    // The test is isNull() and not isEmpty(), because the rows with "" need the box ticked over an
    // empty edit.
    FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_CHECK_SIZE_FROM)->setChecked(!minText.isNull());
    FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_FROM)->setText(minText);
    FindControl<QComboBox>(&dlg, CFilterDlg::IDC_UNIT_FROM)->setCurrentIndex(minUnit);
    FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_CHECK_SIZE_TO)->setChecked(!maxText.isNull());
    FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_TO)->setText(maxText);
    FindControl<QComboBox>(&dlg, CFilterDlg::IDC_UNIT_TO)->setCurrentIndex(maxUnit);
    // This differs from the stored "kept", so the history tells whether OK stored anything.
    FindControl<QComboBox>(&dlg, CFilterDlg::IDC_PATTERN)->setEditText(QStringLiteral("typed"));

    // The answer is arranged before the click because seen is read right after click() returns, by
    // which time the box must have appeared and been closed. Rows that expect no message arrange
    // none.
    SeenBox seen;
    if (!message.isEmpty())
        AnswerNextBox(&seen);
    FindControl<QPushButton>(&dlg, IDOK)->click();
    if (message.isEmpty()) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(ini.m_FilterString.first(), QStringLiteral("typed"));
        return;
    }
    QVERIFY(seen.found);
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    // Visibility has to be checked as well as the result: QDialog::Rejected is 0 too, so a result
    // of 0 alone would also fit a dialog that had been cancelled.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);
    QWidget* field = FindControl<QWidget>(&dlg, focus);
    QVERIFY(field);
    // The offscreen platform leaves no window active after the box; the focus
    // set meanwhile is the dialog's focus widget, taken up on activation.
    QApplication::setActiveWindow(&dlg);
    // Activation arrives through the event loop, so the focus is polled for rather than read once.
    QTRY_VERIFY(field->hasFocus());
    if (focus == CFilterDlg::IDC_SIZE_FROM && !minText.isEmpty()) // the order check selects the text
        QCOMPARE(FindControl<QLineEdit>(&dlg, focus)->selectedText(), minText);
    // Nothing was stored.
    QCOMPARE(ini.m_FilterString, QStringList{"kept"});
    // Some rows tick these boxes before OK, yet the settings stay at 0: all input is checked
    // before the first field is stored, so a refused OK leaves no half-written filter.
    QCOMPARE(ini.m_FilterCheckFromSize, 0);
    QCOMPARE(ini.m_FilterCheckFromDate, 0);
}

void TestFilterDlg::sizeBoxesEnableAndFocusTheirEdits() {
    CIniData ini(nullptr);
    // The size has a text while its bound is off, so the edit starts disabled but already holds
    // something to select.
    ini.m_FilterToSize = QStringLiteral("123");
    CFilterDlg dlg(nullptr, &ini);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* box = FindControl<QCheckBox>(&dlg, CFilterDlg::IDC_CHECK_SIZE_TO);
    auto* edit = FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_TO);
    QVERIFY(!edit->isEnabled());
    // A real mouse click is sent because setChecked() does not emit clicked(), and a user's click
    // is what should move the focus.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(box->isChecked());
    QVERIFY(edit->isEnabled());
    QVERIFY(FindControl<QComboBox>(&dlg, CFilterDlg::IDC_UNIT_TO)->isEnabled());
    // Ticking the box moves the focus on to the edit and selects its old text, so that typing
    // replaces 123 at once.
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("123"));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(!edit->isEnabled());
    QVERIFY(
        !FindControl<QLineEdit>(&dlg, CFilterDlg::IDC_SIZE_FROM)->isEnabled()); // the other bound untouched
}

// Each row gives a button, the date taken as today, whether weeks start on Monday, and the first
// and last day expected, both included.
void TestFilterDlg::quickRanges_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("monday");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QDate sunday(2024, 3, 10), wednesday(2024, 3, 13);
    QTest::newRow("today") << int(CFilterDlg::IDC_TODAY) << wednesday << true << wednesday << wednesday;
    QTest::newRow("yesterday over a leap day") << int(CFilterDlg::IDC_YESTERDAY) << QDate(2024, 3, 1) << false
                                               << QDate(2024, 2, 29) << QDate(2024, 2, 29);
    // With a Monday start, Sunday 10 March is the last day of its week, so the range goes back six
    // days to the 4th and ends on today.
    QTest::newRow("this week, Sunday, Monday start")
        << int(CFilterDlg::IDC_THIS_WEEK) << sunday << true << QDate(2024, 3, 4) << sunday;
    // With a Sunday start the same day opens the week, and the range runs on to Saturday the 16th:
    // it is not cut off at today.
    QTest::newRow("this week, Sunday, Sunday start")
        << int(CFilterDlg::IDC_THIS_WEEK) << sunday << false << sunday << QDate(2024, 3, 16);
    QTest::newRow("this week, Wednesday, Monday start")
        << int(CFilterDlg::IDC_THIS_WEEK) << wednesday << true << QDate(2024, 3, 11) << QDate(2024, 3, 17);
    QTest::newRow("this week, Wednesday, Sunday start")
        << int(CFilterDlg::IDC_THIS_WEEK) << wednesday << false << sunday << QDate(2024, 3, 16);
    // This week would be 4 to 10 March; seven days earlier gives 26 February to 3 March, across
    // the leap day.
    QTest::newRow("last week, Sunday, Monday start")
        << int(CFilterDlg::IDC_LAST_WEEK) << sunday << true << QDate(2024, 2, 26) << QDate(2024, 3, 3);
    // 2 March 2024 is a Saturday, the last day of the week that began on 25 February, so last week
    // is 18 to 24 February.
    QTest::newRow("last week over a month, Sunday start")
        << int(CFilterDlg::IDC_LAST_WEEK) << QDate(2024, 3, 2) << false << QDate(2024, 2, 18)
        << QDate(2024, 2, 24);
    QTest::newRow("this month, December") << int(CFilterDlg::IDC_THIS_MONTH) << QDate(2023, 12, 15) << false
                                          << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    // Going back from January has to change the year as well as the month.
    QTest::newRow("last month, January") << int(CFilterDlg::IDC_LAST_MONTH) << QDate(2024, 1, 10) << false
                                         << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    // February has no 31st, so the day of today must not carry over: the range is the whole month,
    // 1 to 29 February.
    QTest::newRow("last month, March of a leap year") << int(CFilterDlg::IDC_LAST_MONTH) << QDate(2024, 3, 31)
                                                      << true << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("last month, March") << int(CFilterDlg::IDC_LAST_MONTH) << QDate(2023, 3, 1) << true
                                       << QDate(2023, 2, 1) << QDate(2023, 2, 28);
}

void TestFilterDlg::quickRanges() {
    QFETCH(int, button);
    QFETCH(QDate, today);
    QFETCH(bool, monday);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QDate gotFirst, gotLast;
    // QuickRange is given today as an argument, so the rows can fix any date without regard to the
    // clock. It returns true for a button it knows and writes the two days through the pointers.
    QVERIFY(CFilterDlg::QuickRange(button, today, monday, &gotFirst, &gotLast));
    QCOMPARE(gotFirst, first);
    QCOMPARE(gotLast, last);
}

void TestFilterDlg::quickRangeButtonSetsBothBounds() {
    CIniData ini(nullptr);
    CFilterDlg dlg(nullptr, &ini);
    auto* from = FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_FROM);
    auto* to = FindControl<CDateTimePicker>(&dlg, CFilterDlg::IDC_DATE_TO);
    // Default settings leave both bounds off, so the ticks found after the click come from the
    // button.
    QVERIFY(!from->GetCheck() && !to->GetCheck());
    const QDate today = QDate::currentDate();
    FindControl<QPushButton>(&dlg, CFilterDlg::IDC_YESTERDAY)->click();
    QVERIFY(from->GetCheck() && to->GetCheck());
    // The bounds span the whole day to the second, from 00:00:00 to 23:59:59, so the upper one
    // does not stop at midnight when the day begins.
    QCOMPARE(from->GetTime(), QDateTime(today.addDays(-1), QTime(0, 0, 0)));
    QCOMPARE(to->GetTime(), QDateTime(today.addDays(-1), QTime(23, 59, 59)));
}

void TestFilterDlg::clearedHistoryStaysClearedAfterCancel() {
    CIniData ini(nullptr);
    ini.m_FilterString = {QStringLiteral("a"), QStringLiteral("b")};
    CFilterDlg dlg(nullptr, &ini);
    dlg.show();
    auto* pattern = FindControl<QComboBox>(&dlg, CFilterDlg::IDC_PATTERN);
    auto* clear = FindControl<QPushButton>(&dlg, CFilterDlg::IDC_CLEAR_HISTORY);
    // This text is in neither history entry, so finding it after the clearing shows that the edit
    // was kept apart from the list. An editable QComboBox empties its edit when its last item
    // goes, so the dialog has to preserve the text itself.
    pattern->setEditText(QStringLiteral("typed"));
    clear->click();
    QCOMPARE(pattern->count(), 0);
    QCOMPARE(pattern->currentText(), QStringLiteral("typed"));
    QVERIFY(!clear->isEnabled());
    FindControl<QPushButton>(&dlg, IDCANCEL)->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // Clearing the history is not undone by Cancel, unlike edits to the fields, and the typed text
    // is not stored either.
    QVERIFY(ini.m_FilterString.isEmpty());
}

// QTEST_MAIN supplies a main() with a QApplication, which the widgets need. The moc include after
// it is required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TestFilterDlg)
#include "tst_FilterDlg.moc"
