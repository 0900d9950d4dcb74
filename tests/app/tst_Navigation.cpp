// Navigation in the main window over a real analysed folder: a typed path in
// the address bar opens its folder (case as typed, a trailing "/" ignored,
// another case refused), the filter box applied on Enter and put back when
// left unconfirmed, the text fields keeping their editing keys, bookmarks by
// their keys (path order, wrapping, bold, forgotten with the filter) and
// their list, the Tab and Shift+Tab cycle, the four bar toggles (hidden,
// shown, remembered in [Bar]), the toolbar row, and the info bar's figures of
// the analysis (a picture with a filter applied when VELMORAK_SHOTS is set).
#include "app/FolderStatusBar.h"
#include "app/MainFrame.h"
#include "compare/CompareItemRoot.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "res/CommandIds.h"
#include "res/ToolBars.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TreeBuilder.h"
#include "views/AddressDlgBar.h"
#include "views/BookListDlg.h"
#include "views/DirTreeModel.h"
#include "views/DirTreeView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using listfixture::Folder;

namespace {

void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

bool IsBold(const CDirTreeView* tree, const CItemFolder* folder) {
    return tree->Model()->IsFolderBold(folder) &&
           qvariant_cast<QFont>(tree->Model()->GetIndex(tree->GetFolderItem(folder)).data(Qt::FontRole))
               .bold();
}

// Every text a user can see in the window and its menus.
QStringList VisibleTexts(QWidget* window) {
    QStringList texts;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisibleTo(window))
            texts << l->text();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        texts << b->text() << b->toolTip();
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        texts << e->text() << e->placeholderText();
    for (QComboBox* c : window->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    for (QMenu* m : window->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            texts << a->text();
    for (QAction* a : window->findChildren<QAction*>())
        texts << a->toolTip();
    return texts;
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedPathOpensTheFolder();
    void filterAppliedOnEnterAndPutBackOnLeaving();
    void textFieldsKeepTheirKeys();
    void bookmarksByTheirKeys();
    void bookmarkList();
    void focusCycle();
    void barToggles_data();
    void barToggles();
    void barsRemembered();
    void toolbarRow();
    void infoBarFigures();
    void infoPanesFullyShown_data();
    void infoPanesFullyShown();
    void windowAfterAnAnalysis();

private:
    void Analyze();
    CItemFolder* Top() const { return m_Frame->m_Root->m_RootFolder; }
    CDirTreeView* Tree() const { return m_Frame->TreeView(); }
    CAddressDlgBar* Bar() const { return m_Frame->AddressDlgBar(); }
    QLineEdit* AddressEdit() const { return Bar()->AddressBox()->lineEdit(); }
    void Type(QLineEdit* edit, const QString& text);
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QString InfoPane(unsigned id) const;

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
};

void TestNavigation::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestNavigation::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    m_Path = m_Dir->path() + QStringLiteral("/解析対象");
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), 3000);
    WriteFile(m_Path + QStringLiteral("/写真/2024/c.jpg"), 5000);
    WriteFile(m_Path + QStringLiteral("/docs/d.log"), 700);
    WriteFile(m_Path + QStringLiteral("/Docs/e.txt"), 200);
    WriteFile(m_Path + QStringLiteral("/deep/x/y/z/f.txt"), 100);
    m_Ini = mainframe::MakeSettings();
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(1100, 700),
                                     m_App, m_Frame, true));
}

void TestNavigation::cleanup() {
    if (m_Frame)
        m_Frame->m_CompareRoot = nullptr; // only ever borrowed here
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

void TestNavigation::Analyze() {
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 60000);
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    QCoreApplication::processEvents(); // the commands' states after the change
}

void TestNavigation::Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    edit->insert(text); // the paths hold Japanese, which the key simulation cannot type
}

