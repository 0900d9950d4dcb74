// The seven analysis-window frames over a tree built in memory: each opens
// for a folder with its caption, menu bar, toolbar and status panes; each
// stores its placement when it closes and the next window of its kind opens
// there; the two-pane frames split at half the height on first use and keep
// the splitter's height; the selection panes follow the lists; the settings-
// changed message repaints with the new settings; the lower list takes the
// focus when asked; the period window's unit dialog (OK, Cancel, the unit
// and time commands; a Cancel leaves the dialog's settings alone) and the
// sub-folder toggles; and a window closed while its modal dialog runs (a
// picture of the ranking window when VELMORAK_SHOTS is set).
#include "analysis/ui/CapacityFrame.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/DirEmptyInfoFrame.h"
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/ExtInfoFrame.h"
#include "analysis/ui/ExtInfoView.h"
#include "analysis/ui/ExtInfoViewD.h"
#include "analysis/ui/FileListView.h"
#include "analysis/ui/FindInfoFrame.h"
#include "analysis/ui/PeriodInfoFrame.h"
#include "analysis/ui/PeriodInfoView.h"
#include "analysis/ui/RnkInfoFrame.h"
#include "analysis/ui/RnkInfoView.h"
#include "framework/CommandRouter.h"
#include "framework/ModalGuard.h"
#include "framework/SplitterWndEx2.h"
#include "framework/ToolBarBase.h"
#include "framework/UserMessages.h"
#include "framework/WindowPlacement.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "support/ListFixture.h"
#include "support/Screenshot.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "views/ColumnEditDlg.h"
#include "views/InfoStatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

using listfixture::Cell;
using listfixture::SelectRows;

namespace {

constexpr uint64_t MiB = 1024 * 1024;

// A file list over its folder's own files: what stands in for the lists
// whose windows are tested here without them.
class CFolderFiles : public CFileListView {
public:
    CFolderFiles(CIniData* ini, CColumnInfo* record) : CFileListView(nullptr, ini) { m_ColumnInfo = record; }
    void Refresh() override {
        if (!m_Folder || IsDetached())
            return;
        uint64_t total = 0;
        for (const CItemFile* f : m_Folder->m_Files)
            total += f->m_Size;
        SetFiles(m_Folder->m_Files, total);
        ++m_Refreshes;
    }
    int m_Refreshes = 0;
};

QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    return titles;
}

QList<unsigned> ToolbarIds(QToolBar* bar) {
    QList<unsigned> ids;
    for (QAction* a : bar->actions())
        ids << (a->isSeparator() ? 0u : CCommandRouter::CommandId(a));
    return ids;
}

QStringList PaneTexts(const CInfoStatusBar* bar) {
    QStringList texts;
    for (int i = 1; i < bar->GetCount(); ++i)
        texts << bar->GetPaneText(i);
    return texts;
}

} // namespace

class TestInfoFrames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyFrameOpensForAFolder();
    void captionShowsABadByteAsTheListsDo();
    void placementAndSplitterComeBack();
    void statusPanesFollowTheLists();
    void settingsChangedAndLowerListFocus();
    void periodWindowAsksForItsUnitFirst();
    void subFolderTogglesAreStored();
    void closingWhileADialogRuns();
    void everyListOpensItsToolSettings();
    void pathColumnsAreCutInTheMiddle();
    void captionShowsControlCharactersAsSymbols();

private:
    // A frame of kind with the stand-in lists (the ranking window with its own).
    CInfoFrame* Make(AnalysisWindowKind kind);
    CIniData& Ini() { return *m_Ini; }

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CTestFrameHost m_Host;
    std::vector<QPointer<CInfoFrame>> m_Frames;
};

void TestInfoFrames::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestInfoFrames::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    SetIniData(m_Ini.get());
    m_Root = std::make_unique<CItemRoot>("/data/R");
    CItemFolder* top = m_Root->m_RootFolder;
    using testtree::AllTimes;
    testtree::AddFile(top, "large.iso", 40 * MiB,
                      {.cluster = 4096, .times = AllTimes({2013, 12, 1, 9, 0, 0})});
    testtree::AddFile(top, "middle.jpg", 3 * MiB,
                      {.cluster = 4096, .times = AllTimes({2013, 12, 31, 9, 0, 0})});
    testtree::AddFile(top, "small.txt", 1000, {.cluster = 4096, .times = AllTimes({2014, 1, 5, 9, 0, 0})});
    CItemFolder* sub = testtree::AddFolder(top, "sub");
    testtree::AddFile(sub, "deep.bin", 80 * MiB, {.cluster = 4096, .times = AllTimes({2012, 6, 1, 9, 0, 0})});
    m_Host.m_Root = m_Root.get();
}

