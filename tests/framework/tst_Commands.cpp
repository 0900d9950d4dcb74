// Commands: routing to the active view, the frame and the application; the
// update-UI handlers that enable and check items when a menu opens and after
// focus changes, also while the menu bar holds the focus for the keyboard;
// the menus, their key hints and accelerators built from res/; the file menu
// opened from the menu bar (a picture of it when VELMORAK_SHOTS is set).
#include "framework/CmdTarget.h"
#include "framework/CommandRouter.h"
#include "res/Accelerators.h"
#include "res/CommandIds.h"
#include "res/Commands.h"
#include "res/Menus.h"
#include "res/StringTable.h"
#include "res/ToolBars.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>

namespace {

// Who ran which command, in order.
QStringList g_Log;

class View : public QWidget, public CCmdTarget {
public:
    View(const QString& name, QWidget* parent) : QWidget(parent), m_Name(name) {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(50, 50);
    }
    void OnCopy() { g_Log << m_Name + QStringLiteral(":copy"); }
    QString m_Name;
};

class Frame : public QMainWindow, public CCmdTarget {
public:
    Frame() {
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        tree = new View(QStringLiteral("tree"), central);
        list = new View(QStringLiteral("list"), central);
        edit = new QLineEdit(central);
        layout->addWidget(edit);
        layout->addWidget(tree);
        layout->addWidget(list);
        setCentralWidget(central);

        router = new CCommandRouter(this, this, IDR_MAINFRAME);
        router->AddView(tree, tree);
        router->AddView(list, list);

        // The tree copies only while it has the focus, like the real views.
        tree->MapCommand(ID_EDIT_COPY, tree, &View::OnCopy);
        tree->MapUpdateUI(ID_EDIT_COPY, ID_EDIT_COPY,
                          [this](CCmdUI* ui) { ui->Enable(CCommandRouter::HasCommandFocus(tree)); });
        tree->MapCommand(ID_EDIT_BOOKMARK_TOGGLE, ID_EDIT_BOOKMARK_TOGGLE,
                         [](unsigned) { g_Log << QStringLiteral("tree:bookmark"); });
        MapCommand(ID_EDIT_COPY, ID_EDIT_COPY, [](unsigned) { g_Log << QStringLiteral("frame:copy"); });
        MapCommand(ID_FILE_SAVE_RESULT, ID_FILE_SAVE_RESULT,
                   [](unsigned) { g_Log << QStringLiteral("frame:save"); });
        MapUpdateUI(ID_FILE_SAVE_RESULT, ID_FILE_SAVE_RESULT, [this](CCmdUI* ui) { ui->Enable(mode == 1); });
        MapCommandRange(ID_VIEW_SIZE_AUTO, ID_VIEW_SIZE_TB, this, &Frame::OnSizeUnit);
        MapUpdateUIRange(ID_VIEW_SIZE_AUTO, ID_VIEW_SIZE_TB, this, &Frame::OnUpdateSizeUnit);
    }

    void OnSizeUnit(unsigned id) {
        sizeDisp = static_cast<int>(id - ID_VIEW_SIZE_AUTO);
        g_Log << QStringLiteral("frame:size%1").arg(sizeDisp);
    }
    void OnUpdateSizeUnit(CCmdUI* ui) { ui->SetCheck(ui->m_nID == ID_VIEW_SIZE_AUTO + unsigned(sizeDisp)); }

    CCommandRouter* router;
    View* tree;
    View* list;
    QLineEdit* edit;
    int mode = 0;
    int sizeDisp = 0;
};

class App : public CCmdTarget {
public:
    App() {
        MapCommand(ID_APP_ABOUT, ID_APP_ABOUT, [](unsigned) { g_Log << QStringLiteral("app:about"); });
        MapCommand(ID_FILE_SAVE_RESULT, ID_FILE_SAVE_RESULT,
                   [](unsigned) { g_Log << QStringLiteral("app:save"); });
    }
};

QMenu* TopMenu(QMenuBar* bar, int index) {
    return bar->actions().at(index)->menu();
}

// Every command item of a menu tree, with the submenus' items.
void CollectItems(const QMenu* menu, QList<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            CollectItems(a->menu(), out);
        else if (!a->isSeparator())
            out << a;
    }
}

