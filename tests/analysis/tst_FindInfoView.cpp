// The find window and its criteria dialog over a tree built in memory: the
// empty window first and the dialog 350 ms later (a Cancel leaves it empty);
// the refusals of the inputs with their messages and focus, nothing stored;
// a search shown with its condition text and the conditions stored, the
// pattern history; nothing found keeping the dialog open; a search cancelled
// with or without files found; a cancelled second search leaving the first
// one's list; the quick range of today; the window closed while a search
// runs stopping the worker before anything else; the Excel export (pictures
// of the dialog and the window when VELMORAK_SHOTS is set).
#include "analysis/ui/FindDlg.h"
#include "analysis/ui/FindInfoFrame.h"
#include "analysis/ui/FindInfoView.h"
#include "framework/CommandRouter.h"
#include "framework/DateTimePicker.h"
#include "framework/DialogControls.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"
#include "views/InfoStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {

template <class W> W* Control(QDialog* dlg, int id) {
    W* w = FindControl<W>(dlg, id);
    if (!w)
        qWarning("no control %d", id);
    return w;
}

QLineEdit* PatternEdit(CFindDlg* dlg) {
    return Control<QComboBox>(dlg, CFindDlg::IDC_PATTERN)->lineEdit();
}

void SetSizes(CFindDlg* dlg, bool fromOn, const QString& from, int fromUnit, bool toOn, const QString& to,
              int toUnit) {
    Control<QCheckBox>(dlg, CFindDlg::IDC_CHECK_SIZE_FROM)->setChecked(fromOn);
    Control<QLineEdit>(dlg, CFindDlg::IDC_SIZE_FROM)->setText(from);
    Control<QComboBox>(dlg, CFindDlg::IDC_UNIT_FROM)->setCurrentIndex(fromUnit);
    Control<QCheckBox>(dlg, CFindDlg::IDC_CHECK_SIZE_TO)->setChecked(toOn);
    Control<QLineEdit>(dlg, CFindDlg::IDC_SIZE_TO)->setText(to);
    Control<QComboBox>(dlg, CFindDlg::IDC_UNIT_TO)->setCurrentIndex(toUnit);
}

// Whether the dialog's focus is on control id or inside it (a combo's edit).
bool HasFocusIn(QDialog* dlg, int id) {
    for (QWidget* w = dlg->focusWidget(); w && w != dlg; w = w->parentWidget())
        if (w->objectName() == ControlName(id))
            return true;
    return false;
}

void ClickStart(CFindDlg* dlg) {
    Control<QPushButton>(dlg, 1)->click();
}

void ClickCancel(CFindDlg* dlg) {
    Control<QPushButton>(dlg, 2)->click();
}

// Holds the search on its holdAt-th file until it is cancelled.
void HoldSearch(CFindDlg* dlg, int holdAt, std::atomic<bool>* held) {
    auto tested = std::make_shared<std::atomic<int>>(0);
    dlg->Worker().SetFileProbe([tested, holdAt, held](const CItemFile&, const std::atomic<bool>& cancel) {
        if (++*tested != holdAt)
            return;
        *held = true;
        while (!cancel.load())
            QThread::msleep(1);
    });
}

} // namespace

class TestFindInfoView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensEmptyThenAsks();
    void refusedInputs();
    void aSearchIsShownAndStored();
    void enterSearchesThePatternAsTyped();
    void nothingFoundKeepsTheDialog();
    void cancelledSearches();
    void closingStopsTheSearchFirst();
    void excelExport();

private:
    CFindInfoView* List() const { return m_Frame->List(); }
    QString ConditionPane() const { return m_Frame->StatusBar()->GetPaneText(1); }
    void Open();
    // Answers the next criteria dialog with act once it is up.
    void WhenDialog(std::function<void(CFindDlg*)> act) { dialogdriver::WhenModal<CFindDlg>(std::move(act)); }

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CTestFrameHost m_Host;
    QPointer<CFindInfoFrame> m_Frame;
};

void TestFindInfoView::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

