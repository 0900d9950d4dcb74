// Comparison in the main window, end to end: a generated folder analysed and
// saved, its files changed and analysed again, then compared from the menu
// with the saved analysis: every pair and difference in the compare lists in
// both displays, the tree, the address bar, the panes, one level up and back,
// the pair sheets of the spreadsheet export, and leaving back to the mode it
// came from. Also an opened analysis compared with the top of a saved one, a
// new analysis releasing a comparison, a cancelled choice and a saved
// analysis that cannot be read. Pictures of both displays when VELMORAK_SHOTS
// is set.
#include "app/MainFrame.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirInfoView.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "compare/ui/CompareDlg.h"
#include "compare/ui/CompareOpenDlg.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "framework/OwnerDataListModel.h"
#include "framework/UserMessages.h"
#include "model/Favorite.h"
#include "model/HistoryFile.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/XlsxReader.h"
#include "views/AddressDlgBar.h"
#include "views/ColumnEditDlg.h"
#include "views/ColumnSets.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileOpenListModel.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace dialogdriver;

using listfixture::Cell;
using listfixture::Column;
using listfixture::SelectRows;

namespace {

QString History() {
    return qEnvironmentVariable("VELMORAK_HOME") + QStringLiteral("/history");
}

QStringList Results() {
    return QDir(History()).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
}

void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(bytes, 'x'));
}

// Answers the choice of the saved analysis: the mode's radio, the row of
// result file name, then OK.
void ChooseToCompare(int mode, const QString& name, bool* found) {
    WhenModal<CCompareOpenDlg>(
        [mode, name](CCompareOpenDlg* dlg) {
            QTRY_VERIFY(dlg->IsLoaded());
            FindControl<QRadioButton>(dlg, mode)->click();
            for (const CAnalyOpenData* e : dlg->Model()->EntriesInOrder())
                if (QFileInfo(e->m_FilePath).fileName() == name)
                    dlg->List()->selectionModel()->select(dlg->Model()->IndexOf(e),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        found);
}

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void record(const QUrl& url) { urls.append(url); }
};

} // namespace

class TestMainFrameCompare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void compareWithTheSavedAnalysisAndReadEveryDifference();
    void anOpenedAnalysisComparedWithTheTopOfASavedOne();
    void favouritesLeadToPairs();
    void aNewAnalysisReleasesTheComparison();
    void aCancelledChoiceOrAnUnreadableResultChangesNothing();

private:
    bool Execute(unsigned id) { return m_Frame->Router()->Execute(id); }
    void Analyze();
    // Saves the analysis shown, changes the folder and analyses it again;
    // the saved file's name.
    QString SaveChangeAndAnalyzeAgain();
    // Runs 比較... with the choice answered, until the comparison is shown in mode.
    void Compare(int compareMode, const QString& file, int mode);

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
    UrlRecorder m_Opened;
};

void TestMainFrameCompare::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Opened, "record");
}

void TestMainFrameCompare::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestMainFrameCompare::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    QVERIFY(QDir().mkpath(History()));
    m_Path = m_Dir->path() + QStringLiteral("/比較対象");
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/b.txt"), 400);
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), 3000);
    WriteFile(m_Path + QStringLiteral("/docs/d.log"), 700);
    WriteFile(m_Path + QStringLiteral("/old/o.txt"), 100);
    g_CompareMode = COMPARE_SAME_PATH;
    m_Ini = mainframe::MakeSettings();
    m_Ini->m_Comment = 0;
    m_Ini->m_SizeDisp = SIZEDISP_BYTE;
    m_Ini->m_UpSelected = 1;
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(1200, 750),
                                     m_App, m_Frame, true));
}

void TestMainFrameCompare::cleanup() {
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

void TestMainFrameCompare::Analyze() {
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 60000);
}

