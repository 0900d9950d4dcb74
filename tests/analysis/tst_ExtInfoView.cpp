// The size-by-extension window over a tree built in memory: the rows with
// their keys, counts, sizes, shares (never above 100 % together), type names
// and icons; the lower list following the focused row of the upper list (and
// not rebuilt for the same row); Enter handing the lower list the focus; the
// sub-folder toggle and the size unit of both lists; type-ahead and copy of
// both lists; deleted files leaving the rows (only those the window's walk
// met); both spreadsheet exports through their dialogs. Pictures of the
// window when VELMORAK_SHOTS is set.
#include "analysis/ui/ExtInfoFrame.h"
#include "analysis/ui/ExtInfoView.h"
#include "analysis/ui/ExtInfoViewD.h"
#include "framework/CommandRouter.h"
#include "framework/FileIcons.h"
#include "framework/UserMessages.h"
#include "model/ColumnIds.h"
#include "model/ColumnInfo.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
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
#include <QClipboard>
#include <QHeaderView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using listfixture::Cell;
using listfixture::Column;
using listfixture::HeaderTitles;
using listfixture::SelectRows;

namespace {

constexpr uint64_t KiB = 1024;

// The shares of a percent column in hundredths.
int Hundredths(const QStringList& shares) {
    int sum = 0;
    for (QString s : shares) {
        s.chop(2); // " %"
        sum += qRound(s.toDouble() * 100);
    }
    return sum;
}

} // namespace

class TestExtInfoView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsShowTheExtensionsOfTheSubtree();
    void lowerListFollowsTheFocusedRow();
    void subFoldersAndSizeUnit();
    void typeAheadAndCopy();
    void deletedFilesLeaveTheRows();
    void spreadsheetExports();

private:
    void Open(CItemFolder* folder);
    CExtInfoView* Upper() const { return m_Frame->Upper(); }
    CExtInfoViewD* Lower() const { return m_Frame->Lower(); }
    int RowOf(const QString& key) const;

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CItemFolder* m_Sub = nullptr;
    CTestFrameHost m_Host;
    QPointer<CExtInfoFrame> m_Frame;
};

void TestExtInfoView::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestExtInfoView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_ExtInfoSubDir = 1;
    m_Ini->m_ExtInfoSortColumn = COL_EXT_SIZE;
    m_Ini->m_ExtInfoSortAsc = 0;
    m_Ini->m_ExtInfoFileSortColumn = COL_FILEX_NAME;
    m_Ini->m_ExtInfoFileSortAsc = 1;
    SetIniData(m_Ini.get());
    // Three shares of 33.335 %, 33.335 % and 33.33 % of the subtree: rounded,
    // as every share is, they add up to 100.01 %.
    m_Root = std::make_unique<CItemRoot>("/nowhere/R");
    CItemFolder* top = m_Root->m_RootFolder;
    testtree::AddFile(top, "readme.Txt", 20000, {.cluster = 4096});
    testtree::AddFile(top, "a.TXT", 13335, {.cluster = 4096});
    testtree::AddFile(top, "Makefile", 33335, {.cluster = 4096});
    testtree::AddFile(top, ".bashrc", 0, {.cluster = 4096});
    m_Sub = testtree::AddFolder(top, "写真");
    testtree::AddFile(m_Sub, "img1.jpg", 30000, {.cluster = 4096});
    testtree::AddFile(m_Sub, "c.txt", 0, {.cluster = 4096});
    CItemFolder* deep = testtree::AddFolder(m_Sub, "2024");
    testtree::AddFile(deep, "IMG2.JPG", 3330, {.cluster = 4096});
    m_Host.m_Root = m_Root.get();
    Open(top);
}

void TestExtInfoView::Open(CItemFolder* folder) {
    m_Frame = new CExtInfoFrame(m_Ini.get(), &m_Host);
    m_Frame->resize(900, 520);
    m_Frame->ShowWindow();
    m_Frame->SetFolder(folder);
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    Upper()->setFocus();
    QTRY_VERIFY(Upper()->hasFocus());
}