// A key pressed where the focus is, as the user presses it.
void TestNavigation::Key(int key, Qt::KeyboardModifiers modifiers) {
    QCoreApplication::processEvents(); // the commands' states as the user would find them
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_Frame;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

QString TestNavigation::InfoPane(unsigned id) const {
    CFolderStatusBar* bar = id <= 111 ? m_Frame->InfoBar() : m_Frame->CompareInfoBar();
    return bar->GetPaneText(bar->CommandToIndex(id));
}

void TestNavigation::typedPathOpensTheFolder() {
    Analyze();
    QCOMPARE(AddressEdit()->text(), m_Path);
    // A folder three levels below one never opened: the tree opens the way
    // down to it, and the history gets the one folder the user went to.
    QCOMPARE(Tree()->m_History->GetEntries().size(), size_t(1)); // top
    const QString zPath = m_Path + QStringLiteral("/deep/x/y/z");
    Type(AddressEdit(), zPath);
    Key(Qt::Key_Return);
    CItemFolder* deep = Folder(Top(), QStringLiteral("deep"));
    CItemFolder* z =
        Folder(Folder(Folder(deep, QStringLiteral("x")), QStringLiteral("y")), QStringLiteral("z"));
    QCOMPARE(Tree()->GetSelectedFolder()->GetFullPath(), zPath);
    QCOMPARE(Tree()->GetSelectedFolder(), z);
    QCOMPARE(m_Frame->FileInfoView()->GetFolder(), z);
    QCOMPARE(AddressEdit()->text(), zPath);
    QCOMPARE(Bar()->AddressBox()->count(), 5);
    QCOMPARE(Bar()->AddressBox()->itemText(4), QStringLiteral("z"));
    QCOMPARE(Tree()->m_History->GetEntries().size(), size_t(2)); // top, z
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_BACK));
    QCOMPARE(Tree()->GetSelectedFolder(), Top());
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_FORWARD));
    QCOMPARE(Tree()->GetSelectedFolder(), z);

    // A trailing "/" is ignored.
    CItemFolder* docs = Folder(Top(), QStringLiteral("docs"));
    Type(AddressEdit(), m_Path + QStringLiteral("/docs/"));
    Key(Qt::Key_Return);
    QCOMPARE(Tree()->GetSelectedFolder(), docs);
    QCOMPARE(AddressEdit()->text(), m_Path + QStringLiteral("/docs"));
    // The case as typed: "Docs" is a folder of its own, "DOCS" none.
    Type(AddressEdit(), m_Path + QStringLiteral("/Docs"));
    Key(Qt::Key_Enter);
    QCOMPARE(Tree()->GetSelectedFolder(), Folder(Top(), QStringLiteral("Docs")));
    Type(AddressEdit(), m_Path + QStringLiteral("/DOCS"));
    Key(Qt::Key_Return);
    QCOMPARE(Tree()->GetSelectedFolder(), Folder(Top(), QStringLiteral("Docs")));
    QCOMPARE(AddressEdit()->text(), m_Path + QStringLiteral("/DOCS")); // left for mending
    // The top entry chosen from the list: the tree follows, the list shrinks to it.
    emit Bar()->AddressBox()->activated(0);
    QCOMPARE(Tree()->GetSelectedFolder(), Top());
    QCOMPARE(Bar()->AddressBox()->count(), 1);
    QCOMPARE(AddressEdit()->text(), m_Path);
    // No analysis: an empty box.
    m_Frame->ClearAnalysis();
    QCOMPARE(Bar()->AddressBox()->count(), 0);
}

