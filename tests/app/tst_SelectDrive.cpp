// The drive-selection dialog on this machine's real mount points and on real
// temporary folders: OK with a drive, a typed folder and the history; the
// scan filter written into g_ScanFilter; the "有効" box after the filter
// dialog; the stored layout; the painted rows; the folder picker; the
// exclusion settings it opens; mapping and disconnecting network drives; and
// the drive question of the drive menu.
#include "support/DialogDriver.h"
#include "support/TestEnvironment.h"

#include "app/DriveConfirmDlg.h"
#include "app/DriveListDelegate.h"
#include "app/DriveListModel.h"
#include "app/ListCtrlSelectDrive.h"
#include "app/SelectDrive.h"
#include "framework/DateTimePicker.h"
#include "framework/DialogControls.h"
#include "framework/HeaderSortArrow.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "options/ProExcludePage.h"
#include "options/PropertySheetEx2.h"
#include "res/StringTable.h"
#include "scan/ScanFilter.h"
#include "scan/ui/FilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace dialogdriver;

namespace {

// Looked up again at each call, so it works for any CSelectDrive a test has open.
CListCtrlSelectDrive* List(QWidget* dialog) {
    return FindControl<CListCtrlSelectDrive>(dialog, CSelectDrive::IDC_LIST);
}

// The row of mount point drive; -1 when it is not listed.
int RowOf(QWidget* dialog, const QString& drive) {
    // The path must match exactly. The real mount points differ from machine to machine, so tests
    // find rows by path and do not count on a position.
    const CDriveListModel* model = List(dialog)->Model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->Item(row).m_Drive == drive)
            return row;
    return -1;
}

// Goes through the selection model, so it works before the dialog is shown; a real mouse click is
// tried in radiosFollowTheUserAndGateOk().
void SelectRow(QWidget* dialog, int row) {
    CListCtrlSelectDrive* list = List(dialog);
    // Replaces the earlier selection and takes the whole row, so just one drive is chosen
    // afterwards.
    list->selectionModel()->select(list->Model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TypeFolder(QWidget* dialog, const QString& text) {
    auto* box = FindControl<QComboBox>(dialog, CSelectDrive::IDC_FOLDER);
    // Clearing and then sending single keys looks like a user at work: QLineEdit emits textEdited
    // for keys but not for text set by code. Text that is only set would not show how the dialog
    // reacts to typing.
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
}

} // namespace

// Each test fills its own CIniData, builds a CSelectDrive on it, and checks what OK or Cancel
// leaves in the settings, in GetPath() and in the global g_ScanFilter. The temporary home is
// shared by the whole run, while the filter is reset before each test.
class TestSelectDrive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void okWithADrive();
    void okWithoutASelectionStaysOpenButWritesTheFilter();
    void okWithATypedFolder_data();
    void okWithATypedFolder();
    void enterTakesTheFolderAsTyped_data();
    void enterTakesTheFolderAsTyped();
    void aMissingFolderKeepsTheDialogOpen();
    void okWithTheHistory();
    void radiosFollowTheUserAndGateOk();
    void filterWrittenForEachBit_data();
    void filterWrittenForEachBit();
    void enableBoxFollowsTheFilterDialog();
    void filterSummary_data();
    void filterSummary();
    void layoutIsStoredOnCancelAndRestored();
    void rowsTextsAndSorting();
    void dividerDoubleClickGivesTheFitWidth();
    void rowsArePaintedWithTheUsageBar();
    void networkButtonSaysWhyWithoutGvfs();
    void disconnectFollowsTheKindOfDrive();
    void excludeButtonOpensTheExclusionPage();
    void folderPickerFillsTheBox();
    void driveQuestionSwitchesItselfOff();

private:
    // Lives as long as the test object, so folders made by one test are still there for the later
    // ones; each test therefore uses its own subfolder names or the common "work".
    QTemporaryDir m_Home;
    QString m_Folder; // an existing folder below the temporary home
};

void TestSelectDrive::initTestCase() {
    QVERIFY(m_Home.isValid());
    testenv::UseHome(m_Home.path());
    // The blank inside the name matters: trimming a typed path may remove blanks at its ends but
    // not this one.
    m_Folder = m_Home.filePath("work/analyse me");
    QVERIFY(QDir().mkpath(m_Folder));
}

// g_ScanFilter is global and the dialog writes into it on OK, so without this reset a test or data
// row would see the values of the one before.
void TestSelectDrive::init() {
    g_ScanFilter = CScanFilter();
}

void TestSelectDrive::okWithADrive() {
    CIniData ini(nullptr);
    // 1 opens the dialog on the drive side and 0 on the folder side; OK writes the side in use
    // back into the same field.
    ini.m_SelectDrive = 1;
    ini.m_FolderString = {QStringLiteral("/kept")};
    CSelectDrive dlg(nullptr, &ini);
    QVERIFY(FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_DRIVE)->isChecked());
    // The root file system is the one mount point that can be relied on wherever the tests run.
    const int root = RowOf(&dlg, QStringLiteral("/"));
    QVERIFY2(root >= 0, "the root file system is listed");
    auto* ok = FindControl<QPushButton>(&dlg, IDOK);
    QVERIFY(!ok->isEnabled()); // no row chosen yet
    SelectRow(&dlg, root);
    QVERIFY(ok->isEnabled());
    ok->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.GetPath(), QStringLiteral("/"));
    QCOMPARE(ini.m_SelectDrive, 1);
    // Choosing a drive adds nothing to the folder history and removes nothing from it.
    QCOMPARE(ini.m_FolderString, QStringList{"/kept"});
}

void TestSelectDrive::okWithoutASelectionStaysOpenButWritesTheFilter() {
    CIniData ini(nullptr);
    ini.m_SelectDrive = 1;
    ini.m_Enable = 1;
    ini.m_FilterString = {QStringLiteral("*.txt")};
    CSelectDrive dlg(nullptr, &ini);
    dlg.show();
    QVERIFY(FindControl<QCheckBox>(&dlg, CSelectDrive::IDC_ENABLE_FILTER)->isChecked());
    // The box starts ticked because m_Enable is 1 and a pattern is set. Taking the tick away gives
    // the filter a change that can be seen after accept().
    FindControl<QCheckBox>(&dlg, CSelectDrive::IDC_ENABLE_FILTER)->setChecked(false);
    SeenBox seen;
    AnswerNextBox(&seen);
    // Called directly, because the OK button is disabled without a row and a click would do
    // nothing.
    dlg.accept(); // Enter with no row: nothing happens but the filter
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.GetPath().isEmpty());
    // The settings and the scan filter both take the new state although the dialog stays open. The
    // pattern is copied even when the filter is off.
    QCOMPARE(ini.m_Enable, 0);
    QCOMPARE(g_ScanFilter.m_Enable, 0);
    QCOMPARE(g_ScanFilter.m_Pattern, QStringLiteral("*.txt"));
    // Gives a message box that comes up late the time to be seen by the driver before its absence
    // is checked.
    QTest::qWait(50);
    QVERIFY(!seen.found); // and no message
    dlg.reject();
}

