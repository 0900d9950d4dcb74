// The compare views over a comparison of two analyses built in memory: every
// pair and difference the compare folder and file lists show in the two-line
// and the difference display (texts, colours, tooltips, row heights), the
// "<Files>" row, sorting with the "<Files>" row last, type-ahead, the
// selection totals, the commands of one side, and the compare tree (colours
// by presence, lazy items, selecting a deep pair, its history). Pictures of
// both displays when VELMORAK_SHOTS is set.
#include "compare/ComparePairing.h"
#include "compare/ui/CompDirInfoView.h"
#include "compare/ui/CompDirTreeModel.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "compare/ui/CompPropertyFolderDlg.h"
#include "framework/CmdTarget.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/PercentBarDelegate.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/Units.h"
#include "res/CommandIds.h"
#include "support/ListFixture.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFrameHost.h"

#include "CompareTestSupport.h"
#include "support/CellPixels.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using listfixture::Cell;
using listfixture::SelectRows;

namespace {

const COleDateTime kEarly(2024, 1, 10, 9, 0, 0);
const COleDateTime kLate(2024, 3, 1, 18, 30, 0);
const QColor kInc(0xFF, 0, 0);       // ColCompInc 0x0000FF
const QColor kDec(0x80, 0x80, 0x80); // ColCompDec 0x808080

// The three compare views in one window with a router, as the main frame
// holds them; what they send to the frame is recorded.
class CCompareHost : public QWidget, public CCmdTarget {
public:
    struct Message {
        unsigned id;
        WPARAM w;
        LPARAM l;
    };

    explicit CCompareHost(CIniData* settings) {
        auto* layout = new QVBoxLayout(this);
        auto* split = new QSplitter(Qt::Horizontal, this);
        m_Tree = new CCompDirTreeView(split, settings);
        auto* lists = new QSplitter(Qt::Vertical, split);
        m_DirList = new CCompDirInfoView(lists, settings);
        m_FileList = new CCompFileInfoView(lists, settings);
        layout->addWidget(split);
        m_Router = new CCommandRouter(this, this);
        m_Router->AddView(m_Tree, m_Tree);
        m_Router->AddView(m_DirList, m_DirList);
        m_Router->AddView(m_FileList, m_FileList);
        for (unsigned id : {UWM_SHOW_FOLDER, UWM_FOCUS_FILE_LIST, UWM_UPDATE_STATUS_PANES})
            MapMessage(this, id, [this, id](WPARAM w, LPARAM l) {
                m_Messages.push_back({id, w, l});
                // The frame's answer to the tree: the lists show the pair.
                if (id == UWM_SHOW_FOLDER && w == 0) {
                    m_DirList->SetFolder(FromLParam<CCompareItemFolder>(l));
                    m_FileList->SetFolder(FromLParam<CCompareItemFolder>(l));
                }
                return LRESULT(0);
            });
        for (CCompareBaseDirFileView* list : {static_cast<CCompareBaseDirFileView*>(m_DirList),
                                              static_cast<CCompareBaseDirFileView*>(m_FileList)})
            list->m_FrameHost = &m_Frame;
        m_Tree->m_FrameHost = &m_Frame;
        m_DirList->OnInitialUpdate();
        m_FileList->OnInitialUpdate();
        resize(1400, 700);
        split->setSizes({300, 1100});
    }

    std::vector<Message> Sent(unsigned id) const {
        std::vector<Message> found;
        for (const Message& m : m_Messages)
            if (m.id == id)
                found.push_back(m);
        return found;
    }

    CCompDirTreeView* m_Tree;
    CCompDirInfoView* m_DirList;
    CCompFileInfoView* m_FileList;
    CCommandRouter* m_Router;
    std::vector<Message> m_Messages;
    CTestFrameHost m_Frame; // records the favourites asked for
};

std::optional<QColor> Color(const CCompareBaseDirFileView* list, int row, int id) {
    CPairCell cell;
    list->GetPairCell(row, id, cell);
    return cell.color;
}

QStringList Names(const CCompareBaseDirFileView* list) {
    QStringList names;
    for (int row = 0; row < list->GetItemCount(); ++row)
        names << Cell(list, row, 0);
    return names;
}

} // namespace

