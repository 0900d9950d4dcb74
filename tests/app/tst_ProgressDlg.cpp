// The progress dialogs driven through the main frame over real folders: a
// scan that ends with the tree in the main frame (both dialogs, the summary
// table and its unit box), cancels at fixed moments of the run (held there by
// the frame's stage callback, never by sleeping) with the ways the dialog is
// answered, the automatic save and close, the re-analysis that never saves,
// the drive summary of a drive root, the folders that could not be read,
// minimising, and the counting dialog held in its scan and then done (pictures
// of both when VELMORAK_SHOTS is set).
#include "support/DialogDriver.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include "app/CommentDlg.h"
#include "app/MainFrame.h"
#include "app/ProgressDlg2.h"
#include "app/SelectDrive.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "app/VelmorakApp.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/PictureEx.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/SettingsRecords.h"
#include "model/Units.h"
#include "platform/Volumes.h"
#include "res/CommandIds.h"
#include "scan/AnalyContext.h"
#include "views/DirInfoView.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <array>
#include <atomic>
#include <chrono>
#include <linux/capability.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace dialogdriver;

namespace {

// Holds the scan controller at one stage of the runs the frame starts until
// released (or cancels there itself), so that the test acts at exactly that
// moment. The state is shared with the callback, which a dialog keeps and
// which may outlive a failed test.
class CStageGate {
public:
    enum Action { HOLD, CANCEL, DROP_READ_RIGHTS };

    CStageGate(CMainFrame* frame, ScanStage stage, Action action)
        : m_Frame(frame), m_State(std::make_shared<State>()) {
        m_State->stage = stage;
        m_State->action = action;
        std::shared_ptr<State> state = m_State;
        m_Frame->m_ScanStages = [state](ScanStage s, CAnalyContext& context) {
            state->seen[size_t(s)] = true;
            if (s != state->stage)
                return;
            if (state->action == CANCEL) {
                context.Cancel();
            } else if (state->action == DROP_READ_RIGHTS) {
                state->dropped = DropDacOverride();
            } else {
                state->reached = true;
                for (int i = 0; i < 20000 && !state->released; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
    }
    ~CStageGate() {
        Release();
        if (m_Frame)
            m_Frame->m_ScanStages = {};
    }
    bool Reached() const { return m_State->reached; }
    bool Seen(ScanStage s) const { return m_State->seen[size_t(s)]; }
    bool Dropped() const { return m_State->dropped; }
    void Release() { m_State->released = true; }

private:
    // The controller thread gives up the rights that let root open any
    // folder, so that a folder without permissions stays unreadable to the
    // serial walk that runs on it. Capabilities are per thread.
    static bool DropDacOverride() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) != 0)
            return false;
        for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[bit / 32].effective &= ~(1u << (bit % 32));
        return syscall(SYS_capset, &header, data) == 0;
    }

    struct State {
        ScanStage stage = ScanStage::ScanStart;
        Action action = HOLD;
        std::atomic<bool> reached{false};
        std::atomic<bool> released{false};
        std::atomic<bool> dropped{false};
        std::array<std::atomic<bool>, 5> seen{};
    };
    QPointer<CMainFrame> m_Frame;
    std::shared_ptr<State> m_State;
};

// The first folder whose totals are not the sums of what lies below it (its
// path), or an empty text when every folder is consistent.
QString InconsistentFolder(const CItemFolder* top) {
    std::vector<const CItemFolder*> pending{top};
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        uint64_t size = 0;
        uint32_t files = 0;
        int32_t folders = 0;
        for (const CItemFile* file : f->m_Files) {
            size += file->m_Size;
            ++files;
        }
        for (const CItemFolder* sub : f->m_Folders) {
            size += sub->m_Size;
            files += sub->m_FileCount;
            folders += sub->m_FolderCount + 1;
            pending.push_back(sub);
        }
        if (f->m_Size != size || f->m_FileCount != files || f->m_FolderCount != folders)
            return f->GetFullPath();
    }
    return QString();
}

QStringList RowTexts(const QTreeWidget* list, int row) {
    QStringList cells;
    if (const QTreeWidgetItem* item = list->topLevelItem(row))
        for (int c = 0; c < list->columnCount(); ++c)
            cells << item->text(c);
    return cells;
}

