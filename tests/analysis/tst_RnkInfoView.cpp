// The file rows of the analysis windows through the file-size ranking list in
// its window, over a tree built in memory: showing a file in the main window
// (command, Enter, double click), copy with and without the header line and
// full paths, names and paths, the size unit cycling with the shown size
// columns retitled, opening a file that is gone, the context menu with its
// default item and the file tools, type-ahead, a sort that keeps the
// selection, the text export (no columns, cancelled, written), the
// spreadsheet export of a cut ranking, and deleted files leaving the list
// with their sizes.
#include "analysis/ui/RnkInfoFrame.h"
#include "analysis/ui/RnkInfoView.h"
#include "framework/CommandRouter.h"
#include "framework/ListColumns.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"
#include "views/InfoStatusBar.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using listfixture::HeaderTitles;
using listfixture::SelectRows;

namespace {

constexpr uint64_t KiB = 1024;

} // namespace

class TestRnkInfoView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showInTheMainWindow();
    void copyRowsNamesAndPaths();
    void sizeUnitCyclesAndRetitles();
    void missingFilesAreReported();
    void aFileNothingOpensIsSaidSo();
    void contextMenuAndTypeAhead();
    void sortKeepsTheSelection();
    void textExport();
    void exportsOfACutRanking();
    void deletedFilesLeaveWithTheirSizes();

private:
    CRnkInfoView* List() const { return m_Frame->List(); }
    CItemFile* Row(int row) const { return List()->RowFile(row); }
    void Open();
    // The text export to path, its save dialog and closing message answered;
    // what the file holds ("" when it is not there).
    QString ExportText(const QString& path, dialogdriver::SeenBox* done);

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CTestFrameHost m_Host;
    QPointer<CRnkInfoFrame> m_Frame;
};

void TestRnkInfoView::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestRnkInfoView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_RnkInfoSubDir = 1;
    m_Ini->m_RnkInfoSortColumn = COL_FILEX_SIZE;
    m_Ini->m_RnkInfoSortAsc = 0;
    SetIniData(m_Ini.get());
    m_Root = std::make_unique<CItemRoot>("/nowhere/R");
    CItemFolder* top = m_Root->m_RootFolder;
    CItemFolder* sub = testtree::AddFolder(top, "sub");
    testtree::AddFile(top, "alpha.txt", 4 * KiB, {.cluster = 4096, .owner = QStringLiteral("alice")});
    testtree::AddFile(top, "beta.jpg", 16 * KiB, {.cluster = 4096});
    testtree::AddFile(sub, "gamma.bin", 64 * KiB, {.cluster = 4096});
    testtree::AddFile(sub, "delta.iso", 1024 * KiB, {.cluster = 4096});
    testtree::AddFile(top, "epsilon.log", 1 * KiB, {.cluster = 4096});
    m_Host.m_Root = m_Root.get();
    Open();
}

void TestRnkInfoView::Open() {
    m_Frame = new CRnkInfoFrame(m_Ini.get(), &m_Host);
    m_Frame->ShowWindow();
    m_Frame->SetFolder(m_Root->m_RootFolder);
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    List()->setFocus();
    QTRY_VERIFY(List()->hasFocus());
}

