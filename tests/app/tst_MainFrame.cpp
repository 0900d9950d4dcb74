// The main frame: the mode table (caption, view set, menu bar, status
// indicators, filter box and the commands each mode enables), an analysis of
// a fixture tree taken over (status panes, caption, window given back; a
// picture of it when VELMORAK_SHOTS is set), re-analysis and the failed
// delete (same kind of scan as every other path, totals kept), a vanished
// folder dropped, the name filter, the status panes fitted to their texts and
// whole at common window widths (also when labels have a font of their own),
// the menus opened from the keyboard offering what the mouse's offer, and the
// disk-space thread (only the newest request reports; joined at exit).
#include "app/FolderStatusBar.h"
#include "app/MainFrame.h"
#include "app/ProgressDlg2.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "app/VelmorakApp.h"
#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "model/globalhelper.h"
#include "res/CommandIds.h"
#include "res/Commands.h"
#include "support/DialogDriver.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

namespace {

void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// Answers the next message box with button and hands back its text.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    dialogdriver::WhenModal<QMessageBox>([button, text](QMessageBox* box) {
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

CItemFolder* Child(CItemFolder* folder, const QString& name) {
    for (CItemFolder* f : folder->m_Folders)
        if (f->GetName() == name)
            return f;
    return nullptr;
}

// Collects the disk-space reports sent to it.
class Receiver : public QObject {
public:
    Receiver() {
        MapMessage(this, UWM_DISK_SPACE_INFO, [this](WPARAM n, LPARAM l) {
            m_Reports.push_back({n, *FromLParam<const std::array<QString, 4>>(l)});
            return LRESULT(0);
        });
    }
    struct Report {
        uint64_t number;
        std::array<QString, 4> values;
    };
    std::vector<Report> m_Reports;
};

} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void modeTable();
    void analysisOfFixtureTree();
    void reanalysisKeepsTotals();
    void everyScanPicksTheSameDialogKind_data();
    void everyScanPicksTheSameDialogKind();
    void vanishedFolderIsDropped();
    void vanishedTopFolderEmptiesTheWindow();
    void nameFilter();
    void panesFitTheirTexts();
    void panesAreWholeAtCommonWidths_data();
    void panesAreWholeAtCommonWidths();
    void keyboardMenusShowWhatMouseMenusShow();
    void toolsThatCannotStartSaySo();
    void olderDiskSpaceRequestNeverReports();
    void diskSpaceThreadsAreJoined();

private:
    void Analyze();

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App; // the application target of the commands
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
};

void TestMainFrame::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainFrame::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    m_Path = m_Dir->path() + QStringLiteral("/解析対象");
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), 3000);
    WriteFile(m_Path + QStringLiteral("/写真/2024/c.jpg"), 5000);
    WriteFile(m_Path + QStringLiteral("/docs/d.log"), 700);
    m_Ini = mainframe::MakeSettings();
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(900, 600),
                                     m_App, m_Frame));
}

