// The folder tree over generated trees: items made only on expansion, the
// tree's own case-blind order, labels, counts and the link mark, selections
// reported and recorded (also on the way down to a folder never expanded),
// removals and the re-analysis refresh without touching freed folders, stale
// handles after the filter, the drag payload out and foreign or damaged ones
// refused, the commands with their enabling and the context menu, the main
// frame's back/forward commands and lists, and a re-analysis from the tree of
// the main window (a picture of the window when VELMORAK_SHOTS is set).
#include "app/MainFrame.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "model/FilterItemFolder.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "platform/DragFormat.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "views/DirInfoView.h"
#include "views/DirTreeModel.h"
#include "views/DirTreeView.h"
#include "views/OleDataSourceEx.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

using testtree::AddFile;
using testtree::AddFolder;

// The window the tree reports to, with a router for its commands and menus.
class CHost : public QWidget {
public:
    CHost() {
        auto* layout = new QVBoxLayout(this);
        m_Edit = new QLineEdit(this); // somewhere else to put the focus
        m_Tree = new CDirTreeView(this);
        layout->addWidget(m_Edit);
        layout->addWidget(m_Tree);
        m_Router = new CCommandRouter(this, nullptr);
        m_Router->AddView(m_Tree, m_Tree);
        for (unsigned id : {UWM_SHOW_FOLDER, UWM_REANALYZE_FOLDER, UWM_DELETE_FAILED})
            MapMessage(this, id, [this, id](WPARAM w, LPARAM l) {
                m_Messages.push_back({id, w, FromLParam<CItemFolder>(l)});
                return LRESULT(0);
            });
        resize(420, 520);
    }
    // The folders of the UWM_SHOW_FOLDER messages since the last call.
    std::vector<CItemFolder*> TakeShown() {
        std::vector<CItemFolder*> shown;
        for (const Message& m : m_Messages)
            if (m.id == UWM_SHOW_FOLDER) {
                shown.push_back(m.folder);
                if (m.w != 0)
                    shown.push_back(nullptr); // only ever 0 from the tree
            }
        m_Messages.clear();
        return shown;
    }
    struct Message {
        unsigned id;
        WPARAM w;
        CItemFolder* folder;
    };
    std::vector<Message> m_Messages;
    CDirTreeView* m_Tree;
    QLineEdit* m_Edit;
    CCommandRouter* m_Router;
};

QStringList TreeChildren(const CDirTreeView& tree, const CItemFolder* folder) {
    QStringList names;
    for (HTREEITEM child : tree.Model()->GetChildren(tree.GetFolderItem(folder)))
        names << tree.GetItemFolder(child)->GetName();
    return names;
}

std::vector<CItemFolder*> HistoryFolders(const CDirTreeView& tree) {
    std::vector<CItemFolder*> folders;
    for (HTREEITEM item : tree.m_History->GetEntries())
        folders.push_back(tree.GetItemFolder(item));
    return folders;
}

QModelIndex IndexOf(const CDirTreeView& tree, const CItemFolder* folder) {
    return tree.Model()->GetIndex(tree.GetFolderItem(folder));
}

// Hand-made payload blocks, to feed the reader what no drag would write.
struct CBlock {
    CBlock& Raw(const char* bytes, int n) {
        data.append(bytes, n);
        return *this;
    }
    CBlock& U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            data.append(char(v >> (8 * i)));
        return *this;
    }
    CBlock& Text(const std::string& s) {
        for (int i = 0; i < 4; ++i)
            data.append(char(uint32_t(s.size()) >> (8 * i)));
        data.append(s.data(), qsizetype(s.size()));
        return *this;
    }
    CBlock& Header(uint64_t a, uint64_t b, uint64_t c) { return Raw("VMKDRAG1", 8).U64(a).U64(b).U64(c); }
    CBlock& Entry(uint64_t address, const std::string& folder, const std::string& name) {
        return U64(address).Text(folder).Text(name);
    }
    QByteArray data;
};

std::unique_ptr<QMimeData> Mime(const QString& format, const QByteArray& block) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(format, block);
    return mime;
}

} // namespace

class TestDirTreeView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemsAreMadeOnExpansionOnly();
    void childrenFollowTheTreesOwnOrder();
    void labelsCountsAndLinkMark_data();
    void labelsCountsAndLinkMark();
    void selectionsAreReportedAndRecorded();
    void removalsAndRefreshNeverReadFreedFolders();
    void aFolderWhoseLastSubfolderWentShowsNoExpander();
    void labelsShowControlCharactersAsSymbols();
    void handlesOfAnEarlierTreeAreNotUsed();
    void dragCarriesTheFolder();
    void payloadsAreCheckedAgainstTheLiveTree_data();
    void payloadsAreCheckedAgainstTheLiveTree();
    void commandsAndContextMenu();
    void frameBackForwardAndLists();
    void reanalysisFromTheMainWindowsTreeRebuildsItsItems();

private:
    void ShowHost();

    std::unique_ptr<QTemporaryDir> m_Home;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CHost> m_Host;
};

void TestDirTreeView::initTestCase() {
    // Before anything collates: the order under test is that of the C locale.
    qputenv("LC_ALL", "C.UTF-8");
    QApplication::setQuitOnLastWindowClosed(false);
    platform::RegisterPrivateDragFormat();
}

void TestDirTreeView::init() {
    m_Home = std::make_unique<QTemporaryDir>();
    testenv::UseHome(m_Home->path());
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_FolderTreeInfo = 1;
    SetIniData(m_Ini.get());
    m_Host = std::make_unique<CHost>();
}