void TestExtInfoView::cleanup() {
    if (m_Frame)
        m_Frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

int TestExtInfoView::RowOf(const QString& key) const {
    for (int row = 0; row < Upper()->GetItemCount(); ++row)
        if (Upper()->RowItem(row)->m_Ext == key)
            return row;
    return -1;
}

void TestExtInfoView::rowsShowTheExtensionsOfTheSubtree() {
    QCOMPARE(HeaderTitles(Upper()),
             (QStringList{"拡張子", "ｸﾞﾗﾌ", "%", "ｻｲｽﾞ", "ﾃﾞｨｽｸ上ｻｲｽﾞ", "ﾌｧｲﾙ数", "種類"}));
    // By size, descending; dot files and names without a dot share the empty key.
    QCOMPARE(Column(Upper(), COL_EXT_EXT), (QStringList{".TXT", "", ".JPG"}));
    QCOMPARE(Column(Upper(), COL_EXT_FILES), (QStringList{"3", "2", "2"}));
    QCOMPARE(Column(Upper(), COL_EXT_SIZE), (QStringList{"32.55 KB", "32.55 KB", "32.55 KB"}));
    QCOMPARE(Column(Upper(), COL_EXT_DISKSIZE), (QStringList{"36.00 KB", "36.00 KB", "36.00 KB"}));
    const QStringList shares = Column(Upper(), COL_EXT_PERCENT);
    QCOMPARE(shares, (QStringList{"33.34 %", "33.34 %", "33.33 %"}));
    QCOMPARE(Hundredths(shares), 10001);
    QCOMPARE(Upper()->m_TotalSize, uint64_t(100000));
    // The desktop's type names, none for the row without an extension.
    QCOMPARE(Cell(Upper(), 0, COL_EXT_TYPE), GetTypeName(QStringLiteral("*..TXT")));
    QCOMPARE(Cell(Upper(), 1, COL_EXT_TYPE), QString());
    CListCell jpg;
    Upper()->GetCell(2, COL_EXT_EXT, jpg);
    QVERIFY(!jpg.icon.isNull());
    // The graph column: the share as a bar, its value text as the % column's.
    CListCell bar;
    Upper()->GetCell(0, COL_EXT_GRAPH, bar);
    QCOMPARE(bar.kind, CListCell::Bar);
    QVERIFY(qAbs(bar.percent - 33.335) < 1e-9);
    QCOMPARE(bar.text, QStringLiteral("33.34 %"));
    // Nothing selected yet: the lower list is empty, the panes say so.
    QCOMPARE(Lower()->GetItemCount(), 0);
    const QStringList panes{"拡張子=>", "0", "0", "ファイル=>", "0", "0"};
    for (int i = 0; i < panes.size(); ++i)
        QCOMPARE(m_Frame->StatusBar()->GetPaneText(i + 1), panes[i]);
    SelectRows(Upper(), {0}, 0);
    testshot::SaveShot(m_Frame, QStringLiteral("ext_info_frame"), 50);
}

void TestExtInfoView::lowerListFollowsTheFocusedRow() {
    const int txt = RowOf(QStringLiteral(".TXT"));
    SelectRows(Upper(), {txt}, txt);
    // The files of the row, as many and as large as the row says.
    QCOMPARE(Lower()->GetItemCount(), 3);
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), (QStringList{"a.TXT", "c.txt", "readme.Txt"}));
    QCOMPARE(Column(Lower(), COL_FILEX_FOLDER), (QStringList{"/nowhere/R", "/nowhere/R/写真", "/nowhere/R"}));
    QCOMPARE(Lower()->m_TotalSize, Upper()->RowItem(txt)->m_Size);
    QCOMPARE(Column(Lower(), COL_FILEX_PERCENT), (QStringList{"40.00 %", "0.00 %", "60.00 %"}));
    QCOMPARE(Lower()->ShownExtension(), Upper()->RowItem(txt));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(2), QStringLiteral("1"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(3), QStringLiteral("32.55 KB"));

    // The same row again leaves the lower list as it is (its selection too).
    SelectRows(Lower(), {2}, 2);
    SelectRows(Upper(), {txt}, txt);
    QCOMPARE(Lower()->GetSelectedCount(), 1);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(6), QStringLiteral("19.53 KB"));
    // A selected row that is not the focused one changes nothing; the
    // focused one does.
    const int jpg = RowOf(QStringLiteral(".JPG"));
    SelectRows(Upper(), {txt, jpg}, txt);
    QCOMPARE(Lower()->ShownExtension(), Upper()->RowItem(txt));
    SelectRows(Upper(), {jpg}, jpg);
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), (QStringList{"img1.jpg", "IMG2.JPG"}));
    QCOMPARE(Lower()->GetSelectedCount(), 0);

    // Enter on the upper list: the lower list takes the focus, every file selected.
    QTest::keyClick(Upper(), Qt::Key_Return);
    QTRY_VERIFY(Lower()->hasFocus());
    QCOMPARE(Lower()->GetSelectedCount(), 2);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(5), QStringLiteral("2"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(6), QStringLiteral("32.55 KB"));
    // The files' own commands: shown in the main window on Enter.
    SelectRows(Lower(), {1}, 1);
    QTest::keyClick(Lower(), Qt::Key_Return);
    QCOMPARE(m_Host.m_ShownFiles.size(), size_t(1));
    testshot::SaveShot(m_Frame, QStringLiteral("ext_info_frame_files"), 50);
}

