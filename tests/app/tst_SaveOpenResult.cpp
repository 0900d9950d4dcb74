// Saving and opening analysis results in the main frame: the comment question
// with its check box (a table of the ways it closes), the same question for
// the automatic save after a scan, a save that fails, a
// scanned analysis saved with Ctrl+S's command and opened again through the
// open dialog (mode 2, caption, tree), a result that cannot be read (nothing
// changes), and an open from a compare mode (back to the normal views).
#include "support/DialogDriver.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include "app/CommentDlg.h"
#include "app/FileOpenDlg.h"
#include "app/MainFrame.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "app/VelmorakApp.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "model/HistoryFile.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "res/CommandIds.h"
#include "views/DirTreeView.h"
#include "views/FileOpenListModel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace dialogdriver;

namespace {

// The variable is read at each call and not cached, so the folder follows the home that init()
// sets up for the current test.
QString History() {
    return qEnvironmentVariable("VELMORAK_HOME") + QStringLiteral("/history");
}

// Gives bare file names sorted by name, so callers put History() in front to get a path. A folder
// that does not exist gives an empty list.
QStringList Results() {
    return QDir(History()).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
}

// Creates the parent folders first, so a test can name a file in a folder that is not there yet.
// The file is closed when f goes out of scope, so the data is on disk before the caller goes on.
void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Answers the open dialog: selects the row of result file name, then OK.
void ChooseInOpenDialog(const QString& name, bool* found) {
    // Must be called before the command that opens the dialog, because that command returns only
    // once the dialog has closed. The callback runs after this function has returned, so it holds
    // name by value, and found must outlive the dialog.
    DriveNextDialog<CFileOpenDlg>(
        [name](CFileOpenDlg* dlg) {
            // Runs the event loop until the entries are there; a search before that could miss the
            // wanted row.
            QTRY_VERIFY(dlg->IsLoaded());
            // Compares file names without their folder. When nothing matches, the selection stays
            // as it is and OK is clicked all the same, so it is the caller's later checks that
            // notice.
            for (const CAnalyOpenData* e : dlg->Model()->EntriesInOrder())
                if (QFileInfo(e->m_FilePath).fileName() == name)
                    dlg->List()->selectionModel()->select(dlg->Model()->IndexOf(e),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        found);
}

} // namespace

// Drives a real main frame. Each test sets the switches it needs in m_Ini, arms a driver for the
// coming dialog or box, runs the save or open, and then looks at the frame and at the files in the
// history folder.
class TestSaveOpenResult : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every test function and every data row, so each row
    // of commentQuestion() starts with an empty history folder and a new frame. That is why the
    // tests can expect exactly one result file.
    void init();
    void cleanup();
    void commentQuestion_data();
    void commentQuestion();
    void aSaveThatFails();
    void scanSaveAndOpenAgain();
    void theAutomaticSaveAsksTheSameQuestion();
    void aResultThatCannotBeReadChangesNothing();
    void openingFromACompareModeLeavesIt();

private:
    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    // Filled in by ShowMainFrame() in init() and handed to CloseMainFrame() in cleanup(); valid
    // only between the two.
    CMainFrame* m_Frame = nullptr;
    QString m_Path; // a folder to scan
};

void TestSaveOpenResult::initTestCase() {
    // The tests close windows while they still need the event loop. With Qt's default, closing the
    // last window would ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The order matters: the home is switched first, since History() and the settings made afterwards
// are meant to belong to the temporary folder.
void TestSaveOpenResult::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    // Japanese names for the folder and its subfolder take non-ASCII paths through scan, save,
    // open and caption.
    m_Path = m_Dir->filePath(QStringLiteral("解析対象"));
    // Together with the next file this gives the figures the scan test expects: two files, one
    // subfolder and 1000 + 3000 = 4000 bytes.
    WriteFile(m_Path + QStringLiteral("/a.txt"), QByteArray(1000, 'x'));
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), QByteArray(3000, 'x'));
    QVERIFY(QDir().mkpath(History()));
    m_Ini = mainframe::MakeSettings();
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->filePath(QStringLiteral("run")), QSize(900, 600),
                                     m_App, m_Frame));
}

