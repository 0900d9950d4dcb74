// Comparison files in the main window, end to end: a comparison of a changed
// folder with its saved analysis saved from the menu, a compare-find window
// opened from the compare tree and closed when the comparison is replaced,
// the comparison opened again from the saved comparisons' dialog in mode 5
// with every pair back, the commands an opened comparison offers, a compare
// find there showing a pair in the compare views, and a file that cannot be
// read changing nothing.
#include "app/MainFrame.h"
#include "compare/CompHistoryFile.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "compare/ui/CompFindDlg.h"
#include "compare/ui/CompFindInfoFrame.h"
#include "compare/ui/CompFindInfoView.h"
#include "compare/ui/CompareDlg.h"
#include "compare/ui/CompareOpenDlg.h"
#include "compare/ui/FileCompOpenDlg.h"
#include "compare/ui/FileCompOpenModel.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "model/HistoryFile.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/MainFrameHarness.h"
#include "support/TestEnvironment.h"
#include "views/FileOpenListModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace dialogdriver;

namespace {

// The variable is read on each call, so the path follows the home that init() sets for the test
// and must not be asked for before that.
QString History() {
    return qEnvironmentVariable("VELMORAK_HOME") + QStringLiteral("/history");
}

// Bare names sorted by name, not paths: callers put History() in front. With no match the list is
// empty, and value(0) then gives an empty string.
QStringList Files(const QString& pattern) {
    return QDir(History()).entryList({pattern}, QDir::Files, QDir::Name);
}

// Only the size matters to the comparison, so the content is filler. Missing parent folders are
// made first, which lets docs/d.log be written before docs exists, and Truncate makes a second
// call replace the old size instead of leaving a longer tail.
void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(bytes, 'x'));
}

// One half of a pair: a file a.txt of 1500 bytes gives "a.txt=1500", and a null side, meaning the
// item exists in only one of the analyses, gives "-".
template <class Node> QString Side(const Node* n) {
    return n ? n->GetName() + u'=' + QString::number(qulonglong(n->m_Size)) : QStringLiteral("-");
}

// The pair tree as text: every pair with both sides' names and sizes.
QString Describe(const CCompareItemFolder* pair, int depth = 0) {
    // The source stands left of the bar and the target right, so a file only the target has reads
    // "-|b.txt=400". Each level indents by two spaces.
    QString out = QString(depth * 2, u' ') + Side(pair->m_Source) + u'|' + Side(pair->m_Target) + u'\n';
    // Files come before subfolders and share their indent: at depth 0 both start two spaces in.
    // List order is kept, so two equal texts also mean equal order.
    for (const CCompareItemFile* f : pair->m_Files)
        out += QString(depth * 2 + 2, u' ') + Side(f->m_Source) + u'|' + Side(f->m_Target) + u'\n';
    for (const CCompareItemFolder* sub : pair->m_Folders)
        out += Describe(sub, depth + 1);
    return out;
}

} // namespace

// Each run gets its own temporary home, settings and main window from init(), and cleanup() takes
// them down again, so nothing saved by one run is listed in another.
class TestMainFrameCompareFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveAComparisonAndOpenItAgain();

private:
    bool Execute(unsigned id) { return m_Frame->Router()->Execute(id); }
    void Analyze();

    std::unique_ptr<QTemporaryDir> m_Dir;
    // The window is given a plain pointer to these settings, so they have to live until
    // CloseMainFrame has run.
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
};

void TestMainFrameCompareFiles::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainFrameCompareFiles::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    // Has to come before the first use of History() and before the window is shown, so that both
    // work inside the temporary folder.
    testenv::UseHome(m_Dir->path());
    QVERIFY(QDir().mkpath(History()));
    m_Path = m_Dir->path() + QStringLiteral("/比較対象");
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/b.txt"), 400);
    WriteFile(m_Path + QStringLiteral("/docs/d.log"), 700);
    // A global that outlives a test. The test picks only a row in the choice dialog and no mode,
    // so the mode is fixed here.
    g_CompareMode = COMPARE_SAME_PATH;
    m_Ini = mainframe::MakeSettings();
    m_Ini->m_Comment = 0;
    m_Ini->m_SizeDisp = SIZEDISP_BYTE;
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(1100, 700),
                                     m_App, m_Frame, true));
}

