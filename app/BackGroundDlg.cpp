#include "app/BackGroundDlg.h"

#include "app/UnattendedStart.h"
#include "framework/CommandRouter.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Icon 188 of the notification area; our own drive picture where the
// resources have none.
QIcon TrayIcon() {
    QIcon icon = LoadIconRes(188);
    return icon.isNull() ? LoadIconRes(404) : icon;
}

} // namespace

CBackGroundDlg::CBackGroundDlg(const CCommandLineInfoEx* cmdInfo, QWidget* parent)
    : QDialog(parent), m_pCmdInfo(cmdInfo), m_CanAnswer(AnyoneCanAnswer()) {
    setWindowTitle(QStringLiteral("Velmorak"));
    m_StateText = new QLabel(QStringLiteral("解析中..."), this);
    m_StateText->setObjectName(QStringLiteral("id%1").arg(IDC_STATE_TEXT));
    m_StateText->setAlignment(Qt::AlignCenter);
    m_PathText = new QLabel(this);
    m_PathText->setObjectName(QStringLiteral("id%1").arg(IDC_PATH_TEXT));
    m_PathText->setAlignment(Qt::AlignCenter);
    m_PathText->setTextFormat(Qt::PlainText);
    m_StateText->setTextFormat(Qt::PlainText);
    auto* close = new QPushButton(LoadResString(289), this); // "閉じる"
    close->setObjectName(QStringLiteral("id%1").arg(IDC_CLOSE));
    connect(close, &QPushButton::clicked, this, &CBackGroundDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_StateText);
    layout->addWidget(m_PathText);
    layout->addLayout(buttons);
    setMinimumSize(320, 120);

    MapMessage(this, UWM_SCAN_DONE, &CBackGroundDlg::OnScanDone);
    MapCommand(ID_TRAY_SHOW, this, &CBackGroundDlg::OnTrayShow);
    m_Router = new CCommandRouter(this, this);
}

CBackGroundDlg::~CBackGroundDlg() {
    // Never destroyed while the worker runs, but a window torn down by a
    // failing start-up must not leave a thread behind.
    if (m_pThread && m_pThread->joinable())
        m_pThread->join();
    delete m_NotifyIcon;
}

bool CBackGroundDlg::IsRequested(const CCommandLineInfoEx& cmdInfo) {
    return cmdInfo.AsksUnattendedRun();
}

bool CBackGroundDlg::OnInitDialog() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_NotifyIcon = new QSystemTrayIcon(TrayIcon());
        m_NotifyIcon->setToolTip(QStringLiteral("Velmorak"));
        if (QMenu* menu = m_Router->CreatePopupMenu(IDR_POPUP_TRAY, 0, this))
            m_NotifyIcon->setContextMenu(menu);
        connect(m_NotifyIcon, &QSystemTrayIcon::activated, this, &CBackGroundDlg::OnTrayNotify);
        m_NotifyIcon->show();
    }
    m_PathText->setText(m_pCmdInfo->GetTargetPath());
    m_pThread = std::make_unique<std::thread>(&CBackGroundDlg::BackgroundThreadProc, this);
    return true;
}

void CBackGroundDlg::BackgroundThreadProc(CBackGroundDlg* dlg) {
    dlg->m_Outcome = RunUnattendedAnalysis(*dlg->m_pCmdInfo, dlg->m_KeepTree);
    PostWindowMessage(dlg, UWM_SCAN_DONE);
}

LRESULT CBackGroundDlg::OnScanDone(WPARAM, LPARAM) {
    if (m_pThread) {
        m_pThread->join(); // it has posted its last word: returns at once
        m_pThread.reset();
    }
    m_StateText->setText(QStringLiteral("解析終了"));
    // Where nobody could answer it, a box would wait for ever: the line on
    // standard error says it.
    if (!m_Outcome.m_Listed && m_pCmdInfo->m_ReportMissing && m_CanAnswer)
        MessageBox(isVisible() ? this : nullptr,
                   LoadResString(160).replace(QStringLiteral("%s"), m_pCmdInfo->GetTargetPath()),
                   LoadResString(AFX_IDS_APP_TITLE), MB_OK | MB_ICONSTOP);
    if (!isVisible())
        DestroyWindow();
    return 0;
}

QString CBackGroundDlg::StateText() const {
    return m_StateText->text();
}

void CBackGroundDlg::OnCancel() {
    if (m_pThread)
        hide(); // the run goes on; it ends the program by itself
    else
        DestroyWindow();
}

void CBackGroundDlg::reject() {
    OnCancel();
}

void CBackGroundDlg::closeEvent(QCloseEvent* event) {
    event->ignore(); // the window is hidden or destroyed by OnCancel, never just closed
    OnCancel();
}

void CBackGroundDlg::DestroyWindow() {
    if (m_Destroyed)
        return;
    m_Destroyed = true;
    if (m_NotifyIcon)
        m_NotifyIcon->hide(); // the icon leaves with the window
    hide();
    emit windowDestroyed();
}

void CBackGroundDlg::OnTrayNotify(QSystemTrayIcon::ActivationReason reason) {
    // The right button opens the icon's menu by itself. Hosts of the newer
    // notifier protocol report a plain click instead of a double click.
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
        OnTrayShow();
}

void CBackGroundDlg::OnTrayShow() {
    if (m_Destroyed)
        return;
    show();
    raise();
    activateWindow();
}

int CBackGroundDlg::RunUnattended(const CCommandLineInfoEx& cmdInfo, bool keepTree) {
    CBackGroundDlg dlg(&cmdInfo);
    dlg.m_KeepTree = keepTree;
    QWidget* previousMain = AfxGetMainWnd();
    AfxSetMainWnd(&dlg);
    QEventLoop loop;
    connect(&dlg, &CBackGroundDlg::windowDestroyed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    dlg.OnInitDialog();
    loop.exec();
    AfxSetMainWnd(previousMain);
    ReportUnattendedOutcome(dlg.Outcome());
    return dlg.Outcome().ExitStatus();
}