void TestMainFrame::cleanup() {
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

void TestMainFrame::Analyze() {
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
}

void TestMainFrame::modeTable() {
    struct Row {
        int mode;
        QString caption;
        bool normal;
        int indicators;
        bool filter;
        bool save;
    };
    const QString path = m_Path;
    const std::vector<Row> rows = {
        {MODE_NONE, QStringLiteral("Velmorak"), true, 12, false, false},
        {MODE_ANALYZED, QStringLiteral("Velmorak - ") + path, true, 12, true, true},
        {MODE_OPENED, QStringLiteral("Velmorak - 【2024/03/05 06:07:08】") + path, true, 12, true, false},
        {MODE_COMPARE_ANALYZED,
         QStringLiteral("Velmorak - 比較 %1 【現在】:【2023/01/02 03:04:05】").arg(path), false, 10, false,
         false},
        {MODE_COMPARE_OPENED,
         QStringLiteral("Velmorak - 比較 %1 【2024/03/05 06:07:08】:【2023/01/02 03:04:05】").arg(path),
         false, 10, false, false},
        {MODE_COMPARE_RESULT,
         QStringLiteral("Velmorak - 比較 /src 【2022/12/31 23:59:58】:【2023/01/02 03:04:05】"), false, 10,
         false, false},
        {MODE_NONE, QStringLiteral("Velmorak"), true, 12, false, false},
    };
    auto* root = new CItemRoot(path.toStdString());
    root->m_Time = COleDateTime(2024, 3, 5, 6, 7, 8);
    m_Frame->m_Root = root;
    m_Frame->m_CompareSides.m_SourcePath = QStringLiteral("/src");
    m_Frame->m_CompareSides.m_SourceTime = COleDateTime(2022, 12, 31, 23, 59, 58);
    m_Frame->m_CompareSides.m_TargetTime = COleDateTime(2023, 1, 2, 3, 4, 5);
    m_Frame->SetPaneTextFit(129, QStringLiteral("/"));
    m_Frame->SetPaneTextFit(133, QStringLiteral("使用率 42.00%"));

    CCommandRouter* router = m_Frame->Router();
    for (const Row& r : rows) {
        const QByteArray where = QByteArray::number(r.mode);
        m_Frame->SetMode(r.mode);
        m_Frame->UpdateTitle();
        QCOMPARE(m_Frame->m_Mode, r.mode);
        QCOMPARE(m_Frame->windowTitle(), r.caption);
        QVERIFY2(m_Frame->IsNormalSide() == r.normal, where);
        QCOMPARE(m_Frame->ShownTreeView()->objectName(),
                 r.normal ? QStringLiteral("CDirTreeView") : QStringLiteral("CCompDirTreeView"));
        QCOMPARE(m_Frame->ShownDirInfoView()->objectName(),
                 r.normal ? QStringLiteral("CDirInfoView") : QStringLiteral("CCompDirInfoView"));
        QCOMPARE(m_Frame->ShownFileInfoView()->objectName(),
                 r.normal ? QStringLiteral("CFileInfoView") : QStringLiteral("CCompFileInfoView"));
        QCOMPARE(m_Frame->ActiveMenuBar(), r.normal ? m_Frame->NormalMenuBar() : m_Frame->CompareMenuBar());
        QVERIFY2(m_Frame->NormalMenuBar()->isVisible() == r.normal, where);
        QVERIFY2(m_Frame->CompareMenuBar()->isVisible() == !r.normal, where);
        QCOMPARE(m_Frame->StatusBar()->GetCount(), r.indicators);
        QCOMPARE(m_Frame->StatusBar()->CommandToIndex(135) >= 0, r.normal);
        // The compare info bar shows in the compare modes while the info bar does.
        QVERIFY2(m_Frame->CompareInfoBar()->isVisible() == !r.normal, where);
        // Modes 0 and 1..2 of this walk only store the mode: the filter box is
        // as the side switch left it (disabled coming back from the compare side).
        if (r.mode != MODE_ANALYZED && r.mode != MODE_OPENED)
            QVERIFY2(m_Frame->IsNameFilterEnabled() == r.filter, where);
        QVERIFY2(router->IsCommandEnabled(ID_FILE_SAVE_RESULT) == r.save, where);
        // Commands of the application and the options work in every mode;
        // commands whose window does not exist (size by extension) stay
        // disabled in every mode; a comparison is left from modes 3 and 4 only.
        QVERIFY2(router->IsCommandEnabled(ID_FILE_OPEN), where);
        QVERIFY2(router->IsCommandEnabled(ID_APP_ABOUT), where);
        QVERIFY2(router->IsCommandEnabled(ID_FILE_SHELL_MENU_ADD), where);
        QVERIFY2(router->IsCommandEnabled(ID_TOOL_OPTIONS), where);
        QVERIFY2(!router->IsCommandEnabled(ID_VIEW_EXT_INFO), where);
        QVERIFY2(router->IsCommandEnabled(ID_FILE_COMPARE_EXIT) ==
                     (r.mode == MODE_COMPARE_ANALYZED || r.mode == MODE_COMPARE_OPENED),
                 where);
        // The drive panes keep their texts across the two layouts.
        QCOMPARE(m_Frame->GetPaneText(129), QStringLiteral("/"));
        QCOMPARE(m_Frame->GetPaneText(133), QStringLiteral("使用率 42.00%"));
    }
    // Tabs and line breaks of the analysed path show as their symbols.
    const std::string plain(root->m_RootFolder->GetNameBytes());
    root->m_RootFolder->SetName("/odd\tname\nhere");
    m_Frame->SetMode(MODE_ANALYZED);
    m_Frame->UpdateTitle();
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - /odd\u2409name\u240Ahere"));
    root->m_RootFolder->SetName(plain);
    // A disabled command does not run, also from its key.
    m_Frame->SetMode(MODE_OPENED);
    QVERIFY(!router->Execute(ID_FILE_SAVE_RESULT));
    m_Frame->ClearAnalysis();
    QVERIFY(!m_Frame->m_Root);
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak"));
}

void TestMainFrame::analysisOfFixtureTree() {
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    // The scan holds the main window until it is done, and gives it back.
    QVERIFY(!m_Frame->isEnabled());
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak"));
    QVERIFY(m_Frame->ProgressDlg());
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    QVERIFY(m_Frame->isEnabled());
    QVERIFY(!m_Frame->ProgressDlg());
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - ") + m_Path);
    CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    QCOMPARE(top->m_FileCount.load(), 4u);
    QCOMPARE(top->m_FolderCount.load(), 3);
    QCOMPARE(top->m_Size.load(), uint64_t(9700));
    QCOMPARE(m_Frame->TreeView()->GetRoot(), m_Frame->m_Root);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), top);
    QVERIFY(m_Frame->IsNameFilterEnabled());
    QVERIFY(m_Frame->m_Root->m_DiskTotal > 0);

    // Status panes: the drive, then the volume's figures from the thread.
    QCOMPARE(m_Frame->GetPaneText(129), GetDriveName(*top));
    uint64_t total = 0, free = 0, used = 0;
    GetDiskSpace(m_Path, &total, &free, &used);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->GetPaneText(130), QStringLiteral("容量 ") + FormatSizeAuto(total),
                              15000);
    QVERIFY(m_Frame->GetPaneText(131).startsWith(QStringLiteral("使用量 ")));
    QVERIFY(m_Frame->GetPaneText(132).startsWith(QStringLiteral("空き容量 ")));
    const QString usage = m_Frame->GetPaneText(133);
    QVERIFY2(QRegularExpression(QStringLiteral("^使用率 [0-9,]+\\.[0-9]{2}%$")).match(usage).hasMatch(),
             qPrintable(usage));
    QCOMPARE(m_Frame->StatusBar()->GetCount(), 12);
    QCOMPARE(m_Frame->GetPaneText(134), QStringLiteral("ﾃﾞｨﾚｸﾄﾘ=>"));

    m_Frame->SetMessageText(QStringLiteral("保存が正常終了しました。"));
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("保存が正常終了しました。"));
    testshot::SaveShot(m_Frame, QStringLiteral("main_frame"));
}