void TestSelectDrive::okWithATypedFolder_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");
    // Same path as m_Folder. Data functions run after initTestCase(), so the folder exists by now.
    const QString folder = m_Home.filePath("work/analyse me");
    QTest::newRow("as it is") << folder << folder;
    // Blanks go from both ends first and the slashes then left at the end follow, which brings the
    // text back to the plain folder.
    QTest::newRow("blanks and trailing slashes") << "  " + folder + "///  " << folder;
    // Taking off trailing slashes must stop at the root, or "/" would become an empty path.
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("root with more slashes") << "///"
                                            << "/";
}

void TestSelectDrive::okWithATypedFolder() {
    QFETCH(QString, typed);
    QFETCH(QString, path);
    CIniData ini(nullptr);
    // Starts on the drive side, so the folder radio can be checked only because typing moved it.
    ini.m_SelectDrive = 1;
    ini.m_FolderString = {QStringLiteral("/older")};
    CSelectDrive dlg(nullptr, &ini);
    TypeFolder(&dlg, typed);
    QVERIFY(FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_FOLDER)->isChecked());
    FindControl<QPushButton>(&dlg, IDOK)->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // GetPath() gives the cleaned path, while the history below holds the text before cleaning.
    QCOMPARE(dlg.GetPath(), path);
    QCOMPARE(ini.m_FolderString, QStringList({typed, "/older"})); // the history keeps it as typed
    QCOMPARE(ini.m_SelectDrive, 0);
}

void TestSelectDrive::enterTakesTheFolderAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry"); // in the history, typed text or not
    // Completion inside the field would turn "fix" into "fixA-copy", since the entry starts with
    // what was typed.
    QTest::newRow("prefix of a longer entry") << "fix"
                                              << "fixA-copy";
    // A completer that ignores case would see "Fix" and "fix" as the same text and could put the
    // entry's spelling into the field.
    QTest::newRow("entry in another case") << "Fix"
                                           << "fix";
}

// Enter analyses what stands in the box: the history is only offered in
// the drop-down list, never put into the field while typing or on Enter.
void TestSelectDrive::enterTakesTheFolderAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    const QString folder = m_Home.filePath("enter/" + typed);
    const QString other = m_Home.filePath("enter/" + entry);
    // Both folders exist, so taking the wrong one would raise no error; only the path and the
    // history can show it.
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(other));
    CIniData ini(nullptr);
    ini.m_SelectDrive = 1;
    ini.m_FolderString = {other};
    CSelectDrive dlg(nullptr, &ini);
    dlg.show();
    auto* box = FindControl<QComboBox>(&dlg, CSelectDrive::IDC_FOLDER);
    // Completion works on the focused field only, as the user types there.
    QApplication::setActiveWindow(&dlg);
    box->setFocus();
    // Typing before the focus has arrived would leave completion out, and the test would then
    // prove nothing.
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    TypeFolder(&dlg, folder);
    QCOMPARE(box->currentText(), folder);
    // Enter goes to the line edit and not to the OK button, as completion could still change the
    // text on this way.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.GetPath(), folder);
    QCOMPARE(ini.m_FolderString.first(), folder);
}

void TestSelectDrive::aMissingFolderKeepsTheDialogOpen() {
    CIniData ini(nullptr);
    ini.m_SelectDrive = 1;
    ini.m_FolderString = {QStringLiteral("/older")};
    // A lower size bound of 2 with unit 1, which is KB, serves as a mark to show when the filter
    // is written.
    ini.m_FilterCheckFromSize = 1;
    ini.m_FilterFromSize = QStringLiteral("2");
    ini.m_FilterUnitFromSize = 1;
    CSelectDrive dlg(nullptr, &ini);
    dlg.show();
    const QString missing = m_Home.filePath("no such folder");
    TypeFolder(&dlg, missing);
    SeenBox seen;
    // Armed before the click, because the error box opens inside click() and holds it until it is
    // answered.
    AnswerNextBox(&seen);
    FindControl<QPushButton>(&dlg, IDOK)->click();
    QVERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("フォルダが見つかりません。"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(dlg.isVisible());
    // A failed OK leaves the history and the stored side as they were, so the mistyped folder is
    // not remembered.
    QCOMPARE(ini.m_FolderString, QStringList{"/older"});
    QCOMPARE(ini.m_SelectDrive, 1);
    // 2 in KB is 2 * 1024 = 2048 bytes.
    QCOMPARE(g_ScanFilter.m_SizeMin, uint64_t(2048)); // written before the path was checked
    auto* box = FindControl<QComboBox>(&dlg, CSelectDrive::IDC_FOLDER);
    QApplication::setActiveWindow(&dlg);
    // The focus returns to the box with the whole text selected, so the next key replaces the
    // wrong path. A widget can hold the focus only in the active window, hence the activation
    // before.
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->lineEdit()->selectedText(), missing);
    dlg.reject();
}

