// The main frame as the views and analysis windows see it (CFrameHost), over
// a real analysed folder: its mode and analysis, also under a name filter;
// showing a folder, and a file with its folder selected and the file alone
// in the file list, by call and by message, with a filter too; nothing in
// MODE_NONE or on the compare side; the analysis-window registry.
#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/FrameHost.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "support/AnalysedFolderFrame.h"
#include "support/ListFixture.h"
#include "support/MainFrameHarness.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QApplication>
#include <QTest>
#include <memory>

using namespace listfixture;

class TestFrameHost : public QObject, public mainframe::CAnalysedFolderFrame {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void modeAndAnalysisOfTheFrame();
    void showFileSelectsItsFolderAndTheFile();
    void showFileUnderANameFilter();
    void nothingShownWithoutAnAnalysisOrOnTheCompareSide();
    void analysisWindowsCloseByKind();

private:
    CFrameHost* Host() const { return m_Frame; }
    CFileInfoView* Files() const { return m_Frame->FileInfoView(); }
    QString SelectedFileName() const {
        const std::vector<int> rows = Files()->GetSelectedRows();
        return rows.size() == 1 ? Files()->RowFile(rows[0])->GetName() : QString();
    }
};

void TestFrameHost::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestFrameHost::init() {
    QVERIFY(Open({{"a.txt", 1000},
                  {"写真/b.jpg", 3000},
                  {"写真/2024/c.jpg", 5000},
                  {"写真/2024/d.txt", 200},
                  {"写真/2024/e.jpg", 100},
                  {"docs/f.log", 700}}));
}

void TestFrameHost::cleanup() {
    Close();
}

void TestFrameHost::modeAndAnalysisOfTheFrame() {
    // The views ask the frame itself.
    QCOMPARE(m_Frame->TreeView()->m_FrameHost, Host());
    QCOMPARE(m_Frame->DirInfoView()->m_FrameHost, Host());
    QCOMPARE(Files()->m_FrameHost, Host());
    QCOMPARE(Host()->CurrentMode(), int(MODE_NONE));
    QVERIFY(!Host()->AnalysisRoot());
    Analyze();
    QCOMPARE(Host()->AnalysisRoot(), m_Frame->m_Root);
    // Under a name filter the views show the mirror, and so does the host.
    const QString jpg = QStringLiteral("*.jpg");
    QCOMPARE(SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&jpg)), LRESULT(1));
    QVERIFY(m_Frame->m_FilterRoot);
    QCOMPARE(Host()->AnalysisRoot(), m_Frame->m_FilterRoot);
    QCOMPARE(Host()->CurrentMode(), int(MODE_ANALYZED));
    const QString none;
    SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&none));
    QCOMPARE(Host()->AnalysisRoot(), m_Frame->m_Root);
    m_Frame->ClearAnalysis();
    QCOMPARE(Host()->CurrentMode(), int(MODE_NONE));
    QVERIFY(!Host()->AnalysisRoot());
}

void TestFrameHost::showFileSelectsItsFolderAndTheFile() {
    Analyze();
    CItemFolder* photos = Folder(Top(), QStringLiteral("写真"));
    CItemFolder* year = Folder(photos, QStringLiteral("2024"));
    CItemFolder* docs = Folder(Top(), QStringLiteral("docs"));
    m_Frame->TreeView()->setFocus();

    // A folder: the tree selects it (making its item), both lists follow.
    Host()->ShowFolder(docs);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), docs);
    QCOMPARE(m_Frame->DirInfoView()->GetFolder(), docs);
    QCOMPARE(Files()->GetFolder(), docs);

    // A file deep below: its folder in the tree and both lists, the file alone
    // selected and focused, the file list active with the focus.
    Host()->ShowFile(File(year, QStringLiteral("c.jpg")));
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), year);
    QCOMPARE(m_Frame->DirInfoView()->GetFolder(), year);
    QCOMPARE(Files()->GetFolder(), year);
    QCOMPARE(SelectedFileName(), QStringLiteral("c.jpg"));
    QCOMPARE(Files()->GetFocusedSelectedRow(), Files()->FileRow(File(year, QStringLiteral("c.jpg"))));
    QCOMPARE(m_Frame->Router()->GetActiveView(), static_cast<QWidget*>(Files()));
    QTRY_VERIFY(Files()->hasFocus());

    // The message of an analysis list does the same; another file of the same
    // folder replaces the selection.
    QCOMPARE(SendWindowMessage(m_Frame, UWM_SHOW_FILE, 0, ToLParam(File(year, QStringLiteral("e.jpg")))),
             LRESULT(0));
    QCOMPARE(SelectedFileName(), QStringLiteral("e.jpg"));
    QCOMPARE(Files()->GetSelectedCount(), 1);
    Host()->ShowFile(File(photos, QStringLiteral("b.jpg")));
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), photos);
    QCOMPARE(SelectedFileName(), QStringLiteral("b.jpg"));
}