void CollectIds(const CMenuItemRes& popup, QList<unsigned>& out) {
    for (const CMenuItemRes& item : popup.items) {
        if (item.kind == CMenuItemRes::Popup)
            CollectIds(item, out);
        else if (item.kind == CMenuItemRes::Command)
            out << item.id;
    }
}

QStringList Titles(const CMenuItemRes& menu) {
    QStringList titles;
    for (const CMenuItemRes& item : menu.items)
        titles << item.text;
    return titles;
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { g_Log.clear(); }
    void routesToActiveViewThenFrameThenApplication();
    void updateHandlersRunWhenMenuOpensAndAfterFocusChanges();
    void disabledCommandDoesNotRun();
    void menuBarKeepsTheFocusForTheViewItTookItFrom();
    void contextMenuRoutesChosenItem();
    void aClosedContextMenuLeavesTheMenuBarNamed();
    void menuResourcesAreWellFormed();
    void mainMenusHaveTheirTitlesAndEveryCommand();
    void menuItemsHaveTextsPromptsAndNoDuplicates();
    void acceleratorsResolveToTheirCommands();
    void keyHintsReadAsTheMenusWriteThem();
    void fileMenuOpensFromTheMenuBar();
};

void TestCommands::routesToActiveViewThenFrameThenApplication() {
    App app;
    CCommandRouter::SetApplicationTarget(&app);
    Frame f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    struct Case {
        View* focus;
        unsigned id;
        bool ran;
        QString by;
    };
    f.mode = 1;
    const Case cases[] = {
        {f.tree, ID_EDIT_COPY, true, "tree:copy"},         // the view's own handler
        {f.list, ID_EDIT_COPY, true, "frame:copy"},        // the list has none: the frame's
        {f.list, ID_FILE_SAVE_RESULT, true, "frame:save"}, // the frame before the application
        {f.tree, ID_APP_ABOUT, true, "app:about"},         // only the application has it
        {f.tree, ID_TOOL_OPTIONS, false, ""},              // nobody has it
    };
    for (const Case& c : cases) {
        g_Log.clear();
        c.focus->setFocus();
        QTRY_COMPARE(f.router->GetActiveView(), static_cast<QWidget*>(c.focus));
        QCOMPARE(f.router->Execute(c.id), c.ran);
        QCOMPARE(g_Log, c.ran ? QStringList{c.by} : QStringList{});
    }

    // The active view stays active while the focus is in a non-view widget.
    f.tree->setFocus();
    QTRY_COMPARE(f.router->GetActiveView(), static_cast<QWidget*>(f.tree));
    f.edit->setFocus();
    QTRY_VERIFY(f.edit->hasFocus());
    QCOMPARE(f.router->GetActiveView(), static_cast<QWidget*>(f.tree));
    g_Log.clear();
    f.router->Action(ID_EDIT_BOOKMARK_TOGGLE)->trigger();
    QCOMPARE(g_Log, QStringList{"tree:bookmark"});

    // A key of the frame's accelerator table runs its command on the active view.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.tree->setFocus();
    QTRY_VERIFY(f.tree->hasFocus());
    f.router->UpdateActions();
    g_Log.clear();
    QTest::keyClick(f.tree, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(g_Log, QStringList{"tree:copy"});

    CCommandRouter::SetApplicationTarget(nullptr);
}

void TestCommands::updateHandlersRunWhenMenuOpensAndAfterFocusChanges() {
    Frame f;
    QVERIFY(f.router->LoadMenuBar(f.menuBar(), IDR_MAINFRAME));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.sizeDisp = 2; // KB

    // The size units live in 表示 > サイズ表示; opening it runs the handlers.
    QMenu* view = TopMenu(f.menuBar(), 2);
    QMenu* units = nullptr;
    for (QAction* a : view->actions())
        if (a->menu() && a->text() == QStringLiteral("サイズ表示"))
            units = a->menu();
    QVERIFY(units);
    emit units->aboutToShow();
    for (unsigned id = ID_VIEW_SIZE_AUTO; id <= ID_VIEW_SIZE_TB; ++id) {
        QAction* a = f.router->FindAction(id);
        QVERIFY(a && a->isEnabled());
        QCOMPARE(a->isChecked(), id == ID_VIEW_SIZE_KB);
    }
    // Choosing another unit runs it, and the marks follow at the next opening.
    f.router->Action(ID_VIEW_SIZE_MB)->trigger();
    QCOMPARE(f.sizeDisp, 3);
    emit units->aboutToShow();
    QVERIFY(f.router->Action(ID_VIEW_SIZE_MB)->isChecked());
    QVERIFY(!f.router->Action(ID_VIEW_SIZE_KB)->isChecked());

    // 編集: copy is enabled only while the tree has the focus; a command that no
    // target handles is greyed.
    QMenu* edit = TopMenu(f.menuBar(), 1);
    f.list->setFocus();
    QTRY_VERIFY(f.list->hasFocus());
    emit edit->aboutToShow();
    QVERIFY(f.router->Action(ID_EDIT_COPY)->isEnabled()); // the frame copies for the list
    QVERIFY(!f.router->Action(ID_EDIT_DELETE)->isEnabled());
    f.tree->setFocus();
    QTRY_VERIFY(f.tree->hasFocus());
    emit edit->aboutToShow();
    QVERIFY(f.router->Action(ID_EDIT_COPY)->isEnabled());

    // A focus change updates every action without a menu opening.
    f.edit->setFocus();
    QTRY_VERIFY(!f.router->Action(ID_EDIT_COPY)->isEnabled()); // the tree lost the focus
}

void TestCommands::menuBarKeepsTheFocusForTheViewItTookItFrom() {
    Frame f;
    QVERIFY(f.router->LoadMenuBar(f.menuBar(), IDR_MAINFRAME));
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QMenu* edit = TopMenu(f.menuBar(), 1);
    for (const Qt::Key key : {Qt::Key_Alt, Qt::Key_F10}) {
        f.activateWindow(); // offscreen, a closed drop-down may have taken the activation along
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.tree->setFocus();
        QTRY_VERIFY(f.tree->hasFocus());
        QTest::keyClick(f.tree, key, key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
        QTRY_VERIFY(f.menuBar()->hasFocus()); // keyboard mode
        QVERIFY(CCommandRouter::HasCommandFocus(f.tree));
        QVERIFY(!CCommandRouter::HasCommandFocus(f.list));
        QTest::qWait(20); // the update the change of focus asked for
        QVERIFY(f.router->Action(ID_EDIT_COPY)->isEnabled());
        QTest::keyClick(f.menuBar(), Qt::Key_E); // the mnemonic opens 編集
        QTRY_VERIFY(edit->isVisible());
        QVERIFY(f.router->IsCommandEnabled(ID_EDIT_COPY));
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        if (f.menuBar()->hasFocus())
            QTest::keyClick(f.menuBar(), Qt::Key_Escape); // leaves the bar
    }
    // Anywhere else the remembered view no longer counts.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.edit->setFocus();
    QTRY_VERIFY(f.edit->hasFocus());
    QVERIFY(!CCommandRouter::HasCommandFocus(f.tree));
    QTest::keyClick(f.edit, Qt::Key_Alt, Qt::AltModifier);
    QTRY_VERIFY(f.menuBar()->hasFocus());
    QVERIFY(!CCommandRouter::HasCommandFocus(f.tree));
    QTest::keyClick(f.menuBar(), Qt::Key_Escape);
}

void TestCommands::disabledCommandDoesNotRun() {
    Frame f;
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.tree->setFocus();
    QTRY_VERIFY(f.tree->hasFocus());

    f.mode = 0; // nothing to save
    QVERIFY(!f.router->IsCommandEnabled(ID_FILE_SAVE_RESULT));
    QVERIFY(!f.router->Execute(ID_FILE_SAVE_RESULT));
    f.router->UpdateActions();
    QVERIFY(!f.router->Action(ID_FILE_SAVE_RESULT)->isEnabled());
    QTest::keyClick(f.tree, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(g_Log.isEmpty());

    // The state is asked again at the key: a stale enabled action still refuses.
    f.mode = 1;
    f.router->UpdateActions();
    QVERIFY(f.router->Action(ID_FILE_SAVE_RESULT)->isEnabled());
    f.mode = 0;
    QTest::keyClick(f.tree, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(g_Log.isEmpty());
    f.mode = 1;
    QTest::keyClick(f.tree, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(g_Log, QStringList{"frame:save"});
}

void TestCommands::contextMenuRoutesChosenItem() {
    Frame f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tree->setFocus();
    QTRY_COMPARE(f.router->GetActiveView(), static_cast<QWidget*>(f.tree));

    unsigned defaultId = 0;
    bool bookmarkEnabled = false;
    QString bookmarkPrompt;
    dialogdriver::WhenPopupMenu([&](QMenu* menu) {
        defaultId = CCommandRouter::CommandId(menu->defaultAction());
        for (QAction* a : menu->actions())
            if (CCommandRouter::CommandId(a) == ID_EDIT_BOOKMARK_TOGGLE) {
                bookmarkEnabled = a->isEnabled();
                bookmarkPrompt = a->statusTip();
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
    const unsigned chosen =
        f.router->TrackPopupMenu(IDR_POPUP_TREE, 0, f.mapToGlobal(QPoint(10, 10)), ID_EDIT_FIND);
    QCOMPARE(chosen, unsigned(ID_EDIT_BOOKMARK_TOGGLE));
    QCOMPARE(g_Log, QStringList{"tree:bookmark"});
    QCOMPARE(defaultId, unsigned(ID_EDIT_FIND));
    QVERIFY(bookmarkEnabled);
    QCOMPARE(bookmarkPrompt, CommandPrompt(ID_EDIT_BOOKMARK_TOGGLE));

    // Items made at run time (a folder tool) route their id like the others.
    QMenu menu;
    QAction* tool = f.router->InsertCommandItem(&menu, nullptr, ID_EXTTOOL_FIRST + 2, QStringLiteral("tool"));
    f.tree->MapCommand(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, [](unsigned id) {
        g_Log << QStringLiteral("tree:tool%1").arg(id - ID_EXTTOOL_FIRST);
    });
    g_Log.clear();
    tool->trigger();
    QCOMPARE(g_Log, QStringList{"tree:tool2"});
}

// A screen reader reads a menu item by the accessible description the first
// menu to show its action made; a context menu that went must not take the
// menu bar's names with it.
void TestCommands::aClosedContextMenuLeavesTheMenuBarNamed() {
    Frame f;
    QVERIFY(f.router->LoadMenuBar(f.menuBar(), IDR_MAINFRAME));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tree->setFocus();
    QTRY_COMPARE(f.router->GetActiveView(), static_cast<QWidget*>(f.tree));

    QSet<unsigned> inPopup;
    bool named = false;
    // What an assistive technology asks of the open menu and its submenus.
    std::function<void(QMenu*)> read = [&](QMenu* menu) {
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(menu);
        named = named && popup;
        for (int i = 0; popup && i < popup->childCount(); ++i) {
            QAccessibleInterface* item = popup->child(i);
            named = named && item && item->isValid();
            QAction* a = menu->actions().value(i);
            if (const unsigned id = CCommandRouter::CommandId(a))
                inPopup.insert(id);
            if (a && a->menu())
                read(a->menu());
        }
    };
    dialogdriver::WhenPopupMenu([&](QMenu* menu) {
        named = true;
        read(menu);
        menu->close();
    });
    f.router->TrackPopupMenu(IDR_POPUP_TREE, 0, f.mapToGlobal(QPoint(10, 10)));
    QVERIFY(named);
    QVERIFY(inPopup.contains(ID_FILE_PROPERTIES) && inPopup.contains(ID_EDIT_COPY_FULL_PATH));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList nameless;
    int checked = 0;
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; bar && i < bar->childCount(); ++i) {
            QAction* a = menu->actions().value(i);
            if (a && a->menu())
                check(a->menu());
            if (!inPopup.contains(CCommandRouter::CommandId(a)))
                continue;
            QAccessibleInterface* item = bar->child(i);
            ++checked;
            if (!item || !item->isValid() || item->text(QAccessible::Name).isEmpty() || a->text().isEmpty())
                nameless << CommandText(CCommandRouter::CommandId(a));
        }
    };
    for (QAction* title : f.menuBar()->actions())
        if (title->menu())
            check(title->menu());
    QVERIFY(checked >= 2);
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u' ')));
}

void TestCommands::menuResourcesAreWellFormed() {
    QCOMPARE(MenuResErrors(), QStringList());
    // Every command any menu names has its texts, and the tables are consistent.
    int count = 0;
    const CCommandRes* rows = CommandResTable(&count);
    QSet<unsigned> ids;
    for (int i = 0; i < count; ++i) {
        QVERIFY2(!QString::fromUtf8(rows[i].text).isEmpty(), CommandIdName(rows[i].id));
        QVERIFY2(!QString::fromUtf8(rows[i].prompt).isEmpty(), CommandIdName(rows[i].id));
        QVERIFY2(CommandIdName(rows[i].id), qPrintable(QString::number(rows[i].id)));
        ids.insert(rows[i].id);
    }
    for (unsigned menuId : MenuResIds()) {
        QList<unsigned> used;
        CollectIds(*LoadMenuRes(menuId), used);
        for (unsigned id : used)
            QVERIFY2(FindCommandRes(id), qPrintable(QStringLiteral("menu %1 id %2").arg(menuId).arg(id)));
    }
    QCOMPARE(CommandIdFromName("ID_FILE_OPEN"), unsigned(57601));
    QCOMPARE(LoadResString(AFX_IDS_APP_TITLE), QStringLiteral("Velmorak"));
}

void TestCommands::mainMenusHaveTheirTitlesAndEveryCommand() {
    const CMenuItemRes* normal = LoadMenuRes(IDR_MAINFRAME);
    const CMenuItemRes* compare = LoadMenuRes(IDR_MAINFRAME_COMPARE);
    QVERIFY(normal && compare);
    QCOMPARE(Titles(*normal), (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "解析(&N)",
                                           "お気に入り(&A)", "ツール(&T)", "ヘルプ(&H)"}));
    QCOMPARE(Titles(*compare), (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "比較(&C)",
                                            "お気に入り(&A)", "ツール(&T)", "ヘルプ(&H)"}));

    // Every command of the main toolbar, read from its table, can also be
    // chosen from a menu bar of the side where it is usable: a button added
    // without a menu item fails here. The two cycling buttons only have their
    // drop-downs; the compare side's own two only its menu bar.
    QList<unsigned> normalIds, compareIds;
    CollectIds(*normal, normalIds);
    CollectIds(*compare, compareIds);
    const QList<unsigned> cycling = {ID_VIEW_SIZE_UNIT, ID_VIEW_GRAPH_BASE};
    const QList<unsigned> compareOnly = {ID_FILE_SAVE_COMPARE_RESULT, ID_FILE_COMPARE_EXIT};
    const CToolBarRes& toolbar = ToolBarRes(ToolBarKind::Main);
    for (unsigned id : toolbar.table) {
        if (cycling.contains(id))
            QVERIFY2(IsToolBarDropDown(ToolBarKind::Main, id), CommandIdName(id));
        else
            QVERIFY2((compareOnly.contains(id) ? compareIds : normalIds).contains(id), CommandIdName(id));
    }
    // Likewise every button of an analysis window's toolbar is in that
    // window's menu bar, the size unit's cycling button apart. The
    // compare-find window shares the find window's buttons, but its menu bar
    // copies the path of either side instead of the one full path: left out.
    const struct {
        ToolBarKind kind;
        unsigned menu;
    } windows[] = {{ToolBarKind::Ext, IDR_EXTINFO},           {ToolBarKind::Period, IDR_PERIODINFO},
                   {ToolBarKind::Rnk, IDR_RNKINFO},           {ToolBarKind::DirRnk, IDR_DIRRNKINFO},
                   {ToolBarKind::DirEmpty, IDR_DIREMPTYINFO}, {ToolBarKind::Find, IDR_FINDINFO},
                   {ToolBarKind::Capacity, IDR_CAPACITY}};
    for (const auto& w : windows) {
        const CMenuItemRes* menu = LoadMenuRes(w.menu);
        QVERIFY(menu);
        QList<unsigned> ids;
        CollectIds(*menu, ids);
        for (unsigned id : ToolBarRes(w.kind).table)
            QVERIFY2(id == ID_VIEW_SIZE_UNIT || ids.contains(id),
                     qPrintable(QStringLiteral("%1 %2").arg(ToolBarRes(w.kind).name, CommandIdName(id))));
    }
    for (unsigned id :
         {ID_FILE_SAVE_COMPARE_RESULT, ID_FILE_COMPARE_EXIT, ID_VIEW_DIFFERENCE,
          ID_EDIT_COPY_FULL_PATH_SOURCE, ID_TOOL_EXPLORER_TARGET, ID_TOOL_COMMAND_PROMPT_SOURCE})
        QVERIFY2(compareIds.contains(id), CommandIdName(id));
    // Commands that make no sense on the compare side are not offered there.
    for (unsigned id : {ID_FILE_EXPORT_TEXT, ID_FILE_SAVE_RESULT, ID_EDIT_DELETE, ID_FILE_REANALYZE})
        QVERIFY2(!compareIds.contains(id), CommandIdName(id));
}

void TestCommands::menuItemsHaveTextsPromptsAndNoDuplicates() {
    for (unsigned menuId : {unsigned(IDR_MAINFRAME), unsigned(IDR_MAINFRAME_COMPARE)}) {
        Frame f;
        QVERIFY(f.router->LoadMenuBar(f.menuBar(), menuId));
        QList<QAction*> items;
        for (QAction* top : f.menuBar()->actions())
            CollectItems(top->menu(), items);
        QSet<unsigned> seen;
        for (QAction* a : items) {
            const unsigned id = CCommandRouter::CommandId(a);
            QVERIFY2(id != 0, qPrintable(a->text()));
            QVERIFY2(!seen.contains(id), CommandIdName(id));
            seen.insert(id);
            QVERIFY2(!a->text().isEmpty(), CommandIdName(id));
            QVERIFY2(!a->statusTip().isEmpty(), CommandIdName(id));
        }
        // The icon rule: every item of a command with an icon shows it, except
        // the copy item of the compare menu bar.
        for (QAction* a : items) {
            const unsigned id = CCommandRouter::CommandId(a);
            const bool expected =
                CommandIcon(id) != 0 && !(menuId == IDR_MAINFRAME_COMPARE && id == ID_EDIT_COPY);
            QVERIFY2(a->icon().isNull() != expected, CommandIdName(id));
        }
        QVERIFY(seen.size() > 50 || menuId == IDR_MAINFRAME_COMPARE);
    }
}

void TestCommands::acceleratorsResolveToTheirCommands() {
    for (unsigned table : {unsigned(IDR_MAINFRAME), unsigned(IDR_CAPACITY), unsigned(IDR_FINDINFO)}) {
        QMainWindow w;
        CCommandRouter router(&w, nullptr, table);
        QHash<QKeySequence, unsigned> byKey;
        for (const CAccelRes& a : LoadAccelRes(table)) {
            const QKeySequence key(QString::fromLatin1(a.key), QKeySequence::PortableText);
            QVERIFY2(!key.isEmpty(), a.key);
            QVERIFY2(!byKey.contains(key), a.key); // one command per key
            byKey.insert(key, a.id);
        }
        QVERIFY(!byKey.isEmpty());
        // The window's actions carry exactly these keys.
        int found = 0;
        for (QAction* action : w.actions())
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(byKey.contains(key), qPrintable(key.toString()));
                QCOMPARE(CCommandRouter::CommandId(action), byKey.value(key));
                ++found;
            }
        QCOMPARE(found, static_cast<int>(byKey.size()));
    }
    // The key hints the menu bars show are the keys that run them.
    for (unsigned menuId : {IDR_MAINFRAME, IDR_MAINFRAME_COMPARE, IDR_EXTINFO, IDR_PERIODINFO, IDR_RNKINFO,
                            IDR_DIRRNKINFO, IDR_DIREMPTYINFO, IDR_FINDINFO, IDR_COMPFINDINFO, IDR_CAPACITY}) {
        std::function<void(const CMenuItemRes&)> check = [&](const CMenuItemRes& popup) {
            for (const CMenuItemRes& item : popup.items) {
                if (item.kind == CMenuItemRes::Popup)
                    check(item);
                if (item.kind != CMenuItemRes::Command || item.KeyHint().isEmpty())
                    continue;
                const QKeySequence hint(item.KeyHint(), QKeySequence::PortableText);
                bool match = false;
                for (const CAccelRes& a : LoadAccelRes(menuId))
                    match |= a.id == item.id && QKeySequence(QString::fromLatin1(a.key)) == hint;
                QVERIFY2(match, qPrintable(item.text));
            }
        };
        check(*LoadMenuRes(menuId));
    }
}

