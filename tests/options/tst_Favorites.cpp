// The favourites as the main window offers them, on a real analysed folder
// and a real favorite.dat in a fresh program data folder per test: the add
// dialog (proposed name, blanks, the refusal of an empty name, another group,
// file favourites), the group dialog, the organiser (sorted groups written in
// that order, the chosen group made current, renaming, deleting rows and
// groups, moving a favourite to another group, reordering, Cancel, its size),
// the お気に入り submenu rebuilt when it opens and its commands, the group
// written back when the window closes, and the property dialogs opened from
// the tree and the lists. Pictures when VELMORAK_SHOTS is set.
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "model/Favorite.h"
#include "model/IniData.h"
#include "model/TreeQueries.h"
#include "options/FavEditDlg.h"
#include "options/FavGrpDlg.h"
#include "options/FavSeiriDlg.h"
#include "options/PropertyFileDlg.h"
#include "options/PropertyFolderDlg.h"
#include "res/CommandIds.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace dialogdriver;

namespace {

// Missing parent folders are made first, so a nested path such as 写真/2024/c.jpg can be written in
// one call.
void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The first column of each row from top to bottom, so a comparison checks the order of the rows as
// well as their names.
QStringList Rows(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    return rows;
}

// Reads the groups from the file anew. It therefore shows what was saved and in which order, not
// what the main window holds in memory.
QStringList GroupNames() {
    CFavoriteGroups groups;
    CFavorite::LoadAll(groups);
    QStringList names;
    for (const auto& g : groups)
        names << g->GetName();
    return names;
}

// A group that exists only in memory until SaveAll writes it. An item "x" gets "/x" as both its
// path and its folder path; the last argument, the file name, stays empty, which makes it a folder
// favourite. These paths are not in the analysed folder, so they suit tests that only handle
// groups and rows.
std::unique_ptr<CFavorite> Group(const QString& name, const QStringList& items) {
    auto g = std::make_unique<CFavorite>();
    g->m_Name = name;
    for (const QString& item : items)
        g->AddItem(item, QStringLiteral("/") + item, QStringLiteral("/") + item, QString());
    return g;
}

// Qt keeps the current item and the selection apart, so both are set and the dialog finds the row
// whichever of the two it asks for.
void SelectRow(QTreeWidget* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
}

} // namespace

// Each test gets its own home folder, analysed folder and main window from init, and cleanup takes
// them down again. Dialogs are modal: the call that opens one returns only when it has closed.
// What is to happen inside is therefore set up beforehand with WhenModal or AnswerNextBox, and
// results come out through captured variables. Tests that need certain groups write them with
// CFavorite::SaveAll and then call Reload, because the frame already loaded its group when it was
// shown.
class TestFavorites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addDialogProposesThePathAndWritesAtOnce();
    void addDialogToAnotherGroupLeavesTheMenu();
    void groupDialogAsksForAName();
    void organiserWritesGroupsSortedAndChoosesTheCurrent();
    void organiserEditsRowsAndGroups();
    void organiserCancelKeepsEverythingButItsSize();
    void favoritesMenuIsRebuiltWhenItOpens();
    void closingWritesTheCurrentGroupBack();
    void fileNotReadWholeIsKeptAndTheUserTold();
    void propertiesOfTheTreeAndTheLists();

private:
    CItemFolder* Folder(const QString& relative) const;
    // The frame's current group replaced by the file's group n, as at start-up.
    void Reload(int n) { *m_Frame->Favorite() = *CFavorite::LoadGroup(n); }

    // Holds the home folder, the analysed folder and the run folder of one test; resetting it
    // removes them from disk.
    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    // A plain pointer filled by ShowMainFrame in init and handed back to CloseMainFrame in
    // cleanup, so it is only of use between the two.
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
};