QString TestMainFrameCompare::SaveChangeAndAnalyzeAgain() {
    Analyze();
    if (!Execute(ID_FILE_SAVE_RESULT) || Results().size() != 1)
        return {};
    // a.txt grows, b.txt and old/ go, c.txt, docs/new.md and new/ come.
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1500);
    QFile::remove(m_Path + QStringLiteral("/b.txt"));
    QDir(m_Path + QStringLiteral("/old")).removeRecursively();
    WriteFile(m_Path + QStringLiteral("/c.txt"), 200);
    WriteFile(m_Path + QStringLiteral("/docs/new.md"), 50);
    WriteFile(m_Path + QStringLiteral("/new/n.txt"), 80);
    Analyze();
    return Results().value(0);
}

void TestMainFrameCompare::Compare(int compareMode, const QString& file, int mode) {
    bool found = false;
    ChooseToCompare(compareMode, file, &found);
    QVERIFY(Execute(ID_FILE_COMPARE));
    QVERIFY(found);
    // The comparison runs under its dialog, which holds the main window.
    QVERIFY(m_Frame->CompareDlg());
    QVERIFY(!m_Frame->isEnabled());
    m_Frame->CompareDlg()->SetCloseDelay(0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, mode, 30000);
    QVERIFY(m_Frame->isEnabled());
    QVERIFY(!m_Frame->CompareDlg());
    QVERIFY(m_Frame->m_CompareRoot);
}

