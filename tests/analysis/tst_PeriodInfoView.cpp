// The size-by-period window over a tree built in memory, with its real unit
// dialog: the dialog's controls and what OK stores (Cancel stores nothing,
// also when the window closes); the rows of each unit and time stamp with
// their counts, sizes and shares; the lower list following the focused row
// (the same row not rebuilt, a new unit emptying it); Enter handing the lower
// list the focus; type-ahead and copy; deleted files leaving the rows; both
// spreadsheet exports. Pictures of the dialog and the window when
// VELMORAK_SHOTS is set.
#include "analysis/PeriodGrouping.h"
#include "analysis/ui/PeriodDlg.h"
#include "analysis/ui/PeriodInfoFrame.h"
#include "analysis/ui/PeriodInfoView.h"
#include "analysis/ui/PeriodInfoViewD.h"
#include "framework/CommandRouter.h"
#include "model/ColumnIds.h"
#include "model/ColumnInfo.h"
#include "model/IniData.h"
#include "model/ItemPeriod.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/Screenshot.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"
#include "views/InfoStatusBar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using listfixture::Cell;
using listfixture::Column;
using listfixture::SelectRows;

namespace {

// What the unit dialog showed when it came up.
struct SeenUnitDlg {
    bool found = false;
    QString title;
    QStringList radios; // checked one marked with "*"
    QStringList targets;
    int target = -1;
    bool fixedFrame = false;
};

// Answers the next unit dialog: unit radio (1101 ..) and target index, OK;
// or Cancel when radio is 0.
void AnswerUnitDlg(SeenUnitDlg* seen, int radio, int target) {
    dialogdriver::WhenModal<CPeriodDlg>(
        [seen, radio, target](CPeriodDlg* dlg) {
            seen->title = dlg->windowTitle();
            seen->fixedFrame = dialogdriver::HasFixedDialogFrame(dlg);
            for (int id : {CPeriodDlg::IDC_BY_DAY, CPeriodDlg::IDC_BY_MONTH, CPeriodDlg::IDC_BY_YEAR}) {
                auto* b = dlg->findChild<QRadioButton*>(QStringLiteral("id%1").arg(id));
                seen->radios << (b ? b->text() + (b->isChecked() ? QStringLiteral("*") : QString())
                                   : QString());
            }
            auto* combo = dlg->findChild<QComboBox*>(QStringLiteral("id%1").arg(CPeriodDlg::IDC_TARGET));
            for (int i = 0; combo && i < combo->count(); ++i)
                seen->targets << combo->itemText(i);
            seen->target = combo ? combo->currentIndex() : -1;
            testshot::SaveShot(dlg, QStringLiteral("period_dlg"));
            if (radio == 0) {
                dlg->reject();
                return;
            }
            dlg->findChild<QRadioButton*>(QStringLiteral("id%1").arg(radio))->setChecked(true);
            combo->setCurrentIndex(target);
            dlg->accept();
        },
        &seen->found);
}

} // namespace

class TestPeriodInfoView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogChoosesAndStores();
    void cancelStoresNothing();
    void rowsOfEachUnitAndStamp();
    void lowerListFollowsTheFocusedRow();
    void typeAheadCopyAndDeletes();
    void undatedFilesAreNamedAndLast();
    void spreadsheetExports();

private:
    // A window for folder, its dialog answered (radio 0: cancelled).
    void Open(int radio, int target, SeenUnitDlg* seen = nullptr);
    CPeriodInfoView* Upper() const { return m_Frame->Upper(); }
    CPeriodInfoViewD* Lower() const { return m_Frame->Lower(); }

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CTestFrameHost m_Host;
    QPointer<CPeriodInfoFrame> m_Frame;
};