// The frame goes before the temporary folder, so nothing of the application is still running on
// files that are being deleted.
void TestSaveOpenResult::cleanup() {
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

// askAfter depends on the tick alone and not on how the dialog closes: each ticked row ends with
// 0, also after Cancel and Esc. written depends on the closing alone.
void TestSaveOpenResult::commentQuestion_data() {
    QTest::addColumn<int>("askBefore");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("close"); // "ok", "cancel", "esc" or "" (no dialog expected)
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("askAfter");
    QTest::newRow("OK with a comment") << 1 << QStringLiteral("月末 整理前") << false << "ok" << true << 1;
    QTest::newRow("OK with an empty comment") << 1 << QString() << false << "ok" << true << 1;
    QTest::newRow("OK, ticked: no more questions") << 1 << QStringLiteral("x") << true << "ok" << true << 0;
    QTest::newRow("Cancel, ticked: nothing saved, no more questions")
        << 1 << QStringLiteral("x") << true << "cancel" << false << 0;
    QTest::newRow("Cancel, not ticked") << 1 << QStringLiteral("x") << false << "cancel" << false << 1;
    QTest::newRow("Esc, ticked") << 1 << QStringLiteral("x") << true << "esc" << false << 0;
    QTest::newRow("question off: saved at once, no comment") << 0 << QString() << false << "" << true << 0;
}

void TestSaveOpenResult::commentQuestion() {
    QFETCH(int, askBefore);
    QFETCH(QString, typed);
    QFETCH(bool, tick);
    QFETCH(QString, close);
    QFETCH(bool, written);
    QFETCH(int, askAfter);
    // 1 asks for a comment before each save and 0 saves at once; the check box in the dialog turns
    // 1 into 0.
    m_Ini->m_Comment = askBefore;
    CItemRoot root(m_Path.toStdString());
    // The root is built by hand without a scan, which is enough here because only the comment and
    // the path are read back from the file.
    root.m_RootFolder->m_FileCount = 2;
    bool found = false;
    QString caption, label, box;
    // The driver is armed only when a dialog is expected. The callback may hold the locals by
    // reference, as the dialog opens and closes inside SaveAnalysisResult() below.
    if (!close.isEmpty())
        DriveNextDialog<CCommentDlg>(
            [&](CCommentDlg* dlg) {
                caption = dlg->windowTitle();
                QVERIFY(HasFixedDialogFrame(dlg));
                auto* edit = FindControl<QLineEdit>(dlg, CCommentDlg::IDC_COMMENT);
                auto* check = FindControl<QCheckBox>(dlg, CCommentDlg::IDC_DONT_ASK);
                // The dialog starts blank each time: neither an earlier comment nor an earlier
                // tick is carried into it.
                QVERIFY(edit->text().isEmpty() && !check->isChecked());
                box = check->text();
                edit->insert(typed);
                check->setChecked(tick);
                if (!typed.isEmpty() && !tick)
                    testshot::SaveShot(dlg, QStringLiteral("comment_dialog"));
                // The key goes to the line edit, where the focus would be while typing, and has to
                // travel from there to the dialog to close it.
                if (close == QLatin1String("esc"))
                    QTest::keyClick(edit, Qt::Key_Escape);
                else
                    FindControl<QPushButton>(dlg, close == QLatin1String("ok") ? IDOK : IDCANCEL)->click();
            },
            &found);
    QCOMPARE(m_Frame->SaveAnalysisResult(&root), written);
    QCOMPARE(found, !close.isEmpty());
    // These texts were copied out in the callback and are compared here, since a failing check
    // inside the callback would leave only the callback and not the test.
    if (found) {
        QCOMPARE(caption, QStringLiteral("保存"));
        QCOMPARE(box, QStringLiteral("次回からこの確認を表示しない。"));
    }
    QCOMPARE(m_Ini->m_Comment, askAfter);
    const QStringList results = Results();
    QCOMPARE(results.size(), written ? 1 : 0);
    // A cancelled save is silent: no error box and no text in the message pane.
    QCOMPARE(m_Frame->GetMessageText(), written ? QStringLiteral("保存が正常終了しました。") : QString());
    if (written) {
        CAnalyOpenData entry;
        QVERIFY(model::ReadAnalyOpenData(History() + QLatin1Char('/') + results[0], entry));
        // Typed text reaches the file only through OK. The row without a dialog must give an empty
        // comment.
        QCOMPARE(entry.m_Comment, close == QLatin1String("ok") ? typed : QString());
        QCOMPARE(entry.m_Path, m_Path);
    }
}

void TestSaveOpenResult::aSaveThatFails() {
    // With the question off, the error box is the only one that can come up, so AnswerNextBox()
    // meets the right one.
    m_Ini->m_Comment = 0;
    WriteFile(m_Dir->filePath(QStringLiteral("plain-file")), "x");
    // The parent of this folder is an ordinary file, so the folder cannot be created, whatever
    // rights the user running the test has.
    m_Ini->m_SavePath = m_Dir->filePath(QStringLiteral("plain-file/history"));
    CItemRoot root(m_Path.toStdString());
    SeenBox seen;
    AnswerNextBox(&seen);
    QVERIFY(!m_Frame->SaveAnalysisResult(&root));
    QVERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("保存に失敗しました。"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(m_Frame->GetMessageText(), QString());
}

void TestSaveOpenResult::scanSaveAndOpenAgain() {
    m_Ini->m_Comment = 0;
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    // StartAnalysis() returns before the scan is done; the change of mode marks the end, and
    // saving makes sense only from then on.
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    CCommandRouter* router = m_Frame->Router();
    QVERIFY(router->Execute(ID_FILE_SAVE_RESULT));
    const QStringList results = Results();
    QCOMPARE(results.size(), 1);
    // The file's name is the analysis date of the opened result.
    const COleDateTime date = model::CatalogueDateOfName(results[0].left(14));
    // The date is the first 14 characters of the name, as in 20200101000000.dat. It has to be
    // valid, because the opened root and the caption are compared with it below.
    QCOMPARE(date.GetStatus(), COleDateTime::valid);
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("保存が正常終了しました。"));

    // Another tree shown: the notice about the one saved goes.
    bool found = false;
    ChooseInOpenDialog(results[0], &found);
    QVERIFY(router->Execute(ID_FILE_OPEN_RESULT));
    QVERIFY(found);
    QCOMPARE(m_Frame->m_Mode, int(MODE_OPENED));
    QCOMPARE(m_Frame->GetMessageText(), QString());
    QVERIFY(m_Frame->m_Root);
    QCOMPARE(m_Frame->m_Root->m_Time, date);
    QCOMPARE(m_Frame->windowTitle(),
             QStringLiteral("Velmorak - 【%1】%2").arg(date.Format("%Y/%m/%d %H:%M:%S"), m_Path));
    const CItemFolder* top = m_Frame->m_Root->m_RootFolder;
    QCOMPARE(top->GetFullPath(), m_Path);
    // The counts cover the whole tree, b.jpg in the subfolder included, while the folder count
    // leaves out the top folder itself.
    QCOMPARE(top->m_FileCount.load(), 2u);
    QCOMPARE(top->m_FolderCount.load(), 1);
    QCOMPARE(top->m_Size.load(), uint64_t(4000));
    // A comparison of pointers: the view shows the frame's own tree and not a copy, and the top
    // folder is selected after opening.
    QCOMPARE(m_Frame->TreeView()->GetRoot(), m_Frame->m_Root);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), top);
    QCOMPARE(m_Frame->GetPaneText(129), GetDriveName(*top));
    QVERIFY(m_Frame->IsNameFilterEnabled());
    // Browsing: the folder list asks for a subfolder, the tree shows it.
    QCOMPARE(top->m_Folders.size(), size_t(1));
    CItemFolder* photos = top->m_Folders[0];
    QCOMPARE(photos->GetName(), QStringLiteral("写真"));
    QCOMPARE(photos->m_Files.size(), size_t(1));
    // Sent in place of the folder list's own request. The message is handled before the call
    // returns, so the selection can be checked on the next line.
    SendWindowMessage(m_Frame, UWM_SHOW_FOLDER, 1, ToLParam(photos));
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), photos);
    // An opened result cannot be saved again.
    QVERIFY(!router->IsCommandEnabled(ID_FILE_SAVE_RESULT));
    QVERIFY(router->IsCommandEnabled(ID_FILE_OPEN_RESULT));

    // Cancel in the dialog changes nothing.
    CItemRoot* shown = m_Frame->m_Root;
    DriveNextDialog<CFileOpenDlg>([](CFileOpenDlg* dlg) { dlg->reject(); });
    // Execute() reports that the command ran, so it is true although the dialog was cancelled.
    QVERIFY(router->Execute(ID_FILE_OPEN_RESULT));
    // The same pointer as before shows that the result was not even loaded again.
    QCOMPARE(m_Frame->m_Root, shown);
    QCOMPARE(m_Frame->m_Mode, int(MODE_OPENED));
}

