// The compare-find window over a comparison built in memory: the empty window
// and the criteria dialog a moment later, a size search of 1 KB shown on two
// lines per pair with its criterion text, colours, tooltips and panes; the
// added files on one line of the source side; nothing found keeping the
// dialog open; the threshold edits normalised; the commands of the rows and
// the tools of an opened comparison; the property dialog of a pair with its
// unit and copy; the saved comparisons' dialog with its groups, comment
// editing and deletion. Pictures of each when VELMORAK_SHOTS is set.
#include "compare/CompFind.h"
#include "compare/CompHistoryFile.h"
#include "compare/CompareFile.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ComparePairing.h"
#include "compare/ui/CompFindDlg.h"
#include "compare/ui/CompFindInfoFrame.h"
#include "compare/ui/CompFindInfoView.h"
#include "compare/ui/CompPropertyFolderDlg.h"
#include "compare/ui/FileCompOpenDlg.h"
#include "compare/ui/FileCompOpenModel.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/HeaderSortArrow.h"
#include "framework/MessageBox.h"
#include "framework/OwnerDataListModel.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "res/CommandIds.h"
#include "support/CellPixels.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/SavedListDlg.h"
#include "support/Screenshot.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "views/ColumnEditDlg.h"
#include "views/CommentEditDlg.h"
#include "views/InfoStatusBar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <QTreeWidget>
#include <atomic>
#include <memory>

using namespace dialogdriver;

using listfixture::Cell;
using listfixture::SelectRows;

namespace {

// The modification time shared by nearly all files, so that a difference in time shows up just
// where a test sets another one.
const COleDateTime kT(2024, 1, 10, 9, 0, 0);

// A frame host that records the pairs it is asked to show, so a test can check the hand-over
// without a main window.
class CHost : public CTestFrameHost {
public:
    void ShowCompareFile(CCompareItemFile* pair) override { m_ShownPairs.push_back(pair); }
    std::vector<CCompareItemFile*> m_ShownPairs;
};

// The radio buttons have consecutive ids in the order of the criterion values, so the value serves
// as an offset. A real click also runs the dialog's handlers, which enable the matching inputs.
void Choose(CCompFindDlg* dlg, int criterion) {
    FindControl<QRadioButton>(dlg, CCompFindDlg::IDC_FIRST_CRITERION + criterion)->click();
}

} // namespace

// Each test gets fresh data from init() and arms its answer to the find dialog before Open(),
// because that dialog comes up by itself shortly after the window. cleanup() then takes everything
// down in dependency order.
class TestCompFind : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensEmptyThenAsksAndShowsTwoLinesPerPair();
    void addedFilesShowTheSourceOnOneLine();
    void nothingFoundKeepsTheDialogAndThresholdsAreNormalised();
    void rowCommandsAndToolsOfAnOpenedComparison();
    void thePropertyDialogOfAPair();
    void closingStopsTheSearchFirst();
    void theSavedComparisonsDialog();
    void headerClicksSortTheRowsWithinTheirGroups();
    void theHeaderMenuChoosesTheColumns();
    void selectedRowsUseTheHighlightText();
    void firstResultsFitTheFolderColumn();

private:
    // Needs an open window: m_Frame is null before Open() and again once the window has been
    // deleted.
    CCompFindInfoView* List() const { return m_Frame->List(); }
    QString Pane(int i) const { return m_Frame->StatusBar()->GetPaneText(i); }
    void Open();
    CCompareItemFile* Pair(const char* name) const;

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Source, m_Target;
    // The pairs point into the trees of m_Source and m_Target, so they have to be released before
    // those.
    std::unique_ptr<CCompareItemFolder> m_Pairs;
    CHost m_Host;
    // The window goes away by itself after being closed; a QPointer turns null then, which lets
    // tests and cleanup() see whether it still exists.
    QPointer<CCompFindInfoFrame> m_Frame;
};

void TestCompFind::initTestCase() {
    // Tests close their last window again and again; without this Qt would take that as a request
    // to end the application while later tests still need it.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The current analysis of <tmp>/S and a saved one: big.bin 5000 | 2000,
// small.txt 1000 | 1000 (modified a day later), shrunk.log 100 | 3000,
// near.dat 2048 | 1024, added.txt 300 | -, gone.txt - | 400.
void TestCompFind::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    // The expected texts are in bytes, so the unit is fixed here and not left to the defaults.
    m_Ini->m_SizeDispCompFind = SIZEDISP_BYTE;
    // The settings are also reachable globally, so cleanup() has to clear this pointer before it
    // frees the object.
    SetIniData(m_Ini.get());
    const std::string top = (m_Dir->path() + QStringLiteral("/S")).toStdString();
    QVERIFY(QDir().mkpath(m_Dir->path() + QStringLiteral("/S")));
    // Of all the files in the two trees this one alone exists on disk, so a path check succeeds
    // for added.txt and fails for gone.txt.
    QFile added(m_Dir->path() + QStringLiteral("/S/added.txt"));
    QVERIFY(added.open(QIODevice::WriteOnly));
    added.write("x");
    added.close();
    // Both trees carry the same top path, as two states of one folder do; that is why the full
    // path of either side reads the same in the tests.
    m_Source = std::make_unique<CItemRoot>(top);
    m_Target = std::make_unique<CItemRoot>(top);
    CItemFolder* s = m_Source->m_RootFolder;
    CItemFolder* t = m_Target->m_RootFolder;
    const COleDateTime later(2024, 1, 11, 9, 0, 0);
    // The given time goes to the source alone and the target stays at kT, so small.txt differs in
    // time while its size is the same on both sides.
    auto both = [&](const char* name, uint64_t a, uint64_t b, const COleDateTime& when = kT) {
        testtree::AddFile(s, name, a, {.cluster = 4096, .times = testtree::AllTimes(when)});
        testtree::AddFile(t, name, b, {.cluster = 4096, .times = testtree::AllTimes(kT)});
    };
    both("big.bin", 5000, 2000);
    both("small.txt", 1000, 1000, later);
    both("shrunk.log", 100, 3000);
    both("near.dat", 2048, 1024);
    testtree::AddFile(s, "added.txt", 300, {.cluster = 4096, .times = testtree::AllTimes(kT)});
    testtree::AddFile(t, "gone.txt", 400, {.cluster = 4096, .times = testtree::AllTimes(kT)});
    CCompareContext context;
    CCompareItemFolder* pairs = nullptr;
    // The call hands back a raw tree, which m_Pairs takes over; every file sits directly in the
    // top pair.
    QVERIFY(CompareFolderTree(nullptr, pairs, s, t, context));
    m_Pairs.reset(pairs);
    m_Host.m_Mode = MODE_COMPARE_ANALYZED;
}