void TestDirTreeView::cleanup() {
    m_Host.reset();
    CStatusBarDiskSpaceThread::JoinAll(); // started by the main frames
    SetIniData(nullptr);
    m_Ini.reset();
    m_Home.reset();
}

void TestDirTreeView::ShowHost() {
    m_Host->show();
    m_Host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Host.get()));
}

void TestDirTreeView::itemsAreMadeOnExpansionOnly() {
    CItemRoot root("/gen");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* a = AddFolder(top, "a");
    CItemFolder* a1 = AddFolder(a, "a1");
    CItemFolder* a11 = AddFolder(a1, "a11");
    CItemFolder* leaf = AddFolder(top, "leaf");
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;
    CDirTreeModel& model = *tree.Model();

    tree.SetRoot(&root);
    // The top folder's item, expanded: its children's items and no more.
    QCOMPARE(model.GetItemCount(), size_t(3));
    QVERIFY(tree.isExpanded(IndexOf(tree, top)));
    QVERIFY(tree.GetFolderItem(a) && tree.GetFolderItem(leaf));
    QVERIFY(!tree.GetFolderItem(a1));
    QVERIFY(model.hasChildren(IndexOf(tree, a)));
    QVERIFY(!model.hasChildren(IndexOf(tree, leaf))); // no expand button
    QCOMPARE(model.rowCount(IndexOf(tree, a)), 0);

    // The view's own expansion (mouse, keys) makes a's children, not a1's.
    tree.expand(IndexOf(tree, a));
    QTRY_VERIFY(tree.GetFolderItem(a1));
    QCOMPARE(model.GetItemCount(), size_t(4));
    QVERIFY(!tree.GetFolderItem(a11));
    tree.collapse(IndexOf(tree, a));
    tree.expand(IndexOf(tree, a));
    QTest::qWait(20);
    QCOMPARE(model.GetItemCount(), size_t(4)); // a second expansion adds nothing
    QCOMPARE(model.rowCount(IndexOf(tree, a)), 1);

    // Keys expand lazily too.
    tree.setCurrentIndex(IndexOf(tree, a1));
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Right);
    QTRY_VERIFY(tree.GetFolderItem(a11));
    QVERIFY(tree.isExpanded(IndexOf(tree, a1)));
    // Enter closes and opens the selected folder.
    QTest::keyClick(&tree, Qt::Key_Return);
    QVERIFY(!tree.isExpanded(IndexOf(tree, a1)));
    QTest::keyClick(&tree, Qt::Key_Return);
    QVERIFY(tree.isExpanded(IndexOf(tree, a1)));

    // Expand all makes and opens the whole branch of the selection; collapse
    // all closes it and keeps the items.
    CItemFolder* a111 = AddFolder(a11, "a111");
    tree.SelectFolder(a);
    tree.CollapseAll();
    QVERIFY(!tree.isExpanded(IndexOf(tree, a)) && !tree.isExpanded(IndexOf(tree, a1)));
    tree.ExpandAll();
    QVERIFY(tree.GetFolderItem(a111));
    QCOMPARE(model.GetItemCount(), size_t(6));
    QVERIFY(tree.isExpanded(IndexOf(tree, a)) && tree.isExpanded(IndexOf(tree, a11)));
    tree.CollapseAll();
    QVERIFY(!tree.isExpanded(IndexOf(tree, a11)) && !tree.isExpanded(IndexOf(tree, a)));
    QCOMPARE(model.GetItemCount(), size_t(6));
    QCOMPARE(tree.GetSelectedFolder(), a);
}

void TestDirTreeView::childrenFollowTheTreesOwnOrder() {
    CItemRoot root("/order");
    CItemFolder* top = root.m_RootFolder;
    const QStringList scanOrder = {"gamma", "alpha", "Delta", "Alpha", "beta", "CHARLIE"};
    for (const QString& name : scanOrder)
        AddFolder(top, name.toStdString());
    // A level of random letter names, mixed case, to sort at some size.
    CItemFolder* many = AddFolder(top, "many");
    QRandomGenerator random(12345);
    QStringList names;
    for (int i = 0; i < 2000; ++i) {
        QString name;
        for (int k = 0; k < 1 + int(random.bounded(8)); ++k)
            name += QChar((random.bounded(2) ? 'a' : 'A') + int(random.bounded(26)));
        if (names.contains(name))
            continue;
        names << name;
        AddFolder(many, name.toStdString());
    }
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;
    tree.SetRoot(&root);

    const QStringList expected = {"alpha", "Alpha", "beta", "CHARLIE", "Delta", "gamma", "many"};
    QCOMPARE(TreeChildren(tree, top), expected);
    tree.expand(IndexOf(tree, many));
    QTRY_VERIFY(tree.Model()->AreChildrenMade(tree.GetFolderItem(many)));
    // Case ignored, then as the lists sort names; the node's vector is left in scan order.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) {
        const int c = x.compare(y, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : model::CompareText(x, y) < 0;
    });
    QCOMPARE(TreeChildren(tree, many), sorted);
    QStringList stored;
    for (const CItemFolder* f : many->m_Folders)
        stored << f->GetName();
    QCOMPARE(stored, names);

    // The lists sort the same vectors in place: the tree keeps its order, and
    // builds the same order again from any vector order.
    std::reverse(top->m_Folders.begin(), top->m_Folders.end());
    QCOMPARE(TreeChildren(tree, top), expected);
    tree.SetRoot(&root);
    QCOMPARE(TreeChildren(tree, top), expected);
}

