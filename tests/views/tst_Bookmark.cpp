// Bookmarks over a folder tree of an analysis built in memory: set and
// removed with their bold state (also on an item made after the bookmark),
// kept in path order, next and previous wrapping round from a bookmarked
// folder or from one between them, a subtree forgotten; and the bookmark list
// dialog: rows sorted by the arrow, deleted rows kept on Cancel and dropped
// (unbolded) on OK, "開く", the size and the sort remembered.
#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TreeBuilder.h"
#include "views/BookListDlg.h"
#include "views/Bookmark.h"
#include "views/DirTreeModel.h"
#include "views/DirTreeView.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

using testtree::AddFolder;

namespace {

// The main window stand-in: the tree, and the folders the dialog asks it to show.
class CHost : public QWidget {
public:
    CHost() {
        auto* layout = new QVBoxLayout(this);
        m_Tree = new CDirTreeView(this);
        layout->addWidget(m_Tree);
        MapMessage(this, UWM_SHOW_FOLDER, [this](WPARAM w, LPARAM l) {
            if (w == 1)
                m_Shown.push_back(FromLParam<CItemFolder>(l));
            return LRESULT(0);
        });
        MapMessage(this, UWM_SET_LIST_FONT, [this](WPARAM, LPARAM l) {
            m_FontAsked = FromLParam<QWidget>(l) != nullptr;
            return LRESULT(0);
        });
    }
    CDirTreeView* m_Tree;
    std::vector<CItemFolder*> m_Shown;
    bool m_FontAsked = false;
};

bool IsBold(const CDirTreeView* tree, const CItemFolder* folder) {
    const QModelIndex index = tree->Model()->GetIndex(tree->GetFolderItem(folder));
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() && qvariant_cast<QFont>(font).bold();
}

QStringList Paths(const CBookMark& set) {
    QStringList paths;
    for (const CItemFolder* f : set.m_Folders)
        paths << f->GetFullPath();
    return paths;
}

QStringList Rows(const QTreeWidget* list) {
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        rows << list->topLevelItem(r)->text(0);
    return rows;
}

} // namespace

class TestBookmark : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void toggleSetsAndRemovesBold();
    void boldFollowsTheFolderToItsItem();
    void keptInPathOrder();
    void nextAndPreviousWrap();
    void singleBookmarkStays();
    void subtreeForgotten();
    void listCancelKeepsOkReplaces();
    void listOpenShowsTheFirstSelected();
    void listSortAndSizeRemembered();

private:
    CItemFolder* Top() const { return m_Root->m_RootFolder; }
    CDirTreeView* Tree() const { return m_Host->m_Tree; }
    // Runs the list dialog; act answers it.
    void RunList(const std::function<void(CBookListDlg*)>& act);

    std::unique_ptr<CItemRoot> m_Root;
    std::unique_ptr<CHost> m_Host;
    std::unique_ptr<CIniData> m_Ini;
    CBookMark m_Set;
    CItemFolder *m_A = nullptr, *m_AB = nullptr, *m_C = nullptr, *m_D = nullptr, *m_CE = nullptr;
};

void TestBookmark::init() {
    m_Root = std::make_unique<CItemRoot>("/r");
    // Made in an order other than the paths' order.
    m_C = AddFolder(Top(), "C");
    m_A = AddFolder(Top(), "A");
    m_D = AddFolder(Top(), "D");
    m_AB = AddFolder(m_A, "B");
    m_CE = AddFolder(m_C, "E");
    m_Host = std::make_unique<CHost>();
    m_Host->resize(300, 400);
    m_Host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Host.get()));
    AfxSetMainWnd(m_Host.get());
    Tree()->SetRoot(m_Root.get());
    m_Set.m_Tree = Tree();
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
}

void TestBookmark::cleanup() {
    m_Set.Reset();
    AfxSetMainWnd(nullptr);
    m_Host.reset();
    m_Root.reset();
    m_Ini.reset();
}

void TestBookmark::toggleSetsAndRemovesBold() {
    m_Set.Toggle(m_A);
    QVERIFY(m_Set.IsBookmarked(m_A));
    QVERIFY(IsBold(Tree(), m_A));
    QVERIFY(!IsBold(Tree(), m_C));
    m_Set.Toggle(m_A);
    QCOMPARE(m_Set.GetCount(), 0);
    QVERIFY(!IsBold(Tree(), m_A));
    // Clear all takes every bold mark with it.
    m_Set.Toggle(m_A);
    m_Set.Toggle(m_D);
    m_Set.ClearAll();
    QCOMPARE(m_Set.GetCount(), 0);
    QVERIFY(!IsBold(Tree(), m_A));
    QVERIFY(!IsBold(Tree(), m_D));
}

