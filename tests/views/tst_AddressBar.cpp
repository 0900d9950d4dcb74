// The address bar on its own, over an analysis tree built in memory: the
// folder chain of the folder shown, typed paths found in the whole tree with
// the case as typed (a trailing "/" ignored, anything else refused), an entry
// chosen from the list, the filter box (Enter applies the trimmed text,
// leaving drops what was not confirmed), the history menus and the focus
// moves inside the bar.
#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "support/TestEnvironment.h"
#include "support/TreeBuilder.h"
#include "views/AddressDlgBar.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using testtree::AddFolder;

namespace {

// The frame the bar reports to: it records the folders and filters sent and
// answers the history requests with m_Back and m_Forward.
class CHost : public QWidget {
public:
    CHost() {
        auto* layout = new QVBoxLayout(this);
        m_Bar = new CAddressDlgBar(this);
        m_Other = new QLineEdit(this); // somewhere else to put the focus
        layout->addWidget(m_Bar);
        layout->addWidget(m_Other);
        m_Router = new CCommandRouter(this, nullptr);
        m_Bar->ConnectCommands(m_Router);
        MapMessage(this, UWM_SHOW_FOLDER, [this](WPARAM w, LPARAM l) {
            m_Shown.push_back(FromLParam<CItemFolder>(l));
            m_From.push_back(int(w));
            return LRESULT(0);
        });
        MapMessage(this, UWM_APPLY_NAME_FILTER, [this](WPARAM, LPARAM l) {
            m_Filters << *FromLParam<const QString>(l);
            return LRESULT(1);
        });
        MapMessage(this, UWM_GET_BACK_HISTORY, [this](WPARAM max, LPARAM l) {
            m_AskedMax = int(max);
            *FromLParam<QStringList>(l) = m_Back;
            return LRESULT(0);
        });
        MapMessage(this, UWM_GET_FORWARD_HISTORY, [this](WPARAM, LPARAM l) {
            *FromLParam<QStringList>(l) = m_Forward;
            return LRESULT(0);
        });
        resize(700, 120);
    }
    CAddressDlgBar* m_Bar;
    QLineEdit* m_Other;
    CCommandRouter* m_Router;
    std::vector<CItemFolder*> m_Shown;
    std::vector<int> m_From;
    QStringList m_Filters;
    QStringList m_Back, m_Forward;
    int m_AskedMax = 0;
};

void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A key as the user presses it: to the widget that has the focus (for the
// address box that is the box, which hands the keys on to its field).
void Press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

} // namespace

class TestAddressBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chainOfTheFolderShown();
    void typedPaths_data();
    void typedPaths();
    void goButtonAndEmptyBox();
    void entryChosenFromTheList();
    void filterBox();
    void historyMenus();
    void focusInsideTheBar();

private:
    CItemFolder* Top() const { return m_Root->m_RootFolder; }

    std::unique_ptr<CItemRoot> m_Root;
    std::unique_ptr<CHost> m_Host;
    CItemFolder *m_A = nullptr, *m_B = nullptr, *m_Deep = nullptr, *m_Upper = nullptr;
};

void TestAddressBar::init() {
    // /data/A/B, /data/A/B/x/y/deep (never shown), /data/Case next to /data/case.
    m_Root = std::make_unique<CItemRoot>("/data");
    m_A = AddFolder(Top(), "A");
    m_B = AddFolder(m_A, "B");
    m_Deep = AddFolder(AddFolder(AddFolder(m_B, "x"), "y"), "deep");
    AddFolder(Top(), "case");
    m_Upper = AddFolder(Top(), "Case");
    m_Host = std::make_unique<CHost>();
    m_Host->show();
    m_Host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Host.get()));
}

void TestAddressBar::cleanup() {
    m_Host.reset();
    m_Root.reset();
}

void TestAddressBar::chainOfTheFolderShown() {
    CAddressDlgBar* bar = m_Host->m_Bar;
    bar->SetFolder(m_B);
    QComboBox* box = bar->AddressBox();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral("/data"));
    QCOMPARE(box->itemText(1), QStringLiteral("A"));
    QCOMPARE(box->itemText(2), QStringLiteral("B"));
    const std::vector<CAddressEntry>& e = bar->Entries();
    QCOMPARE(e[0].depth, 0);
    QCOMPARE(e[1].depth, 1);
    QCOMPARE(e[2].depth, 2);
    // The last entry is the one shown; the field holds its whole path.
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(box->currentText(), QStringLiteral("/data/A/B"));
    // The list indents by depth: B's row is wider than A's.
    const QSize a = box->view()->sizeHintForIndex(box->model()->index(1, 0));
    const QSize b = box->view()->sizeHintForIndex(box->model()->index(2, 0));
    QVERIFY2(b.width() > a.width() + 5, qPrintable(QStringLiteral("%1 %2").arg(a.width()).arg(b.width())));
    // The top folder alone; then nothing at all.
    bar->SetFolder(Top());
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->currentText(), QStringLiteral("/data"));
    bar->Clear();
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->currentText(), QString());
    QVERIFY(m_Host->m_Shown.empty()); // showing never reports
}

