/*
 * Runs an export on a worker thread while the UI thread waits in an event loop, and shows a
 * progress dialog if it takes long. The two threads meet in the shared CExportProgress: the dialog
 * polls its counts on a timer and passes a cancel request back through it. When the work ends, the
 * worker queues a call to the UI thread, which closes the dialog and leaves the loop. The result
 * is read only after the worker has been joined.
 */
#include "export/ui/ExportProgressDlg.h"

#include "framework/WaitCursor.h"
#include "model/Format.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// How often the dialog shows the count anew.
constexpr int kUpdateMs = 100;

QString Count(uint64_t n) {
    return FormatNumberU64(n);
}

} // namespace

CExportProgressDlg::CExportProgressDlg(QWidget* parent, CExportProgress& progress)
    : QDialog(parent), m_Progress(progress) {
    setObjectName(QStringLiteral("ExportProgressDlg"));
    setWindowTitle(QStringLiteral("Velmorak"));
    setModal(true);
    m_Text = new QLabel(QStringLiteral("エクスポート中です。しばらく、お待ちください。"), this);
    m_Bar = new QProgressBar(this);
    m_Bar->setRange(0, 1000);
    m_Bar->setValue(0);
    m_Bar->setTextVisible(false);
    m_Bar->setMinimumWidth(320);
    m_Rows = new QLabel(this);
    m_Rows->setObjectName(QStringLiteral("rows"));
    m_Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_Cancel->setObjectName(QStringLiteral("cancel"));
    m_Cancel->setDefault(true);
    connect(m_Cancel, &QPushButton::clicked, this, &CExportProgressDlg::OnCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Text);
    layout->addWidget(m_Bar);
    layout->addWidget(m_Rows);
    layout->addLayout(buttons);

    m_Timer = new QTimer(this);
    connect(m_Timer, &QTimer::timeout, this, &CExportProgressDlg::Update);
    m_Timer->start(kUpdateMs);
    // Fills the bar and the row text at once instead of after the first timer tick.
    Update();
}

// Turns the counts into a position from 0 to 1000: 3 of 8 rows give 3 * 1000 / 8 = 375. done is
// capped at total, so the bar and the text cannot run past the end.
void CExportProgressDlg::Update() {
    const uint64_t done = m_Progress.Done(), total = m_Progress.Total();
    if (total > 0) {
        // Needed on each pass, because the busy bar below sets the range to 0, 0 until a total is
        // known.
        m_Bar->setRange(0, 1000);
        m_Bar->setValue(int(std::min<uint64_t>(done, total) * 1000 / total));
        m_Rows->setText(QStringLiteral("%1 / %2 行").arg(Count(std::min(done, total)), Count(total)));
        // Every row is in; what remains is completing the file (a workbook
        // is compressed then), which no row count measures.
        if (done >= total && !m_CancelAsked)
            m_Text->setText(QStringLiteral("保存中です。しばらく、お待ちください。"));
    } else {
        m_Bar->setRange(0, 0); // no total yet: the busy bar
        m_Rows->setText(QStringLiteral("%1 行").arg(Count(done)));
    }
}

// Only asks: the export goes on until work notices the request and returns. The flag also keeps
// Update from replacing the cancelling text, and a second request does nothing.
void CExportProgressDlg::OnCancel() {
    if (m_Finished || m_CancelAsked)
        return;
    m_CancelAsked = true;
    m_Progress.Cancel();
    m_Cancel->setEnabled(false);
    m_Text->setText(QStringLiteral("キャンセルしています。しばらく、お待ちください。"));
}

void CExportProgressDlg::reject() {
    if (m_Finished)
        QDialog::reject();
    else
        OnCancel(); // the dialog stays until the export has stopped
}

// m_Finished comes first: from here on OnCancel does nothing and reject really closes. The last
// Update shows the final counts.
void CExportProgressDlg::Finish() {
    m_Finished = true;
    m_Timer->stop();
    Update();
    done(QDialog::Accepted);
}

ExportOutcome RunExportWithProgress(QWidget* owner, const std::function<bool(CExportProgress&)>& work,
                                    int delayMs) {
    CWaitCursor wait;
    // Declared before the dialog and the worker, which both hold references to it, so it is
    // destroyed after them.
    CExportProgress progress;
    CExportProgressDlg dialog(owner, progress);
    QEventLoop loop;
    std::atomic<bool> finished{false};
    bool done = false;
    auto ended = [&] {
        if (dialog.isVisible())
            dialog.Finish();
        loop.quit();
    };
    {
        std::jthread worker([&] {
            done = work(progress);
            // Set before the call is queued, so the check after the first loop sees the end even
            // when the timer left that loop first.
            finished.store(true, std::memory_order_release);
            QMetaObject::invokeMethod(&dialog, ended, Qt::QueuedConnection);
        });
        // The first second: events go on (painting, timers) but input waits.
        QTimer::singleShot(delayMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // If the work ends just after this check, the queued call is still waiting and the second
        // loop handles it, closing the dialog again.
        if (!finished.load(std::memory_order_acquire)) {
            QApplication::setOverrideCursor(Qt::ArrowCursor); // the dialog's button is for clicking
            // Every window waits for the export, not only the owner's.
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            loop.exec();
            QApplication::restoreOverrideCursor();
        }
    } // joins the worker
    // For a second loop that was left before the queued call could run.
    if (dialog.isVisible())
        dialog.Finish();
    // Success counts before a cancel request: an export that finished despite キャンセル is Done, and
    // one that failed after it is Cancelled.
    if (done)
        return ExportOutcome::Done;
    return dialog.CancelAsked() ? ExportOutcome::Cancelled : ExportOutcome::Failed;
}
