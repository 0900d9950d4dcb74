// The main frame's side of the analysis windows over a real analysed
// folder: which of the tree's and the lists' commands open a window (only
// those whose window exists, only while an analysis is shown), for which
// folder; a ranking window's file shown in the main window; the files
// deleted in the file list leaving the windows on their folder's chain (and
// the capacity estimate, whatever folder its rows came from) and no others; every tree change closing the
// windows first, each storing its layout; a window busy with a dialog closed
// before a delete changes the tree.
#include "analysis/ui/CapacityFrame.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/DirEmptyInfoFrame.h"
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/DirRnkInfoView.h"
#include "analysis/ui/ExtInfoFrame.h"
#include "analysis/ui/ExtInfoView.h"
#include "analysis/ui/ExtInfoViewD.h"
#include "analysis/ui/FindInfoFrame.h"
#include "analysis/ui/PeriodDlg.h"
#include "analysis/ui/PeriodInfoFrame.h"
#include "analysis/ui/PeriodInfoView.h"
#include "analysis/ui/RnkInfoFrame.h"
#include "analysis/ui/RnkInfoView.h"
#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/ModalGuard.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "options/PropertyFileDlg.h"
#include "options/PropertyFolderDlg.h"
#include "res/CommandIds.h"
#include "support/AnalysedFolderFrame.h"
#include "support/DialogDriver.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>

using namespace listfixture;

namespace {

// A list that records which deleted files it was told about.
class CRecordingList : public CBaseInfoView {
public:
    explicit CRecordingList(CIniData* ini) : CBaseInfoView(nullptr, ini) {}
    void RemoveFiles(const std::unordered_set<const CItemFile*>& files) override {
        m_Told += int(files.size());
    }
    int m_Told = 0;
};

} // namespace

class TestAnalysisWindows : public QObject, public mainframe::CAnalysedFolderFrame {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsOpenTheWindowsThatExist();
    void showInMainSelectsTheFile();
    void propertiesOfTheFocusedRow();
    void deletedFilesFollowTheFolderChain();
    void treeChangesCloseTheWindowsFirst();
    void busyWindowsCloseBeforeADelete();

private:
    CItemFolder* Photos() const { return Folder(Top(), QStringLiteral("写真")); }
    CItemFolder* Year() const { return Folder(Photos(), QStringLiteral("2024")); }
    std::vector<CRnkInfoFrame*> RankingWindows() const;
};

void TestAnalysisWindows::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestAnalysisWindows::init() {
    QVERIFY(Open({{"a.txt", 1000},
                  {"写真/b.jpg", 3000},
                  {"写真/2024/c.jpg", 5000},
                  {"写真/2024/d.txt", 200},
                  {"docs/f.log", 700}},
                 [](CIniData* ini) { ini->m_RnkInfoSubDir = 1; }));
}

void TestAnalysisWindows::cleanup() {
    // The main window goes with windows still open: they close first.
    Close();
}

std::vector<CRnkInfoFrame*> TestAnalysisWindows::RankingWindows() const {
    std::vector<CRnkInfoFrame*> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<CRnkInfoFrame*>(w); f && f->isVisible())
            frames.push_back(f);
    return frames;
}