void TestNavigation::filterAppliedOnEnterAndPutBackOnLeaving() {
    QLineEdit* filter = Bar()->FilterBox();
    QVERIFY(!filter->isEnabled()); // nothing to filter yet
    Analyze();
    QVERIFY(filter->isEnabled());
    Type(filter, QStringLiteral("*.jpg"));
    Key(Qt::Key_Return);
    QVERIFY(m_Frame->m_FilterRoot);
    QCOMPARE(Tree()->GetRoot(), m_Frame->m_FilterRoot);
    QCOMPARE(m_Frame->m_FilterRoot->m_RootFolder->m_FileCount.load(), 2u);
    QVERIFY(Tree()->hasFocus()); // the tree shows the result
    QCOMPARE(filter->text(), QStringLiteral("*.jpg"));
    // Typed and left without Enter: the text goes back, the filter stays.
    CItemRoot* mirror = m_Frame->m_FilterRoot;
    Type(filter, QStringLiteral("*.log"));
    Tree()->setFocus();
    QTRY_VERIFY(Tree()->hasFocus());
    QCOMPARE(filter->text(), QStringLiteral("*.jpg"));
    QCOMPARE(m_Frame->m_FilterRoot, mirror);
    // Blanks only: the whole tree again.
    Type(filter, QStringLiteral("  "));
    Key(Qt::Key_Return);
    QVERIFY(!m_Frame->m_FilterRoot);
    QCOMPARE(Tree()->GetRoot(), m_Frame->m_Root);
    QCOMPARE(filter->text(), QString());
    // A comparison disables the box; a new analysis empties it.
    Type(filter, QStringLiteral("*.txt"));
    Key(Qt::Key_Return);
    QVERIFY(m_Frame->m_FilterRoot);
    m_Frame->SetMode(MODE_COMPARE_ANALYZED);
    QVERIFY(!filter->isEnabled());
    m_Frame->SetMode(MODE_ANALYZED);
    QVERIFY(filter->isEnabled());
    Analyze();
    QCOMPARE(filter->text(), QString());
    QVERIFY(!m_Frame->m_FilterRoot);
}

void TestNavigation::textFieldsKeepTheirKeys() {
    Analyze();
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    Tree()->SelectFolder(photos);
    // Backspace edits the text instead of going up a level; Delete deletes
    // a character, never the folder; Ctrl+A selects the text.
    for (QLineEdit* edit : {Bar()->FilterBox(), AddressEdit()}) {
        Type(edit, QStringLiteral("abc"));
        Key(Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        QCOMPARE(Tree()->GetSelectedFolder(), photos);
        Key(Qt::Key_Home);
        Key(Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("b"));
        QVERIFY(!QApplication::activeModalWidget());
        Key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("b"));
    }
    QCOMPARE(Tree()->GetSelectedFolder(), photos);
    QVERIFY(QDir(m_Path + QStringLiteral("/写真")).exists());
}

void TestNavigation::bookmarksByTheirKeys() {
    CCommandRouter* router = m_Frame->Router();
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_BOOKMARK_TOGGLE)); // nothing shown
    Analyze();
    for (unsigned id :
         {ID_EDIT_BOOKMARK_NEXT, ID_EDIT_BOOKMARK_PREV, ID_EDIT_BOOKMARK_LIST, ID_EDIT_BOOKMARK_CLEAR})
        QVERIFY(!router->IsCommandEnabled(id));
    QVERIFY(router->IsCommandEnabled(ID_EDIT_BOOKMARK_TOGGLE));
    CItemFolder* deep = Folder(Top(), QStringLiteral("deep"));
    CItemFolder* x = Folder(deep, QStringLiteral("x"));
    CItemFolder* docs = Folder(Top(), QStringLiteral("docs"));
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    // Ctrl+F2 on deep/x and on 写真, in the tree; the selection then on docs.
    Tree()->setFocus();
    QTRY_VERIFY(Tree()->hasFocus());
    for (CItemFolder* f : {photos, x}) {
        Tree()->SelectFolder(f);
        Key(Qt::Key_F2, Qt::ControlModifier);
    }
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 2);
    QVERIFY(IsBold(Tree(), x));
    QVERIFY(IsBold(Tree(), photos));
    QVERIFY(!IsBold(Tree(), docs));
    Tree()->SelectFolder(docs);
    const size_t entries = Tree()->m_History->GetEntries().size();
    // F2: the next path after docs, then round: 写真, deep/x, 写真.
    Key(Qt::Key_F2);
    QCOMPARE(Tree()->GetSelectedFolder(), photos);
    Key(Qt::Key_F2);
    QCOMPARE(Tree()->GetSelectedFolder(), x);
    Key(Qt::Key_F2);
    QCOMPARE(Tree()->GetSelectedFolder(), photos);
    // The jumps are ordinary selections: in the history, with the lists following.
    QCOMPARE(Tree()->m_History->GetEntries().size(), entries + 3);
    QCOMPARE(m_Frame->FileInfoView()->GetFolder(), photos);
    QCOMPARE(AddressEdit()->text(), photos->GetFullPath());
    // Shift+F2 from docs: back round to deep/x... the last one before docs.
    Tree()->SelectFolder(docs);
    Key(Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(Tree()->GetSelectedFolder(), x);
    Key(Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(Tree()->GetSelectedFolder(), photos);
    // Ctrl+F2 on a bookmarked folder removes it.
    Key(Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 1);
    QVERIFY(!IsBold(Tree(), photos));
    // The name filter shows another tree: no bookmarks, nothing to jump to.
    const QString pattern = QStringLiteral("*.txt");
    SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&pattern));
    QCoreApplication::processEvents();
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 0);
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_BOOKMARK_NEXT));
    // Set again and cleared with Ctrl+Shift+F2.
    Tree()->setFocus();
    Key(Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 1);
    Key(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 0);
    // A new analysis leaves none either.
    Key(Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 1);
    Analyze();
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 0);
}