class TestCompareViews : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void folderListShowsEveryPairSideBySide();
    void folderListShowsEveryDifference();
    void fileListShowsEveryPairInBothDisplays();
    void rowsAreTwoLinesHighOnlyInTheTwoLineDisplay();
    void sortingKeepsTheFilesRowLast();
    void typeAheadAndSelectionTotals();
    void commandsOfOneSide();
    void favouritesTakeTheSideThatExists();
    void treeMarksPresenceAndMakesItemsOnTheWay();
    void propertiesTitleReadsAsItsPath();
    void picturesOfBothDisplays();
    void selectedRowsUseTheHighlightText();

private:
    CCompareItemFolder* Top() const { return m_Pairs.get(); }
    CCompareItemFolder* Pair(std::initializer_list<const char*> path) const {
        CCompareItemFolder* pair = Top();
        for (const char* name : path)
            for (CCompareItemFolder* child : pair->m_Folders)
                if (child->GetName() == QString::fromUtf8(name)) {
                    pair = child;
                    break;
                }
        return pair;
    }
    void ShowTop();

    std::unique_ptr<QTemporaryDir> m_Home;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Source, m_Target;
    std::unique_ptr<CCompareItemFolder> m_Pairs;
    std::unique_ptr<CCompareHost> m_Host;
};

// /data/S now (source) and saved (target):
//   keep/       same.txt 100 | 100, grown.txt 300 | 200 (modified later), gone.txt - | 70,
//               sub/inner/ on both sides
//   new/        n.txt 50 (now only)
//   old/        o.txt 40 (saved only)
//   top.txt 1000 | 1000, added.txt 10 | -
void TestCompareViews::init() {
    m_Home = std::make_unique<QTemporaryDir>();
    testenv::UseHome(m_Home->path());
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_SizeDisp = SIZEDISP_AUTO;
    m_Ini->m_PerDisp = PERDISP_FOLDER_SIZE;
    m_Ini->m_FigureEnd = 1;
    m_Ini->m_CompareDirSortColumn = 0;
    m_Ini->m_CompareDirSortAsc = 1;
    m_Ini->m_CompareFileSortColumn = 0;
    m_Ini->m_CompareFileSortAsc = 1;
    m_Source = std::make_unique<CItemRoot>("/data/S");
    m_Target = std::make_unique<CItemRoot>("/data/S");
    for (CItemRoot* root : {m_Source.get(), m_Target.get()}) {
        CItemFolder* keep = testtree::AddFolder(root->m_RootFolder, "keep");
        testtree::AddFolder(testtree::AddFolder(keep, "sub"), "inner");
        testtree::AddFile(keep, "same.txt", 100, {.times = testtree::AllTimes(kEarly)});
        testtree::AddFile(keep, "grown.txt", root == m_Source.get() ? 300 : 200,
                          {.times = testtree::AllTimes(root == m_Source.get() ? kLate : kEarly)});
        testtree::AddFile(root->m_RootFolder, "top.txt", 1000);
    }
    testtree::AddFile(comparetest::Folder(*m_Target, "keep"), "gone.txt", 70);
    testtree::AddFile(testtree::AddFolder(m_Source->m_RootFolder, "new"), "n.txt", 50);
    testtree::AddFile(testtree::AddFolder(m_Target->m_RootFolder, "old"), "o.txt", 40);
    testtree::AddFile(m_Source->m_RootFolder, "added.txt", 10);
    CCompareContext context;
    CCompareItemFolder* top = nullptr;
    QVERIFY(CompareFolderTree(nullptr, top, m_Source->m_RootFolder, m_Target->m_RootFolder, context));
    m_Pairs.reset(top);
    m_Host = std::make_unique<CCompareHost>(m_Ini.get());
    m_Host->show();
    m_Host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Host.get()));
}

void TestCompareViews::cleanup() {
    m_Host.reset();
    m_Pairs.reset();
    m_Source.reset();
    m_Target.reset();
}

void TestCompareViews::ShowTop() {
    m_Host->m_DirList->SetFolder(Top());
    m_Host->m_FileList->SetFolder(Pair({"keep"}));
}