// The difference cell as the user reads it.
QString Change(uint64_t now, uint64_t before, const std::function<QString(uint64_t)>& format) {
    if (now == before)
        return QStringLiteral("0");
    return now > before ? QStringLiteral("+") + format(now - before)
                        : QStringLiteral("-") + format(before - now);
}

// A small drive root to scan (a tmpfs such as /dev/shm), or empty.
QString SmallDriveRoot() {
    for (const platform::CVolume& v : platform::ListVolumes()) {
        platform::CVolumeSpace space;
        if (v.mountPoint == QLatin1String("/") || v.isNetwork ||
            !platform::GetVolumeSpace(v.mountPoint, space))
            continue;
        if (space.used < 16 * 1024 * 1024 && QDir(v.mountPoint).isReadable())
            return v.mountPoint;
    }
    return QString();
}

enum class How { Click, Escape, Return, CloseBox };

void Answer(CProgressDlg* dlg, How how) {
    switch (how) {
    case How::Click:
        FindControl<QPushButton>(dlg, CProgressDlg::IDC_BUTTON)->click();
        break;
    case How::Escape:
        QTest::keyClick(dlg, Qt::Key_Escape);
        break;
    case How::Return:
        QTest::keyClick(dlg, Qt::Key_Return);
        break;
    case How::CloseBox:
        dlg->close();
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(ScanStage)
Q_DECLARE_METATYPE(How)

class TestProgressDlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scanEndsWithTreeInMainFrame_data();
    void scanEndsWithTreeInMainFrame();
    void cancelAtMoments_data();
    void cancelAtMoments();
    void autoSaveAndClose_data();
    void autoSaveAndClose();
    void reanalysisNeverSaves();
    void driveSummary();
    void unreadableFoldersAreReported();
    void minimisingMinimisesTheMainWindow();
    void analysisFromTheDriveDialog();
    void countedScanHeldThenDone();

private:
    CProgressDlg* Dlg() const { return m_Frame->ProgressDlg(); }
    QString Text(int id) const { return FindControl<QLabel>(Dlg(), id)->text(); }
    // The whole message (the line itself may shorten a long path).
    QString Message() const { return FindControl<QLabel>(Dlg(), CProgressDlg::IDC_MESSAGE)->toolTip(); }
    QPushButton* Button() const { return FindControl<QPushButton>(Dlg(), CProgressDlg::IDC_BUTTON); }
    QTreeWidget* Summary() const { return FindControl<QTreeWidget>(Dlg(), CProgressDlg::IDC_SUMMARY); }
    QStringList Results() const;
    void CloseDialog();

    std::unique_ptr<TempDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
};

void TestProgressDlg::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestProgressDlg::init() {
    m_Dir = std::make_unique<TempDir>();
    const QString dir = QString::fromStdString(m_Dir->path());
    testenv::UseHome(dir);
    m_Dir->write("解析対象/a.txt", std::string(1000, 'a'));
    m_Dir->write("解析対象/写真/b.jpg", std::string(3000, 'b'));
    m_Dir->write("解析対象/写真/2024/c.jpg", std::string(5000, 'c'));
    m_Dir->write("解析対象/docs/d.log", std::string(700, 'd'));
    m_Path = dir + QStringLiteral("/解析対象");
    m_Ini = mainframe::MakeSettings();
    m_Ini->m_AnalyzeDone = 0; // these tests drive the dialog that waits for its button
    m_Ini->m_Comment = 0;
    m_Ini->m_SavePath = dir + QStringLiteral("/history");
    QVERIFY(
        mainframe::ShowMainFrame(m_Ini.get(), dir + QStringLiteral("/run"), QSize(900, 600), m_App, m_Frame));
}

void TestProgressDlg::cleanup() {
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini); // a dialog still open is cancelled and waited for
    m_Dir.reset();
}

QStringList TestProgressDlg::Results() const {
    return QDir(m_Ini->m_SavePath).entryList({QStringLiteral("*.dat")}, QDir::Files);
}

void TestProgressDlg::CloseDialog() {
    QVERIFY(Dlg() && Dlg()->IsFinished());
    Button()->click();
    QTRY_VERIFY(!Dlg());
}

