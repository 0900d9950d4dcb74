// The main window's folder and file lists in the whole frame, over a real
// analysed folder: the tree's selection fills both lists and a folder opened
// in the list moves the tree; the selection panes of the status bar; deleting
// folders and files from the lists leaves the tree, both lists and every total
// up to the top consistent (a folder that cannot be removed stops the rest and
// is offered for a re-analysis); a folder re-analysed from the list; one level
// up and the "<Files>" row; the size unit, graph base and column chooser
// commands; the tree ordering names as the folder list does in the C locale,
// and keeping a folder opened from the list in view; a new window whose lists
// open sorted as the settings say (a picture of it when VELMORAK_SHOTS is set).
#include "app/MainFrame.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "app/VelmorakApp.h"
#include "framework/CommandRouter.h"
#include "framework/HeaderSortArrow.h"
#include "framework/OwnerDataListModel.h"
#include "framework/SplitterWndEx2.h"
#include "model/ColumnInfo.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/TreeQueries.h"
#include "model/Units.h"
#include "res/StringTable.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "views/ColumnEditDlg.h"
#include "views/ColumnSets.h"
#include "views/DirTreeModel.h"
#include "views/DirTreeView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace listfixture;

namespace {

void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// Sets or clears the immutable flag of path, which not even the owner can
// delete while it is set; false where the file system or the rights do not allow it.
bool SetImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

CItemFolder* AddFolder(CItemFolder* parent, const std::string& name) {
    return new CItemFolder(0, parent->GetFullPathBytes() + "/" + name, parent->m_Root, parent->GetLevel() + 1,
                           nullptr, parent);
}

QModelIndex IndexOf(const CDirTreeView* tree, const CItemFolder* folder) {
    return tree->Model()->GetIndex(tree->GetFolderItem(folder));
}

QStringList TreeChildren(const CDirTreeView* tree, CItemFolder* folder) {
    QStringList names;
    for (HTREEITEM child : tree->Model()->GetChildren(tree->GetFolderItem(folder)))
        names << tree->GetItemFolder(child)->GetName();
    return names;
}

} // namespace

class TestMainFrameLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void treeSelectionFillsBothLists();
    void statusPanesShowTheSelection();
    void deletedFoldersLeaveEverythingConsistent();
    void undeletableFolderStopsTheRest();
    void deletedFilesLeaveEverythingConsistent();
    void folderReanalysedFromTheList();
    void upOneLevelAndTheFilesRow();
    void sizeUnitGraphBaseAndColumns();
    void treeAndListsAgreeInTheCLocale();
    void openingFromTheListScrollsTheTree();
    void listsOpenSortedAsTheSettingsSay();

private:
    void Analyze(const QString& path);
    void Focus(QWidget* w);
    CDirInfoView* Dirs() const { return m_Frame->DirInfoView(); }
    CFileInfoView* Files() const { return m_Frame->FileInfoView(); }
    CItemFolder* Top() const { return m_Frame->m_Root->m_RootFolder; }

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
    QStringList m_Immutable; // to be released before the folder goes
};

void TestMainFrameLists::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    // Before anything collates: the name order under test is the C locale's.
    qputenv("LC_ALL", "C.UTF-8");
}

void TestMainFrameLists::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    m_Path = m_Dir->path() + QStringLiteral("/解析対象");
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/b.txt"), 400);
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), 3000);
    WriteFile(m_Path + QStringLiteral("/写真/2024/c.jpg"), 5000);
    WriteFile(m_Path + QStringLiteral("/docs/d.log"), 700);
    QVERIFY(QDir().mkpath(m_Path + QStringLiteral("/empty")));
    m_Ini = mainframe::MakeSettings();
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(1100, 700),
                                     m_App, m_Frame, true));
}

void TestMainFrameLists::cleanup() {
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    for (const QString& path : m_Immutable)
        SetImmutable(path, false);
    m_Immutable.clear();
    m_Dir.reset();
}

void TestMainFrameLists::Analyze(const QString& path) {
    m_Frame->StartAnalysis(path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 60000);
}

void TestMainFrameLists::Focus(QWidget* w) {
    m_Frame->activateWindow();
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
}

