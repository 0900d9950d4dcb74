/*
 * Runs a mount job under a local event loop, so that the caller waits for the result while its
 * windows go on working. A notification carries no data: it queues a call of look(), which reads
 * the job's state and then ends the loop, opens a prompt or does nothing. A declined prompt and
 * the waiting box's cancel button both end the run through the cancelled flag.
 */
#include "app/NetworkDriveJob.h"

#include "app/MountPasswordDlg.h"
#include "res/StringTable.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <functional>
#include <memory>

using platform::CMountOutcome;
using platform::CMountPrompt;
using platform::CNetworkMountJob;

namespace {

// A question of the server, with its own answers as the buttons; -1 when the
// box is closed without one.
int AskQuestion(QWidget* parent, const CMountPrompt& prompt) {
    QMessageBox box(QMessageBox::Question, LoadResString(AFX_IDS_APP_TITLE), prompt.message,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : prompt.choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    // With no answers to offer the box is not shown, and the caller takes the -1 as a cancel.
    if (buttons.isEmpty())
        return -1;
    box.exec();
    // Buttons are in the order of prompt.choices, so clicking the second of three returns 1.
    return int(buttons.indexOf(box.clickedButton()));
}

} // namespace

CMountOutcome RunNetworkJob(QWidget* owner, CNetworkMountJob::Kind kind, const QString& target,
                            const QString& waitingText) {
    QEventLoop loop;
    std::function<void()> look; // what a notification does, on this thread
    QObject relay;              // the job's notifications are queued calls on it
    QProgressDialog waiting(waitingText, QStringLiteral("キャンセル"), 0, 0, owner);
    waiting.setWindowTitle(LoadResString(AFX_IDS_APP_TITLE));
    waiting.setWindowModality(Qt::WindowModal);
    waiting.setAutoClose(false);
    waiting.setAutoReset(false);
    waiting.setMinimumDuration(kNetworkJobBoxDelayMs);
    // After the relay: the job goes first, and its notifications with it.
    auto job = std::make_unique<CNetworkMountJob>(kind, target, [&relay, &look] {
        // look is still empty when the job is made. A queued call waits for an event loop, and
        // loop.exec() comes after the assignment, so an early notification finds it filled in.
        QMetaObject::invokeMethod(
            &relay, [&look] { look(); }, Qt::QueuedConnection);
    });

    bool cancelled = false, asking = false;
    look = [&] {
        // The prompts run event loops of their own, so a queued look() can arrive while one is
        // open; without this test a second prompt would open over it.
        if (asking || cancelled)
            return; // the open prompt's answer looks again
        if (job->Outcome().status != CMountOutcome::Running) {
            loop.quit();
            return;
        }
        const CMountPrompt prompt = job->Prompt();
        if (prompt.kind == CMountPrompt::None)
            return;
        asking = true;
        QWidget* parent = waiting.isVisible() ? static_cast<QWidget*>(&waiting) : owner;
        if (prompt.kind == CMountPrompt::Password) {
            CMountPasswordDlg dlg(parent, prompt);
            if (dlg.exec() == QDialog::Accepted) {
                QString password = dlg.TakePassword();
                job->AnswerPassword(dlg.Anonymous(), dlg.User(), dlg.Domain(), password);
            } else {
                cancelled = true;
            }
        } else {
            const int choice = AskQuestion(parent, prompt);
            if (choice < 0)
                cancelled = true;
            else
                job->AnswerQuestion(choice);
        }
        asking = false;
        // Queued rather than called directly, so that this look() returns before the next one
        // starts.
        if (cancelled)
            loop.quit();
        else
            QMetaObject::invokeMethod(
                &relay, [&look] { look(); }, Qt::QueuedConnection); // what came meanwhile
    };
    QObject::connect(&waiting, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    loop.exec();
    CMountOutcome outcome = job->Outcome();
    // The user's cancel wins even when the job ended in the meantime: the status read above is
    // overwritten.
    if (cancelled) {
        job->Cancel();
        outcome.status = CMountOutcome::Cancelled;
    }
    return outcome;
}