void TestBookmark::boldFollowsTheFolderToItsItem() {
    // A/B has no item yet (A was never expanded): it is bold once it has one,
    // and nothing else is bold in its place.
    QVERIFY(!Tree()->GetFolderItem(m_AB));
    Tree()->SelectFolder(m_D);
    m_Set.Toggle(m_AB);
    QVERIFY(!IsBold(Tree(), m_D));
    Tree()->SelectFolder(m_AB);
    QVERIFY(Tree()->GetFolderItem(m_AB));
    QVERIFY(IsBold(Tree(), m_AB));
    m_Set.Reset(); // forgets without reading the folders
    QVERIFY(!IsBold(Tree(), m_AB));
    QCOMPARE(m_Set.GetCount(), 0);
}

void TestBookmark::keptInPathOrder() {
    for (CItemFolder* f : {m_D, m_AB, m_C, m_A, m_CE})
        m_Set.Toggle(f);
    QCOMPARE(Paths(m_Set), (QStringList{"/r/A", "/r/A/B", "/r/C", "/r/C/E", "/r/D"}));
}

void TestBookmark::nextAndPreviousWrap() {
    // Bookmarks on A/B and C, the selection on A (not bookmarked).
    m_Set.Toggle(m_C);
    m_Set.Toggle(m_AB);
    QCOMPARE(m_Set.GetNext(m_A), m_AB);
    QCOMPARE(m_Set.GetNext(m_AB), m_C);
    QCOMPARE(m_Set.GetNext(m_C), m_AB); // wraps
    QCOMPARE(m_Set.GetPrev(m_A), m_C);  // wraps backwards
    QCOMPARE(m_Set.GetPrev(m_C), m_AB);
    QCOMPARE(m_Set.GetPrev(m_AB), m_C);
    // From between them and from past the last one.
    QCOMPARE(m_Set.GetNext(m_AB->m_Parent), m_AB);
    QCOMPARE(m_Set.GetNext(m_CE), m_AB);
    QCOMPARE(m_Set.GetPrev(m_CE), m_C);
    QCOMPARE(m_Set.GetNext(m_D), m_AB);
    QCOMPARE(m_Set.GetPrev(m_D), m_C);
    // The top folder sorts before everything.
    QCOMPARE(m_Set.GetNext(Top()), m_AB);
    QCOMPARE(m_Set.GetPrev(Top()), m_C);
    m_Set.ClearAll();
    QCOMPARE(m_Set.GetNext(m_A), nullptr);
    QCOMPARE(m_Set.GetPrev(m_A), nullptr);
}

void TestBookmark::singleBookmarkStays() {
    m_Set.Toggle(m_C);
    QCOMPARE(m_Set.GetNext(m_C), m_C);
    QCOMPARE(m_Set.GetPrev(m_C), m_C);
    QCOMPARE(m_Set.GetNext(m_D), m_C);
    QCOMPARE(m_Set.GetPrev(m_A), m_C);
}

void TestBookmark::subtreeForgotten() {
    Tree()->SelectFolder(m_CE);
    for (CItemFolder* f : {m_A, m_C, m_CE, m_D})
        m_Set.Toggle(f);
    m_Set.RemoveFolderTree(m_C);
    QCOMPARE(Paths(m_Set), (QStringList{"/r/A", "/r/D"}));
    QVERIFY(!IsBold(Tree(), m_C));
    QVERIFY(!IsBold(Tree(), m_CE));
    QVERIFY(IsBold(Tree(), m_A));
}

void TestBookmark::RunList(const std::function<void(CBookListDlg*)>& act) {
    CBookListDlg dlg(m_Host.get());
    dlg.m_Settings = m_Ini.get();
    const std::unique_ptr<CBookmarkKind> kind = m_Set.MakeFolderKind();
    dlg.m_Kind = kind.get();
    bool found = false;
    dialogdriver::WhenModal<CBookListDlg>(act, &found);
    dlg.exec();
    QVERIFY(found);
}

