// The folder list over a real analysed folder: the text of every column for
// the three kinds of row, the own row switched on and off with the selection
// kept, sorting that never moves the special rows, the selected total and
// count for the status bar, copy of names, paths and rows, type-ahead, the
// rows opened, the drag's lists, the folder tools started with argument
// lists, the commands enabled by focus, mode and filter, the divider widths,
// a row that a re-analysis rebuilds, and automatic size units beside the file
// list of the selected folder (a picture of it when VELMORAK_SHOTS is set).
#include "framework/OwnerDataListModel.h"
#include "model/ColumnInfo.h"
#include "model/FilterItemFolder.h"
#include "model/IniData.h"
#include "model/TreeQueries.h"
#include "model/Units.h"
#include "support/ListFixture.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestFrameHost.h"
#include "views/ColumnSets.h"
#include "views/MainListOrder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>
#include <unistd.h>

using namespace listfixture;

namespace {

void ClickHeader(CBaseDirFileView* list, int section) {
    QHeaderView* h = list->header();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestDirInfoView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void columnTextsOfEveryRowKind();
    void ownRowSwitchedKeepsTheSelection();
    void sortingNeverMovesTheSpecialRows();
    void selectedTotalAndCountForTheStatusBar();
    void copyNamesPathsAndRows();
    void typeAheadSearchOrder();
    void openingRows();
    void dragListsFollowTheSelection();
    void folderToolsGetPathsAsArguments();
    void commandsNeedFocusModeAndNoFilter();
    void contextMenusOfferTheTools();
    void sizeUnitAndPercentBase();
    void dividerGivesTheWidestText();
    void dateColumnsFitADateAtTheStockWidth();
    void rowBeingRebuiltReadsOnlyItsTotals();
    void automaticSizesBesideTheSelectedFolder();

private:
    CDirInfoView* List() const { return m_Host->m_DirList; }
    CItemFolder* Top() const { return m_Root->m_RootFolder; }
    void Focus();

    std::unique_ptr<TempDir> m_Dir;
    std::string m_Path;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    std::unique_ptr<CListHost> m_Host;
    QDateTime m_Written, m_Accessed;
};

void TestDirInfoView::init() {
    m_Dir = std::make_unique<TempDir>();
    m_Path = *m_Dir / "解析 対象";
    m_Dir->write("解析 対象/a.txt", std::string(1000, 'a'));
    m_Dir->write("解析 対象/写真/b.jpg", std::string(3000, 'b'));
    m_Dir->write("解析 対象/写真/2024/c.jpg", std::string(5000, 'c'));
    m_Dir->write("解析 対象/docs/d.log", std::string(700, 'd'));
    m_Dir->mkdir("解析 対象/empty");
    m_Written = QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5));
    m_Accessed = QDateTime(QDate(2023, 1, 3), QTime(4, 5, 6));
    for (const char* p : {"", "/a.txt", "/写真/b.jpg", "/写真/2024/c.jpg", "/写真/2024", "/写真",
                          "/docs/d.log", "/docs", "/empty"})
        QVERIFY(SetTimes(m_Path + p, m_Written, m_Accessed));
    m_Root = Analyze(m_Path, true);
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_SizeDisp = SIZEDISP_BYTE; // exact figures in the cells
    m_Host = std::make_unique<CListHost>(m_Ini.get());
    m_Host->show();
    m_Host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Host.get()));
    List()->SetFolder(Top());
    m_Host->Clear();
}

void TestDirInfoView::cleanup() {
    m_Host.reset();
    m_Root.reset();
    m_Ini.reset();
    m_Dir.reset();
}

void TestDirInfoView::Focus() {
    m_Host->activateWindow();
    List()->setFocus();
    QTRY_VERIFY(List()->hasFocus());
}