void TestFavorites::initTestCase() {
    // Every test closes its main window. With Qt's default the application would be told to quit
    // at that moment, while later tests still need its event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestFavorites::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    // Must come before the settings and the window are made, so that the program data they use
    // lies in this test's folder and no favourites carry over from another test.
    testenv::UseHome(m_Dir->path());
    m_Path = m_Dir->filePath("解析対象");
    // One file at the top, one in 写真 and one in 写真/2024. The tests below rely on b.jpg being the
    // one file directly in 写真 and c.jpg the one in 2024.
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), 3000);
    WriteFile(m_Path + QStringLiteral("/写真/2024/c.jpg"), 5000);
    m_Ini = mainframe::MakeSettings();
    QVERIFY(
        mainframe::ShowMainFrame(m_Ini.get(), m_Dir->filePath("run"), QSize(900, 600), m_App, m_Frame, true));
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    // The analysis finishes while the event loop runs, so this waits up to 20 seconds for the mode
    // to change. After it m_Root can be searched. The cast is there because QCOMPARE wants the
    // same type on both sides.
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    m_Frame->activateWindow();
    // Widgets get the keyboard focus only in an active window, and several tests check or depend
    // on the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
}

void TestFavorites::cleanup() {
    // The window goes before the folder, because closing can still write favorite.dat into it.
    // Tests that have already called close() on the frame come through here too.
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

// An empty relative path stands for the analysed folder itself. The search runs in the frame's
// present tree, so it needs a finished analysis.
CItemFolder* TestFavorites::Folder(const QString& relative) const {
    const QString path = relative.isEmpty() ? m_Path : m_Path + QLatin1Char('/') + relative;
    return FindFolder(*m_Frame->m_Root->m_RootFolder, path);
}

void TestFavorites::addDialogProposesThePathAndWritesAtOnce() {
    CItemFolder* photos = Folder(QStringLiteral("写真"));
    QVERIFY(photos);
    const QString photosPath = photos->GetFullPath();
    // An empty name is refused, with the focus back on it; blanks are a name.
    SeenBox refused;
    WhenModal<CFavEditDlg>([&](CFavEditDlg* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("お気に入り 追加"));
        auto* name = FindControl<QLineEdit>(d, CFavEditDlg::IDC_NAME);
        QCOMPARE(FindControl<QLineEdit>(d, CFavEditDlg::IDC_PATH)->text(), photosPath);
        QCOMPARE(name->text(), photosPath);
        auto* group = FindControl<QComboBox>(d, CFavEditDlg::IDC_GROUP);
        // The fresh home has no favorite.dat yet, so the list offers just the default group 無名.
        QCOMPARE(ComboTexts(group), QStringList{QStringLiteral("無名")});
        QCOMPARE(group->currentText(), QStringLiteral("無名"));
        testshot::SaveShot(d, QStringLiteral("favorite_add"));
        name->clear();
        // Has to be set up before accept(), which opens the message box and does not come back
        // until the box has been answered.
        AnswerNextBox(&refused);
        d->accept();
        QVERIFY(d->isVisible());
        // The focus may return only after the box has gone and events have been handled, so the
        // check is repeated for a while. The cast gives QCOMPARE two pointers of the same type.
        QTRY_COMPARE(d->focusWidget(), static_cast<QWidget*>(name));
        name->setText(QStringLiteral("   "));
        d->accept();
    });
    m_Frame->AddFavoriteFolder(photos);
    QVERIFY(refused.found);
    QCOMPARE(refused.text, QStringLiteral("表示名を入力してください"));
    QCOMPARE(refused.icon, QMessageBox::Critical);
    CFavorite* current = m_Frame->Favorite();
    QCOMPARE(current->GetCount(), 1);
    QCOMPARE(current->GetItem(0)->m_Name, QStringLiteral("   "));
    QCOMPARE(current->GetItem(0)->m_FolderPath, photosPath);
    QVERIFY(!current->GetItem(0)->IsFile());
    // The file has it at once, not only when the window closes.
    QCOMPARE(CFavorite::LoadGroup(0)->GetItemPath(0), photosPath);

    // A file favourite: its folder and its name.
    CItemFile* file = FindFile(*m_Frame->m_Root->m_RootFolder, photosPath, QStringLiteral("b.jpg"));
    QVERIFY(file);
    WhenModal<CFavEditDlg>([](CFavEditDlg* d) { d->accept(); });
    m_Frame->AddFavoriteFile(file);
    QCOMPARE(current->GetCount(), 2);
    const CFavoriteData* item = current->GetItem(1);
    // The name proposed for a file is its full path, just as a folder's is. The folder path stops
    // one level higher, at 写真, and the file name is stored on its own.
    QCOMPARE(item->m_Name, photosPath + QStringLiteral("/b.jpg"));
    QCOMPARE(item->m_Path, photosPath + QStringLiteral("/b.jpg"));
    QCOMPARE(item->m_FolderPath, photosPath);
    QCOMPARE(item->m_FileName, QStringLiteral("b.jpg"));

    // Without a file or folder: the tree's selected folder.
    m_Frame->TreeView()->SelectFolder(Folder(QString()));
    WhenModal<CFavEditDlg>([](CFavEditDlg* d) { d->accept(); });
    m_Frame->AddFavoriteFile(nullptr);
    // Folder(QString()) selected the top of the analysis, so the third favourite has m_Path
    // itself.
    QCOMPARE(current->GetItemPath(2), m_Path);
    QCOMPARE(CFavorite::LoadGroup(0)->GetCount(), 3);
}

