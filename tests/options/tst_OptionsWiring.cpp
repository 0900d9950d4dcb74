// The options sheet as the main window opens it: ツール > オプション (every
// page, the page shown last opened next), the "設定..." items of the
// external-tools submenus (their page alone), nothing in ツール disabled for
// want of the options, and one settings refresh per apply reaching the
// window's own lists and every registered window exactly once.
#include "support/DialogDriver.h"
#include "support/MainFrameHarness.h"
#include "support/TestEnvironment.h"

#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "options/OptionsSheet.h"
#include "options/ProDispPage.h"
#include "options/PropertySheetEx2.h"
#include "res/CommandIds.h"
#include "views/DirInfoView.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace dialogdriver;

namespace {

// A window that counts the settings notices it is sent.
class CountingWindow : public QWidget {
public:
    CountingWindow() {
        // Mapped for the window itself, so it counts what the main window sends to it, whichever
        // of the two registrations it came in by.
        MapMessage(this, UWM_SETTINGS_CHANGED, [this](WPARAM, LPARAM) {
            ++m_Count;
            return LRESULT(0);
        });
    }
    int m_Count = 0;
};

void WriteFile(const QString& path, int bytes) {
    // Opening a QFile for writing does not create missing folders, so the parent path is made
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

QStringList Tabs(const CPropertySheetEx2* sheet) {
    QStringList tabs;
    for (int i = 0; i < sheet->Tabs()->count(); ++i)
        tabs << sheet->Tabs()->tabText(i);
    return tabs;
}

} // namespace

// Runs the options commands through a real main window that is built anew for each test on its own
// temporary home. The commands go through the frame's router, and because the sheet is modal
// there, each test sets up a driver first and reads what it recorded once Execute has returned.
class TestOptionsWiring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void toolsMenuIsEnabled();
    void optionsCommandRemembersThePage();
    void toolSetupItemsOpenTheirPageAlone();
    void oneRefreshPerApplyReachesEveryWindow();

private:
    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
};

void TestOptionsWiring::initTestCase() {
    // Each test closes its main window. With Qt's default, closing the last window would ask the
    // application to quit while further tests are still to run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestOptionsWiring::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    m_Path = m_Dir->filePath("解析対象");
    // A small tree with one file at the top and one in a subfolder, so that an analysis has both
    // files and a folder to list.
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), 3000);
    m_Ini = mainframe::MakeSettings();
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->filePath("run"), QSize(900, 600), m_App, m_Frame));
}

void TestOptionsWiring::cleanup() {
    // The window is closed and the settings are released before the folder with the analysed files
    // is removed.
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

void TestOptionsWiring::toolsMenuIsEnabled() {
    QMenu* tools = nullptr;
    for (QAction* a : m_Frame->NormalMenuBar()->actions())
        if (a->text() == QStringLiteral("ツール(&T)"))
            tools = a->menu();
    QVERIFY(tools);
    // Enabled states are brought up to date by the router, so this has to come before the actions
    // are looked at.
    m_Frame->Router()->UpdateMenu(tools);
    bool sawOptions = false;
    for (QAction* a : tools->actions()) {
        if (CCommandRouter::CommandId(a) == ID_TOOL_OPTIONS) {
            sawOptions = true;
            QVERIFY(a->isEnabled());
        }
    }
    // Without this check the loop would pass unnoticed if the item were not in the menu at all.
    // The two setup items sit in submenus, so they are asked for by id instead.
    QVERIFY(sawOptions);
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_TOOL_OPTIONS));
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_EXTTOOL_FILE_SETUP));
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_EXTTOOL_FOLDER_SETUP));
}

void TestOptionsWiring::optionsCommandRemembersThePage() {
    // The first round must open on page 0 and leaves on the export page through Cancel; the second
    // must then open on the export page. Nothing is reset between the rounds, as the memory lies
    // in the frame.
    for (int round = 0; round < 2; ++round) {
        bool found = false;
        int opened = -1;
        QStringList tabs;
        QWidget* parent = nullptr;
        DriveNextDialog<CPropertySheetEx2>(
            [&](CPropertySheetEx2* sheet) {
                opened = sheet->Tabs()->currentIndex();
                tabs = Tabs(sheet);
                parent = sheet->parentWidget();
                sheet->SetActivePage(OPTIONS_PAGE_EXPORT);
                sheet->reject(); // remembered whichever button closes it
            },
            &found);
        QVERIFY(m_Frame->Router()->Execute(ID_TOOL_OPTIONS));
        QVERIFY(found);
        QCOMPARE(opened, round == 0 ? 0 : int(OPTIONS_PAGE_EXPORT));
        QCOMPARE(tabs.size(), int(OPTIONS_PAGE_COUNT));
        QCOMPARE(parent, static_cast<QWidget*>(m_Frame));
        QCOMPARE(m_Frame->m_LastOptionPage, int(OPTIONS_PAGE_EXPORT));
    }
}