void TestCompareViews::folderListShowsEveryPairSideBySide() {
    ShowTop();
    const CCompDirInfoView* list = m_Host->m_DirList;
    QCOMPARE(Names(list), (QStringList{"keep", "new", "old", "<Files>"}));
    const std::optional<QColor> none;
    const struct {
        int row, id;
        QString text;
        std::optional<QColor> color;
    } cells[] = {
        // keep: 400 of 1,460 bytes now, 370 of 1,410 then.
        {0, COL_CDIR_NAME, "keep", none},
        {0, COL_CDIR_PERCENT, "27.40 %\n26.24 %", kInc},
        {0, COL_CDIR_SIZE, "400 Bytes\n370 Bytes", kInc},
        {0, COL_CDIR_FILES, "2\n3", kDec},
        {0, COL_CDIR_ALLFILES, "2\n3", kDec},
        {0, COL_CDIR_FOLDERS, "1\n1", none},
        {0, COL_CDIR_ALLFOLDERS, "2\n2", none},
        // new: the upper line only, all in the increase colour.
        {1, COL_CDIR_NAME, "new", kInc},
        {1, COL_CDIR_SIZE, "50 Bytes\n", kInc},
        {1, COL_CDIR_FILES, "1\n", kInc},
        // old: the lower line only, all in the decrease colour.
        {2, COL_CDIR_NAME, "old", kDec},
        {2, COL_CDIR_SIZE, "\n40 Bytes", kDec},
        {2, COL_CDIR_ALLFOLDERS, "\n0", kDec},
        // "<Files>": the top folders' own files, columns 0 to 5 only.
        {3, COL_CDIR_NAME, "<Files>", none},
        {3, COL_CDIR_SIZE, "1010 Bytes\n1000 Bytes", kInc},
        {3, COL_CDIR_FILES, "2\n1", kInc},
        {3, COL_CDIR_ALLFILES, "", none},
        {3, COL_CDIR_MODIFIED, "", none},
    };
    for (const auto& c : cells) {
        const QByteArray where = QByteArray::number(c.row) + "/" + QByteArray::number(c.id);
        QVERIFY2(Cell(list, c.row, c.id) == c.text, where + " " + Cell(list, c.row, c.id).toUtf8());
        QVERIFY2(Color(list, c.row, c.id) == c.color, where);
    }
    // Bars per side, none for a missing side.
    CPairCell bar;
    list->GetPairCell(1, COL_CDIR_GRAPH, bar);
    QVERIFY(bar.twoLines && bar.hasUpper && !bar.hasLower);
    QVERIFY(qAbs(bar.upperPercent - 50.0 * 100 / 1460) < 1e-9);
    // The tooltip gives the difference the cells do not show.
    QCOMPARE(m_Host->m_DirList->GetToolTipText(0, COL_CDIR_SIZE), QStringLiteral("30 Bytes"));
    QCOMPARE(m_Host->m_DirList->GetToolTipText(2, COL_CDIR_SIZE), QStringLiteral("-40 Bytes"));
    QCOMPARE(m_Host->m_DirList->GetToolTipText(0, COL_CDIR_NAME), QString());
}