void TestFavorites::addDialogToAnotherGroupLeavesTheMenu() {
    CFavoriteGroups groups;
    // Saved unsorted on purpose of the index checks: in the file b is group 0 and a is group 1,
    // while the dialog lists a before b. Index 0 in the combo box is thus a different group from
    // index 0 in the file.
    groups.push_back(Group(QStringLiteral("b"), {QStringLiteral("x")}));
    groups.push_back(Group(QStringLiteral("a"), {}));
    QVERIFY(CFavorite::SaveAll(groups));
    Reload(0); // the current group is b
    WhenModal<CFavEditDlg>([](CFavEditDlg* d) {
        auto* group = FindControl<QComboBox>(d, CFavEditDlg::IDC_GROUP);
        QCOMPARE(ComboTexts(group), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(group->currentText(), QStringLiteral("b"));
        group->setCurrentIndex(0);
        d->accept();
    });
    m_Frame->AddFavoriteFolder(Folder(QStringLiteral("写真")));
    QCOMPARE(m_Frame->Favorite()->GetCount(), 1); // the menu's group is as it was
    // Written at once, in the list's order: a then b.
    QCOMPARE(GroupNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Group 0 is now a, which was empty before, so the one item in it is the favourite just added.
    QCOMPARE(CFavorite::LoadGroup(0)->GetCount(), 1);
    // The current group's place moved with the order, so closing puts it back there.
    QCOMPARE(m_Frame->Favorite()->m_Index, 1);
    // Closing writes the current group to the place in m_Index. Had that stayed at 0 after the
    // sorting, b would be written over a and the names would read b, b.
    m_Frame->close();
    QCOMPARE(GroupNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(CFavorite::LoadGroup(0)->GetCount(), 1);
    QCOMPARE(m_Ini->m_Index, 1);
}

void TestFavorites::groupDialogAsksForAName() {
    // Both modes get the same m_Name, 旧名. Only the rename dialog may show it; the add dialog has
    // to start with an empty field.
    for (int mode : {CFavGrpDlg::MODE_ADD, CFavGrpDlg::MODE_RENAME}) {
        CFavGrpDlg dlg(m_Frame);
        dlg.m_Mode = mode;
        dlg.m_Name = QStringLiteral("旧名");
        SeenBox refused;
        WhenModal<CFavGrpDlg>([&](CFavGrpDlg* d) {
            QCOMPARE(d->windowTitle(), mode == CFavGrpDlg::MODE_ADD
                                           ? QStringLiteral("お気に入りグループの追加")
                                           : QStringLiteral("お気に入りグループの変更"));
            auto* edit = FindControl<QLineEdit>(d, CFavGrpDlg::IDC_NAME);
            QCOMPARE(edit->text(), mode == CFavGrpDlg::MODE_ADD ? QString() : QStringLiteral("旧名"));
            edit->clear();
            AnswerNextBox(&refused);
            d->accept();
            QVERIFY(d->isVisible());
            edit->setText(QStringLiteral("新名"));
            d->accept();
        });
        // The whole handler above runs inside exec(). The first accept() is refused and leaves the
        // dialog open, so the result comes from the second one, with 新名 entered.
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(refused.text, QStringLiteral("グループ名を入力してください"));
        QCOMPARE(refused.icon, QMessageBox::Critical);
        QCOMPARE(dlg.GetName(), QStringLiteral("新名"));
    }
}

void TestFavorites::organiserWritesGroupsSortedAndChoosesTheCurrent() {
    CFavoriteGroups groups;
    groups.push_back(Group(QStringLiteral("b"), {QStringLiteral("b1"), QStringLiteral("b2")}));
    groups.push_back(Group(QStringLiteral("a"), {QStringLiteral("a1")}));
    QVERIFY(CFavorite::SaveAll(groups));
    // The file still has the order b, a, so a is group 1 here. The dialog sorts, and after OK the
    // same index means b.
    Reload(1); // a
    WhenModal<CFavSeiriDlg>([](CFavSeiriDlg* d) {
        auto* combo = FindControl<QComboBox>(d, CFavSeiriDlg::IDC_GROUP);
        auto* list = FindControl<QTreeWidget>(d, CFavSeiriDlg::IDC_LIST);
        QCOMPARE(ComboTexts(combo), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(combo->currentText(), QStringLiteral("a"));
        QCOMPARE(Rows(list), QStringList{QStringLiteral("a1")});
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("表示名"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("パス"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("/a1"));
        // b is chosen when OK is pressed.
        combo->setCurrentIndex(1);
        // Qt sends activated only when the user picks an entry, not for setCurrentIndex. The test
        // sends it itself to play the user's part, and the rows then change from a1 to b1, b2.
        emit combo->activated(1);
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
        testshot::SaveShot(d, QStringLiteral("favorite_organiser"));
        d->accept();
    });
    // Execute returns after the dialog has closed, so the checks that follow see the saved file
    // and the frame's new current group.
    QVERIFY(m_Frame->Router()->Execute(ID_FAVORITE_MANAGE));
    QCOMPARE(GroupNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(m_Frame->Favorite()->GetName(), QStringLiteral("b"));
    QCOMPARE(m_Frame->Favorite()->m_Index, 1);
    QCOMPARE(m_Frame->Favorite()->GetCount(), 2);
}

// One long session in a single dialog, where each step starts from the rows and the selection the
// step before left. Group a goes from 1, 2, 3 through 2, 3, 1 and 2, 1, 3 to 2, 一, 3, then loses
// its rows one by one. A step put in between changes what all later checks must expect.
void TestFavorites::organiserEditsRowsAndGroups() {
    CFavoriteGroups groups;
    groups.push_back(
        Group(QStringLiteral("a"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    groups.push_back(Group(QStringLiteral("b"), {QStringLiteral("z")}));
    QVERIFY(CFavorite::SaveAll(groups));
    Reload(0);
    WhenModal<CFavSeiriDlg>([](CFavSeiriDlg* d) {
        auto* combo = FindControl<QComboBox>(d, CFavSeiriDlg::IDC_GROUP);
        auto* list = FindControl<QTreeWidget>(d, CFavSeiriDlg::IDC_LIST);
        auto enabled = [d](int id) { return FindControl<QPushButton>(d, id)->isEnabled(); };
        // No row is selected when the dialog opens, so there is nothing to edit yet.
        QVERIFY(!enabled(CFavSeiriDlg::IDC_EDIT));
        // Down, then up: the row moves and stays selected; the group follows the rows.
        SelectRow(list, 0);
        QVERIFY(!enabled(CFavSeiriDlg::IDC_UP));
        QVERIFY(enabled(CFavSeiriDlg::IDC_DOWN));
        d->OnDown();
        // The second call works without selecting again, since the selection went along with the
        // row: 1 moves from row 0 to row 1, then to row 2.
        d->OnDown();
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
        QVERIFY(!enabled(CFavSeiriDlg::IDC_DOWN));
        d->OnUp();
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
        QCOMPARE(d->SelectedGroup()->GetItem(1)->m_Name, QStringLiteral("1"));

        // Edit: a new name stays in the row; another group takes the row away,
        // to the end of that group.
        WhenModal<CFavEditDlg>([](CFavEditDlg* e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("お気に入り 編集"));
            FindControl<QLineEdit>(e, CFavEditDlg::IDC_NAME)->setText(QStringLiteral("一"));
            e->accept();
        });
        // Edits row 1, still selected after the moves. It holds 1, so that is the entry that
        // becomes 一.
        d->OnEdit();
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("2"), QStringLiteral("一"), QStringLiteral("3")}));
        SelectRow(list, 0);
        WhenModal<CFavEditDlg>([](CFavEditDlg* e) {
            auto* group = FindControl<QComboBox>(e, CFavEditDlg::IDC_GROUP);
            group->setCurrentIndex(group->findText(QStringLiteral("b")));
            e->accept();
        });
        d->OnEdit();
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("一"), QStringLiteral("3")}));

        // Deleting the last row selects the new last; the only row leaves nothing.
        SelectRow(list, 1);
        d->OnDelete();
        QCOMPARE(Rows(list), QStringList{QStringLiteral("一")});
        QCOMPARE(SelectedTopLevelRow(list), 0);
        // Relies on the selection having fallen back to row 0: after row 1 of two was deleted, no
        // row is selected by hand before this second delete.
        d->OnDelete();
        QVERIFY(Rows(list).isEmpty());
        for (int id :
             {CFavSeiriDlg::IDC_EDIT, CFavSeiriDlg::IDC_DELETE, CFavSeiriDlg::IDC_UP, CFavSeiriDlg::IDC_DOWN})
            QVERIFY(!enabled(id));

        // b got the favourite at its end.
        combo->setCurrentIndex(combo->findText(QStringLiteral("b")));
        emit combo->activated(combo->currentIndex());
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("z"), QStringLiteral("2")}));

        // Renaming b to 0 moves it to its sorted place, still chosen.
        WhenModal<CFavGrpDlg>([](CFavGrpDlg* g) {
            FindControl<QLineEdit>(g, CFavGrpDlg::IDC_NAME)->setText(QStringLiteral("0"));
            g->accept();
        });
        // "0" sorts before "a", so the renamed group goes from second to first place in the combo
        // box. Its rows z and 2 must stay as they are.
        d->OnGroupRename();
        QCOMPARE(ComboTexts(combo), (QStringList{QStringLiteral("0"), QStringLiteral("a")}));
        QCOMPARE(combo->currentText(), QStringLiteral("0"));
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("z"), QStringLiteral("2")}));

        // A new group is chosen at once and empty; deleting it chooses the one before.
        WhenModal<CFavGrpDlg>([](CFavGrpDlg* g) {
            FindControl<QLineEdit>(g, CFavGrpDlg::IDC_NAME)->setText(QStringLiteral("c"));
            g->accept();
        });
        d->OnGroupAdd();
        QCOMPARE(ComboTexts(combo),
                 (QStringList{QStringLiteral("0"), QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(combo->currentText(), QStringLiteral("c"));
        QVERIFY(Rows(list).isEmpty());
        // From 0, a, c with c chosen, the first delete removes c and chooses a; the next removes a
        // and leaves 0 alone.
        d->OnGroupDelete();
        QCOMPARE(combo->currentText(), QStringLiteral("a"));
        d->OnGroupDelete();
        QCOMPARE(ComboTexts(combo), QStringList{QStringLiteral("0")});
        // The last group stays.
        SeenBox notice;
        AnswerNextBox(&notice);
        d->OnGroupDelete();
        QCOMPARE(notice.text, QStringLiteral("グループは最低１つは必要です"));
        QCOMPARE(notice.icon, QMessageBox::Information);
        QCOMPARE(ComboTexts(combo), QStringList{QStringLiteral("0")});
        d->accept();
    });
    QVERIFY(m_Frame->Router()->Execute(ID_FAVORITE_MANAGE));
    QCOMPARE(GroupNames(), QStringList{QStringLiteral("0")});
    // The frame's group was a, which no longer exists. It takes over the group chosen at OK
    // instead, with z and the moved 2 as its two items.
    QCOMPARE(m_Frame->Favorite()->GetName(), QStringLiteral("0"));
    QCOMPARE(m_Frame->Favorite()->m_Index, 0);
    QCOMPARE(m_Frame->Favorite()->GetCount(), 2);
}