void TestMainFrame::reanalysisKeepsTotals() {
    Analyze();
    CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    CItemFolder* photos = Child(top, QStringLiteral("写真"));
    QVERIFY(photos);
    WriteFile(m_Path + QStringLiteral("/写真/new.png"), 250);
    SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 1, ToLParam(photos));
    QVERIFY(m_Frame->ProgressDlg());
    QVERIFY(!m_Frame->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->ProgressDlg(), 20000);
    QVERIFY(m_Frame->isEnabled());
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));        // a re-analysis keeps the mode
    QCOMPARE(Child(top, QStringLiteral("写真")), photos); // and the folder object
    QCOMPARE(photos->m_FileCount.load(), 3u);
    QCOMPARE(photos->m_FolderCount.load(), 1);
    QCOMPARE(top->m_FileCount.load(), 5u);
    QCOMPARE(top->m_FolderCount.load(), 3);
    QCOMPARE(top->m_Size.load(), uint64_t(9950));
}

void TestMainFrame::everyScanPicksTheSameDialogKind_data() {
    QTest::addColumn<int>("remainTime");
    QTest::newRow("plain") << 0;
    QTest::newRow("count first") << 1;
}

void TestMainFrame::everyScanPicksTheSameDialogKind() {
    QFETCH(int, remainTime);
    m_Ini->m_RemainTime = remainTime;
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QVERIFY(m_Frame->ProgressDlg());
    QCOMPARE(bool(m_Frame->m_pProgressDlg2), remainTime != 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    CItemFolder* top = m_Frame->m_Root->m_RootFolder;

    // Re-analysis from the folder list.
    SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 1, ToLParam(Child(top, QStringLiteral("docs"))));
    QVERIFY(m_Frame->ProgressDlg());
    QCOMPARE(bool(m_Frame->m_pProgressDlg2), remainTime != 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->ProgressDlg(), 20000);

    // A delete that failed in part, answered Yes: the same kind again.
    QString question;
    AnswerNextBox(QMessageBox::Yes, &question);
    SendWindowMessage(m_Frame, UWM_DELETE_FAILED, 1, ToLParam(Child(top, QStringLiteral("写真"))));
    const QString photos = m_Path + QStringLiteral("/写真");
    QCOMPARE(question,
             QStringLiteral("[%1]は削除できませんでした。\nもう一度[%1]を解析しますか？").arg(photos));
    QVERIFY(m_Frame->ProgressDlg());
    QCOMPARE(bool(m_Frame->m_pProgressDlg2), remainTime != 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->ProgressDlg(), 20000);
    QCOMPARE(top->m_FileCount.load(), 4u);
    QCOMPARE(top->m_FolderCount.load(), 3);
}

