// The scan controller's threads against a reader that acts as the dialog's
// timer (the start folder's file count, the count pass's total and the
// unreadable folders, read while the walk writes them) and a canceller at
// racing moments: every run posts exactly one final message, a count-first
// run says "counted" at most once and only before it, and the tree is
// consistent whenever the dialog may read it.
#include "scan/TreeCompare.h"

#include "app/ScanControl.h"
#include "framework/UserMessages.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "scan/AnalyContext.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace scantest;

namespace {

QCoreApplication* App() {
    static int argc = 1;
    static char name[] = "scan_control_tsan_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return &app;
}

// Stands in for the progress dialog: records the controller's messages.
class Receiver : public QObject {
public:
    Receiver() {
        for (unsigned m : {unsigned(UWM_SCAN_DONE), unsigned(UWM_SCAN_ABORTED), unsigned(UWM_SCAN_COUNTED)})
            MapMessage(this, m, [this, m](WPARAM w, LPARAM) {
                m_Messages.push_back(m);
                m_Failed = m_Failed || w != 0;
                return LRESULT(0);
            });
    }
    bool Ended() const {
        return !m_Messages.empty() &&
               (m_Messages.back() == UWM_SCAN_DONE || m_Messages.back() == UWM_SCAN_ABORTED);
    }
    std::vector<unsigned> m_Messages;
    bool m_Failed = false;
};

struct ScanRun {
    std::unique_ptr<CItemRoot> root;
    std::vector<unsigned> messages;
    int total = 0;
    int clusterSize = 0;
};

// One run of the controller over path; cancelAfter < 0: never cancel, 0:
// before it starts, n: once the walk has found n files (or the count pass has
// counted them), which races with the walk's own end.
ScanRun RunController(const std::string& path, bool countFirst, bool parallel, int cancelAfter) {
    App();
    ScanRun run;
    run.root = std::make_unique<CItemRoot>(path);
    CAnalyContext context(platform::NameToQString(path));
    context.m_Root = run.root.get();
    context.m_StartFolder = run.root->m_RootFolder;
    Receiver receiver;
    context.m_ProgressDlg = &receiver;
    CScanControl::Setup setup;
    setup.m_Context = &context;
    setup.m_Parallel = parallel;
    setup.m_CountFirst = countFirst;
    setup.m_Root = run.root.get();
    CScanControl control(setup);
    if (cancelAfter == 0)
        context.Cancel(); // before the controller exists: nothing can complete
    EXPECT_TRUE(control.Start());
    uint64_t reads = 0;
    while (control.IsRunning()) {
        // What the dialog's timer reads while the walk runs.
        const uint32_t found = context.m_StartFolder->m_FileCount.load(std::memory_order_relaxed);
        const int counted = context.m_TotalFiles.load();
        reads += found + uint32_t(counted) + uint32_t(context.m_UnlistedFolders.load());
        if (cancelAfter > 0 && (found >= uint32_t(cancelAfter) || counted >= cancelAfter))
            context.Cancel();
        std::this_thread::yield();
    }
    control.Join();
    (void)reads;
    // The messages are taken only now: Qt's own event queue is not built for
    // the sanitizer, which would not see that it orders the post before the
    // delivery. The queue keeps their order.
    QCoreApplication::processEvents();
    EXPECT_TRUE(receiver.Ended());
    run.messages = receiver.m_Messages;
    run.total = context.m_TotalFiles.load();
    run.clusterSize = context.m_ClusterSize;
    EXPECT_FALSE(receiver.m_Failed);
    return run;
}

// Exactly one final message, the last; "counted" at most once, before it.
void ExpectOneEnd(const std::vector<unsigned>& messages, bool countFirst) {
    ASSERT_FALSE(messages.empty());
    int ends = 0, counted = 0;
    for (unsigned m : messages) {
        ends += m == UWM_SCAN_DONE || m == UWM_SCAN_ABORTED;
        counted += m == UWM_SCAN_COUNTED;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_LE(counted, countFirst ? 1 : 0);
    EXPECT_NE(messages.back(), unsigned(UWM_SCAN_COUNTED));
}

} // namespace

TEST(ScanControlTsan, CompletedRunsAgreeWithTheirCount) {
    TempDir t;
    MakeComparisonTree(t);
    for (bool parallel : {false, true}) {
        for (bool countFirst : {false, true}) {
            const ScanRun run = RunController(t.path(), countFirst, parallel, -1);
            ExpectOneEnd(run.messages, countFirst);
            ASSERT_EQ(run.messages.back(), unsigned(UWM_SCAN_DONE)) << parallel << countFirst;
            if (countFirst) {
                EXPECT_EQ(run.messages.front(), unsigned(UWM_SCAN_COUNTED));
                EXPECT_EQ(uint32_t(run.total), run.root->m_RootFolder->m_FileCount.load());
            }
            EXPECT_GT(run.clusterSize, 0);
            EXPECT_GT(run.root->m_DiskTotal, 0u);
            ExpectConsistentTotals(run.root->m_RootFolder);
        }
    }
}

TEST(ScanControlTsan, CancelAtRacingMoments) {
    TempDir t;
    MakeComparisonTree(t);
    for (int round = 0; round < 6; ++round) {
        for (bool parallel : {false, true}) {
            for (bool countFirst : {false, true}) {
                const int cancelAfter = round % 3 == 0 ? 0 : round * 7;
                const ScanRun run = RunController(t.path(), countFirst, parallel, cancelAfter);
                ExpectOneEnd(run.messages, countFirst);
                ExpectConsistentTotals(run.root->m_RootFolder);
                if (cancelAfter == 0) {
                    // Cancelled before it started: aborted, and a cancelled count
                    // pass starts no scan.
                    EXPECT_EQ(run.messages, std::vector<unsigned>{UWM_SCAN_ABORTED});
                    EXPECT_EQ(run.root->m_RootFolder->m_FileCount.load(), 0u);
                }
            }
        }
    }
}