void TestDirTreeView::labelsCountsAndLinkMark_data() {
    QTest::addColumn<int>("info");
    QTest::addColumn<QString>("count");
    // "one" holds no files itself and one subfolder with three.
    QTest::newRow("nothing") << 0 << "";
    QTest::newRow("files below") << 1 << "(3)";
    QTest::newRow("folders below") << 2 << "(1)";
    QTest::newRow("own files") << 3 << "(0)";
    QTest::newRow("own subfolders") << 4 << "(1)";
    QTest::newRow("unknown value") << 5 << "";
}

void TestDirTreeView::labelsCountsAndLinkMark() {
    QFETCH(int, info);
    QFETCH(QString, count);
    CItemRoot root("/labels");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* one = AddFolder(top, "one");
    CItemFolder* deep = AddFolder(one, "deep");
    for (const char* name : {"x", "y", "z"})
        AddFile(deep, name, 10);
    CItemFolder* link = AddFolder(top, "link", {.flags = FOLDERFLAG_REPARSE});
    CItemFolder* plain = AddFolder(top, "plain");
    CItemFolder* plain2 = AddFolder(top, "plain2");
    CItemFolder* longName = AddFolder(top, std::string(300, 'n'));
    // 258 units, then a pair of surrogates that the cut would split.
    CItemFolder* emoji = AddFolder(top, std::string(258, 'e') + "\xF0\x9F\x98\x80");
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;
    CDirTreeModel& model = *tree.Model();
    tree.SetRoot(&root);

    QCOMPARE(model.GetCountText(IndexOf(tree, one), info), count);
    m_Ini->m_FolderTreeInfo = info;
    // Painted outside the label: the label's text is the name alone.
    QCOMPARE(model.data(IndexOf(tree, one)).toString(), QStringLiteral("one"));
    QVERIFY(!tree.grab().isNull());

    QCOMPARE(model.data(IndexOf(tree, longName)).toString(), QString(259, QLatin1Char('n')));
    QCOMPARE(model.data(IndexOf(tree, emoji)).toString(), QString(258, QLatin1Char('e')));
    // The link shows a mark on its icon; two plain folders look alike.
    auto image = [&](CItemFolder* f) {
        return model.data(IndexOf(tree, f), Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    };
    QVERIFY(!image(plain).isNull());
    QCOMPARE(image(plain), image(plain2));
    QVERIFY(image(link) != image(plain));
}

void TestDirTreeView::selectionsAreReportedAndRecorded() {
    CItemRoot root("/sel");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* a = AddFolder(top, "a");
    AddFolder(top, "z");
    CItemFolder* b = AddFolder(a, "b");
    AddFolder(a, "b2");
    CItemFolder* c = AddFolder(b, "c");
    CItemFolder* d = AddFolder(c, "d");
    AddFolder(d, "e");
    CItemRoot other("/other");
    CItemFolder* stranger = AddFolder(AddFolder(other.m_RootFolder, "x"), "y");
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;

    tree.SetRoot(&root);
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{top});
    // A folder three levels below a folder never expanded: the way down is
    // expanded, and only the folder itself is selected, reported and
    // recorded (the folders on the way are no steps of the user's); the
    // target expanded too.
    const HTREEITEM selected = tree.SelectFolder(d);
    QVERIFY(selected);
    QCOMPARE(selected, tree.GetFolderItem(d));
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{d});
    QCOMPARE(HistoryFolders(tree), (std::vector<CItemFolder*>{top, d}));
    QCOMPARE(tree.GetSelectedFolder(), d);
    for (CItemFolder* f : {a, b, c, d})
        QVERIFY(tree.isExpanded(IndexOf(tree, f)));
    // Selecting the selection again is no change.
    tree.SelectFolder(d);
    QVERIFY(m_Host->TakeShown().empty());
    // A folder of another analysis is not in this tree.
    QCOMPARE(tree.SelectFolder(stranger), HTREEITEM(0));
    QVERIFY(m_Host->TakeShown().empty());
    tree.SelectFolder(b);
    tree.SelectFolder(c);
    QCOMPARE(m_Host->TakeShown(), (std::vector<CItemFolder*>{b, c}));

    // Back and forward steps are reported, not recorded.
    tree.GoBack();
    tree.GoBack();
    tree.GoForward();
    QCOMPARE(m_Host->TakeShown(), (std::vector<CItemFolder*>{b, d, b}));
    QCOMPARE(HistoryFolders(tree), (std::vector<CItemFolder*>{top, d, b, c}));
    // A click records; the entries after the current one are gone.
    const QRect rect = tree.visualRect(IndexOf(tree, a));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{a});
    QCOMPARE(HistoryFolders(tree), (std::vector<CItemFolder*>{top, d, b, a}));
    // Collapsing a folder that holds the selection selects that folder.
    tree.SelectFolder(c);
    m_Host->TakeShown();
    tree.collapse(IndexOf(tree, a));
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{a});
}