void TestMainFrame::vanishedFolderIsDropped() {
    Analyze();
    CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    QVERIFY(QDir(m_Path + QStringLiteral("/写真")).removeRecursively());
    // No keeps it.
    QString question;
    AnswerNextBox(QMessageBox::No, &question);
    SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 1, ToLParam(Child(top, QStringLiteral("写真"))));
    QCOMPARE(question,
             QStringLiteral("[%1/写真]は削除されているため解析できません。\nVelmorakからも削除しますか？")
                 .arg(m_Path));
    QVERIFY(Child(top, QStringLiteral("写真")));
    QCOMPARE(top->m_FileCount.load(), 4u);
    // Yes takes it and its totals out of the tree.
    AnswerNextBox(QMessageBox::Yes);
    SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 1, ToLParam(Child(top, QStringLiteral("写真"))));
    QVERIFY(!Child(top, QStringLiteral("写真")));
    QCOMPARE(top->m_FileCount.load(), 2u);
    QCOMPARE(top->m_FolderCount.load(), 1);
    QCOMPARE(top->m_Size.load(), uint64_t(1700));
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));

    // A failed delete of a folder that is gone after all: removed without a question.
    QVERIFY(QDir(m_Path + QStringLiteral("/docs")).removeRecursively());
    SendWindowMessage(m_Frame, UWM_DELETE_FAILED, 1, ToLParam(Child(top, QStringLiteral("docs"))));
    QVERIFY(!Child(top, QStringLiteral("docs")));
    QCOMPARE(top->m_FileCount.load(), 1u);
    QCOMPARE(top->m_FolderCount.load(), 0);
}