void TestSelectDrive::okWithTheHistory() {
    CIniData ini(nullptr);
    ini.m_SelectDrive = 0;
    QStringList history;
    for (int i = 0; i < 10; ++i)
        history << QStringLiteral("/gone%1").arg(i);
    // Inserting at index 3 makes eleven entries and removeLast() drops /gone9. What stays is
    // /gone0 to /gone2, m_Folder, then /gone3 to /gone8.
    history.insert(3, m_Folder);
    history.removeLast(); // ten entries, m_Folder the fourth
    ini.m_FolderString = history;
    {
        CSelectDrive dlg(nullptr, &ini);
        auto* box = FindControl<QComboBox>(&dlg, CSelectDrive::IDC_FOLDER);
        QCOMPARE(box->count(), 10);
        QCOMPARE(box->currentText(), QStringLiteral("/gone0")); // the newest shows
        // Moves to the drive side first, so that the switch back caused by picking an entry can be
        // seen.
        FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_DRIVE)->setChecked(true);
        // Picking an entry chooses the folder side.
        box->setCurrentIndex(3);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by
        // the user, so the test emits it itself.
        emit box->activated(3);
        QVERIFY(FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_FOLDER)->isChecked());
        FindControl<QPushButton>(&dlg, IDOK)->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetPath(), m_Folder);
    }
    // Ten is the limit. An entry that is already in the list only changes its place, so the size
    // stays the same.
    QCOMPARE(ini.m_FolderString.size(), 10);
    QCOMPARE(ini.m_FolderString.first(), m_Folder); // moved up, not doubled
    QCOMPARE(ini.m_FolderString.count(m_Folder), 1);

    // An eleventh folder pushes the oldest out.
    const QString other = m_Home.filePath("work");
    {
        // The list now runs m_Folder, /gone0 to /gone8. Adding "work" at the front makes eleven,
        // and /gone8 at the end is the one to go.
        CSelectDrive dlg(nullptr, &ini);
        TypeFolder(&dlg, other);
        FindControl<QPushButton>(&dlg, IDOK)->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QCOMPARE(ini.m_FolderString.size(), 10);
    QCOMPARE(ini.m_FolderString.first(), other);
    QVERIFY(!ini.m_FolderString.contains(QStringLiteral("/gone8")));

    // "履歴消去" empties the list and the settings, and keeps the text.
    CSelectDrive dlg(nullptr, &ini);
    auto* clear = FindControl<QPushButton>(&dlg, CSelectDrive::IDC_CLEAR_HISTORY);
    QVERIFY(clear->isEnabled());
    clear->click();
    auto* box = FindControl<QComboBox>(&dlg, CSelectDrive::IDC_FOLDER);
    // Emptying the list of an editable combo box could take the field's text with it; the text
    // must survive, so the folder can still be analysed.
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->currentText(), other);
    QVERIFY(ini.m_FolderString.isEmpty());
    // With no entries left there is nothing to clear, so the button greys itself.
    QVERIFY(!clear->isEnabled());
}

