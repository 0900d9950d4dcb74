// The file list over a real analysed folder: the text of every column, shares
// of the files' own total, the selected total, copy of names, paths and rows,
// type-ahead, opening a file (and a file gone meanwhile), the file tools with
// the focused file only, and the delete: files gone from disk, from their
// folders and from every total up to the top, in the real tree and the name
// filter's mirror alike, while a file that cannot be deleted stays listed,
// selected and named in a message; two files selected in automatic size units
// (a picture of them when VELMORAK_SHOTS is set).
#include "framework/DesktopOpen.h"
#include "framework/OwnerDataListModel.h"
#include "model/ColumnInfo.h"
#include "model/FilterItemFolder.h"
#include "model/IniData.h"
#include "model/TreeQueries.h"
#include "model/Units.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"
#include "support/TestFrameHost.h"
#include "views/ColumnSets.h"
#include "views/MainListOrder.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <unistd.h>

using namespace listfixture;

namespace {

// Takes the URLs QDesktopServices is asked to open, instead of the desktop.
class COpened : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler through the meta-object by the method name given here, so Open must
    // stay a slot of a Q_OBJECT class and keep exactly this name. While the object lives, file
    // URLs end up in m_Urls and no application starts.
    COpened() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Unregistering here keeps Qt from calling a destroyed object. openingAFile also relies on it:
    // destroying the object halfway brings back the state in which nothing handles file URLs.
    ~COpened() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> m_Urls;
public slots:
    void Open(const QUrl& url) { m_Urls << url; }
};

} // namespace

// Qt Test runs init before and cleanup after every test slot, so each test starts from a newly
// written folder and a new analysis and may delete files or change settings freely. Row numbers
// written out in the tests refer to the name order 0 .hidden, 1 big.iso, 2 link.iso, 3 pipe, 4
// readonly.dat, 5 メモ.txt.
class TestFileInfoView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void columnTextsOfEveryFile();
    void sharesOfTheFilesOwnTotal();
    void selectedTotalForTheStatusBar();
    void copyNamesPathsAndRows();
    void typeAheadFromTheFocusedRow();
    void openingAFile();
    void fileToolGetsTheFocusedFileOnly();
    void deleteKeepsEveryTotal();
    void deleteInTheNameFilterMirror();
    void undeletableFileStaysAndIsNamed();
    void commandsNeedFocusAndMode();
    void twoFilesSelectedInAutomaticSizes();

private:
    // Reads through m_Host, so it is valid only between init and cleanup.
    CFileInfoView* List() const { return m_Host->m_FileList; }
    // The top of the real tree, also while the lists show a filter mirror.
    CItemFolder* Top() const { return m_Root->m_RootFolder; }
    // Gives the list the keyboard focus, which the edit commands check before they are enabled.
    // Call it before running such a command through the router.
    void Focus();
    // The rows' names, top to bottom.
    QStringList Names() const;

    std::unique_ptr<QTemporaryDir> m_Home; // the trash and the program's folder
    std::unique_ptr<TempDir> m_Dir;
    std::string m_Path;
    // Handed to the host as a plain pointer, so it must outlive m_Host. Tests change its fields
    // directly after the host is built.
    std::unique_ptr<CIniData> m_Ini;
    // Owns the folder and file items that the lists show, so it too must outlive m_Host.
    std::unique_ptr<CItemRoot> m_Root;
    std::unique_ptr<CListHost> m_Host;
    // The times set on every entry directly in the analysed folder, kept to compare with the time
    // columns.
    QDateTime m_Written, m_Accessed;
};