void TestPeriodInfoView::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestPeriodInfoView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_PeriodInfoSubDir = 1;
    m_Ini->m_PeriodInfoSortColumn = COL_PERIOD_PERIOD;
    m_Ini->m_PeriodInfoSortAsc = 1;
    m_Ini->m_PeriodInfoFileSortColumn = COL_FILEX_NAME;
    m_Ini->m_PeriodInfoFileSortAsc = 1;
    m_Ini->m_Type = 1;
    m_Ini->m_PeriodInfoDate = 2;
    SetIniData(m_Ini.get());
    // Modified in December 2013 on its first and last day and in January
    // 2014; created all on one day; never accessed (a null stamp).
    m_Root = std::make_unique<CItemRoot>("/nowhere/R");
    CItemFolder* top = m_Root->m_RootFolder;
    auto times = [](COleDateTime written) {
        return model::CFolderTimes{written, COleDateTime(2012, 3, 4, 5, 6, 7), COleDateTime::Null()};
    };
    testtree::AddFile(top, "first.txt", 1000, {.cluster = 4096, .times = times({2013, 12, 1, 0, 0, 0})});
    testtree::AddFile(top, "last.jpg", 3000, {.cluster = 4096, .times = times({2013, 12, 31, 23, 59, 59})});
    CItemFolder* sub = testtree::AddFolder(top, "sub");
    testtree::AddFile(sub, "next.bin", 6000, {.cluster = 4096, .times = times({2014, 1, 1, 0, 0, 0})});
    testtree::AddFile(sub, "same.log", 0, {.cluster = 4096, .times = times({2013, 12, 31, 8, 0, 0})});
    m_Host.m_Root = m_Root.get();
}

void TestPeriodInfoView::Open(int radio, int target, SeenUnitDlg* seen) {
    SeenUnitDlg local;
    SeenUnitDlg* s = seen ? seen : &local;
    m_Frame = new CPeriodInfoFrame(m_Ini.get(), &m_Host);
    m_Frame->resize(820, 480);
    AnswerUnitDlg(s, radio, target);
    m_Frame->ShowWindow();
    m_Frame->SetFolder(m_Root->m_RootFolder);
    QTRY_VERIFY(s->found);
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    Upper()->setFocus();
    QTRY_VERIFY(Upper()->hasFocus());
}

void TestPeriodInfoView::cleanup() {
    if (m_Frame)
        m_Frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

void TestPeriodInfoView::dialogChoosesAndStores() {
    // The dialog opens with [PeriodInfo] Type and Date: 月別, アクセス日時.
    SeenUnitDlg seen;
    Open(CPeriodDlg::IDC_BY_DAY, 0, &seen);
    QCOMPARE(seen.title, QStringLiteral("期間別サイズ"));
    QVERIFY(seen.fixedFrame);
    QCOMPARE(seen.radios, (QStringList{"日別", "月別*", "年別"}));
    QCOMPARE(seen.targets, (QStringList{"更新日時", "作成日時", "アクセス日時"}));
    QCOMPARE(seen.target, 2);
    // OK stores the choice at once and the lists are computed with it.
    QCOMPARE(m_Ini->m_Type, 0);
    QCOMPARE(m_Ini->m_PeriodInfoDate, 0);
    QCOMPARE(m_Frame->m_Unit, PERIODUNIT_DAY);
    QCOMPARE(m_Frame->m_TimeKind, 0);
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), (QStringList{"2013/12/01", "2013/12/31", "2014/01/01"}));
    m_Frame->Router()->UpdateActions();
    QVERIFY(m_Frame->Router()->Action(ID_FILE_PERIOD_DAY)->isChecked());
    QVERIFY(m_Frame->Router()->Action(ID_FILE_PERIOD_MODIFIED)->isChecked());
    // A hand-edited value out of range shows as 日別 and 更新日時.
    m_Frame->close();
    m_Ini->m_Type = 9;
    m_Ini->m_PeriodInfoDate = -1;
    SeenUnitDlg odd;
    Open(0, 0, &odd);
    QCOMPARE(odd.radios, (QStringList{"日別*", "月別", "年別"}));
    QCOMPARE(odd.target, 0);
}