void TestCommands::keyHintsReadAsTheMenusWriteThem() {
    // The program loads Qt's Japanese translation, which names Backspace
    // "Backspae"; the menus must show their own hints whatever Qt calls a key.
    QTranslator qtJapanese;
    if (!qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Japanese translation (qt6-translations-l10n) is not installed");
    QCoreApplication::installTranslator(&qtJapanese);
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&qtJapanese); });
    // What QMenu draws right of an item: the text after a tab, else the
    // action's key by Qt's name for it.
    const auto shownHint = [](const QAction* a) {
        if (a->text().contains(QLatin1Char('\t')))
            return a->text().section(QLatin1Char('\t'), 1);
        return a->shortcut().toString(QKeySequence::NativeText);
    };
    for (unsigned menuId : {unsigned(IDR_MAINFRAME), unsigned(IDR_MAINFRAME_COMPARE)}) {
        Frame f;
        QVERIFY(f.router->LoadMenuBar(f.menuBar(), menuId));
        QHash<unsigned, QString> written;
        std::function<void(const CMenuItemRes&)> collect = [&](const CMenuItemRes& popup) {
            for (const CMenuItemRes& item : popup.items) {
                if (item.kind == CMenuItemRes::Popup)
                    collect(item);
                else if (item.kind == CMenuItemRes::Command)
                    written.insert(item.id, item.KeyHint());
            }
        };
        collect(*LoadMenuRes(menuId));
        QList<QAction*> items;
        for (QAction* top : f.menuBar()->actions())
            CollectItems(top->menu(), items);
        int hints = 0;
        for (const QAction* a : items)
            if (CCommandRouter::CommandId(a) == ID_VIEW_UP_FOLDER)
                QCOMPARE(shownHint(a), QStringLiteral("Backspace"));
        for (const QAction* a : items) {
            const unsigned id = CCommandRouter::CommandId(a);
            QCOMPARE(shownHint(a), written.value(id));
            hints += !written.value(id).isEmpty();
        }
        QVERIFY(hints >= 8);
    }
    // The frame's keys still run their commands.
    Frame f;
    QVERIFY(f.router->LoadMenuBar(f.menuBar(), IDR_MAINFRAME));
    QCOMPARE(f.router->Action(ID_VIEW_UP_FOLDER)->shortcut(), QKeySequence(Qt::Key_Backspace));
}