void TestCompFind::cleanup() {
    if (m_Frame)
        m_Frame->close();
    // Closing merely queues the deletion of the window. It is carried out here, while the pairs,
    // the trees and the settings still exist, because the window's destruction may touch them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Pairs.reset();
    m_Source.reset();
    m_Target.reset();
    SetIniData(nullptr);
    m_Ini.reset();
    m_Dir.reset();
}

// Opens the window over the top pair. The find dialog follows from the event loop, so a test must
// have its WhenModal in place before calling this.
void TestCompFind::Open() {
    m_Frame = new CCompFindInfoFrame(m_Ini.get(), &m_Host);
    m_Frame->resize(1000, 360);
    m_Frame->ShowWindow();
    m_Frame->SetFolder(m_Pairs.get());
}

// Looks among the files of the top pair and returns null for an unknown name. One-sided pairs are
// found too, such as gone.txt, which has a target alone.
CCompareItemFile* TestCompFind::Pair(const char* name) const {
    for (CCompareItemFile* f : m_Pairs->m_Files)
        if (f->GetName() == QString::fromUtf8(name))
            return f;
    return nullptr;
}

void TestCompFind::opensEmptyThenAsksAndShowsTwoLinesPerPair() {
    QElapsedTimer clock;
    clock.start();
    qint64 askedAfter = -1;
    bool found = false;
    QString countPaneBefore;
    // The dialog runs its own event loop, so its checks have to be registered before the window
    // opens; the lambda then runs inside that loop.
    WhenModal<CCompFindDlg>(
        [&](CCompFindDlg* dlg) {
            askedAfter = clock.elapsed();
            countPaneBefore = Pane(2);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("検索"));
            QCOMPARE(List()->GetItemCount(), 0);
            // The stored criterion (0, added) is on; only a size criterion's inputs take input.
            QVERIFY(FindControl<QRadioButton>(dlg, CCompFindDlg::IDC_FIRST_CRITERION)->isChecked());
            QVERIFY(!FindControl<QLineEdit>(dlg, CCompFindDlg::IDC_SIZE_INCREASED)->isEnabled());
            // Choosing a criterion switches on its own inputs and leaves those of the other size
            // criteria off, which the next two checks show.
            Choose(dlg, COMPFIND_SIZE_INCREASED);
            QVERIFY(FindControl<QLineEdit>(dlg, CCompFindDlg::IDC_SIZE_INCREASED)->isEnabled());
            QVERIFY(!FindControl<QLineEdit>(dlg, CCompFindDlg::IDC_SIZE_CHANGED)->isEnabled());
            FindControl<QLineEdit>(dlg, CCompFindDlg::IDC_SIZE_INCREASED)->setText(QStringLiteral("1"));
            FindControl<QComboBox>(dlg, CCompFindDlg::IDC_UNIT_INCREASED)->setCurrentIndex(SIZEUNIT_KB);
            testshot::SaveShot(dlg, QStringLiteral("compfind_dlg"), 200);
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        &found);
    Open();
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - 検索結果[%1/S]").arg(m_Dir->path()));
    QCOMPARE(Pane(1), QStringLiteral("検索パターン"));
    // The search runs beside the window, so the rows are awaited. Increases of 3000 and 1024 bytes
    // qualify, the limit being inclusive; added.txt and gone.txt lack a side and do not appear.
    QTRY_COMPARE_WITH_TIMEOUT(List()->GetItemCount(), 2, 10000);
    // The window is shown empty first and asks afterwards; the clock was started before Open(), so
    // the delay is measured from the user's point of view.
    QVERIFY(askedAfter >= 300);
    // Before the first search the count pane keeps its title; then the count.
    QCOMPARE(countPaneBefore, QStringLiteral("選択数"));
    // The count changes a moment after the rows do, hence another wait instead of a plain
    // comparison.
    QTRY_COMPARE(Pane(2), QStringLiteral("0"));
    // 1024 bytes more are 1 KB; 0 and 2900 fewer are no increase.
    QCOMPARE(List()->DisplayMode(), int(CFIND_SHOW_BOTH));
    QCOMPARE(Cell(List(), 0, COL_CFIND_NAME), QStringLiteral("big.bin"));
    QCOMPARE(Cell(List(), 1, COL_CFIND_NAME), QStringLiteral("near.dat"));
    QTRY_COMPARE(Pane(1), QStringLiteral("1KB以上サイズが増加したファイル"));
    // The criterion, its number and its unit are written back to the settings as they were
    // entered, ready for the next search.
    QCOMPARE(m_Ini->m_CompFindCommand, int(COMPFIND_SIZE_INCREASED));
    QCOMPARE(m_Ini->m_CompFindFromSize, QStringLiteral("1"));
    QCOMPARE(m_Ini->m_CompFindUnitFromSize, int(SIZEUNIT_KB));
    // Two lines, the source's above; the size grew: the increase colour on both.
    QCOMPARE(Cell(List(), 0, COL_CFIND_SIZE), QStringLiteral("5,000\n2,000"));
    // Row 0 is big.bin, 5000 against 2000. The line feed in the text above is just the test's way
    // of reading the two lines drawn in the cell.
    const CCompFindInfoView::CellLines size = List()->GetCellLines(0, COL_CFIND_SIZE);
    QVERIFY(size.twoLines);
    QCOMPARE(size.color, List()->m_ColInc);
    QVERIFY(!List()->GetCellLines(0, COL_CFIND_MODIFIED).color.isValid()); // same time
    QCOMPARE(List()->visualRect(List()->model()->index(0, 0)).height(),
             int(CCompFindInfoView::kTwoLineHeight));
    // The tooltip gives the difference of the sides, 5000 - 2000; a column that is no quantity has
    // none.
    QCOMPARE(List()->GetToolTipText(0, COL_CFIND_SIZE), QStringLiteral("3,000 Bytes"));
    QVERIFY(List()->GetToolTipText(0, COL_CFIND_NAME).isEmpty());
    // The panes: nothing selected, then the difference of the selection.
    QCOMPARE(Pane(3), QStringLiteral("サイズ/差分"));
    SelectRows(List(), {0, 1});
    QTRY_COMPARE(Pane(2), QStringLiteral("2"));
    // The differences of the selected rows are added up: 3000 for big.bin and 1024 for near.dat.
    QCOMPARE(Pane(3), QStringLiteral("+4,024 Bytes"));
    // The size unit retitles the columns.
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_SIZE_KB));
    QCOMPARE(List()->model()->headerData(List()->FindColumnById(COL_CFIND_SIZE), Qt::Horizontal).toString(),
             QStringLiteral("ｻｲｽﾞ(KB)"));
    testshot::SaveShot(m_Frame, QStringLiteral("compfind_both"), 200);
    // Closing stores the sort, unit and placement.
    m_Frame->close();
    QCOMPARE(m_Ini->m_SizeDispCompFind, int(SIZEDISP_KB));
    QVERIFY(m_Ini->m_HasCompFindPos);
}