void TestSaveOpenResult::theAutomaticSaveAsksTheSameQuestion() {
    // Only the automatic save is switched on here. m_Comment stays as MakeSettings() gave it, and
    // the test needs it to be on, or no question would come.
    m_Ini->m_AnalyzeDoneSave = 1;
    bool found = false, enabled = false;
    // Armed before the scan starts, because the question comes up from the scan's end, while the
    // wait below runs the event loop.
    DriveNextDialog<CCommentDlg>(
        [&enabled](CCommentDlg* dlg) {
            enabled = dlg->isEnabled();
            FindControl<QLineEdit>(dlg, CCommentDlg::IDC_COMMENT)->setText(QStringLiteral("自動"));
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        &found);
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    QVERIFY(found);
    QVERIFY(enabled); // the question takes input while the scan holds the main window
    const QStringList results = Results();
    QCOMPARE(results.size(), 1);
    CAnalyOpenData entry;
    QVERIFY(model::ReadAnalyOpenData(History() + QLatin1Char('/') + results[0], entry));
    QCOMPARE(entry.m_Comment, QStringLiteral("自動"));
    QCOMPARE(entry.m_FileCount, 2u);
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("保存が正常終了しました。"));
    // A new analysis of the same folder (saved again by itself) says it anew;
    // while it runs, the notice of the one before is gone.
    m_Ini->m_AnalyzeDoneSave = 0;
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    // Checked before the event loop runs again, so it shows that the start of an analysis clears
    // the notice, and not its end.
    QCOMPARE(m_Frame->GetMessageText(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    // The automatic save is off for this second run, so no new notice appears when it ends.
    QCOMPARE(m_Frame->GetMessageText(), QString());
}

void TestSaveOpenResult::aResultThatCannotBeReadChangesNothing() {
    // A result whose header reads (so the dialog lists it) but whose tree is cut.
    CItemRoot saved(m_Path.toStdString());
    // Returns the file name without ".dat", which is why the extension is added below, and an
    // empty string when the save fails.
    const QString good = saved.SaveToFolder(QStringLiteral("良い"), History());
    QVERIFY(!good.isEmpty());
    QFile f(History() + QLatin1Char('/') + good + QStringLiteral(".dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString cut = History() + QStringLiteral("/20200101000000.dat");
    // Dropping the last 10 bytes leaves the header whole and the tree incomplete. The fixed name
    // keeps this file apart from the good one.
    WriteFile(cut, bytes.left(bytes.size() - 10));

    // Gives the frame a good result first, so that there is a tree, a caption and a mode that the
    // failed open could spoil.
    QVERIFY(m_Frame->OpenAnalysisResult(History() + QLatin1Char('/') + good + QStringLiteral(".dat")));
    CItemRoot* shown = m_Frame->m_Root;
    const QString caption = m_Frame->windowTitle();
    // A plain widget stands in for an analysis window. It deletes itself on closing, so the test
    // must not use the pointer after the frame has closed it.
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    m_Frame->RegisterAnalysisWindow(ANALYSIS_EXT, window);

    bool found = false;
    // Two drivers wait at once: the first answers the open dialog, the second the error box that
    // follows it within the same Execute().
    ChooseInOpenDialog(QStringLiteral("20200101000000.dat"), &found);
    SeenBox seen;
    AnswerNextBox(&seen);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_OPEN_RESULT));
    QVERIFY(found);
    QVERIFY(seen.found);
    QCOMPARE(seen.text, cut + QStringLiteral(" を取得できませんでした。"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(m_Frame->m_Root, shown);
    QCOMPARE(m_Frame->m_Mode, int(MODE_OPENED));
    QCOMPARE(m_Frame->windowTitle(), caption);
    // The window is still open, so the file has to be read successfully before the frame closes
    // anything.
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_EXT), 1);

    // A good one closes the analysis windows and replaces the analysis.
    QVERIFY(m_Frame->OpenAnalysisResult(History() + QLatin1Char('/') + good + QStringLiteral(".dat")));
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_EXT), 0);
    QVERIFY(m_Frame->m_Root != nullptr);
}