void TestFileInfoView::init() {
    m_Home = std::make_unique<QTemporaryDir>();
    // Done before anything else is built, so that deleting to the trash lands in this temporary
    // home, where deleteInTheNameFilterMirror looks for the file.
    testenv::UseHome(m_Home->path());
    m_Dir = std::make_unique<TempDir>();
    m_Path = *m_Dir / "対象";
    m_Dir->write("対象/big.iso", std::string(6000, 'i'));
    m_Dir->write("対象/メモ.txt", std::string(1500, 'm'));
    // The leading dot is what gives this file the H attribute in the expected table.
    m_Dir->write("対象/.hidden", std::string(300, 'h'));
    m_Dir->write("対象/readonly.dat", std::string(200, 'r'));
    // Lies one level down: its 4,000 bytes count in the folder's total of 12,007 but not in the
    // files' own total of 8,007. The two percent bases differ only because of it.
    m_Dir->write("対象/sub/inner.bin", std::string(4000, 'x'));
    // No write permission for anyone, which the attribute column shows as R.
    QVERIFY(::chmod((m_Path + "/readonly.dat").c_str(), 0444) == 0);
    // A named pipe is the entry that is not a regular file: size 0, a share of 0.00 % and the
    // attribute S.
    QVERIFY(::mkfifo((m_Path + "/pipe").c_str(), 0644) == 0);
    // The target text "big.iso" is 7 bytes long, and that is the size listed for the link, not the
    // 6,000 bytes of the file it points to.
    m_Dir->symlink("big.iso", "対象/link.iso");
    m_Written = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8));
    m_Accessed = QDateTime(QDate(2024, 3, 6), QTime(7, 8, 9));
    // The times are set after all writing and before the analysis. A later write would move the
    // modification time, and an earlier analysis would read the wrong one.
    for (const char* p : {"/big.iso", "/メモ.txt", "/.hidden", "/readonly.dat", "/pipe", "/link.iso"})
        QVERIFY(SetTimes(m_Path + p, m_Written, m_Accessed));
    m_Root = Analyze(m_Path, true);
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    // Plain bytes make the expected size texts exact. It is set before the host is built, so the
    // columns start with the (B) title that the tests expect.
    m_Ini->m_SizeDisp = SIZEDISP_BYTE;
    m_Host = std::make_unique<CListHost>(m_Ini.get());
    m_Host->show();
    m_Host->activateWindow();
    // A widget gets keyboard focus only in an active window, so the tests wait for activation
    // here.
    QVERIFY(QTest::qWaitForWindowActive(m_Host.get()));
    m_Host->m_DirList->SetFolder(Top());
    List()->SetFolder(Top());
    // Drops the messages recorded while the folders were being set, so that a test sees only what
    // it caused itself.
    m_Host->Clear();
}

// Takes things down in reverse order of construction: the widgets first, as they point into the
// tree and the settings, then those two, and the folders on disk last.
void TestFileInfoView::cleanup() {
    m_Host.reset();
    m_Root.reset();
    m_Ini.reset();
    m_Dir.reset();
    m_Home.reset();
}

void TestFileInfoView::Focus() {
    m_Host->activateWindow();
    List()->setFocus();
    // Focus arrives through the event loop, so this keeps processing events until it is there or
    // the wait times out.
    QTRY_VERIFY(List()->hasFocus());
}

QStringList TestFileInfoView::Names() const {
    QStringList names;
    for (int row = 0; row < List()->GetItemCount(); ++row)
        names << Cell(List(), row, COL_FILE_NAME);
    return names;
}