void TestCompFind::addedFilesShowTheSourceOnOneLine() {
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) {
        Choose(dlg, COMPFIND_ADDED);
        FindControl<QPushButton>(dlg, IDOK)->click();
    });
    Open();
    // Only added.txt has a source without a target.
    QTRY_COMPARE_WITH_TIMEOUT(List()->GetItemCount(), 1, 10000);
    QCOMPARE(List()->DisplayMode(), int(CFIND_SHOW_SOURCE));
    QCOMPARE(Cell(List(), 0, COL_CFIND_SIZE), QStringLiteral("300"));
    QCOMPARE(Cell(List(), 0, COL_CFIND_FOLDER), QStringLiteral("%1/S").arg(m_Dir->path()));
    // With one side to show, the row keeps the ordinary height instead of the two-line one.
    QVERIFY(List()->visualRect(List()->model()->index(0, 0)).height() <
            int(CCompFindInfoView::kTwoLineHeight));
    // A single side has no difference, so the tooltip is empty and the size pane below shows the
    // plain 300 without a sign.
    QVERIFY(List()->GetToolTipText(0, COL_CFIND_SIZE).isEmpty());
    QCOMPARE(Pane(1), QStringLiteral("追加されたファイル"));
    SelectRows(List(), {0});
    QTRY_COMPARE(Pane(3), QStringLiteral("300 Bytes"));
    testshot::SaveShot(m_Frame, QStringLiteral("compfind_added"), 200);
    // A second search, cancelled, leaves the list as it was.
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) { FindControl<QPushButton>(dlg, IDCANCEL)->click(); });
    // The command opens a new find dialog, which the handler armed above cancels. Waiting until
    // Dialog() is null makes sure it is gone before the list is checked.
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_FIND));
    QTRY_VERIFY(!List()->Dialog());
    QCOMPARE(List()->GetItemCount(), 1);
    QCOMPARE(Pane(1), QStringLiteral("追加されたファイル"));
}

