/*
 * Runs a scan without a dialog of its own: Start fills the context, a worker thread walks the
 * folder, and one posted message brings the end back to OnScanDone. The main window stays disabled
 * from Start until that handler or the destructor gives it back. A new analysis grows in a root
 * held here until TakeRoot, while a re-analysis fills a folder owned elsewhere, which must outlive
 * the run.
 */
#include "app/ScanStarter.h"

#include "app/MainFrame.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/globalhelper.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"
#include "scan/AnalyContext.h"
#include "scan/AnalyzeThreadProc.h"

CScanStarter::CScanStarter(CMainFrame* frame, const Request& request)
    : QObject(nullptr), m_CountFirst(request.m_CountFirst), m_Frame(frame), m_Request(request) {
    MapMessage(this, UWM_SCAN_DONE, &CScanStarter::OnScanDone);
}

// Cancelling first shortens the wait, and joining before the members are destroyed keeps the
// worker from using a freed context or root.
CScanStarter::~CScanStarter() {
    Cancel();
    Join();
    GiveWindowBack();
}

bool CScanStarter::Start() {
    const CIniData* ini = m_Frame->m_Settings;
    const bool reanalyze = m_Request.m_Folder != nullptr;
    QString path = reanalyze ? m_Request.m_Folder->GetFullPath() : m_Request.m_Path;
    if (path.isEmpty())
        return false;

    m_Context = std::make_unique<CAnalyContext>(path);
    CAnalyContext& c = *m_Context;
    int owner = m_Request.m_Owner;
    if (reanalyze) {
        // A re-analysis walks without level limit, exclusions or empty-folder
        // removal (the entries ignore them); it fills the folder in place.
        c.m_Reanalyze = 1;
        c.m_Root = m_Request.m_Folder->m_Root;
        c.m_StartFolder = m_Request.m_Folder;
        if (owner < 0)
            owner = ini ? ini->m_Owner : 0;
    } else {
        m_Root = std::make_unique<CItemRoot>(platform::QStringToName(path));
        c.m_Root = m_Root.get();
        c.m_StartFolder = m_Root->m_RootFolder;
        if (m_Request.m_Depth == -1) {
            c.m_AnalyCount = ini ? ini->m_AnalyCount : 0;
            c.m_AnalySum = ini ? ini->m_AnalySum : 0;
        } else {
            c.m_AnalyCount = m_Request.m_Depth;
            c.m_AnalySum = m_Request.m_Summary;
        }
        if (owner < 0)
            owner = ini ? ini->m_Owner : 0;
        c.m_NoEmptyFolder = ini ? ini->m_NoEmptyFolder : 0;
        if (ini)
            c.m_Exclude.Build(ini->m_ExcludeFolder, path);
    }
    c.m_NoJunkPoint = ini ? ini->m_NoJunkPoint : 0;
    // Owners only where the volume keeps them.
    c.m_Owner = owner && IsNtfsVolume(path) ? 1 : 0;
    if (c.m_Owner)
        c.m_Server = GetServerName(path);
    platform::CVolumeSpace space;
    // When the query fails, the context keeps the cluster size it was constructed with.
    if (platform::GetVolumeSpace(path, space))
        c.m_ClusterSize = int(space.clusterSize);
    c.m_ProgressDlg = this;
    m_Parallel = ini && ini->m_Parallel;

    // The progress dialog keeps the main window disabled while it runs.
    m_Frame->setEnabled(false);
    m_WindowTaken = true;
    m_Frame->SetMessageText(LoadResString(285).replace(QStringLiteral("%s"), path)); // "%s を解析中です。..."
    // Started last, because the worker reads the context and m_Parallel without a lock.
    m_Worker = std::thread([this] { Work(); });
    return true;
}

void CScanStarter::Work() {
    CAnalyContext& c = *m_Context;
    const CScanFlags flags = ScanFlagsOf(c, m_Parallel);
    // An exception leaving a thread's function would end the process, so it becomes the failed
    // flag and the end message is still posted.
    try {
        if (m_CountFirst) {
            PickCountThreadProc(flags)(&c);
        }
        // A cancel during the count pass is seen here, so the walk does not begin.
        if (!c.IsCancelled())
            PickScanThreadProc(flags)(&c);
    } catch (...) {
        // What the walk built so far stays consistent; it is shown as after a cancel.
        c.m_Failed.store(true);
    }
    if (m_Root && !c.IsCancelled())
        GetDiskSpace(c.m_StartPath, &m_Root->m_DiskTotal, nullptr, &m_Root->m_DiskUsed);
    PostWindowMessage(this, UWM_SCAN_DONE, c.IsCancelled() || c.m_Failed.load() ? 1 : 0);
}

void CScanStarter::Cancel() {
    if (m_Context)
        m_Context->Cancel();
}

void CScanStarter::Join() {
    if (m_Worker.joinable())
        m_Worker.join();
    m_Finished = true;
}

void CScanStarter::GiveWindowBack() {
    // OnScanDone and the destructor both come here; the flag makes the second call do nothing, so
    // it cannot enable a window that has been disabled again since.
    if (!m_WindowTaken)
        return;
    m_WindowTaken = false;
    m_Frame->setEnabled(true);
    m_Frame->SetMessageText(QString());
}

LRESULT CScanStarter::OnScanDone(WPARAM aborted, LPARAM) {
    // Posting this message is the worker's last statement, so the wait is brief, and after it the
    // tree can be read without a race.
    Join();
    m_Cancelled = aborted != 0;
    m_UnlistedFolders = m_Context ? m_Context->m_UnlistedFolders.load() : 0;
    GiveWindowBack();
    // After a completed new analysis the progress dialog saves it when
    // automatic saving is on.
    const CIniData* ini = m_Frame->m_Settings;
    if (m_Root && !m_Cancelled && ini && ini->m_AnalyzeDoneSave)
        m_Frame->SaveAnalysisResult(m_Root.get());
    // Posted after the save, because the receiver may take the root.
    PostWindowMessage(m_Frame, m_Request.m_DoneMessage);
    return 0;
}

CItemRoot* CScanStarter::TakeRoot() {
    return m_Root.release();
}