void TestAnalysisWindows::commandsOpenTheWindowsThatExist() {
    const unsigned others[] = {ID_VIEW_EXT_INFO, ID_VIEW_PERIOD_INFO, ID_VIEW_FOLDER_RANKING,
                               ID_VIEW_EMPTY_FOLDERS, ID_EDIT_FIND};
    // Nothing to analyse yet.
    QVERIFY(!Enabled(ID_VIEW_FILE_RANKING));
    Analyze();
    // From the tree, for its selected folder, whatever has the focus.
    m_Frame->TreeView()->SelectFolder(Photos());
    m_Frame->AddressBar()->setFocus();
    QVERIFY(Enabled(ID_VIEW_FILE_RANKING));
    for (unsigned id : others)
        QVERIFY2(Enabled(id), qPrintable(QString::number(id)));
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_FILE_RANKING));
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_RNK), 1);
    // Every command opens one more window, also for the same folder.
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_FILE_RANKING));
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_RNK), 2);
    for (CRnkInfoFrame* f : RankingWindows()) {
        QCOMPARE(f->Folder(), Photos());
        QCOMPARE(f->windowTitle(),
                 QStringLiteral("Velmorak - ファイルサイズランキング[%1]").arg(m_Path + "/写真"));
        QCOMPARE(f->List()->GetItemCount(), 3); // b.jpg and the two of 2024
        QCOMPARE(f->List()->m_FrameHost, static_cast<CFrameHost*>(m_Frame));
    }

    // From the folder list: the focused subfolder, else the folder shown.
    CDirInfoView* dirs = m_Frame->DirInfoView();
    m_Frame->Router()->SetActiveView(dirs);
    dirs->selectionModel()->setCurrentIndex(dirs->model()->index(dirs->FolderRow(Year()), 0),
                                            QItemSelectionModel::NoUpdate);
    m_Frame->Router()->Execute(ID_VIEW_FILE_RANKING);
    dirs->selectionModel()->setCurrentIndex(dirs->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QCOMPARE(dirs->RowToIndex(0), int(CDirInfoView::ROW_CURRENT_FOLDER));
    m_Frame->Router()->Execute(ID_VIEW_FILE_RANKING);
    // From the file list: the folder it shows, whatever is selected.
    m_Frame->Router()->SetActiveView(m_Frame->FileInfoView());
    m_Frame->Router()->Execute(ID_VIEW_FILE_RANKING);
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_RNK), 5);
    std::vector<CItemFolder*> folders;
    for (CRnkInfoFrame* f : RankingWindows())
        folders.push_back(f->Folder());
    QCOMPARE(std::count(folders.begin(), folders.end(), Year()), 1);
    QCOMPARE(std::count(folders.begin(), folders.end(), Photos()), 4);

    // An opened analysis has them too; without an analysis nothing opens.
    m_Frame->SetMode(MODE_OPENED);
    QVERIFY(Enabled(ID_VIEW_FILE_RANKING));
    m_Frame->SetMode(MODE_COMPARE_ANALYZED);
    QVERIFY(!Enabled(ID_VIEW_FILE_RANKING));
    m_Frame->SetMode(MODE_ANALYZED);

    // The extension and period windows from the tree and the lists, for the
    // folder each means; the period window asks for its unit first.
    m_Frame->TreeView()->SelectFolder(Photos());
    m_Frame->Router()->SetActiveView(m_Frame->TreeView());
    QVERIFY(Enabled(ID_VIEW_EXT_INFO) && Enabled(ID_VIEW_PERIOD_INFO));
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_EXT_INFO));
    m_Frame->Router()->SetActiveView(m_Frame->FileInfoView());
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_EXT_INFO));
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_EXT), 2);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* ext = qobject_cast<CExtInfoFrame*>(w); ext && ext->isVisible()) {
            QCOMPARE(ext->Folder(), Photos());
            QCOMPARE(ext->windowTitle(),
                     QStringLiteral("Velmorak - 拡張子別サイズ[%1]").arg(m_Path + "/写真"));
            QCOMPARE(ext->Upper()->GetItemCount(), 2); // .JPG and .TXT of the subtree
            QCOMPARE(ext->Upper()->m_FrameHost, static_cast<CFrameHost*>(m_Frame));
        }
    bool asked = false;
    dialogdriver::WhenModal<CPeriodDlg>([](CPeriodDlg* dlg) { dlg->accept(); }, &asked);
    m_Frame->Router()->SetActiveView(dirs);
    dirs->selectionModel()->setCurrentIndex(dirs->model()->index(dirs->FolderRow(Year()), 0),
                                            QItemSelectionModel::NoUpdate);
    QVERIFY(m_Frame->Router()->Execute(ID_VIEW_PERIOD_INFO));
    QTRY_VERIFY(asked);
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_PERIOD), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* period = qobject_cast<CPeriodInfoFrame*>(w); period && period->isVisible()) {
            QCOMPARE(period->Folder(), Year());
            QTRY_COMPARE(period->Upper()->GetItemCount(), 1); // both files written today
        }
}