void TestCompFind::nothingFoundKeepsTheDialogAndThresholdsAreNormalised() {
    // An unknown criterion in the settings must not select anything, so all the radio buttons are
    // checked to be off.
    m_Ini->m_CompFindCommand = 42; // no radio on
    // Text that is no number; the edit replaces it with 1 when it loses the focus.
    m_Ini->m_FromSize3 = QStringLiteral("abc");
    bool checked = false;
    SeenBox box;
    WhenModal<CCompFindDlg>([&](CCompFindDlg* dlg) {
        for (int c = 0; c < COMPFIND_COUNT; ++c)
            QVERIFY(!FindControl<QRadioButton>(dlg, CCompFindDlg::IDC_FIRST_CRITERION + c)->isChecked());
        Choose(dlg, COMPFIND_SIZE_CHANGED);
        QLineEdit* edit = FindControl<QLineEdit>(dlg, CCompFindDlg::IDC_SIZE_CHANGED);
        // The edit has to own the focus before it can lose it, and the focus arrives through the
        // event loop; without the wait, moving on would trigger no normalising.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        FindControl<QPushButton>(dlg, IDOK)->setFocus();
        QTRY_COMPARE(edit->text(), QStringLiteral("1"));
        // 2048 MB is far more than the largest difference in the data, 3000 bytes, so the search
        // is sure to find nothing.
        edit->setText(QStringLiteral("2048"));
        FindControl<QComboBox>(dlg, CCompFindDlg::IDC_UNIT_CHANGED)->setCurrentIndex(SIZEUNIT_MB);
        // The message box blocks in its own loop, so its answer is prepared before the click that
        // leads to it.
        AnswerNextBox(&box);
        FindControl<QPushButton>(dlg, IDOK)->click();
        QTRY_VERIFY(box.found);
        // Still open, its inputs on again.
        QTRY_VERIFY(FindControl<QPushButton>(dlg, IDOK)->isEnabled());
        QVERIFY(dlg->isVisible());
        QVERIFY(edit->isEnabled());
        // A failed check inside the lambda leaves the lambda, not the test. The flag is set after
        // the last check, so the wait below fails if any of them did.
        checked = true;
        FindControl<QPushButton>(dlg, IDCANCEL)->click();
    });
    Open();
    QTRY_VERIFY_WITH_TIMEOUT(checked, 10000);
    QCOMPARE(box.text, QStringLiteral("対象ファイルは見つかりませんでした。"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QTRY_VERIFY(!List()->Dialog());
    QCOMPARE(List()->GetItemCount(), 0);
    // The threshold is kept although the search found nothing and the dialog was then cancelled.
    QCOMPARE(m_Ini->m_FromSize3, QStringLiteral("2048"));
    QCOMPARE(m_Ini->m_UnitFromSize3, int(SIZEUNIT_MB));
}

void TestCompFind::rowCommandsAndToolsOfAnOpenedComparison() {
    // The tools are held in three lists that belong together by index, so each needs an entry for
    // the first tool to be complete.
    m_Ini->m_ToolTitle = {QStringLiteral("ツール")};
    m_Ini->m_ToolCommand = {QStringLiteral("/bin/true")};
    m_Ini->m_ToolOption = {QString()};
    // The dialog is dismissed unused, since this test puts its own rows into the list.
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) { FindControl<QPushButton>(dlg, IDCANCEL)->click(); });
    Open();
    QTRY_VERIFY(!List()->Dialog());
    List()->ShowResults({Pair("gone.txt"), Pair("added.txt")}, CFIND_SHOW_BOTH);
    CCommandRouter* router = m_Frame->Router();
    List()->setFocus();
    // Type-ahead ignores case and wraps to the first row.
    QCOMPARE(List()->OnFindItem(QStringLiteral("GO"), 1), 1);
    QCOMPARE(List()->OnFindItem(QStringLiteral("ad"), 1), 0);
    QCOMPARE(List()->OnFindItem(QStringLiteral("zz"), 0), -1);
    const int gone = List()->OnFindItem(QStringLiteral("gone"), 0);
    SelectRows(List(), {gone});
    // The state of the commands is worked out again on request; without it the checks below could
    // see the state from before the selection.
    router->RequestUpdate();
    // A deleted file alone: no source path to copy, no tool to run.
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_COPY_FULL_PATH_SOURCE));
    QVERIFY(router->IsCommandEnabled(ID_EDIT_COPY_FULL_PATH_TARGET));
    QVERIFY(!router->IsCommandEnabled(ID_EXTTOOL_FIRST));
    QVERIFY(!router->IsCommandEnabled(ID_TOOL_EXPLORER_SOURCE));
    QVERIFY(router->IsCommandEnabled(ID_TOOL_EXPLORER_TARGET));
    // A known text goes in first, so that an earlier copy of the same path cannot make the check
    // pass.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(router->Execute(ID_EDIT_COPY_FULL_PATH_TARGET));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("%1/S/gone.txt").arg(m_Dir->path()));
    // The toolbar's copy of the full path takes the side there is.
    QApplication::clipboard()->clear();
    QVERIFY(router->Execute(ID_EDIT_COPY_FULL_PATH));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("%1/S/gone.txt").arg(m_Dir->path()));
    // Opening a deleted file whose path is gone says so.
    SeenBox box;
    AnswerNextBox(&box);
    QVERIFY(router->Execute(ID_ITEM_OPEN));
    QTRY_VERIFY(box.found);
    QCOMPARE(box.text,
             QStringLiteral("指定されたファイル(%1/S/gone.txt)が存在しません。").arg(m_Dir->path()));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // Both rows: the tools run for the added file, except in an opened comparison.
    SelectRows(List(), {0, 1});
    router->RequestUpdate();
    QVERIFY(router->IsCommandEnabled(ID_EXTTOOL_FIRST));
    // The same selection with another mode: the tool command goes off because of the mode and not
    // because of the rows.
    m_Host.m_Mode = MODE_COMPARE_RESULT;
    router->RequestUpdate();
    QVERIFY(!router->IsCommandEnabled(ID_EXTTOOL_FIRST));
    // Show in the main window: the pair goes to the frame.
    SelectRows(List(), {0});
    QVERIFY(router->Execute(ID_ITEM_SHOW_IN_MAIN));
    QCOMPARE(m_Host.m_ShownPairs.size(), size_t(1));
    // The very pair of the selected row is handed over, compared by address.
    QCOMPARE(m_Host.m_ShownPairs[0], List()->Rows()[0]);
    // 設定... of its tools opens the file tools' page of the main frame.
    m_Host.m_ToolSettingsShown.clear();
    QVERIFY(router->IsCommandEnabled(ID_EXTTOOL_FILE_SETUP));
    QVERIFY(router->Execute(ID_EXTTOOL_FILE_SETUP));
    // The host notes one flag for each request; false is the value for the file tools.
    QCOMPARE(m_Host.m_ToolSettingsShown, std::vector<bool>{false});
}