void TestSelectDrive::radiosFollowTheUserAndGateOk() {
    CIniData ini(nullptr);
    ini.m_SelectDrive = 1;
    CSelectDrive dlg(nullptr, &ini);
    auto* drive = FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_DRIVE);
    auto* folder = FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_FOLDER);
    auto* ok = FindControl<QPushButton>(&dlg, IDOK);
    // Typed on the drive side: text that is empty after trimming must not move the radio.
    TypeFolder(&dlg, QStringLiteral("   "));
    QVERIFY(drive->isChecked()); // blanks alone do not choose the folder side
    TypeFolder(&dlg, QStringLiteral("/x"));
    QVERIFY(folder->isChecked());
    QVERIFY(ok->isEnabled());
    TypeFolder(&dlg, QStringLiteral("  "));
    // On the folder side OK needs text that is more than blanks. Whether the folder exists is
    // checked only when OK is pressed.
    QVERIFY(!ok->isEnabled());
    // A click on a drive row chooses the drive side.
    dlg.show();
    CListCtrlSelectDrive* list = List(&dlg);
    // Column 1 is used on purpose: a click anywhere in the row counts, not only one on the drive's
    // name.
    const QRect row = list->visualRect(list->Model()->index(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(drive->isChecked());
    QVERIFY(ok->isEnabled());
    // On the drive side OK depends on a chosen row, and the text in the folder box does not count.
    list->clearSelection();
    QVERIFY(!ok->isEnabled());
    dlg.reject();
}

// Each flag is tried alone, so a bound stored in the wrong field shows up, and then none and all
// of them together.
void TestSelectDrive::filterWrittenForEachBit_data() {
    QTest::addColumn<int>("bit");
    QTest::newRow("none") << 0;
    QTest::newRow("date from") << int(SCANFILTER_DATE_FROM);
    QTest::newRow("date to") << int(SCANFILTER_DATE_TO);
    QTest::newRow("size min") << int(SCANFILTER_SIZE_MIN);
    QTest::newRow("size max") << int(SCANFILTER_SIZE_MAX);
    QTest::newRow("all") << int(SCANFILTER_DATE_FROM | SCANFILTER_DATE_TO | SCANFILTER_SIZE_MIN |
                                SCANFILTER_SIZE_MAX);
}

void TestSelectDrive::filterWrittenForEachBit() {
    QFETCH(int, bit);
    CIniData ini(nullptr);
    ini.m_SelectDrive = 0;
    ini.m_Enable = 1;
    // Only the first entry is the current pattern; the others are history and must not reach the
    // scan filter.
    ini.m_FilterString = {QStringLiteral("*.iso;*.img"), QStringLiteral("older")};
    ini.m_FilterDate = 2;
    ini.m_FilterCheckFromDate = (bit & SCANFILTER_DATE_FROM) ? 1 : 0;
    // The dates are stored as 14 digits, year first. The leap day and the last second of the day
    // check that every part is read.
    ini.m_FilterFromDate = QStringLiteral("20240229235959");
    ini.m_FilterCheckToDate = (bit & SCANFILTER_DATE_TO) ? 1 : 0;
    ini.m_FilterToDate = QStringLiteral("20240301000000");
    ini.m_FilterCheckFromSize = (bit & SCANFILTER_SIZE_MIN) ? 1 : 0;
    ini.m_FilterFromSize = QStringLiteral("3");
    ini.m_FilterUnitFromSize = 4; // TB
    ini.m_FilterCheckToSize = (bit & SCANFILTER_SIZE_MAX) ? 1 : 0;
    ini.m_FilterToSize = QStringLiteral("1500");
    ini.m_FilterUnitToSize = 0; // bytes
    // What the fields held before: a bound whose bit is off keeps it.
    const COleDateTime before(2000, 1, 1, 0, 0, 0);
    // These marks differ from each bound set above, so a field written without its flag is
    // noticed. They have to be set here, after init() has reset the filter.
    g_ScanFilter.m_DateFrom = g_ScanFilter.m_DateTo = before;
    g_ScanFilter.m_SizeMin = g_ScanFilter.m_SizeMax = 77;

    CSelectDrive dlg(nullptr, &ini);
    QVERIFY(FindControl<QCheckBox>(&dlg, CSelectDrive::IDC_ENABLE_FILTER)->isChecked());
    // An existing folder is needed for OK to close the dialog, so that the filter is tested on the
    // successful way.
    TypeFolder(&dlg, m_Folder);
    FindControl<QPushButton>(&dlg, IDOK)->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(g_ScanFilter.m_Enable, 1);
    QCOMPARE(ini.m_Enable, 1);
    // The flags hold exactly the ticked bounds, even though all four texts are filled in the
    // settings.
    QCOMPARE(int(g_ScanFilter.m_Flags), bit);
    QCOMPARE(g_ScanFilter.m_Pattern, QStringLiteral("*.iso;*.img"));
    QCOMPARE(g_ScanFilter.m_DateKind, 2);
    QCOMPARE(g_ScanFilter.m_DateFrom,
             (bit & SCANFILTER_DATE_FROM) ? COleDateTime(2024, 2, 29, 23, 59, 59) : before);
    QCOMPARE(g_ScanFilter.m_DateTo, (bit & SCANFILTER_DATE_TO) ? COleDateTime(2024, 3, 1, 0, 0, 0) : before);
    // Unit 4 multiplies by 1024 four times: 3 << 40 is 3298534883328, which needs the full 64
    // bits.
    QCOMPARE(g_ScanFilter.m_SizeMin, (bit & SCANFILTER_SIZE_MIN) ? uint64_t(3) << 40 : uint64_t(77));
    // Unit 0 leaves the number as it is, so 1500 stays 1500.
    QCOMPARE(g_ScanFilter.m_SizeMax, (bit & SCANFILTER_SIZE_MAX) ? uint64_t(1500) : uint64_t(77));
}

void TestSelectDrive::enableBoxFollowsTheFilterDialog() {
    CIniData ini(nullptr);
    ini.m_Enable = 1; // switched on once, but no condition is left
    CSelectDrive dlg(nullptr, &ini);
    dlg.show();
    auto* enable = FindControl<QCheckBox>(&dlg, CSelectDrive::IDC_ENABLE_FILTER);
    auto* filter = FindControl<QPushButton>(&dlg, CSelectDrive::IDC_FILTER);
    // A filter without conditions can be neither ticked nor switched, even if the settings say it
    // is enabled.
    QVERIFY(!enable->isEnabled());
    QVERIFY(!enable->isChecked());
    // The button's tooltip carries the text of GetFilterSummary(), so it has to be renewed after
    // each visit to the filter dialog.
    QVERIFY(filter->toolTip().contains(QStringLiteral("ファイル名：未設定")));

    bool found = false;
    // Armed before filter->click(), which returns only after the filter dialog has closed.
    DriveNextDialog<CFilterDlg>(
        [](CFilterDlg* f) {
            FindControl<QComboBox>(f, CFilterDlg::IDC_PATTERN)->setEditText(QStringLiteral("*.txt"));
            FindControl<QPushButton>(f, IDOK)->click();
        },
        &found);
    filter->click();
    QVERIFY(found);
    QVERIFY(enable->isEnabled());
    // Accepting a condition also ticks the box, so the user need not switch the new filter on
    // separately.
    QVERIFY(enable->isChecked());
    QVERIFY(filter->toolTip().contains(QStringLiteral("ファイル名：*.txt")));
    QVERIFY(filter->toolTip().contains(QStringLiteral("設定内容")));

    // A dialog that leaves no condition unticks and disables the box, and
    // switches [Filter] Enable off at once.
    found = false;
    DriveNextDialog<CFilterDlg>(
        [](CFilterDlg* f) {
            FindControl<QComboBox>(f, CFilterDlg::IDC_PATTERN)->setEditText(QString());
            FindControl<QPushButton>(f, IDOK)->click();
        },
        &found);
    filter->click();
    QVERIFY(found);
    QVERIFY(!enable->isEnabled());
    QVERIFY(!enable->isChecked());
    // Written when the filter dialog closes, without waiting for OK in the drive dialog.
    QCOMPARE(ini.m_Enable, 0);

    // A cancelled filter dialog changes nothing.
    enable->setEnabled(true);
    // Ticked by hand although no condition is set. If the dialog worked its state out again after
    // Cancel, it would untick the box, so the tick shows that nothing ran.
    enable->setChecked(true);
    DriveNextDialog<CFilterDlg>([](CFilterDlg* f) { FindControl<QPushButton>(f, IDCANCEL)->click(); });
    filter->click();
    QVERIFY(enable->isChecked());
    dlg.reject();
}

// Each row gives the full text of three parts joined by \r\n: name, date and size. The label of
// the date part changes with kind.
void TestSelectDrive::filterSummary_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("dates"); // bit 0 from, bit 1 to
    QTest::addColumn<int>("sizes"); // bit 0 min, bit 1 max
    QTest::addColumn<QString>("summary");
    QTest::newRow("nothing") << QStringList() << 0 << 0 << 0
                             << "ファイル名：未設定\r\n更新日時：未設定\r\nサイズ：未設定";
    // An empty first entry counts as no pattern, although an older one follows it. Kind 1 changes
    // the label even when no date is set.
    QTest::newRow("empty first pattern") << QStringList{"", "old"} << 1 << 0 << 0
                                         << "ファイル名：未設定\r\n作成日時：未設定\r\nサイズ：未設定";
    QTest::newRow("everything") << QStringList{"*.log"} << 2 << 3 << 3
                                << "ファイル名：*.log\r\nアクセス日時：2024/01/31 12:34:56～2024/02/01 "
                                   "00:00:00\r\nサイズ：15MB～7GB";
    // With only a lower bound the text ends with the wave dash, and with only an upper bound it
    // begins with it.
    QTest::newRow("lower bounds") << QStringList{"a"} << 0 << 1 << 1
                                  << "ファイル名：a\r\n更新日時：2024/01/31 12:34:56～\r\nサイズ：15MB～";
    // Kind 7 is outside the known ones. Its label stays empty, so the line begins with the colon,
    // and the bounds are written as usual.
    QTest::newRow("upper bounds, unknown kind")
        << QStringList{"a"} << 7 << 2 << 2 << "ファイル名：a\r\n：～2024/02/01 00:00:00\r\nサイズ：～7GB";
}