void TestProgressDlg::scanEndsWithTreeInMainFrame_data() {
    QTest::addColumn<int>("remainTime");
    QTest::newRow("plain") << 0;
    QTest::newRow("count first") << 1;
}

void TestProgressDlg::scanEndsWithTreeInMainFrame() {
    QFETCH(int, remainTime);
    m_Ini->m_RemainTime = remainTime;
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    CProgressDlg* dlg = Dlg();
    QVERIFY(dlg);
    QCOMPARE(bool(m_Frame->m_pProgressDlg2), remainTime != 0);
    QCOMPARE(dlg->objectName(), remainTime ? QStringLiteral("id332") : QStringLiteral("id133"));
    // The dialog holds the main window and takes input itself.
    QVERIFY(dlg->isVisible());
    QVERIFY(!m_Frame->isEnabled());
    QVERIFY(dlg->isEnabled());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Velmorak"));
    QCOMPARE(Button()->text(), QStringLiteral("中断"));
    QCOMPARE(Message(),
             m_Path + (remainTime ? QStringLiteral(" のファイル数を取得中です。しばらく、お待ちください。")
                                  : QStringLiteral(" を解析中です。しばらく、お待ちください。")));
    QVERIFY(FindControl<CPictureEx>(dlg, CProgressDlg::IDC_PICTURE)->IsPlaying());
    QVERIFY(!Summary()->isVisible());
    const int collapsedHeight = dlg->height();

    QTRY_VERIFY_WITH_TIMEOUT(dlg->IsFinished(), 20000);
    QVERIFY(dlg->IsCompleted());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("完了しました。"));
    QCOMPARE(Button()->text(), QStringLiteral("閉じる"));
    QVERIFY(Button()->isEnabled());
    QCOMPARE(Message(), m_Path + QStringLiteral(" の解析が完了しました。"));
    QVERIFY(Text(CProgressDlg::IDC_MESSAGE).endsWith(QStringLiteral(" の解析が完了しました。")));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                .match(Text(CProgressDlg::IDC_ELAPSED))
                .hasMatch());
    if (remainTime)
        QCOMPARE(Text(CProgressDlg2::IDC_REMAIN), QStringLiteral("00:00:00 4/4(100%)"));
    QVERIFY(!FindControl<QLabel>(dlg, CProgressDlg::IDC_UNLISTED)->isVisible());
    // The table: this run, and no previous run for a folder that is no drive root.
    QVERIFY(Summary()->isVisible());
    QVERIFY(dlg->height() > collapsedHeight);
    QCOMPARE(Summary()->font(), m_Frame->DirInfoView()->font());
    QCOMPARE(Summary()->topLevelItemCount(), 3);
    const QString now = dlg->m_AnalysisTime.Format("%Y/%m/%d %H:%M:%S");
    QCOMPARE(RowTexts(Summary(), 0), (QStringList{QStringLiteral("今回(%1)").arg(now), QStringLiteral("3"),
                                                  QStringLiteral("4"), FormatSizeAuto(9700)}));
    QCOMPARE(RowTexts(Summary(), 1), (QStringList{QStringLiteral("前回(-)"), QStringLiteral("-"),
                                                  QStringLiteral("-"), QStringLiteral("-")}));
    QCOMPARE(RowTexts(Summary(), 2), (QStringList{QStringLiteral("増減"), QStringLiteral("-"),
                                                  QStringLiteral("-"), QStringLiteral("-")}));
    QCOMPARE(Summary()->headerItem()->text(3), QStringLiteral("ｻｲｽﾞ"));
    // Another unit retitles the size column and rewrites only its cells.
    FindControl<QComboBox>(dlg, CProgressDlg::IDC_UNIT)->setCurrentIndex(SIZEDISP_KB);
    QCOMPARE(Summary()->headerItem()->text(3), QStringLiteral("ｻｲｽﾞ(KB)"));
    QCOMPARE(RowTexts(Summary(), 0).value(3), FormatSize(SIZEDISP_KB, 1, 9700));
    QCOMPARE(RowTexts(Summary(), 0).value(2), QStringLiteral("4"));
    // The main window waits for the dialog to close.
    QVERIFY(!m_Frame->isEnabled());
    QCOMPARE(m_Frame->m_Mode, int(MODE_NONE));

    CloseDialog();
    QVERIFY(m_Frame->isEnabled());
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));
    const CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    QCOMPARE(top->m_FileCount.load(), 4u);
    QCOMPARE(top->m_FolderCount.load(), 3);
    QCOMPARE(top->m_Size.load(), uint64_t(9700));
    QVERIFY(m_Frame->m_Root->m_DiskTotal > 0);
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - ") + m_Path);
    QVERIFY(m_Ini->m_Summary.empty()); // no drive root: no record
    QVERIFY(Results().isEmpty());
}