// /nowhere/R: a.txt (100), b.log (2048), README (1024); docs/ with ReadMe
// (5000) and c.TXT (1 TiB); many/ with 300 files n0.bin .. n299.bin.
void TestFindInfoView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    SetIniData(m_Ini.get());
    m_Root = std::make_unique<CItemRoot>("/nowhere/R");
    using testtree::AddFile;
    using testtree::AddFolder;
    CItemFolder* r = m_Root->m_RootFolder;
    AddFile(r, "a.txt", 100, {.times = testtree::AllTimes(COleDateTime(2013, 12, 31, 23, 59, 59))});
    AddFile(r, "b.log", 2048);
    AddFile(r, "README", 1024);
    CItemFolder* docs = AddFolder(r, "docs");
    AddFile(docs, "ReadMe", 5000);
    AddFile(docs, "c.TXT", uint64_t(1) << 40);
    CItemFolder* many = AddFolder(r, "many");
    for (int i = 0; i < 300; ++i)
        AddFile(many, "n" + std::to_string(i) + ".bin", uint64_t(i));
    m_Host.m_Root = m_Root.get();
}

void TestFindInfoView::Open() {
    m_Frame = new CFindInfoFrame(m_Ini.get(), &m_Host);
    m_Frame->resize(900, 400);
    m_Frame->ShowWindow();
    m_Frame->SetFolder(m_Root->m_RootFolder);
}

void TestFindInfoView::cleanup() {
    if (m_Frame)
        m_Frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

void TestFindInfoView::opensEmptyThenAsks() {
    QElapsedTimer clock;
    clock.start();
    qint64 askedAfter = -1;
    int rowsWhenAsked = -1;
    WhenDialog([&](CFindDlg* dlg) {
        askedAfter = clock.elapsed();
        rowsWhenAsked = List()->GetItemCount();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("検索"));
        QCOMPARE(dlg->windowModality(), Qt::WindowModal);
        QVERIFY(m_Frame->IsBusy()); // its dialog is open
        testshot::SaveShot(dlg, QStringLiteral("find_dlg"), 200);
        ClickCancel(dlg);
    });
    Open();
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - 検索結果[/nowhere/R]"));
    QCOMPARE(List()->GetItemCount(), 0);
    QTRY_VERIFY(askedAfter >= 0);
    QVERIFY(askedAfter >= 300);
    QCOMPARE(rowsWhenAsked, 0);
    // Cancelled: the window stays, empty, and can ask again.
    QTRY_VERIFY(!List()->Dialog());
    QVERIFY(m_Frame->isVisible());
    QCOMPARE(List()->GetItemCount(), 0);
    QCOMPARE(ConditionPane(), QStringLiteral("検索条件"));
    QVERIFY(!m_Frame->IsBusy());
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_EDIT_FIND));
}