void TestSelectDrive::filterSummary() {
    QFETCH(QStringList, patterns);
    QFETCH(int, kind);
    QFETCH(int, dates);
    QFETCH(int, sizes);
    QFETCH(QString, summary);
    CIniData ini(nullptr);
    ini.m_FilterString = patterns;
    ini.m_FilterDate = kind;
    ini.m_FilterCheckFromDate = dates & 1;
    // Gives 0 or 2, not 1, so the summary has to treat any value other than 0 as ticked.
    ini.m_FilterCheckToDate = dates & 2;
    ini.m_FilterFromDate = QStringLiteral("20240131123456");
    ini.m_FilterToDate = QStringLiteral("20240201000000");
    ini.m_FilterCheckFromSize = sizes & 1;
    ini.m_FilterCheckToSize = sizes & 2;
    ini.m_FilterFromSize = QStringLiteral("15");
    // Unit 2 is MB and unit 3 below is GB, so the bounds read 15MB and 7GB.
    ini.m_FilterUnitFromSize = 2;
    ini.m_FilterToSize = QStringLiteral("7");
    ini.m_FilterUnitToSize = 3;
    // A static function that works from the settings alone; no dialog is built for it.
    QCOMPARE(CSelectDrive::GetFilterSummary(ini), summary);
}