void TestSaveOpenResult::openingFromACompareModeLeavesIt() {
    CItemRoot saved(m_Path.toStdString());
    const QString name = saved.SaveToFolder(QString(), History());
    QVERIFY(!name.isEmpty());
    QVERIFY(m_Frame->OpenAnalysisResult(History() + QLatin1Char('/') + name + QStringLiteral(".dat")));
    // The compare mode is set directly, without a second result. The check on the next line makes
    // sure that the frame really left its normal side.
    m_Frame->SetMode(MODE_COMPARE_OPENED);
    QVERIFY(!m_Frame->IsNormalSide());
    // The same file is opened a second time, so any difference seen afterwards comes from the mode
    // and not from the data.
    QVERIFY(m_Frame->OpenAnalysisResult(History() + QLatin1Char('/') + name + QStringLiteral(".dat")));
    QCOMPARE(m_Frame->m_Mode, int(MODE_OPENED));
    QVERIFY(m_Frame->IsNormalSide());
    QCOMPARE(m_Frame->ActiveMenuBar(), m_Frame->NormalMenuBar());
    // QCOMPARE needs both sides to have the same type, hence the cast to QWidget*.
    QCOMPARE(m_Frame->ShownTreeView(), static_cast<QWidget*>(m_Frame->TreeView()));
}

// Supplies main() with a QApplication. The .moc file below has to be included because the Q_OBJECT
// class stands in a .cpp file.
QTEST_MAIN(TestSaveOpenResult)
#include "tst_SaveOpenResult.moc"