void TestNavigation::bookmarkList() {
    Analyze();
    CItemFolder* docs = Folder(Top(), QStringLiteral("docs"));
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    for (CItemFolder* f : {photos, docs})
        m_Frame->m_BookMark.Toggle(f);
    Tree()->SelectFolder(Top());
    // Alt+F2 opens it; "開く" on 写真 selects it in the tree.
    bool found = false;
    QStringList rows;
    dialogdriver::WhenModal<CBookListDlg>(
        [&rows](CBookListDlg* dlg) {
            for (int r = 0; r < dlg->List()->topLevelItemCount(); ++r)
                rows << dlg->List()->topLevelItem(r)->text(0);
            dlg->List()->topLevelItem(1)->setSelected(true);
            FindControl<QPushButton>(dlg, CBookListDlg::IDC_OPEN)->click();
        },
        &found);
    Tree()->setFocus();
    m_Frame->Router()->RequestUpdate(); // the bookmarks were set behind the commands' back
    Key(Qt::Key_F2, Qt::AltModifier);
    QTRY_VERIFY(found);
    QCOMPARE(rows, (QStringList{docs->GetFullPath(), photos->GetFullPath()}));
    QCOMPARE(Tree()->GetSelectedFolder(), photos);
    QCOMPARE(m_Frame->m_BookMark.GetCount(), 2);
}

void TestNavigation::focusCycle() {
    Analyze();
    QWidget* tree = Tree();
    QWidget* dirs = m_Frame->DirInfoView();
    QWidget* files = m_Frame->FileInfoView();
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    // Tab: tree -> folder list -> file list -> address box -> filter box -> tree.
    const std::vector<QWidget*> forward = {dirs, files, AddressEdit(), Bar()->FilterBox(), tree};
    for (QWidget* next : forward) {
        Key(Qt::Key_Tab);
        QVERIFY2(next->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
    }
    QCOMPARE(m_Frame->Router()->GetActiveView(), tree);
    // Shift+Tab the other way round.
    const std::vector<QWidget*> backward = {Bar()->FilterBox(), AddressEdit(), files, dirs, tree};
    for (QWidget* next : backward) {
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(next->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
    }
    // Without the address bar the cycle closes over the three panes.
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_ADDRESS_BAR));
    files->setFocus();
    Key(Qt::Key_Tab);
    QVERIFY(tree->hasFocus());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(files->hasFocus());
}

void TestNavigation::barToggles_data() {
    QTest::addColumn<unsigned>("id");
    QTest::newRow("toolbar") << unsigned(ID_VIEW_TOOLBAR);
    QTest::newRow("address bar") << unsigned(ID_VIEW_ADDRESS_BAR);
    QTest::newRow("status bar") << unsigned(ID_VIEW_STATUS_BAR);
    QTest::newRow("info bar") << unsigned(ID_VIEW_INFO_BAR);
}