void TestSelectDrive::layoutIsStoredOnCancelAndRestored() {
    CIniData ini(nullptr);
    ini.m_SelectDrive = 1;
    ini.m_FilterString = {QStringLiteral("*.new")};
    // A mark that differs from the pattern in the settings, so a filter written on Cancel would be
    // noticed.
    g_ScanFilter.m_Pattern = QStringLiteral("before");
    QSize templateSize;
    {
        // The block ends the first dialog's life before its stored values are checked and a second
        // one is built from them.
        CSelectDrive dlg(nullptr, &ini);
        dlg.show();
        // The minimum size is the designed size, and so it is the base for every size in this
        // test.
        templateSize = dlg.minimumSize();
        QVERIFY(templateSize.width() > 300 && templateSize.height() > 250);
        QCOMPARE(dlg.size(), templateSize); // nothing saved: as designed
        dlg.resize(templateSize + QSize(120, 80));
        CListCtrlSelectDrive* list = List(&dlg);
        list->setColumnWidth(2, 133);
        // Moves column 4 to the front on screen; its logical number stays 4, so the calls by
        // column number below still mean the same columns.
        list->header()->moveSection(4, 0); // usage first
        // A click on the total's header sorts by it, ascending first.
        QHeaderView* header = list->header();
        // sectionViewportPosition() takes the logical number and so finds the header of column 1
        // where it now stands after the move.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(GetHeaderSortArrow(header, 1), HDF_SORTUP);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(GetHeaderSortArrow(header, 1), HDF_SORTDOWN);
        const CDriveListModel* model = list->Model();
        // Only neighbours are compared, and equal totals are allowed, since several real mount
        // points may have the same size.
        for (int row = 1; row < model->rowCount(); ++row)
            QVERIFY(model->Item(row - 1).m_Total >= model->Item(row).m_Total);
        FindControl<QPushButton>(&dlg, IDCANCEL)->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    QCOMPARE(g_ScanFilter.m_Pattern, QStringLiteral("before")); // Cancel writes no filter
    QCOMPARE(ini.m_SelectDriveDlgWidth, templateSize.width() + 120);
    QCOMPARE(ini.m_SelectDriveDlgHeight, templateSize.height() + 80);
    QCOMPARE(ini.m_SelectDriveDlgColumnWidth[2], 133);
    // The column numbers from left to right: column 4 was moved to the front and the others
    // followed in their old order.
    QCOMPARE(ini.m_OrderColumn, (std::array<int, 5>{4, 0, 1, 2, 3}));
    QCOMPARE(ini.m_SelectDriveDlgSortColumn, 1);
    // The second click turned the order round, so the stored direction is descending, together
    // with sort column 1.
    QCOMPARE(ini.m_SelectDriveDlgSortAsc, 0);
    {
        CSelectDrive dlg(nullptr, &ini);
        // The second dialog is never shown: size, widths, order and sort arrow are restored while
        // it is being built.
        QCOMPARE(dlg.size(), templateSize + QSize(120, 80));
        CListCtrlSelectDrive* list = List(&dlg);
        QCOMPARE(list->columnWidth(2), 133);
        QCOMPARE(list->header()->logicalIndex(0), 4);
        QCOMPARE(GetHeaderSortArrow(list->header(), 1), HDF_SORTDOWN);
        dlg.reject();
    }
    // A saved size below the template is not taken.
    ini.m_SelectDriveDlgWidth = 50;
    ini.m_SelectDriveDlgHeight = templateSize.height() + 10;
    CSelectDrive dlg(nullptr, &ini);
    // Width and height are judged separately: 50 is too small and gives way to the template's
    // width, while the height of 10 more than the template is kept.
    QCOMPARE(dlg.size(), QSize(templateSize.width(), templateSize.height() + 10));
}

void TestSelectDrive::rowsTextsAndSorting() {
    // The third figure is the total and the fourth the free space. Free space above the total
    // cannot be right and counts as 0, so the drive shows as full.
    const CDriveItem over = CDriveItem::Make("/media/usb", "Data", 1000, 5000, DRIVE_FIXED);
    QCOMPARE(over.m_Free, uint64_t(0));
    QCOMPARE(over.GetDisplayName(), QStringLiteral("/media/usb[Data]"));
    QCOMPARE(CDriveListModel::ColumnText(over, CDriveListModel::COL_USAGE, true), QStringLiteral("100.00 %"));
    // A drive whose figures could not be read has a total of 0. The rate must then be 0 and not a
    // division by zero, and an empty label leaves the brackets out.
    const CDriveItem failed = CDriveItem::Make("/net", "", 0, 0, DRIVE_REMOTE);
    QCOMPARE(failed.GetDisplayName(), QStringLiteral("/net"));
    QCOMPARE(CDriveListModel::ColumnText(failed, CDriveListModel::COL_USAGE, true), QStringLiteral("0.00 %"));
    QCOMPARE(CDriveListModel::ColumnText(failed, CDriveListModel::COL_TOTAL, true), QStringLiteral("0"));
    const CDriveItem big = CDriveItem::Make("/", "", uint64_t(5000) << 30, uint64_t(1234) << 30, DRIVE_FIXED);
    // 5000 GB / 1024 = 4.88 TB, and the free 1234 GB / 1024 = 1.21 TB. The usage is (5000 - 1234)
    // / 5000 = 75.32 %.
    QCOMPARE(CDriveListModel::ColumnText(big, CDriveListModel::COL_TOTAL, true), QStringLiteral("4.88 TB"));
    QCOMPARE(CDriveListModel::ColumnText(big, CDriveListModel::COL_FREE, true), QStringLiteral("1.21 TB"));
    QCOMPARE(CDriveListModel::ColumnText(big, CDriveListModel::COL_USAGE, true), QStringLiteral("75.32 %"));
    // df's figures: 5 % reserved for root, so used + free < total and the rate leaves the reserve out.
    const CDriveItem df = CDriveItem::Make("/", "", uint64_t(1000) << 20, uint64_t(550) << 20,
                                           uint64_t(400) << 20, DRIVE_FIXED);
    QCOMPARE(CDriveListModel::ColumnText(df, CDriveListModel::COL_FREE, true), QStringLiteral("550.00 MB"));
    // This form of Make() takes the used space as a further figure: 400 / (400 + 550) = 42.11 %.
    // Worked out from the total, it would be 45 %.
    QCOMPARE(CDriveListModel::ColumnText(df, CDriveListModel::COL_USAGE, true), QStringLiteral("42.11 %"));
    const CDriveItem mid =
        CDriveItem::Make("/home", "", uint64_t(1500) << 20, uint64_t(500) << 20, DRIVE_FIXED);
    // 1500 MB is past 1024 MB, so the unit moves up: 1500 / 1024 = 1.46 GB.
    QCOMPARE(CDriveListModel::ColumnText(mid, CDriveListModel::COL_TOTAL, true), QStringLiteral("1.46 GB"));
    // One KB short of 1 MB is the largest whole figure that still shows in KB, and the only kind
    // with four digits before the point.
    const CDriveItem small = CDriveItem::Make("/h", "", 1023 * 1024, 0, DRIVE_FIXED);
    QCOMPARE(CDriveListModel::ColumnText(small, CDriveListModel::COL_TOTAL, true),
             QStringLiteral("1,023.00 KB"));
    // The last argument switches the thousands separator; the digits and the unit stay the same.
    QCOMPARE(CDriveListModel::ColumnText(small, CDriveListModel::COL_TOTAL, false),
             QStringLiteral("1023.00 KB"));

    CDriveListModel model;
    model.SetRows({over, failed, big, mid});
    auto order = [&] {
        QStringList drives;
        for (const CDriveItem& item : model.Rows())
            drives << item.m_Drive;
        return drives;
    };
    // The second argument is true for descending order.
    model.Sort(CDriveListModel::COL_DRIVE, false);
    QCOMPARE(order(), QStringList({"/", "/home", "/media/usb", "/net"}));
    model.Sort(CDriveListModel::COL_DRIVE, true);
    QCOMPARE(order(), QStringList({"/net", "/media/usb", "/home", "/"}));
    // The totals rise from 0 for /net through 1000 bytes and 1500 MB to 5000 GB for the root.
    model.Sort(CDriveListModel::COL_TOTAL, false);
    QCOMPARE(order(), QStringList({"/net", "/media/usb", "/home", "/"}));
    model.Sort(CDriveListModel::COL_FREE, true);
    // /media/usb and /net both have 0 bytes free, so only the first place is certain.
    QCOMPARE(order().first(), QStringLiteral("/"));
    model.Sort(CDriveListModel::COL_GRAPH, true);
    // The bar column sorts by the usage rate: 100 %, 75.32 %, 66.67 % and 0 %.
    QCOMPARE(order(), QStringList({"/media/usb", "/", "/home", "/net"}));
    model.Sort(CDriveListModel::COL_USAGE, false);
    QCOMPARE(order(), QStringList({"/net", "/home", "/", "/media/usb"}));
    // A column number that does not exist compares as equal, so sorting by it puts no row before
    // another.
    QCOMPARE(CDriveListModel::CompareItems(big, mid, 7), 0);
}

void TestSelectDrive::dividerDoubleClickGivesTheFitWidth() {
    CIniData ini(nullptr);
    CSelectDrive dlg(nullptr, &ini);
    CListCtrlSelectDrive* list = List(&dlg);
    // The fit width has a lower limit of 62 for this column, however short the drive names are.
    QVERIFY(list->m_FitWidth[0] >= 62);
    // Column 3 has a fit width of its own, 28, which does not come from any text.
    QCOMPARE(list->m_FitWidth[3], 28);
    const QFontMetrics metrics(list->font());
    const CDriveItem& first = list->Model()->Item(0);
    // The room for the first row's text plus 24 pixels; a longer name in another row may make the
    // column wider, hence >=.
    QVERIFY(list->m_FitWidth[0] >= metrics.horizontalAdvance(first.GetDisplayName()) + 24);
    // Both columns are first set to a width that is not their fit, so the double click has
    // something to change.
    list->setColumnWidth(0, 300);
    list->setColumnWidth(3, 300);
    // Emitted directly in place of a double click on the divider, whose position would depend on
    // the style.
    emit list->header()->sectionHandleDoubleClicked(0);
    emit list->header()->sectionHandleDoubleClicked(3);
    QCOMPARE(list->columnWidth(0), list->m_FitWidth[0]);
    QCOMPARE(list->columnWidth(3), 28);
}

void TestSelectDrive::rowsArePaintedWithTheUsageBar() {
    CIniData ini(nullptr);
    ini.m_ColGraph[3] = 0x0000FF; // red, as a colour reference (0x00BBGGRR)
    ini.m_ColFrame[3] = 0xFF0000; // blue
    // Fixed widths make sure that the bar's cell is wide enough for the three points looked at
    // below.
    ini.m_SelectDriveDlgColumnWidth = {150, 90, 90, 120, 80};
    CSelectDrive dlg(nullptr, &ini);
    dlg.show();
    // The colours are read from a picture of the list, so the window has to be on screen with its
    // final layout.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CListCtrlSelectDrive* list = List(&dlg);
    // The low byte of a colour reference is red, so 0x0000FF has to arrive as (255, 0, 0) and not
    // as blue.
    QCOMPARE(list->m_GraphColor, QColor(255, 0, 0));
    int row = -1;
    // A drive that is nearly empty or nearly full would leave no room for a filled point or for an
    // empty one. If several rows fit, the last is taken.
    for (int r = 0; r < list->Model()->rowCount(); ++r)
        if (list->Model()->Item(r).m_Usage > 0.1 && list->Model()->Item(r).m_Usage < 0.9)
            row = r;
    if (row < 0)
        QSKIP("no volume here is between 10 % and 90 % full");
    const QImage image = list->viewport()->grab().toImage();
    // On a scaled screen the picture has more pixels than the widget, so the widget's coordinates
    // are multiplied before each look.
    const qreal dpr = image.devicePixelRatio();
    const QRect cell = list->visualRect(list->Model()->index(row, CDriveListModel::COL_GRAPH));
    // The bar's inside starts 3 pixels in from each edge of the cell. A cell 120 wide leaves 114,
    // and half full that is about 57 filled.
    const QRect inner = cell.adjusted(3, 3, -3, -3);
    const int fill = CDriveListDelegate::BarFillWidth(inner.width(), list->Model()->Item(row).m_Usage);
    const int y = inner.center().y();
    auto pixel = [&](int x) { return image.pixelColor(QPoint(int(x * dpr), int(y * dpr))); };
    QCOMPARE(pixel(cell.left() + 2), QColor(0, 0, 255));         // the frame
    QCOMPARE(pixel(inner.left() + 1), QColor(255, 0, 0));        // filled
    // Two pixels past the end of the fill, so rounding the fill's width by one cannot change what
    // is found.
    QCOMPARE(pixel(inner.left() + fill + 2), QColor(Qt::white)); // the rest
    // The width is rounded to the nearest pixel: 99.5 becomes 100 and 0.4 becomes 0.
    QCOMPARE(CDriveListDelegate::BarFillWidth(100, 0.995), 100);
    QCOMPARE(CDriveListDelegate::BarFillWidth(100, 0.004), 0);
}

void TestSelectDrive::networkButtonSaysWhyWithoutGvfs() {
    // The tests run on GIO's local file system: no GVfs, as in CI.
    CIniData ini(nullptr);
    CSelectDrive dlg(nullptr, &ini);
    dlg.show();
    auto* network = FindControl<QPushButton>(&dlg, CSelectDrive::IDC_NETWORK);
    // The button is not greyed without GVfs; pressing it gives the reason instead.
    QVERIFY(network->isEnabled());
    SeenBox seen;
    AnswerNextBox(&seen);
    network->click();
    QVERIFY(seen.found);
    QCOMPARE(seen.text, LoadResString(IDS_NO_GVFS));
    QCOMPARE(seen.icon, QMessageBox::Information);
    // False tells the caller that no drive came or went, so nothing has to be read again because
    // of this dialog.
    QVERIFY(!dlg.DrivesChanged());
}

// "切断" on each kind of drive: greyed for a local one; a GVfs mount without
// GVfs says so; a kernel mount that fstab lets users unmount goes to umount
// (which here finds nothing mounted, and that is shown); any other network
// drive says why it cannot be disconnected.
void TestSelectDrive::disconnectFollowsTheKindOfDrive() {
    const QString base = m_Home.filePath("drives");
    // Shaped like the folder of a GVfs share: the kind of connection, then host and user, all in
    // the folder's name below gvfs.
    const QString gvfsMount = base + "/gvfs/sftp:host=nas,user=bob";
    const QString nfs = base + "/nfs", cifs = base + "/cifs", local = base + "/local";
    // The folders really exist, so the check at the end of the loop can tell whether a failed
    // disconnect removed one.
    for (const QString& folder : {gvfsMount, nfs, cifs, local})
        QVERIFY(QDir().mkpath(folder));
    auto write = [](const QString& path, const QString& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    const QString mountInfo = base + "/mountinfo", fstab = base + "/fstab";
    // The first line names the common gvfs folder and not the share in it, yet the list has to
    // offer the share itself as a drive. The ext4 line is the one that must count as local.
    write(mountInfo, QStringLiteral("1 0 0:40 / %1 rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
                                    "2 0 0:41 / %2 rw - nfs4 nas:/export rw\n"
                                    "3 0 0:42 / %3 rw - cifs //nas/share rw\n"
                                    "4 0 8:1 / %4 rw - ext4 /dev/sdz1 rw\n")
                         .arg(base + "/gvfs", nfs, cifs, local));
    // Only the nfs line has the "user" option. The cifs share is in the table too but without it,
    // so it must not be handed to umount.
    write(fstab, QStringLiteral("nas:/export %1 nfs4 noauto,user 0 0\n//nas/share %2 cifs noauto 0 0\n")
                     .arg(nfs, cifs));

    CIniData ini(nullptr);
    CSelectDrive dlg(nullptr, &ini);
    // Replaces the system's own tables by the two files, so the list holds known drives whatever
    // the machine has mounted.
    dlg.SetVolumeSources(mountInfo, fstab);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CListCtrlSelectDrive* list = List(&dlg);
    struct Case {
        QString drive;
        bool enabled;
        QString box; // the start of what the box says; empty: no box
    } cases[] = {
        {gvfsMount, true, LoadResString(IDS_NO_GVFS_DISCONNECT, {gvfsMount})},
        {nfs, true, QStringLiteral("[%1]を切断できませんでした。\n(").arg(nfs)},
        {cifs, true, LoadResString(IDS_CANNOT_DISCONNECT, {cifs})},
        {local, false, QString()},
    };
    for (const Case& c : cases) {
        const int row = RowOf(&dlg, c.drive);
        QVERIFY2(row >= 0, qPrintable(c.drive));
        QCOMPARE(list->Model()->Item(row).m_DriveType,
                 c.enabled ? unsigned(DRIVE_REMOTE) : unsigned(DRIVE_FIXED));
        SelectRow(&dlg, row);
        // Starts with the opposite of what is expected, so a callback that never ran cannot pass
        // as a correct answer.
        bool seenEnabled = !c.enabled, menuShown = false;
        // Armed before the event is sent. The callback runs while the menu is open and has to
        // close it in every case, by choosing the entry or by close().
        WhenPopupMenu(
            [&](QMenu* menu) {
                QAction* disconnect = nullptr;
                for (QAction* a : menu->actions())
                    if (a->text() == QStringLiteral("切断"))
                        disconnect = a;
                // A missing entry counts as disabled, so a menu without it makes the network cases
                // fail without a null pointer being used.
                seenEnabled = disconnect && disconnect->isEnabled();
                if (!seenEnabled) {
                    menu->close();
                    return;
                }
                // Choosing by keyboard needs no position on the screen: the entry is made current
                // and Return triggers it.
                menu->setActiveAction(disconnect);
                QTest::keyClick(menu, Qt::Key_Return);
            },
            &menuShown);
        SeenBox seen;
        // Armed only where a box is expected, so no driver is left waiting after the local drive's
        // turn.
        if (!c.box.isEmpty())
            AnswerNextBox(&seen);
        const QPoint at = list->visualRect(list->Model()->index(row, 0)).center();
        // The event carries the point both in the viewport's coordinates and on the screen: the
        // first finds the row, the second is where a menu opens.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        QVERIFY(menuShown);
        QCOMPARE(seenEnabled, c.enabled);
        if (!c.box.isEmpty()) {
            // The answer may come some time after the menu has closed, as with umount, so the wait
            // runs the event loop for up to 20 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(seen.found, 20000);
            QVERIFY2(seen.text.startsWith(c.box), qPrintable(seen.text));
            // A start ending in "(" promises a reason. More than one character beyond it means at
            // least one besides the closing bracket, so empty brackets do not pass.
            if (c.box.endsWith(u'(')) // the reason is given
                QVERIFY(seen.text.size() > c.box.size() + 1 && seen.text.endsWith(u')'));
        }
        QVERIFY(QFileInfo::exists(c.drive));
        QVERIFY(RowOf(&dlg, c.drive) >= 0); // nothing went: the list is as it was
    }
    QVERIFY(!dlg.DrivesChanged());
}

void TestSelectDrive::excludeButtonOpensTheExclusionPage() {
    CIniData ini(nullptr);
    ini.SetDefaults();
    // The leading 1 is not part of the path. The page shows the row as /srv/old, and a folder
    // added there is stored with the 1 in front again.
    ini.m_ExcludeFolder = {QStringLiteral("1/srv/old")};
    CSelectDrive dlg(nullptr, &ini);
    auto* exclude = FindControl<QPushButton>(&dlg, CSelectDrive::IDC_EXCLUDE);
    QVERIFY(exclude->isEnabled());
    bool found = false;
    QString caption;
    QStringList tabs, rows;
    DriveNextDialog<CPropertySheetEx2>(
        [&](CPropertySheetEx2* sheet) {
            caption = sheet->windowTitle();
            for (int i = 0; i < sheet->Tabs()->count(); ++i)
                tabs << sheet->Tabs()->tabText(i);
            // Gives null if the first page is of another type. The guards below then leave rows
            // empty, and the comparison after the dialog reports it.
            auto* page = qobject_cast<CProExcludePage*>(sheet->Page(0));
            for (int i = 0; page && i < page->List()->topLevelItemCount(); ++i)
                rows << page->List()->topLevelItem(i)->text(0);
            if (page) {
                // Resetting empties the list first, so the stored result holds the dropped folder
                // alone and /srv/old is gone.
                page->OnReset();
                page->OnDropFiles({m_Folder});
            }
            sheet->accept();
        },
        &found);
    exclude->click();
    QVERIFY(found);
    QCOMPARE(caption, QStringLiteral("オプション"));
    // Opened from here, the sheet has the exclusion page only and none of the other option pages.
    QCOMPARE(tabs, QStringList{QStringLiteral("除外フォルダ")});
    QCOMPARE(rows, QStringList{QStringLiteral("/srv/old")});
    // The page wrote into the dialog's own settings, which the coming scan reads.
    QCOMPARE(ini.m_ExcludeFolder, QStringList{QStringLiteral("1") + m_Folder});
}

void TestSelectDrive::folderPickerFillsTheBox() {
    CIniData ini(nullptr);
    // Starts on the drive side, so both halves can be told apart: Cancel has to leave the radio
    // there and a chosen folder has to move it.
    ini.m_SelectDrive = 1;
    ini.m_FolderString = {m_Folder};
    CSelectDrive dlg(nullptr, &ini);
    dlg.show();
    auto* box = FindControl<QComboBox>(&dlg, CSelectDrive::IDC_FOLDER);
    auto* browse = FindControl<QPushButton>(&dlg, CSelectDrive::IDC_BROWSE);
    // Cancelled: nothing changes.
    SeenPicker seen;
    // An empty answer stands for Cancel in the folder picker.
    AnswerNextFileDialog(&seen, QString());
    browse->click();
    QVERIFY(seen.found);
    QCOMPARE(seen.startFolder, m_Folder); // opened at the box's folder
    QCOMPARE(seen.title, QStringLiteral("解析フォルダ"));
    QCOMPARE(box->currentText(), m_Folder);
    QVERIFY(FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_DRIVE)->isChecked());
    // Chosen: the folder replaces the text and the folder side is chosen.
    const QString chosen = m_Home.filePath("work");
    SeenPicker picked;
    // A fresh record for the second picker, so its found flag cannot be left over from the first.
    AnswerNextFileDialog(&picked, chosen);
    browse->click();
    QVERIFY(picked.found);
    QCOMPARE(box->currentText(), chosen);
    QVERIFY(FindControl<QRadioButton>(&dlg, CSelectDrive::IDC_RADIO_FOLDER)->isChecked());
    FindControl<QPushButton>(&dlg, IDOK)->click();
    // The picked folder goes the same way as a typed one: OK takes it from the box.
    QCOMPARE(dlg.GetPath(), chosen);
}

void TestSelectDrive::driveQuestionSwitchesItselfOff() {
    struct Case {
        bool tick;
        bool ok;
        int driveAfter;
    };
    // driveAfter follows the tick alone: with it the question is switched off after OK and after
    // Cancel, and without it the setting stays 1.
    const Case cases[] = {{false, true, 1}, {true, true, 0}, {true, false, 0}, {false, false, 1}};
    for (const Case& c : cases) {
        CIniData ini(nullptr);
        ini.m_Drive = 1;
        CDriveConfirmDlg dlg;
        // The settings and the drive are handed over before show(), since the message names the
        // drive and closing writes into the settings.
        dlg.m_IniData = &ini;
        dlg.m_Drive = QStringLiteral("/home");
        dlg.show();
        QCOMPARE(FindControl<QLabel>(&dlg, CDriveConfirmDlg::IDC_MESSAGE)->text(),
                 QStringLiteral("/home ドライブを解析しますか？"));
        FindControl<QCheckBox>(&dlg, CDriveConfirmDlg::IDC_DONT_ASK)->setChecked(c.tick);
        FindControl<QPushButton>(&dlg, c.ok ? IDOK : IDCANCEL)->click();
        // The dialog only gives the answer back; whether the drive is analysed is up to the
        // caller, who reads this result.
        QCOMPARE(dlg.result(), c.ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(ini.m_Drive, c.driveAfter);
    }
}

QTEST_MAIN(TestSelectDrive)
#include "tst_SelectDrive.moc"