void TestFindInfoView::refusedInputs() {
    const QStringList history{"old"};
    m_Ini->m_FindString = history;
    m_Ini->m_FindDate = 7; // names no time stamp: the first one
    bool done = false;
    WhenDialog([&](CFindDlg* dlg) {
        QCOMPARE(Control<QComboBox>(dlg, CFindDlg::IDC_DATE_KIND)->currentIndex(), 0);
        QCOMPARE(PatternEdit(dlg)->text(), QStringLiteral("old"));
        auto* from = Control<CDateTimePicker>(dlg, CFindDlg::IDC_DATE_FROM);
        auto* to = Control<CDateTimePicker>(dlg, CFindDlg::IDC_DATE_TO);
        const struct {
            const char* what;
            std::function<void()> set;
            QString message;
            int focus;
            bool selected;
        } cases[] = {
            {"blank pattern", [&] { PatternEdit(dlg)->setText(QStringLiteral("   ")); },
             QStringLiteral("ファイル名を入力してください。"), CFindDlg::IDC_PATTERN, false},
            {"dates the wrong way round",
             [&] {
                 PatternEdit(dlg)->setText(QStringLiteral("*.txt"));
                 from->SetTime(QDateTime(QDate(2014, 1, 2), QTime(0, 0, 0)));
                 to->SetTime(QDateTime(QDate(2014, 1, 1), QTime(23, 59, 59)));
             },
             QStringLiteral("更新日時の設定が誤っています。"), CFindDlg::IDC_DATE_FROM, false},
            {"lower size empty",
             [&] {
                 to->SetCheck(false);
                 SetSizes(dlg, true, QString(), 1, false, QString(), 1);
             },
             QStringLiteral("サイズを入力してください。"), CFindDlg::IDC_SIZE_FROM, false},
            {"upper size empty", [&] { SetSizes(dlg, true, QStringLiteral("1"), 1, true, QString(), 1); },
             QStringLiteral("サイズを入力してください。"), CFindDlg::IDC_SIZE_TO, false},
            {"only the upper, empty", [&] { SetSizes(dlg, false, QString(), 1, true, QString(), 0); },
             QStringLiteral("サイズを入力してください。"), CFindDlg::IDC_SIZE_TO, false},
            {"2 KB to 1 KB",
             [&] { SetSizes(dlg, true, QStringLiteral("2"), 1, true, QStringLiteral("1"), 1); },
             QStringLiteral("サイズの設定が誤っています。"), CFindDlg::IDC_SIZE_FROM, true},
        };
        for (const auto& c : cases) {
            c.set();
            dialogdriver::SeenBox seen;
            dialogdriver::AnswerNextBox(&seen);
            ClickStart(dlg);
            QTRY_VERIFY2(seen.found, c.what);
            QVERIFY2(seen.text == c.message, c.what);
            QCOMPARE(seen.icon, QMessageBox::Warning);
            QTRY_VERIFY2(HasFocusIn(dlg, c.focus), c.what);
            if (c.selected)
                QCOMPARE(Control<QLineEdit>(dlg, c.focus)->selectedText(), QStringLiteral("2"));
            QVERIFY2(!dlg->IsSearching() && dlg->isVisible(), c.what);
        }
        // Nothing was stored.
        QCOMPARE(m_Ini->m_FindString, history);
        QCOMPARE(m_Ini->m_FindCheckFromSize, 0);
        // 1 KB to 1024 bytes is one size: accepted (README).
        SetSizes(dlg, true, QStringLiteral("1"), 1, true, QStringLiteral("1024"), 0);
        PatternEdit(dlg)->setText(QStringLiteral("*"));
        from->SetCheck(false);
        ClickStart(dlg);
        done = true;
    });
    Open();
    QTRY_VERIFY(done);
    QTRY_COMPARE(List()->GetItemCount(), 1);
    QCOMPARE(List()->RowFile(0)->GetName(), QStringLiteral("README"));
    QCOMPARE(ConditionPane(), QStringLiteral("* & 1KB～1024Byte"));
}