QString TestRnkInfoView::ExportText(const QString& path, dialogdriver::SeenBox* done) {
    dialogdriver::SeenPicker picker;
    dialogdriver::AnswerNextFileDialog(&picker, path);
    QTimer::singleShot(0, [done] { dialogdriver::AnswerNextBox(done); });
    if (!m_Frame->Router()->Execute(ID_FILE_EXPORT_TEXT))
        return QString();
    if (!QTest::qWaitFor([done] { return done->found; }))
        return QString();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestRnkInfoView::cleanup() {
    if (m_Frame)
        m_Frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Host.m_ShownFiles.clear();
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

void TestRnkInfoView::showInTheMainWindow() {
    CCommandRouter* router = m_Frame->Router();
    QCOMPARE(List()->GetItemCount(), 5);
    QCOMPARE(Row(0)->GetName(), QStringLiteral("delta.iso")); // by size, descending
    // Without a focused selected row the row commands are off.
    for (unsigned id : {ID_ITEM_SHOW_IN_MAIN, ID_ITEM_OPEN, ID_TOOL_EXPLORER, ID_EDIT_COPY})
        QVERIFY(!router->IsCommandEnabled(id));
    SelectRows(List(), {1}, 1);
    QVERIFY(router->Execute(ID_ITEM_SHOW_IN_MAIN));
    QCOMPARE(m_Host.m_ShownFiles, std::vector<CItemFile*>{Row(1)});
    // Enter and a double click show the file too; below the rows nothing.
    QTest::keyClick(List(), Qt::Key_Return);
    QCOMPARE(m_Host.m_ShownFiles.size(), size_t(2));
    const QRect third = List()->visualRect(List()->model()->index(2, 0));
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(m_Host.m_ShownFiles.back(), Row(2));
    const size_t shown = m_Host.m_ShownFiles.size();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(5, List()->viewport()->height() - 3));
    QCOMPARE(m_Host.m_ShownFiles.size(), shown);
}

void TestRnkInfoView::copyRowsNamesAndPaths() {
    // Only the name, the graph with its value text and the size shown, the
    // size before the name.
    CColumnInfo& record = m_Ini->m_RnkInfoColumnInfo;
    for (int id = 0; id < COL_FILEX_COUNT; ++id)
        record.m_Visible[size_t(id)] = id == COL_FILEX_NAME || id == COL_FILEX_GRAPH || id == COL_FILEX_SIZE;
    record.m_Flags[COL_FILEX_GRAPH] |= COLUMNFLAG_GRAPH_TEXT;
    m_Frame->close();
    Open();
    List()->header()->moveSection(List()->header()->visualIndex(List()->FindColumnById(COL_FILEX_SIZE)), 0);
    SelectRows(List(), {0, 2}, 0);
    QClipboard* clip = QApplication::clipboard();
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(clip->text(), QStringLiteral("1.00 MB\tdelta.iso\t92.34 %\r\n16.00 KB\tbeta.jpg\t1.44 %\r\n"));
    // The header line carries the shown titles, the graph keeping its own.
    m_Ini->m_CopyHeader = 1;
    m_Ini->m_CopyFullPath = 1;
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(clip->text(), QStringLiteral("ｻｲｽﾞ\t名前\tｸﾞﾗﾌ\r\n"
                                          "1.00 MB\t/nowhere/R/sub/delta.iso\t92.34 %\r\n"
                                          "16.00 KB\t/nowhere/R/beta.jpg\t1.44 %\r\n"));
    // The path items ignore CopyFullPath.
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY_NAME));
    QCOMPARE(clip->text(), QStringLiteral("delta.iso\r\nbeta.jpg\r\n"));
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY_FULL_PATH));
    QCOMPARE(clip->text(), QStringLiteral("/nowhere/R/sub/delta.iso\r\n/nowhere/R/beta.jpg\r\n"));
}

void TestRnkInfoView::sizeUnitCyclesAndRetitles() {
    // The size on disk is not shown: only the size column is retitled.
    m_Ini->m_RnkInfoColumnInfo.m_Visible[COL_FILEX_DISKSIZE] = 0;
    m_Frame->close();
    Open();
    CCommandRouter* router = m_Frame->Router();
    SelectRows(List(), {0, 1}, 0);
    QVERIFY(router->Execute(ID_VIEW_SIZE_TB));
    QVERIFY(HeaderTitles(List()).contains(QStringLiteral("ｻｲｽﾞ(TB)")));
    QCOMPARE(List()->FindColumnById(COL_FILEX_DISKSIZE), -1);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("0.00 TB"));
    // The button's click steps on, from TB back to automatic.
    QVERIFY(router->Execute(ID_VIEW_SIZE_UNIT));
    QCOMPARE(List()->m_SizeUnit, 0);
    QVERIFY(HeaderTitles(List()).contains(QStringLiteral("ｻｲｽﾞ")));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("1.06 MB"));
    QVERIFY(router->Execute(ID_VIEW_SIZE_UNIT));
    QCOMPARE(List()->m_SizeUnit, 1);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("1,114,112 Bytes"));
    router->UpdateActions();
    QVERIFY(router->Action(ID_VIEW_SIZE_BYTE)->isChecked());
    QVERIFY(!router->Action(ID_VIEW_SIZE_AUTO)->isChecked());
    // The unit is the window's: stored when it closes.
    m_Frame->close();
    QCOMPARE(m_Ini->m_SizeDispRnk, 1);
}

void TestRnkInfoView::missingFilesAreReported() {
    // The tree names files that are not on this disk.
    SelectRows(List(), {0}, 0);
    for (unsigned id : {ID_ITEM_OPEN, ID_TOOL_EXPLORER}) {
        dialogdriver::SeenBox seen;
        dialogdriver::AnswerNextBox(&seen);
        QVERIFY(m_Frame->Router()->Execute(id));
        QTRY_VERIFY(seen.found);
        QCOMPARE(seen.text, QStringLiteral("指定されたファイル(/nowhere/R/sub/delta.iso)が存在しません。"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }
}

// The file is on the disk, but nothing on this desktop opens it (no handler,
// and the offscreen platform opens nothing): 開く says so.
void TestRnkInfoView::aFileNothingOpensIsSaidSo() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile data(dir.filePath(QStringLiteral("data.bin")));
    QVERIFY(data.open(QIODevice::WriteOnly) && data.write("x") == 1);
    data.close();
    m_Frame->close();
    m_Root = std::make_unique<CItemRoot>(dir.path().toStdString());
    testtree::AddFile(m_Root->m_RootFolder, "data.bin", 1);
    m_Host.m_Root = m_Root.get();
    Open();
    SelectRows(List(), {0}, 0);
    dialogdriver::SeenBox seen;
    dialogdriver::AnswerNextBox(&seen);
    QVERIFY(m_Frame->Router()->Execute(ID_ITEM_OPEN));
    QTRY_VERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("[%1]を開くアプリケーションがありません。").arg(data.fileName()));
    QCOMPARE(seen.icon, QMessageBox::Critical);
}