void TestExtInfoView::subFoldersAndSizeUnit() {
    const int txt = RowOf(QStringLiteral(".TXT"));
    SelectRows(Upper(), {txt}, txt);
    QCOMPARE(Lower()->GetItemCount(), 3);
    // Off: the folder's own files only, and the lower list empties until a row is chosen.
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_SUBFOLDERS));
    QCOMPARE(Column(Upper(), COL_EXT_EXT), (QStringList{".TXT", ""}));
    QCOMPARE(Column(Upper(), COL_EXT_FILES), (QStringList{"2", "2"}));
    QCOMPARE(Lower()->GetItemCount(), 0);
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(5), QStringLiteral("0"));
    SelectRows(Upper(), {0}, 0);
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), (QStringList{"a.TXT", "readme.Txt"}));
    QCOMPARE(Column(Lower(), COL_FILEX_PERCENT), (QStringList{"40.00 %", "60.00 %"}));

    // A unit in either list: both lists show it, titles and cells.
    SelectRows(Lower(), {0}, 0);
    Lower()->setFocus();
    QTRY_VERIFY(Lower()->hasFocus());
    m_Frame->Router()->SetActiveView(Lower());
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_SIZE_BYTE));
    QCOMPARE(Upper()->m_SizeUnit, 1);
    QVERIFY(HeaderTitles(Upper()).contains(QStringLiteral("ｻｲｽﾞ(B)")));
    QVERIFY(HeaderTitles(Lower()).contains(QStringLiteral("ｻｲｽﾞ(B)")));
    QCOMPARE(Cell(Upper(), 0, COL_EXT_SIZE), QStringLiteral("33,335"));
    QCOMPARE(Cell(Lower(), 0, COL_FILEX_SIZE), QStringLiteral("13,335"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(3), QStringLiteral("33,335 Bytes"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(6), QStringLiteral("13,335 Bytes"));
    // The toggle and the unit go to the settings when the window closes.
    m_Frame->close();
    QCOMPARE(m_Ini->m_ExtInfoSubDir, 0);
    QCOMPARE(m_Ini->m_SizeDispExt, 1);
}

void TestExtInfoView::typeAheadAndCopy() {
    // Typed text against the key without its dot, from the focused row on,
    // wrapping; the row without an extension never matches.
    SelectRows(Upper(), {2}, 2);
    Upper()->keyboardSearch(QStringLiteral("tx"));
    QCOMPARE(Upper()->RowItem(Upper()->GetFocusedRow())->m_Ext, QStringLiteral(".TXT"));
    QCOMPARE(Lower()->GetItemCount(), 3);

    // Copy of the upper list: no graph without its value text.
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    Upper()->selectionModel()->clearSelection();
    QVERIFY(!m_Frame->Router()->IsCommandEnabled(ID_EDIT_COPY));
    m_Ini->m_CopyHeader = 1;
    m_Frame->Router()->Execute(ID_EDIT_COPY);
    QCOMPARE(clip->text(), QString()); // nothing selected: not even the header
    SelectRows(Upper(), {0, 1}, 0);
    m_Ini->m_CopyHeader = 0;
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    const QString type = GetTypeName(QStringLiteral("*..TXT"));
    QString first = QStringLiteral(".TXT\t33.34 %\t32.55 KB\t36.00 KB\t3");
    if (!type.isEmpty())
        first += u'\t' + type;
    QCOMPARE(clip->text(), first + QStringLiteral("\r\n\t33.34 %\t32.55 KB\t36.00 KB\t2\r\n"));
    // With the value text, the graph repeats the share under its own title.
    m_Ini->m_ExtInfoColumnInfo.m_Flags[COL_EXT_GRAPH] |= COLUMNFLAG_GRAPH_TEXT;
    m_Ini->m_CopyHeader = 1;
    SelectRows(Upper(), {1}, 1);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(clip->text(), QStringLiteral("拡張子\tｸﾞﾗﾌ\t%\tｻｲｽﾞ\tﾃﾞｨｽｸ上ｻｲｽﾞ\tﾌｧｲﾙ数\t種類\r\n"
                                          "\t33.34 %\t33.34 %\t32.55 KB\t36.00 KB\t2\r\n"));

    // The lower list titles a copied graph "%" and types ahead by name.
    CColumnInfo& files = m_Ini->m_ExtInfoFileColumnInfo;
    for (int id = 0; id < COL_FILEX_COUNT; ++id)
        files.m_Visible[size_t(id)] = id <= COL_FILEX_PERCENT;
    files.m_Flags[COL_FILEX_GRAPH] |= COLUMNFLAG_GRAPH_TEXT;
    Lower()->RebuildColumns();
    SelectRows(Upper(), {0}, 0);
    Lower()->setFocus();
    m_Frame->Router()->SetActiveView(Lower());
    Lower()->keyboardSearch(QStringLiteral("RE"));
    QCOMPARE(Lower()->RowFile(Lower()->GetFocusedRow())->GetName(), QStringLiteral("readme.Txt"));
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(clip->text(), QStringLiteral("名前\t%\t%\r\nreadme.Txt\t60.00 %\t60.00 %\r\n"));
}

void TestExtInfoView::deletedFilesLeaveTheRows() {
    const int txt = RowOf(QStringLiteral(".TXT"));
    SelectRows(Upper(), {txt}, txt);
    CItemFile* a = Lower()->RowFile(0);
    CItemFile* c = Lower()->RowFile(1);
    CItemFile* readme = Lower()->RowFile(2);
    CItemFile* makefile = m_Root->m_RootFolder->m_Files[2];
    CItemFile* bashrc = m_Root->m_RootFolder->m_Files[3];
    // One of three .TXT files, and the last two files without an extension.
    m_Frame->RemoveFiles({a, makefile, bashrc});
    QCOMPARE(Column(Upper(), COL_EXT_EXT), (QStringList{".JPG", ".TXT"}));
    QCOMPARE(Column(Upper(), COL_EXT_FILES), (QStringList{"2", "2"}));
    QCOMPARE(Upper()->m_TotalSize, uint64_t(100000 - 13335 - 33335));
    // The other rows' shares grow with the smaller total.
    QCOMPARE(Column(Upper(), COL_EXT_PERCENT), (QStringList{"62.50 %", "37.50 %"}));
    // The selection stays with its row; the lower list drops the file too.
    QCOMPARE(Upper()->GetSelectedCount(), 1);
    QCOMPARE(Upper()->RowItem(Upper()->GetFocusedSelectedRow())->m_Ext, QStringLiteral(".TXT"));
    QCOMPARE(m_Frame->StatusBar()->GetPaneText(3), QStringLiteral("19.53 KB"));
    QCOMPARE(Column(Lower(), COL_FILEX_NAME), (QStringList{"c.txt", "readme.Txt"}));
    QCOMPARE(Column(Lower(), COL_FILEX_PERCENT), (QStringList{"0.00 %", "100.00 %"}));
    (void)c;
    (void)readme;

    // A window on the subfolder: files deleted above it, though they share a
    // key with its rows, are none of its files.
    m_Frame->close();
    Open(m_Sub);
    QCOMPARE(Column(Upper(), COL_EXT_EXT), (QStringList{".JPG", ".TXT"}));
    m_Frame->RemoveFiles({readme});
    QCOMPARE(Column(Upper(), COL_EXT_FILES), (QStringList{"2", "1"}));
    QCOMPARE(Upper()->m_TotalSize, uint64_t(33330));
}

void TestExtInfoView::spreadsheetExports() {
    QTemporaryDir out;
    // No column enabled: the notice, nothing asked.
    for (CExportData& d : m_Ini->m_Option3Ext)
        d.m_Enable = 0;
    dialogdriver::SeenBox none;
    dialogdriver::AnswerNextBox(&none);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(none.found);
    QCOMPARE(none.text,
             QStringLiteral("出力する項目が未設定です。オプション(エクスポート)を設定してください。"));
    for (CExportData& d : m_Ini->m_Option3Ext)
        d.m_Enable = d.m_Id <= 1 || d.m_Id == 14;

    // The upper list's rows as it shows them; string 157 then offers to open it.
    const QString upperPath = out.filePath(QStringLiteral("ext.xlsx"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox open;
    dialogdriver::AnswerNextFileDialog(&picker, upperPath);
    QTimer::singleShot(0, [&open] { dialogdriver::AnswerNextBox(&open, QMessageBox::No); });
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(open.found);
    QCOMPARE(open.text, QStringLiteral("保存したファイルを開きますか？"));
    QCOMPARE(m_Ini->m_EXCELEXT, out.path() + u'/');
    xlsxtest::Book book = xlsxtest::ReadBook(platform::QStringToName(upperPath));
    QVERIFY(book.ok);
    QCOMPARE(book.sheets[0].name, QStringLiteral("拡張子別サイズ"));
    QCOMPARE(book.sheets[0].dimension, QStringLiteral("A1:C4"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A2"))->value, QStringLiteral(".TXT"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("B2"))->value.toDouble(), 0.3334);
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("C2"))->value, QStringLiteral("3"));

    // The lower list's files, in its order, to its own folder setting.
    const int jpg = RowOf(QStringLiteral(".JPG"));
    SelectRows(Upper(), {jpg}, jpg);
    Lower()->setFocus();
    m_Frame->Router()->SetActiveView(Lower());
    const QString lowerPath = out.filePath(QStringLiteral("files.xlsx"));
    dialogdriver::SeenPicker lowerPicker;
    dialogdriver::SeenBox lowerOpen;
    dialogdriver::AnswerNextFileDialog(&lowerPicker, lowerPath);
    QTimer::singleShot(0, [&lowerOpen] { dialogdriver::AnswerNextBox(&lowerOpen, QMessageBox::No); });
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(lowerOpen.found);
    QCOMPARE(m_Ini->m_EXCELEXTFILE, out.path() + u'/');
    book = xlsxtest::ReadBook(platform::QStringToName(lowerPath));
    QVERIFY(book.ok);
    QCOMPARE(book.sheets[0].name, QStringLiteral("拡張子（ファイル）"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A2"))->value, QStringLiteral("img1.jpg"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A3"))->value, QStringLiteral("IMG2.JPG"));
}

QTEST_MAIN(TestExtInfoView)
#include "tst_ExtInfoView.moc"
