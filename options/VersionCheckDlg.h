#pragma once
// "最新バージョンチェック": the small waiting window of the update check. It
// runs CVerCheck::Check on a worker thread as soon as it shows and ends by
// itself when the worker reports: Accepted when the check read the document,
// Rejected otherwise. It has no button and no close box, and neither Enter
// nor Esc ends it while the check runs.
//
//   CVerCheck check(VersionCheckAddress());
//   CVersionCheckDlg dlg(frame);
//   dlg.m_pCheck = &check;
//   if (dlg.exec() == QDialog::Accepted) ...
//
// The UI thread touches the CVerCheck again only after the worker has ended.
#include "framework/WindowMessage.h"

#include <QDialog>

class CVerCheck;
class QThread;

class CVersionCheckDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVersionCheckDlg(QWidget* parent = nullptr);
    ~CVersionCheckDlg() override; // a check still running is waited for

    CVerCheck* m_pCheck = nullptr; // set by the caller; not owned
    bool IsRunning() const { return m_pThread != nullptr; }

    void accept() override; // only the worker's report ends the dialog
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    LRESULT OnWorkerDone(WPARAM result, LPARAM);

    QThread* m_pThread = nullptr;
    bool m_Started = false;
    bool m_Ending = false;
};