void TestDirInfoView::columnTextsOfEveryRowKind() {
    CDirInfoView* list = List();
    // By name: docs, empty, 写真 between the own row and "<Files>".
    QCOMPARE(list->GetItemCount(), 5);
    QCOMPARE(list->RowToIndex(0), int(CDirInfoView::ROW_CURRENT_FOLDER));
    QCOMPARE(list->RowToIndex(4), int(CDirInfoView::ROW_FILES));
    QCOMPARE(list->RowFolder(3)->GetName(), QStringLiteral("写真"));
    const QString photos = QString::fromStdString(m_Path + "/写真");
    const QString created = Local(QFileInfo(photos).birthTime());
    const QString disk = FormatSize(SIZEDISP_BYTE, 1,
                                    DiskSize(m_Path + "/写真/b.jpg") + DiskSize(m_Path + "/写真/2024/c.jpg"));
    const QString topCreated = Local(QFileInfo(QString::fromStdString(m_Path)).birthTime());
    const QString emptyCreated = Local(QFileInfo(QString::fromStdString(m_Path + "/empty")).birthTime());
    const QString written = Local(m_Written), accessed = Local(m_Accessed);
    struct Row {
        int row;
        QStringList cells; // by column id, 0 .. 12
    };
    // 9,700 bytes in all: 写真 8,000, docs 700, a.txt 1,000 directly.
    const std::vector<Row> table = {
        {0,
         {QString::fromStdString(m_Path), "", "-", "9,700", FormatSize(SIZEDISP_BYTE, 1, Top()->m_DiskSize),
          "1", "4", "3", "4", written, UserName(), topCreated, accessed}},
        {3,
         {"写真", "82.47 %", "82.47 %", "8,000", disk, "1", "2", "1", "1", written, UserName(), created,
          accessed}},
        {2,
         {"empty", "0.00 %", "0.00 %", "0", "0", "0", "0", "0", "0", written, UserName(), emptyCreated,
          accessed}},
        {4,
         {"<Files>", "10.31 %", "10.31 %", "1,000", FormatSize(SIZEDISP_BYTE, 1, DiskSize(m_Path + "/a.txt")),
          "1", "", "", "", "", "", "", ""}},
    };
    for (const Row& r : table)
        for (int id = 0; id < COL_DIR_COUNT; ++id)
            QVERIFY2(
                Cell(list, r.row, id) == r.cells[id],
                qPrintable(
                    QStringLiteral("row %1 column %2: %3").arg(r.row).arg(id).arg(Cell(list, r.row, id))));
    // Titles by the size unit, the others as the column set names them.
    const auto& columns = list->ListModel()->Columns();
    QCOMPARE(columns[size_t(list->FindColumnById(COL_DIR_SIZE))].title, QStringLiteral("ｻｲｽﾞ(B)"));
    QCOMPARE(columns[size_t(list->FindColumnById(COL_DIR_DISKSIZE))].title, QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ(B)"));
    QCOMPARE(columns[size_t(list->FindColumnById(COL_DIR_ALLFOLDERS))].title, QStringLiteral("全ﾌｫﾙﾀﾞ数"));
    // Numbers right, the graph centred, names and dates left.
    QCOMPARE(columns[size_t(list->FindColumnById(COL_DIR_FILES))].alignment, Qt::Alignment(Qt::AlignRight));
    QCOMPARE(columns[size_t(list->FindColumnById(COL_DIR_GRAPH))].alignment, Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(columns[size_t(list->FindColumnById(COL_DIR_MODIFIED))].alignment, Qt::Alignment(Qt::AlignLeft));
    // A folder without subfolders: only the own row and "<Files>" with zeros.
    list->SetFolder(Folder(Top(), "empty"));
    QCOMPARE(list->GetItemCount(), 2);
    QCOMPARE(Cell(list, 1, COL_DIR_SIZE), QStringLiteral("0"));
    QCOMPARE(Cell(list, 1, COL_DIR_FILES), QStringLiteral("0"));
}

void TestDirInfoView::ownRowSwitchedKeepsTheSelection() {
    CDirInfoView* list = List();
    SelectRows(list, {0, 1, 3}, 3); // the own row, docs and 写真
    QCOMPARE(list->GetSelectedFolderCount(), 2);
    m_Ini->m_TotalLine = 0;
    list->ApplyOptions();
    QCOMPARE(list->GetItemCount(), 4);
    QCOMPARE(list->RowToIndex(3), int(CDirInfoView::ROW_FILES));
    QCOMPARE(list->GetSelectedRows(), (std::vector<int>{0, 2}));
    QCOMPARE(list->RowFolder(list->GetFocusedRow())->GetName(), QStringLiteral("写真"));
    QCOMPARE(list->m_SelectedSize, uint64_t(8700));
    m_Ini->m_TotalLine = 1;
    list->ApplyOptions();
    QCOMPARE(list->GetItemCount(), 5);
    QCOMPARE(list->GetSelectedRows(), (std::vector<int>{1, 3})); // the own row comes back unselected
}

void TestDirInfoView::sortingNeverMovesTheSpecialRows() {
    CDirInfoView* list = List();
    SelectRows(list, {1, 4}, 1); // docs and "<Files>"
    const int size = list->FindColumnById(COL_DIR_SIZE);
    m_Ini->m_DefaultSort = 1; // the first click sorts descending
    ClickHeader(list, size);
    QCOMPARE(list->m_SortAscending, 0);
    QStringList names;
    for (int row = 0; row < list->GetItemCount(); ++row)
        names << Cell(list, row, COL_DIR_NAME);
    QCOMPARE(names, (QStringList{QString::fromStdString(m_Path), "写真", "docs", "empty", "<Files>"}));
    QCOMPARE(list->GetSelectedRows(), (std::vector<int>{2, 4}));
    QCOMPARE(list->RowFolder(list->GetFocusedRow())->GetName(), QStringLiteral("docs"));
    ClickHeader(list, size); // ascending: the exact reverse of the subfolders
    QCOMPARE(Cell(list, 1, COL_DIR_NAME), QStringLiteral("empty"));
    QCOMPARE(Cell(list, 3, COL_DIR_NAME), QStringLiteral("写真"));
    // The order is the folder's own vector's: every later walk sees it.
    QCOMPARE(Top()->m_Folders.front()->GetName(), QStringLiteral("empty"));
}

void TestDirInfoView::selectedTotalAndCountForTheStatusBar() {
    CDirInfoView* list = List();
    Focus();
    m_Host->Clear();
    QVERIFY(m_Host->m_Router->Execute(ID_EDIT_SELECT_ALL_ITEMS));
    // The own row adds nothing: the total is the shown folder's own size.
    QCOMPARE(list->m_SelectedSize, Top()->m_Size.load());
    QCOMPARE(list->GetSelectedFolderCount(), 3);
    const auto sent = m_Host->Sent(UWM_UPDATE_STATUS_PANES);
    QVERIFY(!sent.empty());
    QCOMPARE(sent.back().w, WPARAM(1));
    SelectRows(list, {3, 4}, 3); // 写真 and "<Files>"
    QCOMPARE(list->m_SelectedSize, uint64_t(9000));
    QCOMPARE(list->GetSelectedFolderCount(), 1);
    list->SetFolder(Folder(Top(), "写真")); // another folder starts with nothing selected
    QCOMPARE(list->m_SelectedSize, uint64_t(0));
    QCOMPARE(list->GetSelectedCount(), 0);
}

void TestDirInfoView::copyNamesPathsAndRows() {
    CDirInfoView* list = List();
    CColumnInfo& record = m_Ini->m_DirColumnInfo;
    for (int id = COL_DIR_DISKSIZE; id < COL_DIR_COUNT; ++id)
        record.m_Visible[size_t(id)] = 0; // name, graph, %, size
    list->RebuildColumns();
    const QString top = QString::fromStdString(m_Path);
    struct Case {
        std::vector<int> rows;
        int header, fullPath, graphText;
        unsigned command;
        QString clipboard;
    };
    const std::vector<Case> cases = {
        {{3}, 0, 0, 0, ID_EDIT_COPY, "写真\t82.47 %\t8,000"},
        {{3}, 1, 0, 0, ID_EDIT_COPY, "名前\t%\tｻｲｽﾞ(B)\r\n写真\t82.47 %\t8,000\r\n"},
        {{0, 4}, 0, 1, 1, ID_EDIT_COPY, top + "\t-\t-\t9,700\r\n<Files>\t10.31 %\t10.31 %\t1,000\r\n"},
        {{2}, 1, 1, 1, ID_EDIT_COPY, "名前\tｸﾞﾗﾌ\t%\tｻｲｽﾞ(B)\r\n" + top + "/empty\t0.00 %\t0.00 %\t0\r\n"},
        {{0, 1, 3, 4}, 0, 0, 0, ID_EDIT_COPY_NAME, "docs\r\n写真\r\n"},
        {{3}, 0, 0, 0, ID_EDIT_COPY_FULL_PATH, top + "/写真"},
    };
    Focus();
    for (const Case& c : cases) {
        m_Ini->m_CopyHeader = c.header;
        m_Ini->m_CopyFullPath = c.fullPath;
        record.m_Flags[COL_DIR_GRAPH] = c.graphText ? COLUMNFLAG_GRAPH_TEXT : 0;
        SelectRows(list, c.rows, -1);
        QGuiApplication::clipboard()->clear();
        QVERIFY(m_Host->m_Router->Execute(c.command));
        QCOMPARE(QGuiApplication::clipboard()->text(), c.clipboard);
    }
    // Only special rows selected: nothing to copy by name or path.
    SelectRows(list, {0, 4}, 0);
    QVERIFY(!m_Host->m_Router->IsCommandEnabled(ID_EDIT_COPY_NAME));
    QVERIFY(!m_Host->m_Router->IsCommandEnabled(ID_EDIT_COPY_FULL_PATH));
    QVERIFY(m_Host->m_Router->IsCommandEnabled(ID_EDIT_COPY));
    // Without the focus the list copies nothing (the tree may have it).
    m_Host->m_Edit->setFocus();
    QTRY_VERIFY(m_Host->m_Edit->hasFocus());
    QVERIFY(!m_Host->m_Router->IsCommandEnabled(ID_EDIT_COPY));
}

void TestDirInfoView::typeAheadSearchOrder() {
    // Rows: 0 own ("解析 対象"), 1 docs, 2 empty, 3 写真, 4 "<Files>".
    QVERIFY(QDir().mkpath(QString::fromStdString(m_Path + "/Docs2")));
    List()->DeleteAllItems();
    m_Root = Analyze(m_Path);
    CDirInfoView* list = List();
    list->SetFolder(Top()); // 0 own, 1 docs, 2 Docs2, 3 empty, 4 写真, 5 "<Files>"
    struct Case {
        QString text;
        int start, totalLine, found;
    };
    const std::vector<Case> cases = {
        {"do", 1, 1, 1},
        {"DO", 2, 1, 2},
        {"do", 3, 1, 1},
        {"fi", 1, 1, 5},
        {"FIL", 0, 1, 5},
        {"/", 2, 1, 0},
        {"/", 0, 1, 0}, // the own row: the top folder's name is its path
                        // {"x", 1, 1, -1}, {"do", 2, 0, 0}, {"do", 7, 0,
                        // 0},
        {"f", 4, 0, 4},
        {"写", 5, 0, 3},
    };
    for (const Case& c : cases) {
        m_Ini->m_TotalLine = c.totalLine;
        list->ApplyOptions();
        QVERIFY2(list->OnFindItem(c.text, c.start) == c.found,
                 qPrintable(QStringLiteral("%1 from %2").arg(c.text).arg(c.start)));
    }
}

void TestDirInfoView::openingRows() {
    CDirInfoView* list = List();
    Focus();
    auto dclick = [list](int row) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    dclick(3);
    auto shown = m_Host->Sent(UWM_SHOW_FOLDER);
    QCOMPARE(int(shown.size()), 1);
    QCOMPARE(shown[0].w, WPARAM(1));
    QCOMPARE(FromLParam<CItemFolder>(shown[0].l), Folder(Top(), "写真"));
    m_Host->Clear();
    dclick(4);
    QCOMPARE(int(m_Host->Sent(UWM_FOCUS_FILE_LIST).size()), 1);
    dclick(0);
    QCOMPARE(m_Host->m_UpFolder, 1);
    m_Host->Clear();
    // Below the last row nothing happens.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 3));
    QVERIFY(m_Host->Sent(UWM_SHOW_FOLDER).empty() && m_Host->Sent(UWM_FOCUS_FILE_LIST).empty());
    QCOMPARE(m_Host->m_UpFolder, 0);
    // Enter opens a subfolder only.
    SelectRows(list, {4}, 4);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(m_Host->Sent(UWM_SHOW_FOLDER).empty());
    SelectRows(list, {1}, 1);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(int(m_Host->Sent(UWM_SHOW_FOLDER).size()), 1);
    QVERIFY(m_Host->m_Router->Execute(ID_ITEM_OPEN));
    QCOMPARE(int(m_Host->Sent(UWM_SHOW_FOLDER).size()), 2);
}

void TestDirInfoView::dragListsFollowTheSelection() {
    CDirInfoView* list = List();
    CItemFolder* docs = Folder(Top(), "docs");
    CItemFolder* photos = Folder(Top(), "写真");
    struct Case {
        std::vector<int> rows;
        bool canDrag;
        std::vector<CItemFolder*> folders, folderFiles;
    };
    const std::vector<Case> cases = {
        {{2}, false, {}, {}},                  // empty: nothing to add anywhere
        {{1, 2, 3}, true, {docs, photos}, {}}, // the empty folder left out
        {{3, 4}, true, {photos}, {Top()}},     // "<Files>": the shown folder's own files
        {{0, 1, 4}, true, {Top()}, {}},        // the own row: the shown folder alone
    };
    for (const Case& c : cases) {
        SelectRows(list, c.rows, c.rows[0]);
        QCOMPARE(list->CanDrag(), c.canDrag);
        std::vector<CItemFolder*> folders, folderFiles;
        std::vector<CItemFile*> files;
        list->GetDragData(folders, folderFiles, files);
        QCOMPARE(folders, c.folders);
        QCOMPARE(folderFiles, c.folderFiles);
        QVERIFY(files.empty());
    }
}

void TestDirInfoView::folderToolsGetPathsAsArguments() {
    // A tool that writes the arguments of each start, one a line, into a
    // file of its own (the starts run side by side).
    const std::string logs = *m_Dir / "logs", tool = *m_Dir / "tool.sh";
    m_Dir->mkdir("logs");
    m_Dir->write("tool.sh", "#!/bin/sh\nf='" + logs +
                                "'/$$\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$f.tmp\"\n" +
                                "mv \"$f.tmp\" \"$f.log\"\n");
    QVERIFY(::chmod(tool.c_str(), 0755) == 0);
    QVERIFY(QDir().mkpath(QString::fromStdString(m_Path + "/it's \"quoted\" $HOME")));
    List()->DeleteAllItems();
    m_Root = Analyze(m_Path);
    CDirInfoView* list = List();
    list->SetFolder(Top());
    m_Ini->m_ToolFolderTitle = QStringList{"ツール"};
    m_Ini->m_ToolFolderCommand = QStringList{QString::fromStdString(tool)};
    m_Ini->m_ToolFolderOption = QStringList{"-a \"b c\""}; // split as the command is
    const int quoted = list->FolderRow(Folder(Top(), "it's \"quoted\" $HOME"));
    const int photos = list->FolderRow(Folder(Top(), "写真"));
    SelectRows(list, {quoted, photos, list->GetItemCount() - 1}, photos);
    Focus();
    QVERIFY(m_Host->m_Router->Execute(ID_EXTTOOL_FIRST));
    // One start per selected subfolder; "<Files>" is skipped. The path is
    // one argument, nothing in it expanded.
    const QDir dir(QString::fromStdString(logs));
    QTRY_COMPARE_WITH_TIMEOUT(dir.entryList({"*.log"}, QDir::Files).size(), 2, 5000);
    QStringList starts;
    for (const QString& name : dir.entryList({"*.log"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        starts << QString::fromUtf8(f.readAll());
    }
    starts.sort();
    const QString top = QString::fromStdString(m_Path);
    QStringList expected{"-a\nb c\n" + top + "/it's \"quoted\" $HOME\n", "-a\nb c\n" + top + "/写真\n"};
    expected.sort();
    QCOMPARE(starts, expected);
}

void TestDirInfoView::commandsNeedFocusModeAndNoFilter() {
    CDirInfoView* list = List();
    CCommandRouter* router = m_Host->m_Router;
    CTestFrameHost host;
    int& mode = host.m_Mode;
    list->m_FrameHost = &host;
    SelectRows(list, {3}, 3);
    Focus();
    struct Case {
        int mode, deleteRecycle;
        bool reanalyze, del;
    };
    const std::vector<Case> cases = {{1, 0, true, true},   {1, 1, true, true},   {1, 2, true, false},
                                     {2, 0, false, false}, {5, 0, false, false}, {4, 0, true, true}};
    for (const Case& c : cases) {
        mode = c.mode;
        m_Ini->m_DeleteRecycle = c.deleteRecycle;
        QCOMPARE(router->IsCommandEnabled(ID_FILE_REANALYZE), c.reanalyze);
        QCOMPARE(router->IsCommandEnabled(ID_EDIT_DELETE), c.del);
        QVERIFY(router->IsCommandEnabled(ID_TOOL_EXPLORER));
    }
    mode = 1;
    m_Ini->m_DeleteRecycle = 0;
    // Properties and add-favourite hand the focused subfolder to the frame;
    // the own row has properties (of the shown folder) but is no favourite.
    QVERIFY(router->Execute(ID_FILE_PROPERTIES));
    QVERIFY(router->Execute(ID_FAVORITE_ADD));
    SelectRows(list, {0}, 0);
    QVERIFY(!router->IsCommandEnabled(ID_FAVORITE_ADD));
    QVERIFY(router->Execute(ID_FILE_PROPERTIES));
    const std::vector<CItemFolder*> sub{list->RowFolder(3)};
    QCOMPARE(host.m_FavoriteFolders, sub);
    QCOMPARE(host.m_PropertyFolders, (std::vector<CItemFolder*>{sub[0], Top()}));
    QCOMPARE(host.m_PropertyParents, (std::vector<QWidget*>{list, list}));
    // Only special rows: no delete, no re-analysis, no Explorer, no properties of "<Files>".
    SelectRows(list, {4}, 4);
    for (unsigned id : {ID_EDIT_DELETE, ID_FILE_REANALYZE, ID_TOOL_EXPLORER, ID_ITEM_OPEN, ID_FILE_PROPERTIES,
                        ID_FAVORITE_ADD})
        QVERIFY(!router->IsCommandEnabled(id));
    // The name filter's mirror can be browsed, not changed.
    std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(*m_Root, QStringLiteral("*.jpg")));
    list->SetFolder(mirror->m_RootFolder);
    SelectRows(list, {3}, 3);
    QCOMPARE(Cell(list, 4, COL_DIR_SIZE), QStringLiteral("0")); // a.txt is filtered out
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_DELETE));
    QVERIFY(!router->IsCommandEnabled(ID_FILE_REANALYZE));
    QVERIFY(router->IsCommandEnabled(ID_EDIT_COPY));
    list->DeleteAllItems();
    // Without analysis windows their commands are not offered at all.
    for (unsigned id : {ID_VIEW_EXT_INFO, ID_VIEW_FILE_RANKING, ID_FILE_COMPARE, ID_TOOL_ADD_TO_CAPACITY,
                        ID_FILE_PROPERTIES, ID_FAVORITE_ADD})
        QVERIFY(!router->IsCommandEnabled(id));
}

void TestDirInfoView::contextMenusOfferTheTools() {
    m_Ini->m_ToolFolderTitle = QStringList{"フォルダツール"};
    m_Ini->m_ToolFolderCommand = QStringList{"true"};
    m_Ini->m_ToolTitle = QStringList{"ファイルツール"};
    m_Ini->m_ToolCommand = QStringList{"true"};
    m_Host->m_FileList->SetFolder(Top());
    struct Case {
        CBaseDirFileView* list;
        int row; // a subfolder, a file
        QString tool;
    };
    for (const Case& c : {Case{List(), 1, "フォルダツール"}, Case{m_Host->m_FileList, 0, "ファイルツール"}}) {
        SelectRows(c.list, {c.row}, c.row);
        m_Host->activateWindow(); // the last menu took the activation along
        QVERIFY(QTest::qWaitForWindowActive(m_Host.get()));
        QStringList tools;
        QString defaultItem;
        bool openEnabled = false;
        dialogdriver::WhenPopupMenu([&](QMenu* menu) {
            defaultItem = menu->defaultAction() ? menu->defaultAction()->text() : QString();
            openEnabled = menu->defaultAction() && menu->defaultAction()->isEnabled();
            for (QAction* a : menu->actions())
                if (a->menu() && a->text() == QStringLiteral("外部ツール"))
                    for (QAction* t : a->menu()->actions())
                        tools << t->text();
            menu->close();
        });
        const QPoint at = c.list->visualRect(c.list->model()->index(c.row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, c.list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(c.list->viewport(), &event);
        QCOMPARE(m_Host->m_Router->GetActiveView(), c.list); // its commands go to it
        QVERIFY(defaultItem.startsWith(QStringLiteral("開く")));
        QVERIFY(openEnabled);
        QCOMPARE(tools, (QStringList{c.tool, QString(), QStringLiteral("設定...")}));
    }
}

void TestDirInfoView::sizeUnitAndPercentBase() {
    CDirInfoView* list = List();
    list->SetSizeUnit(SIZEDISP_KB);
    QCOMPARE(list->ListModel()->Columns()[size_t(list->FindColumnById(COL_DIR_SIZE))].title,
             QStringLiteral("ｻｲｽﾞ(KB)"));
    QCOMPARE(Cell(list, 3, COL_DIR_SIZE), QStringLiteral("7.81"));
    m_Root->m_DiskTotal = 97000;
    list->SetPercentBase(PERDISP_DRIVE_CAPACITY);
    QCOMPARE(Cell(list, 3, COL_DIR_PERCENT), QStringLiteral("8.25 %"));
    QCOMPARE(Cell(list, 4, COL_DIR_PERCENT), QStringLiteral("1.03 %"));
    list->SetPercentBase(PERDISP_ANALYZED_SIZE);
    QCOMPARE(Cell(list, 3, COL_DIR_PERCENT), QStringLiteral("82.47 %"));
    // Digit groups follow the settings after a change.
    list->SetSizeUnit(SIZEDISP_BYTE);
    m_Ini->m_FigureEnd = 0;
    list->ApplyOptions();
    QCOMPARE(Cell(list, 0, COL_DIR_SIZE), QStringLiteral("9700"));
}

void TestDirInfoView::dividerGivesTheWidestText() {
    CDirInfoView* list = List();
    QHeaderView* h = list->header();
    const int name = list->FindColumnById(COL_DIR_NAME), size = list->FindColumnById(COL_DIR_SIZE);
    // Measured as the cells draw their texts.
    const QFontMetricsF fm(list->font(), list->viewport());
    auto width = [&fm](const QString& text) { return CPercentBarDelegate::TextWidth(fm, text); };
    emit h->sectionHandleDoubleClicked(name);
    // The longest name is the own row's whole path; 24 more for the icon.
    QCOMPARE(h->sectionSize(name), width(QString::fromStdString(m_Path)) + 24);
    QCOMPARE(m_Ini->m_DirColumnInfo.m_Width[COL_DIR_NAME], h->sectionSize(name));
    // The widest size over every row, 12 more; measured again after a change of unit.
    for (int unit : {SIZEDISP_BYTE, SIZEDISP_AUTO}) {
        list->SetSizeUnit(unit);
        int widest = 0;
        for (uint64_t bytes : {9700, 8000, 1000, 700, 0})
            widest = std::max(widest, width(FormatSize(unit, 1, bytes)));
        emit h->sectionHandleDoubleClicked(size);
        QCOMPARE(h->sectionSize(size), widest + 12);
    }
}

void TestDirInfoView::dateColumnsFitADateAtTheStockWidth() {
    CDirInfoView* list = List();
    QHeaderView* h = list->header();
    const QFontMetrics fm(list->font());
    const QString shown = Cell(list, list->FolderRow(Folder(Top(), "docs")), COL_DIR_MODIFIED);
    QCOMPARE(shown, QStringLiteral("2023/01/02 03:04:05"));
    for (int id : {COL_DIR_MODIFIED, COL_DIR_CREATED, COL_DIR_ACCESSED})
        QVERIFY(h->sectionSize(list->FindColumnById(id)) >= fm.horizontalAdvance(shown));
    // A width the user chose is kept, and other columns keep the stock width.
    m_Ini->m_DirColumnInfo.m_Width[COL_DIR_CREATED] = 90;
    list->RebuildColumns();
    QCOMPARE(h->sectionSize(list->FindColumnById(COL_DIR_CREATED)), 90);
    QCOMPARE(h->sectionSize(list->FindColumnById(COL_DIR_FILES)), 100);
}

void TestDirInfoView::rowBeingRebuiltReadsOnlyItsTotals() {
    CDirInfoView* list = List();
    CItemFolder* photos = Folder(Top(), "写真");
    list->PrepareRefresh(photos);
    const int row = list->FolderRow(photos);
    QCOMPARE(Cell(list, row, COL_DIR_FILES), QString());
    QCOMPARE(Cell(list, row, COL_DIR_FOLDERS), QString());
    QCOMPARE(Cell(list, row, COL_DIR_ALLFILES), QStringLiteral("2"));
    // The next showing reads everything again.
    list->SetFolder(Top());
    QCOMPARE(Cell(list, row, COL_DIR_FILES), QStringLiteral("1"));
}

void TestDirInfoView::automaticSizesBesideTheSelectedFolder() {
    CDirInfoView* list = List();
    m_Ini->m_SizeDisp = SIZEDISP_AUTO;
    list->SetSizeUnit(SIZEDISP_AUTO);
    m_Host->m_FileList->SetSizeUnit(SIZEDISP_AUTO);
    m_Host->m_FileList->SetFolder(Folder(Top(), "写真"));
    SelectRows(list, {3}, 3);
    Focus();
    QCOMPARE(list->GetSelectedRows(), std::vector<int>{3});
    QCOMPARE(list->RowFolder(3)->GetName(), QStringLiteral("写真"));
    QCOMPARE(Cell(list, 3, COL_DIR_SIZE), QStringLiteral("7.81 KB"));
    QCOMPARE(Cell(list, 0, COL_DIR_SIZE), QStringLiteral("9.47 KB"));
    CFileInfoView* files = m_Host->m_FileList;
    QCOMPARE(files->GetItemCount(), 1);
    QCOMPARE(Cell(files, 0, COL_FILE_NAME), QStringLiteral("b.jpg"));
    QCOMPARE(Cell(files, 0, COL_FILE_SIZE), QStringLiteral("2.93 KB"));
    testshot::SaveShot(m_Host.get(), QStringLiteral("folder_list"));
}

QTEST_MAIN(TestDirInfoView)
#include "tst_DirInfoView.moc"
