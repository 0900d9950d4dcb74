// The folder-ranking, empty-folder and find windows in the real main window
// over a real analysed folder: each opens from the tree, the folder list and
// the file list for the folder they mean; and every entry that changes or
// frees the tree while a search runs in a find window (a new analysis, a
// re-analysis, the question after a failed delete, an opened result, the
// name filter, a delete in the file list and in the folder list, releasing
// the analysis, closing the main window) stops the search and waits for its
// worker before the tree changes. The worker is held inside the search by a
// probe that, once cancelled, waits a little and reads its file again: had
// the tree gone first, AddressSanitizer would report it.
#include "analysis/ui/DirEmptyInfoFrame.h"
#include "analysis/ui/DirEmptyInfoView.h"
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/DirRnkInfoView.h"
#include "analysis/ui/FindDlg.h"
#include "analysis/ui/FindInfoFrame.h"
#include "analysis/ui/FindInfoView.h"
#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "support/AnalysedFolderFrame.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace listfixture;

namespace {

template <class F> std::vector<F*> Windows() {
    std::vector<F*> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(w); f && f->isVisible())
            frames.push_back(f);
    return frames;
}

// What the probe saw of one held search.
struct CHold {
    std::atomic<bool> held{false};     // the worker waits inside the search
    std::atomic<bool> finished{false}; // it saw the cancel and read its file again
};

} // namespace

class TestFolderFindWindows : public QObject, public mainframe::CAnalysedFolderFrame {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyCommandOpensTheWindows();
    void treeChangesStopASearchFirst();

private:
    void Analyze();
    // Opens a find window for the top folder, starts a search of every file
    // in its dialog and holds it; then runs change, from inside the dialog's
    // loop as a user would from the main window, and checks the search was
    // stopped and waited for by then.
    void WhileSearching(const char* what, const std::function<void()>& change);
};

void TestFolderFindWindows::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestFolderFindWindows::init() {
    QVERIFY(Open(
        {{"a.txt", 1000}, {"写真/b.jpg", 3000}, {"写真/2024/c.jpg", 5000}, {"docs/f.log", 700}, {"空", -1}},
        [](CIniData* ini) { ini->m_DeleteRecycle = 0; })); // for good: no trash needed
}

void TestFolderFindWindows::cleanup() {
    Close();
}

void TestFolderFindWindows::Analyze() {
    // Only when the case has no analysis shown yet (a step may have made one),
    // and never while a scan still runs.
    QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->ProgressDlg(), 60000);
    if (m_Frame->CurrentMode() != MODE_ANALYZED || !m_Frame->m_Root) {
        CAnalysedFolderFrame::Analyze();
        if (QTest::currentTestFailed())
            return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->ProgressDlg(), 60000);
}

void TestFolderFindWindows::everyCommandOpensTheWindows() {
    for (unsigned id : {ID_VIEW_FOLDER_RANKING, ID_VIEW_EMPTY_FOLDERS, ID_EDIT_FIND})
        QVERIFY(!Enabled(id));
    Analyze();
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    CItemFolder* year = Folder(photos, QStringLiteral("2024"));
    // The find windows ask first; these answers cancel every dialog.
    int asked = 0;
    std::function<void()> answer = [&] {
        dialogdriver::WhenModal<CFindDlg>([&](CFindDlg* dlg) {
            ++asked;
            FindControl<QPushButton>(dlg, 2)->click();
            answer();
        });
    };
    answer();

    // From the tree, for its selected folder.
    m_Frame->TreeView()->SelectFolder(photos);
    m_Frame->Router()->SetActiveView(m_Frame->TreeView());
    for (unsigned id : {ID_VIEW_FOLDER_RANKING, ID_VIEW_EMPTY_FOLDERS, ID_EDIT_FIND}) {
        QVERIFY2(Enabled(id), qPrintable(QString::number(id)));
        QVERIFY(m_Frame->Router()->Execute(id));
    }
    // From the folder list: its focused subfolder.
    CDirInfoView* dirs = m_Frame->DirInfoView();
    m_Frame->Router()->SetActiveView(dirs);
    dirs->selectionModel()->setCurrentIndex(dirs->model()->index(dirs->FolderRow(year), 0),
                                            QItemSelectionModel::NoUpdate);
    for (unsigned id : {ID_VIEW_FOLDER_RANKING, ID_VIEW_EMPTY_FOLDERS, ID_EDIT_FIND})
        QVERIFY(m_Frame->Router()->Execute(id));
    // From the file list: the folder it shows.
    m_Frame->Router()->SetActiveView(m_Frame->FileInfoView());
    for (unsigned id : {ID_VIEW_FOLDER_RANKING, ID_VIEW_EMPTY_FOLDERS, ID_EDIT_FIND})
        QVERIFY(m_Frame->Router()->Execute(id));
    for (AnalysisWindowKind kind : {ANALYSIS_DIRRNK, ANALYSIS_DIREMPTY, ANALYSIS_FIND})
        QCOMPARE(m_Frame->AnalysisWindowCount(kind), 3);
    QTRY_COMPARE(asked, 3);

    std::vector<CItemFolder*> rankedFor, emptyFor, findFor;
    for (CDirRnkInfoFrame* f : Windows<CDirRnkInfoFrame>())
        rankedFor.push_back(f->Folder());
    for (CDirEmptyInfoFrame* f : Windows<CDirEmptyInfoFrame>())
        emptyFor.push_back(f->Folder());
    for (CFindInfoFrame* f : Windows<CFindInfoFrame>())
        findFor.push_back(f->Folder());
    for (const auto* folders : {&rankedFor, &emptyFor, &findFor}) {
        QCOMPARE(std::count(folders->begin(), folders->end(), photos), 2);
        QCOMPARE(std::count(folders->begin(), folders->end(), year), 1);
    }
    // What they show, for the photos folder.
    for (CDirRnkInfoFrame* f : Windows<CDirRnkInfoFrame>())
        if (f->Folder() == photos) {
            QCOMPARE(f->Folders()->Folders(), std::vector<CItemFolder*>{year});
            QCOMPARE(f->Folders()->m_Total, uint64_t(5000));
        }
    // The empty folder of the analysis, from the top.
    m_Frame->OpenDirEmptyInfo(Top());
    bool listed = false;
    for (CDirEmptyInfoFrame* f : Windows<CDirEmptyInfoFrame>())
        if (f->Folder() == Top())
            listed = f->List()->Folders() == std::vector<CItemFolder*>{Folder(Top(), QStringLiteral("空"))};
    QVERIFY(listed);
    // Without an analysis nothing opens.
    m_Frame->ClearAnalysis();
    for (unsigned id : {ID_VIEW_FOLDER_RANKING, ID_VIEW_EMPTY_FOLDERS, ID_EDIT_FIND})
        QVERIFY(!Enabled(id));
}