void TestFileInfoView::columnTextsOfEveryFile() {
    CFileInfoView* list = List();
    // The order is checked as well as the names: the dot file comes first and the Japanese name
    // last. Other tests use these positions as fixed row numbers.
    QCOMPARE(Names(), (QStringList{".hidden", "big.iso", "link.iso", "pipe", "readonly.dat", "メモ.txt"}));
    const QString written = Local(m_Written), accessed = Local(m_Accessed);
    // The files' own total: 6,000 + 1,500 + 300 + 200 + the link's own size (7).
    const uint64_t total = 6000 + 1500 + 300 + 200 + 7;
    QCOMPARE(list->m_FilesSize, total);
    struct Row {
        QString name;
        QString percent, size, attributes;
    };
    // Shares are of 8,007 bytes, rounded to two decimals: 300 / 8,007 gives 3.75 %, 6,000 / 8,007
    // gives 74.93 %, and the link's 7 bytes give 0.09 %.
    const std::vector<Row> table = {
        {".hidden", "3.75 %", "300", "H"},      {"big.iso", "74.93 %", "6,000", ""},
        {"link.iso", "0.09 %", "7", ""},        {"pipe", "0.00 %", "0", "S"},
        {"readonly.dat", "2.50 %", "200", "R"}, {"メモ.txt", "18.73 %", "1,500", ""},
    };
    // Each row is found from its file item, so a change in sorting would not confuse the cell
    // checks with the order check above.
    for (const Row& r : table) {
        const int row = list->FileRow(File(Top(), r.name));
        QVERIFY(row >= 0);
        const std::string path = m_Path + "/" + r.name.toStdString();
        // The creation time cannot be chosen like the other two, so the expected text is read back
        // from the disk.
        const QString created = Local(QFileInfo(QString::fromStdString(path)).birthTime());
        // Indexed by column id below, so the entries must follow the order of the COL_FILE_ ids
        // and number COL_FILE_COUNT. The percentage stands twice because the graph column's text
        // is the same share.
        const QStringList cells{
            r.name,  r.percent,    r.percent,  r.size,  FormatSize(SIZEDISP_BYTE, 1, DiskSize(path)),
            written, r.attributes, UserName(), created, accessed};
        for (int id = 0; id < COL_FILE_COUNT; ++id)
            QVERIFY2(
                Cell(list, row, id) == cells[id],
                qPrintable(QStringLiteral("%1 column %2: %3").arg(r.name).arg(id).arg(Cell(list, row, id))));
    }
    // Titles by the size unit; the attribute column as the set names it.
    const auto& columns = list->ListModel()->Columns();
    QCOMPARE(columns[size_t(list->FindColumnById(COL_FILE_SIZE))].title, QStringLiteral("ｻｲｽﾞ(B)"));
    QCOMPARE(columns[size_t(list->FindColumnById(COL_FILE_ATTRIBUTE))].title, QStringLiteral("属性"));
    // The columns reference taken above is read again after the switch: the title of the size on
    // disk must then carry no unit.
    list->SetSizeUnit(SIZEDISP_AUTO);
    QCOMPARE(columns[size_t(list->FindColumnById(COL_FILE_DISKSIZE))].title, QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ"));
    // Expects whatever FormatSize gives, so this checks only that the cells follow the new unit.
    // The literal texts are checked in twoFilesSelectedInAutomaticSizes.
    QCOMPARE(Cell(list, list->FileRow(File(Top(), "big.iso")), COL_FILE_SIZE),
             FormatSize(SIZEDISP_AUTO, 1, 6000));
}

void TestFileInfoView::sharesOfTheFilesOwnTotal() {
    CFileInfoView* list = List();
    // With the parent-folder base the shares are of the files alone, not of
    // the folder with its subfolder: they add up to 100.
    double sum = 0;
    for (int row = 0; row < list->GetItemCount(); ++row)
        sum += GetPercent(*list->RowFile(row), PERDISP_FOLDER_SIZE, list->m_FilesSize);
    // Compared with a tolerance because the sum of floating-point shares need not be exactly 100.
    QVERIFY(qAbs(sum - 100) < 1e-9);
    QVERIFY(Top()->m_Size > list->m_FilesSize);
    // The same file now has a smaller share: 6,000 / 12,007 is 49.97 %, against 74.93 % of the
    // files alone.
    list->SetPercentBase(PERDISP_ANALYZED_SIZE); // now of the whole folder, 12,007 bytes
    QCOMPARE(Cell(list, list->FileRow(File(Top(), "big.iso")), COL_FILE_PERCENT), QStringLiteral("49.97 %"));
}

void TestFileInfoView::selectedTotalForTheStatusBar() {
    CFileInfoView* list = List();
    Focus();
    QVERIFY(m_Host->m_Router->Execute(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(list->m_SelectedSize, list->m_FilesSize);
    const auto sent = m_Host->Sent(UWM_UPDATE_STATUS_PANES);
    // Must come before back(), which is undefined on an empty container.
    QVERIFY(!sent.empty());
    QCOMPARE(sent.back().w, WPARAM(2));
    // The last argument is the focused row, here row 0, which is not selected. The total of 6,000
    // + 1,500 must therefore come from the selection and not from the focus.
    SelectRows(list, {list->FileRow(File(Top(), "big.iso")), list->FileRow(File(Top(), "メモ.txt"))}, 0);
    QCOMPARE(list->m_SelectedSize, uint64_t(7500));
    // Showing another folder must drop the selection and its total and count the files anew, here
    // the single inner.bin with 4,000 bytes.
    list->SetFolder(Folder(Top(), "sub"));
    QCOMPARE(list->m_SelectedSize, uint64_t(0));
    QCOMPARE(list->m_FilesSize, uint64_t(4000));
}

void TestFileInfoView::copyNamesPathsAndRows() {
    CFileInfoView* list = List();
    CColumnInfo& record = m_Ini->m_ListFileColumnInfo;
    // Of the columns from the size on disk onwards, only the attributes stay visible. The copied
    // rows then hold no times or owner, which would differ from run to run.
    for (int id = COL_FILE_DISKSIZE; id < COL_FILE_COUNT; ++id)
        record.m_Visible[size_t(id)] = id == COL_FILE_ATTRIBUTE;
    list->RebuildColumns(); // name, graph, %, size, attributes
    const QString top = QString::fromStdString(m_Path);
    const int big = list->FileRow(File(Top(), "big.iso")), hidden = list->FileRow(File(Top(), ".hidden")),
              readOnly = list->FileRow(File(Top(), "readonly.dat"));
    struct Case {
        std::vector<int> rows;
        int header, fullPath, graphText;
        unsigned command;
        QString clipboard;
    };
    // A single line is copied without a line end, while several lines each end in CR LF. The graph
    // column appears only with its text flag, and the empty attributes of big.iso leave no
    // trailing tab. The full-path setting changes the name column of copied rows but not the copy
    // of names, as the last case shows.
    const std::vector<Case> cases = {
        {{big}, 0, 0, 0, ID_EDIT_COPY, "big.iso\t74.93 %\t6,000"},
        {{big, readOnly},
         1,
         1,
         1,
         ID_EDIT_COPY,
         "名前\tｸﾞﾗﾌ\t%\tｻｲｽﾞ(B)\t属性\r\n" + top + "/big.iso\t74.93 %\t74.93 %\t6,000\r\n" + top +
             "/readonly.dat\t2.50 %\t2.50 %\t200\tR\r\n"},
        {{hidden, big, readOnly},
         0,
         0,
         0,
         ID_EDIT_COPY_FULL_PATH,
         top + "/.hidden\r\n" + top + "/big.iso\r\n" + top + "/readonly.dat\r\n"},
        {{readOnly}, 0, 0, 0, ID_EDIT_COPY_FULL_PATH, top + "/readonly.dat"},
        {{hidden, big}, 0, 1, 0, ID_EDIT_COPY_NAME, ".hidden\r\nbig.iso\r\n"},
    };
    Focus();
    for (const Case& c : cases) {
        m_Ini->m_CopyHeader = c.header;
        m_Ini->m_CopyFullPath = c.fullPath;
        // Changed without rebuilding the columns, so the copy has to read the flag when it runs.
        record.m_Flags[COL_FILE_GRAPH] = c.graphText ? COLUMNFLAG_GRAPH_TEXT : 0;
        SelectRows(list, c.rows, c.rows[0]);
        // Without this, a command that copied nothing could pass on text left from the previous
        // case.
        QGuiApplication::clipboard()->clear();
        QVERIFY(m_Host->m_Router->Execute(c.command));
        QCOMPARE(QGuiApplication::clipboard()->text(), c.clipboard);
    }
}

void TestFileInfoView::typeAheadFromTheFocusedRow() {
    CFileInfoView* list = List();
    // .hidden, big.iso, link.iso, pipe, readonly.dat, メモ.txt
    struct Case {
        QString text;
        int start, found;
    };
    // Text, start row, found row. The search ignores case ("B" finds big.iso), includes the start
    // row ("l" from 2 stays on 2) and wraps past the end ("b" from 2 gives 1). A start beyond the
    // six rows still works ("メ" from 9 gives 5), and no match gives -1.
    const std::vector<Case> cases = {{"B", 0, 1},  {"b", 2, 1},   {"RE", 1, 4}, {".", 3, 0},
                                     {"メ", 9, 5}, {"zz", 0, -1}, {"l", 2, 2}};
    for (const Case& c : cases)
        QVERIFY2(list->OnFindItem(c.text, c.start) == c.found, qPrintable(c.text));
}

void TestFileInfoView::openingAFile() {
    CFileInfoView* list = List();
    // Held by pointer so that it can be destroyed in mid-test. The reference taken from it must
    // not be used after that.
    auto openedBy = std::make_unique<COpened>();
    COpened& opened = *openedBy;
    const int memo = list->FileRow(File(Top(), "メモ.txt"));
    Focus();
    const QRect r = list->visualRect(list->model()->index(memo, 0));
    // visualRect is in viewport coordinates, so the click goes to the viewport. It also leaves
    // メモ.txt focused, which the Return key and the open command below rely on.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(opened.m_Urls.size(), 1);
    QCOMPARE(opened.m_Urls[0], LocalFileUrl(QString::fromStdString(m_Path + "/メモ.txt")));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(opened.m_Urls.size(), 2);
    // Gone meanwhile: a stop message with its path, and nothing opened.
    QVERIFY(QFile::remove(QString::fromStdString(m_Path + "/メモ.txt")));
    dialogdriver::SeenBox seen;
    // Must be armed before the command runs, since the modal box holds up Execute until something
    // answers it.
    dialogdriver::AnswerNextBox(&seen);
    QVERIFY(m_Host->m_Router->Execute(ID_ITEM_OPEN));
    QVERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("指定されたファイル(%1)が存在しません。")
                            .arg(QString::fromStdString(m_Path) + "/メモ.txt"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    // Still 2: the double-click and the Return key, nothing from the failed open.
    QCOMPARE(opened.m_Urls.size(), 2);
    // Nothing on this desktop opens it (no handler, and the offscreen
    // platform opens nothing): said so.
    openedBy.reset();
    const int big = list->FileRow(File(Top(), "big.iso"));
    SelectRows(list, {big}, big);
    dialogdriver::SeenBox none;
    dialogdriver::AnswerNextBox(&none);
    QVERIFY(m_Host->m_Router->Execute(ID_ITEM_OPEN));
    QVERIFY(none.found);
    QCOMPARE(none.text, QStringLiteral("[%1/big.iso]を開くアプリケーションがありません。")
                            .arg(QString::fromStdString(m_Path)));
    QCOMPARE(none.icon, QMessageBox::Critical);
}

// Runs a real shell script as the tool and compares the arguments it received, one per line, so
// that splitting, quoting and order are all checked.
void TestFileInfoView::fileToolGetsTheFocusedFileOnly() {
    const std::string log = *m_Dir / "args.log", tool = *m_Dir / "tool.sh";
    // The script writes to a .tmp file and then renames it, so the log appears under its final
    // name only when complete. The wait below could otherwise read half of it.
    m_Dir->write("tool.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log +
                                ".tmp'\nmv '" + log + ".tmp' '" + log + "'\n");
    QVERIFY(::chmod(tool.c_str(), 0755) == 0);
    m_Ini->m_ToolTitle = QStringList{"表示"};
    // The command line carries an argument of its own, which must come before those from the
    // option text.
    m_Ini->m_ToolCommand = QStringList{QString::fromStdString(tool) + " --fixed"};
    // The quotes keep "a b" together as one argument, so the log shows it on a single line without
    // quotes.
    m_Ini->m_ToolOption = QStringList{"--view \"a b\""};
    CFileInfoView* list = List();
    const int big = list->FileRow(File(Top(), "big.iso")), memo = list->FileRow(File(Top(), "メモ.txt"));
    // Both rows are selected but メモ.txt has the focus, so only its path may reach the tool.
    SelectRows(list, {big, memo}, memo);
    // The tools need a focused row, not the list's focus.
    m_Host->m_Router->SetActiveView(list);
    QVERIFY(!list->hasFocus());
    QVERIFY(m_Host->m_Router->Execute(ID_EXTTOOL_FIRST));
    // The tool is a separate process and finishes in its own time, so the test polls for up to
    // five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromStdString(log)), 5000);
    QFile f(QString::fromStdString(log));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()),
             "--fixed\n--view\na b\n" + QString::fromStdString(m_Path) + "/メモ.txt\n");
}

void TestFileInfoView::deleteKeepsEveryTotal() {
    CFileInfoView* list = List();
    CItemFolder* top = Top();
    // Copied as plain numbers before the delete, because the tree's own totals change under the
    // test.
    const uint64_t size = top->m_Size, files = top->m_FileCount;
    const int big = list->FileRow(File(top, "big.iso")), hidden = list->FileRow(File(top, ".hidden"));
    // The focus is on big.iso, yet the question names .hidden: the list's order decides, not the
    // focus or the order of selection.
    SelectRows(list, {big, hidden}, big);
    Focus();
    std::vector<CBoxSeen> seen;
    AnswerBoxes({QMessageBox::Yes}, &seen);
    m_Host->Clear();
    QVERIFY(m_Host->m_Router->Execute(ID_EDIT_DELETE));
    QCOMPARE(int(seen.size()), 1);
    // It says what goes (the first file in the list's order, and how many
    // more) and that they are deleted for good.
    QCOMPARE(seen[0].text,
             QStringLiteral("本当に削除しますか？\n[") + QString::fromStdString(m_Path) +
                 QStringLiteral("/.hidden]と他 1 個の項目を完全に削除します。元に戻すことはできません。"));
    QCOMPARE(seen[0].icon, QMessageBox::Question);
    // Pressing Enter without reading must not delete, so No has to be the default button.
    QVERIFY(seen[0].noIsDefault);
    QVERIFY(!QFileInfo::exists(QString::fromStdString(m_Path + "/big.iso")));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(m_Path + "/.hidden")));
    QCOMPARE(Names(), (QStringList{"link.iso", "pipe", "readonly.dat", "メモ.txt"}));
    // 6,000 bytes of big.iso and 300 of .hidden are gone.
    QCOMPARE(top->m_Size.load(), size - 6300);
    QCOMPARE(top->m_FileCount.load(), files - 2);
    QString where;
    // On a mismatch the filled-in text is printed as the failure message.
    QVERIFY2(TotalsAreSums(top, &where), qPrintable(where));
    QCOMPARE(list->m_FilesSize, uint64_t(1500 + 200 + 7));
    QCOMPARE(list->GetSelectedCount(), 0);
    QCOMPARE(list->m_SelectedSize, uint64_t(0));
    // The frame heard of the files (while they still existed) and repaints.
    QCOMPARE(int(m_Host->Sent(UWM_FILES_DELETED).size()), 1);
    QCOMPARE(int(m_Host->Sent(UWM_REFRESH_AFTER_DELETE).size()), 1);
    // The folder list's "<Files>" row shows what is left.
    QCOMPARE(Cell(m_Host->m_DirList, m_Host->m_DirList->GetItemCount() - 1, COL_DIR_SIZE),
             QStringLiteral("1,707"));
}