void TestDirTreeView::removalsAndRefreshNeverReadFreedFolders() {
    CItemRoot root("/del");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* p = AddFolder(top, "p");
    CItemFolder* q = AddFolder(p, "q");
    CItemFolder* q1 = AddFolder(q, "q1");
    AddFolder(q1, "q11");
    CItemFolder* r = AddFolder(p, "r");
    CItemFolder* s = AddFolder(p, "s");
    AddFolder(s, "s1");
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;
    tree.SetRoot(&root);
    tree.SelectFolder(q1);
    m_Host->TakeShown();

    // A folder that holds the selection goes: its next sibling is selected
    // first (reported, recorded), then the items go, then the node.
    auto detach = [](CItemFolder* f) {
        auto& list = f->m_Parent->m_Folders;
        list.erase(std::find(list.begin(), list.end(), f));
        delete f;
    };
    tree.DeleteChildItem(q);
    detach(q);
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{r});
    QCOMPARE(TreeChildren(tree, p), (QStringList{"r", "s"}));
    QVERIFY(!tree.grab().isNull());           // paints every item left: nothing freed is read
    QCOMPARE(HistoryFolders(tree).back(), r); // the dead entries are gone at the next step

    tree.DeleteSelectedItem();
    detach(r);
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{s});
    QCOMPARE(TreeChildren(tree, p), QStringList{"s"});

    // Re-analysis of p: the tree lets go below p before the contents are
    // freed, reads nothing of them while they are rebuilt, and then takes a
    // fresh item for p whose children come on its next expansion.
    tree.SelectFolder(p);
    const HTREEITEM oldItem = tree.GetFolderItem(p);
    m_Host->TakeShown();
    tree.PrepareRefresh(p);
    p->DeleteContents();
    QVERIFY(!tree.Model()->hasChildren(IndexOf(tree, p)));
    QVERIFY(!tree.grab().isNull());
    CItemFolder* fresh = AddFolder(p, "fresh");
    AddFolder(p, "Another");
    tree.RefreshSelectedItem();
    const HTREEITEM newItem = tree.GetFolderItem(p);
    QVERIFY(newItem && newItem != oldItem);
    QVERIFY(!tree.IsLiveItem(oldItem));
    QCOMPARE(tree.GetSelectedFolder(), p);
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{p});
    QVERIFY(!tree.GetFolderItem(fresh));
    tree.SelectFolder(fresh);
    QCOMPARE(TreeChildren(tree, p), (QStringList{"Another", "fresh"}));
    // The history lost the old item's entries and appended the new ones.
    for (CItemFolder* f : HistoryFolders(tree))
        QVERIFY(f);
    QCOMPARE(HistoryFolders(tree).back(), fresh);

    // The top folder goes with everything.
    tree.SetRoot(&root);
    tree.DeleteSelectedItem();
    QCOMPARE(tree.Model()->GetItemCount(), size_t(0));
    QVERIFY(!tree.GetSelectedFolder());
}

// When the last subfolder of a folder goes, the folder is drawn as one that
// never had any: no expander beside it, as beside its sibling; from the tree
// (the folder open) and from the folder list (the folder never opened, so
// the gone subfolder had no item).
void TestDirTreeView::aFolderWhoseLastSubfolderWentShowsNoExpander() {
    for (bool fromTree : {true, false}) {
        CItemRoot root("/del");
        CItemFolder* top = root.m_RootFolder;
        CItemFolder* p = AddFolder(top, "p");
        CItemFolder* only = AddFolder(p, "only");
        CItemFolder* z = AddFolder(top, "z");
        ShowHost();
        CDirTreeView& tree = *m_Host->m_Tree;
        tree.SetRoot(&root);
        tree.SelectFolder(fromTree ? only : top);
        QCOMPARE(tree.isExpanded(IndexOf(tree, p)), fromTree);
        // The branch area in front of a folder's label, with nothing selected there.
        auto branches = [&](const CItemFolder* f) {
            tree.SelectFolder(top);
            QCoreApplication::processEvents();
            const QImage shot = tree.viewport()->grab().toImage();
            const QRect label = tree.visualRect(IndexOf(tree, f));
            return shot.copy(QRect(0, label.top(), label.left(), label.height()));
        };
        QVERIFY(branches(p) != branches(z)); // the expander
        // As the main frame drops it: out of its folder first, then out of the tree.
        if (fromTree)
            tree.SelectFolder(only);
        p->m_Folders.clear();
        if (fromTree)
            tree.DeleteSelectedItem();
        else
            tree.DeleteChildItem(only);
        delete only;
        QVERIFY(!tree.Model()->hasChildren(IndexOf(tree, p)));
        testshot::SaveShot(&tree, QStringLiteral("tree_last_subfolder_gone_%1").arg(fromTree));
        QVERIFY2(branches(p) == branches(z), fromTree ? "from the tree" : "from the folder list");
        tree.DeleteAllItems();
    }
}

// A name with a line break is shown whole on its line, a tab as its symbol,
// a byte that is not UTF-8 as U+FFFD; what the folder is named stays as it is.
void TestDirTreeView::labelsShowControlCharactersAsSymbols() {
    CItemRoot root("/odd");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* lines = AddFolder(top, "new\nline");
    CItemFolder* tab = AddFolder(top, "tab\there");
    CItemFolder* bytes = AddFolder(top, "bad\xff");
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;
    tree.SetRoot(&root);
    tree.SelectFolder(lines);
    auto label = [&](const CItemFolder* f) { return IndexOf(tree, f).data(Qt::DisplayRole).toString(); };
    QCOMPARE(label(lines), QStringLiteral("new\u240Aline"));
    QCOMPARE(label(tab), QStringLiteral("tab\u2409here"));
    QCOMPARE(label(bytes), QStringLiteral("bad\uFFFD"));
    QCOMPARE(lines->GetNameBytes(), std::string_view("new\nline"));
    testshot::SaveShot(&tree, QStringLiteral("tree_control_characters"));
}