void TestAnalysisWindows::showInMainSelectsTheFile() {
    Analyze();
    m_Frame->OpenRnkInfo(Top());
    QCOMPARE(RankingWindows().size(), size_t(1));
    CRnkInfoFrame* rnk = RankingWindows().front();
    CRnkInfoView* list = rnk->List();
    CItemFile* c = File(Year(), QStringLiteral("c.jpg"));
    const int row = list->FileRow(c);
    QVERIFY(row >= 0);
    SelectRows(list, {row}, row);
    QVERIFY(rnk->Router()->Execute(ID_ITEM_SHOW_IN_MAIN));
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), Year());
    CFileInfoView* files = m_Frame->FileInfoView();
    QCOMPARE(files->GetFolder(), Year());
    QCOMPARE(files->GetSelectedRows(), std::vector<int>{files->FileRow(c)});
    QCOMPARE(files->GetFocusedSelectedRow(), files->FileRow(c));
    QCOMPARE(m_Frame->Router()->GetActiveView(), static_cast<QWidget*>(files));
}

// プロパティ on a ranked file and on a ranked folder opens the main frame's
// dialog of that entry, owned by the analysis window; without a focused row
// the command is disabled.
void TestAnalysisWindows::propertiesOfTheFocusedRow() {
    Analyze();
    auto select = [](COwnerDataListView* list, int row) { SelectRows(list, {row}, row); };
    auto pathShown = [](QDialog* dlg) {
        return dlg->findChild<QLineEdit*>(QStringLiteral("id%1").arg(int(CPropertyDlg::IDC_PATH)))->text();
    };
    m_Frame->OpenRnkInfo(Top());
    CRnkInfoFrame* rnk = RankingWindows().front();
    CRnkInfoView* files = rnk->List();
    rnk->Router()->SetActiveView(files);
    QVERIFY(!rnk->Router()->IsCommandEnabled(ID_FILE_PROPERTIES));
    CItemFile* c = File(Year(), QStringLiteral("c.jpg"));
    select(files, files->FileRow(c));
    QVERIFY(rnk->Router()->IsCommandEnabled(ID_FILE_PROPERTIES));
    QString shown;
    QWidget* owner = nullptr;
    bool asked = false;
    dialogdriver::WhenModal<CPropertyFileDlg>(
        [&](CPropertyFileDlg* dlg) {
            shown = pathShown(dlg);
            owner = dlg->parentWidget() ? dlg->parentWidget()->window() : nullptr;
            dlg->reject();
        },
        &asked);
    QVERIFY(rnk->Router()->Execute(ID_FILE_PROPERTIES));
    QTRY_VERIFY(asked);
    QCOMPARE(shown, m_Path + QStringLiteral("/写真/2024/c.jpg"));
    QCOMPARE(owner, static_cast<QWidget*>(rnk));

    m_Frame->OpenAnalysisWindow(ANALYSIS_DIRRNK, Top());
    CDirRnkInfoFrame* dirRnk = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<CDirRnkInfoFrame*>(w); f && f->isVisible())
            dirRnk = f;
    QVERIFY(dirRnk);
    CDirRnkInfoView* folders = dirRnk->Folders();
    dirRnk->Router()->SetActiveView(folders);
    select(folders, folders->FolderRow(Photos()));
    asked = false;
    dialogdriver::WhenModal<CPropertyFolderDlg>(
        [&](CPropertyFolderDlg* dlg) {
            shown = pathShown(dlg);
            dlg->reject();
        },
        &asked);
    QVERIFY(dirRnk->Router()->Execute(ID_FILE_PROPERTIES));
    QTRY_VERIFY(asked);
    QCOMPARE(shown, m_Path + QStringLiteral("/写真"));
}