void TestRnkInfoView::contextMenuAndTypeAhead() {
    m_Ini->m_ToolTitle = QStringList{"ビューア"};
    m_Ini->m_ToolCommand = QStringList{"true"};
    SelectRows(List(), {1}, 1);
    QStringList items;
    QString bold;
    bool toolListed = false, capacity = true, properties = true;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* a : menu->actions()) {
            items << a->text();
            if (a->menu() && a->text() == QStringLiteral("外部ツール"))
                toolListed = a->menu()->actions().value(0) &&
                             a->menu()->actions().value(0)->text() == QStringLiteral("ビューア");
            if (CCommandRouter::CommandId(a) == ID_TOOL_ADD_TO_CAPACITY)
                capacity = a->isEnabled();
            if (CCommandRouter::CommandId(a) == ID_FILE_PROPERTIES)
                properties = a->isEnabled();
        }
        if (menu->defaultAction())
            bold = menu->defaultAction()->text();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), List()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(List(), &event);
    QCOMPARE(items.first(), QStringLiteral("メイン画面を開く\tEnter"));
    QCOMPARE(bold, items.first());
    QVERIFY(items.contains(QStringLiteral("パス名をコピー")));
    QVERIFY(toolListed);
    // The test's host opens no capacity window; the properties go to the host.
    QVERIFY(!capacity);
    QVERIFY(properties);

    // Type-ahead by the start of a name, ignoring case.
    List()->keyboardSearch(QStringLiteral("GA"));
    QCOMPARE(Row(List()->GetFocusedRow())->GetName(), QStringLiteral("gamma.bin"));
}

void TestRnkInfoView::sortKeepsTheSelection() {
    SelectRows(List(), {0, 3}, 3); // delta.iso and alpha.txt, alpha focused
    CItemFile* focused = Row(3);
    List()->header()->sectionClicked(List()->FindColumnById(COL_FILEX_NAME));
    QCOMPARE(Row(0)->GetName(), QStringLiteral("alpha.txt"));
    QCOMPARE(List()->GetSelectedCount(), 2);
    QVERIFY(List()->IsRowSelected(List()->FileRow(focused)));
    QCOMPARE(List()->GetFocusedRow(), List()->FileRow(focused));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("1.00 MB"));
    m_Frame->close();
    QCOMPARE(m_Ini->m_RnkInfoSortColumn, int(COL_FILEX_NAME));
}

void TestRnkInfoView::textExport() {
    // No column enabled: the notice, and nothing asked or written.
    for (CExportData& c : m_Ini->m_Option3TRnk)
        c.m_Enable = 0;
    dialogdriver::SeenBox none;
    dialogdriver::AnswerNextBox(&none);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_TEXT));
    QTRY_VERIFY(none.found);
    QCOMPARE(none.text,
             QStringLiteral("出力する項目が未設定です。オプション(エクスポート)を設定してください。"));
    QCOMPARE(none.icon, QMessageBox::Warning);

    // The name and the share: the save dialog starts in the folder of [Save]
    // TEXTRNK, which then holds the chosen file's folder.
    for (CExportData& c : m_Ini->m_Option3TRnk)
        c.m_Enable = c.m_Id == 0 || c.m_Id == 1;
    m_Ini->m_TEXTCODE = 4; // UTF-8 without a mark, CR LF
    QTemporaryDir out, start;
    m_Ini->m_TEXTRNK = start.path() + u'/';
    dialogdriver::SeenPicker cancelled;
    dialogdriver::AnswerNextFileDialog(&cancelled, QString());
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_TEXT));
    QTRY_VERIFY(cancelled.found);
    QCOMPARE(cancelled.startFolder, start.path());
    QCOMPARE(m_Ini->m_TEXTRNK, start.path() + u'/');

    dialogdriver::SeenBox done;
    const QString text = ExportText(out.filePath(QStringLiteral("rank.csv")), &done);
    QCOMPARE(done.text, QStringLiteral("出力が終了しました。"));
    QCOMPARE(done.icon, QMessageBox::Information);
    QCOMPARE(m_Ini->m_TEXTRNK, out.path() + u'/');
    // The rows as the list shows them, the shares of the rows written.
    QCOMPARE(text, QStringLiteral("ファイル,%\r\n\"delta.iso\",92.34%\r\n\"gamma.bin\",5.77%\r\n"
                                  "\"beta.jpg\",1.44%\r\n\"alpha.txt\",0.36%\r\n\"epsilon.log\",0.09%\r\n"));
}