void TestDirTreeView::handlesOfAnEarlierTreeAreNotUsed() {
    CItemRoot real("/filter");
    CItemFolder* sub = AddFolder(real.m_RootFolder, "sub");
    CItemFolder* deep = AddFolder(sub, "deep");
    AddFile(deep, "a.txt", 10);
    AddFile(deep, "b.log", 10);
    std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(real, QStringLiteral("*.txt")));
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;

    tree.SetRoot(&real);
    tree.SelectFolder(deep);
    const HTREEITEM before = tree.GetFolderItem(deep);
    // The filter on: the mirror is shown; its folders are not the real ones.
    tree.SetRoot(mirror.get());
    CItemFolder* mirrorDeep = mirror->m_RootFolder->m_Folders.at(0)->m_Folders.at(0);
    QVERIFY(tree.SelectFolder(mirrorDeep));
    QCOMPARE(tree.SelectFolder(deep), HTREEITEM(0));
    // Off again: the real folders still hold their old handles, never taken.
    tree.SetRoot(&real);
    QVERIFY(!tree.IsLiveItem(before));
    QCOMPARE(tree.GetFolderItem(deep), HTREEITEM(0));
    m_Host->TakeShown();
    QVERIFY(tree.SelectFolder(deep));
    QCOMPARE(m_Host->TakeShown(), std::vector<CItemFolder*>{deep});
    QCOMPARE(tree.GetSelectedFolder(), deep);
    QVERIFY(tree.isExpanded(IndexOf(tree, sub))); // the way to it opened
    QCOMPARE(tree.SelectFolder(mirrorDeep), HTREEITEM(0));
}

void TestDirTreeView::dragCarriesTheFolder() {
    CItemRoot root("/drag");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* full = AddFolder(top, "full");
    AddFile(AddFolder(full, "inner"), "f.bin", 10);
    CItemFolder* empty = AddFolder(top, "empty");
    AddFolder(empty, "nothing here either");
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;
    tree.SetRoot(&root);

    // The drag object outlives its modal run until the event loop deletes
    // it; where the platform runs a real drag, Escape ends it.
    QTimer::singleShot(50, &tree, [&tree] { QTest::keyClick(&tree, Qt::Key_Escape); });
    QVERIFY(tree.OnBeginDrag(IndexOf(tree, full)));
    QDrag* drag = tree.findChild<QDrag*>();
    QVERIFY(drag);
    QCOMPARE(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
    const QStringList formats = drag->mimeData()->formats();
    const QByteArray block = drag->mimeData()->data(platform::PrivateDragFormat());
    QCOMPARE(formats, QStringList{platform::PrivateDragFormat()});
    COleDataSourceEx out;
    QVERIFY(ReadDragPayload(Mime(platform::PrivateDragFormat(), block).get(), *top, out));
    QCOMPARE(out.m_Folders, std::vector<CItemFolder*>{full});
    QVERIFY(out.m_FolderFiles.empty() && out.m_Files.empty());
    // Nothing below it: no drag starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tree.findChild<QDrag*>());
    QVERIFY(!tree.OnBeginDrag(IndexOf(tree, empty)));
    QVERIFY(!tree.findChild<QDrag*>());

    // From the mouse: a press on the item and a move away start the drag of
    // that item.
    const QPoint at = tree.visualRect(IndexOf(tree, full)).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    for (int step = 1; step <= 4 && !tree.findChild<QDrag*>(); ++step)
        QTest::mouseMove(tree.viewport(), at + QPoint(15 * step, 0));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(60, 0));
    drag = tree.findChild<QDrag*>();
    QVERIFY(drag);
    QVERIFY(ReadDragPayload(drag->mimeData(), *top, out));
    QCOMPARE(out.m_Folders, std::vector<CItemFolder*>{full});
}

void TestDirTreeView::payloadsAreCheckedAgainstTheLiveTree_data() {
    QTest::addColumn<bool>("ours");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("content"); // "folders|folder files|files"

    const std::string top = "/pay", f = "/pay/f";
    const auto hint = uint64_t(1); // no live node sits at this address
    QTest::newRow("a folder, a folder's own files and a file by its name")
        << true
        << CBlock().Header(1, 1, 1).Entry(hint, "/pay/g", "").Entry(hint, f, "").Entry(hint, f, "b.txt").data
        << true << "g|f|b.txt";
    QTest::newRow("another instance's format")
        << false << CBlock().Header(1, 0, 0).Entry(hint, f, "").data << false << "||";
    QTest::newRow("wrong magic") << true
                                 << CBlock().Raw("VMKDRAG2", 8).U64(1).U64(0).U64(0).Entry(hint, f, "").data
                                 << false << "||";
    QTest::newRow("more entries than the block holds")
        << true << CBlock().Header(1000000000000ull, 0, 0).Entry(hint, f, "").data << false << "||";
    QTest::newRow("counts that overflow when added")
        << true << CBlock().Header(~0ull, ~0ull, 2).Entry(hint, f, "").data << false << "||";
    QTest::newRow("cut short") << true << CBlock().Header(1, 0, 0).Entry(hint, f, "").data.chopped(3) << false
                               << "||";
    QTest::newRow("text longer than the block")
        << true << CBlock().Header(1, 0, 0).U64(hint).U64(0xFFFFFFFF).data << false << "||";
    QTest::newRow("bytes after the last entry")
        << true << CBlock().Header(1, 0, 0).Entry(hint, f, "").Raw("x", 1).data << false << "||";
    QTest::newRow("a name in a folder list")
        << true << CBlock().Header(1, 0, 0).Entry(hint, f, "a.txt").data << false << "||";
    QTest::newRow("nodes that are gone")
        << true << CBlock().Header(1, 0, 1).Entry(hint, "/pay/gone", "").Entry(hint, f, "x").data << false
        << "||";
    QTest::newRow("a folder of another tree")
        << true << CBlock().Header(1, 0, 0).Entry(hint, "/elsewhere", "").data << false << "||";
    QTest::newRow("what is gone is left out, the rest taken")
        << true << CBlock().Header(2, 0, 0).Entry(hint, "/pay/gone", "").Entry(hint, top, "").data << true
        << "pay||";
    QTest::newRow("nothing at all") << true << CBlock().Header(0, 0, 0).data << false << "||";
}

