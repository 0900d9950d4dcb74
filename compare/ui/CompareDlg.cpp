#include "compare/ui/CompareDlg.h"

#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/CompareWorker.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "platform/NameBytes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CCompareDlg::CCompareDlg(QWidget* mainWindow, const CIniData* settings)
    : QDialog(mainWindow), m_MainWindow(mainWindow), m_Parallel(settings && settings->m_ParallelComp != 0) {
    setObjectName(ControlName(IDD));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("比較"));
    m_Timer.setInterval(100);
    connect(&m_Timer, &QTimer::timeout, this, &CCompareDlg::OnTimer);
    MapMessage(this, UWM_WORKER_DONE, &CCompareDlg::OnCompareDone);
}

CCompareDlg::~CCompareDlg() {
    // The worker reads both trees and posts to this dialog: it is stopped
    // and waited for before either can go.
    m_Worker.reset();
    if (m_Result) {
        delete m_Result->m_RootFolder; // never taken: the pairs are ours, the analyses are not
        m_Result->m_RootFolder = nullptr;
    }
    GiveWindowBack();
}

bool CCompareDlg::Create() {
    if (!m_Source || !m_Target || m_Worker)
        return false;
    BuildControls();
    m_Worker = std::make_unique<CCompareWorker>(m_Source, m_Target, m_Parallel);
    TakeWindow();
    show();
    // Centred over the main window.
    if (m_MainWindow) {
        const QRect owner = m_MainWindow->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    // The window appears first; the pairing starts from the event loop.
    QTimer::singleShot(0, this, &CCompareDlg::StartWorker);
    return true;
}

void CCompareDlg::BuildControls() {
    const QSize margin = DialogUnitsToPixels(this, 7, 7);
    setMinimumSize(DialogUnitsToPixels(this, 166, 71));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    top->addStretch();
    m_Message =
        SetControlId(new QLabel(QStringLiteral("比較中です。しばらくお待ちください。"), this), IDC_MESSAGE);
    m_Message->setAlignment(Qt::AlignCenter);
    m_Message->setMinimumWidth(DialogUnitsToPixels(this, 152, 8).width());
    top->addWidget(m_Message);
    top->addSpacing(DialogUnitsToPixels(this, 0, 6).height());

    m_Progress = SetControlId(new QProgressBar(this), IDC_PROGRESS);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Progress->setTextVisible(false);
    m_Progress->setFixedSize(DialogUnitsToPixels(this, 113, 10));
    auto* barRow = new QHBoxLayout;
    barRow->addStretch();
    barRow->addWidget(m_Progress);
    barRow->addStretch();
    top->addLayout(barRow);
    top->addSpacing(DialogUnitsToPixels(this, 0, 8).height());

    m_Cancel = SetControlId(new QPushButton(QStringLiteral("中断"), this), IDC_CANCEL);
    m_Cancel->setDefault(true);
    m_Cancel->setMinimumSize(DialogUnitsToPixels(this, 50, 14));
    connect(m_Cancel, &QPushButton::clicked, this, &CCompareDlg::OnCancel);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_Cancel);
    buttonRow->addStretch();
    top->addLayout(buttonRow);
    top->addStretch();
    adjustSize();
}

void CCompareDlg::StartWorker() {
    if (!m_Worker || m_WorkerDone)
        return;
    // Posted from the worker as its last step; a dialog destroyed first has
    // joined the worker already, so the pointer is never stale.
    const bool started = m_Worker->Start([this] { PostWindowMessage(this, UWM_WORKER_DONE); });
    if (!started) {
        // No thread: the run ends at once without a comparison.
        m_Worker.reset();
        PostWindowMessage(this, UWM_WORKER_DONE);
        return;
    }
    m_Timer.start();
}

void CCompareDlg::OnTimer() {
    if (m_Worker && !m_WorkerDone)
        m_Progress->setValue(m_Worker->Percent());
}

void CCompareDlg::OnCancel() {
    if (m_Worker && !m_WorkerDone) {
        m_Worker->Cancel(); // the dialog stays until the worker has stopped
        m_Cancel->setEnabled(false);
    }
}

LRESULT CCompareDlg::OnCompareDone(WPARAM, LPARAM) {
    if (m_WorkerDone)
        return 0;
    m_WorkerDone = true;
    m_Timer.stop();
    m_Cancel->setEnabled(false);
    m_Progress->setValue(100);
    QTimer::singleShot(m_CloseDelay, this, &CCompareDlg::Finish);
    return 0;
}

void CCompareDlg::Finish() {
    if (m_Finished)
        return;
    m_Finished = true;
    if (m_Worker) {
        // It has posted its last word: this returns at once, and from here
        // on the trees and the pairs are the UI thread's.
        m_Worker->Join();
        m_Result.reset(m_Worker->TakeResult());
        m_Worker.reset();
    }
    if (m_Result && m_Result->m_Target && !m_TargetRootName.isEmpty())
        m_Result->m_Target->SetName(platform::QStringToName(m_TargetRootName));
    GiveWindowBack();
    if (m_MainWindow && m_MainWindow->isMinimized())
        QApplication::alert(m_MainWindow);
    hide();
    if (m_MainWindow)
        PostWindowMessage(m_MainWindow, UWM_COMPARE_DONE);
}

CCompareItemRoot* CCompareDlg::TakeResult() {
    return m_Result.release();
}

void CCompareDlg::TakeWindow() {
    if (!m_MainWindow)
        return;
    // Disabling the main window disables its child windows too; the dialog
    // takes input again at once.
    m_MainWindow->setEnabled(false);
    m_MainWindow->installEventFilter(this);
    setEnabled(true);
    m_WindowTaken = true;
}

void CCompareDlg::GiveWindowBack() {
    if (!m_WindowTaken)
        return;
    m_WindowTaken = false;
    m_MainWindow->removeEventFilter(this);
    m_MainWindow->setEnabled(true);
}

bool CCompareDlg::eventFilter(QObject* watched, QEvent* event) {
    // Closing the main window would free the trees the worker reads.
    if (watched == m_MainWindow && m_WindowTaken && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CCompareDlg::reject() {
    OnCancel();
}

void CCompareDlg::closeEvent(QCloseEvent* event) {
    event->ignore(); // the close box is the button
    OnCancel();
}

void CCompareDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Minimising the dialog minimises the main window instead, which takes
    // its dialog along; the main window stays disabled.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && m_MainWindow) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        m_MainWindow->showMinimized();
    }
}