void TestProgressDlg::cancelAtMoments_data() {
    QTest::addColumn<int>("remainTime");
    QTest::addColumn<ScanStage>("stage");
    QTest::addColumn<bool>("byUser"); // held there and answered, or cancelled by the hook itself
    QTest::addColumn<How>("how");
    QTest::addColumn<int>("analyzeDone");
    using S = ScanStage;
    QTest::newRow("count pass, button") << 1 << S::CountStart << true << How::Click << 0;
    QTest::newRow("count pass, Esc") << 1 << S::CountStart << true << How::Escape << 0;
    QTest::newRow("end of the count pass") << 1 << S::CountEnd << false << How::Click << 0;
    QTest::newRow("scan, button") << 0 << S::ScanStart << true << How::Click << 0;
    QTest::newRow("scan, Enter") << 0 << S::ScanStart << true << How::Return << 0;
    QTest::newRow("scan, close box") << 0 << S::ScanStart << true << How::CloseBox << 0;
    QTest::newRow("scan after counting") << 1 << S::ScanStart << true << How::Click << 0;
    QTest::newRow("scan, closes itself") << 0 << S::ScanStart << true << How::Click << 1;
}

void TestProgressDlg::cancelAtMoments() {
    QFETCH(int, remainTime);
    QFETCH(ScanStage, stage);
    QFETCH(bool, byUser);
    QFETCH(How, how);
    QFETCH(int, analyzeDone);
    m_Ini->m_RemainTime = remainTime;
    m_Ini->m_AnalyzeDone = analyzeDone;
    m_Ini->m_AnalyzeDoneSave = 1; // never for a cancelled run
    const bool inCount = stage != ScanStage::ScanStart;
    CStageGate gate(m_Frame, stage, byUser ? CStageGate::HOLD : CStageGate::CANCEL);
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    CProgressDlg* dlg = Dlg();
    QVERIFY(dlg);
    if (byUser) {
        QTRY_VERIFY(gate.Reached());
        Answer(dlg, how);
        QVERIFY(dlg->GetContext()->IsCancelled());
        QVERIFY(!Button()->isEnabled());
        QVERIFY(!dlg->IsFinished());
        QVERIFY(dlg->isVisible()); // the dialog waits for the controller's word
        gate.Release();
    }
    if (analyzeDone) {
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg(), 20000); // closed by itself
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(dlg->IsFinished(), 20000);
        QVERIFY(!dlg->IsCompleted());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("中断しました。"));
        QCOMPARE(Message(), m_Path + QStringLiteral(" の解析を中断しました。"));
        QCOMPARE(Button()->text(), QStringLiteral("閉じる"));
        QVERIFY(Button()->isEnabled());
        QVERIFY(!FindControl<CPictureEx>(dlg, CProgressDlg::IDC_PICTURE)->IsPlaying());
        // The partial run in row 0, never a previous run.
        QVERIFY(Summary()->isVisible());
        const CItemFolder* top = dlg->GetRoot()->m_RootFolder;
        QCOMPARE(RowTexts(Summary(), 0).value(2), FormatNumberU(top->m_FileCount));
        QCOMPARE(RowTexts(Summary(), 1).value(0), QStringLiteral("前回(-)"));
        QVERIFY(!m_Frame->isEnabled());
        // The same keys close it now.
        Answer(dlg, how);
        QTRY_VERIFY(!Dlg());
    }
    QVERIFY(gate.Seen(stage));
    QCOMPARE(gate.Seen(ScanStage::ScanStart), !inCount);
    // The window is given back with the partial tree as the analysis.
    QVERIFY(m_Frame->isEnabled());
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));
    const CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    QCOMPARE(InconsistentFolder(top), QString());
    QVERIFY(top->m_FileCount <= 4u);
    if (inCount) {
        QCOMPARE(top->m_FileCount.load(), 0u);
        QCOMPARE(top->m_FolderCount.load(), 0);
    }
    QVERIFY(Results().isEmpty());
    QVERIFY(m_Ini->m_Summary.empty());
}