void TestDirTreeView::payloadsAreCheckedAgainstTheLiveTree() {
    QFETCH(bool, ours);
    QFETCH(QByteArray, block);
    QFETCH(bool, accepted);
    QFETCH(QString, content);
    CItemRoot root("/pay");
    CItemFolder* f = AddFolder(root.m_RootFolder, "f");
    AddFile(f, "a.txt", 10);
    AddFile(f, "b.txt", 10);
    AddFolder(root.m_RootFolder, "g");
    const QString format =
        ours ? platform::PrivateDragFormat() : QStringLiteral("application/x-velmorak_%1").arg(getpid() + 1);
    const auto mime = Mime(format, block);
    QCOMPARE(HasDragPayload(mime.get()), ours);
    COleDataSourceEx out;
    QCOMPARE(ReadDragPayload(mime.get(), *root.m_RootFolder, out), accepted);
    QStringList lists;
    for (const std::vector<CItemFolder*>* list : {&out.m_Folders, &out.m_FolderFiles}) {
        QStringList names;
        for (const CItemFolder* folder : *list)
            names << QString::fromStdString(folder->GetFullPathBytes()).section(QLatin1Char('/'), -1);
        lists << names.join(QLatin1Char(','));
    }
    QStringList files;
    for (const CItemFile* file : out.m_Files)
        files << file->GetName();
    lists << files.join(QLatin1Char(','));
    QCOMPARE(lists.join(QLatin1Char('|')), content);
}