void TestMainFrameCompare::compareWithTheSavedAnalysisAndReadEveryDifference() {
    bool found = false;
    const QString saved = SaveChangeAndAnalyzeAgain();
    QVERIFY(!saved.isEmpty());
    CCommandRouter* router = m_Frame->Router();
    QVERIFY(router->IsCommandEnabled(ID_FILE_COMPARE));
    QVERIFY(!router->IsCommandEnabled(ID_FILE_COMPARE_EXIT));
    Compare(COMPARE_SAME_PATH, saved, MODE_COMPARE_ANALYZED);

    // The compare side on screen, its tree active with the top pair.
    CCompDirTreeView* tree = m_Frame->CompTreeView();
    CCompDirInfoView* folders = m_Frame->CompDirInfoView();
    CCompFileInfoView* files = m_Frame->CompFileInfoView();
    QCOMPARE(m_Frame->ShownTreeView(), static_cast<QWidget*>(tree));
    QCOMPARE(m_Frame->ShownDirInfoView(), static_cast<QWidget*>(folders));
    QCOMPARE(m_Frame->ShownFileInfoView(), static_cast<QWidget*>(files));
    QCOMPARE(m_Frame->ActiveMenuBar(), m_Frame->CompareMenuBar());
    QCOMPARE(m_Frame->Router()->GetActiveView(), static_cast<QWidget*>(tree));
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("比較を開始しました。"));
    const CItemRoot* target = m_Frame->m_CompareRoot->m_Target->m_Root;
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - 比較 %1 【現在】:【%2】")
                                         .arg(m_Path, target->m_Time.Format("%Y/%m/%d %H:%M:%S")));
    CCompareItemFolder* top = m_Frame->m_CompareRoot->m_RootFolder;
    QCOMPARE(tree->GetSelectedFolder(), top);
    QCOMPARE(folders->GetFolder(), top);
    QCOMPARE(files->GetFolder(), top);
    QCOMPARE(m_Frame->AddressDlgBar()->Entries().back().fullPath, m_Path);
    QVERIFY(m_Frame->AddressDlgBar()->m_CompareMode);

    // Every pair of the top folder, side by side.
    QCOMPARE(Column(folders, COL_CDIR_NAME), (QStringList{"docs", "new", "old", "写真", "<Files>"}));
    QCOMPARE(Column(folders, COL_CDIR_SIZE),
             (QStringList{"750\n700", "80\n", "\n100", "3,000\n3,000", "1,700\n1,400"}));
    QCOMPARE(Column(folders, COL_CDIR_FILES), (QStringList{"2\n1", "1\n", "\n1", "1\n1", "2\n2"}));
    QCOMPARE(Column(files, COL_CFILE_NAME), (QStringList{"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(Column(files, COL_CFILE_SIZE), (QStringList{"1,500\n1,000", "\n400", "200\n"}));
    testshot::SaveShot(m_Frame, QStringLiteral("main_compare_two_lines"), 100);

    // The same as differences.
    QVERIFY(Execute(ID_VIEW_DIFFERENCE));
    QCOMPARE(m_Frame->m_DiffMode, 1);
    QVERIFY(folders->m_DiffMode && files->m_DiffMode);
    QCOMPARE(Column(folders, COL_CDIR_NAME), (QStringList{"docs", "new", "old", "写真", "<Files>"}));
    QCOMPARE(Column(folders, COL_CDIR_SIZE), (QStringList{"50", "80", "-100", "0", "300"}));
    QCOMPARE(Column(folders, COL_CDIR_FILES), (QStringList{"1", "1", "-1", "0", "0"}));
    QCOMPARE(Column(files, COL_CFILE_SIZE), (QStringList{"500", "-400", "200"}));
    testshot::SaveShot(m_Frame, QStringLiteral("main_compare_differences"), 50);

    // The size difference of the selection in the status bar.
    SelectRows(folders, {2});
    QCOMPARE(m_Frame->GetPaneText(136), QStringLiteral("-100 Bytes"));
    SelectRows(folders, {0, 1});
    QCOMPARE(m_Frame->GetPaneText(136), QStringLiteral("+130 Bytes"));
    SelectRows(files, {0});
    QCOMPARE(m_Frame->GetPaneText(139), QStringLiteral("+500 Bytes"));
    folders->selectionModel()->clearSelection();
    QCOMPARE(m_Frame->GetPaneText(136), QStringLiteral("0"));
    // The info bars: the saved analysis above, the current one below.
    QCOMPARE(m_Frame->InfoPaneText(107), QStringLiteral("比較先の解析時情報"));
    QCOMPARE(m_Frame->InfoPaneText(110), QStringLiteral("5"));
    QCOMPARE(m_Frame->InfoPaneText(112), QStringLiteral("比較元の解析時情報"));
    QCOMPARE(m_Frame->InfoPaneText(115), QStringLiteral("6"));

    // Opening docs from the list moves one level down everywhere.
    folders->setFocus();
    m_Frame->Router()->SetActiveView(folders);
    SelectRows(folders, {0});
    QVERIFY(Execute(ID_ITEM_OPEN));
    CCompareItemFolder* docs = tree->GetSelectedFolder();
    QVERIFY(docs && docs != top);
    QCOMPARE(docs->GetName(), QStringLiteral("docs"));
    QCOMPARE(files->GetFolder(), docs);
    QCOMPARE(Column(files, COL_CFILE_NAME), (QStringList{"d.log", "new.md"}));
    QCOMPARE(Column(files, COL_CFILE_SIZE), (QStringList{"0", "50"}));
    QCOMPARE(m_Frame->AddressDlgBar()->Entries().back().fullPath, m_Path + QStringLiteral("/docs"));
    // One level up selects where it came from; back returns there.
    QVERIFY(Execute(ID_VIEW_UP_FOLDER));
    QCOMPARE(tree->GetSelectedFolder(), top);
    QCOMPARE(folders->GetSelectedRows(), std::vector<int>{0});
    QVERIFY(!router->IsCommandEnabled(ID_VIEW_UP_FOLDER));
    QVERIFY(Execute(ID_VIEW_BACK));
    QCOMPARE(tree->GetSelectedFolder(), docs);
    // A path typed in the address bar reaches a pair too.
    m_Frame->AddressDlgBar()->AddressBox()->setEditText(m_Path + QStringLiteral("/写真"));
    m_Frame->AddressDlgBar()->OnGo();
    QCOMPARE(tree->GetSelectedFolder()->GetName(), QStringLiteral("写真"));
    QVERIFY(Execute(ID_VIEW_BACK));

    // Bookmarks of pairs: bold in the tree, F2 jumps.
    QVERIFY(Execute(ID_EDIT_BOOKMARK_TOGGLE));
    QVERIFY(m_Frame->m_CompareBookMark.IsBookmarked(docs));
    tree->SelectFolder(top);
    QVERIFY(Execute(ID_EDIT_BOOKMARK_NEXT));
    QCOMPARE(tree->GetSelectedFolder(), docs);

    // "<Files>" opened: the compare file list takes the focus, every row selected.
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    SendWindowMessage(m_Frame, UWM_FOCUS_FILE_LIST);
    QTRY_VERIFY(files->hasFocus());
    QCOMPARE(files->GetSelectedCount(), files->GetItemCount());
    // Tab goes round the compare panes.
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    QVERIFY(Execute(ID_FOCUS_NEXT));
    QTRY_VERIFY(folders->hasFocus());
    QVERIFY(Execute(ID_FOCUS_NEXT));
    QTRY_VERIFY(files->hasFocus());
    QVERIFY(Execute(ID_FOCUS_PREV));
    QTRY_VERIFY(folders->hasFocus());

    // Exports: the pair sheets of the pair the tree selects; no text export.
    QVERIFY(!router->IsCommandEnabled(ID_FILE_EXPORT_TEXT));
    QVERIFY(router->IsCommandEnabled(ID_FILE_EXPORT_EXCEL));
    tree->SelectFolder(top);
    const QString out = m_Dir->path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    SeenPicker picker;
    WhenModal<QFileDialog>(
        [out](QFileDialog* dialog) {
            ChooseFile(dialog, out, QStringLiteral("比較.xlsx"));
            static_cast<QDialog*>(dialog)->accept();
        },
        &picker.found);
    SeenBox question;
    AnswerNextBox(&question, QMessageBox::No);
    QVERIFY(Execute(ID_FILE_EXPORT_EXCEL));
    QVERIFY(picker.found);
    QTRY_VERIFY(question.found);
    const xlsxtest::Book book =
        xlsxtest::ReadBook(platform::QStringToName(out + QStringLiteral("/比較.xlsx")));
    QVERIFY(book.ok);
    QCOMPARE(book.sheets.size(), size_t(2));
    QCOMPARE(book.sheets[0].name, QStringLiteral("比較フォルダ"));
    QCOMPARE(book.sheets[1].name, QStringLiteral("比較ファイル"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A2"))->value,
             m_Path + QStringLiteral("/docs"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A3"))->value,
             m_Path + QStringLiteral("/docs"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[1], QStringLiteral("A4"))->value, QStringLiteral("b.txt"));

    // The size unit, the graph base and the settings reach the compare lists.
    QVERIFY(Execute(ID_VIEW_SIZE_KB));
    QCOMPARE(folders->model()->headerData(folders->FindColumnById(COL_CDIR_SIZE), Qt::Horizontal).toString(),
             QStringLiteral("ｻｲｽﾞ(KB)"));
    QCOMPARE(Cell(folders, 0, COL_CDIR_SIZE), QStringLiteral("0.05"));
    QVERIFY(Execute(ID_VIEW_SIZE_BYTE));
    QVERIFY(Execute(ID_VIEW_GRAPH_DRIVE_CAPACITY));
    QCOMPARE(folders->m_PercentBase, int(PERDISP_DRIVE_CAPACITY));
    QCOMPARE(files->m_PercentBase, int(PERDISP_DRIVE_CAPACITY));
    m_Ini->m_ColCompInc = 0x00FF00;
    SendWindowMessage(m_Frame, UWM_SETTINGS_CHANGED);
    CPairCell cell;
    folders->GetPairCell(1, COL_CDIR_NAME, cell); // new
    QCOMPARE(cell.color, std::optional<QColor>(QColor(0, 0xFF, 0)));
    // The column choosers are the compare lists'.
    int chooser = -1;
    WhenModal<CColumnEditDlg>(
        [&chooser](CColumnEditDlg* dlg) {
            chooser = dlg->m_Mode;
            dlg->accept();
        },
        &found);
    QVERIFY(Execute(ID_VIEW_FILE_COLUMNS));
    QTRY_COMPARE(chooser, int(COLSET_COMP_FILE));
    QVERIFY(files->FindColumnById(COL_CFILE_SIZE) >= 0);

    // Saving the comparison and the compare find of the shown pair are on.
    QVERIFY(router->IsCommandEnabled(ID_FILE_SAVE_COMPARE_RESULT));
    QVERIFY(router->IsCommandEnabled(ID_EDIT_FIND));

    // Leaving: back to mode 1 with the analysis and its views as they were.
    CItemRoot* analysis = m_Frame->m_Root;
    QVERIFY(Execute(ID_FILE_COMPARE_EXIT));
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));
    QVERIFY(!m_Frame->m_CompareRoot);
    QCOMPARE(m_Frame->m_Root, analysis);
    QCOMPARE(m_Frame->ShownTreeView(), static_cast<QWidget*>(m_Frame->TreeView()));
    QCOMPARE(m_Frame->ActiveMenuBar(), m_Frame->NormalMenuBar());
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - ") + m_Path);
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("比較を解除しました。"));
    QCOMPARE(m_Frame->AddressDlgBar()->Entries().back().fullPath, m_Path);
    QVERIFY(!m_Frame->AddressDlgBar()->m_CompareMode);
    QCOMPARE(folders->GetItemCount(), 0);
    QCOMPARE(tree->model()->rowCount(), 0);
    QVERIFY(m_Frame->IsNameFilterEnabled());
    // The display chosen survives for the next comparison.
    QCOMPARE(m_Frame->m_DiffMode, 1);
}

void TestMainFrameCompare::anOpenedAnalysisComparedWithTheTopOfASavedOne() {
    const QString saved = SaveChangeAndAnalyzeAgain();
    QVERIFY(!saved.isEmpty());
    QVERIFY(m_Frame->OpenAnalysisResult(History() + QLatin1Char('/') + saved));
    QCOMPARE(m_Frame->m_Mode, int(MODE_OPENED));
    // The saved docs/ against the whole saved analysis.
    CItemFolder* docs = nullptr;
    for (CItemFolder* f : m_Frame->m_Root->m_RootFolder->m_Folders)
        if (f->GetName() == QStringLiteral("docs"))
            docs = f;
    QVERIFY(docs);
    m_Frame->TreeView()->SelectFolder(docs);
    m_Frame->Router()->SetActiveView(m_Frame->TreeView());
    const QString caption = m_Frame->windowTitle();
    Compare(COMPARE_TOP_PATH, saved, MODE_COMPARE_OPENED);
    CCompareItemFolder* top = m_Frame->m_CompareRoot->m_RootFolder;
    QCOMPARE(top->GetFullPath(), m_Path + QStringLiteral("/docs"));
    // The saved top folder has its own name again after the run.
    QCOMPARE(m_Frame->m_CompareRoot->m_Target->GetName(), m_Path);
    CCompFileInfoView* files = m_Frame->CompFileInfoView();
    QCOMPARE(Column(files, COL_CFILE_NAME), (QStringList{"a.txt", "b.txt", "d.log"}));
    QCOMPARE(Column(files, COL_CFILE_SIZE), (QStringList{"\n1,000", "\n400", "700\n"}));
    const QString date = m_Frame->m_Root->m_Time.Format("%Y/%m/%d %H:%M:%S");
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - 比較 %1 【%2】:【%2】").arg(m_Path, date));
    QVERIFY(Execute(ID_FILE_COMPARE_EXIT));
    QCOMPARE(m_Frame->m_Mode, int(MODE_OPENED));
    QCOMPARE(m_Frame->windowTitle(), caption);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), docs);
}