void TestFileInfoView::deleteInTheNameFilterMirror() {
    // The pattern keeps big.iso, link.iso and sub/inner.bin, so the mirror starts with 6,000 + 7 +
    // 4,000 = 10,007 bytes. It has folders and totals of its own, which the delete must correct
    // along with those of the real tree.
    std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(*m_Root, QStringLiteral("*.iso;*.bin")));
    CItemFolder* shown = mirror->m_RootFolder;
    CFileInfoView* list = List();
    m_Host->m_DirList->SetFolder(shown);
    list->SetFolder(shown);
    QCOMPARE(Names(), (QStringList{"big.iso", "link.iso"}));
    m_Ini->m_DeleteRecycle = 1; // to the trash this time
    SelectRows(list, {0}, 0);
    Focus();
    std::vector<CBoxSeen> seen;
    AnswerBoxes({QMessageBox::Yes}, &seen);
    QVERIFY(m_Host->m_Router->Execute(ID_EDIT_DELETE));
    QCOMPARE(int(seen.size()), 1);
    QCOMPARE(seen[0].text, QStringLiteral("本当に削除しますか？\n[") + QString::fromStdString(m_Path) +
                               QStringLiteral("/big.iso]をごみ箱へ移動します。"));
    QVERIFY(seen[0].noIsDefault);
    QVERIFY(!QFileInfo::exists(QString::fromStdString(m_Path + "/big.iso")));
    // Found under the temporary home, so the file was moved and not destroyed.
    QVERIFY(QFileInfo::exists(m_Home->filePath("data/Trash/files/big.iso")));
    QCOMPARE(Names(), QStringList{"link.iso"});
    // Out of both trees, with every total up to both tops.
    QVERIFY(!File(Top(), "big.iso"));
    // The two trees end with different totals: 4,007 bytes in the mirror and 6,007 in the real
    // tree, which also holds the files the pattern hides.
    QCOMPARE(shown->m_Size.load(), uint64_t(7 + 4000));
    QCOMPARE(Top()->m_Size.load(), uint64_t(1500 + 300 + 200 + 7 + 4000));
    QString where;
    QVERIFY2(TotalsAreSums(shown, &where), qPrintable(where));
    QVERIFY2(TotalsAreSums(Top(), &where), qPrintable(where));
    // The mirror is local and is destroyed when this test returns, before cleanup removes the
    // widgets. Both lists must let go of its items first.
    list->DeleteAllItems();
    m_Host->m_DirList->DeleteAllItems();
}