void TestDirTreeView::commandsAndContextMenu() {
    TempDir disk;
    const std::string base = disk / "top";
    const QString keepPath = QString::fromStdString(base) + QStringLiteral("/keep 'it' \"x\"");
    const QString gonePath = QString::fromStdString(base) + QStringLiteral("/gone");
    QVERIFY(QDir().mkpath(keepPath));
    QVERIFY(QDir().mkpath(gonePath + QStringLiteral("/inner")));
    CItemRoot root(base);
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* keep = AddFolder(top, "keep 'it' \"x\"");
    CItemFolder* gone = AddFolder(top, "gone");
    AddFile(gone, "f", 10);
    // A tool that writes down its arguments, one a line.
    const QString out = m_Home->filePath(QStringLiteral("tool.out"));
    const QString script = m_Home->filePath(QStringLiteral("record tool.sh"));
    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(out).toUtf8());
    }
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_Ini->m_ToolFolderTitle = QStringList{QStringLiteral("記録")};
    m_Ini->m_ToolFolderCommand = QStringList{QLatin1Char('"') + script + QLatin1Char('"')};
    m_Ini->m_ToolFolderOption = QStringList{QStringLiteral("--name \"two words\"")};
    ShowHost();
    CDirTreeView& tree = *m_Host->m_Tree;
    CCommandRouter& router = *m_Host->m_Router;
    CTestFrameHost host;
    int& mode = host.m_Mode;
    tree.m_FrameHost = &host;
    tree.SetRoot(&root);
    tree.setFocus();
    QTRY_VERIFY(tree.hasFocus());

    struct Row {
        CItemFolder* selected;
        int mode;
        int deleteRecycle;
        bool focus;
        bool reanalyze, remove, copy, expand;
    };
    const Row rows[] = {
        {top, 1, 0, true, true, false, true, true}, // the top folder is never deleted here
        {gone, 1, 0, true, true, true, true, true},
        {gone, 2, 0, true, false, false, true, true},   // an opened result
        {gone, 5, 0, true, false, false, true, true},   // a comparison result
        {gone, 1, 2, true, true, false, true, true},    // deleting switched off
        {gone, 1, 0, false, false, false, false, true}, // the focus is elsewhere
    };
    for (const Row& r : rows) {
        tree.SelectFolder(r.selected);
        mode = r.mode;
        m_Ini->m_DeleteRecycle = r.deleteRecycle;
        if (r.focus)
            tree.setFocus();
        else
            m_Host->m_Edit->setFocus();
        QTRY_COMPARE(tree.hasFocus(), r.focus);
        const QByteArray where = r.selected->GetName().toUtf8() + " mode " + QByteArray::number(r.mode);
        QVERIFY2(router.IsCommandEnabled(ID_FILE_REANALYZE) == r.reanalyze, where);
        QVERIFY2(router.IsCommandEnabled(ID_EDIT_DELETE) == r.remove, where);
        QVERIFY2(router.IsCommandEnabled(ID_EDIT_COPY_FULL_PATH) == r.copy, where);
        QVERIFY2(router.IsCommandEnabled(ID_VIEW_EXPAND_ALL) == r.expand, where);
        // The frame's dialogs, as the copy: a focused tree with a selection.
        QVERIFY2(router.IsCommandEnabled(ID_FILE_PROPERTIES) == r.copy, where);
        QVERIFY2(router.IsCommandEnabled(ID_FAVORITE_ADD) == r.copy, where);
    }
    mode = 1;
    m_Ini->m_DeleteRecycle = 0;
    tree.setFocus();
    QTRY_VERIFY(tree.hasFocus());

    // The name filter's mirror: nothing that changes the real tree.
    std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(root, QStringLiteral("*")));
    tree.SetRoot(mirror.get());
    tree.SelectFolder(mirror->m_RootFolder->m_Folders.at(1));
    QVERIFY(!router.IsCommandEnabled(ID_FILE_REANALYZE));
    QVERIFY(!router.IsCommandEnabled(ID_EDIT_DELETE));
    tree.SetRoot(&root);

    // Properties and add-favourite hand the selected folder to the frame.
    tree.SelectFolder(keep);
    QVERIFY(router.Execute(ID_FILE_PROPERTIES));
    QVERIFY(router.Execute(ID_FAVORITE_ADD));
    QCOMPARE(host.m_PropertyFolders, std::vector<CItemFolder*>{keep});
    QCOMPARE(host.m_PropertyParents, std::vector<QWidget*>{&tree});
    QCOMPARE(host.m_FavoriteFolders, std::vector<CItemFolder*>{keep});

    // Copy and re-analyse.
    tree.SelectFolder(keep);
    QVERIFY(router.Execute(ID_EDIT_COPY_FULL_PATH));
    QCOMPARE(QGuiApplication::clipboard()->text(), keepPath);
    QVERIFY(router.Execute(ID_EDIT_COPY_NAME));
    QCOMPARE(QGuiApplication::clipboard()->text(), keep->GetName());
    m_Host->m_Messages.clear();
    QVERIFY(router.Execute(ID_FILE_REANALYZE));
    QCOMPARE(m_Host->m_Messages.size(), size_t(1));
    QCOMPARE(m_Host->m_Messages[0].id, unsigned(UWM_REANALYZE_FOLDER));
    QCOMPARE(m_Host->m_Messages[0].folder, keep);

    // A right click selects the item under it, then the menu opens with the
    // folder tools before the separator of 外部ツール.
    QStringList toolItems;
    bool popup = false;
    dialogdriver::WhenPopupMenu(
        [&](QMenu* menu) {
            for (QAction* a : menu->actions().at(3)->menu()->actions())
                toolItems << (a->isSeparator() ? QStringLiteral("-") : a->text());
            menu->close();
        },
        &popup);
    const QPoint at = tree.visualRect(IndexOf(tree, gone)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &click);
    QVERIFY(popup);
    QCOMPARE(tree.GetSelectedFolder(), gone);
    QCOMPARE(toolItems.mid(0, 2), (QStringList{QStringLiteral("記録"), QStringLiteral("-")}));

    // The folder tool gets its options, then the path as one argument,
    // blanks and quotes and all.
    tree.SelectFolder(keep);
    m_Host->activateWindow(); // the closed popup took the activation along
    tree.setFocus();
    QTRY_VERIFY(tree.hasFocus());
    QVERIFY(router.Execute(ID_EXTTOOL_FIRST));
    auto written = [&out] {
        QFile result(out);
        return result.open(QIODevice::ReadOnly) ? QString::fromUtf8(result.readAll()) : QString();
    };
    QTRY_COMPARE(written(), QStringLiteral("--name\ntwo words\n%1\n").arg(keepPath));
    QVERIFY(!router.IsCommandEnabled(ID_EXTTOOL_FIRST + 1)); // no second tool

    // Delete: No keeps the folder and tells nobody; Yes deletes it and hands
    // the folder to the main frame.
    // The question names the folder and says where it goes.
    tree.SelectFolder(gone);
    m_Host->m_Messages.clear();
    m_Ini->m_DeleteRecycle = 1;
    dialogdriver::SeenBox seen;
    dialogdriver::AnswerNextBox(&seen); // the default button: No
    QVERIFY(router.Execute(ID_EDIT_DELETE));
    QVERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("本当に削除しますか？\n[%1]をごみ箱へ移動します。").arg(gonePath));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QVERIFY(QDir(gonePath).exists());
    QVERIFY(m_Host->m_Messages.empty());
    m_Host->activateWindow(); // the box took the activation along
    tree.setFocus();
    QTRY_VERIFY(tree.hasFocus());
    m_Ini->m_DeleteRecycle = 0;
    seen = {};
    dialogdriver::AnswerNextBox(&seen, QMessageBox::Yes);
    QVERIFY(router.Execute(ID_EDIT_DELETE));
    QCOMPARE(seen.text,
             QStringLiteral("本当に削除しますか？\n[%1]を完全に削除します。元に戻すことはできません。")
                 .arg(gonePath));
    QVERIFY(!QDir(gonePath).exists());
    QCOMPARE(m_Host->m_Messages.size(), size_t(1));
    QCOMPARE(m_Host->m_Messages[0].id, unsigned(UWM_DELETE_FAILED));
    QCOMPARE(m_Host->m_Messages[0].w, WPARAM(0));
    QCOMPARE(m_Host->m_Messages[0].folder, gone);
}