void TestMainFrameLists::treeSelectionFillsBothLists() {
    Analyze(m_Path);
    // The top folder, selected by the tree, fills both lists.
    QCOMPARE(Dirs()->GetFolder(), Top());
    QCOMPARE(Files()->GetFolder(), Top());
    QCOMPARE(Dirs()->GetItemCount(), 5); // own row, docs, empty, 写真, "<Files>"
    QCOMPARE(Files()->GetItemCount(), 2);
    QCOMPARE(Cell(Dirs(), 3, COL_DIR_NAME), QStringLiteral("写真"));
    // Another folder selected in the tree: both follow.
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    m_Frame->TreeView()->SelectFolder(photos);
    QCOMPARE(Dirs()->GetFolder(), photos);
    QCOMPARE(Files()->GetFolder(), photos);
    QCOMPARE(Cell(Files(), 0, COL_FILE_NAME), QStringLiteral("b.jpg"));
    // A folder opened in the list: the tree selects it (making its item) and
    // the lists follow the tree.
    CItemFolder* year = Folder(photos, QStringLiteral("2024"));
    Focus(Dirs());
    const QRect r = Dirs()->visualRect(Dirs()->model()->index(Dirs()->FolderRow(year), 0));
    QTest::mouseDClick(Dirs()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), year);
    QCOMPARE(Dirs()->GetFolder(), year);
    QCOMPARE(Files()->GetFolder(), year);
    QCOMPARE(Cell(Files(), 0, COL_FILE_NAME), QStringLiteral("c.jpg"));
    // A new analysis empties them first; no analysis, no rows.
    m_Frame->ClearAnalysis();
    QCOMPARE(Dirs()->GetItemCount(), 0);
    QCOMPARE(Files()->GetItemCount(), 0);
}

void TestMainFrameLists::statusPanesShowTheSelection() {
    Analyze(m_Path);
    Focus(Dirs());
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_SELECT_ALL_ITEMS));
    // Subfolder rows only are counted; the size is the whole folder's.
    QCOMPARE(m_Frame->GetPaneText(135), QStringLiteral("3"));
    QCOMPARE(m_Frame->GetPaneText(136), FormatSizeWithUnit(SIZEDISP_AUTO, 1, 10100));
    Focus(Files());
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(m_Frame->GetPaneText(138), QStringLiteral("2"));
    QCOMPARE(m_Frame->GetPaneText(139), FormatSizeWithUnit(SIZEDISP_AUTO, 1, 1400));
    // The panes follow the unit.
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_SIZE_BYTE));
    QCOMPARE(m_Frame->GetPaneText(139), QStringLiteral("1,400 Bytes"));
    // Another folder starts with nothing selected.
    m_Frame->TreeView()->SelectFolder(Folder(Top(), QStringLiteral("docs")));
    QCOMPARE(m_Frame->GetPaneText(135), QStringLiteral("0"));
    QCOMPARE(m_Frame->GetPaneText(139), QStringLiteral("0"));
}

void TestMainFrameLists::deletedFoldersLeaveEverythingConsistent() {
    Analyze(m_Path);
    CItemFolder* top = Top();
    const uint64_t size = top->m_Size;
    SelectRows(Dirs(),
               {Dirs()->FolderRow(Folder(top, QStringLiteral("docs"))),
                Dirs()->FolderRow(Folder(top, QStringLiteral("写真")))},
               1);
    Focus(Dirs());
    std::vector<CBoxSeen> seen;
    AnswerBoxes({QMessageBox::Yes}, &seen);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_DELETE));
    QCOMPARE(int(seen.size()), 1);
    QCOMPARE(seen[0].text,
             QStringLiteral(
                 "本当に削除しますか？\n[%1]と他 1 個の項目を完全に削除します。元に戻すことはできません。")
                 .arg(m_Path + QStringLiteral("/docs")));
    QVERIFY(seen[0].noIsDefault);
    // Gone from the disk, the tree, the list and every total.
    QVERIFY(!QFileInfo::exists(m_Path + QStringLiteral("/docs")));
    QVERIFY(!QFileInfo::exists(m_Path + QStringLiteral("/写真")));
    QCOMPARE(TreeChildren(m_Frame->TreeView(), top), QStringList{QStringLiteral("empty")});
    QCOMPARE(Dirs()->GetItemCount(), 3);
    QCOMPARE(Cell(Dirs(), 1, COL_DIR_NAME), QStringLiteral("empty"));
    QCOMPARE(top->m_Size.load(), size - 8700);
    QCOMPARE(top->m_FolderCount.load(), 1);
    QString where;
    QVERIFY2(TotalsAreSums(top, &where), qPrintable(where));
    QCOMPARE(Cell(Dirs(), 0, COL_DIR_SIZE), FormatSize(SIZEDISP_AUTO, 1, 1400));
    QCOMPARE(m_Frame->GetPaneText(135), QStringLiteral("0"));
    QCOMPARE(Dirs()->m_SelectedSize, uint64_t(0));
}