void TestCompareViews::folderListShowsEveryDifference() {
    ShowTop();
    CCompDirInfoView* list = m_Host->m_DirList;
    list->m_DiffMode = 1;
    list->Refresh();
    QCOMPARE(Names(list), (QStringList{"keep", "new", "old", "<Files>"}));
    const std::optional<QColor> none;
    const struct {
        int row, id;
        QString text;
        std::optional<QColor> color;
    } cells[] = {
        {0, COL_CDIR_PERCENT, "1.16 %", kInc}, {0, COL_CDIR_SIZE, "30 Bytes", kInc},
        {0, COL_CDIR_FILES, "-1", kDec},       {0, COL_CDIR_ALLFILES, "-1", kDec},
        {0, COL_CDIR_FOLDERS, "0", none},      {0, COL_CDIR_MODIFIED, "", none},
        {1, COL_CDIR_NAME, "new", kInc},       {1, COL_CDIR_SIZE, "50 Bytes", kInc},
        {2, COL_CDIR_SIZE, "-40 Bytes", kDec}, {2, COL_CDIR_FILES, "-1", kDec},
        {3, COL_CDIR_SIZE, "10 Bytes", kInc},  {3, COL_CDIR_FILES, "1", kInc},
        {3, COL_CDIR_ALLFILES, "", none},
    };
    for (const auto& c : cells) {
        const QByteArray where = QByteArray::number(c.row) + "/" + QByteArray::number(c.id);
        QVERIFY2(Cell(list, c.row, c.id) == c.text, where + " " + Cell(list, c.row, c.id).toUtf8());
        QVERIFY2(Color(list, c.row, c.id) == c.color, where);
    }
    CPairCell bar;
    list->GetPairCell(0, COL_CDIR_GRAPH, bar);
    QVERIFY(!bar.twoLines);
    QVERIFY(qAbs(bar.percent - (400.0 * 100 / 1460 - 370.0 * 100 / 1410)) < 1e-9);
    // Both sides in the tooltip, a blank line for a missing target.
    QCOMPARE(list->GetToolTipText(0, COL_CDIR_SIZE), QStringLiteral("400 Bytes\n370 Bytes"));
    QCOMPARE(list->GetToolTipText(1, COL_CDIR_SIZE), QStringLiteral("50 Bytes\n "));
    QCOMPARE(list->GetToolTipText(2, COL_CDIR_SIZE), QStringLiteral("\n40 Bytes"));
    QCOMPARE(list->GetToolTipText(3, COL_CDIR_FILES), QStringLiteral("2\n1"));
}

void TestCompareViews::fileListShowsEveryPairInBothDisplays() {
    ShowTop();
    CCompFileInfoView* list = m_Host->m_FileList;
    QCOMPARE(Names(list), (QStringList{"gone.txt", "grown.txt", "same.txt"}));
    const std::optional<QColor> none;
    const QString early = QStringLiteral("2024/01/10 09:00:00"), late = QStringLiteral("2024/03/01 18:30:00");
    struct Expected {
        int row, id;
        QString text;
        std::optional<QColor> color;
    };
    const std::vector<Expected> twoLines = {
        {0, COL_CFILE_NAME, "gone.txt", kDec},
        {0, COL_CFILE_SIZE, "\n70 Bytes", kDec},
        {0, COL_CFILE_PERCENT, "\n18.92 %", kDec},
        {1, COL_CFILE_SIZE, "300 Bytes\n200 Bytes", kInc},
        {1, COL_CFILE_PERCENT, "75.00 %\n54.05 %", kInc},
        {1, COL_CFILE_MODIFIED, late + u'\n' + early, kInc},
        {2, COL_CFILE_NAME, "same.txt", none},
        {2, COL_CFILE_SIZE, "100 Bytes\n100 Bytes", none},
        {2, COL_CFILE_MODIFIED, early + u'\n' + early, none},
    };
    for (const Expected& c : twoLines) {
        const QByteArray where = QByteArray::number(c.row) + "/" + QByteArray::number(c.id);
        QVERIFY2(Cell(list, c.row, c.id) == c.text, where + " " + Cell(list, c.row, c.id).toUtf8());
        QVERIFY2(Color(list, c.row, c.id) == c.color, where);
    }
    QCOMPARE(list->GetToolTipText(1, COL_CFILE_MODIFIED), QStringLiteral("51日9時間30分0秒"));

    list->m_DiffMode = 1;
    list->Refresh();
    const std::vector<Expected> differences = {
        {0, COL_CFILE_SIZE, "-70 Bytes", kDec},
        {0, COL_CFILE_MODIFIED, "", none},
        {1, COL_CFILE_SIZE, "100 Bytes", kInc},
        {1, COL_CFILE_PERCENT, "20.95 %", kInc},
        {1, COL_CFILE_MODIFIED, "51日9時間30分0秒", kInc},
        {1, COL_CFILE_ATTRIBUTE, "", none},
        {2, COL_CFILE_MODIFIED, "", none},
    };
    for (const Expected& c : differences) {
        const QByteArray where = QByteArray::number(c.row) + "/" + QByteArray::number(c.id);
        QVERIFY2(Cell(list, c.row, c.id) == c.text, where + " " + Cell(list, c.row, c.id).toUtf8());
        QVERIFY2(Color(list, c.row, c.id) == c.color, where);
    }
    QVERIFY(!Color(list, 2, COL_CFILE_SIZE));
    QCOMPARE(list->GetToolTipText(1, COL_CFILE_MODIFIED), late + u'\n' + early);
    QCOMPARE(list->GetToolTipText(0, COL_CFILE_SIZE), QStringLiteral("\n70 Bytes"));
}