void TestCompFind::thePropertyDialogOfAPair() {
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) { FindControl<QPushButton>(dlg, IDCANCEL)->click(); });
    Open();
    QTRY_VERIFY(!List()->Dialog());
    // A pair whose size fell, so that the difference column has to show a minus sign.
    List()->ShowResults({Pair("shrunk.log")}, CFIND_SHOW_BOTH);
    List()->setFocus();
    SelectRows(List(), {0});
    QStringList rows;
    QString copied;
    QString caption;
    bool found = false;
    WhenModal<CCompPropertyFolderDlg>(
        [&](CCompPropertyFolderDlg* dlg) {
            caption = dlg->windowTitle();
            QTreeWidget* table = dlg->List();
            QCOMPARE(table->topLevelItemCount(), 6);
            QCOMPARE(table->topLevelItem(0)->text(0), QStringLiteral("ｻｲｽﾞ"));
            FindControl<QComboBox>(dlg, CCompPropertyFolderDlg::IDC_UNIT)->setCurrentIndex(SIZEDISP_KB);
            QCOMPARE(table->topLevelItem(0)->text(0), QStringLiteral("ｻｲｽﾞ(KB)"));
            // (100 - 3000) / 1024 is -2.832, shown with two decimals.
            QCOMPARE(table->topLevelItem(0)->text(3), QStringLiteral("-2.83"));
            QCOMPARE(table->topLevelItem(2)->text(3), QStringLiteral("変化なし"));
            testshot::SaveShot(dlg, QStringLiteral("compfind_property"), 200);
            FindControl<QPushButton>(dlg, CCompPropertyFolderDlg::IDC_COPY)->click();
            copied = QApplication::clipboard()->text();
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        &found);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PROPERTIES));
    QTRY_VERIFY(found);
    QCOMPARE(caption, QStringLiteral("shrunk.logのプロパティ"));
    // One heading line and the six rows of the table, each ended by a line feed.
    QCOMPARE(copied.count(u'\n'), 7);
    // The copy follows the unit chosen in the dialog: 100 / 1024 rounds to 0.10 and 3000 / 1024 to
    // 2.93. Columns are separated by tabs.
    QVERIFY(copied.startsWith(QStringLiteral("項目\t比較元\t比較先\t差\nｻｲｽﾞ(KB)\t0.10\t2.93\t-2.83\n")));
}

void TestCompFind::closingStopsTheSearchFirst() {
    // Set on the search thread and read on the window's thread, hence atomic. It tells the test
    // that the search has really begun.
    std::atomic<bool> held{false};
    bool closed = false;
    WhenModal<CCompFindDlg>([&](CCompFindDlg* dlg) {
        // The search waits for its cancel before it reads a pair.
        dlg->Worker().SetStartProbe([&held](const std::atomic<bool>& cancel) {
            held = true;
            while (!cancel.load())
                QThread::msleep(1);
        });
        Choose(dlg, COMPFIND_ADDED);
        FindControl<QPushButton>(dlg, IDOK)->click();
        QTRY_VERIFY(held.load());
        QVERIFY(m_Frame->IsBusy());
        QVERIFY(List()->IsWorking());
        // What the main frame does before the comparison goes: the worker
        // has ended when close returns.
        m_Frame->close();
        // The dialog is still there after the window's close() has returned, because this code
        // runs inside the dialog's own event loop.
        QVERIFY(!dlg->IsSearching());
        QVERIFY(!dlg->Worker().IsRunning());
        closed = true;
    });
    Open();
    QTRY_VERIFY(closed);
    // The window is deleted later from the event loop; the QPointer turns null when that has
    // happened.
    QTRY_VERIFY(!m_Frame);
    // The comparison can go now: nothing reads it any more.
    m_Pairs.reset();
}