void TestFileInfoView::undeletableFileStaysAndIsNamed() {
    CFileInfoView* list = List();
    // readonly.dat becomes a folder with a file in it: no unlink removes that.
    const QString path = QString::fromStdString(m_Path + "/readonly.dat");
    // Only the disk changes here. The tree still holds readonly.dat as a 200-byte file, so the
    // list tries to delete it as one.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) && QFile::remove(path));
    m_Dir->write("対象/readonly.dat/keep", "k");
    const int memo = list->FileRow(File(Top(), "メモ.txt")),
              stuck = list->FileRow(File(Top(), "readonly.dat"));
    const int pipe = list->FileRow(File(Top(), "pipe"));
    // The entry that fails stands between two that can be deleted, so a failure must not stop the
    // files after it.
    SelectRows(list, {pipe, stuck, memo}, memo);
    Focus();
    std::vector<CBoxSeen> seen;
    // The answers are used in order: Yes to the question, then Ok to the message about the
    // failure. Exactly two boxes may appear.
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &seen);
    QVERIFY(m_Host->m_Router->Execute(ID_EDIT_DELETE));
    QCOMPARE(int(seen.size()), 2);
    QCOMPARE(seen[1].text, QStringLiteral("1 個のファイルを削除できませんでした。\n") + path);
    QCOMPARE(seen[1].icon, QMessageBox::Critical);
    // It keeps its row and its selection; the others went.
    QCOMPARE(Names(), (QStringList{".hidden", "big.iso", "link.iso", "readonly.dat"}));
    // readonly.dat was row 4. With pipe gone from above it, the selection must have moved with the
    // file to row 3.
    QCOMPARE(list->GetSelectedRows(), std::vector<int>{3});
    // The size known from the analysis, not that of the folder now on disk.
    QCOMPARE(list->m_SelectedSize, uint64_t(200));
    QString where;
    QVERIFY2(TotalsAreSums(Top(), &where), qPrintable(where));
}