void TestPeriodInfoView::cancelStoresNothing() {
    Open(0, 0);
    QCOMPARE(m_Frame->m_Unit, -1);
    QCOMPARE(Upper()->GetItemCount(), 0);
    QCOMPARE(Lower()->GetItemCount(), 0);
    m_Frame->Router()->UpdateActions();
    QVERIFY(!m_Frame->Router()->Action(ID_FILE_PERIOD_MONTH)->isChecked());
    // Closed like that, the window leaves the dialog's settings alone.
    m_Frame->close();
    QCOMPARE(m_Ini->m_Type, 1);
    QCOMPARE(m_Ini->m_PeriodInfoDate, 2);
    // 日別 fills the list with the time stamp [PeriodInfo] Date names: the
    // null stamps of last access, one row of the files without a date.
    Open(0, 0);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PERIOD_DAY));
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), QStringList{"(日付なし)"});
    QCOMPARE(Column(Upper(), COL_PERIOD_FILES), QStringList{"4"});
    // A window that showed something stores what it showed.
    m_Frame->close();
    QCOMPARE(m_Ini->m_Type, 0);
    QCOMPARE(m_Ini->m_PeriodInfoDate, 2);
}

void TestPeriodInfoView::rowsOfEachUnitAndStamp() {
    Open(CPeriodDlg::IDC_BY_MONTH, 0);
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), (QStringList{"2013/12", "2014/01"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_FILES), (QStringList{"3", "1"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_SIZE), (QStringList{"3.91 KB", "5.86 KB"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_DISKSIZE), (QStringList{"8.00 KB", "8.00 KB"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_PERCENT), (QStringList{"40.00 %", "60.00 %"}));
    CListCell icon;
    Upper()->GetCell(0, COL_PERIOD_PERIOD, icon);
    QVERIFY(!icon.icon.isNull());
    // Sorted by the column the user clicks, the selection kept.
    SelectRows(Upper(), {0}, 0);
    Upper()->header()->sectionClicked(Upper()->FindColumnById(COL_PERIOD_SIZE));
    const QStringList bySize = Column(Upper(), COL_PERIOD_PERIOD);
    QCOMPARE(bySize, Upper()->m_SortAscending ? (QStringList{"2013/12", "2014/01"})
                                              : (QStringList{"2014/01", "2013/12"}));
    Upper()->header()->sectionClicked(Upper()->FindColumnById(COL_PERIOD_SIZE));
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), (QStringList{bySize[1], bySize[0]}));
    QCOMPARE(Upper()->RowItem(Upper()->GetFocusedSelectedRow())->m_Period, QStringLiteral("2013/12"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(3), QStringLiteral("3.91 KB"));
    testshot::SaveShot(m_Frame, QStringLiteral("period_info_frame"), 50);

    // The year of creation; the own files only.
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PERIOD_CREATED));
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PERIOD_YEAR));
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), QStringList{"2012"});
    QCOMPARE(Column(Upper(), COL_PERIOD_PERCENT), QStringList{"100.00 %"});
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_SUBFOLDERS));
    QCOMPARE(Column(Upper(), COL_PERIOD_FILES), QStringList{"2"});
    // The toggle, the stamp and the unit are the window's: stored when it closes.
    m_Frame->close();
    QCOMPARE(m_Ini->m_PeriodInfoSubDir, 0);
    QCOMPARE(m_Ini->m_PeriodInfoDate, 1);
    QCOMPARE(m_Ini->m_Type, 2);
    QCOMPARE(m_Ini->m_PeriodInfoSortColumn, int(COL_PERIOD_SIZE));
}

void TestPeriodInfoView::lowerListFollowsTheFocusedRow() {
    Open(CPeriodDlg::IDC_BY_MONTH, 0);
    SelectRows(Upper(), {0}, 0);
    // The files of 2013/12: as many and as large as the row.
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), (QStringList{"first.txt", "last.jpg", "same.log"}));
    QCOMPARE(Lower()->m_TotalSize, Upper()->RowItem(0)->m_Size);
    QCOMPARE(Column(Lower(), COL_FILEX_PERCENT), (QStringList{"25.00 %", "75.00 %", "0.00 %"}));
    QCOMPARE(Lower()->ShownPeriod(), Upper()->RowItem(0));
    // The same row again: the lower list as it was.
    SelectRows(Lower(), {1}, 1);
    SelectRows(Upper(), {0}, 0);
    QCOMPARE(Lower()->GetSelectedCount(), 1);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(6), QStringLiteral("2.93 KB"));

    // Another unit: the lower list empties, and the next choice fills it
    // from the new keys.
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PERIOD_DAY));
    QCOMPARE(Lower()->GetItemCount(), 0);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(5), QStringLiteral("0"));
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), (QStringList{"2013/12/01", "2013/12/31", "2014/01/01"}));
    SelectRows(Upper(), {1}, 1);
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), (QStringList{"last.jpg", "same.log"}));
    QCOMPARE(Column(Lower(), COL_FILEX_FOLDER), (QStringList{"/nowhere/R", "/nowhere/R/sub"}));

    // Enter hands the lower list the focus with every file selected.
    QTest::keyClick(Upper(), Qt::Key_Return);
    QTRY_VERIFY(Lower()->hasFocus());
    QCOMPARE(Lower()->GetSelectedCount(), 2);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(5), QStringLiteral("2"));
    // A unit chosen in the lower list shows in both.
    m_Frame->Router()->SetActiveView(Lower());
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_SIZE_KB));
    QCOMPARE(Cell(Upper(), 1, COL_PERIOD_SIZE), QStringLiteral("2.93"));
    QCOMPARE(Cell(Lower(), 0, COL_FILEX_SIZE), QStringLiteral("2.93"));
    testshot::SaveShot(m_Frame, QStringLiteral("period_info_frame_files"), 50);
    m_Frame->close();
    QCOMPARE(m_Ini->m_SizeDispPeriod, 2);
}