// On the compare side a favourite is looked up among the pairs: a folder
// shows its pair, a file (here one only the saved analysis has) its pair
// selected in the compare file list.
void TestMainFrameCompare::favouritesLeadToPairs() {
    const QString saved = SaveChangeAndAnalyzeAgain();
    QVERIFY(!saved.isEmpty());
    Compare(COMPARE_SAME_PATH, saved, MODE_COMPARE_ANALYZED);
    CFavorite* favorites = m_Frame->Favorite();
    const unsigned first = ID_FAVORITE_FIRST + unsigned(favorites->GetCount());
    favorites->AddItem(QStringLiteral("docs"), m_Path + QStringLiteral("/docs"),
                       m_Path + QStringLiteral("/docs"), QString());
    favorites->AddItem(QStringLiteral("b"), m_Path + QStringLiteral("/b.txt"), m_Path,
                       QStringLiteral("b.txt"));
    favorites->AddItem(QStringLiteral("x"), m_Path + QStringLiteral("/nowhere"),
                       m_Path + QStringLiteral("/nowhere"), QString());
    CCompDirTreeView* tree = m_Frame->CompTreeView();
    CCompFileInfoView* files = m_Frame->CompFileInfoView();

    QVERIFY(Execute(first));
    CCompareItemFolder* docs = tree->GetSelectedFolder();
    QCOMPARE(docs->GetFullPath(), m_Path + QStringLiteral("/docs"));
    QCOMPARE(files->GetFolder(), docs);
    QCOMPARE(m_Frame->AddressDlgBar()->Entries().back().fullPath, m_Path + QStringLiteral("/docs"));
    QCOMPARE(m_Frame->Router()->GetActiveView(), static_cast<QWidget*>(tree));

    QVERIFY(Execute(first + 1));
    QCOMPARE(tree->GetSelectedFolder(), m_Frame->m_CompareRoot->m_RootFolder);
    QVERIFY(files->FocusedPair());
    QCOMPARE(files->FocusedPair()->GetName(), QStringLiteral("b.txt"));
    QVERIFY(!files->FocusedPair()->m_Source);
    QCOMPARE(files->GetSelectedCount(), 1);
    QCOMPARE(m_Frame->Router()->GetActiveView(), static_cast<QWidget*>(files));

    SeenBox seen;
    AnswerNextBox(&seen);
    QVERIFY(Execute(first + 2));
    QTRY_VERIFY(seen.found);
    QCOMPARE(seen.text, m_Path + QStringLiteral("/nowhere が見つかりません。"));
    QCOMPARE(tree->GetSelectedFolder(), m_Frame->m_CompareRoot->m_RootFolder);
}

