// The customisable toolbars: every kind's default arrangement with its
// drop-down arrows and the buttons its customise dialog offers; an
// arrangement saved through the settings file coming back per kind, and the
// saved data that does not count; the customise dialog driven as a user
// does (pictures of every toolbar and of the dialog when VELMORAK_SHOTS is set).
#include "framework/CmdTarget.h"
#include "framework/CommandRouter.h"
#include "framework/CustomizeToolBarDlg.h"
#include "framework/ToolBarEx.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "res/Commands.h"
#include "res/ToolBars.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"

#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

constexpr ToolBarKind kKinds[] = {ToolBarKind::Main, ToolBarKind::Ext,      ToolBarKind::Period,
                                  ToolBarKind::Rnk,  ToolBarKind::DirRnk,   ToolBarKind::DirEmpty,
                                  ToolBarKind::Find, ToolBarKind::CompFind, ToolBarKind::Capacity};

// A frame whose commands all have handlers, so that every button is enabled.
class Frame : public QMainWindow, public CCmdTarget {
public:
    Frame() {
        router = new CCommandRouter(this, this);
        MapCommand(1, 65535, [this](unsigned id) { ran << id; });
    }
    CCommandRouter* router;
    QList<unsigned> ran;
};

std::unique_ptr<CIniData> Settings() {
    auto ini = std::make_unique<CIniData>(nullptr);
    ini->SetDefaults();
    ini->m_AppVersion.Parse(u"2.9.5");
    ini->m_Version = ini->m_AppVersion;
    return ini;
}

// The settings as the next start reads them from the file this one writes.
std::unique_ptr<CIniData> Reread(const CIniData& ini) {
    auto next = std::make_unique<CIniData>(nullptr);
    next->LoadFromBytes(ini.SaveToBytes());
    return next;
}

QList<unsigned> Ids(const std::vector<CToolBarButton>& buttons) {
    QList<unsigned> ids;
    for (const CToolBarButton& b : buttons)
        ids << (b.IsSeparator() ? 0u : unsigned(b.idCommand));
    return ids;
}

QList<unsigned> Ids(std::span<const unsigned> ids) {
    return QList<unsigned>(ids.begin(), ids.end());
}

// What the toolbar shows, left to right: command ids, 0 for a separator.
QList<unsigned> Shown(const QToolBar* bar) {
    QList<unsigned> ids;
    for (QAction* a : bar->actions())
        ids << (a->isSeparator() ? 0u : CCommandRouter::CommandId(a));
    return ids;
}

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

CToolBarBase* Make(ToolBarKind kind, Frame& frame, CIniData* ini) {
    // The analysis kinds follow the main one in the same order.
    CToolBarBase* bar = kind == ToolBarKind::Main
                            ? new CToolBarEx(frame.router, ini, &frame)
                            : CreateInfoToolBar(AnalysisWindowKind(int(kind) - 1), frame.router, ini, &frame);
    if (kind != ToolBarKind::Main)
        Q_ASSERT(bar->Kind() == kind);
    frame.addToolBar(bar);
    return bar;
}

} // namespace

class TestToolBars : public QObject {
    Q_OBJECT
private slots:
    void everyKindStartsWithItsDefaults();
    void arrangementComesBackPerKind();
    void savedDataThatDoesNotCount();
    void customiseDialogChangesTheToolbar();
    void doubleClickOpensTheDialog();
};