void TestDirTreeView::frameBackForwardAndLists() {
    m_Host.reset();
    auto* root = new CItemRoot("/frame");
    CItemFolder* top = root->m_RootFolder;
    CItemFolder* a = AddFolder(top, "a");
    CItemFolder* b = AddFolder(a, "b");
    CItemFolder* c = AddFolder(b, "c");
    CMainFrame frame(m_Ini.get());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    CCommandRouter& router = *frame.Router();
    CDirTreeView& tree = *frame.TreeView();
    frame.m_Root = root; // the frame frees it
    frame.SetMode(MODE_ANALYZED);
    tree.SetRoot(root);
    QVERIFY(!router.IsCommandEnabled(ID_VIEW_BACK));
    QVERIFY(!router.IsCommandEnabled(ID_VIEW_FORWARD));
    for (CItemFolder* f : {a, b, c}) // three steps down, each recorded
        tree.SelectFolder(f);
    QCOMPARE(frame.DirInfoView()->GetFolder(), c);
    QVERIFY(router.IsCommandEnabled(ID_VIEW_BACK));
    QVERIFY(!router.IsCommandEnabled(ID_VIEW_FORWARD));

    auto list = [&](unsigned message) {
        QStringList paths;
        SendWindowMessage(&frame, message, 20, ToLParam(&paths));
        return paths;
    };
    QCOMPARE(list(UWM_GET_BACK_HISTORY), (QStringList{"/frame/a/b", "/frame/a", "/frame"}));
    QVERIFY(list(UWM_GET_FORWARD_HISTORY).isEmpty());
    // The second entry of the back list is two steps back; the lists follow.
    QVERIFY(router.Execute(ID_HISTORY_BACK_FIRST + 1));
    QCOMPARE(tree.GetSelectedFolder(), a);
    QCOMPARE(frame.DirInfoView()->GetFolder(), a);
    QCOMPARE(list(UWM_GET_FORWARD_HISTORY), (QStringList{"/frame/a/b", "/frame/a/b/c"}));
    QVERIFY(router.Execute(ID_HISTORY_FORWARD_FIRST));
    QCOMPARE(tree.GetSelectedFolder(), b);
    QVERIFY(router.Execute(ID_VIEW_BACK));
    QCOMPARE(tree.GetSelectedFolder(), a);
    QVERIFY(router.Execute(ID_VIEW_FORWARD));
    QCOMPARE(tree.GetSelectedFolder(), b);
    QCOMPARE(tree.m_History->GetEntries().size(), size_t(4)); // steps are not recorded
    // The mouse's back button anywhere in the window.
    QTest::mouseClick(frame.DirInfoView()->viewport(), Qt::BackButton);
    QCOMPARE(tree.GetSelectedFolder(), a);

    // Mode 0 leaves the list alone and offers no steps.
    frame.SetMode(MODE_NONE);
    QStringList untouched{QStringLiteral("keep")};
    SendWindowMessage(&frame, UWM_GET_BACK_HISTORY, 20, ToLParam(&untouched));
    QCOMPARE(untouched, QStringList{QStringLiteral("keep")});
    QVERIFY(!router.IsCommandEnabled(ID_VIEW_BACK));
    QVERIFY(!router.IsCommandEnabled(ID_HISTORY_BACK_FIRST));
    // Freeing the analysis clears the history.
    frame.SetMode(MODE_ANALYZED);
    frame.ClearAnalysis();
    QVERIFY(tree.m_History->GetEntries().empty());
    QVERIFY(!tree.GetRoot());
}

void TestDirTreeView::reanalysisFromTheMainWindowsTreeRebuildsItsItems() {
    m_Host.reset();
    TempDir disk;
    const QString path = QString::fromStdString(disk / "プロジェクト");
    auto write = [](const QString& file, int bytes) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
    };
    for (const char* rel : {"src/main.cpp", "src/views/tree.cpp", "src/views/list.cpp", "src/model/node.cpp",
                            "docs/manual.pdf", "Docs2/readme.txt", "assets/icons/a.png", "assets/icons/b.png",
                            "assets/写真/2024/c.jpg", "build/out.o", ".cache/x"})
        write(path + QLatin1Char('/') + QString::fromUtf8(rel), 4096);
    QVERIFY(QFile::link(path + QStringLiteral("/src"), path + QStringLiteral("/src-link")));
    m_Ini->m_AnalyzeDone = 1; // the progress dialog closes by itself
    CMainFrame frame(m_Ini.get());
    frame.resize(900, 560);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.StartAnalysis(path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(frame.m_Mode, int(MODE_ANALYZED), 20000);
    CItemFolder* top = frame.m_Root->m_RootFolder;
    CItemFolder* photos = FindFolder(*top, path + QStringLiteral("/assets/写真"));
    QVERIFY(photos);
    CDirTreeView& tree = *frame.TreeView();
    // A re-analysis from the tree of a folder whose subfolders have items:
    // the window repaints while their nodes are freed and rebuilt.
    CItemFolder* src = FindFolder(*top, path + QStringLiteral("/src"));
    tree.SelectFolder(FindFolder(*top, path + QStringLiteral("/src/views")));
    tree.SelectFolder(src);
    const HTREEITEM before = tree.GetFolderItem(src);
    write(path + QStringLiteral("/src/views/more.cpp"), 100);
    SendWindowMessage(&frame, UWM_REANALYZE_FOLDER, 0, ToLParam(src));
    QTRY_VERIFY_WITH_TIMEOUT(tree.GetFolderItem(src) && tree.GetFolderItem(src) != before, 20000);
    QCOMPARE(tree.GetSelectedFolder(), src);
    QTRY_VERIFY(frame.isEnabled());
    CItemFolder* views = FindFolder(*top, path + QStringLiteral("/src/views"));
    QCOMPARE(views->m_FileCount.load(), 3u);

    tree.SelectFolder(photos);
    tree.SelectFolder(views);
    QCOMPARE(TreeChildren(tree, top),
             (QStringList{".cache", "assets", "build", "docs", "Docs2", "src", "src-link"}));
    testshot::SaveShot(&frame, QStringLiteral("main_window_tree"));
}

QTEST_MAIN(TestDirTreeView)
#include "tst_DirTreeView.moc"