void TestMainFrameCompare::aNewAnalysisReleasesTheComparison() {
    const QString saved = SaveChangeAndAnalyzeAgain();
    QVERIFY(!saved.isEmpty());
    Compare(COMPARE_SAME_PATH, saved, MODE_COMPARE_ANALYZED);
    QVERIFY(m_Frame->m_CompareRoot);
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    // Released before the scan starts: the normal views come back at once.
    QVERIFY(!m_Frame->m_CompareRoot);
    QVERIFY(m_Frame->IsNormalSide());
    QCOMPARE(m_Frame->CompTreeView()->model()->rowCount(), 0);
    QCOMPARE(m_Frame->CompDirInfoView()->GetItemCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 60000);
    QCOMPARE(m_Frame->ShownDirInfoView(), static_cast<QWidget*>(m_Frame->DirInfoView()));
}

void TestMainFrameCompare::aCancelledChoiceOrAnUnreadableResultChangesNothing() {
    Analyze();
    // No saved analysis yet: the choice lists nothing; cancelled, nothing changes.
    bool found = false, empty = false;
    WhenModal<CCompareOpenDlg>(
        [&empty](CCompareOpenDlg* dlg) {
            QTRY_VERIFY(dlg->IsLoaded());
            empty =
                dlg->Model()->EntriesInOrder().empty() && !FindControl<QPushButton>(dlg, IDOK)->isEnabled();
            dlg->reject();
        },
        &found);
    QVERIFY(Execute(ID_FILE_COMPARE));
    QVERIFY(found && empty);
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));
    QVERIFY(!m_Frame->CompareDlg());

    // A result whose header reads but whose tree is cut.
    CItemRoot root(m_Path.toStdString());
    const QString good = root.SaveToFolder(QString(), History());
    QFile f(History() + QLatin1Char('/') + good + QStringLiteral(".dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    QVERIFY(f.remove());
    const QString cut = History() + QStringLiteral("/20200101000000.dat");
    QFile c(cut);
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write(bytes.left(bytes.size() - 10));
    c.close();
    ChooseToCompare(COMPARE_TOP_PATH, QStringLiteral("20200101000000.dat"), &found);
    SeenBox seen;
    AnswerNextBox(&seen);
    QVERIFY(Execute(ID_FILE_COMPARE));
    QTRY_VERIFY(seen.found);
    QCOMPARE(seen.text, cut + QStringLiteral(" を取得できませんでした。"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));
    QVERIFY(!m_Frame->CompareDlg());
    QVERIFY(m_Frame->isEnabled());
}

QTEST_MAIN(TestMainFrameCompare)
#include "tst_MainFrameCompare.moc"