void TestMainFrame::vanishedTopFolderEmptiesTheWindow() {
    Analyze();
    QVERIFY(QDir(m_Path).removeRecursively());
    AnswerNextBox(QMessageBox::Yes);
    SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 0, ToLParam(m_Frame->m_Root->m_RootFolder));
    QCOMPARE(m_Frame->m_Mode, int(MODE_NONE));
    QVERIFY(!m_Frame->m_Root);
    QVERIFY(!m_Frame->TreeView()->GetRoot());
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak"));
}

void TestMainFrame::nameFilter() {
    const QString pattern = QStringLiteral("*.JPG;*.log");
    // Nothing to filter before an analysis.
    QCOMPARE(SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&pattern)), LRESULT(0));
    Analyze();
    QCOMPARE(SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&pattern)), LRESULT(1));
    QVERIFY(m_Frame->m_FilterRoot);
    QCOMPARE(m_Frame->TreeView()->GetRoot(), m_Frame->m_FilterRoot);
    const CItemFolder* mirror = m_Frame->m_FilterRoot->m_RootFolder;
    QCOMPARE(mirror->m_FileCount.load(), 3u);
    QCOMPARE(mirror->m_FolderCount.load(), 3);
    QCOMPARE(mirror->m_Size.load(), uint64_t(8700));
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED)); // a filter never changes the mode
    const QString none;
    QCOMPARE(SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&none)), LRESULT(1));
    QVERIFY(!m_Frame->m_FilterRoot);
    QCOMPARE(m_Frame->TreeView()->GetRoot(), m_Frame->m_Root);
    // In a compare mode the message changes nothing.
    m_Frame->SetMode(MODE_COMPARE_ANALYZED);
    QCOMPARE(SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&pattern)), LRESULT(0));
    QVERIFY(!m_Frame->m_FilterRoot);
    m_Frame->SetMode(MODE_ANALYZED);
}

void TestMainFrame::panesFitTheirTexts() {
    CFolderStatusBar* bar = m_Frame->StatusBar();
    const int index = bar->CommandToIndex(131);
    const int initial = bar->GetPaneWidth(index);
    QCOMPARE(initial, bar->TextWidth(QStringLiteral("使用量")));
    m_Frame->SetPaneTextFit(131, QStringLiteral("使用量 1,023.50 GB"));
    QVERIFY(bar->GetPaneWidth(index) > initial);
    QCOMPARE(bar->GetPaneWidth(index), bar->TextWidth(QStringLiteral("使用量 1,023.50 GB")));
    m_Frame->SetPaneTextFit(131, QStringLiteral("使用量 0"));
    QCOMPARE(bar->GetPaneWidth(index), bar->TextWidth(QStringLiteral("使用量 0")));
    // An id that is not on the bar changes nothing.
    m_Frame->SetMode(MODE_COMPARE_RESULT);
    const std::vector<unsigned> before = bar->GetIndicators();
    m_Frame->SetPaneTextFit(135, QStringLiteral("x"));
    QCOMPARE(bar->GetIndicators(), before);
    QCOMPARE(m_Frame->GetPaneText(135), QString());
    m_Frame->SetMode(MODE_NONE);

    // A report of an older request leaves the panes alone.
    const std::array<QString, 4> values = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                           QStringLiteral("4")};
    SendWindowMessage(m_Frame, UWM_DISK_SPACE_INFO, CStatusBarDiskSpaceThread::Newest() + 1,
                      ToLParam(&values));
    QCOMPARE(m_Frame->GetPaneText(130), QStringLiteral("容量"));
    SendWindowMessage(m_Frame, UWM_DISK_SPACE_INFO, CStatusBarDiskSpaceThread::Newest(), ToLParam(&values));
    QCOMPARE(m_Frame->GetPaneText(130), QStringLiteral("容量 1"));
    QCOMPARE(m_Frame->GetPaneText(133), QStringLiteral("使用率 4%"));
}

void TestMainFrame::panesAreWholeAtCommonWidths_data() {
    QTest::addColumn<bool>("labelFont");
    QTest::newRow("the bar's font") << false;
    QTest::newRow("labels with a font of their own") << true;
}

