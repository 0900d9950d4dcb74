#pragma once
// The scan controller of the progress dialogs: one thread per scan that runs
// the scan sequence (scan/ScanSequence.h) and reports to the dialog
// (CAnalyContext::m_ProgressDlg) by posting exactly one final message,
// UWM_SCAN_DONE (the walk completed) or UWM_SCAN_ABORTED (it was cancelled,
// failed, or could not be started; then wParam 1 for a failure), so that the
// dialog always gets its main window back. ScanControlThreadProc2 first runs
// the matching count pass; when that ends without a cancel it posts
// UWM_SCAN_COUNTED and the scan follows.
//
// The controller touches no widget: it reads and writes only the context and
// the tree being built, and fills the volume figures (cluster size before the
// walk, drive total and used bytes of a new analysis after it), whose queries
// can block on a dead network mount. The UI thread reads the tree's totals
// only after it has joined the controller (CScanControl::Join).
//
// A cancel is never lost: the flag is set only by the dialog and never reset
// here, so a cancel during the count pass, or right at its end, ends the run
// before the scan starts.
#include "framework/UserMessages.h"
#include "scan/AnalyContext.h"
#include "scan/ScanSequence.h"

#include <atomic>
#include <thread>

class CAnalyContext;
class CItemRoot;

class CScanControl {
public:
    struct Setup {
        CAnalyContext* m_Context = nullptr; // filled except for the volume figures
        bool m_Parallel = false;            // the settings' Parallel
        bool m_CountFirst = false;          // the dialog with remaining time
        CItemRoot* m_Root = nullptr;        // a new analysis: receives the drive figures
        CScanOptions m_Options;             // what the context was prepared with: its volume and,
                                            // after the count pass, its exclusions are prepared here
        // Told of every stage on the controller thread, after the controller
        // has acted on it (Counted: UWM_SCAN_COUNTED is posted), so that a
        // test can cancel, or hold the controller while it acts on the
        // dialog, at exactly that moment. Empty: nothing is told.
        ScanStageCallback m_Stages;
    };

    explicit CScanControl(Setup setup);
    ~CScanControl(); // joins
    CScanControl(const CScanControl&) = delete;
    CScanControl& operator=(const CScanControl&) = delete;

    // Starts the controller thread. False when it cannot be created (then no
    // message follows: the caller ends the run itself).
    bool Start();
    // Waits for the controller to end. Never call it while the controller may
    // wait for this thread (it never does: it only posts).
    void Join();
    // Until the controller has posted its final message and returned.
    bool IsRunning() const { return m_Running.load(); }
    const Setup& GetSetup() const { return m_Setup; }

private:
    Setup m_Setup;
    std::thread m_Thread;
    std::atomic<bool> m_Running{false};
};

// The controllers themselves, run on the thread that CScanControl::Start makes.
unsigned ScanControlThreadProc(CScanControl* control);
unsigned ScanControlThreadProc2(CScanControl* control);