void TestInfoFrames::cleanup() {
    for (QPointer<CInfoFrame>& f : m_Frames)
        if (f)
            f->close();
    m_Frames.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

CInfoFrame* TestInfoFrames::Make(AnalysisWindowKind kind) {
    CIniData* s = m_Ini.get();
    auto files = [s](CColumnInfo& record) { return new CFolderFiles(s, &record); };
    CInfoFrame* frame = nullptr;
    switch (kind) {
    case ANALYSIS_EXT:
        frame = new CExtInfoFrame(s, &m_Host);
        break;
    case ANALYSIS_PERIOD: {
        auto* period = new CPeriodInfoFrame(s, &m_Host);
        // A test that wants the dialog answers it; the others cancel it.
        period->m_RunUnitDialog = [](QWidget*, int&, int&) { return false; };
        frame = period;
        break;
    }
    case ANALYSIS_RNK:
        frame = new CRnkInfoFrame(s, &m_Host);
        break;
    case ANALYSIS_DIRRNK:
        frame =
            new CDirRnkInfoFrame(s, &m_Host, files(s->m_RnkInfoColumnInfo), files(s->m_FindInfoColumnInfo));
        break;
    case ANALYSIS_DIREMPTY:
        frame = new CDirEmptyInfoFrame(s, &m_Host, files(s->m_FindInfoColumnInfo));
        break;
    case ANALYSIS_FIND:
        frame = new CFindInfoFrame(s, &m_Host, files(s->m_FindInfoColumnInfo));
        break;
    default:
        frame = new CCapacityFrame(s, &m_Host);
        break;
    }
    m_Frames.emplace_back(frame);
    return frame;
}

void TestInfoFrames::everyFrameOpensForAFolder() {
    const QStringList menus{"ファイル(&F)", "編集(&E)", "ツール(&T)", "表示(&V)"};
    const struct {
        AnalysisWindowKind kind;
        QString caption;
        QStringList panes;
        QList<unsigned> toolbar;
        bool split;
    } cases[] = {
        {ANALYSIS_EXT,
         "Velmorak - 拡張子別サイズ[/data/R]",
         {"拡張子=>", "0", "0", "ファイル=>", "0", "0"},
         {ID_FILE_SUBFOLDERS, ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT},
         true},
        {ANALYSIS_PERIOD,
         "Velmorak - 期間別サイズ[/data/R]",
         {"期間=>", "選択数", "サイズ", "ファイル=>", "選択数", "サイズ"}, // nothing computed yet
         {ID_FILE_SUBFOLDERS, 0, ID_FILE_PERIOD_DAY, ID_FILE_PERIOD_MONTH, ID_FILE_PERIOD_YEAR, 0,
          ID_FILE_PERIOD_MODIFIED, ID_FILE_PERIOD_CREATED, ID_FILE_PERIOD_ACCESSED, 0, ID_FILE_EXPORT_EXCEL,
          0, ID_VIEW_SIZE_UNIT},
         true},
        {ANALYSIS_RNK,
         "Velmorak - ファイルサイズランキング[/data/R]",
         {"0", "0"},
         {ID_FILE_SUBFOLDERS, ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT},
         false},
        {ANALYSIS_DIRRNK,
         "Velmorak - フォルダサイズランキング[/data/R]",
         {"フォルダ=>", "0", "0", "ファイル=>", "0", "0"},
         {ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT},
         true},
        {ANALYSIS_DIREMPTY,
         "Velmorak - 空フォルダ[/data/R]",
         {"フォルダ=>", "0"},
         {ID_FILE_EXPORT_EXCEL},
         false},
        {ANALYSIS_FIND,
         "Velmorak - 検索結果[/data/R]",
         {"検索条件", "0", "0"},
         {ID_EDIT_FIND, 0, ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT},
         false},
        {ANALYSIS_CAPACITY,
         "Velmorak - 容量見積もり",
         {"0", "0", "0"},
         {ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT, ID_VIEW_TOPMOST},
         false},
    };
    for (const auto& c : cases) {
        const QByteArray where = c.caption.toUtf8();
        CInfoFrame* frame = Make(c.kind);
        frame->ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        if (c.kind == ANALYSIS_CAPACITY)
            static_cast<CCapacityFrame*>(frame)->SetTitle();
        else
            frame->SetFolder(m_Root->m_RootFolder);
        QCOMPARE(frame->windowTitle(), c.caption);
        QCOMPARE(MenuTitles(frame->menuBar()), menus);
        QCOMPARE(ToolbarIds(frame->ToolBar()), c.toolbar);
        QVERIFY2((frame->Splitter() != nullptr) == c.split, where.constData());
        QVERIFY2(frame->isWindow() && !frame->parentWidget(), "a top-level window of its own");
        // Icons only, their texts as tooltips; the size unit has its drop-down.
        for (QAction* a : frame->ToolBar()->actions()) {
            const auto* button = qobject_cast<QToolButton*>(frame->ToolBar()->widgetForAction(a));
            if (a->isSeparator() || !button)
                continue;
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QVERIFY2(!button->toolTip().isEmpty(), where.constData());
        }
        if (c.toolbar.contains(ID_VIEW_SIZE_UNIT)) {
            auto* unit =
                frame->ToolBar()->findChild<QToolButton*>(QStringLiteral("id%1").arg(ID_VIEW_SIZE_UNIT));
            QVERIFY(unit && unit->menu() && unit->menu()->actions().size() == 6);
        }
        // The status panes after the message pane, those of the selection
        // already rewritten for the lists as they are.
        QCOMPARE(PaneTexts(frame->StatusBar()), c.panes);
        QCOMPARE(frame->Kind(), c.kind);
        QCOMPARE(frame->Folder(), c.kind == ANALYSIS_CAPACITY ? nullptr : m_Root->m_RootFolder);
        // The properties need a focused row; the spreadsheet export needs the list's sheet.
        QVERIFY2(!frame->Router()->IsCommandEnabled(ID_FILE_PROPERTIES), where.constData());
        const bool sheets = c.kind == ANALYSIS_EXT || c.kind == ANALYSIS_PERIOD || c.kind == ANALYSIS_RNK ||
                            c.kind == ANALYSIS_CAPACITY;
        QVERIFY2(frame->Router()->IsCommandEnabled(ID_FILE_EXPORT_EXCEL) == sheets, where.constData());
        QVERIFY(frame->Router()->IsCommandEnabled(ID_FILE_EXPORT_TEXT));
        QVERIFY(frame->Router()->IsCommandEnabled(ID_TOOL_CUSTOMIZE_TOOLBAR));
        frame->close();
        QVERIFY(!frame->Folder());
        QVERIFY(frame->UpperList()->IsDetached());
    }
    // The ranking window lists the top folder's own files, the largest first.
    Ini().m_RnkInfoSubDir = 0;
    auto* rnk = static_cast<CRnkInfoFrame*>(Make(ANALYSIS_RNK));
    rnk->ShowWindow();
    rnk->SetFolder(m_Root->m_RootFolder);
    QCOMPARE(rnk->List()->GetItemCount(), 3);
    QCOMPARE(rnk->List()->RowFile(0)->GetName(), QStringLiteral("large.iso"));
    rnk->resize(900, 300);
    rnk->List()->setFocus();
    SelectRows(rnk->List(), {0, 1});
    rnk->Router()->UpdateActions();
    QVERIFY(rnk->Router()->Action(ID_FILE_EXPORT_EXCEL)->isEnabled());
    QCOMPARE(PaneTexts(rnk->StatusBar()), (QStringList{"2", "43.00 MB"}));
    testshot::SaveShot(rnk, QStringLiteral("rnk_info_frame"), 50); // the bars laid out for the new size
}

// The caption is valid text: a byte of a folder's name that is not UTF-8 is
// U+FFFD, as a list shows it, not a lone surrogate that the window system
// would turn into "?".
void TestInfoFrames::captionShowsABadByteAsTheListsDo() {
    CItemFolder* bad = testtree::AddFolder(m_Root->m_RootFolder, "bad\xFF");
    CInfoFrame* frame = Make(ANALYSIS_RNK);
    frame->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    frame->SetFolder(bad);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Velmorak - ファイルサイズランキング[/data/R/bad\uFFFD]"));
}

void TestInfoFrames::placementAndSplitterComeBack() {
    // First use of a two-pane window: the upper list takes half the height,
    // and that stays in the settings when the bar is never moved.
    QCOMPARE(Ini().m_ExtInfoHeight, 0);
    CInfoFrame* ext = Make(ANALYSIS_EXT);
    const int half = ext->height() / 2;
    QCOMPARE(Ini().m_ExtInfoHeight, half);
    ext->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(ext));
    QVERIFY(!Ini().m_HasExtPos);
    ext->setGeometry(QRect(120, 90, 700, 500));
    QTRY_COMPARE(ext->geometry(), QRect(120, 90, 700, 500));
    ext->Splitter()->SetRowInfo(0, 140, 0);
    ext->Splitter()->RecalcLayout();
    QTRY_COMPARE(ext->UpperList()->height(), 140);
    ext->close();
    QVERIFY(Ini().m_HasExtPos);
    QCOMPARE(Ini().m_ExtPos.size(), 44);
    QCOMPARE(Ini().m_ExtInfoHeight, 140);
    CWindowPlacement saved;
    QVERIFY(CWindowPlacement::FromBytes(Ini().m_ExtPos, &saved));
    QCOMPARE(saved.normal, QRect(120, 90, 700, 500));

    // The next window of the kind opens there, with the splitter there.
    CInfoFrame* again = Make(ANALYSIS_EXT);
    again->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QTRY_COMPARE(again->geometry(), QRect(120, 90, 700, 500));
    QTRY_COMPARE(again->UpperList()->height(), 140);

    // Every kind stores its own placement; another kind is not affected.
    QVERIFY(!Ini().m_HasRnkPos && !Ini().m_HasCapacityPos);
    for (AnalysisWindowKind kind : {ANALYSIS_RNK, ANALYSIS_CAPACITY, ANALYSIS_DIRRNK}) {
        CInfoFrame* f = Make(kind);
        f->ShowWindow();
        f->setGeometry(QRect(200, 150, 640, 420));
        QTRY_COMPARE(f->geometry(), QRect(200, 150, 640, 420));
        f->close();
    }
    QVERIFY(Ini().m_HasRnkPos && Ini().m_HasCapacityPos && Ini().m_HasDirRnkPos);
    QVERIFY(Ini().m_DirRnkInfoHeight > 0);
    CInfoFrame* rnk = Make(ANALYSIS_RNK);
    rnk->ShowWindow();
    QTRY_COMPARE(rnk->geometry(), QRect(200, 150, 640, 420));
}