void TestFavorites::organiserCancelKeepsEverythingButItsSize() {
    CFavoriteGroups groups;
    groups.push_back(Group(QStringLiteral("a"), {QStringLiteral("1")}));
    groups.push_back(Group(QStringLiteral("b"), {}));
    QVERIFY(CFavorite::SaveAll(groups));
    Reload(0);
    QFile file(CFavorite::GetFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept for the comparison after Cancel, so any change to the saved content
    // shows, not only a changed group name.
    const QByteArray before = file.readAll();
    file.close();
    QSize least;
    WhenModal<CFavSeiriDlg>([&least](CFavSeiriDlg* d) {
        least = d->minimumSize();
        QCOMPARE(d->size(), least);
        // Group a, the frame's current one, is deleted in the dialog only. After reject() both the
        // file and the frame must still have it.
        d->OnGroupDelete();
        d->resize(least + QSize(100, 60));
        d->reject();
    });
    QVERIFY(m_Frame->Router()->Execute(ID_FAVORITE_MANAGE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(m_Frame->Favorite()->GetName(), QStringLiteral("a"));
    // The size is stored even though the dialog was cancelled: 100 wider and 60 higher than the
    // minimum.
    QCOMPARE(QSize(m_Ini->m_FavoriteDlgWidth, m_Ini->m_FavoriteDlgHeight), least + QSize(100, 60));
    // It reopens at that size, and no smaller than its template.
    WhenModal<CFavSeiriDlg>([&least](CFavSeiriDlg* d) {
        QCOMPARE(d->size(), least + QSize(100, 60));
        d->resize(least - QSize(40, 40));
        // Qt does not let a widget become smaller than its minimum size, so asking for 40 less
        // each way ends at the minimum.
        QCOMPARE(d->size(), least);
        d->reject();
    });
    QVERIFY(m_Frame->Router()->Execute(ID_FAVORITE_MANAGE));
}

void TestFavorites::favoritesMenuIsRebuiltWhenItOpens() {
    QMenu* popup = nullptr;
    for (QAction* a : m_Frame->NormalMenuBar()->actions())
        if (a->text() == QStringLiteral("お気に入り(&A)"))
            popup = a->menu();
    QVERIFY(popup);
    auto open = [&] {
        // The signal is sent by hand, which rebuilds the submenu without putting the menu on the
        // screen. The submenu has to be fetched after it, because the rebuilding replaces the old
        // one; a pointer from an earlier open() must not be used again.
        emit popup->aboutToShow();
        QMenu* sub = m_Frame->FavoritesSubmenu();
        if (sub)
            emit sub->aboutToShow(); // the update handlers of its items
        return sub;
    };
    // An empty group: an empty submenu after the two commands.
    QMenu* sub = open();
    QVERIFY(sub);
    QVERIFY(sub->actions().isEmpty());
    QCOMPARE(popup->actions().size(), 3);
    QCOMPARE(popup->actions().at(2)->text(), QStringLiteral("お気に入り"));
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_FAVORITE_ADD));
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_FAVORITE_MANAGE));

    CFavorite* current = m_Frame->Favorite();
    const QString photos = m_Path + QStringLiteral("/写真");
    current->AddItem(QStringLiteral("写真 & 動画"), photos, photos, QString());
    current->AddItem(QStringLiteral("c"), photos + QStringLiteral("/2024/c.jpg"),
                     photos + QStringLiteral("/2024"), QStringLiteral("c.jpg"));
    // This folder is not in the analysis, yet its entry is enabled like the others. Whether the
    // target can be found is settled only when the entry is chosen.
    current->AddItem(QStringLiteral("消えた"), m_Path + QStringLiteral("/消えた"),
                     m_Path + QStringLiteral("/消えた"), QString());
    sub = open();
    QCOMPARE(popup->actions().size(), 3); // the old submenu went
    QCOMPARE(sub->actions().size(), 3);
    // A single & in a Qt menu text marks the shortcut letter. It is doubled in the entry so that
    // the name shows one.
    QCOMPARE(sub->actions().at(0)->text(), QStringLiteral("写真 && 動画"));
    QCOMPARE(sub->actions().at(1)->statusTip(), photos + QStringLiteral("/2024/c.jpg"));
    // The command of an entry is ID_FAVORITE_FIRST plus its place in the group, so the third has
    // +2. The Execute calls below count on this.
    QCOMPARE(CCommandRouter::CommandId(sub->actions().at(2)), unsigned(ID_FAVORITE_FIRST + 2));
    for (QAction* a : sub->actions())
        QVERIFY(a->isEnabled());
    testshot::SaveShot(sub, QStringLiteral("favorites_submenu"));

    // A folder favourite selects the folder in the tree; a file favourite the file in its list.
    QVERIFY(m_Frame->Router()->Execute(ID_FAVORITE_FIRST));
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder()->GetFullPath(), photos);
    QVERIFY(m_Frame->Router()->Execute(ID_FAVORITE_FIRST + 1));
    // For the file c.jpg the tree goes to 2024, the folder that holds it, and the file list then
    // has exactly that one row selected.
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder()->GetFullPath(), photos + QStringLiteral("/2024"));
    CFileInfoView* files = m_Frame->FileInfoView();
    QCOMPARE(files->GetSelectedRows().size(), size_t(1));
    QCOMPARE(files->RowFile(files->GetSelectedRows()[0])->GetName(), QStringLiteral("c.jpg"));
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    // One that is not in the analysis says so with its full path.
    SeenBox missing;
    AnswerNextBox(&missing);
    QVERIFY(m_Frame->Router()->Execute(ID_FAVORITE_FIRST + 2));
    QCOMPARE(missing.text, m_Path + QStringLiteral("/消えた が見つかりません。"));
    QCOMPARE(missing.icon, QMessageBox::Information);
    QVERIFY(!m_Frame->Router()->IsCommandEnabled(ID_FAVORITE_FIRST + 3)); // no such entry

    // Nothing shown: the entries are greyed.
    m_Frame->ClearAnalysis();
    sub = open();
    // Clearing the analysis leaves the group alone: all three entries are still listed, only
    // disabled.
    QCOMPARE(sub->actions().size(), 3);
    for (QAction* a : sub->actions())
        QVERIFY(!a->isEnabled());
}