void TestFileInfoView::commandsNeedFocusAndMode() {
    CFileInfoView* list = List();
    CCommandRouter* router = m_Host->m_Router;
    CTestFrameHost host;
    int& mode = host.m_Mode;
    // Replaces the frame the list asks for its mode and hands files to, so the test can set the
    // one and record the other.
    list->m_FrameHost = &host;
    SelectRows(list, {1}, 1);
    Focus();
    for (unsigned id : {ID_EDIT_DELETE, ID_EDIT_COPY, ID_EDIT_COPY_NAME, ID_TOOL_EXPLORER, ID_ITEM_OPEN})
        QVERIFY(router->IsCommandEnabled(id));
    // In these two modes deleting is refused while copying stays available.
    for (int m : {2, 5}) {
        mode = m;
        QVERIFY(!router->IsCommandEnabled(ID_EDIT_DELETE));
        QVERIFY(router->IsCommandEnabled(ID_EDIT_COPY));
    }
    // Back to a mode that allows deleting, so that the refusal below can come only from the
    // recycle setting.
    mode = 1;
    m_Ini->m_DeleteRecycle = 2;
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_DELETE));
    // Restored so that the focus check on the delete command further down is not decided by this
    // setting.
    m_Ini->m_DeleteRecycle = 0;
    // No re-analysis and no prompt in the file list; the commands of windows that do not
    // exist (analysis windows, capacity) stay disabled.
    for (unsigned id : {ID_FILE_REANALYZE, ID_TOOL_COMMAND_PROMPT, ID_VIEW_EXT_INFO, ID_TOOL_ADD_TO_CAPACITY})
        QVERIFY(!router->IsCommandEnabled(id));
    // Properties and add-favourite hand the focused file to the frame.
    CItemFile* file = list->RowFile(1);
    for (unsigned id : {ID_FILE_PROPERTIES, ID_FAVORITE_ADD})
        QVERIFY(router->Execute(id));
    QCOMPARE(host.m_PropertyFiles, std::vector<CItemFile*>{file});
    // The list passes itself as the parent for the properties.
    QCOMPARE(host.m_PropertyParents, std::vector<QWidget*>{list});
    QCOMPARE(host.m_FavoriteFiles, std::vector<CItemFile*>{file});
    // Moves the focus away while row 1 stays focused inside the list. This separates commands that
    // need the list's own focus from opening, which needs only the row.
    m_Host->m_Edit->setFocus();
    QTRY_VERIFY(m_Host->m_Edit->hasFocus());
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_DELETE));
    for (unsigned id : {ID_FILE_PROPERTIES, ID_FAVORITE_ADD})
        QVERIFY(!router->IsCommandEnabled(id));
    QVERIFY(router->IsCommandEnabled(ID_ITEM_OPEN)); // a focused row is enough to open
}