void TestCompareViews::rowsAreTwoLinesHighOnlyInTheTwoLineDisplay() {
    ShowTop();
    for (CCompareBaseDirFileView* list : {static_cast<CCompareBaseDirFileView*>(m_Host->m_DirList),
                                          static_cast<CCompareBaseDirFileView*>(m_Host->m_FileList)}) {
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(), 32);
        SelectRows(list, {0}, 0);
        list->m_DiffMode = 1;
        list->Refresh();
        const int oneLine = list->visualRect(list->model()->index(0, 0)).height();
        QVERIFY2(oneLine > 0 && oneLine < 32, QByteArray::number(oneLine));
        // The display change drops the selection.
        QCOMPARE(list->GetSelectedCount(), 0);
        list->m_DiffMode = 0;
        list->Refresh();
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(), 32);
    }
}

void TestCompareViews::sortingKeepsTheFilesRowLast() {
    ShowTop();
    CCompDirInfoView* list = m_Host->m_DirList;
    m_Ini->m_DefaultSort = 0;
    SelectRows(list, {0}, 0); // keep
    // Side by side by size: the saved-only pair first, then by the source sizes.
    emit list->header()->sectionClicked(list->FindColumnById(COL_CDIR_SIZE));
    QCOMPARE(Names(list), (QStringList{"old", "new", "keep", "<Files>"}));
    // The selection follows its pair.
    QCOMPARE(list->GetSelectedRows(), std::vector<int>{2});
    emit list->header()->sectionClicked(list->FindColumnById(COL_CDIR_SIZE));
    QCOMPARE(Names(list), (QStringList{"keep", "new", "old", "<Files>"}));
    // The differences by size, ascending: -40, +30, +50; the column stays.
    emit list->header()->sectionClicked(list->FindColumnById(COL_CDIR_SIZE));
    list->m_DiffMode = 1;
    list->Refresh();
    QCOMPARE(list->m_SortColumn, int(COL_CDIR_SIZE));
    QCOMPARE(Names(list), (QStringList{"old", "keep", "new", "<Files>"}));
}

void TestCompareViews::typeAheadAndSelectionTotals() {
    ShowTop();
    CCompDirInfoView* list = m_Host->m_DirList;
    // No pair begins with "f": the "<Files>" row answers to it.
    QCOMPARE(list->OnFindItem(QStringLiteral("f"), 0), 3);
    QCOMPARE(list->OnFindItem(QStringLiteral("N"), 0), 1);
    QCOMPARE(list->OnFindItem(QStringLiteral("k"), 2), 0); // wraps round
    QCOMPARE(list->OnFindItem(QStringLiteral("x"), 0), -1);
    const struct {
        std::vector<int> rows;
        char16_t sign;
        uint64_t diff;
    } selections[] = {
        {{}, u' ', 0}, {{3}, u'+', 10}, {{2}, u'-', 40}, {{0, 2}, u'-', 10}, {{0, 1, 2, 3}, u'+', 50},
    };
    for (const auto& s : selections) {
        SelectRows(list, s.rows, s.rows.empty() ? 0 : s.rows.front());
        if (s.rows.empty())
            list->selectionModel()->clearSelection();
        char16_t sign = 0;
        QCOMPARE(list->GetSelectedSizeDiff(sign), s.diff);
        QCOMPARE(sign, s.sign);
    }
    // Every selection change tells the frame's upper pane.
    QVERIFY(!m_Host->Sent(UWM_UPDATE_STATUS_PANES).empty());
    QCOMPARE(m_Host->Sent(UWM_UPDATE_STATUS_PANES).back().w, WPARAM(1));
    CCompFileInfoView* files = m_Host->m_FileList;
    SelectRows(files, {0, 1}, 0); // gone (-70) and grown (+100)
    char16_t sign = 0;
    QCOMPARE(files->GetSelectedSizeDiff(sign), uint64_t(30));
    QCOMPARE(sign, u'+');
    QCOMPARE(files->OnFindItem(QStringLiteral("GR"), 0), 1);
}