void TestProgressDlg::autoSaveAndClose_data() {
    QTest::addColumn<int>("analyzeDone");
    QTest::addColumn<int>("comment"); // 0 not asked, 1 answered OK, 2 cancelled
    QTest::addColumn<int>("saved");
    QTest::newRow("save and close") << 1 << 0 << 1;
    QTest::newRow("save with a comment") << 1 << 1 << 1;
    QTest::newRow("comment cancelled") << 1 << 2 << 0;
    QTest::newRow("save, the dialog stays") << 0 << 0 << 1;
    QTest::newRow("save with a comment, the dialog stays") << 0 << 1 << 1;
}

void TestProgressDlg::autoSaveAndClose() {
    QFETCH(int, analyzeDone);
    QFETCH(int, comment);
    QFETCH(int, saved);
    m_Ini->m_AnalyzeDone = analyzeDone;
    m_Ini->m_AnalyzeDoneSave = 1;
    m_Ini->m_Comment = comment ? 1 : 0;
    bool asked = false, usable = false;
    if (comment) {
        // The question is a modal dialog of the main window: it must take input.
        DriveNextDialog<CCommentDlg>(
            [&usable, comment](CCommentDlg* dlg) {
                usable = dlg->isEnabled() && QApplication::activeModalWidget() == dlg;
                if (comment == 2) {
                    dlg->reject();
                    return;
                }
                FindControl<QLineEdit>(dlg, CCommentDlg::IDC_COMMENT)->setText(QStringLiteral("月末"));
                dlg->accept();
            },
            &asked);
    }
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    if (analyzeDone) {
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg(), 20000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(Dlg()->IsFinished(), 20000);
        // Saved before the table shows; the main window is held again meanwhile.
        QCOMPARE(Results().size(), saved);
        QVERIFY(!m_Frame->isEnabled());
        QVERIFY(Dlg()->isEnabled());
        QVERIFY(Summary()->isVisible());
        CloseDialog();
    }
    QCOMPARE(asked, comment != 0);
    QCOMPARE(usable, comment != 0);
    QCOMPARE(Results().size(), saved);
    QCOMPARE(m_Frame->GetMessageText(), saved ? QStringLiteral("保存が正常終了しました。") : QString());
    QVERIFY(m_Frame->isEnabled());
    QCOMPARE(m_Frame->m_Mode, int(MODE_ANALYZED));
    QCOMPARE(m_Frame->m_Root->m_RootFolder->m_FileCount.load(), 4u);
}

void TestProgressDlg::reanalysisNeverSaves() {
    m_Ini->m_AnalyzeDone = 1;
    m_Ini->m_AnalyzeDoneSave = 1;
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    QCOMPARE(Results().size(), 1);
    CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    CItemFolder* photos = nullptr;
    for (CItemFolder* f : top->m_Folders)
        if (f->GetName() == QStringLiteral("写真"))
            photos = f;
    QVERIFY(photos);
    m_Dir->write("解析対象/写真/new.png", std::string(250, 'n'));
    m_Ini->m_RemainTime = 1;
    SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 1, ToLParam(photos));
    QVERIFY(m_Frame->m_pProgressDlg2);
    QCOMPARE(Dlg()->m_Path, m_Path + QStringLiteral("/写真"));
    QVERIFY(!Dlg()->GetRoot()); // the folder is filled in place
    QTRY_VERIFY_WITH_TIMEOUT(!Dlg(), 20000);
    QCOMPARE(Results().size(), 1);
    QCOMPARE(photos->m_FileCount.load(), 3u);
    QCOMPARE(top->m_FileCount.load(), 5u);
    QCOMPARE(top->m_FolderCount.load(), 3);
    QCOMPARE(top->m_Size.load(), uint64_t(9950));
    QCOMPARE(InconsistentFolder(top), QString());
}