void TestMainFrameCompareFiles::cleanup() {
    // The window goes first, while the folder it works in still exists.
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

void TestMainFrameCompareFiles::Analyze() {
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    // The scan ends through the event loop, which this wait keeps turning for up to 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 60000);
}

void TestMainFrameCompareFiles::saveAComparisonAndOpenItAgain() {
    CCommandRouter* router = m_Frame->Router();
    QVERIFY(router->IsCommandEnabled(ID_FILE_OPEN_COMPARE_RESULT));
    Analyze();
    // An analysis alone is not a comparison, so there is nothing to save as one yet.
    QVERIFY(!router->IsCommandEnabled(ID_FILE_SAVE_COMPARE_RESULT));
    QVERIFY(Execute(ID_FILE_SAVE_RESULT));
    const QString saved = Files(QStringLiteral("*.dat")).value(0);
    QVERIFY(!saved.isEmpty());
    // a.txt grows, b.txt goes, docs/new.md comes.
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1500);
    // Leaves b.txt in the saved analysis only, which later makes it the one deleted file.
    QFile::remove(m_Path + QStringLiteral("/b.txt"));
    WriteFile(m_Path + QStringLiteral("/docs/new.md"), 50);
    Analyze();

    bool chosen = false;
    // The answer is set up before the command, because Execute does not return until the modal
    // dialog is closed. The flag proves that the dialog really appeared.
    WhenModal<CCompareOpenDlg>(
        [saved](CCompareOpenDlg* dlg) {
            // The list fills after the dialog opens, so a row can be looked for only once loading
            // is done.
            QTRY_VERIFY(dlg->IsLoaded());
            for (const CAnalyOpenData* e : dlg->Model()->EntriesInOrder())
                if (QFileInfo(e->m_FilePath).fileName() == saved)
                    dlg->List()->selectionModel()->select(dlg->Model()->IndexOf(e),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        &chosen);
    QVERIFY(Execute(ID_FILE_COMPARE));
    QVERIFY(chosen);
    QVERIFY(m_Frame->CompareDlg());
    // The comparison is still running when Execute returns. Without the delay its dialog closes as
    // soon as the run ends.
    m_Frame->CompareDlg()->SetCloseDelay(0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_COMPARE_ANALYZED), 30000);
    // Kept as text because opening the saved file replaces the pair tree, and pointers into this
    // one could not be compared afterwards.
    const QString pairs = Describe(m_Frame->m_CompareRoot->m_RootFolder);
    QVERIFY(pairs.contains(QStringLiteral("a.txt=1500|a.txt=1000")));
    QVERIFY(pairs.contains(QStringLiteral("-|b.txt=400")));

    // Saved, with the fresh analysis dated now.
    QVERIFY(router->IsCommandEnabled(ID_FILE_SAVE_COMPARE_RESULT));
    QVERIFY(Execute(ID_FILE_SAVE_COMPARE_RESULT));
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("保存が正常終了しました。"));
    const QStringList comparisons = Files(QStringLiteral("*.cmp"));
    QCOMPARE(comparisons.size(), 1);
    QCOMPARE(m_Frame->m_CompareRoot->m_Source->m_Root->m_Time.GetStatus(), COleDateTime::valid);

    // A compare find from the tree, for its selected pair.
    CCompDirTreeView* tree = m_Frame->CompTreeView();
    tree->setFocus();
    router->SetActiveView(tree);
    router->RequestUpdate();
    QVERIFY(router->IsCommandEnabled(ID_EDIT_FIND));
    bool asked = false;
    WhenModal<CCompFindDlg>(
        [](CCompFindDlg* dlg) {
            // The criterion radios are numbered in a row, so a button's id is the first id plus
            // the criterion's value.
            FindControl<QRadioButton>(dlg, int(CCompFindDlg::IDC_FIRST_CRITERION) + int(COMPFIND_DELETED))
                ->click();
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        &asked);
    QVERIFY(Execute(ID_EDIT_FIND));
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_COMPFIND), 1);
    CCompFindInfoFrame* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<CCompFindInfoFrame*>(w); f && f->isVisible())
            window = f;
    QVERIFY(window);
    // Opening a comparison may delete this window. The guarded pointer turns null then, whereas
    // the plain one would dangle.
    QPointer<CCompFindInfoFrame> guard(window);
    QTRY_VERIFY_WITH_TIMEOUT(asked && window->List()->GetItemCount() == 1, 10000);
    QCOMPARE(window->List()->Rows()[0]->GetName(), QStringLiteral("b.txt"));

    // Opened again: the window of the old comparison goes, every pair comes back.
    const QString file = History() + u'/' + comparisons[0];
    bool listed = false;
    WhenModal<CFileCompOpenDlg>(
        [file](CFileCompOpenDlg* dlg) {
            QTRY_VERIFY(dlg->IsLoaded());
            for (const CCompOpenData* e : dlg->Model()->EntriesInOrder())
                if (e->m_FilePath == file)
                    dlg->List()->selectionModel()->select(dlg->Model()->IndexOf(e),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            FindControl<QPushButton>(dlg, IDOK)->click();
        },
        &listed);
    QVERIFY(Execute(ID_FILE_OPEN_COMPARE_RESULT));
    QVERIFY(listed);
    QCOMPARE(m_Frame->m_Mode, int(MODE_COMPARE_RESULT));
    // Deleted and merely hidden both count as gone. The null test comes first so that a deleted
    // window is not touched.
    QTRY_VERIFY(guard.isNull() || !guard->isVisible());
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_COMPFIND), 0);
    QVERIFY(!m_Frame->m_Root);
    QCOMPARE(Describe(m_Frame->m_CompareRoot->m_RootFolder), pairs);
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("比較を開始しました。"));
    QCOMPARE(tree->GetSelectedFolder(), m_Frame->m_CompareRoot->m_RootFolder);
    router->RequestUpdate();
    QVERIFY(!router->IsCommandEnabled(ID_FILE_SAVE_COMPARE_RESULT));
    // No analysis is held behind an opened comparison, as the null m_Root shows, so there is none
    // to go back to.
    QVERIFY(!router->IsCommandEnabled(ID_FILE_COMPARE_EXIT));
    QVERIFY(router->IsCommandEnabled(ID_FILE_OPEN_COMPARE_RESULT));

    // A compare find of the opened comparison shows its row in the compare views.
    tree->setFocus();
    router->SetActiveView(tree);
    WhenModal<CCompFindDlg>([](CCompFindDlg* dlg) {
        FindControl<QRadioButton>(dlg, int(CCompFindDlg::IDC_FIRST_CRITERION) + int(COMPFIND_SIZE_INCREASED))
            ->click();
        FindControl<QPushButton>(dlg, IDOK)->click();
    });
    QVERIFY(Execute(ID_EDIT_FIND));
    CCompFindInfoFrame* found = nullptr;
    // The earlier find window is no longer visible, so the visible one is the new one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<CCompFindInfoFrame*>(w); f && f->isVisible())
            found = f;
    QVERIFY(found);
    // Only a.txt grew, from 1000 to 1500 bytes: d.log stays at 700 and new.md has no earlier size.
    // The docs folder, grown from 700 to 750, gives no row.
    QTRY_COMPARE_WITH_TIMEOUT(found->List()->GetItemCount(), 1, 10000);
    CCompareItemFile* grown = found->List()->Rows()[0];
    QCOMPARE(grown->GetName(), QStringLiteral("a.txt"));
    found->List()->SelectRow(0);
    // Sent through the find window's own router, not the main window's, since the row selected
    // above belongs to that window.
    QVERIFY(found->Router()->Execute(ID_ITEM_SHOW_IN_MAIN));
    // Compared by pointer: the row and the main list must share the same pair object, not just the
    // same name.
    QCOMPARE(m_Frame->CompFileInfoView()->FocusedPair(), grown);
    QCOMPARE(m_Frame->CompFileInfoView()->GetSelectedCount(), 1);

    // A file that cannot be read: the message, and the comparison stays.
    const QString broken = History() + QStringLiteral("/20200101000000.cmp");
    // Ten filler bytes, enough for the file to exist but not to be read as a comparison.
    WriteFile(broken, 10);
    SeenBox box;
    AnswerNextBox(&box);
    QVERIFY(!m_Frame->OpenCompareResult(broken));
    QVERIFY(box.found);
    QCOMPARE(box.text, QStringLiteral("%1 を取得できませんでした。").arg(broken));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(m_Frame->m_Mode, int(MODE_COMPARE_RESULT));
    QCOMPARE(Describe(m_Frame->m_CompareRoot->m_RootFolder), pairs);
    // A successful open closed the find window earlier; a failed one must leave it, because its
    // rows still point into the comparison shown.
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_COMPFIND), 1);
}

QTEST_MAIN(TestMainFrameCompareFiles)
#include "tst_MainFrameCompareFiles.moc"