void TestNavigation::barToggles() {
    QFETCH(unsigned, id);
    struct Bar {
        QWidget* widget;
        int* setting;
    };
    const Bar bar = id == ID_VIEW_TOOLBAR       ? Bar{m_Frame->ToolBar(), &m_Ini->m_Tool}
                    : id == ID_VIEW_ADDRESS_BAR ? Bar{m_Frame->AddressBar(), &m_Ini->m_Address}
                    : id == ID_VIEW_STATUS_BAR  ? Bar{m_Frame->StatusBar(), &m_Ini->m_Status}
                                                : Bar{m_Frame->InfoBar(), &m_Ini->m_StatusFolder};
    CCommandRouter* router = m_Frame->Router();
    QAction* action = router->Action(id);
    router->UpdateCommandUI(id, action);
    QVERIFY(bar.widget->isVisible());
    QVERIFY(action->isChecked());
    const int clientHeight = m_Frame->centralWidget()->height();
    QVERIFY(router->Execute(id));
    router->UpdateCommandUI(id, action);
    QVERIFY(!bar.widget->isVisible());
    QVERIFY(!action->isChecked());
    QCOMPARE(*bar.setting, 0);
    // The room goes to the rest of the window (the views or the bars).
    QTRY_VERIFY(m_Frame->centralWidget()->height() != clientHeight || id == ID_VIEW_STATUS_BAR ||
                id == ID_VIEW_INFO_BAR);
    QVERIFY(router->Execute(id));
    router->UpdateCommandUI(id, action);
    QVERIFY(bar.widget->isVisible());
    QVERIFY(action->isChecked());
    QCOMPARE(*bar.setting, 1);
    // The info bar takes the compare info bar with it in a comparison, and
    // leaves it hidden back on the normal side.
    if (id == ID_VIEW_INFO_BAR) {
        m_Frame->SetMode(MODE_COMPARE_ANALYZED);
        QVERIFY(m_Frame->CompareInfoBar()->isVisible());
        QVERIFY(router->Execute(id));
        QVERIFY(!m_Frame->CompareInfoBar()->isVisible());
        QVERIFY(router->Execute(id));
        QVERIFY(m_Frame->CompareInfoBar()->isVisible());
        m_Frame->SetMode(MODE_NONE);
        QVERIFY(!m_Frame->CompareInfoBar()->isVisible());
        QVERIFY(m_Frame->InfoBar()->isVisible());
    }
}

void TestNavigation::barsRemembered() {
    CCommandRouter* router = m_Frame->Router();
    for (unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_ADDRESS_BAR, ID_VIEW_STATUS_BAR, ID_VIEW_INFO_BAR})
        QVERIFY(router->Execute(id));
    QVERIFY(m_Frame->close()); // what closing the window stores
    QCOMPARE(m_Ini->m_Tool, 0);
    QCOMPARE(m_Ini->m_Address, 0);
    QCOMPARE(m_Ini->m_Status, 0);
    QCOMPARE(m_Ini->m_StatusFolder, 0);
    // Through the settings file's text and into a new window.
    auto read = std::make_unique<CIniData>(nullptr);
    QVERIFY(read->LoadFromBytes(m_Ini->SaveToBytes()));
    QCOMPARE(read->m_Tool, 0);
    QCOMPARE(read->m_StatusFolder, 0);
    delete m_Frame;
    m_Frame = new CMainFrame(read.get());
    m_Frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
    QVERIFY(!m_Frame->ToolBar()->isVisible());
    QVERIFY(!m_Frame->AddressBar()->isVisible());
    QVERIFY(!m_Frame->StatusBar()->isVisible());
    QVERIFY(!m_Frame->InfoBar()->isVisible());
    // The menu shows them unchecked; one shown again is checked.
    m_Frame->Router()->UpdateActions();
    QVERIFY(!m_Frame->Router()->Action(ID_VIEW_TOOLBAR)->isChecked());
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_TOOLBAR));
    m_Frame->Router()->UpdateActions();
    QVERIFY(m_Frame->Router()->Action(ID_VIEW_TOOLBAR)->isChecked());
    delete m_Frame;
    m_Frame = nullptr;
}