void TestInfoFrames::statusPanesFollowTheLists() {
    // A single-pane window rewrites its panes from its list.
    Ini().m_RnkInfoSubDir = 1;
    auto* rnk = static_cast<CRnkInfoFrame*>(Make(ANALYSIS_RNK));
    rnk->ShowWindow();
    rnk->SetFolder(m_Root->m_RootFolder);
    CRnkInfoView* list = rnk->List();
    QCOMPARE(list->GetItemCount(), 4);
    SelectRows(list, {0, 1}); // deep.bin and large.iso
    QCOMPARE(PaneTexts(rnk->StatusBar()), (QStringList{"2", "120.00 MB"}));
    // The panes are as wide as their texts.
    QLabel* size = rnk->StatusBar()->Pane(2);
    QCOMPARE(size->width(), size->fontMetrics().horizontalAdvance(QStringLiteral("120.00 MB")) + 8);
    // Whatever the message says, the only list's panes are rewritten.
    list->selectionModel()->clearSelection();
    SelectRows(list, {2});
    SendWindowMessage(rnk, UWM_UPDATE_STATUS_PANES, 0, 0);
    QCOMPARE(PaneTexts(rnk->StatusBar()), (QStringList{"1", "3.00 MB"}));
    // A new size unit reaches the panes too.
    QVERIFY(rnk->Router()->Execute(ID_VIEW_SIZE_KB));
    QCOMPARE(PaneTexts(rnk->StatusBar()), (QStringList{"1", "3,072.00 KB"}));

    // A two-pane window: bit 0 the upper list's panes, bit 1 the lower
    // list's, 0 neither.
    Ini().m_ExtInfoSortColumn = COL_EXT_SIZE;
    Ini().m_ExtInfoSortAsc = 0;
    CInfoFrame* ext = Make(ANALYSIS_EXT);
    ext->ShowWindow();
    ext->SetFolder(m_Root->m_RootFolder);
    SelectRows(ext->UpperList(), {0, 1}); // .BIN and .ISO; the lower list shows deep.bin
    SelectRows(ext->LowerList(), {0});
    const QStringList both{"拡張子=>", "2", "120.00 MB", "ファイル=>", "1", "80.00 MB"};
    QCOMPARE(PaneTexts(ext->StatusBar()), both);
    ext->StatusBar()->SetPaneTextFit(2, QStringLiteral("x"));
    ext->StatusBar()->SetPaneTextFit(5, QStringLiteral("y"));
    SendWindowMessage(ext, UWM_UPDATE_STATUS_PANES, 0, 0);
    QCOMPARE(ext->StatusBar()->GetPaneText(2), QStringLiteral("x"));
    QCOMPARE(ext->StatusBar()->GetPaneText(5), QStringLiteral("y"));
    SendWindowMessage(ext, UWM_UPDATE_STATUS_PANES, 2, 0);
    QCOMPARE(ext->StatusBar()->GetPaneText(2), QStringLiteral("x"));
    QCOMPARE(ext->StatusBar()->GetPaneText(5), QStringLiteral("1"));
    SendWindowMessage(ext, UWM_UPDATE_STATUS_PANES, 1, 0);
    QCOMPARE(PaneTexts(ext->StatusBar()), both);
}