void TestCompFind::theSavedComparisonsDialog() {
    // Three saved comparisons: two of the same source path.
    const QString history = m_Dir->path() + QStringLiteral("/home/history");
    QVERIFY(QDir().mkpath(history));
    m_Ini->m_SavePath = history;
    // The root borrows the pair tree that m_Pairs owns. The pointer is cleared again after saving,
    // so that the tree keeps a single owner.
    CCompareItemRoot root(m_Source->m_RootFolder, m_Target->m_RootFolder);
    root.m_RootFolder = m_Pairs.get();
    // Saving returns the file name without its extension, or an empty string on failure; the paths
    // below add .cmp themselves.
    QString first = compare::SaveComparisonToFolder(root, QStringLiteral("一回目"), history, 1704844800);
    QString second = compare::SaveComparisonToFolder(root, QStringLiteral("二回目"), history, 1704931200);
    root.m_RootFolder = nullptr;
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // The copy carries the same comment as the first comparison, so that comment alone no longer
    // identifies a file; the deletion below also looks at the path.
    QVERIFY(QFile::copy(history + u'/' + first + QStringLiteral(".cmp"),
                        history + QStringLiteral("/ABCDEFGHIJKLMN.cmp"))); // a title that is no date
    bool found = false;
    WhenModal<CFileCompOpenDlg>(
        [&](CFileCompOpenDlg* dlg) {
            // The saved files are read in the background, so the model is not looked at before
            // loading has ended.
            QTRY_VERIFY(dlg->IsLoaded());
            CFileCompOpenModel* model = dlg->Model();
            // The entries are grouped by source path, and all three files have the same one.
            QCOMPARE(model->GroupCount(), 1);
            QCOMPARE(model->GroupText(0), QStringLiteral("%1/S").arg(m_Dir->path()));
            std::vector<CCompOpenData*> entries = model->EntriesInOrder();
            QCOMPARE(entries.size(), size_t(3));
            // Opening needs a selected row and deleting a checked one; at first there is neither.
            QVERIFY(!FindControl<QPushButton>(dlg, IDOK)->isEnabled());
            QVERIFY(!FindControl<QPushButton>(dlg, CFileCompOpenDlg::IDC_DELETE)->isEnabled());
            // Found by its comment, since this test does not rely on the order of the entries.
            CCompOpenData* entry = nullptr;
            for (CCompOpenData* e : entries)
                if (e->m_Comment == QStringLiteral("二回目"))
                    entry = e;
            QVERIFY(entry);
            QCOMPARE(model->data(model->IndexOf(entry, CFileCompOpenModel::COL_TARGET)).toString(),
                     QStringLiteral("%1/S").arg(m_Dir->path()));
            dlg->List()->selectionModel()->select(model->IndexOf(entry), QItemSelectionModel::ClearAndSelect |
                                                                             QItemSelectionModel::Rows);
            QVERIFY(FindControl<QPushButton>(dlg, IDOK)->isEnabled());
            // At its first size every column shows, the date and the comment whole.
            QCOMPARE(
                savedlistdlg::CutColumns(*dlg, CFileCompOpenModel::COL_DATE, CFileCompOpenModel::COL_COMMENT),
                QString());
            testshot::SaveShot(dlg, QStringLiteral("compfind_open_dlg"), 200);
            // The comment rewritten in the file.
            bool edited = false;
            // A dialog over a dialog: the handler for the inner one is armed before the button
            // that opens it is clicked.
            WhenModal<CCommentEditDlg>(
                [](CCommentEditDlg* edit) {
                    FindControl<QLineEdit>(edit, CCommentEditDlg::IDC_COMMENT)
                        ->setText(QStringLiteral("変えた"));
                    FindControl<QPushButton>(edit, IDOK)->click();
                },
                &edited);
            FindControl<QPushButton>(dlg, CFileCompOpenDlg::IDC_EDIT_COMMENT)->click();
            QTRY_VERIFY(edited);
            QCOMPARE(entry->m_Comment, QStringLiteral("変えた"));
            // Read again from the file into a new object, which shows that the change reached the
            // disk and not just the entry in memory.
            CCompOpenData reread;
            QVERIFY(compare::ReadCompOpenData(entry->m_FilePath, reread));
            QCOMPARE(reread.m_Comment, QStringLiteral("変えた"));
            // The first one checked and deleted after the question.
            for (CCompOpenData* e : model->EntriesInOrder())
                if (e->m_Comment == QStringLiteral("一回目") &&
                    !e->m_FilePath.contains(QStringLiteral("ABC")))
                    model->SetChecked(e, true);
            QVERIFY(FindControl<QPushButton>(dlg, CFileCompOpenDlg::IDC_DELETE)->isEnabled());
            SeenBox ask;
            // The deletion asks first, so the answer is prepared before the click. Yes is given
            // explicitly, as the files go for good.
            AnswerNextBox(&ask, QMessageBox::Yes);
            FindControl<QPushButton>(dlg, CFileCompOpenDlg::IDC_DELETE)->click();
            QTRY_VERIFY(ask.found);
            QCOMPARE(ask.text, QStringLiteral("本当に削除しますか？\n[%1/%2.cmp]を完全に削除します。"
                                              "元に戻すことはできません。")
                                   .arg(history, first));
            // Three entries less the deleted one. The pointer in entry is used again below, so
            // entries that stay must survive the deletion of another.
            QCOMPARE(model->EntriesInOrder().size(), size_t(2));
            FindControl<QPushButton>(dlg, IDOK)->click();
            // The chosen path is left in a member of the dialog, where the caller reads it after
            // exec() has returned.
            QCOMPARE(dlg->m_FilePath, entry->m_FilePath);
        },
        &found);
    CFileCompOpenDlg dlg(nullptr, m_Ini.get());
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QVERIFY(found);
    QVERIFY(!QFile::exists(history + u'/' + first + QStringLiteral(".cmp")));
    QVERIFY(QFile::exists(history + u'/' + second + QStringLiteral(".cmp")));
    // Closing the dialog stores its size in the settings.
    QVERIFY(m_Ini->m_CompOpenDlgWidth > 0);
}