void TestAnalysisWindows::deletedFilesFollowTheFolderChain() {
    Analyze();
    CIniData* s = m_Ini.get();
    // Recording windows on the deleted files' folder, an ancestor, the top,
    // a descendant of another folder, a sibling branch; an empty-folder
    // window on the folder itself.
    CItemFolder* docs = Folder(Top(), QStringLiteral("docs"));
    struct Window {
        CInfoFrame* frame;
        CRecordingList* list;
        bool told;
    };
    std::vector<Window> windows;
    auto open = [&](CItemFolder* folder, AnalysisWindowKind kind, bool told) {
        auto* list = new CRecordingList(s);
        CInfoFrame* frame = nullptr;
        if (kind == ANALYSIS_DIREMPTY)
            frame = new CDirEmptyInfoFrame(s, m_Frame, list);
        else
            frame = new CFindInfoFrame(s, m_Frame, list);
        frame->ShowWindow();
        if (folder)
            frame->SetFolder(folder);
        windows.push_back({frame, list, told});
    };
    open(Year(), ANALYSIS_FIND, true);
    open(Photos(), ANALYSIS_FIND, true);
    open(Top(), ANALYSIS_FIND, true);
    open(docs, ANALYSIS_FIND, false);
    open(Year(), ANALYSIS_DIREMPTY, false);
    // The capacity estimate lists files from two folders, the deleted ones among them.
    m_Frame->AddFolderToCapacity(Photos());
    m_Frame->AddFilesToCapacity({File(Top(), QStringLiteral("a.txt"))});
    CCapacityView* capacity = m_Frame->CapacityWindow()->List();
    QCOMPARE(capacity->GetItemCount(), 4);
    // And a ranking window on the top that lists the file, and an extension
    // window there showing the .jpg files.
    m_Frame->OpenRnkInfo(Top());
    CRnkInfoView* ranking = RankingWindows().front()->List();
    QCOMPARE(ranking->GetItemCount(), 5);
    const uint64_t total = ranking->m_TotalSize;
    s->m_ExtInfoSubDir = 1;
    m_Frame->OpenExtInfo(Top());
    CExtInfoFrame* ext = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<CExtInfoFrame*>(w); f && f->isVisible())
            ext = f;
    QVERIFY(ext);
    int jpg = -1;
    for (int row = 0; row < ext->Upper()->GetItemCount(); ++row)
        if (ext->Upper()->RowItem(row)->m_Ext == QStringLiteral(".JPG"))
            jpg = row;
    ext->Upper()->SelectRow(jpg);
    QCOMPARE(ext->Lower()->GetItemCount(), 2);

    // The file list deletes c.jpg and d.txt for good.
    s->m_DeleteRecycle = 0;
    m_Frame->TreeView()->SelectFolder(Year());
    CFileInfoView* files = m_Frame->FileInfoView();
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
    files->setFocus();
    QTRY_VERIFY(files->hasFocus());
    files->selectAll();
    std::vector<CBoxSeen> seen;
    AnswerBoxes({QMessageBox::Yes}, &seen);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_DELETE));
    QCOMPARE(seen.size(), size_t(1));
    QVERIFY(!QFile::exists(m_Path + QStringLiteral("/写真/2024/c.jpg")));
    for (const Window& w : windows)
        QCOMPARE(w.list->m_Told, w.told ? 2 : 0);
    QCOMPARE(ranking->GetItemCount(), 3);
    QCOMPARE(ranking->m_TotalSize, total - 5200);
    QCOMPARE(capacity->GetItemCount(), 2); // b.jpg and a.txt
    QCOMPARE(capacity->Estimate().TotalSize(), uint64_t(4000));
    for (CItemFile* f : ranking->Files())
        QVERIFY(f->GetName() != QStringLiteral("c.jpg") && f->GetName() != QStringLiteral("d.txt"));
    // The extension window: .JPG keeps b.jpg alone, .TXT keeps a.txt.
    QCOMPARE(ext->Upper()->GetItemCount(), 3); // .JPG, .LOG, .TXT
    QCOMPARE(ext->Upper()->m_TotalSize, uint64_t(1000 + 3000 + 700));
    QCOMPARE(ext->Lower()->GetItemCount(), 1);
    QCOMPARE(ext->Lower()->RowFile(0)->GetName(), QStringLiteral("b.jpg"));
}