void TestMainFrameLists::undeletableFolderStopsTheRest() {
    for (const char* name : {"f1", "f2", "f3"})
        WriteFile(m_Path + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral("/x.dat"), 100);
    const QString stuck = m_Path + QStringLiteral("/f2/x.dat");
    if (!SetImmutable(stuck, true))
        QSKIP("the immutable flag cannot be set here");
    m_Immutable << stuck;
    Analyze(m_Path);
    CItemFolder* top = Top();
    CItemFolder* f3 = Folder(top, QStringLiteral("f3"));
    SelectRows(Dirs(),
               {Dirs()->FolderRow(Folder(top, QStringLiteral("f1"))),
                Dirs()->FolderRow(Folder(top, QStringLiteral("f2"))), Dirs()->FolderRow(f3)},
               Dirs()->FolderRow(f3));
    Focus(Dirs());
    std::vector<CBoxSeen> seen;
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No}, &seen);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_DELETE));
    // The question, why f2 could not be removed, then the offer to analyse it again.
    QCOMPARE(int(seen.size()), 3);
    QVERIFY(seen[1].text.startsWith(QStringLiteral("[%1]を削除できませんでした。").arg(stuck)));
    QCOMPARE(seen[1].icon, QMessageBox::Critical);
    QCOMPARE(seen[2].text, LoadResString(261).replace(QStringLiteral("%s"), m_Path + QStringLiteral("/f2")));
    QVERIFY(!QFileInfo::exists(m_Path + QStringLiteral("/f1")));
    QVERIFY(QFileInfo::exists(stuck));
    QVERIFY(QFileInfo::exists(m_Path + QStringLiteral("/f3/x.dat"))); // not attempted
    QVERIFY(!Folder(top, QStringLiteral("f1")));
    QCOMPARE(Folder(top, QStringLiteral("f3")), f3);
    QCOMPARE(Dirs()->GetItemCount(), int(top->m_Folders.size()) + 2);
    QString where;
    QVERIFY2(TotalsAreSums(top, &where), qPrintable(where));
    // f2 and f3 are still listed and selected.
    QCOMPARE(Dirs()->GetSelectedFolderCount(), 2);
}

void TestMainFrameLists::deletedFilesLeaveEverythingConsistent() {
    Analyze(m_Path);
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    CItemFolder* year = Folder(photos, QStringLiteral("2024"));
    m_Frame->TreeView()->SelectFolder(year);
    SelectRows(Files(), {0}, 0);
    Focus(Files());
    std::vector<CBoxSeen> seen;
    AnswerBoxes({QMessageBox::Yes}, &seen);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_DELETE));
    QCOMPARE(int(seen.size()), 1);
    QVERIFY(!QFileInfo::exists(m_Path + QStringLiteral("/写真/2024/c.jpg")));
    QCOMPARE(Files()->GetItemCount(), 0);
    // Every folder up to the top lost the file.
    QCOMPARE(year->m_Size.load(), uint64_t(0));
    QCOMPARE(photos->m_Size.load(), uint64_t(3000));
    QCOMPARE(Top()->m_Size.load(), uint64_t(5100));
    QCOMPARE(Top()->m_FileCount.load(), 4u);
    QString where;
    QVERIFY2(TotalsAreSums(Top(), &where), qPrintable(where));
    // The folder list shows the shown folder's new figures.
    QCOMPARE(Cell(Dirs(), 0, COL_DIR_SIZE), QStringLiteral("0"));
    QCOMPARE(Cell(Dirs(), Dirs()->GetItemCount() - 1, COL_DIR_FILES), QStringLiteral("0"));
    m_Frame->TreeView()->SelectFolder(Top());
    QCOMPARE(Cell(Dirs(), Dirs()->FolderRow(photos), COL_DIR_ALLFILES), QStringLiteral("1"));
}

