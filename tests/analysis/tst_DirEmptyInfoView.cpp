// The empty-folder window over a tree built in memory: the rows of either
// rule of [Option2] EmptySubFolder, an empty start folder as its own row,
// the selected count in the status bar, the sort saved and a hidden sort
// column falling back to the path, copy of the shown columns in display
// order with the header line, type-ahead on the path, the context menu with
// its default item and the folder tools, opening a row in the main window,
// and the Excel export read back (a picture of the window when
// VELMORAK_SHOTS is set).
#include "analysis/ui/DirEmptyInfoFrame.h"
#include "analysis/ui/DirEmptyInfoView.h"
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
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using listfixture::SelectRows;

namespace {

QStringList Paths(const std::vector<CItemFolder*>& folders) {
    QStringList paths;
    for (const CItemFolder* f : folders)
        paths << f->GetFullPath();
    return paths;
}

} // namespace

class TestDirEmptyInfoView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsOfEitherRule();
    void sortAndItsFallback();
    void copyTypeAheadMenuAndOpen();
    void excelExport();

private:
    CDirEmptyInfoView* List() const { return m_Frame->List(); }
    void Open(CItemFolder* folder);

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CTestFrameHost m_Host;
    QPointer<CDirEmptyInfoFrame> m_Frame;
    CItemFolder *m_Only = nullptr, *m_Leaf = nullptr;
};

void TestDirEmptyInfoView::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

// /nowhere/R: only/ holds just the empty inner/; deep/ has files only in a/,
// and b/ with the empty c/; leaf/ is empty (owner bob, a last write); full/
// has a file of size 0.
void TestDirEmptyInfoView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    SetIniData(m_Ini.get());
    m_Root = std::make_unique<CItemRoot>("/nowhere/R");
    using testtree::AddFile;
    using testtree::AddFolder;
    CItemFolder* r = m_Root->m_RootFolder;
    m_Only = AddFolder(r, "only");
    AddFolder(m_Only, "inner");
    CItemFolder* deep = AddFolder(r, "deep");
    AddFile(AddFolder(deep, "a"), "x", 1);
    AddFolder(AddFolder(deep, "b"), "c");
    m_Leaf = AddFolder(r, "leaf",
                       {.times = testtree::AllTimes(COleDateTime(2014, 1, 3, 12, 34, 56)), .owner = "bob"});
    AddFile(AddFolder(r, "full"), "y", 0);
    m_Host.m_Root = m_Root.get();
    Open(r);
}

void TestDirEmptyInfoView::Open(CItemFolder* folder) {
    m_Frame = new CDirEmptyInfoFrame(m_Ini.get(), &m_Host);
    m_Frame->resize(900, 400);
    m_Frame->ShowWindow();
    m_Frame->SetFolder(folder);
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    List()->setFocus();
    QTRY_VERIFY(List()->hasFocus());
}

void TestDirEmptyInfoView::cleanup() {
    if (m_Frame)
        m_Frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Host.m_ShownFolders.clear();
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

void TestDirEmptyInfoView::rowsOfEitherRule() {
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - 空フォルダ[/nowhere/R]"));
    // Sorted by the path, ascending (the defaults).
    QCOMPARE(Paths(List()->Folders()),
             (QStringList{"/nowhere/R/deep/b/c", "/nowhere/R/leaf", "/nowhere/R/only/inner"}));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(1), QStringLiteral("フォルダ=>"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("0"));
    SelectRows(List(), {0, 2}, 0);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("2"));
    // A path too long for its column is cut in the middle: its last names show.
    CListCell path, owner;
    List()->GetCell(0, COL_EMPTY_NAME, path);
    QCOMPARE(path.elide, Qt::ElideMiddle);
    List()->GetCell(0, COL_EMPTY_OWNER, owner);
    QCOMPARE(owner.elide, Qt::ElideRight);
    // The window has no size unit.
    QStringList view;
    for (QAction* a : m_Frame->menuBar()->actions().last()->menu()->actions())
        view << a->text();
    QCOMPARE(view, QStringList{"表示項目"});
    testshot::SaveShot(m_Frame, QStringLiteral("dirempty_info_frame"), 200);

    // No file anywhere below: a folder stands for its subfolders.
    m_Ini->m_EmptySubFolder = 1;
    m_Frame->close();
    Open(m_Root->m_RootFolder);
    QCOMPARE(Paths(List()->Folders()),
             (QStringList{"/nowhere/R/deep/b", "/nowhere/R/leaf", "/nowhere/R/only"}));
    // An empty start folder is a row of its own.
    m_Frame->close();
    Open(m_Leaf);
    QCOMPARE(List()->Folders(), std::vector<CItemFolder*>{m_Leaf});
}