void TestInfoFrames::settingsChangedAndLowerListFocus() {
    CInfoFrame* ext = Make(ANALYSIS_EXT);
    ext->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(ext));
    ext->SetFolder(m_Root->m_RootFolder);
    CBaseInfoView* upper = ext->UpperList();
    CBaseInfoView* lower = ext->LowerList();
    upper->SetSizeUnitCommand(ID_VIEW_SIZE_BYTE);
    QCOMPARE(Cell(upper, 1, COL_EXT_SIZE), QStringLiteral("41,943,040")); // .ISO
    SelectRows(upper, {1});
    QCOMPARE(ext->StatusBar()->GetPaneText(3), QStringLiteral("41,943,040 Bytes"));
    // The options changed: the lists and the panes show the new settings.
    Ini().m_FigureEnd = 0;
    Ini().m_ColGraph[2] = 0x0000FF;
    SendWindowMessage(ext, UWM_SETTINGS_CHANGED, 0, 0);
    QCOMPARE(Cell(upper, 1, COL_EXT_SIZE), QStringLiteral("41943040"));
    QCOMPARE(ext->StatusBar()->GetPaneText(3), QStringLiteral("41943040 Bytes"));
    QCOMPARE(upper->m_BarFill, 0x0000FF);
    QCOMPARE(lower->m_BarFill, 0x0000FF);

    // Opening a row of the upper list hands the lower list the focus and
    // selects all its rows.
    upper->setFocus();
    QTRY_VERIFY(upper->hasFocus());
    SendWindowMessage(ext, UWM_FOCUS_LOWER_LIST, 0, 0);
    QTRY_VERIFY(lower->hasFocus());
    QCOMPARE(lower->GetSelectedCount(), lower->GetItemCount());
    QCOMPARE(ext->ActiveList(), lower);
    QCOMPARE(ext->StatusBar()->GetPaneText(5), QStringLiteral("1"));
    // Select all goes to the list last used, whichever has the focus.
    upper->selectionModel()->clearSelection();
    lower->selectionModel()->clearSelection();
    ext->ToolBar()->setFocus();
    QVERIFY(ext->Router()->Execute(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(lower->GetSelectedCount(), 1);
    QCOMPARE(upper->GetSelectedCount(), 0);
}

void TestInfoFrames::periodWindowAsksForItsUnitFirst() {
    Ini().m_PeriodInfoDate = 2;
    Ini().m_Type = 1;
    // OK: the lists are computed with the chosen kind and unit.
    auto* period = static_cast<CPeriodInfoFrame*>(Make(ANALYSIS_PERIOD));
    int asked = 0;
    period->m_RunUnitDialog = [this, &asked](QWidget* owner, int& kind, int& unit) {
        ++asked;
        // The window is on screen, empty, before the dialog.
        if (!owner->isVisible())
            return false;
        kind = 1;
        unit = 1;
        Ini().m_PeriodInfoDate = kind; // as the dialog's OK does
        Ini().m_Type = unit;
        return true;
    };
    period->ShowWindow();
    period->SetFolder(m_Root->m_RootFolder);
    CPeriodInfoView* upper = period->Upper();
    QCOMPARE(upper->GetItemCount(), 0);
    QCOMPARE(asked, 0);
    QTRY_COMPARE(asked, 1);
    QCOMPARE(period->m_TimeKind, 1);
    QCOMPARE(period->m_Unit, 1);
    // By month of creation over the subtree: 2012/06, 2013/12 (two files), 2014/01.
    QCOMPARE(upper->GetItemCount(), 3);
    QVERIFY(period->Router()->IsCommandEnabled(ID_FILE_PERIOD_DAY));
    period->close();
    QCOMPARE(Ini().m_PeriodInfoDate, 1);
    QCOMPARE(Ini().m_Type, 1);

    // Cancel: the lists know the folder and stay empty; closed like that,
    // the window leaves the dialog's settings as they were.
    Ini().m_PeriodInfoDate = 2;
    Ini().m_Type = 1;
    auto* cancelled = static_cast<CPeriodInfoFrame*>(Make(ANALYSIS_PERIOD));
    bool ran = false;
    cancelled->m_RunUnitDialog = [&ran](QWidget*, int&, int&) { return ran = true, false; };
    cancelled->ShowWindow();
    cancelled->SetFolder(m_Root->m_RootFolder);
    QTRY_VERIFY(ran);
    QCOMPARE(cancelled->Upper()->GetItemCount(), 0);
    QCOMPARE(cancelled->UpperList()->m_Folder, m_Root->m_RootFolder);
    QCOMPARE(cancelled->LowerList()->m_Folder, m_Root->m_RootFolder);
    QCOMPARE(cancelled->m_TimeKind, -1);
    cancelled->close();
    QCOMPARE(Ini().m_PeriodInfoDate, 2);
    QCOMPARE(Ini().m_Type, 1);

    // A unit command in such a window fills the time from the settings and
    // computes; the check marks follow.
    auto* later = static_cast<CPeriodInfoFrame*>(Make(ANALYSIS_PERIOD));
    bool later_ran = false;
    later->m_RunUnitDialog = [&later_ran](QWidget*, int&, int&) { return later_ran = true, false; };
    later->ShowWindow();
    later->SetFolder(m_Root->m_RootFolder);
    QTRY_VERIFY(later_ran);
    QVERIFY(later->Router()->Execute(ID_FILE_PERIOD_YEAR));
    QCOMPARE(later->m_Unit, 2);
    QCOMPARE(later->m_TimeKind, 2);
    QCOMPARE(later->Upper()->GetItemCount(), 3); // 2012, 2013, 2014 of last access
    QAction* year = later->Router()->Action(ID_FILE_PERIOD_YEAR);
    QAction* access = later->Router()->Action(ID_FILE_PERIOD_ACCESSED);
    later->Router()->UpdateActions();
    QVERIFY(year->isChecked() && access->isChecked());
    QVERIFY(!later->Router()->Action(ID_FILE_PERIOD_MONTH)->isChecked());
    // A time command keeps the unit.
    QVERIFY(later->Router()->Execute(ID_FILE_PERIOD_MODIFIED));
    QCOMPARE(later->m_TimeKind, 0);
    QCOMPARE(later->m_Unit, 2);
    // The sub-folder toggle in a window without a choice fills both.
    auto* fresh = static_cast<CPeriodInfoFrame*>(Make(ANALYSIS_PERIOD));
    bool freshAsked = false;
    fresh->m_RunUnitDialog = [&freshAsked](QWidget*, int&, int&) { return freshAsked = true, false; };
    fresh->ShowWindow();
    fresh->SetFolder(m_Root->m_RootFolder);
    QTRY_VERIFY(freshAsked);
    QVERIFY(fresh->Router()->Execute(ID_FILE_SUBFOLDERS));
    QCOMPARE(fresh->m_TimeKind, 2);
    QCOMPARE(fresh->m_Unit, 1);
    QCOMPARE(fresh->Upper()->GetItemCount(), 2); // own files only: 2013/12, 2014/01
    // Values outside their range in a hand-edited file count as last write, by day.
    Ini().m_PeriodInfoDate = 7;
    Ini().m_Type = -3;
    auto* odd = static_cast<CPeriodInfoFrame*>(Make(ANALYSIS_PERIOD));
    bool oddAsked = false;
    odd->m_RunUnitDialog = [&oddAsked](QWidget*, int&, int&) { return oddAsked = true, false; };
    odd->ShowWindow();
    odd->SetFolder(m_Root->m_RootFolder);
    QTRY_VERIFY(oddAsked);
    QVERIFY(odd->Router()->Execute(ID_FILE_SUBFOLDERS));
    QCOMPARE(odd->m_TimeKind, 0);
    QCOMPARE(odd->m_Unit, 0);
}

void TestInfoFrames::subFolderTogglesAreStored() {
    // The extension window: the toggle rebuilds the upper list, empties the
    // lower one, and is stored when the window closes.
    Ini().m_ExtInfoSubDir = 1;
    auto* ext = static_cast<CExtInfoFrame*>(Make(ANALYSIS_EXT));
    ext->ShowWindow();
    ext->SetFolder(m_Root->m_RootFolder);
    CExtInfoView* upper = ext->Upper();
    QCOMPARE(upper->GetItemCount(), 4); // .BIN of sub too
    SelectRows(upper, {1});
    QCOMPARE(ext->LowerList()->GetItemCount(), 1);
    QVERIFY(ext->Router()->Execute(ID_FILE_SUBFOLDERS));
    QCOMPARE(ext->m_SubDir, 0);
    QCOMPARE(upper->GetItemCount(), 3);
    QCOMPARE(ext->LowerList()->GetItemCount(), 0);
    ext->Router()->UpdateActions();
    QVERIFY(!ext->Router()->Action(ID_FILE_SUBFOLDERS)->isChecked());
    ext->close();
    QCOMPARE(Ini().m_ExtInfoSubDir, 0);

    // The ranking list keeps its own toggle: each use ranks again, and the
    // next ranking window starts as this one was left.
    Ini().m_RnkInfoSubDir = 1;
    auto* rnk = static_cast<CRnkInfoFrame*>(Make(ANALYSIS_RNK));
    rnk->ShowWindow();
    rnk->SetFolder(m_Root->m_RootFolder);
    QCOMPARE(rnk->List()->GetItemCount(), 4);
    QVERIFY(rnk->Router()->Execute(ID_FILE_SUBFOLDERS));
    QCOMPARE(rnk->List()->GetItemCount(), 3);
    rnk->Router()->UpdateActions();
    QVERIFY(!rnk->Router()->Action(ID_FILE_SUBFOLDERS)->isChecked());
    QVERIFY(rnk->Router()->Execute(ID_FILE_SUBFOLDERS));
    QCOMPARE(rnk->List()->GetItemCount(), 4);
    QVERIFY(rnk->Router()->Execute(ID_FILE_SUBFOLDERS));
    rnk->close();
    QCOMPARE(Ini().m_RnkInfoSubDir, 0);
    auto* next = static_cast<CRnkInfoFrame*>(Make(ANALYSIS_RNK));
    next->ShowWindow();
    next->SetFolder(m_Root->m_RootFolder);
    QCOMPARE(next->List()->m_SubDir, 0);
    QCOMPARE(next->List()->GetItemCount(), 3);
}

void TestInfoFrames::closingWhileADialogRuns() {
    // The column chooser of a window is open when the main frame closes the
    // window (the tree is about to change): the dialog ends as cancelled, the
    // list lets go of the tree at once, and the window goes only after its
    // dialog has returned.
    auto* rnk = static_cast<CRnkInfoFrame*>(Make(ANALYSIS_RNK));
    rnk->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(rnk));
    rnk->SetFolder(m_Root->m_RootFolder);
    const QPointer<CInfoFrame> alive(rnk);
    const std::vector<int> widthsBefore = Ini().m_RnkInfoColumnInfo.m_Width;
    bool closedInside = false, detachedInside = false;
    QTimer::singleShot(50, [&] {
        auto* dlg = qobject_cast<CColumnEditDlg*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QCOMPARE(ModalDepth(alive), 1);
        QVERIFY(alive->IsBusy());
        alive->close();
        closedInside = true;
        detachedInside = alive->UpperList()->IsDetached() && alive->UpperList()->GetItemCount() == 0;
    });
    QVERIFY(rnk->Router()->Execute(ID_VIEW_FILE_COLUMNS));
    QVERIFY(closedInside);
    QVERIFY(detachedInside);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(WindowClosing(alive));
    QCOMPARE(Ini().m_RnkInfoColumnInfo.m_Width, widthsBefore);
    QTRY_VERIFY(!alive);
    // A window that closes with no dialog open goes as usual.
    QPointer<CInfoFrame> plain(Make(ANALYSIS_FIND));
    plain->ShowWindow();
    QVERIFY(!plain->IsBusy());
    plain->close();
    QTRY_VERIFY(!plain);
}