void TestMainFrameLists::folderReanalysedFromTheList() {
    Analyze(m_Path);
    CItemFolder* docs = Folder(Top(), QStringLiteral("docs"));
    WriteFile(m_Path + QStringLiteral("/docs/new.txt"), 500);
    WriteFile(m_Path + QStringLiteral("/docs/sub/more.txt"), 300);
    SelectRows(Dirs(), {Dirs()->FolderRow(docs)}, Dirs()->FolderRow(docs));
    Focus(Dirs());
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_FILE_REANALYZE));
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_REANALYZE));
    QVERIFY(m_Frame->ProgressDlg());
    QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->ProgressDlg(), 20000);
    QCOMPARE(Folder(Top(), QStringLiteral("docs")), docs); // the same folder, filled again
    QCOMPARE(docs->m_Size.load(), uint64_t(1500));
    QCOMPARE(Top()->m_Size.load(), uint64_t(10900));
    QString where;
    QVERIFY2(TotalsAreSums(Top(), &where), qPrintable(where));
    // The lists show the new figures.
    QCOMPARE(Dirs()->GetFolder(), Top());
    const int row = Dirs()->FolderRow(docs);
    QCOMPARE(Cell(Dirs(), row, COL_DIR_FILES), QStringLiteral("2"));
    QCOMPARE(Cell(Dirs(), row, COL_DIR_FOLDERS), QStringLiteral("1"));
    QCOMPARE(Cell(Dirs(), row, COL_DIR_SIZE), FormatSize(SIZEDISP_AUTO, 1, 1500));
    // The tree keeps the selected folder open and shows its subfolders; the
    // re-analysed one gets a fresh item, with the new subfolder below it.
    CDirTreeView* tree = m_Frame->TreeView();
    QCOMPARE(tree->GetSelectedFolder(), Top());
    QVERIFY(tree->isExpanded(tree->currentIndex()));
    QCOMPARE(tree->model()->rowCount(tree->currentIndex()), 3);
    QVERIFY(m_Frame->TreeView()->SelectFolder(Folder(docs, QStringLiteral("sub"))));
    QCOMPARE(TreeChildren(m_Frame->TreeView(), Top()),
             (QStringList{QStringLiteral("docs"), QStringLiteral("empty"), QStringLiteral("写真")}));
    // In an analysis opened from a file there is nothing to re-analyse.
    m_Frame->SetMode(MODE_OPENED);
    QVERIFY(!m_Frame->Router()->IsCommandEnabled(ID_FILE_REANALYZE));
}

void TestMainFrameLists::upOneLevelAndTheFilesRow() {
    m_Ini->m_UpSelected = 1;
    Analyze(m_Path);
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    m_Frame->TreeView()->SelectFolder(photos);
    Focus(Dirs());
    // The own row opens the folder above, with the one left selected.
    QTest::mouseDClick(Dirs()->viewport(), Qt::LeftButton, {},
                       Dirs()->visualRect(Dirs()->model()->index(0, 0)).center());
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), Top());
    QCOMPARE(Dirs()->GetSelectedRows(), std::vector<int>{Dirs()->FolderRow(photos)});
    QVERIFY(!m_Frame->Router()->IsCommandEnabled(ID_VIEW_UP_FOLDER)); // the top has no folder above
    // "<Files>": the file list takes the focus with every file selected.
    const int files = Dirs()->GetItemCount() - 1;
    QTest::mouseDClick(Dirs()->viewport(), Qt::LeftButton, {},
                       Dirs()->visualRect(Dirs()->model()->index(files, 0)).center());
    QTRY_VERIFY(Files()->hasFocus());
    QCOMPARE(Files()->GetSelectedCount(), 2);
    QCOMPARE(m_Frame->GetPaneText(138), QStringLiteral("2"));
    // Backspace goes up from anywhere below the top.
    m_Frame->TreeView()->SelectFolder(Folder(photos, QStringLiteral("2024")));
    Focus(Files());
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_UP_FOLDER));
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), photos);
}