void TestCompareViews::commandsOfOneSide() {
    ShowTop();
    CCompDirInfoView* list = m_Host->m_DirList;
    CCommandRouter* router = m_Host->m_Router;
    list->setFocus();
    router->SetActiveView(list);
    QTRY_VERIFY(list->hasFocus());
    // old exists only in the saved analysis.
    SelectRows(list, {2}, 2);
    QVERIFY(!router->IsCommandEnabled(ID_TOOL_EXPLORER_SOURCE));
    QVERIFY(router->IsCommandEnabled(ID_TOOL_EXPLORER_TARGET));
    QVERIFY(router->IsCommandEnabled(ID_TOOL_COMMAND_PROMPT_SOURCE));
    QVERIFY(router->IsCommandEnabled(ID_TOOL_COMMAND_PROMPT_TARGET));
    QVERIFY(router->IsCommandEnabled(ID_ITEM_OPEN));
    // new exists only now: no saved path to copy.
    SelectRows(list, {1}, 1);
    QVERIFY(router->IsCommandEnabled(ID_EDIT_COPY_FULL_PATH_SOURCE));
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_COPY_FULL_PATH_TARGET));
    // "<Files>" alone: nothing to name, nothing to open.
    SelectRows(list, {3}, 3);
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_COPY_NAME));
    QVERIFY(!router->IsCommandEnabled(ID_ITEM_OPEN));
    // Names of the pair rows only, one line without a line end.
    SelectRows(list, {1, 3}, 1);
    QVERIFY(router->Execute(ID_EDIT_COPY_NAME));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("new"));
    SelectRows(list, {0, 1, 2}, 0);
    QVERIFY(router->Execute(ID_EDIT_COPY_FULL_PATH_SOURCE));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/data/S/keep\r\n/data/S/new\r\n"));
    // Opening a pair row moves one level down through the frame.
    m_Host->m_Messages.clear();
    SelectRows(list, {0}, 0);
    QVERIFY(router->Execute(ID_ITEM_OPEN));
    QCOMPARE(m_Host->Sent(UWM_SHOW_FOLDER).size(), size_t(1));
    QCOMPARE(m_Host->Sent(UWM_SHOW_FOLDER)[0].w, WPARAM(1));
    QCOMPARE(m_Host->Sent(UWM_SHOW_FOLDER)[0].l, ToLParam(Pair({"keep"})));
    // A double click on "<Files>" hands the focus to the file list.
    const QRect files = list->visualRect(list->model()->index(3, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, files.center());
    QCOMPARE(m_Host->Sent(UWM_FOCUS_FILE_LIST).size(), size_t(1));
    // Without the focus the side commands are off.
    m_Host->m_FileList->setFocus();
    QTRY_VERIFY(m_Host->m_FileList->hasFocus());
    router->SetActiveView(list);
    SelectRows(list, {2}, 2);
    QVERIFY(!router->IsCommandEnabled(ID_TOOL_EXPLORER_TARGET));
}