void TestToolBars::everyKindStartsWithItsDefaults() {
    Frame frame;
    frame.resize(900, 200);
    auto ini = Settings();
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    for (ToolBarKind kind : kKinds) {
        const CToolBarRes& res = ToolBarRes(kind);
        CToolBarBase* bar = Make(kind, frame, ini.get());
        QCOMPARE(bar->Kind(), kind);
        QCOMPARE(Ids(bar->Buttons()), Ids(res.defaults));
        QCOMPARE(Shown(bar), Ids(res.defaults));
        // The dialog offers the table in its dialog order, and nothing after it.
        QCOMPARE(Ids(bar->AvailableButtons()), Ids(res.dialog));
        QVERIFY(bar->AvailableCount() <= 44);
        for (unsigned id : {ID_FILE_OPEN, ID_VIEW_SIZE_UNIT, ID_VIEW_GRAPH_BASE})
            bar->SetDropDownMenu(id, &menu);
        for (const CToolBarButton& b : bar->Buttons()) {
            if (b.IsSeparator())
                continue;
            const unsigned id = unsigned(b.idCommand);
            const bool dropDown = id == ID_VIEW_SIZE_UNIT || id == ID_VIEW_GRAPH_BASE ||
                                  (id == ID_FILE_OPEN && kind == ToolBarKind::Main);
            QCOMPARE(b.IsDropDown(), dropDown);
            // Image and string are the command's place in the table.
            const CToolBarInfo* info = bar->FindInfo(b.idCommand);
            QVERIFY(info && res.table[size_t(info->m_Image)] == id && info->m_String == info->m_Image);
            QToolButton* button = bar->ButtonFor(id);
            QVERIFY2(button, CommandIdName(id));
            QCOMPARE(button->popupMode() == QToolButton::MenuButtonPopup, dropDown);
            QCOMPARE(button->toolTip(), CommandButtonText(id));
            // Icons only, on every toolbar: the text is the tooltip.
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QVERIFY(!button->icon().isNull());
        }
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        testshot::SaveShot(bar, QStringLiteral("toolbar_%1").arg(QString::fromLatin1(res.name)), 50);
        frame.removeToolBar(bar);
        delete bar;
    }
    // The main window's dialog order: the analysis windows behind the wizard.
    const CToolBarRes& main = ToolBarRes(ToolBarKind::Main);
    QCOMPARE(main.dialog.size(), size_t(44));
    QCOMPARE(main.dialog[11], unsigned(ID_FILE_COMMAND_LINE));
    QCOMPARE(Ids(main.dialog.subspan(12, 6)),
             (QList<unsigned>{ID_VIEW_EXT_INFO, ID_VIEW_PERIOD_INFO, ID_VIEW_FILE_RANKING,
                              ID_VIEW_FOLDER_RANKING, ID_VIEW_EMPTY_FOLDERS, ID_EDIT_FIND}));
}

void TestToolBars::arrangementComesBackPerKind() {
    for (ToolBarKind kind : kKinds) {
        const QByteArray where = ToolBarRes(kind).name;
        auto ini = Settings();
        std::vector<CToolBarButton> arranged;
        {
            Frame frame;
            CToolBarBase* bar = Make(kind, frame, ini.get());
            // The table backwards with separators between, and a record of a
            // command this version does not know.
            const std::vector<CToolBarButton>& offered = bar->AvailableButtons();
            for (auto it = offered.rbegin(); it != offered.rend(); ++it) {
                arranged.push_back(*it);
                if (arranged.size() % 3 == 0)
                    arranged.push_back(CToolBarButton::Separator());
            }
            arranged.insert(arranged.begin() + 1, CToolBarButton{40001, 7, TBSTYLE_CHECK, 99});
            bar->SetButtons(arranged);
            QCOMPARE(Shown(bar), Ids(arranged));
            bar->SaveLayout();
        }
        QVERIFY2(
            ini->SaveToBytes().contains(where + "Count=" + QByteArray::number(qsizetype(arranged.size()))),
            where.constData());
        auto next = Reread(*ini);
        Frame frame;
        CToolBarBase* bar = Make(kind, frame, next.get());
        // What the table does not hold (a separator, the unknown command)
        // keeps its style and string and comes without an image.
        std::vector<CToolBarButton> expected = arranged;
        for (CToolBarButton& b : expected)
            if (!bar->FindInfo(b.idCommand))
                b.iBitmap = -1;
        QVERIFY2(bar->Buttons() == expected, where.constData());
        QCOMPARE(Shown(bar), Ids(arranged));
        // No other kind took it.
        for (ToolBarKind other : kKinds)
            if (other != kind) {
                Frame otherFrame;
                QCOMPARE(Ids(Make(other, otherFrame, next.get())->Buttons()),
                         Ids(ToolBarRes(other).defaults));
            }
        bar->ResetLayout();
        QCOMPARE(Ids(bar->Buttons()), Ids(ToolBarRes(kind).defaults));
    }
}