void TestAnalysisWindows::treeChangesCloseTheWindowsFirst() {
    Analyze();
    // Each change of the tree closes every window first; each window stores
    // its placement as if the user had closed it.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"name filter",
         [this] {
             const QString jpg = QStringLiteral("*.jpg");
             SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&jpg));
         }},
        {"no filter",
         [this] {
             const QString none;
             SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&none));
         }},
        {"re-analysis", [this] { SendWindowMessage(m_Frame, UWM_REANALYZE_FOLDER, 1, ToLParam(Photos())); }},
        {"new analysis", [this] { m_Frame->StartAnalysis(m_Path, -1, -1, 0); }},
        {"analysis released", [this] { m_Frame->ClearAnalysis(); }},
    };
    for (const auto& c : changes) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->ProgressDlg() && m_Frame->m_Root, 60000);
        m_Ini->m_HasRnkPos = false;
        m_Frame->TreeView()->SelectFolder(m_Frame->AnalysisRoot()->m_RootFolder);
        m_Frame->OpenRnkInfo(m_Frame->AnalysisRoot()->m_RootFolder);
        m_Frame->OpenRnkInfo(m_Frame->AnalysisRoot()->m_RootFolder);
        QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_RNK), 2);
        std::vector<QPointer<CRnkInfoFrame>> open;
        for (CRnkInfoFrame* f : RankingWindows())
            open.emplace_back(f);
        c.change();
        QVERIFY2(m_Frame->AnalysisWindowCount(ANALYSIS_RNK) == 0, c.what);
        for (const QPointer<CRnkInfoFrame>& f : open)
            QVERIFY2(!f || (!f->isVisible() && !f->Folder() && f->List()->GetItemCount() == 0), c.what);
        QVERIFY2(m_Ini->m_HasRnkPos, c.what);
    }
    Analyze();
    // The main window closing closes them too.
    m_Frame->OpenRnkInfo(Top());
    QPointer<CRnkInfoFrame> last(RankingWindows().front());
    m_Frame->close();
    QVERIFY(!last || !last->isVisible());
}

void TestAnalysisWindows::busyWindowsCloseBeforeADelete() {
    Analyze();
    m_Frame->OpenRnkInfo(Top());
    m_Frame->OpenRnkInfo(Photos());
    std::vector<CRnkInfoFrame*> frames = RankingWindows();
    QCOMPARE(frames.size(), size_t(2));
    QPointer<CRnkInfoFrame> busy(frames[0]), idle(frames[1]);
    // One window waits for a dialog of its own when the tree is about to change.
    bool checked = false;
    QTimer::singleShot(50, [&] {
        QVERIFY(busy->IsBusy());
        QVERIFY(!idle->IsBusy());
        static_cast<CFrameHost*>(m_Frame)->CloseBusyAnalysisWindows();
        QVERIFY(!busy->isVisible());
        QVERIFY(idle->isVisible());
        checked = true;
    });
    {
        QDialog dialog(busy->List());
        QCOMPARE(RunModalFor(busy->List(), dialog), int(QDialog::Rejected));
    }
    QVERIFY(checked);
    QTRY_VERIFY(!busy);
    QVERIFY(idle && idle->isVisible());
    QCOMPARE(m_Frame->AnalysisWindowCount(ANALYSIS_RNK), 1);
}

QTEST_MAIN(TestAnalysisWindows)
#include "tst_AnalysisWindows.moc"