void TestRnkInfoView::exportsOfACutRanking() {
    // A ranking cut to two files: the workbook's shares are of every file
    // considered, as the list's, so they add up to less than 100 %; the
    // text's are of the files listed, so they add up to 100 %.
    m_Ini->m_RnkInfoCount = 2;
    m_Frame->close();
    Open();
    QCOMPARE(List()->GetItemCount(), 2);
    QCOMPARE(List()->m_TotalSize, uint64_t(1109 * KiB));
    for (CExportData& c : m_Ini->m_Option3Rnk)
        c.m_Enable = c.m_Id == 0 || c.m_Id == 1 || c.m_Id == 16;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("rank.xlsx"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox open;
    dialogdriver::AnswerNextFileDialog(&picker, path);
    QTimer::singleShot(0, [&open] { dialogdriver::AnswerNextBox(&open, QMessageBox::No); });
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_FILE_EXPORT_EXCEL));
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(open.found);
    QCOMPARE(open.text, QStringLiteral("保存したファイルを開きますか？"));
    QCOMPARE(m_Ini->m_EXCELRNK, out.path() + u'/');
    const xlsxtest::Book book = xlsxtest::ReadBook(platform::QStringToName(path));
    QVERIFY(book.ok);
    const xlsxtest::Sheet& sheet = book.sheets[0];
    QCOMPARE(sheet.name, QStringLiteral("ファイルサイズランキング"));
    QCOMPARE(sheet.dimension, QStringLiteral("A1:C3"));
    QCOMPARE(xlsxtest::Book::At(sheet, QStringLiteral("A2"))->value, QStringLiteral("delta.iso"));
    QCOMPARE(xlsxtest::Book::At(sheet, QStringLiteral("B2"))->value.toDouble(), 0.9234);
    QCOMPARE(xlsxtest::Book::At(sheet, QStringLiteral("B3"))->value.toDouble(), 0.0577);
    QCOMPARE(List()->model()->index(0, List()->FindColumnById(COL_FILEX_PERCENT)).data().toString(),
             QStringLiteral("92.34 %"));

    for (CExportData& c : m_Ini->m_Option3TRnk)
        c.m_Enable = c.m_Id == 0 || c.m_Id == 1;
    m_Ini->m_TEXTCODE = 4; // UTF-8 without a mark, CR LF
    dialogdriver::SeenBox done;
    QCOMPARE(ExportText(out.filePath(QStringLiteral("rank.csv")), &done),
             QStringLiteral("ファイル,%\r\n\"delta.iso\",94.12%\r\n\"gamma.bin\",5.88%\r\n"));
}

void TestRnkInfoView::deletedFilesLeaveWithTheirSizes() {
    const uint64_t total = List()->m_TotalSize;
    QCOMPARE(total, uint64_t(1109 * KiB));
    SelectRows(List(), {0, 1, 4}, 4); // delta, gamma, epsilon
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("1.06 MB"));
    CItemFile* delta = Row(0);
    CItemFile* beta = Row(2);
    CItemFile* epsilon = Row(4);
    CItemFile alien; // a file the list does not show
    alien.m_Size = 1;
    // Two of five go, one selected and one not; the rest keep their states.
    m_Frame->RemoveFiles({delta, beta, &alien});
    QCOMPARE(List()->GetItemCount(), 3);
    QCOMPARE(List()->m_TotalSize, total - 1024 * KiB - 16 * KiB);
    QCOMPARE(List()->m_SelectedSize, uint64_t(65 * KiB));
    QCOMPARE(List()->GetSelectedCount(), 2);
    QCOMPARE(List()->GetFocusedRow(), List()->FileRow(epsilon));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(1), QStringLiteral("2"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("65.00 KB"));
    // The shares grow: gamma is now 64 of 69 KiB.
    QCOMPARE(List()->model()->index(0, List()->FindColumnById(COL_FILEX_PERCENT)).data().toString(),
             QStringLiteral("92.75 %"));
    // A file the list does not show changes nothing, not even the total.
    m_Frame->RemoveFiles({&alien});
    QCOMPARE(List()->GetItemCount(), 3);
    QCOMPARE(List()->m_TotalSize, uint64_t(69 * KiB));
}

QTEST_MAIN(TestRnkInfoView)
#include "tst_RnkInfoView.moc"
