#pragma once
// Stand-in for the progress dialogs (CProgressDlg, CProgressDlg2) until they
// exist: the one place where the main frame starts a scan. It builds the scan
// context as the progress dialog does, disables the main window, runs the
// scan entry that the four flags pick (scan/AnalyzeThreadProc.h) on a worker
// thread, and when the worker has ended gives the main window back, saves a
// completed new analysis when automatic saving is on, and posts the done
// message (UWM_ANALYSIS_DONE or UWM_REANALYSIS_DONE) to the frame, which then
// takes the new analysis with TakeRoot() and deletes this object.
//
// The progress-dialog issue replaces this class: CMainFrame::StartScan
// (app/MainFrameModes.cpp) is the only place that creates it, and
// CMainFrame::m_pScan the only place that holds it.
//
// m_CountFirst records which dialog it stands for: set (the settings' RemainTime)
// it is CProgressDlg2, which counts every file first (the count pass runs
// before the scan), else CProgressDlg.
#include "framework/WindowMessage.h"

#include <QObject>
#include <QString>
#include <memory>
#include <thread>

class CAnalyContext;
class CItemFolder;
class CItemRoot;
class CMainFrame;

class CScanStarter : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString m_Path;                  // new analysis: the folder to scan
        CItemFolder* m_Folder = nullptr; // re-analysis: the emptied folder to fill again
        int m_Depth = -1;                // level limit; -1: level limit and summary from the settings
        int m_Owner = -1;                // owners; -1: from the settings
        int m_Summary = 0;
        unsigned m_DoneMessage = 0; // posted to the frame when the scan has ended
        bool m_CountFirst = false;  // the settings' RemainTime
    };

    CScanStarter(CMainFrame* frame, const Request& request);
    // A scan still running is cancelled and waited for; the main window is
    // given back; an analysis not taken is freed.
    ~CScanStarter() override;

    // Builds the context and starts the worker. False (nothing started, the
    // window left enabled) when a re-analysis has no folder.
    bool Start();
    bool IsRunning() const { return m_Worker.joinable() && !m_Finished; }
    // Asks the walk to stop; the done message follows as after a completed scan.
    void Cancel();
    // The new analysis (new analyses only), the caller's from now on.
    CItemRoot* TakeRoot();

    const Request& GetRequest() const { return m_Request; }
    bool m_CountFirst = false;
    bool m_Cancelled = false; // the walk was stopped before it completed
    int m_UnlistedFolders = 0;

private:
    void Work();
    LRESULT OnScanDone(WPARAM, LPARAM);
    void Join();
    void GiveWindowBack();

    CMainFrame* m_Frame;
    Request m_Request;
    std::unique_ptr<CAnalyContext> m_Context;
    std::unique_ptr<CItemRoot> m_Root;
    std::thread m_Worker;
    bool m_Parallel = false;
    bool m_Finished = false;
    bool m_WindowTaken = false;
};