// "お気に入りに追加..." of each view: the current folder or file, the saved
// one for an entry only the saved analysis has; only with the focus, never
// for "<Files>".
void TestCompareViews::favouritesTakeTheSideThatExists() {
    ShowTop();
    CCommandRouter* router = m_Host->m_Router;
    CTestFrameHost& frame = m_Host->m_Frame;
    CCompDirInfoView* list = m_Host->m_DirList;
    list->setFocus();
    router->SetActiveView(list);
    QTRY_VERIFY(list->hasFocus());
    SelectRows(list, {3}, 3); // "<Files>"
    QVERIFY(!router->IsCommandEnabled(ID_FAVORITE_ADD));
    SelectRows(list, {2}, 2); // old: saved only
    QVERIFY(router->Execute(ID_FAVORITE_ADD));
    SelectRows(list, {0}, 0); // keep: both
    QVERIFY(router->Execute(ID_FAVORITE_ADD));
    QCOMPARE(frame.m_FavoriteFolders,
             (std::vector<CItemFolder*>{Pair({"old"})->m_Target, Pair({"keep"})->m_Source}));

    CCompFileInfoView* files = m_Host->m_FileList; // keep: gone, grown, same
    files->setFocus();
    router->SetActiveView(files);
    QTRY_VERIFY(files->hasFocus());
    const int gone = Names(files).indexOf(QStringLiteral("gone.txt"));
    QVERIFY(gone >= 0);
    SelectRows(files, {gone}, gone);
    QVERIFY(router->Execute(ID_FAVORITE_ADD));
    QCOMPARE(frame.m_FavoriteFiles.size(), size_t(1));
    QCOMPARE(frame.m_FavoriteFiles[0], files->RowPair(gone)->m_Target);
    // Without the focus the list offers nothing.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    router->SetActiveView(files);
    QVERIFY(!router->IsCommandEnabled(ID_FAVORITE_ADD));

    CCompDirTreeView* tree = m_Host->m_Tree;
    CCompareItemRoot root(m_Source->m_RootFolder, m_Target->m_RootFolder);
    root.m_RootFolder = Top();
    tree->SetRoot(&root);
    root.m_RootFolder = nullptr;
    tree->SelectFolder(Pair({"new"}));
    tree->setFocus();
    router->SetActiveView(tree);
    QTRY_VERIFY(tree->hasFocus());
    QVERIFY(router->Execute(ID_FAVORITE_ADD));
    QCOMPARE(frame.m_FavoriteFolders.back(), Pair({"new"})->m_Source);
    tree->DeleteAllItems();
}

void TestCompareViews::treeMarksPresenceAndMakesItemsOnTheWay() {
    CCompDirTreeView* tree = m_Host->m_Tree;
    CCompareItemRoot root(m_Source->m_RootFolder, m_Target->m_RootFolder);
    root.m_RootFolder = Top();
    tree->SetRoot(&root);
    root.m_RootFolder = nullptr; // the pairs stay the test's
    CCompDirTreeModel* model = tree->Model();
    const QModelIndex top = model->index(0, 0);
    QCOMPARE(top.data().toString(), QStringLiteral("/data/S"));
    QVERIFY(tree->isExpanded(top));
    QCOMPARE(tree->GetSelectedFolder(), Top());
    // The frame was told, and the lists show the top pair.
    QCOMPARE(m_Host->Sent(UWM_SHOW_FOLDER).size(), size_t(1));
    QCOMPARE(m_Host->m_DirList->GetFolder(), Top());
    QStringList children;
    for (int r = 0; r < model->rowCount(top); ++r)
        children << model->index(r, 0, top).data().toString();
    QCOMPARE(children, (QStringList{"keep", "new", "old"}));
    // Presence only: a changed pair is drawn like an unchanged one.
    QVERIFY(!model->index(0, 0, top).data(Qt::ForegroundRole).isValid());
    QCOMPARE(model->index(1, 0, top).data(Qt::ForegroundRole).value<QBrush>().color(), kInc);
    QCOMPARE(model->index(2, 0, top).data(Qt::ForegroundRole).value<QBrush>().color(), kDec);
    QVERIFY(!model->hasChildren(model->index(1, 0, top)));
    // A deep pair not made yet: every ancestor is expanded on the way, and
    // the history holds only the pair the user went to.
    CCompareItemFolder* inner = Pair({"keep", "sub", "inner"});
    QVERIFY(!inner->m_TreeItem);
    tree->SelectFolder(inner);
    QCOMPARE(tree->GetSelectedFolder(), inner);
    QVERIFY(tree->isExpanded(model->index(0, 0, top)));
    QCOMPARE(tree->m_History->GetEntries().size(), size_t(2));
    QCOMPARE(m_Host->m_FileList->GetFolder(), inner);
    tree->SelectFolder(Pair({"keep", "sub"}));
    tree->GoBack();
    QCOMPARE(tree->GetSelectedFolder(), inner);
    QCOMPARE(tree->m_History->GetEntries().size(), size_t(3)); // a step is not recorded
    QStringList back;
    tree->m_History->GetBackList(*tree, back, 20);
    QCOMPARE(back, QStringList{"/data/S"});
    // A new selection after a step back drops the newer entries.
    tree->SelectFolder(Pair({"old"}));
    QCOMPARE(tree->m_History->GetEntries().size(), size_t(3));
    QVERIFY(!tree->m_History->CanGoForward());
    tree->DeleteAllItems();
    QCOMPARE(model->rowCount(), 0);
}