void TestCompFind::headerClicksSortTheRowsWithinTheirGroups() {
    // Two comparisons of <tmp>/A and one of <tmp>/S: two groups.
    const QString history = m_Dir->path() + QStringLiteral("/home/history");
    QVERIFY(QDir().mkpath(history));
    m_Ini->m_SavePath = history;
    // No column is stored as sorted, so the header starts without an arrow and the dialog shows
    // its own initial order.
    m_Ini->m_CompOpenDlgSortColumn = -1; // no arrow yet
    CCompareItemRoot root(m_Source->m_RootFolder, m_Target->m_RootFolder);
    root.m_RootFolder = m_Pairs.get();
    QVERIFY(!compare::SaveComparisonToFolder(root, QStringLiteral("s"), history, 1704844800).isEmpty());
    root.m_RootFolder = nullptr;
    const QString otherTop = m_Dir->path() + QStringLiteral("/A");
    QVERIFY(QDir().mkpath(otherTop));
    // These trees are local, so the pairs made from them are owned by a local declared later,
    // which is destroyed before them.
    CItemRoot a(otherTop.toStdString()), b(otherTop.toStdString());
    testtree::AddFile(a.m_RootFolder, "one.txt", 10, {.cluster = 4096, .times = testtree::AllTimes(kT)});
    testtree::AddFile(b.m_RootFolder, "one.txt", 20, {.cluster = 4096, .times = testtree::AllTimes(kT)});
    CCompareContext context;
    CCompareItemFolder* pairs = nullptr;
    QVERIFY(CompareFolderTree(nullptr, pairs, a.m_RootFolder, b.m_RootFolder, context));
    std::unique_ptr<CCompareItemFolder> owned(pairs);
    CCompareItemRoot other(a.m_RootFolder, b.m_RootFolder);
    other.m_RootFolder = pairs;
    // Two comparisons of the same folder differ in comment and in the last argument, which is
    // larger for alpha; this decides their order when the sorted column is equal.
    QVERIFY(!compare::SaveComparisonToFolder(other, QStringLiteral("beta"), history, 1704844800).isEmpty());
    QVERIFY(!compare::SaveComparisonToFolder(other, QStringLiteral("alpha"), history, 1704931200).isEmpty());
    other.m_RootFolder = nullptr;

    CFileCompOpenDlg dlg(nullptr, m_Ini.get());
    dlg.show();
    QTRY_VERIFY(dlg.IsLoaded());
    CFileCompOpenModel* model = dlg.Model();
    QHeaderView* header = dlg.List()->header();
    auto groups = [&] { return QStringList{model->GroupText(0), model->GroupText(1)}; };
    // Reads the first group, the one of /A, which holds the two comparisons that can change
    // places; the other group has a single row.
    auto comments = [&] {
        QStringList out;
        for (int r = 0; r < model->rowCount(model->index(0, 0)); ++r)
            out << model->data(model->index(r, CFileCompOpenModel::COL_COMMENT, model->index(0, 0)))
                       .toString();
        return out;
    };
    const QStringList byText{otherTop, m_Dir->path() + QStringLiteral("/S")};
    QCOMPARE(model->GroupCount(), 2);
    QCOMPARE(groups(), byText);
    for (int c = 0; c < CFileCompOpenModel::COL_COUNT; ++c)
        QCOMPARE(GetHeaderSortArrow(header, c), 0);

    // Emits the header's own signal in place of a mouse click. The first click on a column sorts
    // ascending and the second on the same column descending, as the two results show.
    emit header->sectionClicked(CFileCompOpenModel::COL_COMMENT);
    QCOMPARE(comments(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    emit header->sectionClicked(CFileCompOpenModel::COL_COMMENT);
    QCOMPARE(comments(), (QStringList{QStringLiteral("beta"), QStringLiteral("alpha")}));
    // The source path descending: the rows move within their groups, the
    // groups keep their places.
    emit header->sectionClicked(CFileCompOpenModel::COL_SOURCE);
    emit header->sectionClicked(CFileCompOpenModel::COL_SOURCE);
    QCOMPARE(GetHeaderSortArrow(header, CFileCompOpenModel::COL_SOURCE), int(HDF_SORTDOWN));
    QCOMPARE(groups(), byText);
    // Equal source paths: newest first.
    QCOMPARE(comments(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    // The sort is stored even when the dialog is left without opening anything; 0 stands for
    // descending here.
    dlg.reject();
    QCOMPARE(m_Ini->m_CompOpenDlgSortColumn, int(CFileCompOpenModel::COL_SOURCE));
    QCOMPARE(m_Ini->m_CompOpenDlgSortAsc, 0);
}

// 表示項目の設定 of the header's menu opens the window's chooser of the
// file columns; a column it hides leaves the header.
void TestCompFind::theHeaderMenuChoosesTheColumns() {
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) { FindControl<QPushButton>(dlg, IDCANCEL)->click(); });
    Open();
    QTRY_VERIFY(!List()->Dialog());
    // The column has to be there to begin with, or its absence at the end would prove nothing.
    QVERIFY(List()->FindColumnById(COL_CFIND_FOLDER) >= 0);
    const int shown = List()->header()->count();
    bool menuFound = false, chooserFound = false;
    int mode = -1;
    QString title;
    // The menu blocks while it is open, so its handler is armed first. It triggers the entry by
    // its text and then closes the menu.
    WhenPopupMenu(
        [](QMenu* menu) {
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("表示項目の設定"))
                    a->trigger();
            menu->close();
        },
        &menuFound);
    WhenModal<CColumnEditDlg>(
        [&](CColumnEditDlg* dlg) {
            mode = dlg->m_Mode;
            title = dlg->windowTitle();
            for (int i = 0; i < dlg->List()->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = dlg->List()->topLevelItem(i);
                // Each line of the chooser carries its column id as data, so the right one is
                // found whatever its place or caption.
                if (item->data(0, Qt::UserRole).toInt() == COL_CFIND_FOLDER)
                    item->setCheckState(0, Qt::Unchecked);
            }
            dlg->accept();
        },
        &chooserFound);
    // Sends the signal a right click on the header would cause; the position just has to lie on
    // the header.
    emit List()->header()->customContextMenuRequested(QPoint(10, 5));
    QTRY_VERIFY(chooserFound);
    QVERIFY(menuFound);
    QCOMPARE(mode, int(COLSET_COMP_FIND));
    QCOMPARE(title, QStringLiteral("ファイル表示項目"));
    // Exactly one column fewer, so hiding the folder column took no other with it.
    QTRY_COMPARE(List()->header()->count(), shown - 1);
    QCOMPARE(List()->FindColumnById(COL_CFIND_FOLDER), -1);
}

// The comparison colours mark unselected rows only: a selected row draws
// both sides in the selection's text colour.
void TestCompFind::selectedRowsUseTheHighlightText() {
    // Both colours are the same, so one test for green covers the increase of big.bin and the
    // decrease of shrunk.log.
    m_Ini->m_ColCompInc = m_Ini->m_ColCompDec = 0x00FF00; // pure green, far from every row colour
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) { FindControl<QPushButton>(dlg, IDCANCEL)->click(); });
    Open();
    QTRY_VERIFY(!List()->Dialog());
    List()->ShowResults({Pair("big.bin"), Pair("shrunk.log")}, CFIND_SHOW_BOTH);
    List()->setFocus();
    // Counts the pure green pixels in the size cell of a row, which shows what is really painted
    // and not just what the model reports.
    auto greenIn = [&](int row) {
        const QModelIndex cell = List()->model()->index(row, List()->FindColumnById(COL_CFIND_SIZE));
        return cellpixels::Count(List(), cell, cellpixels::IsPureGreen);
    };
    // Both rows must show green while unselected; otherwise the count of 0 further down could come
    // from colours that were never drawn.
    QVERIFY(greenIn(0) > 0 && greenIn(1) > 0);
    SelectRows(List(), {1});
    // Lets the selection change be handled before the pixels are counted again.
    QCoreApplication::processEvents();
    QVERIFY(greenIn(0) > 0);
    QCOMPARE(greenIn(1), 0);
}

