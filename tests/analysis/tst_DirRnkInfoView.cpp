// The folder-size ranking window with its two lists over a tree built in
// memory: the ranking by own files with the shares of every folder below the
// start (the start folder's own file nowhere), the cut, the lower list
// following the focused selected row (the same folder again changes
// nothing), opening a row moving to the lower list with every file selected,
// both panes' selection texts, one size unit for both lists (saved by the
// upper), deleted files lowering a row and the basis, copy with the bar's
// value text, type-ahead on the path, the context menu with the folder
// tools, the two Excel exports read back, and the text export (a picture of
// the window when VELMORAK_SHOTS is set).
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/DirRnkInfoView.h"
#include "analysis/ui/DirRnkInfoViewD.h"
#include "framework/CommandRouter.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/Screenshot.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"
#include "views/InfoStatusBar.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using listfixture::Cell;
using listfixture::HeaderTitles;
using listfixture::SelectRows;

namespace {

constexpr uint64_t KiB = 1024;

} // namespace

class TestDirRnkInfoView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ranksByOwnFilesWithTheirShares();
    void lowerListFollowsTheSelection();
    void oneSizeUnitForBothLists();
    void deletedFilesLowerTheirRow();
    void copyTypeAheadAndContextMenu();
    void exports();

private:
    CDirRnkInfoView* Upper() const { return m_Frame->Folders(); }
    CDirRnkInfoViewD* Lower() const { return m_Frame->Files(); }
    QString Pane(int i) const { return m_Frame->StatusBar()->GetPaneText(i); }
    void Open();

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CTestFrameHost m_Host;
    QPointer<CDirRnkInfoFrame> m_Frame;
    CItemFolder *m_Big = nullptr, *m_Deep = nullptr, *m_Docs = nullptr, *m_Empty = nullptr, *m_Sub = nullptr;
};

void TestDirRnkInfoView::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

// /nowhere/R holds own.txt (7 KiB, never ranked) and: big/ (a.bin 600 KiB,
// b.txt 200 KiB) with big/deep/ (c.log 50 KiB); docs/ (d.txt 100 KiB, owner
// alice); empty/ without files, with empty/sub/ (e.iso 1000 KiB).
void TestDirRnkInfoView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_DirRnkInfoSortColumn = COL_DIRRNK_SIZE;
    m_Ini->m_DirRnkInfoSortAsc = 0;
    m_Ini->m_DirRnkInfoFileSortColumn = COL_FILE_NAME;
    m_Ini->m_DirRnkInfoFileSortAsc = 1;
    SetIniData(m_Ini.get());
    m_Root = std::make_unique<CItemRoot>("/nowhere/R");
    CItemFolder* top = m_Root->m_RootFolder;
    using testtree::AddFile;
    using testtree::AddFolder;
    m_Big = AddFolder(top, "big");
    m_Docs = AddFolder(top, "docs", {.owner = QStringLiteral("alice")});
    m_Empty = AddFolder(top, "empty");
    m_Deep = AddFolder(m_Big, "deep");
    m_Sub = AddFolder(m_Empty, "sub");
    AddFile(top, "own.txt", 7 * KiB, {.cluster = 4096});
    AddFile(m_Big, "a.bin", 600 * KiB, {.cluster = 4096});
    AddFile(m_Big, "b.txt", 200 * KiB, {.cluster = 4096});
    AddFile(m_Deep, "c.log", 50 * KiB, {.cluster = 4096});
    AddFile(m_Docs, "d.txt", 100 * KiB, {.cluster = 4096});
    AddFile(m_Sub, "e.iso", 1000 * KiB, {.cluster = 4096});
    m_Host.m_Root = m_Root.get();
    Open();
}

void TestDirRnkInfoView::Open() {
    m_Frame = new CDirRnkInfoFrame(m_Ini.get(), &m_Host);
    m_Frame->resize(1100, 600);
    m_Frame->ShowWindow();
    m_Frame->SetFolder(m_Root->m_RootFolder);
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    Upper()->setFocus();
    QTRY_VERIFY(Upper()->hasFocus());
}

