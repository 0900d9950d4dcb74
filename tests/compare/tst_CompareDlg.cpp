// The comparison's progress dialog driven as a user would: a run that ends by
// itself, a cancel that hands over a partial comparison, minimising, the main
// window held while the worker reads its tree, and the dialog's own look.
// Screenshots go to the folder named by VELMORAK_SHOTS when it is set.
#include "CompareTestSupport.h"

#include "compare/CompareItemRoot.h"
#include "compare/ui/CompareDlg.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace comparetest;

namespace {

// Stands in for the main frame: counts UWM_COMPARE_DONE.
class CFakeFrame : public QMainWindow {
public:
    CFakeFrame() {
        MapMessage(this, UWM_COMPARE_DONE, &CFakeFrame::OnCompareDone);
        resize(640, 480);
        show();
    }
    LRESULT OnCompareDone(WPARAM, LPARAM) {
        ++m_Done;
        return 0;
    }
    int m_Done = 0;
};

void Shot(QWidget* w, const char* name) {
    const QString folder = qEnvironmentVariable("VELMORAK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(folder + "/" + name + ".png");
}

struct Trees {
    std::unique_ptr<CItemRoot> source = Tree("/home/user/docs", {"a/f=1", "a/g=2", "b/h=3", "c/"});
    std::unique_ptr<CItemRoot> target = Tree("/saved/root", {"a/f=1", "b/h=4", "d/i=5"});
};

} // namespace

class TestCompareDlg : public QObject {
    Q_OBJECT
private slots:
    void showsTheTemplateAndHandsOverAWholeComparison();
    void cancelHandsOverAPartialComparison();
    void minimisingKeepsTheMainWindowHeld();
    void theMainWindowCannotCloseDuringTheRun();
    void destroyingTheDialogStopsTheWorker();
    void withoutTwoFoldersNothingStarts();
};

void TestCompareDlg::showsTheTemplateAndHandsOverAWholeComparison() {
    Trees trees;
    CFakeFrame frame;
    CIniData settings(nullptr);
    settings.m_ParallelComp = 1;
    // Top-path mode: the target's top folder carries the source's path for
    // the run and gets its own name back at the end.
    trees.target->m_RootFolder->SetName("/home/user/docs");
    CCompareDlg dlg(&frame, &settings);
    dlg.m_Source = trees.source->m_RootFolder;
    dlg.m_Target = trees.target->m_RootFolder;
    dlg.m_TargetRootName = "/saved/root";
    dlg.SetCloseDelay(300);
    QVERIFY(dlg.Create());

    QVERIFY(dlg.isVisible());
    QVERIFY(!frame.isEnabled());
    QVERIFY(dlg.isEnabled());
    QCOMPARE(dlg.windowTitle(), QString("比較"));
    auto* message = FindControl<QLabel>(&dlg, CCompareDlg::IDC_MESSAGE);
    auto* bar = FindControl<QProgressBar>(&dlg, CCompareDlg::IDC_PROGRESS);
    auto* cancel = FindControl<QPushButton>(&dlg, CCompareDlg::IDC_CANCEL);
    QVERIFY(message && bar && cancel);
    QCOMPARE(message->text(), QString("比較中です。しばらくお待ちください。"));
    QCOMPARE(cancel->text(), QString("中断"));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    const QSize templateSize = DialogUnitsToPixels(&dlg, 166, 71);
    QVERIFY(dlg.width() >= templateSize.width() && dlg.height() >= templateSize.height());
    // Message above the bar above the button, all within the dialog.
    QVERIFY(message->geometry().bottom() < bar->geometry().top());
    QVERIFY(bar->geometry().bottom() < cancel->geometry().top());
    QVERIFY(dlg.rect().contains(cancel->geometry()));
    Shot(&dlg, "compare_dialog_start");

    // The full bar stays a moment before the dialog closes.
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 100, 5000);
    QVERIFY(dlg.isVisible());
    QVERIFY(!cancel->isEnabled());
    Shot(&dlg, "compare_dialog_done");
    QTRY_COMPARE_WITH_TIMEOUT(frame.m_Done, 1, 5000);
    QVERIFY(!dlg.isVisible());
    QVERIFY(frame.isEnabled());