// 設定... of the tools sub-menu of every list is on and opens the tools page
// its menu names, through the main frame: the folder tools from the lists of
// folders, the file tools from all the others.
void TestInfoFrames::everyListOpensItsToolSettings() {
    const struct {
        AnalysisWindowKind kind;
        bool lower, folderTools;
    } cases[] = {
        {ANALYSIS_EXT, true, false},    {ANALYSIS_PERIOD, true, false},    {ANALYSIS_RNK, false, false},
        {ANALYSIS_DIRRNK, false, true}, {ANALYSIS_DIRRNK, true, false},    {ANALYSIS_DIREMPTY, false, true},
        {ANALYSIS_FIND, false, false},  {ANALYSIS_CAPACITY, false, false},
    };
    for (const auto& c : cases) {
        CInfoFrame* frame = Make(c.kind);
        frame->ShowWindow();
        if (c.kind == ANALYSIS_CAPACITY)
            static_cast<CCapacityFrame*>(frame)->SetTitle();
        else
            frame->SetFolder(m_Root->m_RootFolder);
        const QByteArray where = frame->windowTitle().toUtf8() + (c.lower ? " lower" : "");
        CBaseInfoView* list = c.lower ? frame->LowerList() : frame->UpperList();
        QVERIFY2(list, where.constData());
        frame->Router()->SetActiveView(list);
        const unsigned id = c.folderTools ? ID_EXTTOOL_FOLDER_SETUP : ID_EXTTOOL_FILE_SETUP;
        QVERIFY2(frame->Router()->IsCommandEnabled(id), where.constData());
        m_Host.m_ToolSettingsShown.clear();
        QVERIFY2(frame->Router()->Execute(id), where.constData());
        QCOMPARE(m_Host.m_ToolSettingsShown, std::vector<bool>{c.folderTools});
        frame->close();
    }
}

