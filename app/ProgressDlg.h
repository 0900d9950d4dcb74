#pragma once
// The modeless dialog every interactive scan runs under: a new analysis of a
// drive or folder, or the re-analysis of one folder of the tree shown.
//
//   auto dlg = std::make_unique<CProgressDlg>(frame);
//   dlg->m_Path = path;                       // or dlg->m_Folder = folder
//   dlg->m_DoneMessage = UWM_ANALYSIS_DONE;   // or UWM_REANALYSIS_DONE
//   dlg->Create();                            // shows itself, scans
//   ... m_DoneMessage arrives: frame takes dlg->TakeRoot(), deletes dlg.
//
// Create disables the main window, builds the scan context and (new
// analysis) the new CItemRoot, and starts the scan controller (app/
// ScanControl.h). While it runs the dialog shows the elapsed time, the
// animation and the folders that could not be read, and its button
// "中断" (also Enter, Esc and the close box) cancels. At the end it shows
// "完了しました。" or "中断しました。"; after a completed new analysis it saves
// the result when [Option1] AnalyzeDoneSave asks, and shows the summary table
// (this run beside the previous run of the same drive root, in a size unit of
// the user's choice) unless [Option1] AnalyzeDone closes it at once. Closing
// stores the run as the drive's summary record (completed runs of a drive
// root only), gives the main window back and posts m_DoneMessage to it. The
// partial tree of a cancelled run is handed over like a complete one.
//
// CProgressDlg2 (app/ProgressDlg2.h) is this dialog with a count pass first
// and the remaining time.
//
// UI thread only. The scan's threads reach the dialog only through its
// messages (UWM_SCAN_DONE, UWM_SCAN_ABORTED, UWM_SCAN_COUNTED).
#include "framework/WindowMessage.h"
#include "platform/OleDateTime.h"
#include "scan/ScanSequence.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <memory>

class CAnalyContext;
class CIniData;
class CItemFolder;
class CItemRoot;
class CMainFrame;
class CPictureEx;
class CScanControl;
struct CScanOptions;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids (objectName "id<n>"); IDC_UNLISTED is the line that counts
    // the folders the walk could not read.
    enum : int {
        IDD = 133,
        IDC_BUTTON = 2, // "中断", then "閉じる"
        IDC_ELAPSED = 1003,
        IDC_MESSAGE = 1021,
        IDC_UNIT = 1024,
        IDC_PICTURE = 1060,
        IDC_SUMMARY = 1073,
        IDC_UNIT_LABEL = 1080,
        IDC_UNLISTED = 1090,
    };
    // Animations of res/animations.
    enum : int { IDR_GIF_SCANNING = 181, IDR_GIF_DONE = 128 };

    explicit CProgressDlg(CMainFrame* frame);
    ~CProgressDlg() override; // a scan still running is cancelled and waited for

    // Set by the caller before Create.
    QString m_Path;                  // new analysis; the folder's full path for a re-analysis
    CItemFolder* m_Folder = nullptr; // re-analysis: the emptied folder of the loaded tree
    unsigned m_DoneMessage = 0;      // posted to the main window when the dialog closes
    int m_Depth = -1;                // level limit; -1: level limit and summary from the settings
    int m_Summary = 0;               // summary below the limit, read when m_Depth is not -1
    int m_Owner = -1;                // owners; -1: from the settings
    // Told of each stage of the scan on its controller thread (tests hold or
    // cancel the run there); empty by default.
    ScanStageCallback m_Stages;

    // Builds the window, disables the main window, starts the scan and shows
    // the dialog. False (nothing started, the main window as it was) when
    // there is nothing to scan: no path, or a re-analysis without a folder.
    bool Create();

    // The new analysis (new analyses only), the caller's from now on.
    CItemRoot* TakeRoot();
    CItemRoot* GetRoot() const { return m_Root.get(); }
    CAnalyContext* GetContext() const { return m_Context.get(); }
    bool IsFinished() const { return m_Finished; }
    bool IsCompleted() const { return m_Completed != 0; }
    bool IsWindowDestroyed() const { return m_Destroyed; }
    int UnlistedFolders() const;

    COleDateTime m_AnalysisTime; // when the run ended; the summary's time
    COleDateTime m_StartTime;
    COleDateTime m_EndTime;

protected:
    // The steps that CProgressDlg2 changes.
    virtual bool CountsFirst() const { return false; }
    // Rows above the elapsed time (the remaining-time line).
    virtual void AddRowsAboveElapsed(QVBoxLayout* layout);
    // A time line: title, then *text ("00:00:00", control id, textWidth dialog units wide).
    QHBoxLayout* TimeRow(const QString& title, int id, int textWidth, QLabel** text);
    // The timer, every second while scanning.
    virtual void OnTimer();
    // After the caption and message of the end are set.
    virtual void OnFinished(bool completed);
    // The count pass has ended (UWM_SCAN_COUNTED).
    virtual LRESULT OnScanCounted(WPARAM, LPARAM);

    void StartTimer();
    int64_t ElapsedSeconds() const;
    void SetMessage(unsigned stringId);
    CMainFrame* Frame() const { return m_Frame; }
    CIniData* Settings() const { return m_Settings; }

    void reject() override; // Esc and Enter reach OnCancel through the button
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void BuildContext();
    // From the settings and the overrides of a command-line target.
    CScanOptions ScanOptions() const;
    LRESULT OnScanDone(WPARAM, LPARAM);
    LRESULT OnScanAborted(WPARAM failed, LPARAM);
    void Finish(bool completed);
    void OnCancel();
    void CloseRun(bool storeSummary);
    void TakeWindow();
    void GiveWindowBack();
    void ShowUnlisted();
    void FillSummaryList(bool refresh);
    void ExpandForSummary();
    void StoreSummary();
    CItemFolder* SummaryFolder() const;

    CMainFrame* m_Frame;
    CIniData* m_Settings;
    std::unique_ptr<CAnalyContext> m_Context;
    std::unique_ptr<CScanControl> m_ControlThread;
    std::unique_ptr<CItemRoot> m_Root; // until the main frame takes it
    int m_Completed = 0;
    bool m_Finished = false;
    bool m_Destroyed = false;
    bool m_WindowTaken = false;
    bool m_Expanded = false;
    QTimer m_Timer;
    QElapsedTimer m_Clock; // elapsed time, unaffected by clock changes

    QLabel* m_ElapsedText = nullptr;
    QLabel* m_MessageText = nullptr;
    QLabel* m_UnlistedText = nullptr;
    CPictureEx* m_Picture = nullptr;
    QTreeWidget* m_SummaryList = nullptr;
    QLabel* m_UnitLabel = nullptr;
    QComboBox* m_UnitCombo = nullptr;
    QPushButton* m_Button = nullptr;
    QGridLayout* m_ElapsedRow = nullptr;
    QHBoxLayout* m_ButtonRow = nullptr;
};