void TestAddressBar::typedPaths_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // the folder's full path, empty for none
    QTest::newRow("a folder in the chain") << "/data/A"
                                           << "/data/A";
    QTest::newRow("below folders never shown") << "/data/A/B/x/y/deep"
                                               << "/data/A/B/x/y/deep";
    QTest::newRow("the top folder") << "/data"
                                    << "/data";
    QTest::newRow("trailing slash") << "/data/A/B/"
                                    << "/data/A/B";
    QTest::newRow("trailing slashes") << "/data/A//"
                                      << "/data/A";
    QTest::newRow("case as typed: lower") << "/data/case"
                                          << "/data/case";
    QTest::newRow("case as typed: upper") << "/data/Case"
                                          << "/data/Case";
    QTest::newRow("wrong case") << "/data/a/b"
                                << "";
    QTest::newRow("wrong case of the top") << "/DATA/A"
                                           << "";
    QTest::newRow("relative") << "A/B"
                              << "";
    QTest::newRow("a name of the chain") << "B"
                                         << "";
    QTest::newRow("blanks around") << " /data/A"
                                   << "";
    QTest::newRow("not in the tree") << "/data/A/none"
                                     << "";
    QTest::newRow("outside the tree") << "/"
                                      << "";
}

void TestAddressBar::typedPaths() {
    QFETCH(QString, typed);
    QFETCH(QString, found);
    CAddressDlgBar* bar = m_Host->m_Bar;
    bar->SetFolder(m_B);
    QLineEdit* edit = bar->AddressBox()->lineEdit();
    Type(edit, typed);
    Press(Qt::Key_Return);
    if (found.isEmpty()) {
        QVERIFY(m_Host->m_Shown.empty());
        QCOMPARE(edit->text(), typed); // left for mending
    } else {
        QCOMPARE(m_Host->m_Shown.size(), size_t(1));
        QCOMPARE(m_Host->m_Shown[0]->GetFullPath(), found);
        QCOMPARE(m_Host->m_From[0], 2);
    }
}