// The folder columns of the file lists cut a long path in the middle (its
// last names stay in view); names and every other text keep their start.
void TestInfoFrames::pathColumnsAreCutInTheMiddle() {
    const struct {
        AnalysisWindowKind kind;
        int path, other;
    } cases[] = {
        {ANALYSIS_RNK, COL_FILEX_FOLDER, COL_FILEX_NAME},
        {ANALYSIS_CAPACITY, COL_FILEX_FOLDER, COL_FILEX_NAME},
    };
    for (const auto& c : cases) {
        CInfoFrame* frame = Make(c.kind);
        frame->ShowWindow();
        CBaseInfoView* list = frame->UpperList();
        if (auto* capacity = qobject_cast<CCapacityView*>(list)) {
            capacity->BeginAdd();
            capacity->AddFolderFiles(m_Root->m_RootFolder, true);
            capacity->EndAdd();
        } else {
            frame->SetFolder(m_Root->m_RootFolder);
        }
        QVERIFY2(list->GetItemCount() > 0, qPrintable(frame->windowTitle()));
        CListCell path, other;
        list->GetCell(0, c.path, path);
        list->GetCell(0, c.other, other);
        QCOMPARE(path.elide, Qt::ElideMiddle);
        QCOMPARE(other.elide, Qt::ElideRight);
        frame->close();
    }
}

// A tab or line break in the analysed path shows as its symbol in the caption.
void TestInfoFrames::captionShowsControlCharactersAsSymbols() {
    CItemRoot odd("/data/tab\there/new\nline");
    CInfoFrame* frame = Make(ANALYSIS_DIREMPTY);
    frame->ShowWindow();
    frame->SetFolder(odd.m_RootFolder);
    QCOMPARE(frame->windowTitle(),
             QStringLiteral("Velmorak - 空フォルダ[/data/tab\u2409here/new\u240Aline]"));
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestInfoFrames)
#include "tst_InfoFrames.moc"