void TestProgressDlg::driveSummary() {
    const QString root = SmallDriveRoot();
    if (root.isEmpty())
        QSKIP("no small drive root (such as a tmpfs) to analyse here");
    // A record of another drive, and none of this one yet.
    auto other = std::make_unique<CAnalySummary>();
    other->m_Path = QStringLiteral("/nowhere/else");
    m_Ini->m_Summary.push_back(std::move(other));

    // First run: no previous run; closing appends this run's record.
    m_Frame->StartAnalysis(root, -1, -1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(Dlg()->IsFinished(), 20000);
    QCOMPARE(RowTexts(Summary(), 1).value(0), QStringLiteral("前回(-)"));
    const COleDateTime firstTime = Dlg()->m_AnalysisTime;
    CloseDialog();
    QCOMPARE(int(m_Ini->m_Summary.size()), 2);
    CAnalySummary* record = m_Ini->m_Summary[1].get();
    const CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    QCOMPARE(record->m_Path, root);
    QCOMPARE(record->m_Files, top->m_FileCount.load());
    QCOMPARE(record->m_Folders, uint32_t(top->m_FolderCount.load()));
    QCOMPARE(record->m_Size, top->m_Size.load());
    QCOMPARE(record->m_Time, firstTime);

    // Second run, the record named with a trailing "/": it is the previous
    // run, beside this one with the differences.
    record->m_Path = root + QStringLiteral("/");
    record->m_Files += 2;
    record->m_Size += 4096;
    record->m_Time = COleDateTime(2001, 2, 3, 4, 5, 6);
    const CAnalySummary before = *record;
    m_Frame->StartAnalysis(root, -1, -1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(Dlg()->IsFinished(), 20000);
    const CItemFolder* now = Dlg()->GetRoot()->m_RootFolder;
    const auto count = [](uint64_t n) { return FormatNumberU(uint32_t(n)); };
    const auto size = [](uint64_t n) { return FormatSizeAuto(n); };
    QCOMPARE(RowTexts(Summary(), 1),
             (QStringList{QStringLiteral("前回(2001/02/03 04:05:06)"), FormatNumberU(before.m_Folders),
                          FormatNumberU(before.m_Files), FormatSizeAuto(before.m_Size)}));
    QCOMPARE(RowTexts(Summary(), 2),
             (QStringList{
                 QStringLiteral("増減"), Change(uint32_t(now->m_FolderCount), before.m_Folders, count),
                 Change(now->m_FileCount, before.m_Files, count), Change(now->m_Size, before.m_Size, size)}));
    // Another unit rewrites the previous size and the size difference too.
    FindControl<QComboBox>(Dlg(), CProgressDlg::IDC_UNIT)->setCurrentIndex(SIZEDISP_BYTE);
    QCOMPARE(RowTexts(Summary(), 1).value(3), FormatSize(SIZEDISP_BYTE, 1, before.m_Size));
    QCOMPARE(RowTexts(Summary(), 2).value(3),
             Change(now->m_Size, before.m_Size, [](uint64_t n) { return FormatSize(SIZEDISP_BYTE, 1, n); }));
    const COleDateTime secondTime = Dlg()->m_AnalysisTime;
    const uint32_t files = now->m_FileCount;
    CloseDialog();
    // The same record now holds the second run.
    QCOMPARE(int(m_Ini->m_Summary.size()), 2);
    QCOMPARE(m_Ini->m_Summary[1]->m_Files, files);
    QCOMPARE(m_Ini->m_Summary[1]->m_Time, secondTime);
}

void TestProgressDlg::unreadableFoldersAreReported() {
    m_Dir->write("解析対象/closed/secret.txt", "xyz");
    const std::string closed = *m_Dir / "解析対象/closed";
    QCOMPARE(chmod(closed.c_str(), 0), 0);
    CStageGate gate(m_Frame, ScanStage::ScanStart, CStageGate::DROP_READ_RIGHTS);
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(Dlg()->IsFinished(), 20000);
    chmod(closed.c_str(), 0755);
    if (!gate.Dropped())
        QSKIP("the controller could not give up CAP_DAC_OVERRIDE, so no folder is unreadable to it");
    QVERIFY(Dlg()->IsCompleted());
    QCOMPARE(Dlg()->UnlistedFolders(), 1);
    QLabel* note = FindControl<QLabel>(Dlg(), CProgressDlg::IDC_UNLISTED);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("読み取れなかったフォルダが 1 個あります。"));
    CloseDialog();
    QCOMPARE(m_Frame->m_Root->m_RootFolder->m_FileCount.load(), 4u);
}

void TestProgressDlg::minimisingMinimisesTheMainWindow() {
    CStageGate gate(m_Frame, ScanStage::ScanStart, CStageGate::HOLD);
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_VERIFY(gate.Reached());
    Dlg()->showMinimized();
    QTRY_VERIFY(m_Frame->isMinimized());
    QVERIFY(!Dlg()->isMinimized());
    QVERIFY(!m_Frame->isEnabled()); // still held: the scan runs on
    gate.Release();
    QTRY_VERIFY_WITH_TIMEOUT(Dlg()->IsFinished(), 20000);
    m_Frame->showNormal();
    CloseDialog();
    QVERIFY(m_Frame->isEnabled());
}

void TestProgressDlg::analysisFromTheDriveDialog() {
    // The program as it starts, with the drive-analysis command (Ctrl+O).
    CVelmorakApp app(QString::fromStdString(*m_Dir / "program"));
    const char* argv[] = {"velmorak", nullptr};
    QVERIFY(app.InitInstance(1, argv));
    CMainFrame* frame = app.MainFrame();
    QVERIFY(frame);
    bool chosen = false;
    const QString path = m_Path;
    DriveNextDialog<CSelectDrive>(
        [path](CSelectDrive* dlg) {
            auto* box = FindControl<QComboBox>(dlg, CSelectDrive::IDC_FOLDER);
            FindControl<QRadioButton>(dlg, CSelectDrive::IDC_RADIO_FOLDER)->click();
            box->setEditText(path);                    // typed (keyClicks knows no Japanese)
            FindControl<QPushButton>(dlg, 1)->click(); // OK
        },
        &chosen);
    QVERIFY(frame->Router()->Execute(ID_FILE_OPEN));
    QVERIFY(chosen);
    QVERIFY(frame->ProgressDlg());
    QVERIFY(!frame->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(frame->ProgressDlg()->IsFinished(), 20000);
    FindControl<QPushButton>(frame->ProgressDlg(), CProgressDlg::IDC_BUTTON)->click();
    QTRY_COMPARE(frame->m_Mode, int(MODE_ANALYZED));
    QVERIFY(frame->isEnabled());
    QCOMPARE(frame->m_Root->m_RootFolder->m_FileCount.load(), 4u);
    frame->close();
    app.ExitInstance();
}

void TestProgressDlg::countedScanHeldThenDone() {
    m_Ini->m_RemainTime = 1;
    {
        // Held in the scan after a tick of the timer, deterministically.
        CStageGate gate(m_Frame, ScanStage::ScanStart, CStageGate::HOLD);
        m_Frame->StartAnalysis(m_Path, -1, -1, 0);
        QTRY_VERIFY(gate.Reached());
        auto* dlg = static_cast<CProgressDlg2*>(Dlg());
        QTRY_VERIFY(!dlg->IsCounting());
        QVERIFY(!dlg->IsFinished());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Velmorak"));
        QCOMPARE(Message(), m_Path + QStringLiteral(" を解析中です。しばらく、お待ちください。"));
        QCOMPARE(Button()->text(), QStringLiteral("中断"));
        QVERIFY(Button()->isEnabled());
        QVERIFY(FindControl<CPictureEx>(dlg, CProgressDlg::IDC_PICTURE)->IsPlaying());
        QVERIFY(FindControl<QLabel>(dlg, CProgressDlg2::IDC_REMAIN)->isVisible());
        QVERIFY(!Summary()->isVisible());
        testshot::SaveShot(dlg, QStringLiteral("progress"));
        gate.Release();
    }
    QTRY_VERIFY_WITH_TIMEOUT(Dlg()->IsFinished(), 20000);
    QCOMPARE(Dlg()->windowTitle(), QStringLiteral("完了しました。"));
    QCOMPARE(Button()->text(), QStringLiteral("閉じる"));
    QCOMPARE(Text(CProgressDlg2::IDC_REMAIN), QStringLiteral("00:00:00 4/4(100%)"));
    QVERIFY(Summary()->isVisible());
    testshot::SaveShot(Dlg(), QStringLiteral("progress_done"));
    CloseDialog();
}

QTEST_MAIN(TestProgressDlg)
#include "tst_ProgressDlg.moc"
