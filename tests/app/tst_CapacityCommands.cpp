// The capacity estimate from the main window over a real analysed folder:
// 容量見積もり... opens its one window and brings it forward after that, only
// while an analysis is shown; 容量見積もりへ追加 of the folder tree (the
// selected folder with everything below it), of the folder list (subfolders
// whole, "<Files>" as the shown folder's own files), of the file list and of
// an analysis window's file list each fill that window, opening it when it is
// missing; a new analysis closes it.
#include "analysis/ui/CapacityFrame.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/DirRnkInfoView.h"
#include "analysis/ui/RnkInfoFrame.h"
#include "analysis/ui/RnkInfoView.h"
#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "support/AnalysedFolderFrame.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace listfixture;

class TestCapacityCommands : public QObject, public mainframe::CAnalysedFolderFrame {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneWindowWhileAnAnalysisIsShown();
    void addCommandsOfTheTreeAndTheLists();

private:
    CItemFolder* Photos() const { return Folder(Top(), QStringLiteral("写真")); }
    QStringList Rows() const;
    std::vector<QString> SelectedNames() const;
    void Focus(QWidget* view);
};

void TestCapacityCommands::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestCapacityCommands::init() {
    QVERIFY(Open(
        {{"a.txt", 1000}, {"写真/b.jpg", 3000}, {"写真/2024/c.jpg", 5000}, {"docs/f.log", 700}, {"空", -1}},
        [](CIniData* ini) {
            ini->m_CapacitySortColumn = 0;
            ini->m_CapacitySortAsc = 1;
        }));
}

void TestCapacityCommands::cleanup() {
    Close();
}

QStringList TestCapacityCommands::Rows() const {
    QStringList names;
    const CCapacityFrame* window = m_Frame->CapacityWindow();
    if (!window)
        return names;
    for (const CItemFileCapacity* r : window->List()->Estimate().Rows())
        names << r->m_File->GetName();
    return names;
}

std::vector<QString> TestCapacityCommands::SelectedNames() const {
    std::vector<QString> names;
    CCapacityView* list = m_Frame->CapacityWindow()->List();
    for (int row : list->GetSelectedRows())
        names.push_back(list->RowItem(row)->m_File->GetName());
    return names;
}

void TestCapacityCommands::Focus(QWidget* view) {
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
}

void TestCapacityCommands::oneWindowWhileAnAnalysisIsShown() {
    QVERIFY(!Enabled(ID_TOOL_CAPACITY));
    Analyze();
    QVERIFY(Enabled(ID_TOOL_CAPACITY));
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_CAPACITY));
    QPointer<CCapacityFrame> window = m_Frame->CapacityWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Velmorak - 容量見積もり"));
    QCOMPARE(window->List()->GetItemCount(), 0);
    QCOMPARE(window->List()->m_FrameHost, static_cast<CFrameHost*>(m_Frame));
    // Again: the same window comes forward, nothing is added.
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_CAPACITY));
    QCOMPARE(m_Frame->CapacityWindow(), window.data());
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_CAPACITY), 1);
    m_Frame->OpenAnalysisWindow(ANALYSIS_CAPACITY, nullptr);
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_CAPACITY), 1);
    // An opened analysis has it too; the compare side does not.
    m_Frame->SetMode(MODE_OPENED);
    QVERIFY(Enabled(ID_TOOL_CAPACITY));
    m_Frame->SetMode(MODE_COMPARE_ANALYZED);
    QVERIFY(!Enabled(ID_TOOL_CAPACITY));
    m_Frame->AddFolderToCapacity(Top()); // the adds refuse too
    QVERIFY(Rows().isEmpty());
    m_Frame->SetMode(MODE_ANALYZED);
    // A new analysis closes it, its placement stored.
    m_Ini->m_HasCapacityPos = false;
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QVERIFY(!window || !window->isVisible());
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_CAPACITY), 0);
    QVERIFY(m_Ini->m_HasCapacityPos);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->CurrentMode(), int(MODE_ANALYZED), 60000);
}