void TestFavorites::closingWritesTheCurrentGroupBack() {
    CFavoriteGroups groups;
    groups.push_back(Group(QStringLiteral("a"), {QStringLiteral("1")}));
    groups.push_back(Group(QStringLiteral("b"), {QStringLiteral("2")}));
    QVERIFY(CFavorite::SaveAll(groups));
    Reload(1);
    // Added in memory only, past the dialog that would write it at once. The file gets it through
    // the close below and nothing else.
    m_Frame->Favorite()->AddItem(QStringLiteral("3"), QStringLiteral("/3"), QStringLiteral("/3"), QString());
    // There are just two groups, so 7 cannot be a leftover that happens to be right: finding 1
    // afterwards shows that closing stored the index.
    m_Ini->m_Index = 7;
    m_Frame->close();
    QCOMPARE(m_Ini->m_Index, 1);
    std::unique_ptr<CFavorite> b = CFavorite::LoadGroup(1);
    QCOMPARE(b->GetCount(), 2);
    QCOMPARE(b->GetItemPath(1), QStringLiteral("/3"));
    // Only the current group was changed, so a must come through the rewriting with its one item.
    QCOMPARE(CFavorite::LoadGroup(0)->GetCount(), 1);
}

// A favorite.dat whose first group is damaged is kept beside the new file
// when the add dialog writes a change, and the user is told where; a close
// without a change leaves such a file as it is, without a word.
void TestFavorites::fileNotReadWholeIsKeptAndTheUserTold() {
    CFavoriteGroups groups;
    groups.push_back(Group(QStringLiteral("a"), {QStringLiteral("1"), QStringLiteral("2")}));
    groups.push_back(Group(QStringLiteral("b"), {QStringLiteral("3")}));
    QVERIFY(CFavorite::SaveAll(groups));
    const QString path = CFavorite::GetFilePath();
    const auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed when f goes out of scope at the end of the call, so the bytes are
        // there for the Reload that follows.
        QCOMPARE(f.write(bytes), bytes.size());
    };
    const QByteArray damaged = read(path).left(24); // inside the first group
    write(path, damaged);
    Reload(0);
    // The cut leaves no group that can be read whole, so the frame has the default group, as if
    // there were no file.
    QCOMPARE(m_Frame->Favorite()->GetName(), QStringLiteral("無名"));

    SeenBox told;
    WhenModal<CFavEditDlg>([&told](CFavEditDlg* d) {
        // The box opens during the accept() below, inside the handler of the add dialog, so it is
        // set up here first. The handler notes the text and icon, then presses the default button
        // so that accept() can return; WhenModal reports through told.found that a box came.
        WhenModal<QMessageBox>(
            [&told](QMessageBox* box) {
                told.text = box->text();
                told.icon = box->icon();
                testshot::SaveShot(box, QStringLiteral("favorite_kept"));
                box->defaultButton()->click();
            },
            &told.found);
        d->accept();
    });
    m_Frame->AddFavoriteFolder(Folder(QStringLiteral("写真")));
    QVERIFY(told.found);
    QCOMPARE(told.icon, QMessageBox::Warning);
    // The pattern asks for a further dot after "favorite.dat", so it finds the kept copy but not
    // the new file itself.
    const QStringList kept =
        QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("favorite.dat.*")});
    QCOMPARE(kept.size(), 1);
    const QString keptPath = QFileInfo(path).absolutePath() + u'/' + kept.front();
    QCOMPARE(told.text,
             QStringLiteral("お気に入りファイル[%1]の一部または全部を読み込めなかったため、元のファイルを[%2]"
                            "として残しました。\n新しいファイルには、読み込めたお気に入りと今回の変更を"
                            "保存しました。")
                 .arg(path, keptPath));
    QCOMPARE(read(keptPath), damaged);
    // Nothing could be taken over from the damaged file, so the new one has just the default group
    // with the favourite added now.
    QCOMPARE(GroupNames(), QStringList{QStringLiteral("無名")});
    QCOMPARE(CFavorite::LoadGroup(0)->GetCount(), 1);

    write(path, damaged);
    Reload(0);
    SeenBox none;
    // No box is expected. Should one come, it is answered and noted in none.found, so the test
    // fails on the next check instead of waiting in close().
    AnswerNextBox(&none);
    m_Frame->close();
    QVERIFY(!none.found);
    QCOMPARE(read(path), damaged);
    // The one match is the copy from the first half of the test; the close added no second.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("favorite.dat.*")}).size(), 1);
}