void TestCommands::fileMenuOpensFromTheMenuBar() {
    Frame f;
    f.setWindowTitle(LoadResString(AFX_IDS_APP_TITLE));
    QVERIFY(f.router->LoadMenuBar(f.menuBar(), IDR_MAINFRAME));
    f.resize(640, 420);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.mode = 1;
    f.router->UpdateActions();

    QMenu* file = TopMenu(f.menuBar(), 0);
    f.menuBar()->setActiveAction(file->menuAction());
    QTRY_VERIFY(file->isVisible());
    QCOMPARE(file->menuAction()->text(), LoadMenuRes(IDR_MAINFRAME)->items.front().text);
    // Opened from the bar: the update handlers ran, and it hangs below its title.
    QAction* save = nullptr;
    for (QAction* item : file->actions())
        if (CCommandRouter::CommandId(item) == ID_FILE_SAVE_RESULT)
            save = item;
    QVERIFY(save);
    QVERIFY(save->isEnabled());
    const QRect title = f.menuBar()->actionGeometry(file->menuAction());
    const QPoint below = f.menuBar()->mapToGlobal(QPoint(title.left(), title.bottom()));
    QVERIFY(qAbs(file->geometry().left() - below.x()) <= 2);
    QVERIFY(file->geometry().top() >= below.y() && file->geometry().top() <= below.y() + 4);

    if (testshot::Wanted()) {
        // The popup is a window of its own: paint it over the frame where it stands.
        QTest::qWait(50);
        const QPixmap shot = f.grab();
        const QPoint at = f.mapFromGlobal(file->mapToGlobal(QPoint(0, 0)));
        const QPixmap popup = file->grab();
        QImage image(qMax(shot.width(), at.x() + popup.width()), qMax(shot.height(), at.y() + popup.height()),
                     QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter all(&image);
        all.drawPixmap(0, 0, shot);
        all.drawPixmap(at, popup);
        all.end();
        testshot::SaveShot(image, QStringLiteral("main_menu"));
    }
    file->hide();
}

QTEST_MAIN(TestCommands)
#include "tst_Commands.moc"