void TestFindInfoView::aSearchIsShownAndStored() {
    // Twenty patterns in the history, one the new pattern in another case.
    for (int i = 0; i < 20; ++i)
        m_Ini->m_FindString << QStringLiteral("p%1").arg(i);
    m_Ini->m_FindString[5] = QStringLiteral("*.TXT;README");
    WhenDialog([&](CFindDlg* dlg) {
        PatternEdit(dlg)->setText(QStringLiteral(" *.txt;readme "));
        SetSizes(dlg, false, QString(), 1, true, QStringLiteral("10"), 2);
        // 今日: both bounds on today, from its first second to its last.
        Control<QPushButton>(dlg, CFindDlg::IDC_TODAY)->click();
        auto* from = Control<CDateTimePicker>(dlg, CFindDlg::IDC_DATE_FROM);
        auto* to = Control<CDateTimePicker>(dlg, CFindDlg::IDC_DATE_TO);
        QVERIFY(from->GetCheck() && to->GetCheck());
        QCOMPARE(from->GetTime(), QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
        QCOMPARE(to->GetTime(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
        // Up to the last second of 2013 only.
        from->SetCheck(false);
        to->SetTime(QDateTime(QDate(2013, 12, 31), QTime(23, 59, 59)));
        ClickStart(dlg);
    });
    Open();
    // a.txt at that last second; README and ReadMe have no dates, which no
    // range excludes; c.TXT is above 10 MB. In the list's order, by name.
    QTRY_COMPARE(List()->GetItemCount(), 3);
    QStringList names;
    for (CItemFile* f : List()->Files())
        names << f->GetName();
    QCOMPARE(names, (QStringList{"a.txt", "ReadMe", "README"}));
    QCOMPARE(ConditionPane(), QStringLiteral("*.txt;readme & ～2013/12/31 23:59:59 & ～10MB"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("0"));
    // The conditions are stored for the next time; the pattern went to the
    // top of the history in place of its other-case twin.
    QCOMPARE(m_Ini->m_FindString.size(), 20);
    QCOMPARE(m_Ini->m_FindString.value(0), QStringLiteral("*.txt;readme"));
    QVERIFY(!m_Ini->m_FindString.contains(QStringLiteral("*.TXT;README")));
    QCOMPARE(m_Ini->m_FindString.last(), QStringLiteral("p19"));
    QCOMPARE(m_Ini->m_FindCheckFromDate, 0);
    QCOMPARE(m_Ini->m_FindFromDate, QString());
    QCOMPARE(m_Ini->m_FindCheckToDate, 1);
    QCOMPARE(m_Ini->m_FindToDate, QStringLiteral("20131231235959"));
    QCOMPARE(m_Ini->m_FindCheckToSize, 1);
    QCOMPARE(m_Ini->m_FindToSize, QStringLiteral("10"));
    QCOMPARE(m_Ini->m_FindUnitToSize, 2);

    // The next dialog starts from them; a new 21st pattern pushes out the oldest.
    bool seen = false;
    WhenDialog([&](CFindDlg* dlg) {
        QCOMPARE(PatternEdit(dlg)->text(), QStringLiteral("*.txt;readme"));
        QVERIFY(Control<CDateTimePicker>(dlg, CFindDlg::IDC_DATE_TO)->GetCheck());
        QVERIFY(!Control<CDateTimePicker>(dlg, CFindDlg::IDC_DATE_FROM)->GetCheck());
        QVERIFY(Control<QLineEdit>(dlg, CFindDlg::IDC_SIZE_TO)->isEnabled());
        QVERIFY(!Control<QLineEdit>(dlg, CFindDlg::IDC_SIZE_FROM)->isEnabled());
        PatternEdit(dlg)->setText(QStringLiteral("*.log"));
        SetSizes(dlg, false, QString(), 0, false, QString(), 0);
        Control<CDateTimePicker>(dlg, CFindDlg::IDC_DATE_TO)->SetCheck(false);
        ClickStart(dlg);
        seen = true;
    });
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_FIND));
    QVERIFY(seen);
    QCOMPARE(List()->GetItemCount(), 1);
    QCOMPARE(m_Ini->m_FindString.size(), 20);
    QCOMPARE(m_Ini->m_FindString.value(0), QStringLiteral("*.log"));
    QCOMPARE(m_Ini->m_FindString.last(), QStringLiteral("p18"));
}

// "*" typed over a history that holds "*/docs/*" searches every file: the
// history never completes the typed pattern.
void TestFindInfoView::enterSearchesThePatternAsTyped() {
    m_Ini->m_FindString = {QStringLiteral("*/docs/*")};
    m_Ini->m_Path = 1;
    WhenDialog([&](CFindDlg* dlg) {
        QLineEdit* edit = PatternEdit(dlg);
        QApplication::setActiveWindow(dlg);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("*"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Open();
    QTRY_COMPARE(List()->GetItemCount(), 305);
    QCOMPARE(ConditionPane(), QStringLiteral("*"));
    QCOMPARE(m_Ini->m_FindString, QStringList({"*", "*/docs/*"}));
}

void TestFindInfoView::nothingFoundKeepsTheDialog() {
    bool checked = false;
    WhenDialog([&](CFindDlg* dlg) {
        PatternEdit(dlg)->setText(QStringLiteral("nothing*"));
        dialogdriver::SeenBox seen;
        dialogdriver::AnswerNextBox(&seen);
        ClickStart(dlg);
        QTRY_VERIFY(seen.found);
        QCOMPARE(seen.text, QStringLiteral("対象ファイルは見つかりませんでした。"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QVERIFY(dlg->isVisible());
        QVERIFY(!dlg->IsSearching());
        QVERIFY(Control<QPushButton>(dlg, 1)->isEnabled());
        QVERIFY(PatternEdit(dlg)->isEnabled());
        QCOMPARE(m_Ini->m_FindString.value(0), QStringLiteral("nothing*")); // stored all the same
        checked = true;
        ClickCancel(dlg);
    });
    Open();
    QTRY_VERIFY(checked);
    QTRY_VERIFY(!List()->Dialog());
    QCOMPARE(List()->GetItemCount(), 0);
}

void TestFindInfoView::cancelledSearches() {
    // Cancelled before anything was found: the dialog says so and stays.
    std::atomic<bool> held{false};
    bool first = false;
    WhenDialog([&](CFindDlg* dlg) {
        PatternEdit(dlg)->setText(QStringLiteral("n2*.bin"));
        HoldSearch(dlg, 5, &held);
        dialogdriver::SeenBox seen;
        dialogdriver::AnswerNextBox(&seen);
        ClickStart(dlg);
        QVERIFY(dlg->IsSearching());
        QVERIFY(!Control<QPushButton>(dlg, 1)->isEnabled());
        QVERIFY(m_Frame->IsBusy());
        QTRY_VERIFY(held.load());
        if (testshot::Wanted())
            testshot::SaveShot(dlg, QStringLiteral("find_dlg_searching"));
        ClickCancel(dlg); // cancels, does not close
        QTRY_VERIFY(seen.found);
        QCOMPARE(seen.text, QStringLiteral("中断しました。"));
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->m_Cancelled);

        // Cancelled after files were found: they are shown, and the
        // condition text says the search did not end.
        held = false;
        HoldSearch(dlg, 250, &held); // n0 .. n244 tested by then: n2, n20 .. n29, n200 .. n244
        ClickStart(dlg);
        QTRY_VERIFY(held.load());
        ClickCancel(dlg);
        first = true;
    });
    Open();
    QTRY_VERIFY(first);
    QTRY_VERIFY(List()->GetItemCount() > 0);
    QCOMPARE(List()->GetItemCount(), 1 + 10 + 45);
    QCOMPARE(ConditionPane(), QStringLiteral("n2*.bin (中断)"));
    testshot::SaveShot(m_Frame, QStringLiteral("find_info_frame"), 200);

    // A second search cancelled in the dialog leaves the list as it was.
    bool second = false;
    WhenDialog([&](CFindDlg* dlg) {
        PatternEdit(dlg)->setText(QStringLiteral("*.txt"));
        ClickCancel(dlg);
        second = true;
    });
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_FIND));
    QVERIFY(second);
    QCOMPARE(List()->GetItemCount(), 56);
    QCOMPARE(ConditionPane(), QStringLiteral("n2*.bin (中断)"));
    // A second accepted one replaces both.
    WhenDialog([&](CFindDlg* dlg) {
        PatternEdit(dlg)->setText(QStringLiteral("*.txt"));
        ClickStart(dlg);
    });
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_FIND));
    QCOMPARE(List()->GetItemCount(), 2);
    QCOMPARE(ConditionPane(), QStringLiteral("*.txt"));
}

void TestFindInfoView::closingStopsTheSearchFirst() {
    std::atomic<bool> held{false};
    bool closed = false;
    WhenDialog([&](CFindDlg* dlg) {
        PatternEdit(dlg)->setText(QStringLiteral("*"));
        HoldSearch(dlg, 3, &held);
        ClickStart(dlg);
        QTRY_VERIFY(held.load());
        QVERIFY(List()->IsWorking());
        // What the main frame does before it changes the tree.
        m_Frame->close();
        // The worker has ended before close returned.
        QVERIFY(!dlg->IsSearching());
        QVERIFY(!dlg->Worker().IsRunning());
        closed = true;
    });
    Open();
    QTRY_VERIFY(closed);
    QTRY_VERIFY(!m_Frame);
    // The tree can go now: nothing reads it any more.
    m_Root.reset();
}

void TestFindInfoView::excelExport() {
    WhenDialog([&](CFindDlg* dlg) {
        PatternEdit(dlg)->setText(QStringLiteral("*.txt;*.log"));
        ClickStart(dlg);
    });
    Open();
    QTRY_COMPARE(List()->GetItemCount(), 3);
    QTemporaryDir out;
    m_Ini->m_EXCELFIND = out.path() + u'/';
    const QString path = out.filePath(QStringLiteral("found.xlsx"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox openIt;
    dialogdriver::AnswerNextFileDialog(&picker, path);
    QTimer::singleShot(0, [&openIt] { dialogdriver::AnswerNextBox(&openIt, QMessageBox::No); });
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(openIt.found);
    const xlsxtest::Book book = xlsxtest::ReadBook(path.toStdString());
    QVERIFY(book.ok);
    QCOMPARE(book.sheets[0].name, QStringLiteral("検索結果"));
    QCOMPARE(book.sheets[0].rows, 4);
    // The rows in the list's order (by name, the default).
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A2"))->value, QStringLiteral("a.txt"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A3"))->value, QStringLiteral("b.log"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A4"))->value, QStringLiteral("c.TXT"));
}

QTEST_MAIN(TestFindInfoView)
#include "tst_FindInfoView.moc"