void TestPeriodInfoView::typeAheadCopyAndDeletes() {
    Open(CPeriodDlg::IDC_BY_DAY, 0);
    // Typed text from the focused row on, wrapping to the top.
    SelectRows(Upper(), {2}, 2);
    Upper()->keyboardSearch(QStringLiteral("2013/1"));
    QCOMPARE(Upper()->GetFocusedRow(), 0);

    // Copy: with the header line and two rows, three lines ending in CR LF;
    // one row alone, one line without.
    QClipboard* clip = QApplication::clipboard();
    m_Ini->m_CopyHeader = 1;
    SelectRows(Upper(), {0, 2}, 0);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(clip->text(), QStringLiteral("期間\t%\tｻｲｽﾞ\tﾃﾞｨｽｸ上ｻｲｽﾞ\tﾌｧｲﾙ数\r\n"
                                          "2013/12/01\t10.00 %\t1000 Bytes\t4.00 KB\t1\r\n"
                                          "2014/01/01\t60.00 %\t5.86 KB\t8.00 KB\t1\r\n"));
    m_Ini->m_CopyHeader = 0;
    SelectRows(Upper(), {1}, 1);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(clip->text(), QStringLiteral("2013/12/31\t30.00 %\t2.93 KB\t4.00 KB\t2"));

    // Deleting one of the two files of a day keeps its row with one; the
    // only file of a day takes its row with it; the shares follow.
    CItemFile* last = m_Root->m_RootFolder->m_Files[1];
    CItemFile* first = m_Root->m_RootFolder->m_Files[0];
    m_Frame->RemoveFiles({last, first});
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), (QStringList{"2013/12/31", "2014/01/01"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_FILES), (QStringList{"1", "1"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_PERCENT), (QStringList{"0.00 %", "100.00 %"}));
    QCOMPARE(Upper()->RowItem(Upper()->GetFocusedSelectedRow())->m_Period, QStringLiteral("2013/12/31"));
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), QStringList{"same.log"});
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(3), QStringLiteral("0"));
}