// "<name>のプロパティ" of a name that is not UTF-8 shows U+FFFD for its byte,
// as the path field renders it, not a lone surrogate that the window system
// would turn into "?".
void TestCompareViews::propertiesTitleReadsAsItsPath() {
    CItemRoot source("/data/T"), target("/data/T");
    testtree::AddFile(source.m_RootFolder, "inv\xC3", 10);
    testtree::AddFile(target.m_RootFolder, "inv\xC3", 20);
    CCompareContext context;
    CCompareItemFolder* top = nullptr;
    QVERIFY(CompareFolderTree(nullptr, top, source.m_RootFolder, target.m_RootFolder, context));
    std::unique_ptr<CCompareItemFolder> pairs(top);
    QCOMPARE(pairs->m_Files.size(), size_t(1));
    CCompPropertyFolderDlg dlg(m_Host.get());
    dlg.m_pFile = pairs->m_Files[0];
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("inv\uFFFDのプロパティ"));
    QCOMPARE(FindControl<QLineEdit>(&dlg, CCompPropertyFolderDlg::IDC_PATH)->text(),
             QStringLiteral("/data/T/inv\uFFFD"));
}

void TestCompareViews::picturesOfBothDisplays() {
    if (!testshot::Wanted())
        QSKIP("pictures only when VELMORAK_SHOTS names a folder");
    CCompareItemRoot root(m_Source->m_RootFolder, m_Target->m_RootFolder);
    root.m_RootFolder = Top();
    m_Host->m_Tree->SetRoot(&root);
    root.m_RootFolder = nullptr;
    m_Host->m_Tree->SelectFolder(Pair({"keep"}));
    m_Host->m_Tree->SelectFolder(Top());
    m_Host->m_FileList->SetFolder(Pair({"keep"}));
    SelectRows(m_Host->m_DirList, {1}, 1);
    testshot::SaveShot(m_Host.get(), QStringLiteral("compare_views_two_lines"), 100);
    for (CCompareBaseDirFileView* list : {static_cast<CCompareBaseDirFileView*>(m_Host->m_DirList),
                                          static_cast<CCompareBaseDirFileView*>(m_Host->m_FileList)}) {
        list->m_DiffMode = 1;
        list->Refresh();
    }
    testshot::SaveShot(m_Host.get(), QStringLiteral("compare_views_differences"), 100);
}

// The comparison colours mark unselected rows; a selected row, focused or
// not, draws every value in the selection's text colour, readable on it.
void TestCompareViews::selectedRowsUseTheHighlightText() {
    m_Ini->m_ColCompDec = 0x00FF00; // pure green: no blend of the row colours comes near it
    ShowTop();
    CCompDirInfoView* list = m_Host->m_DirList;
    list->ApplyOptions();
    QCOMPARE(Names(list), (QStringList{"keep", "new", "old", "<Files>"}));
    auto greenIn = [&](int row) {
        const QModelIndex cell = list->model()->index(row, list->FindColumnById(COL_CDIR_NAME));
        return cellpixels::Count(list, cell, cellpixels::IsPureGreen);
    };
    QVERIFY(greenIn(2) > 0); // "old", the saved side's alone, unselected
    for (bool focused : {true, false}) {
        if (focused)
            list->setFocus();
        else
            m_Host->m_FileList->setFocus();
        SelectRows(list, {2}, 2);
        QCoreApplication::processEvents();
        QVERIFY2(greenIn(2) == 0, focused ? "focused" : "without focus");
    }
}

QTEST_MAIN(TestCompareViews)
#include "tst_CompareViews.moc"