void TestAddressBar::goButtonAndEmptyBox() {
    CAddressDlgBar* bar = m_Host->m_Bar;
    QLineEdit* edit = bar->AddressBox()->lineEdit();
    // No analysis shown: nothing to search in.
    Type(edit, QStringLiteral("/data/A"));
    Press(Qt::Key_Return);
    bar->GoButton()->click();
    QVERIFY(m_Host->m_Shown.empty());
    // The go button goes as Enter does; an empty field goes nowhere.
    bar->SetFolder(Top());
    Type(edit, QStringLiteral("/data/A/B/x/y/deep"));
    bar->GoButton()->click();
    QCOMPARE(m_Host->m_Shown, std::vector<CItemFolder*>{m_Deep});
    edit->clear();
    bar->GoButton()->click();
    QCOMPARE(m_Host->m_Shown.size(), size_t(1));
    // The tip, and the name a screen reader reads for the icon.
    const std::pair<QToolButton*, QString> buttons[] = {{bar->GoButton(), QStringLiteral("移動")},
                                                        {bar->BackButton(), QStringLiteral("戻る")},
                                                        {bar->ForwardButton(), QStringLiteral("進む")}};
    for (const auto& [button, name] : buttons) {
        QCOMPARE(button->toolTip(), name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
    }
}

void TestAddressBar::entryChosenFromTheList() {
    CAddressDlgBar* bar = m_Host->m_Bar;
    bar->SetFolder(m_B);
    QComboBox* box = bar->AddressBox();
    emit box->activated(0); // what a click on the top entry does
    QCOMPARE(m_Host->m_Shown, std::vector<CItemFolder*>{Top()});
    QCOMPARE(m_Host->m_From, std::vector<int>{2});
    QCOMPARE(box->currentText(), QStringLiteral("/data"));
    // Enter on a text that equals an entry's name is a path like any other,
    // and leaving the field picks nothing either.
    Type(box->lineEdit(), QStringLiteral("A"));
    Press(Qt::Key_Return);
    Type(box->lineEdit(), QStringLiteral("A"));
    m_Host->m_Other->setFocus();
    QTRY_VERIFY(m_Host->m_Other->hasFocus());
    QCOMPARE(m_Host->m_Shown.size(), size_t(1));
    QCOMPARE(box->currentText(), QStringLiteral("A"));
}

void TestAddressBar::filterBox() {
    CAddressDlgBar* bar = m_Host->m_Bar;
    QLineEdit* filter = bar->FilterBox();
    QCOMPARE(filter->placeholderText(), QStringLiteral("フィルター"));
    QVERIFY(!filter->isEnabled()); // until an analysis is shown
    bar->EnableFilter(true);

    // Enter applies the trimmed text.
    Type(filter, QStringLiteral("  *.txt "));
    Press(Qt::Key_Return);
    QCOMPARE(m_Host->m_Filters, QStringList{QStringLiteral("*.txt")});
    QCOMPARE(bar->m_Filter, QStringLiteral("*.txt"));
    QCOMPARE(filter->text(), QStringLiteral("  *.txt ")); // as typed, while it keeps the focus
    // Leaving the box puts back what was applied, trimmed.
    m_Host->m_Other->setFocus();
    QTRY_VERIFY(m_Host->m_Other->hasFocus());
    QCOMPARE(filter->text(), QStringLiteral("*.txt"));
    // Another text, never confirmed: dropped when the box loses the focus.
    Type(filter, QStringLiteral("*.jpg"));
    m_Host->m_Other->setFocus();
    QTRY_VERIFY(m_Host->m_Other->hasFocus());
    QCOMPARE(filter->text(), QStringLiteral("*.txt"));
    QCOMPARE(m_Host->m_Filters.size(), 1);
    // Blanks only: the filter goes.
    Type(filter, QStringLiteral("   "));
    Press(Qt::Key_Enter);
    QCOMPARE(m_Host->m_Filters.last(), QString());
    QCOMPARE(bar->m_Filter, QString());
    // ClearFilter empties both.
    Type(filter, QStringLiteral("*.log"));
    Press(Qt::Key_Return);
    bar->ClearFilter();
    QCOMPARE(filter->text(), QString());
    QCOMPARE(bar->m_Filter, QString());
}

void TestAddressBar::historyMenus() {
    CAddressDlgBar* bar = m_Host->m_Bar;
    // No history: no menu.
    QVERIFY(!bar->CreateHistoryMenu(true, m_Host.get()));
    QVERIFY(!bar->CreateHistoryMenu(false, m_Host.get()));
    m_Host->m_Back = {QStringLiteral("/data/A"), QStringLiteral("/data/R&D"), QStringLiteral("/data")};
    std::unique_ptr<QMenu> menu(bar->CreateHistoryMenu(true, m_Host.get()));
    QVERIFY(menu);
    QCOMPARE(m_Host->m_AskedMax, 20);
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QStringLiteral("/data/A"));
    QCOMPARE(items[1]->text(), QStringLiteral("/data/R&&D")); // shown as R&D, no mnemonic
    // Entry k is command 6000 + k (7000 + k forward), routed by the frame.
    QCOMPARE(CCommandRouter::CommandId(items[0]), unsigned(ID_HISTORY_BACK_FIRST));
    QCOMPARE(CCommandRouter::CommandId(items[2]), unsigned(ID_HISTORY_BACK_FIRST + 2));
    m_Host->m_Forward = {QStringLiteral("/data/A/B")};
    menu.reset(bar->CreateHistoryMenu(false, m_Host.get()));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(CCommandRouter::CommandId(menu->actions()[0]), unsigned(ID_HISTORY_FORWARD_FIRST));
    // The buttons follow their commands' actions: no handler, disabled.
    m_Host->m_Router->UpdateActions();
    QVERIFY(!bar->BackButton()->isEnabled());
    QVERIFY(!bar->ForwardButton()->isEnabled());
}

void TestAddressBar::focusInsideTheBar() {
    CAddressDlgBar* bar = m_Host->m_Bar;
    bar->SetFolder(m_A);
    bar->EnableFilter(true);
    // Elsewhere: the bar does nothing.
    m_Host->m_Other->setFocus();
    QVERIFY(!bar->FocusNext());
    QVERIFY(!bar->FocusPrev());
    QCOMPARE(m_Host->focusWidget(), m_Host->m_Other);
    // Address box -> filter box -> out (the frame focuses the tree).
    bar->FocusAddress();
    QVERIFY(bar->HasFocusInAddress());
    QVERIFY(!bar->FocusNext());
    QVERIFY(bar->HasFocusInFilter());
    QVERIFY(bar->FocusNext());
    // Backwards: filter box -> address box -> out (the frame focuses the file list).
    QVERIFY(!bar->FocusPrev());
    QVERIFY(bar->HasFocusInAddress());
    QVERIFY(bar->FocusPrev());
    // A disabled filter box is passed over.
    bar->EnableFilter(false);
    bar->FocusAddress();
    QVERIFY(bar->FocusNext());
    QVERIFY(bar->HasFocusInAddress());
}

QTEST_MAIN(TestAddressBar)
#include "tst_AddressBar.moc"