void TestMainFrame::panesAreWholeAtCommonWidths() {
    QFETCH(bool, labelFont);
    Analyze();
    QTRY_VERIFY_WITH_TIMEOUT(m_Frame->GetPaneText(130) != QStringLiteral("容量 "), 15000);
    // Every row selected in both lists, so the selection panes show sizes.
    m_Frame->FileInfoView()->selectAll();
    m_Frame->DirInfoView()->selectAll();
    QTRY_VERIFY(m_Frame->GetPaneText(139).size() > 1);
    // A desktop theme may give labels a font of their own, other than the
    // status bar's, and change it while the window is open.
    const QFont appFont = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(appFont, "QLabel"); });
    if (labelFont) {
        QFont larger = appFont;
        larger.setPointSizeF(appFont.pointSizeF() * 1.3);
        QApplication::setFont(larger, "QLabel");
        QTRY_COMPARE(m_Frame->StatusBar()->Pane(1)->font().pointSizeF(), larger.pointSizeF());
    }
    for (const int width : {1000, 1200, 1600}) {
        m_Frame->resize(width, 700);
        QTRY_COMPARE(m_Frame->width(), width);
        QTest::qWait(20); // the bars lay out their panes
        for (CFolderStatusBar* bar : {m_Frame->StatusBar(), m_Frame->InfoBar()}) {
            QVERIFY(bar->isVisible());
            for (int i = 0; i < bar->GetCount(); ++i) {
                const QLabel* pane = bar->Pane(i);
                const QString what = QStringLiteral("%1 px, %2, pane %3 \"%4\"")
                                         .arg(width)
                                         .arg(bar->objectName())
                                         .arg(bar->GetItemID(i))
                                         .arg(pane->text());
                const QRect inFrame(pane->mapTo(m_Frame, QPoint(0, 0)), pane->size());
                QVERIFY2(pane->isVisible(), qPrintable(what));
                QVERIFY2(m_Frame->rect().contains(inFrame), qPrintable(what));
                if (bar->GetItemID(i) == 0)
                    continue; // the message pane takes what is left
                // What QLabel leaves for its text: the contents less the
                // indent it gives a framed label (half an "x").
                const QFontMetrics metrics(pane->font());
                const int indent = pane->indent() >= 0      ? pane->indent()
                                   : pane->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                                                            : 0;
                const int room = pane->contentsRect().width() - 2 * pane->margin() - indent;
                QVERIFY2(
                    room >= metrics.horizontalAdvance(pane->text()),
                    qPrintable(
                        what +
                        QStringLiteral(": %1 < %2").arg(room).arg(metrics.horizontalAdvance(pane->text()))));
            }
        }
        if (const QString shots = qEnvironmentVariable("VELMORAK_SHOTS"); !shots.isEmpty())
            QVERIFY(m_Frame->grab().save(QStringLiteral("%1/mainframe_%2%3.png")
                                             .arg(shots)
                                             .arg(width)
                                             .arg(labelFont ? "_labelfont" : "")));
    }
}