void TestToolBars::savedDataThatDoesNotCount() {
    const QList<unsigned> mainDefaults = Ids(ToolBarRes(ToolBarKind::Main).defaults);
    // An emptied toolbar is saved as a count of 0 and no data; the next
    // window of the kind shows the default again.
    {
        auto ini = Settings();
        Frame frame;
        CToolBarBase* bar = Make(ToolBarKind::Main, frame, ini.get());
        bar->SetButtons({});
        QVERIFY(Shown(bar).isEmpty());
        bar->SaveLayout();
        const QByteArray written = ini->SaveToBytes();
        QVERIFY(written.contains("MainCount=0\r\n"));
        QVERIFY(!written.contains("MainData="));
        auto next = Reread(*ini);
        Frame again;
        QCOMPARE(Ids(Make(ToolBarKind::Main, again, next.get())->Buttons()), mainDefaults);
    }
    const CToolBarButton find{int(ID_EDIT_FIND), 0, TBSTYLE_BUTTON, 0};
    const QByteArray two = EncodeToolBarLayout({find, CToolBarButton::Separator()});
    const struct {
        const char* name;
        QByteArray text;
        bool saved;
    } cases[] = {
        {"two records", "[ToolBar]\nMainCount=2\nMainData=" + two.toBase64() + "\n", true},
        {"short data", "[ToolBar]\nMainCount=3\nMainData=" + two.toBase64() + "\n", false},
        {"count without data", "[ToolBar]\nMainCount=2\n", false},
        {"data without count", "[ToolBar]\nMainData=" + two.toBase64() + "\n", false},
        {"count 0", "[ToolBar]\nMainCount=0\nMainData=" + two.toBase64() + "\n", false},
        {"not Base64", "[ToolBar]\nMainCount=2\nMainData=%%%%\n", false},
    };
    for (const auto& c : cases) {
        CIniData ini(nullptr);
        ini.LoadFromBytes("[Information]\nVersion=2.9.5\n" + c.text);
        Frame frame;
        CToolBarBase* bar = Make(ToolBarKind::Main, frame, &ini);
        QVERIFY2(Ids(bar->Buttons()) == (c.saved ? QList<unsigned>{ID_EDIT_FIND, 0} : mainDefaults), c.name);
    }
    // A settings file without a version kept the drive-analysis button
    // without its drop-down; it comes back with it, on the main toolbar only.
    const QByteArray plainOpen = EncodeToolBarLayout({{int(ID_FILE_OPEN), 0, TBSTYLE_BUTTON, 0}}).toBase64();
    for (const QByteArray& version : {QByteArray(), QByteArray("[Information]\nVersion=2.9.5\n")}) {
        CIniData ini(nullptr);
        ini.LoadFromBytes(version + "[ToolBar]\nMainCount=1\nMainData=" + plainOpen +
                          "\nFindCount=1\nFindData=" + plainOpen + "\n");
        Frame frame;
        QCOMPARE(Make(ToolBarKind::Main, frame, &ini)->Buttons().front().IsDropDown(), version.isEmpty());
        QVERIFY(!Make(ToolBarKind::Find, frame, &ini)->Buttons().front().IsDropDown());
    }
}