void TestFavorites::propertiesOfTheTreeAndTheLists() {
    CDirTreeView* tree = m_Frame->TreeView();
    CItemFolder* photos = Folder(QStringLiteral("写真"));
    tree->SelectFolder(photos);
    tree->setFocus();
    // The properties command acts on the view that has the focus, so the test waits until the tree
    // really has it.
    QTRY_VERIFY(tree->hasFocus());
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_FILE_PROPERTIES));
    QString shownPath;
    QWidget* owner = nullptr;
    WhenModal<CPropertyFolderDlg>([&](CPropertyFolderDlg* d) {
        // The dialog reads the size history in the background, so its contents are checked after
        // that has ended.
        QTRY_VERIFY(!d->IsReading());
        shownPath = FindControl<QLineEdit>(d, CPropertyDlg::IDC_PATH)->text();
        owner = d->parentWidget();
        QCOMPARE(d->windowTitle(), QStringLiteral("プロパティ [Now]"));
        d->accept();
    });
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PROPERTIES));
    QCOMPARE(shownPath, photos->GetFullPath());
    QCOMPARE(owner, static_cast<QWidget*>(tree));

    // The file list's focused row.
    m_Frame->activateWindow(); // the dialog had it
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    CFileInfoView* files = m_Frame->FileInfoView();
    // Row 0 is b.jpg, the only file directly in 写真, made both selected and focused.
    listfixture::SelectRows(files, {0}, 0);
    files->setFocus();
    QTRY_VERIFY(files->hasFocus());
    WhenModal<CPropertyFileDlg>([&](CPropertyFileDlg* d) {
        QTRY_VERIFY(!d->IsReading());
        shownPath = FindControl<QLineEdit>(d, CPropertyDlg::IDC_PATH)->text();
        d->accept();
    });
    // The same command as before now opens the file dialog, because the focus has moved from the
    // tree to the file list.
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_PROPERTIES));
    QCOMPARE(shownPath, photos->GetFullPath() + QStringLiteral("/b.jpg"));
}

// Supplies main() with the application object and runs the private slots in the order they are
// declared, with init and cleanup around each test. The class uses Q_OBJECT inside a .cpp file, so
// the generated moc file has to be included after it.
QTEST_MAIN(TestFavorites)
#include "tst_Favorites.moc"