// Files without a creation time (no birth time on many file systems) form the
// row "(日付なし)", after every year whichever way the dates are sorted; its
// files fill the lower list; the exports name it so too.
void TestPeriodInfoView::undatedFilesAreNamedAndLast() {
    const model::CFolderTimes noBirth{COleDateTime(2015, 1, 1, 0, 0, 0), COleDateTime::Null(),
                                      COleDateTime::Null()};
    testtree::AddFile(m_Root->m_RootFolder, "old.bin", 4000, {.cluster = 4096, .times = noBirth});
    testtree::AddFile(m_Root->m_RootFolder->m_Folders[0], "nobirth.dat", 2000, {.times = noBirth});
    m_Ini->m_PeriodInfoDate = 1;
    Open(CPeriodDlg::IDC_BY_YEAR, 1);
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), (QStringList{"2012", "(日付なし)"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_FILES), (QStringList{"4", "2"}));
    QCOMPARE(Column(Upper(), COL_PERIOD_PERCENT), (QStringList{"62.50 %", "37.50 %"}));
    Upper()->header()->sectionClicked(Upper()->FindColumnById(COL_PERIOD_PERIOD));
    QVERIFY(!Upper()->m_SortAscending);
    QCOMPARE(Column(Upper(), COL_PERIOD_PERIOD), (QStringList{"2012", "(日付なし)"}));
    SelectRows(Upper(), {1}, 1);
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), (QStringList{"nobirth.dat", "old.bin"}));
    QCOMPARE(Column(Lower(), COL_FILEX_CREATED), (QStringList{QString(), QString()}));
    testshot::SaveShot(m_Frame, QStringLiteral("period_info_undated"), 50);

    QTemporaryDir out;
    m_Ini->m_TEXTCODE = 4; // UTF-8 without a mark, CR LF
    for (CExportData& d : m_Ini->m_Option3TPeriod)
        d.m_Enable = d.m_Id <= 1;
    const QString path = out.filePath(QStringLiteral("period.csv"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox done;
    dialogdriver::AnswerNextFileDialog(&picker, path);
    QTimer::singleShot(0, [&done] { dialogdriver::AnswerNextBox(&done); });
    Upper()->setFocus();
    m_Frame->Router()->SetActiveView(Upper());
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_TEXT));
    QTRY_VERIFY(done.found);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("期間,%\r\n2012,62.50%\r\n(日付なし),37.50%\r\n"));
}

void TestPeriodInfoView::spreadsheetExports() {
    Open(CPeriodDlg::IDC_BY_MONTH, 0);
    QTemporaryDir out;
    for (CExportData& d : m_Ini->m_Option3Period)
        d.m_Enable = d.m_Id <= 1 || d.m_Id == 14;
    const QString upperPath = out.filePath(QStringLiteral("period.xlsx"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox open;
    dialogdriver::AnswerNextFileDialog(&picker, upperPath);
    QTimer::singleShot(0, [&open] { dialogdriver::AnswerNextBox(&open, QMessageBox::No); });
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(open.found);
    QCOMPARE(m_Ini->m_EXCELPERIOD, out.path() + u'/');
    xlsxtest::Book book = xlsxtest::ReadBook(platform::QStringToName(upperPath));
    QVERIFY(book.ok);
    QCOMPARE(book.sheets[0].name, QStringLiteral("期間別サイズ"));
    QCOMPARE(book.sheets[0].dimension, QStringLiteral("A1:C3"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A3"))->value, QStringLiteral("2014/01"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("B3"))->value.toDouble(), 0.6);

    // The lower list: its columns of the settings, none enabled first.
    SelectRows(Upper(), {0}, 0);
    Lower()->setFocus();
    m_Frame->Router()->SetActiveView(Lower());
    for (CExportData& d : m_Ini->m_Option3PeriodFile)
        d.m_Enable = 0;
    dialogdriver::SeenBox none;
    dialogdriver::AnswerNextBox(&none);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(none.found);
    QCOMPARE(none.text,
             QStringLiteral("出力する項目が未設定です。オプション(エクスポート)を設定してください。"));
    for (CExportData& d : m_Ini->m_Option3PeriodFile)
        d.m_Enable = d.m_Id == 0;
    const QString lowerPath = out.filePath(QStringLiteral("files.xlsx"));
    dialogdriver::SeenPicker lowerPicker;
    dialogdriver::SeenBox lowerOpen;
    dialogdriver::AnswerNextFileDialog(&lowerPicker, lowerPath);
    QTimer::singleShot(0, [&lowerOpen] { dialogdriver::AnswerNextBox(&lowerOpen, QMessageBox::No); });
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(lowerOpen.found);
    QCOMPARE(m_Ini->m_EXCELPERIODFILE, out.path() + u'/');
    book = xlsxtest::ReadBook(platform::QStringToName(lowerPath));
    QVERIFY(book.ok);
    QCOMPARE(book.sheets[0].name, QStringLiteral("期間（ファイル）"));
    QCOMPARE(book.sheets[0].dimension, QStringLiteral("A1:A4"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A4"))->value, QStringLiteral("same.log"));
}

QTEST_MAIN(TestPeriodInfoView)
#include "tst_PeriodInfoView.moc"