void TestToolBars::customiseDialogChangesTheToolbar() {
    auto ini = Settings();
    Frame frame;
    CToolBarBase* bar = Make(ToolBarKind::DirRnk, frame, ini.get());
    frame.resize(600, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    bool opened = false;
    dialogdriver::WhenModal<CCustomizeToolBarDlg>(
        [bar](CCustomizeToolBarDlg* dlg) {
            QListWidget* available = dlg->AvailableList();
            QListWidget* current = dlg->CurrentList();
            auto button = [dlg](int id) {
                return dlg->findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
            };
            // Left: the separator, then what is not on the toolbar, in table order.
            QCOMPARE(Texts(available), (QStringList{"区切り", "テキスト", "名前をコピー",
                                                    "フルパス名をコピー", "コピー", "すべて選択"}));
            QCOMPARE(Texts(current), (QStringList{"EXCEL", "区切り", "サイズ表示"}));
            QVERIFY(!button(CCustomizeToolBarDlg::IDC_REMOVE)->isEnabled());
            testshot::SaveShot(dlg, QStringLiteral("toolbar_customize_dialog"));
            // "コピー" behind "EXCEL".
            current->setCurrentRow(0);
            available->setCurrentRow(4);
            button(CCustomizeToolBarDlg::IDC_ADD)->click();
            QCOMPARE(Shown(bar), (QList<unsigned>{ID_FILE_EXPORT_EXCEL, ID_EDIT_COPY, 0, ID_VIEW_SIZE_UNIT}));
            QCOMPARE(current->currentRow(), 1);
            QVERIFY(!Texts(available).contains(QStringLiteral("コピー")));
            QCOMPARE(available->currentItem()->text(), QStringLiteral("すべて選択"));
            // A separator is never used up.
            available->setCurrentRow(0);
            button(CCustomizeToolBarDlg::IDC_ADD)->click();
            QCOMPARE(Texts(available).front(), QStringLiteral("区切り"));
            QCOMPARE(Shown(bar),
                     (QList<unsigned>{ID_FILE_EXPORT_EXCEL, ID_EDIT_COPY, 0, 0, ID_VIEW_SIZE_UNIT}));
            // Moving: the size unit to the front.
            current->setCurrentRow(4);
            QVERIFY(!button(CCustomizeToolBarDlg::IDC_MOVE_DOWN)->isEnabled());
            for (int i = 0; i < 4; ++i)
                button(CCustomizeToolBarDlg::IDC_MOVE_UP)->click();
            QCOMPARE(current->currentRow(), 0);
            QVERIFY(!button(CCustomizeToolBarDlg::IDC_MOVE_UP)->isEnabled());
            button(CCustomizeToolBarDlg::IDC_MOVE_DOWN)->click();
            QCOMPARE(Shown(bar),
                     (QList<unsigned>{ID_FILE_EXPORT_EXCEL, ID_VIEW_SIZE_UNIT, ID_EDIT_COPY, 0, 0}));
            // Removing puts a button back on the left, in its table place.
            current->setCurrentRow(2);
            button(CCustomizeToolBarDlg::IDC_REMOVE)->click();
            QCOMPARE(Texts(available).at(4), QStringLiteral("コピー"));
            QCOMPARE(Shown(bar), (QList<unsigned>{ID_FILE_EXPORT_EXCEL, ID_VIEW_SIZE_UNIT, 0, 0}));
            // A double click on the right removes, on the left adds at the end
            // when nothing on the right is chosen.
            emit current->itemDoubleClicked(current->item(3));
            current->setCurrentRow(-1);
            available->setCurrentRow(1);
            emit available->itemDoubleClicked(available->item(1));
            QCOMPARE(Shown(bar),
                     (QList<unsigned>{ID_FILE_EXPORT_EXCEL, ID_VIEW_SIZE_UNIT, 0, ID_FILE_EXPORT_TEXT}));
            testshot::SaveShot(dlg, QStringLiteral("toolbar_customize_dialog_changed"));
            button(CCustomizeToolBarDlg::IDCANCEL)->click();
        },
        &opened);
    bar->Customize();
    QVERIFY(opened);
    // The toolbar keeps what the dialog made; the buttons run their commands.
    QCOMPARE(Shown(bar), (QList<unsigned>{ID_FILE_EXPORT_EXCEL, ID_VIEW_SIZE_UNIT, 0, ID_FILE_EXPORT_TEXT}));
    frame.router->UpdateActions();
    bar->ButtonFor(ID_FILE_EXPORT_TEXT)->click();
    QCOMPARE(frame.ran.last(), unsigned(ID_FILE_EXPORT_TEXT));
    // Reset in the dialog: the default arrangement again.
    dialogdriver::WhenModal<CCustomizeToolBarDlg>([](CCustomizeToolBarDlg* dlg) {
        dlg->findChild<QPushButton*>(QStringLiteral("id%1").arg(CCustomizeToolBarDlg::IDC_RESET))->click();
        QCOMPARE(Texts(dlg->CurrentList()), (QStringList{"EXCEL", "区切り", "サイズ表示"}));
        dlg->reject();
    });
    bar->Customize();
    QCOMPARE(Shown(bar), Ids(ToolBarRes(ToolBarKind::DirRnk).defaults));
}

void TestToolBars::doubleClickOpensTheDialog() {
    auto ini = Settings();
    Frame frame;
    CToolBarBase* bar = Make(ToolBarKind::DirEmpty, frame, ini.get());
    frame.resize(400, 200);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    bool opened = false;
    dialogdriver::WhenModal<CCustomizeToolBarDlg>(
        [](CCustomizeToolBarDlg* dlg) {
            // Everything on the left, the separator first; reset gives the
            // one-button arrangement.
            QCOMPARE(dlg->AvailableList()->count(), 6);
            dlg->CurrentList()->setCurrentRow(0);
            dlg->OnRemove();
            QCOMPARE(dlg->CurrentList()->count(), 0);
            dlg->OnReset();
            QCOMPARE(Texts(dlg->CurrentList()), QStringList{"EXCEL"});
            dlg->reject();
        },
        &opened);
    // An empty part of the bar, right of its one button.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 10, bar->height() / 2));
    QTRY_VERIFY(opened);
    QCOMPARE(Shown(bar), QList<unsigned>{ID_FILE_EXPORT_EXCEL});
}

QTEST_MAIN(TestToolBars)
#include "tst_ToolBars.moc"