void TestFileInfoView::twoFilesSelectedInAutomaticSizes() {
    CFileInfoView* list = List();
    list->SetSizeUnit(SIZEDISP_AUTO);
    m_Host->m_DirList->SetSizeUnit(SIZEDISP_AUTO);
    // Rows that are not adjacent, with the focus on the second, so that a range between them would
    // show up as extra rows.
    SelectRows(list, {1, 5}, 5);
    Focus();
    QCOMPARE(list->GetSelectedRows(), (std::vector<int>{1, 5}));
    QCOMPARE(list->GetFocusedRow(), 5);
    QCOMPARE(list->m_SelectedSize, uint64_t(7500));
    QCOMPARE(Cell(list, 1, COL_FILE_NAME), QStringLiteral("big.iso"));
    // 6,000 / 1,024 = 5.859, shown with two decimals. The 1,500 bytes below give 1.46 in the same
    // way.
    QCOMPARE(Cell(list, 1, COL_FILE_SIZE), QStringLiteral("5.86 KB"));
    QCOMPARE(Cell(list, 5, COL_FILE_NAME), QStringLiteral("メモ.txt"));
    QCOMPARE(Cell(list, 5, COL_FILE_SIZE), QStringLiteral("1.46 KB"));
    testshot::SaveShot(m_Host.get(), QStringLiteral("file_list"));
}

// Supplies main() with a QApplication, which widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT classes are declared in this source file and not in a
// header.
QTEST_MAIN(TestFileInfoView)
#include "tst_FileInfoView.moc"