// The folder column, at its stock width, fits the folders of the first
// results (cut in the middle where it still must); one the user sized stays.
void TestCompFind::firstResultsFitTheFolderColumn() {
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) { FindControl<QPushButton>(dlg, IDCANCEL)->click(); });
    Open();
    QTRY_VERIFY(!List()->Dialog());
    const int folder = List()->FindColumnById(COL_CFIND_FOLDER);
    QCOMPARE(List()->header()->sectionSize(folder), 100);
    List()->ShowResults({Pair("big.bin"), Pair("near.dat")}, CFIND_SHOW_BOTH);
    // The cell holds a line for each side; the first one, the source's folder, is enough because
    // both sides have the same path.
    const QString path = Cell(List(), 0, COL_CFIND_FOLDER).section(u'\n', 0, 0);
    QCOMPARE(path, m_Dir->path() + QStringLiteral("/S"));
    // Measured with the font and the device of the list, so the result fits the screen's
    // resolution, plus 4 pixels of margin.
    const int needed =
        CPercentBarDelegate::TextWidth(QFontMetricsF(List()->font(), List()->viewport()), path) + 4;
    QVERIFY2(List()->header()->sectionSize(folder) >= needed, qPrintable(path));
    // The fitted width is also written to the settings, so they agree with what the header shows.
    QCOMPARE(m_Ini->m_CompFindInfoColumnInfo.m_Width[COL_CFIND_FOLDER],
             List()->header()->sectionSize(folder));
    // Resizing takes the column away from its stock width, which is how a width chosen by the user
    // is recognised; the next results must leave it at 120.
    List()->header()->resizeSection(folder, 120);
    List()->ShowResults({Pair("big.bin")}, CFIND_SHOW_BOTH);
    QCOMPARE(List()->header()->sectionSize(folder), 120);
}

// Creates the application object and runs the private slots, with init() and cleanup() around each
// test. The moc file is included here because the class with Q_OBJECT is defined in this source
// and not in a header.
QTEST_MAIN(TestCompFind)
#include "tst_CompFind.moc"