void TestBookmark::listCancelKeepsOkReplaces() {
    Tree()->SelectFolder(m_CE);
    for (CItemFolder* f : {m_D, m_CE, m_A})
        m_Set.Toggle(f);
    // Delete a row, then Cancel: every bookmark stays.
    RunList([this](CBookListDlg* dlg) {
        QTreeWidget* list = dlg->List();
        QCOMPARE(Rows(list), (QStringList{"/r/A", "/r/C/E", "/r/D"}));
        QVERIFY(m_Host->m_FontAsked);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("ﾌｫﾙﾀﾞ"));
        auto* open = FindControl<QPushButton>(dlg, CBookListDlg::IDC_OPEN);
        auto* del = FindControl<QPushButton>(dlg, CBookListDlg::IDC_DELETE);
        QVERIFY(!open->isEnabled() && !del->isEnabled()); // nothing selected
        list->topLevelItem(1)->setSelected(true);
        QVERIFY(open->isEnabled() && del->isEnabled());
        del->click();
        QCOMPARE(Rows(list), (QStringList{"/r/A", "/r/D"}));
        dlg->reject();
    });
    QCOMPARE(m_Set.GetCount(), 3);
    QVERIFY(IsBold(Tree(), m_CE));
    // Delete the same row, then OK: it is gone and no longer bold.
    RunList([](CBookListDlg* dlg) {
        dlg->List()->topLevelItem(1)->setSelected(true);
        QTest::keyClick(dlg->List(), Qt::Key_Delete);
        QCOMPARE(Rows(dlg->List()), (QStringList{"/r/A", "/r/D"}));
        dlg->accept();
    });
    QCOMPARE(Paths(m_Set), (QStringList{"/r/A", "/r/D"}));
    QVERIFY(!IsBold(Tree(), m_CE));
    QVERIFY(IsBold(Tree(), m_A));
    // "すべて削除" and OK: none left.
    RunList([](CBookListDlg* dlg) {
        auto* all = FindControl<QPushButton>(dlg, CBookListDlg::IDC_DELETE_ALL);
        QVERIFY(all->isEnabled());
        all->click();
        QVERIFY(!all->isEnabled());
        dlg->accept();
    });
    QCOMPARE(m_Set.GetCount(), 0);
    QVERIFY(!IsBold(Tree(), m_A));
}

void TestBookmark::listOpenShowsTheFirstSelected() {
    for (CItemFolder* f : {m_A, m_C, m_D})
        m_Set.Toggle(f);
    RunList([](CBookListDlg* dlg) {
        QTreeWidget* list = dlg->List();
        list->topLevelItem(2)->setSelected(true);
        list->topLevelItem(1)->setSelected(true);
        FindControl<QPushButton>(dlg, CBookListDlg::IDC_OPEN)->click();
    });
    QCOMPARE(m_Host->m_Shown, std::vector<CItemFolder*>{m_C}); // the first in row order
    QCOMPARE(m_Set.GetCount(), 3);                             // and then as OK
}

void TestBookmark::listSortAndSizeRemembered() {
    for (CItemFolder* f : {m_A, m_C, m_D})
        m_Set.Toggle(f);
    QSize templateSize;
    RunList([&templateSize](CBookListDlg* dlg) {
        templateSize = dlg->minimumSize();
        QVERIFY(templateSize.width() > 200 && templateSize.height() > 200);
        QHeaderView* header = dlg->List()->header();
        // Twice gives the first order back.
        emit header->sectionClicked(0);
        QCOMPARE(Rows(dlg->List()), (QStringList{"/r/D", "/r/C", "/r/A"}));
        emit header->sectionClicked(0);
        QCOMPARE(Rows(dlg->List()), (QStringList{"/r/A", "/r/C", "/r/D"}));
        emit header->sectionClicked(0);
        dlg->resize(templateSize + QSize(150, 90));
        testshot::SaveShot(dlg, QStringLiteral("book_list"));
        dlg->reject();
    });
    QCOMPARE(m_Ini->m_BookListDlgSortAsc, 0);
    QCOMPARE(m_Ini->m_BookListDlgWidth, templateSize.width() + 150);
    QCOMPARE(m_Ini->m_BookListDlgHeight, templateSize.height() + 90);
    // It reopens so, descending; a saved size below the template's is not taken.
    RunList([&templateSize](CBookListDlg* dlg) {
        QCOMPARE(dlg->size(), templateSize + QSize(150, 90));
        QCOMPARE(Rows(dlg->List()), (QStringList{"/r/D", "/r/C", "/r/A"}));
        dlg->reject();
    });
    m_Ini->m_BookListDlgWidth = 10;
    m_Ini->m_BookListDlgHeight = 10;
    RunList([&templateSize](CBookListDlg* dlg) {
        QCOMPARE(dlg->size(), templateSize);
        dlg->reject();
    });
}

QTEST_MAIN(TestBookmark)
#include "tst_Bookmark.moc"