void TestDirRnkInfoView::cleanup() {
    if (m_Frame)
        m_Frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Host.m_ShownFolders.clear();
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

void TestDirRnkInfoView::ranksByOwnFilesWithTheirShares() {
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - フォルダサイズランキング[/nowhere/R]"));
    // By own files: empty/ ranks by nothing of its own, big/ without deep/.
    const std::vector<CItemFolder*> ranked{m_Sub, m_Big, m_Docs, m_Deep, m_Empty};
    QCOMPARE(Upper()->Folders(), ranked);
    // The path column cuts a long path in the middle, keeping its last names.
    CListCell path, owner;
    Upper()->GetCell(0, COL_DIRRNK_NAME, path);
    Upper()->GetCell(0, COL_DIRRNK_OWNER, owner);
    QCOMPARE(path.elide, Qt::ElideMiddle);
    QCOMPARE(owner.elide, Qt::ElideRight);
    QCOMPARE(Upper()->m_Total, uint64_t(1950 * KiB));
    QCOMPARE(Cell(Upper(), 0, COL_DIRRNK_NAME), QStringLiteral("/nowhere/R/empty/sub"));
    QCOMPARE(Cell(Upper(), 0, COL_DIRRNK_PERCENT), QStringLiteral("51.28 %"));
    QCOMPARE(Cell(Upper(), 1, COL_DIRRNK_SIZE), QStringLiteral("800.00 KB"));
    QCOMPARE(Cell(Upper(), 1, COL_DIRRNK_DISKSIZE), QStringLiteral("800.00 KB"));
    QCOMPARE(Cell(Upper(), 1, COL_DIRRNK_FILES), QStringLiteral("2"));
    QCOMPARE(Cell(Upper(), 2, COL_DIRRNK_OWNER), QStringLiteral("alice"));
    QCOMPARE(Cell(Upper(), 4, COL_DIRRNK_PERCENT), QStringLiteral("0.00 %"));
    QCOMPARE(Cell(Upper(), 4, COL_DIRRNK_SIZE), QStringLiteral("0"));
    // Nothing selected: the panes start at zero, the lower list is empty.
    QCOMPARE(Pane(2), QStringLiteral("0"));
    QCOMPARE(Pane(3), QStringLiteral("0"));
    QCOMPARE(Lower()->GetItemCount(), 0);
    QVERIFY(!Lower()->ShownFolder());

    // A sort by the file count keeps the set of folders, ties by path.
    Upper()->header()->sectionClicked(Upper()->FindColumnById(COL_DIRRNK_FILES));
    const std::vector<CItemFolder*> byCount{m_Empty, m_Deep, m_Docs, m_Sub, m_Big};
    QCOMPARE(Upper()->Folders(), byCount);

    // Count 2: only the two largest, the shares still of every folder.
    m_Ini->m_DirRnkInfoCount = 2;
    m_Ini->m_DirRnkInfoSortColumn = COL_DIRRNK_SIZE;
    m_Frame->close();
    Open();
    QCOMPARE(Upper()->Folders(), (std::vector<CItemFolder*>{m_Sub, m_Big}));
    QCOMPARE(Cell(Upper(), 1, COL_DIRRNK_PERCENT), QStringLiteral("41.03 %"));
    testshot::SaveShot(m_Frame, QStringLiteral("dirrnk_info_cut"), 200);
}

void TestDirRnkInfoView::lowerListFollowsTheSelection() {
    CCommandRouter* router = m_Frame->Router();
    SelectRows(Upper(), {1}, 1); // big/
    QCOMPARE(Lower()->ShownFolder(), m_Big);
    QCOMPARE(Lower()->GetItemCount(), 2);
    QCOMPARE(Cell(Lower(), 0, COL_FILE_NAME), QStringLiteral("a.bin"));
    QCOMPARE(Cell(Lower(), 0, COL_FILE_PERCENT), QStringLiteral("75.00 %"));
    QCOMPARE(Cell(Lower(), 1, COL_FILE_MODIFIED), QString());
    QCOMPARE(Pane(2), QStringLiteral("1"));
    QCOMPARE(Pane(3), QStringLiteral("800.00 KB"));

    // A file selected below, then big/ chosen again: nothing changes there.
    SelectRows(Lower(), {1}, 1);
    QCOMPARE(Pane(5), QStringLiteral("1"));
    QCOMPARE(Pane(6), QStringLiteral("200.00 KB"));
    SelectRows(Upper(), {1}, 1);
    QCOMPARE(Lower()->GetSelectedRows(), std::vector<int>{1});
    // Clearing the upper selection leaves the files too.
    Upper()->clearSelection();
    QCOMPARE(Lower()->ShownFolder(), m_Big);
    QCOMPARE(Pane(3), QStringLiteral("0"));

    // Another folder replaces the rows and their selection.
    SelectRows(Upper(), {2}, 2);
    QCOMPARE(Lower()->ShownFolder(), m_Docs);
    QCOMPARE(Lower()->GetItemCount(), 1);
    QCOMPARE(Lower()->GetSelectedCount(), 0);
    // A folder without files of its own: an empty list.
    SelectRows(Upper(), {4}, 4);
    QCOMPARE(Lower()->GetItemCount(), 0);

    // Enter opens the row: the focus goes down, every file selected.
    SelectRows(Upper(), {1}, 1);
    QTest::keyClick(Upper(), Qt::Key_Return);
    QTRY_VERIFY(Lower()->hasFocus());
    QCOMPARE(Lower()->GetSelectedCount(), 2);
    QCOMPARE(Pane(6), QStringLiteral("800.00 KB"));
    // Enter below shows the file in the main window.
    QTest::keyClick(Lower(), Qt::Key_Return);
    QCOMPARE(m_Host.m_ShownFiles.size(), size_t(1));
    // The upper list's command shows the folder there.
    router->SetActiveView(Upper());
    QVERIFY(router->Execute(ID_ITEM_SHOW_IN_MAIN));
    QCOMPARE(m_Host.m_ShownFolders, std::vector<CItemFolder*>{m_Big});
    testshot::SaveShot(m_Frame, QStringLiteral("dirrnk_info_frame"), 200);
}

void TestDirRnkInfoView::oneSizeUnitForBothLists() {
    SelectRows(Upper(), {1}, 1);
    CCommandRouter* router = m_Frame->Router();
    router->SetActiveView(Upper());
    QVERIFY(router->Execute(ID_VIEW_SIZE_KB));
    QVERIFY(HeaderTitles(Upper()).contains(QStringLiteral("ｻｲｽﾞ(KB)")));
    QVERIFY(HeaderTitles(Lower()).contains(QStringLiteral("ｻｲｽﾞ(KB)")));
    QCOMPARE(Cell(Lower(), 0, COL_FILE_SIZE), QStringLiteral("600.00"));
    QCOMPARE(Pane(3), QStringLiteral("800.00 KB"));
    // From the lower list back to bytes: the upper list follows.
    router->SetActiveView(Lower());
    QVERIFY(router->Execute(ID_VIEW_SIZE_BYTE));
    QCOMPARE(Upper()->m_SizeUnit, 1);
    QCOMPARE(Cell(Upper(), 1, COL_DIRRNK_SIZE), QStringLiteral("819,200"));
    QCOMPARE(Pane(3), QStringLiteral("819,200 Bytes"));
    m_Frame->close();
    QCOMPARE(m_Ini->m_SizeDispDirRnk, 1);
    QCOMPARE(m_Ini->m_DirRnkInfoSortColumn, int(COL_DIRRNK_SIZE));
}

void TestDirRnkInfoView::deletedFilesLowerTheirRow() {
    SelectRows(Upper(), {1}, 1); // big/, 800 KiB selected
    CItemFile* a = m_Big->m_Files[0];
    CItemFile* d = m_Docs->m_Files[0];
    // As the main window deletes: the files leave their folders first.
    m_Big->RemoveFile(a);
    m_Docs->RemoveFile(d);
    m_Frame->RemoveFiles({a, d});
    delete a;
    delete d;
    QCOMPARE(Upper()->m_Total, uint64_t(1250 * KiB));
    // big/ now 200 KiB, docs/ 0: both stay; the order follows the sizes.
    QCOMPARE(Upper()->Folders(), (std::vector<CItemFolder*>{m_Sub, m_Big, m_Deep, m_Empty, m_Docs}));
    QCOMPARE(Cell(Upper(), 1, COL_DIRRNK_SIZE), QStringLiteral("200.00 KB"));
    QCOMPARE(Cell(Upper(), 4, COL_DIRRNK_SIZE), QStringLiteral("0"));
    QCOMPARE(Upper()->GetFocusedSelectedRow(), 1);
    QCOMPARE(Pane(3), QStringLiteral("200.00 KB"));
    // The lower list dropped the row.
    QCOMPARE(Lower()->GetItemCount(), 1);
    QCOMPARE(Cell(Lower(), 0, COL_FILE_NAME), QStringLiteral("b.txt"));
    QCOMPARE(Cell(Lower(), 0, COL_FILE_PERCENT), QStringLiteral("100.00 %"));
    // A file of no listed folder changes nothing.
    CItemFile alien;
    alien.m_Size = 1;
    m_Frame->RemoveFiles({&alien});
    QCOMPARE(Upper()->m_Total, uint64_t(1250 * KiB));
}

void TestDirRnkInfoView::copyTypeAheadAndContextMenu() {
    // The path, the bar with its value text, the size.
    CColumnInfo& record = m_Ini->m_DirRnkInfoColumnInfo;
    for (int id = 0; id < COL_DIRRNK_COUNT; ++id)
        record.m_Visible[size_t(id)] =
            id == COL_DIRRNK_NAME || id == COL_DIRRNK_GRAPH || id == COL_DIRRNK_SIZE;
    record.m_Flags[COL_DIRRNK_GRAPH] |= COLUMNFLAG_GRAPH_TEXT;
    m_Ini->m_CopyHeader = 1;
    m_Frame->close();
    Open();
    SelectRows(Upper(), {0, 2}, 0);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("名前\tｸﾞﾗﾌ\tｻｲｽﾞ\r\n"
                            "/nowhere/R/empty/sub\t51.28 %\t1,000.00 KB\r\n"
                            "/nowhere/R/docs\t5.13 %\t100.00 KB\r\n"));
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY_NAME));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("sub\r\ndocs\r\n"));

    // Type-ahead on the full path, any letter case.
    Upper()->keyboardSearch(QStringLiteral("/NOWHERE/R/D"));
    QCOMPARE(Upper()->RowFolder(Upper()->GetFocusedRow()), m_Docs);

    // The context menu: the folder tools in 外部ツール, no default item.
    m_Ini->m_ToolFolderTitle = QStringList{"端末"};
    m_Ini->m_ToolFolderCommand = QStringList{"true"};
    SelectRows(Upper(), {1}, 1);
    QStringList items, tools;
    bool hasDefault = true, prompt = false, capacity = true;
    dialogdriver::WhenPopupMenu([&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            items << a->text();
            if (a->menu() && a->text() == QStringLiteral("外部ツール"))
                for (QAction* t : a->menu()->actions())
                    tools << t->text();
            if (CCommandRouter::CommandId(a) == ID_TOOL_COMMAND_PROMPT)
                prompt = a->isEnabled();
            if (CCommandRouter::CommandId(a) == ID_TOOL_ADD_TO_CAPACITY)
                capacity = a->isEnabled();
        }
        hasDefault = menu->defaultAction() != nullptr;
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), Upper()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Upper(), &event);
    QCOMPARE(items, (QStringList{"メイン画面を開く", "外部ツール", "パス名をコピー", "コピー\tCtrl+C",
                                 "容量見積もりへ追加", "ファイルマネージャ", "端末", "プロパティ"}));
    QCOMPARE(tools.value(0), QStringLiteral("端末"));
    QVERIFY(tools.contains(QStringLiteral("設定...")));
    QVERIFY(!hasDefault);
    QVERIFY(prompt);
    QVERIFY(!capacity); // the capacity estimate is not there to add to
}

