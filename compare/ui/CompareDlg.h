#pragma once
// The small modeless dialog "比較" that a comparison runs under: a message, a
// progress bar and the button "中断".
//
//   auto* dlg = new CCompareDlg(mainWindow, settings);
//   dlg->m_Source = folder;              // selected in the main window
//   dlg->m_Target = target;              // of the loaded saved analysis
//   dlg->m_TargetRootName = keptName;    // top-path mode only
//   dlg->Create();                       // shows itself, pairs on a worker
//   ... UWM_COMPARE_DONE arrives: root = dlg->TakeResult(); delete dlg;
//
// Create disables the main window and shows the dialog; the worker (compare/
// CompareWorker.h, parallel when [Option1] ParallelComp is set) starts once
// the dialog is up. The bar follows the worker's progress on a timer. When the
// worker ends, the bar shows 100 % for a second; then the dialog gives the
// main window back, gives the target folder its own name again, hides and
// posts UWM_COMPARE_DONE to the main window. "中断", Esc and the close box
// cancel: the dialog stays until the worker has stopped, and the result is
// the pairs built so far, marked partial.
//
// While the worker runs, nothing may change or free the trees it reads: the
// main window stays disabled, minimising the dialog minimises the main window
// without giving it back, and the main window refuses to close.
//
// UI thread only; the worker reaches the dialog only through UWM_WORKER_DONE.
#include "framework/WindowMessage.h"

#include <QDialog>
#include <QString>
#include <QTimer>
#include <memory>

class CCompareItemRoot;
class CCompareWorker;
class CIniData;
class CItemFolder;
class QLabel;
class QProgressBar;
class QPushButton;

class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids (objectName "id<n>").
    enum : int { IDD = 193, IDC_MESSAGE = 1100, IDC_PROGRESS = 1001, IDC_CANCEL = 2 };

    // mainWindow: disabled during the run, and told the end; settings: read
    // for the parallel setting (may be null: serial).
    CCompareDlg(QWidget* mainWindow, const CIniData* settings);
    ~CCompareDlg() override; // a worker still running is cancelled and waited for

    // Set by the caller before Create.
    CItemFolder* m_Source = nullptr;
    CItemFolder* m_Target = nullptr;
    QString m_TargetRootName; // the target top folder's own name, given back at the end

    // Builds and shows the window and takes the main window; the worker starts
    // from the event loop. False (nothing started, the main window as it was)
    // without two folders.
    bool Create();
    void OnCancel();

    // The comparison once UWM_COMPARE_DONE is posted (partial after a cancel;
    // null when no worker could run), the caller's from now on.
    CCompareItemRoot* TakeResult();
    CCompareItemRoot* GetResult() const { return m_Result.get(); }
    bool IsFinished() const { return m_Finished; }
    // How long the full bar stays before the dialog closes (1000 ms).
    void SetCloseDelay(int milliseconds) { m_CloseDelay = milliseconds; }

protected:
    void reject() override; // Esc
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void StartWorker();
    void OnTimer();
    LRESULT OnCompareDone(WPARAM, LPARAM);
    void Finish();
    void TakeWindow();
    void GiveWindowBack();

    QWidget* m_MainWindow;
    bool m_Parallel = false;
    std::unique_ptr<CCompareWorker> m_Worker;
    std::unique_ptr<CCompareItemRoot> m_Result;
    QTimer m_Timer;
    int m_CloseDelay = 1000;
    bool m_WindowTaken = false;
    bool m_WorkerDone = false;
    bool m_Finished = false;

    QLabel* m_Message = nullptr;
    QProgressBar* m_Progress = nullptr;
    QPushButton* m_Cancel = nullptr;
};