void TestOptionsWiring::toolSetupItemsOpenTheirPageAlone() {
    const std::pair<unsigned, QString> cases[] = {
        {ID_EXTTOOL_FILE_SETUP, QStringLiteral("ファイル外部ツール")},
        {ID_EXTTOOL_FOLDER_SETUP, QStringLiteral("フォルダ外部ツール")}};
    // Both commands reuse the ordinary sheet, with the same caption, but it holds a single tab.
    // Comparing the whole list, and not just the current tab, shows that no other page was added.
    for (const auto& [id, page] : cases) {
        bool found = false;
        QStringList tabs;
        QString caption;
        DriveNextDialog<CPropertySheetEx2>(
            [&](CPropertySheetEx2* sheet) {
                tabs = Tabs(sheet);
                caption = sheet->windowTitle();
                sheet->reject();
            },
            &found);
        QVERIFY(m_Frame->Router()->Execute(id));
        QVERIFY(found);
        QCOMPARE(caption, QStringLiteral("オプション"));
        QCOMPARE(tabs, QStringList{page});
    }
    QCOMPARE(m_Frame->m_LastOptionPage, 0); // the full sheet's memory is its own
}

void TestOptionsWiring::oneRefreshPerApplyReachesEveryWindow() {
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    // The analysis goes on after StartAnalysis has returned, so the test keeps events running
    // until the frame reports the analysed mode, for 20 seconds at most. The row count is
    // meaningful only after that.
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    const int rowsBefore = m_Frame->DirInfoView()->GetItemCount();
    // The click below toggles the summary row, so it has to be on at the start for the click to
    // remove it.
    QVERIFY(m_Ini->m_TotalLine);

    CountingWindow extension, capacity, compareList, both;
    auto gone = std::make_unique<CountingWindow>();
    CFrameHost* host = m_Frame;
    host->RegisterAnalysisWindow(ANALYSIS_EXT, &extension);
    host->RegisterAnalysisWindow(ANALYSIS_CAPACITY, &capacity);
    host->RegisterAnalysisWindow(ANALYSIS_RNK, gone.get());
    host->RegisterSettingsWindow(&compareList);
    // This window is registered in both ways, as an analysis window and as a settings window, and
    // must still be told only once per apply.
    host->RegisterAnalysisWindow(ANALYSIS_FIND, &both);
    host->RegisterSettingsWindow(&both);
    host->RegisterSettingsWindow(&compareList); // twice is once
    gone.reset();                               // a window that closed drops out by itself

    std::vector<int> afterApply;
    int rowsAfterApply = -1;
    bool found = false;
    DriveNextDialog<CPropertySheetEx2>(
        [&](CPropertySheetEx2* sheet) {
            sheet->SetActivePage(OPTIONS_PAGE_DISPLAY);
            // The sheet opened on the general page, so together with the two pages activated here
            // three are applied. Only one refresh may come out of that.
            FindControl<QCheckBox>(sheet->ActivePage(), CProDispPage::IDC_TOTAL_LINE)->click();
            sheet->SetActivePage(OPTIONS_PAGE_COMPARE); // a second page that announces
            sheet->ApplyButton()->click();
            // Sent, not posted: everything is refreshed when Apply returns.
            afterApply = {extension.m_Count, capacity.m_Count, compareList.m_Count, both.m_Count};
            rowsAfterApply = m_Frame->DirInfoView()->GetItemCount();
            sheet->accept();
        },
        &found);
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_OPTIONS));
    QVERIFY(found);
    QCOMPARE(afterApply, (std::vector<int>{1, 1, 1, 1}));
    QCOMPARE(rowsAfterApply, rowsBefore - 1); // the summary row went
    QCOMPARE(m_Ini->m_TotalLine, 0);
    // OK applies the shown pages once more: one more notice each.
    QCOMPARE((std::vector<int>{extension.m_Count, capacity.m_Count, compareList.m_Count, both.m_Count}),
             (std::vector<int>{2, 2, 2, 2}));
}

QTEST_MAIN(TestOptionsWiring)
#include "tst_OptionsWiring.moc"