void TestNavigation::toolbarRow() {
    QToolBar* bar = m_Frame->ToolBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->height() > 0);
    std::vector<unsigned> ids;
    for (QAction* a : bar->actions())
        ids.push_back(a->isSeparator() ? 0 : CCommandRouter::CommandId(a));
    const CToolBarRes& main = ToolBarRes(ToolBarKind::Main);
    QCOMPARE(ids, std::vector<unsigned>(main.defaults.begin(), main.defaults.end()));
    QCOMPARE(ids.size(), size_t(20));
    CCommandRouter* router = m_Frame->Router();
    router->UpdateActions();
    // Enabled as the menus are: without an analysis its windows and its save are off.
    QVERIFY(router->Action(ID_FILE_OPEN)->isEnabled());
    QVERIFY(router->Action(ID_APP_ABOUT)->isEnabled());
    QVERIFY(!router->Action(ID_VIEW_EXT_INFO)->isEnabled());
    QVERIFY(!router->Action(ID_FILE_SAVE_RESULT)->isEnabled());
    auto* open = qobject_cast<QToolButton*>(bar->widgetForAction(router->Action(ID_FILE_OPEN)));
    QVERIFY(open && !open->icon().isNull());
    QCOMPARE(open->toolTip(), QStringLiteral("ドライブ解析"));
    // The size unit and graph base buttons drop down their choices.
    auto* unit = qobject_cast<QToolButton*>(bar->widgetForAction(router->Action(ID_VIEW_SIZE_UNIT)));
    QVERIFY(unit && unit->menu());
    QCOMPARE(unit->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(unit->menu()->actions().size(), 6);
    auto* base = qobject_cast<QToolButton*>(bar->widgetForAction(router->Action(ID_VIEW_GRAPH_BASE)));
    QVERIFY(base && base->menu());
    QCOMPARE(base->menu()->actions().size(), 4);
    Analyze();
    router->UpdateActions();
    QVERIFY(router->Action(ID_FILE_SAVE_RESULT)->isEnabled());
}

void TestNavigation::infoBarFigures() {
    // Nothing loaded: the title alone, the other panes take no room.
    QCOMPARE(InfoPane(107), QStringLiteral("解析時情報"));
    CFolderStatusBar* info = m_Frame->InfoBar();
    for (unsigned id = 108; id <= 111; ++id) {
        QCOMPARE(InfoPane(id), QString());
        QVERIFY(!info->Pane(info->CommandToIndex(id))->isVisible());
    }
    testshot::SaveShot(m_Frame, QStringLiteral("main_frame_empty"));
    Analyze();
    const CItemRoot* root = m_Frame->m_Root;
    const int grouping = m_Ini->m_FigureEnd;
    QCOMPARE(InfoPane(107), QStringLiteral("解析時情報"));
    QCOMPARE(InfoPane(108), FormatSizeWithUnit(SIZEDISP_AUTO, grouping, root->m_DiskTotal));
    QCOMPARE(InfoPane(109), FormatSizeWithUnit(SIZEDISP_AUTO, grouping, root->m_DiskUsed));
    QCOMPARE(InfoPane(110), QStringLiteral("6"));
    QCOMPARE(InfoPane(111), FormatSizeWithUnit(SIZEDISP_AUTO, grouping, 10000));
    QVERIFY(info->Pane(info->CommandToIndex(111))->isVisible());
    // The unit of the lists.
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_SIZE_BYTE));
    QCoreApplication::processEvents();
    QCOMPARE(InfoPane(111), QStringLiteral("10,000 Bytes"));
    // A filter shows a part of the tree; the bar keeps the real analysis.
    const QString pattern = QStringLiteral("*.jpg");
    SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&pattern));
    QCoreApplication::processEvents();
    QCOMPARE(InfoPane(110), QStringLiteral("6"));
    QCOMPARE(InfoPane(111), QStringLiteral("10,000 Bytes"));

    // A comparison: the saved side above, the current side in the compare bar.
    CItemRoot saved("/saved");
    saved.m_DiskTotal = 2048;
    saved.m_DiskUsed = 1024;
    testtree::AddFile(saved.m_RootFolder, "old.txt", 512);
    CCompareItemRoot comparison(m_Frame->m_Root->m_RootFolder, saved.m_RootFolder);
    m_Frame->m_CompareRoot = &comparison;
    m_Frame->SetMode(MODE_COMPARE_ANALYZED);
    QCoreApplication::processEvents();
    QCOMPARE(InfoPane(107), QStringLiteral("比較先の解析時情報"));
    QCOMPARE(InfoPane(108), QStringLiteral("2,048 Bytes"));
    QCOMPARE(InfoPane(109), QStringLiteral("1,024 Bytes"));
    QCOMPARE(InfoPane(110), QStringLiteral("1"));
    QCOMPARE(InfoPane(111), QStringLiteral("512 Bytes"));
    QCOMPARE(InfoPane(112), QStringLiteral("比較元の解析時情報"));
    QCOMPARE(InfoPane(115), QStringLiteral("6"));
    QCOMPARE(InfoPane(116), QStringLiteral("10,000 Bytes"));
    m_Frame->SetMode(MODE_ANALYZED);
    m_Frame->m_CompareRoot = nullptr;
    QCoreApplication::processEvents();
    QCOMPARE(InfoPane(107), QStringLiteral("解析時情報"));
    QCOMPARE(InfoPane(112), QString());
    // Back to nothing.
    m_Frame->ClearAnalysis();
    QCoreApplication::processEvents();
    QCOMPARE(InfoPane(111), QString());
}