void TestFolderFindWindows::WhileSearching(const char* what, const std::function<void()>& change) {
    Analyze();
    auto hold = std::make_shared<CHold>();
    QPointer<CFindInfoFrame> frame;
    bool ran = false;
    dialogdriver::WhenModal<CFindDlg>([&, hold](CFindDlg* dlg) {
        dlg->Worker().SetFileProbe([hold](const CItemFile& file, const std::atomic<bool>& cancel) {
            if (hold->held.exchange(true))
                return;
            while (!cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A stop that did not wait would free the tree meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const bool intact = !file.GetNameBytes().empty() && file.m_Parent && file.m_Parent->m_Root;
            hold->finished = intact;
        });
        FindControl<QComboBox>(dlg, CFindDlg::IDC_PATTERN)->lineEdit()->setText(QStringLiteral("*"));
        FindControl<QPushButton>(dlg, 1)->click();
        QTRY_VERIFY(hold->held.load());
        QVERIFY(frame && frame->IsBusy());
        change();
        QVERIFY2(hold->finished.load(), what);
        QVERIFY2(!dlg->IsSearching() && !dlg->Worker().IsRunning(), what);
        QVERIFY2(!frame || !frame->isVisible(), what);
        ran = true;
    });
    m_Frame->OpenFindInfo(Top());
    const std::vector<CFindInfoFrame*> finds = Windows<CFindInfoFrame>();
    QVERIFY(finds.size() == 1);
    frame = finds.front();
    QTRY_VERIFY2(ran, what);
    QTRY_VERIFY2(!frame, what);
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_FIND), 0);
}

void TestFolderFindWindows::treeChangesStopASearchFirst() {
    const QString saved = m_Dir->path() + QStringLiteral("/saved.dat");
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"new analysis", [this] { m_Frame->StartAnalysis(m_Path, -1, -1, 0); }},
        {"re-analysis",
         [this] {
             SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 1,
                               ToLParam(Folder(Top(), QStringLiteral("写真"))));
         }},
        {"question after a failed delete",
         [this] {
             std::vector<CBoxSeen> seen;
             AnswerBoxes({QMessageBox::No}, &seen);
             SendWindowMessage(m_Frame, UWM_DELETE_FAILED, 1,
                               ToLParam(Folder(Top(), QStringLiteral("docs"))));
         }},
        {"opened result",
         [this, saved] {
             QVERIFY(m_Frame->m_Root->SaveAs(QString(), saved));
             QVERIFY(m_Frame->OpenAnalysisResult(saved));
             m_Frame->ClearAnalysis(); // the next case analyses afresh
         }},
        {"name filter",
         [this] {
             const QString jpg = QStringLiteral("*.jpg");
             SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&jpg));
             const QString none;
             SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&none));
         }},
        {"delete in the file list",
         [this] {
             m_Frame->TreeView()->SelectFolder(Top());
             CFileInfoView* files = m_Frame->FileInfoView();
             m_Frame->activateWindow();
             QTRY_VERIFY(m_Frame->isActiveWindow());
             files->setFocus();
             QTRY_VERIFY(files->hasFocus());
             files->selectAll();
             std::vector<CBoxSeen> seen;
             AnswerBoxes({QMessageBox::Yes}, &seen);
             QVERIFY(m_Frame->Router()->Execute(ID_EDIT_DELETE));
             QVERIFY(!QFile::exists(m_Path + QStringLiteral("/a.txt")));
         }},
        {"delete in the folder list",
         [this] {
             m_Frame->TreeView()->SelectFolder(Top());
             CDirInfoView* dirs = m_Frame->DirInfoView();
             m_Frame->activateWindow();
             QTRY_VERIFY(m_Frame->isActiveWindow());
             dirs->setFocus();
             QTRY_VERIFY(dirs->hasFocus());
             const int row = dirs->FolderRow(Folder(Top(), QStringLiteral("docs")));
             SelectRows(dirs, {row}, row);
             std::vector<CBoxSeen> seen;
             AnswerBoxes({QMessageBox::Yes}, &seen);
             QVERIFY(m_Frame->Router()->Execute(ID_EDIT_DELETE));
             QVERIFY(!QFile::exists(m_Path + QStringLiteral("/docs")));
         }},
        {"analysis released", [this] { m_Frame->ClearAnalysis(); }},
    };
    for (const Case& c : cases)
        WhileSearching(c.what, c.change);
    // The main window closing stops it too.
    WhileSearching("main window closed", [this] { m_Frame->close(); });
}

QTEST_MAIN(TestFolderFindWindows)
#include "tst_FolderFindWindows.moc"