void TestDirEmptyInfoView::sortAndItsFallback() {
    // By the owner, descending: bob first, the others tied by path, reversed.
    List()->header()->sectionClicked(List()->FindColumnById(COL_EMPTY_OWNER));
    List()->header()->sectionClicked(List()->FindColumnById(COL_EMPTY_OWNER));
    QCOMPARE(Paths(List()->Folders()),
             (QStringList{"/nowhere/R/leaf", "/nowhere/R/only/inner", "/nowhere/R/deep/b/c"}));
    m_Frame->close();
    QCOMPARE(m_Ini->m_DirEmptyInfoSortColumn, int(COL_EMPTY_OWNER));
    QCOMPARE(m_Ini->m_DirEmptyInfoSortAsc, 0);
    // The owner column hidden later: the next window sorts by the path.
    m_Ini->m_DirEmptyInfoColumnInfo.m_Visible[COL_EMPTY_OWNER] = 0;
    Open(m_Root->m_RootFolder);
    QCOMPARE(List()->m_SortColumn, int(COL_EMPTY_NAME));
    QCOMPARE(List()->m_SortAscending, 1);
    QCOMPARE(Paths(List()->Folders()).first(), QStringLiteral("/nowhere/R/deep/b/c"));
}

void TestDirEmptyInfoView::copyTypeAheadMenuAndOpen() {
    // The last write hidden, the creation time before the path.
    CColumnInfo& record = m_Ini->m_DirEmptyInfoColumnInfo;
    record.m_Visible[COL_EMPTY_MODIFIED] = 0;
    m_Frame->close();
    Open(m_Root->m_RootFolder);
    List()->header()->moveSection(List()->header()->visualIndex(List()->FindColumnById(COL_EMPTY_CREATED)),
                                  0);
    m_Ini->m_CopyHeader = 1;
    SelectRows(List(), {1}, 1); // leaf
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("作成日時\t名前\t所有者\tｱｸｾｽ日時\r\n"
                            "2014/01/03 12:34:56\t/nowhere/R/leaf\tbob\t2014/01/03 12:34:56\r\n"));
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY_NAME));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("leaf"));

    // Type-ahead on the path, any letter case, from the row after the focused one.
    List()->keyboardSearch(QStringLiteral("/NOWHERE/R/ONLY"));
    QCOMPARE(List()->GetFocusedRow(), 2);

    // The context menu: メイン画面を開く the default, the folder tools first in 外部ツール.
    m_Ini->m_ToolFolderTitle = QStringList{"端末"};
    m_Ini->m_ToolFolderCommand = QStringList{"true"};
    QString bold;
    QStringList tools;
    dialogdriver::WhenPopupMenu([&](QMenu* menu) {
        if (menu->defaultAction())
            bold = menu->defaultAction()->text();
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == QStringLiteral("外部ツール"))
                for (QAction* t : a->menu()->actions())
                    tools << t->text();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), List()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(List(), &event);
    QCOMPARE(bold, QStringLiteral("メイン画面を開く"));
    QCOMPARE(tools.value(0), QStringLiteral("端末"));

    // Enter shows the folder in the main window.
    QTest::keyClick(List(), Qt::Key_Return);
    QCOMPARE(m_Host.m_ShownFolders.size(), size_t(1));
    QCOMPARE(m_Host.m_ShownFolders.front()->GetFullPath(), QStringLiteral("/nowhere/R/only/inner"));
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_TOOL_COMMAND_PROMPT));
    // プロパティ asks the host for the focused folder's dialog.
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PROPERTIES));
    QCOMPARE(m_Host.m_PropertyFolders, m_Host.m_ShownFolders);
    QCOMPARE(m_Host.m_PropertyParents, std::vector<QWidget*>{List()});
}

void TestDirEmptyInfoView::excelExport() {
    QTemporaryDir out;
    m_Ini->m_EXCELDIREMPTY = out.path() + u'/';
    const QString path = out.filePath(QStringLiteral("empty.xlsx"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox openIt;
    dialogdriver::AnswerNextFileDialog(&picker, path);
    QTimer::singleShot(0, [&openIt] { dialogdriver::AnswerNextBox(&openIt, QMessageBox::No); });
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(openIt.found);
    const xlsxtest::Book book = xlsxtest::ReadBook(path.toStdString());
    QVERIFY(book.ok);
    QCOMPARE(book.sheets[0].name, QStringLiteral("空フォルダ"));
    QCOMPARE(book.sheets[0].rows, 4);
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A3"))->value,
             QStringLiteral("/nowhere/R/leaf"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("C3"))->value, QStringLiteral("bob"));
}

QTEST_MAIN(TestDirEmptyInfoView)
#include "tst_DirEmptyInfoView.moc"