void TestNavigation::infoPanesFullyShown_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("1000") << 1000;
    QTest::newRow("1200") << 1200;
    QTest::newRow("1600") << 1600;
}

void TestNavigation::infoPanesFullyShown() {
    QFETCH(int, width);
    Analyze();
    m_Frame->resize(width, 700);
    QTRY_COMPARE(m_Frame->width(), width);
    QCoreApplication::processEvents();
    CFolderStatusBar* info = m_Frame->InfoBar();
    for (int i = 1; i < info->GetCount(); ++i) {
        QLabel* pane = info->Pane(i);
        const QString text = pane->text();
        QVERIFY(!text.isEmpty());
        QVERIFY2(pane->isVisible(), qPrintable(text));
        // As wide as its text and inside the bar.
        QVERIFY2(pane->contentsRect().width() >= pane->fontMetrics().horizontalAdvance(text),
                 qPrintable(text));
        QVERIFY2(pane->geometry().right() <= info->width(), qPrintable(text));
    }
}

void TestNavigation::windowAfterAnAnalysis() {
    Analyze();
    // A filter applied, a folder shown, a bookmark and a file selected.
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    Tree()->SelectFolder(photos);
    Type(Bar()->FilterBox(), QStringLiteral("*.jpg"));
    Key(Qt::Key_Return);
    CItemFolder* shown = Folder(m_Frame->m_FilterRoot->m_RootFolder, QStringLiteral("写真"));
    Tree()->SelectFolder(shown);
    m_Frame->m_BookMark.Toggle(shown);
    listfixture::SelectRows(m_Frame->FileInfoView(), {0}, 0);
    QCoreApplication::processEvents();
    // The selection panes say what the file list has selected.
    QCOMPARE(m_Frame->GetPaneText(138), QStringLiteral("1"));
    QCOMPARE(m_Frame->GetPaneText(139), FormatSizeWithUnit(SIZEDISP_AUTO, m_Ini->m_FigureEnd, 3000));
    QCOMPARE(InfoPane(110), QStringLiteral("6"));
    // No placeholder anywhere, and no empty bar row.
    const QStringList texts = VisibleTexts(m_Frame);
    for (const QString& t : texts)
        QVERIFY2(!t.contains(QStringLiteral("ダミー")), qPrintable(t));
    QVERIFY(!m_Frame->ToolBar()->actions().isEmpty());
    QVERIFY(m_Frame->AddressBar()->isVisible() && Bar()->AddressBox()->count() == 2);
    testshot::SaveShot(m_Frame, QStringLiteral("main_frame_navigation"), 300);
}

QTEST_MAIN(TestNavigation)
#include "tst_Navigation.moc"
