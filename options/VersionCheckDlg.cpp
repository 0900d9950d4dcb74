/*
 * Runs a version check off the UI thread while a small window waits. The first show starts a
 * worker, which calls the check and posts UWM_WORKER_DONE; the handler then joins the thread and
 * ends the dialog with the result. Until that report m_Ending stays false, and accept, reject and
 * closeEvent leave the dialog open.
 */
#include "options/VersionCheckDlg.h"

#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "options/VerCheck.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIconVersionCheck = 408;

} // namespace

CVersionCheckDlg::CVersionCheckDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("最新バージョンチェック"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconVersionCheck));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("バージョンをチェック中です。"), this));
    layout->addWidget(new QLabel(QStringLiteral("しばらく、お待ちください。"), this));
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MapMessage(this, UWM_WORKER_DONE, &CVersionCheckDlg::OnWorkerDone);
}

CVersionCheckDlg::~CVersionCheckDlg() {
    // Still set when the report was not handled; a QThread must not be destroyed while it runs.
    if (m_pThread) {
        m_pThread->wait();
        delete m_pThread;
    }
}

void CVersionCheckDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, as on a restore; neither they nor a later
    // show may start a second worker.
    if (event->spontaneous() || m_Started)
        return;
    m_Started = true;
    // The lambda captures these copies, so the worker reads no member of the dialog.
    CVerCheck* check = m_pCheck;
    const QObject* self = this;
    m_pThread = QThread::create([check, self] {
        const int result = check && !check->m_URL.isEmpty() ? check->Check(check->m_URL) : 0;
        PostWindowMessage(self, UWM_WORKER_DONE, WPARAM(result));
    });
    m_pThread->start();
}

LRESULT CVersionCheckDlg::OnWorkerDone(WPARAM result, LPARAM) {
    // The worker has posted its last message: it is ending.
    if (m_pThread) {
        m_pThread->wait();
        delete m_pThread;
        m_pThread = nullptr;
    }
    m_Ending = true;
    QDialog::done(result ? QDialog::Accepted : QDialog::Rejected);
    return 0;
}

void CVersionCheckDlg::accept() {
    if (m_Ending)
        QDialog::accept();
}

void CVersionCheckDlg::reject() {
    if (m_Ending)
        QDialog::reject();
}

void CVersionCheckDlg::closeEvent(QCloseEvent* event) {
    if (!m_Ending)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