void TestFrameHost::showFileUnderANameFilter() {
    Analyze();
    CItemFolder* year = Folder(Folder(Top(), QStringLiteral("写真")), QStringLiteral("2024"));
    CItemFile* c = File(year, QStringLiteral("c.jpg"));
    CItemFile* d = File(year, QStringLiteral("d.txt"));
    const QString jpg = QStringLiteral("*.jpg");
    QCOMPARE(SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&jpg)), LRESULT(1));
    // The mirror's folder is the one shown, with the file in it.
    Host()->ShowFile(c);
    CItemFolder* shown = m_Frame->TreeView()->GetSelectedFolder();
    QVERIFY(shown && shown->IsMirror());
    QCOMPARE(shown->GetRealFolder(), year);
    QCOMPARE(Files()->GetFolder(), shown);
    QCOMPARE(SelectedFileName(), QStringLiteral("c.jpg"));
    QCOMPARE(Files()->GetItemCount(), 2); // c.jpg and e.jpg
    // A file the filter hides is not in the mirror: nothing moves.
    Host()->ShowFile(d);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), shown);
    QCOMPARE(SelectedFileName(), QStringLiteral("c.jpg"));
    // Nor one that matched an earlier filter and not this one.
    const QString txt = QStringLiteral("*.txt");
    QCOMPARE(SendWindowMessage(m_Frame, UWM_APPLY_NAME_FILTER, 0, ToLParam(&txt)), LRESULT(1));
    QVERIFY(!c->m_FilterParent);
    CItemFolder* before = m_Frame->TreeView()->GetSelectedFolder();
    Host()->ShowFile(c);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), before);
    Host()->ShowFile(d);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder()->GetRealFolder(), year);
    QCOMPARE(SelectedFileName(), QStringLiteral("d.txt"));
}

void TestFrameHost::nothingShownWithoutAnAnalysisOrOnTheCompareSide() {
    Analyze();
    CItemFolder* docs = Folder(Top(), QStringLiteral("docs"));
    CItemFile* f = File(docs, QStringLiteral("f.log"));
    // The compare side shows pairs, not these nodes.
    m_Frame->SetMode(MODE_COMPARE_ANALYZED);
    Host()->ShowFile(f);
    Host()->ShowFolder(docs);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), Top());
    m_Frame->SetMode(MODE_ANALYZED);
    Host()->ShowFile(nullptr);
    QCOMPARE(m_Frame->TreeView()->GetSelectedFolder(), Top());
    // Without an analysis there is nothing to show (and no node to reach).
    m_Frame->ClearAnalysis();
    QCOMPARE(SendWindowMessage(m_Frame, UWM_SHOW_FILE, 0, 0), LRESULT(0));
    QVERIFY(!m_Frame->TreeView()->GetSelectedFolder());
    QCOMPARE(Files()->GetItemCount(), 0);
}

void TestFrameHost::analysisWindowsCloseByKind() {
    auto* ext = new QWidget;
    auto* find = new QWidget;
    auto* compFind = new QWidget;
    for (QWidget* w : {ext, find, compFind})
        w->setAttribute(Qt::WA_DeleteOnClose);
    Host()->RegisterAnalysisWindow(ANALYSIS_EXT, ext);
    Host()->RegisterAnalysisWindow(ANALYSIS_FIND, find);
    Host()->RegisterAnalysisWindow(ANALYSIS_COMPFIND, compFind);
    for (QWidget* w : {ext, find, compFind})
        w->show();
    QCOMPARE(Host()->AnalysisWindowCount(ANALYSIS_EXT), 1);
    // Re-analysis and the failed delete keep the compare find open.
    Host()->CloseAllAnalysisWindows(false);
    QTRY_COMPARE(Host()->AnalysisWindowCount(ANALYSIS_EXT), 0);
    QCOMPARE(Host()->AnalysisWindowCount(ANALYSIS_FIND), 0);
    QCOMPARE(Host()->AnalysisWindowCount(ANALYSIS_COMPFIND), 1);
    Host()->CloseAnalysisWindows(ANALYSIS_COMPFIND);
    QTRY_COMPARE(Host()->AnalysisWindowCount(ANALYSIS_COMPFIND), 0);
}

QTEST_MAIN(TestFrameHost)
#include "tst_FrameHost.moc"
