#pragma once
// The unattended run's window. A command line with a target and -S, -E folder
// or -X (app/CommandLineInfoEx.h) runs one analysis without the main window:
// this hidden window becomes the application's main window, puts an icon into
// the notification area where there is one, and runs the scan, the save and
// the export on a worker thread (scan/BackgroundAnalysis.h). When the run has
// ended it closes itself, which ends the program, unless the user has shown
// it from the icon; then it says "解析終了" and waits to be closed.
//
// Start-up's entries, once the settings are loaded (SetIniData), the command
// line parsed, and the save-on-exit flag and the error log decided:
//
//   if (CBackGroundDlg::IsRequested(cmdInfo) && AnyoneCanAnswer())
//       status = CBackGroundDlg::RunUnattended(cmdInfo, keepTree); // needs the QApplication
//
// It returns when the window has closed: 0 when the run scanned, saved and
// exported what was asked, 1 otherwise, with one line on standard error
// saying what failed (also, as a note, how many folders could not be read).
// Where nobody can see a window (no display, Qt's offscreen platform: a cron
// job, a terminal over ssh) there is neither window nor icon to show and no
// message that anyone could answer: start-up runs the analysis without this
// window (app/UnattendedStart.h). With a display but without a notification
// area the run is the same as with one, without the icon. keepTree: the
// caller ends the process right after, without freeing anything
// (CBackgroundRequest::m_KeepTreeForExit).
#include "app/CommandLineInfoEx.h"
#include "framework/CmdTarget.h"
#include "framework/WindowMessage.h"
#include "scan/BackgroundAnalysis.h"

#include <QDialog>
#include <QSystemTrayIcon>
#include <memory>
#include <thread>

class QLabel;
class CCommandRouter;

class CBackGroundDlg : public QDialog, public CCmdTarget {
    Q_OBJECT
public:
    // Controls of the window (objectName "id<n>").
    enum : int {
        IDC_PATH_TEXT = 1059,  // the target path
        IDC_STATE_TEXT = 1134, // "解析中...", then "解析終了"
        IDC_CLOSE = 2,         // "閉じる"
    };

    // cmdInfo must outlive the window.
    explicit CBackGroundDlg(const CCommandLineInfoEx* cmdInfo, QWidget* parent = nullptr);
    ~CBackGroundDlg() override;

    // Whether the command line asks for the unattended run (-S, -E or -X).
    static bool IsRequested(const CCommandLineInfoEx& cmdInfo);
    // The whole run with its window, as described above.
    static int RunUnattended(const CCommandLineInfoEx& cmdInfo, bool keepTree = false);

    // Puts the icon into the notification area, shows the target path and
    // starts the worker. The window stays hidden.
    bool OnInitDialog();

    bool IsRunning() const { return m_pThread != nullptr; }
    // Whether the message of -R is shown in a box (else it goes to standard
    // error only); AnyoneCanAnswer() at construction. Tests set it.
    void SetCanAnswer(bool canAnswer) { m_CanAnswer = canAnswer; }
    bool HasTrayIcon() const { return m_NotifyIcon != nullptr; }
    bool IsWindowDestroyed() const { return m_Destroyed; }
    const CBackgroundOutcome& Outcome() const { return m_Outcome; }
    QString StateText() const;

    // The icon's menu command "表示" and its double click: show the window.
    void OnTrayShow();
    void OnTrayNotify(QSystemTrayIcon::ActivationReason reason);

signals:
    // The window has been destroyed: the program ends.
    void windowDestroyed();

protected:
    void reject() override; // Esc and "閉じる"
    void closeEvent(QCloseEvent* event) override;

private:
    static void BackgroundThreadProc(CBackGroundDlg* dlg);
    LRESULT OnScanDone(WPARAM, LPARAM);
    void OnCancel();
    void DestroyWindow();

    const CCommandLineInfoEx* m_pCmdInfo;
    std::unique_ptr<std::thread> m_pThread; // the worker; null once the run has ended
    QSystemTrayIcon* m_NotifyIcon = nullptr;
    QLabel* m_PathText = nullptr;
    QLabel* m_StateText = nullptr;
    CCommandRouter* m_Router = nullptr;
    CBackgroundOutcome m_Outcome; // written by the worker before it posts UWM_SCAN_DONE
    bool m_Destroyed = false;
    bool m_CanAnswer = false;
    bool m_KeepTree = false; // the run leaves its tree for the process's exit
};