void TestMainFrame::keyboardMenusShowWhatMouseMenusShow() {
    Analyze();
    m_Frame->activateWindow(); // the progress dialog had it
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    CDirTreeView* tree = m_Frame->TreeView();
    tree->SelectFolder(Child(m_Frame->m_Root->m_RootFolder, QStringLiteral("写真")));
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    QMenuBar* bar = m_Frame->ActiveMenuBar();

    struct Menu {
        int index;
        Qt::Key mnemonic;
        std::vector<unsigned> ids; // the tree's commands in it
    };
    const Menu menus[] = {
        {1, Qt::Key_E, {ID_EDIT_DELETE, ID_EDIT_COPY_NAME, ID_EDIT_COPY_FULL_PATH}},
        {5, Qt::Key_T, {ID_TOOL_EXPLORER, ID_TOOL_COMMAND_PROMPT}},
    };
    enum Way { Mouse, AltLetter, AltThenLetter, F10ThenLetter };
    const Way ways[] = {Mouse, AltLetter, AltThenLetter, F10ThenLetter};
    const char* const wayNames[] = {"mouse", "Alt+letter", "Alt, then the letter", "F10, then the letter"};
    for (const Menu& m : menus) {
        QMenu* menu = bar->actions().at(m.index)->menu();
        for (const Way way : ways) {
            const QString what = menu->title() + QStringLiteral(" by ") + QLatin1String(wayNames[way]);
            // Offscreen, a closed menu may have taken the activation along.
            m_Frame->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_Frame));
            tree->setFocus();
            QTRY_VERIFY2(tree->hasFocus(), qPrintable(what));
            switch (way) {
            case Mouse:
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  bar->actionGeometry(bar->actions().at(m.index)).center());
                break;
            case AltLetter:
                QTest::keyClick(tree, m.mnemonic, Qt::AltModifier);
                break;
            case AltThenLetter:
                QTest::keyClick(tree, Qt::Key_Alt, Qt::AltModifier);
                QTRY_VERIFY2(bar->hasFocus(), qPrintable(what));
                QTest::keyClick(bar, m.mnemonic);
                break;
            case F10ThenLetter:
                QTest::keyClick(tree, Qt::Key_F10);
                QTRY_VERIFY2(bar->hasFocus(), qPrintable(what));
                QTest::keyClick(bar, m.mnemonic);
                break;
            }
            QTRY_VERIFY2(menu->isVisible(), qPrintable(what));
            QTest::qWait(20); // the updates that a change of focus asks for have run
            QList<QAction*> items;
            for (QAction* a : menu->actions())
                items << a;
            for (const unsigned id : m.ids) {
                const auto item = std::find_if(items.begin(), items.end(), [id](QAction* a) {
                    return CCommandRouter::CommandId(a) == id;
                });
                QVERIFY2(item != items.end(), qPrintable(what));
                QVERIFY2((*item)->isEnabled(), qPrintable(what + QLatin1Char(' ') + (*item)->text()));
                // What the item shows is what its command does.
                QVERIFY2(m_Frame->Router()->IsCommandEnabled(id),
                         qPrintable(what + QLatin1Char(' ') + (*item)->text()));
            }
            // Esc closes the menu and leaves the bar in keyboard mode; a second
            // one leaves the bar.
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY2(!menu->isVisible(), qPrintable(what));
            if (bar->hasFocus())
                QTest::keyClick(bar, Qt::Key_Escape);
        }
    }
    // Chosen from the keyboard, an item runs on the tree as from the mouse.
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    QApplication::clipboard()->clear();
    QTest::keyClick(tree, Qt::Key_E, Qt::AltModifier);
    QMenu* edit = bar->actions().at(1)->menu();
    QTRY_VERIFY(edit->isVisible());
    for (QAction* a : edit->actions())
        if (CCommandRouter::CommandId(a) == ID_EDIT_COPY_NAME)
            edit->setActiveAction(a);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("写真"));
}