void TestCapacityCommands::addCommandsOfTheTreeAndTheLists() {
    Analyze();
    CDirTreeView* tree = m_Frame->TreeView();
    // The tree: the selected folder with everything below it, while the tree
    // has the focus and the folder has a file below it.
    tree->SelectFolder(Photos());
    Focus(m_Frame->FileInfoView());
    QVERIFY(!Enabled(ID_TOOL_ADD_TO_CAPACITY)); // the file list has no selection
    Focus(tree);
    QVERIFY(Enabled(ID_TOOL_ADD_TO_CAPACITY));
    QVERIFY(!m_Frame->CapacityWindow());
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_ADD_TO_CAPACITY));
    QVERIFY(m_Frame->CapacityWindow());
    QCOMPARE(Rows(), (QStringList{"b.jpg", "c.jpg"}));
    QCOMPARE(SelectedNames(), (std::vector<QString>{"b.jpg", "c.jpg"}));
    tree->SelectFolder(Folder(Top(), QStringLiteral("空")));
    Focus(tree);
    QVERIFY(!Enabled(ID_TOOL_ADD_TO_CAPACITY));

    // The folder list of the top: the docs row whole and "<Files>", the
    // top's own files.
    tree->SelectFolder(Top());
    CDirInfoView* dirs = m_Frame->DirInfoView();
    Focus(dirs);
    int filesRow = -1;
    for (int row = 0; row < dirs->GetItemCount(); ++row)
        if (dirs->RowToIndex(row) == CDirInfoView::ROW_FILES)
            filesRow = row;
    QVERIFY(filesRow >= 0);
    SelectRows(dirs, {dirs->FolderRow(Folder(Top(), QStringLiteral("空")))});
    QVERIFY(!Enabled(ID_TOOL_ADD_TO_CAPACITY)); // nothing below it
    SelectRows(dirs, {dirs->FolderRow(Folder(Top(), QStringLiteral("docs"))), filesRow}, filesRow);
    QVERIFY(Enabled(ID_TOOL_ADD_TO_CAPACITY));
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_ADD_TO_CAPACITY));
    QCOMPARE(Rows(), (QStringList{"a.txt", "b.jpg", "c.jpg", "f.log"}));
    QCOMPARE(SelectedNames(), (std::vector<QString>{"a.txt", "f.log"}));
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_CAPACITY), 1);

    // The file list: a listed file is only selected.
    CFileInfoView* files = m_Frame->FileInfoView();
    Focus(files);
    QVERIFY(!Enabled(ID_TOOL_ADD_TO_CAPACITY));
    SelectRows(files, {files->FileRow(File(Top(), QStringLiteral("a.txt")))});
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_ADD_TO_CAPACITY));
    QCOMPARE(Rows().size(), 4);
    QCOMPARE(SelectedNames(), std::vector<QString>{"a.txt"});

    // An analysis window's file list, with the capacity window closed: it
    // opens again, empty, and takes the file.
    m_Frame->CapacityWindow()->close();
    QVERIFY(!m_Frame->CapacityWindow());
    m_Frame->OpenRnkInfo(Top());
    CRnkInfoFrame* rnk = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<CRnkInfoFrame*>(w); f && f->isVisible())
            rnk = f;
    QVERIFY(rnk);
    CRnkInfoView* ranking = rnk->List();
    QVERIFY(!rnk->Router()->IsCommandEnabled(ID_TOOL_ADD_TO_CAPACITY));
    SelectRows(ranking,
               {ranking->FileRow(File(Folder(Photos(), QStringLiteral("2024")), QStringLiteral("c.jpg")))});
    QVERIFY(rnk->Router()->IsCommandEnabled(ID_TOOL_ADD_TO_CAPACITY));
    QVERIFY(rnk->Router()->Execute(ID_TOOL_ADD_TO_CAPACITY));
    QCOMPARE(Rows(), QStringList{"c.jpg"});
    QCOMPARE(SelectedNames(), std::vector<QString>{"c.jpg"});
    testshot::SaveShot(m_Frame->CapacityWindow(), QStringLiteral("capacity_from_ranking"), 20);

    // The folder ranking adds the selected folders' own files only, and
    // only folders that have some: docs gives f.log, 写真 gives b.jpg and
    // not 2024's c.jpg again; the empty folder alone enables nothing.
    m_Frame->OpenAnalysisWindow(ANALYSIS_DIRRNK, Top());
    CDirRnkInfoFrame* dirRnk = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<CDirRnkInfoFrame*>(w); f && f->isVisible())
            dirRnk = f;
    QVERIFY(dirRnk);
    CDirRnkInfoView* folders = dirRnk->Folders();
    SelectRows(folders, {folders->FolderRow(Folder(Top(), QStringLiteral("空")))});
    QVERIFY(!dirRnk->Router()->IsCommandEnabled(ID_TOOL_ADD_TO_CAPACITY));
    SelectRows(folders,
               {folders->FolderRow(Folder(Top(), QStringLiteral("docs"))), folders->FolderRow(Photos()),
                folders->FolderRow(Folder(Top(), QStringLiteral("空")))},
               folders->FolderRow(Folder(Top(), QStringLiteral("空"))));
    QVERIFY(dirRnk->Router()->IsCommandEnabled(ID_TOOL_ADD_TO_CAPACITY));
    QVERIFY(dirRnk->Router()->Execute(ID_TOOL_ADD_TO_CAPACITY));
    QStringList rows = Rows();
    rows.sort();
    QCOMPARE(rows, (QStringList{"b.jpg", "c.jpg", "f.log"}));
}

QTEST_MAIN(TestCapacityCommands)
#include "tst_CapacityCommands.moc"