void TestMainFrameLists::sizeUnitGraphBaseAndColumns() {
    Analyze(m_Path);
    CCommandRouter* router = m_Frame->Router();
    QVERIFY(router->Execute(ID_VIEW_SIZE_KB));
    const auto& columns = Dirs()->ListModel()->Columns();
    QCOMPARE(columns[size_t(Dirs()->FindColumnById(COL_DIR_SIZE))].title, QStringLiteral("ｻｲｽﾞ(KB)"));
    QCOMPARE(Files()->ListModel()->Columns()[size_t(Files()->FindColumnById(COL_FILE_DISKSIZE))].title,
             QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ(KB)"));
    QVERIFY(router->Execute(ID_VIEW_SIZE_UNIT)); // the button steps on: MB
    QCOMPARE(m_Frame->m_SizeDisp, int(SIZEDISP_MB));
    QVERIFY(router->Execute(ID_VIEW_GRAPH_DRIVE_USED));
    QCOMPARE(Dirs()->m_PercentBase, int(PERDISP_DRIVE_USED));
    QCOMPARE(Files()->m_PercentBase, int(PERDISP_DRIVE_USED));
    QVERIFY(router->Execute(ID_VIEW_GRAPH_BASE)); // steps on: the analysed folder
    QCOMPARE(Dirs()->m_PercentBase, int(PERDISP_ANALYZED_SIZE));
    // The chooser from the frame: the owner column hidden, the list rebuilt.
    bool found = false;
    dialogdriver::WhenModal<CColumnEditDlg>(
        [](CColumnEditDlg* dlg) {
            for (int i = 0; i < dlg->List()->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = dlg->List()->topLevelItem(i);
                if (item->data(0, Qt::UserRole).toInt() == COL_DIR_OWNER)
                    item->setCheckState(0, Qt::Unchecked);
            }
            dlg->accept();
        },
        &found);
    QVERIFY(router->Execute(ID_VIEW_FOLDER_COLUMNS));
    QVERIFY(found);
    QCOMPARE(Dirs()->FindColumnById(COL_DIR_OWNER), -1);
    QCOMPARE(m_Ini->m_DirColumnInfo.m_Visible[COL_DIR_OWNER], 0);
}

void TestMainFrameLists::treeAndListsAgreeInTheCLocale() {
    // LC_ALL is C.UTF-8 here (initTestCase): the folder list showed "GConf,
    // ImageMagick-6, ..., aclocal" while the tree showed "aclocal, ada, ...".
    const QString path = m_Dir->path() + QStringLiteral("/share");
    for (const char* name :
         {"readme", "GConf", "xdg", "README", "aclocal", "ImageMagick-6", "X11", "ada", "Readme"})
        QVERIFY(QDir().mkpath(path + QLatin1Char('/') + QLatin1String(name)));
    Analyze(path);
    QCOMPARE(Dirs()->GetFolder(), Top()); // sorted by name, as it starts
    QStringList listed;
    for (int row = 0; row < Dirs()->GetItemCount(); ++row)
        if (Dirs()->RowToIndex(row) >= 0)
            listed << Dirs()->RowFolder(row)->GetName();
    QCOMPARE(listed, (QStringList{"aclocal", "ada", "GConf", "ImageMagick-6", "readme", "Readme", "README",
                                  "X11", "xdg"}));
    QCOMPARE(TreeChildren(m_Frame->TreeView(), Top()), listed);
}

void TestMainFrameLists::openingFromTheListScrollsTheTree() {
    auto* root = new CItemRoot("/m");
    CItemFolder* top = root->m_RootFolder;
    std::vector<CItemFolder*> folders;
    for (int i = 0; i < 100; ++i)
        folders.push_back(
            AddFolder(top, QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
    // Two levels the tree has no items for yet, whose folders each hold one
    // long name: the opened one ends expanded, and its child widens the
    // column only once the tree has laid it out.
    std::vector<CItemFolder*> subs[2];
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 80; ++i) {
            const QString name = QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'));
            subs[k].push_back(AddFolder(folders[size_t(10 + k)], name.toStdString()));
            AddFolder(subs[k].back(), "a folder whose name is wider than the pane");
        }
    CMainFrame& frame = *m_Frame;
    frame.resize(900, 500);
    QTRY_COMPARE(frame.height(), 500);
    CDirTreeView& tree = *frame.TreeView();
    CDirInfoView& list = *frame.DirInfoView();
    frame.m_Root = root; // the frame frees it
    frame.SetMode(MODE_ANALYZED);
    tree.SetRoot(root);
    const auto shownInTree = [&tree](const CItemFolder* folder) {
        const QRect rect = tree.visualRect(IndexOf(&tree, folder));
        return rect.isValid() && rect.top() >= 0 && rect.bottom() < tree.viewport()->height() &&
               rect.left() < tree.viewport()->width();
    };
    struct Step {
        CItemFolder* from;
        CItemFolder* open;
        bool doubleClick;
    };
    for (const Step& step : {Step{folders[10], subs[0][70], false}, Step{folders[11], subs[1][60], true},
                             Step{top, folders[70], false}, Step{top, folders[75], true}}) {
        const QByteArray name = step.open->GetName().toUtf8();
        tree.SelectFolder(step.from);
        tree.collapse(IndexOf(&tree, step.from)); // the list shows it all the same
        tree.collapse(IndexOf(&tree, folders[10]));
        QTest::qWait(20);
        // Whole rows fill the viewport: a scroll bar that comes later covers the last one.
        const int extra = tree.viewport()->height() % tree.visualRect(IndexOf(&tree, top)).height();
        frame.resize(frame.width(), frame.height() - extra);
        QTest::qWait(20);
        QVERIFY2(!shownInTree(step.open), name);
        QCOMPARE(list.GetFolder(), step.from);
        list.setFocus();
        QTRY_VERIFY(list.hasFocus());
        list.SelectFolder(step.open);
        if (step.doubleClick) {
            const QRect row = list.visualRect(list.currentIndex());
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        } else {
            QTest::keyClick(&list, Qt::Key_Return);
        }
        QCOMPARE(tree.GetSelectedFolder(), step.open);
        QCOMPARE(list.GetFolder(), step.open);
        QTest::qWait(50); // the tree's delayed layout (column width, scroll bars) runs
        QVERIFY2(shownInTree(step.open), name);
    }
    // Once the user scrolls away, a resize leaves the scroll position alone.
    tree.verticalScrollBar()->setValue(0);
    frame.resize(900, 480);
    QTest::qWait(50);
    QCOMPARE(tree.verticalScrollBar()->value(), 0);
}

void TestMainFrameLists::listsOpenSortedAsTheSettingsSay() {
    // A new window over settings that sort both lists by size, largest first.
    delete m_Frame;
    m_Ini->m_DirSortColumn = COL_DIR_SIZE;
    m_Ini->m_DirSortAsc = 0;
    m_Ini->m_ListFileSortColumn = COL_FILE_SIZE;
    m_Ini->m_ListFileSortAsc = 0;
    m_Frame = new CMainFrame(m_Ini.get());
    m_Frame->resize(1280, 800);
    m_Frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
    Analyze(m_Path);
    m_Frame->TreeView()->SelectFolder(Top());
    QCOMPARE(GetHeaderSortArrow(Dirs()->header(), Dirs()->FindColumnById(COL_DIR_SIZE)), HDF_SORTDOWN);
    QCOMPARE(GetHeaderSortArrow(Files()->header(), Files()->FindColumnById(COL_FILE_SIZE)), HDF_SORTDOWN);
    // The own row and "<Files>" stay at the ends; 写真 8,000, docs 700, empty 0 between.
    QStringList folders;
    for (int row = 1; row + 1 < Dirs()->GetItemCount(); ++row)
        folders << Cell(Dirs(), row, COL_DIR_NAME);
    QCOMPARE(folders, (QStringList{QStringLiteral("写真"), QStringLiteral("docs"), QStringLiteral("empty")}));
    QCOMPARE(Dirs()->RowToIndex(0), int(CDirInfoView::ROW_CURRENT_FOLDER));
    QCOMPARE(Dirs()->RowToIndex(4), int(CDirInfoView::ROW_FILES));
    QCOMPARE(Cell(Files(), 0, COL_FILE_NAME), QStringLiteral("a.txt"));
    QCOMPARE(Cell(Files(), 1, COL_FILE_NAME), QStringLiteral("b.txt"));
    SelectRows(Dirs(), {1}, 1);
    SelectRows(Files(), {0}, 0);
    Focus(Dirs());
    QCOMPARE(Dirs()->GetSelectedRows(), std::vector<int>{1});
    QCOMPARE(Files()->GetSelectedRows(), std::vector<int>{0});
    testshot::SaveShot(m_Frame, QStringLiteral("main_lists_by_size"));
}

QTEST_MAIN(TestMainFrameLists)
#include "tst_MainFrameLists.moc"