    ComparisonPtr root(dlg.TakeResult());
    QVERIFY(root);
    QVERIFY(!root->m_Partial);
    QCOMPARE(root->m_Target->GetName(), QString("/saved/root"));
    QCOMPARE(Describe(root->m_RootFolder), std::string("/home/user/docs|/saved/root/\n"
                                                       "  a|a/\n    f|f\n    g|-\n"
                                                       "  b|b/\n    h|h\n"
                                                       "  c|-/\n"
                                                       "  -|d/\n    -|i\n"));
    QCOMPARE(dlg.TakeResult(), nullptr); // handed over once
}

void TestCompareDlg::cancelHandsOverAPartialComparison() {
    Trees trees;
    CFakeFrame frame;
    CCompareDlg dlg(&frame, nullptr);
    dlg.m_Source = trees.source->m_RootFolder;
    dlg.m_Target = trees.target->m_RootFolder;
    dlg.SetCloseDelay(0);
    QVERIFY(dlg.Create());
    auto* cancel = FindControl<QPushButton>(&dlg, CCompareDlg::IDC_CANCEL);
    // Pressed before the worker has paired anything.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!cancel->isEnabled());
    QVERIFY(dlg.isVisible()); // until the worker has stopped
    QTRY_COMPARE_WITH_TIMEOUT(frame.m_Done, 1, 5000);
    ComparisonPtr root(dlg.TakeResult());
    QVERIFY(root);
    QVERIFY(root->m_Partial); // shown and saved as partial, never as complete
    QVERIFY(root->m_RootFolder);
    QCOMPARE(root->m_RootFolder->m_Folders.size(), size_t(0));
    QVERIFY(frame.isEnabled());
}

void TestCompareDlg::minimisingKeepsTheMainWindowHeld() {
    Trees trees;
    CFakeFrame frame;
    CCompareDlg dlg(&frame, nullptr);
    dlg.m_Source = trees.source->m_RootFolder;
    dlg.m_Target = trees.target->m_RootFolder;
    dlg.SetCloseDelay(0);
    QVERIFY(dlg.Create());
    dlg.setWindowState(Qt::WindowMinimized);
    QVERIFY(frame.isMinimized());
    QVERIFY(!dlg.isMinimized());
    QVERIFY(!frame.isEnabled()); // the worker still reads its tree
    QTRY_COMPARE_WITH_TIMEOUT(frame.m_Done, 1, 5000);
    QVERIFY(frame.isEnabled());
    ComparisonPtr root(dlg.TakeResult());
}

void TestCompareDlg::theMainWindowCannotCloseDuringTheRun() {
    Trees trees;
    CFakeFrame frame;
    CCompareDlg dlg(&frame, nullptr);
    dlg.m_Source = trees.source->m_RootFolder;
    dlg.m_Target = trees.target->m_RootFolder;
    dlg.SetCloseDelay(0);
    QVERIFY(dlg.Create());
    QVERIFY(!frame.close());
    QVERIFY(frame.isVisible());
    // The dialog's own close box and Esc cancel instead of closing.
    dlg.close();
    QVERIFY(dlg.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(frame.m_Done, 1, 5000);
    ComparisonPtr root(dlg.TakeResult());
    QVERIFY(root->m_Partial);
    QVERIFY(frame.close());
}

void TestCompareDlg::destroyingTheDialogStopsTheWorker() {
    Trees trees;
    CFakeFrame frame;
    {
        CCompareDlg dlg(&frame, nullptr);
        dlg.m_Source = trees.source->m_RootFolder;
        dlg.m_Target = trees.target->m_RootFolder;
        QVERIFY(dlg.Create());
        QTest::qWait(1); // the worker may be running now
    }                    // cancels, waits, frees the pairs; the trees are untouched
    QVERIFY(frame.isEnabled());
    QCOMPARE(trees.source->m_RootFolder->m_Folders.size(), size_t(3));
    QCoreApplication::processEvents();
    QCOMPARE(frame.m_Done, 0);
}

void TestCompareDlg::withoutTwoFoldersNothingStarts() {
    Trees trees;
    CFakeFrame frame;
    CCompareDlg dlg(&frame, nullptr);
    dlg.m_Source = trees.source->m_RootFolder;
    QVERIFY(!dlg.Create());
    QVERIFY(frame.isEnabled());
    QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(TestCompareDlg)
#include "tst_CompareDlg.moc"