void TestDirRnkInfoView::exports() {
    QTemporaryDir out;
    m_Ini->m_EXCELDIRRNK = out.path() + u'/';
    // The upper list's workbook: the rows as shown, the shares of every folder.
    const QString folders = out.filePath(QStringLiteral("folders.xlsx"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox openIt;
    dialogdriver::AnswerNextFileDialog(&picker, folders);
    QTimer::singleShot(0, [&openIt] { dialogdriver::AnswerNextBox(&openIt, QMessageBox::No); });
    m_Frame->Router()->SetActiveView(Upper());
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_FILE_EXPORT_EXCEL));
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(openIt.found);
    QCOMPARE(openIt.text, QStringLiteral("保存したファイルを開きますか？"));
    QCOMPARE(picker.startFolder, out.path());
    const xlsxtest::Book book = xlsxtest::ReadBook(folders.toStdString());
    QVERIFY(book.ok);
    QCOMPARE(book.sheets[0].name, QStringLiteral("フォルダサイズランキング"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A2"))->value,
             QStringLiteral("/nowhere/R/empty/sub"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A6"))->value,
             QStringLiteral("/nowhere/R/empty"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("B2"))->value.toDouble(), 0.5128);

    // The lower list's workbook, of big/'s files.
    SelectRows(Upper(), {1}, 1);
    m_Ini->m_EXCELDIRRNKFILE = out.path() + u'/';
    const QString files = out.filePath(QStringLiteral("files.xlsx"));
    dialogdriver::SeenPicker picker2;
    dialogdriver::SeenBox openIt2;
    dialogdriver::AnswerNextFileDialog(&picker2, files);
    QTimer::singleShot(0, [&openIt2] { dialogdriver::AnswerNextBox(&openIt2, QMessageBox::No); });
    m_Frame->Router()->SetActiveView(Lower());
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(openIt2.found);
    const xlsxtest::Book book2 = xlsxtest::ReadBook(files.toStdString());
    QVERIFY(book2.ok);
    QCOMPARE(book2.sheets[0].name, QStringLiteral("フォルダサイズランキング（ファイル）"));
    QCOMPARE(book2.sheets[0].rows, 3);
    QCOMPARE(xlsxtest::Book::At(book2.sheets[0], QStringLiteral("A2"))->value, QStringLiteral("a.bin"));

    // No column of the lower list's layout: string 156, nothing asked.
    for (CExportData& c : m_Ini->m_Option3DirRnkFile)
        c.m_Enable = 0;
    dialogdriver::SeenBox none;
    dialogdriver::AnswerNextBox(&none);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(none.found);
    QCOMPARE(none.text,
             QStringLiteral("出力する項目が未設定です。オプション(エクスポート)を設定してください。"));

    // The upper list's text export: its rows in the order shown.
    for (CExportData& c : m_Ini->m_Option3TDirRnk)
        c.m_Enable = c.m_Id == 0 || c.m_Id == 4;
    m_Ini->m_TEXTCODE = 4; // UTF-8 without a mark, CR LF
    m_Ini->m_TEXTDIRRNK = out.path() + u'/';
    const QString csv = out.filePath(QStringLiteral("folders.csv"));
    dialogdriver::SeenPicker picker3;
    dialogdriver::SeenBox done;
    dialogdriver::AnswerNextFileDialog(&picker3, csv);
    QTimer::singleShot(0, [&done] { dialogdriver::AnswerNextBox(&done); });
    m_Frame->Router()->SetActiveView(Upper());
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_TEXT));
    QTRY_VERIFY(done.found);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        QString::fromUtf8(file.readAll()),
        QStringLiteral(
            "フォルダ,サイズ(B)\r\n\"/nowhere/R/empty/sub\",1024000\r\n\"/nowhere/R/big\",819200\r\n"
            "\"/nowhere/R/docs\",102400\r\n\"/nowhere/R/big/deep\",51200\r\n\"/nowhere/R/empty\",0\r\n"));
}

QTEST_MAIN(TestDirRnkInfoView)
#include "tst_DirRnkInfoView.moc"