void TestMainFrame::toolsThatCannotStartSaySo() {
    Analyze();
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    CDirTreeView* tree = m_Frame->TreeView();
    tree->SelectFolder(Child(m_Frame->m_Root->m_RootFolder, QStringLiteral("docs")));
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    // No terminal anywhere; the offscreen platform opens no URL at all, so
    // there is no file manager and no browser either.
    const QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    const QByteArray terminal = qgetenv("TERMINAL");
    qputenv("PATH", empty.path().toLocal8Bit());
    qunsetenv("TERMINAL");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        if (terminal.isEmpty())
            qunsetenv("TERMINAL");
        else
            qputenv("TERMINAL", terminal);
    });
    struct Case {
        unsigned id;
        QString text;
    };
    const Case cases[] = {
        {ID_TOOL_EXPLORER, QStringLiteral("ファイルマネージャの起動に失敗しました。")},
        {ID_TOOL_COMMAND_PROMPT, QStringLiteral("ターミナル(x-terminal-emulator)の起動に失敗しました。")},
        {ID_HELP_HOMEPAGE, QStringLiteral("ブラウザの起動に失敗しました。")},
    };
    for (const Case& c : cases) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        dialogdriver::WhenModal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY2(m_Frame->Router()->Execute(c.id), CommandIdName(c.id));
        QCOMPARE(text, c.text);
        QCOMPARE(title, QStringLiteral("Velmorak"));
        QCOMPARE(icon, QMessageBox::Critical);
        m_Frame->activateWindow(); // the box had it
        QVERIFY(QTest::qWaitForWindowActive(m_Frame));
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
    }
}

void TestMainFrame::olderDiskSpaceRequestNeverReports() {
    Receiver receiver;
    std::atomic<bool> release{false};
    // The first request's volume answers only after the second one's has.
    const uint64_t first =
        CStatusBarDiskSpaceThread::Start(&receiver, QStringLiteral("/slow"), [&](const QString&) {
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return CDiskSpaceFigures{1000, 400, 600};
        });
    const uint64_t second =
        CStatusBarDiskSpaceThread::Start(&receiver, QStringLiteral("/fast"), [](const QString&) {
            return CDiskSpaceFigures{2048, 1024, 1024};
        });
    QTRY_VERIFY(!receiver.m_Reports.empty() && !receiver.m_Reports.back().values[0].isEmpty());
    release = true;
    CStatusBarDiskSpaceThread::JoinAll();
    QCoreApplication::processEvents();
    const auto& last = receiver.m_Reports.back();
    QCOMPARE(last.number, second);
    QCOMPARE(last.values[0], QStringLiteral("2.00 KB"));
    QCOMPARE(last.values[3], QStringLiteral("50.00"));
    bool secondSeen = false;
    for (const auto& r : receiver.m_Reports) {
        if (r.number == second)
            secondSeen = true;
        // The older request may have cleared the panes before the newer one
        // started, but never reports figures, and nothing after the newer one.
        if (r.number == first) {
            QVERIFY(!secondSeen);
            QVERIFY(r.values[0].isEmpty());
        }
    }
}

void TestMainFrame::diskSpaceThreadsAreJoined() {
    std::atomic<bool> release{false};
    std::atomic<bool> measured{false};
    {
        Receiver receiver;
        CStatusBarDiskSpaceThread::Start(&receiver, QStringLiteral("/x"), [&](const QString&) {
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            measured = true;
            return CDiskSpaceFigures{};
        });
        QTRY_COMPARE(receiver.m_Reports.size(), size_t(1)); // the clearing report
    }
    // The receiver is gone; the thread's last report finds nobody and the join returns.
    QCOMPARE(CStatusBarDiskSpaceThread::Pending(), 1);
    release = true;
    CStatusBarDiskSpaceThread::JoinAll();
    QVERIFY(measured.load());
    QCOMPARE(CStatusBarDiskSpaceThread::Pending(), 0);
    // A volume that cannot be read: labels with 0 and 0.00.
    const auto texts = CStatusBarDiskSpaceThread::Format(
        CStatusBarDiskSpaceThread::Measure(m_Dir->path() + QStringLiteral("/no/such/folder"), 2000));
    QCOMPARE(texts[0], QStringLiteral("0"));
    QCOMPARE(texts[3], QStringLiteral("0.00"));
    // The usage rate as df's Use%: the blocks reserved for root are neither used nor free.
    const auto df = CStatusBarDiskSpaceThread::Format(CDiskSpaceFigures{1000, 550, 400});
    QCOMPARE(df[3], QStringLiteral("42.11"));
}

QTEST_MAIN(TestMainFrame)
#include "tst_MainFrame.moc"
