#pragma once
// Answering the modal boxes, pickers and popup menus that the code under test
// opens from inside one of its handlers, so that the handler returns and the
// test goes on. Header-only, for the QtTests.
//
// Every helper polls until its widget is really there and only then acts:
// for a dialog, until it is the active modal widget, shown and activated.
// Activation arrives from the window system some time after the dialog has
// shown, and it moves the focus into the dialog, which changes what some
// dialogs do with the same calls (a QFileDialog ignores selectFile() for its
// name edit once that edit has the focus). Acting before it would make the
// answer depend on how quickly the window system got there.
//
// An answer that leaves its widget open (a nested box that nobody answers, a
// file dialog that refused the name) would otherwise hang the test until the
// watchdog: after a while the helper says so and closes what is still open,
// so the test fails on its own checks instead.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace dialogdriver {

namespace detail {

constexpr int kPollMs = 10;
// A sanitizer build on a loaded machine can take seconds to open a dialog.
constexpr int kAppearMs = 20000;
// A platform that never activates windows still gets its answer after this.
constexpr int kActivationMs = 3000;
// How long an answered widget may stay open before the helper closes it.
constexpr int kCloseMs = 10000;

// A poller belongs to the test function that armed it: one left over from an
// earlier function (its widget never came) must not answer a later one's.
inline QByteArray CurrentTest() {
    const char* fn = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QByteArray(fn ? fn : "") + '/' + (tag ? tag : "");
}

// Calls tick every few milliseconds until it returns true, the test function
// changes, or limitMs has passed.
inline void Poll(int limitMs, std::function<bool()> tick) {
    // Owned by the application: a poller still waiting at exit goes with it.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(kPollMs);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QByteArray test = CurrentTest();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, test, limitMs, tick] {
        if (CurrentTest() != test || clock->elapsed() > limitMs) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // Stopped before tick runs: tick may spin a nested loop (an answer
        // that opens the next dialog) in which this timer must not fire again.
        timer->stop();
        if (tick()) {
            timer->deleteLater();
            return;
        }
        timer->start();
    });
    timer->start();
}

// Closes w (and whatever modal widget stands above it) when it is still open
// some time after its answer, saying so.
inline void CloseWhenLeftOpen(QWidget* w) {
    const QPointer<QWidget> answered(w);
    const QByteArray name = w->metaObject()->className();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    Poll(2 * kCloseMs, [answered, name, clock] {
        if (!answered || !answered->isVisible())
            return true;
        if (clock->elapsed() < kCloseMs)
            return false;
        QWidget* top = QApplication::activePopupWidget();
        if (!top)
            top = QApplication::activeModalWidget();
        if (!top)
            top = answered;
        qWarning("dialogdriver: the %s was still open long after its answer; closing the %s",
                 name.constData(), top->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
        else
            top->close();
        return false; // the next tick looks again: the answered one may still stand
    });
}

} // namespace detail

// Calls act with the first modal widget of type W that shows up, once it is
// shown and active (see above). act must close it. found is set when it came.
template <class W> void WhenModal(std::function<void(W*)> act, bool* found = nullptr) {
    auto shownSince = std::make_shared<QElapsedTimer>();
    detail::Poll(detail::kAppearMs, [act, found, shownSince] {
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            shownSince->invalidate();
            return false;
        }
        if (!shownSince->isValid())
            shownSince->start();
        if (!w->isActiveWindow() && shownSince->elapsed() < detail::kActivationMs)
            return false;
        if (found)
            *found = true;
        detail::CloseWhenLeftOpen(w);
        act(w);
        return true;
    });
}

// Calls act with the next popup menu (a context menu run with exec()) once
// it shows; act must close it or choose an item.
inline void WhenPopupMenu(std::function<void(QMenu*)> act, bool* found = nullptr) {
    detail::Poll(detail::kAppearMs, [act, found] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return false;
        if (found)
            *found = true;
        detail::CloseWhenLeftOpen(menu);
        act(menu);
        return true;
    });
}

// Whether a small dialog of fixed size asks for a title and a close button
// alone, so that the window manager adds no minimise or maximise button.
inline bool HasFixedDialogFrame(const QWidget* dialog) {
    const Qt::WindowFlags f = dialog->windowFlags();
    return f.testFlag(Qt::CustomizeWindowHint) && f.testFlag(Qt::WindowTitleHint) &&
           f.testFlag(Qt::WindowCloseButtonHint) && !f.testFlag(Qt::WindowMinimizeButtonHint) &&
           !f.testFlag(Qt::WindowMaximizeButtonHint);
}

struct SeenBox {
    bool found = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the next message box and presses press, or its default button when
// press is NoButton (OK for the boxes of rejected input).
inline void AnswerNextBox(SeenBox* seen, QMessageBox::StandardButton press = QMessageBox::NoButton) {
    WhenModal<QMessageBox>(
        [seen, press](QMessageBox* box) {
            seen->text = box->text();
            seen->icon = box->icon();
            if (QAbstractButton* b = press != QMessageBox::NoButton ? box->button(press) : nullptr)
                b->click();
            else if (QPushButton* d = box->defaultButton())
                d->click();
            else
                box->buttons().first()->click();
        },
        &seen->found);
}

// Answers the next message boxes in turn, pressing buttons[i] in the i-th,
// and hands each box to seen (when given) before it is answered.
inline void AnswerBoxesInTurn(std::vector<QMessageBox::StandardButton> buttons,
                              std::function<void(QMessageBox*)> seen = {}) {
    if (buttons.empty())
        return;
    WhenModal<QMessageBox>([buttons, seen](QMessageBox* box) {
        if (seen)
            seen(box);
        // The next poller starts once this box has closed, so it cannot take
        // this box for the next one.
        const std::vector<QMessageBox::StandardButton> rest(buttons.begin() + 1, buttons.end());
        if (QAbstractButton* b = box->button(buttons.front()))
            b->click();
        else
            box->reject();
        AnswerBoxesInTurn(rest, seen);
    });
}

// As a user does: the folder, then the name typed into the name edit.
// selectFile() leaves that edit alone while it has the focus, and an answered
// dialog is active by then.
inline void ChooseFile(QFileDialog* dialog, const QString& folder, const QString& name) {
    dialog->setDirectory(folder);
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    else
        dialog->selectFile(name);
}

struct SeenPicker {
    bool found = false;
    QString startFolder; // where the picker opened
    QString title;
};

// Answers the next file dialog: chooses choose (a folder in folder mode, a file
// otherwise), or cancels when choose is empty.
inline void AnswerNextFileDialog(SeenPicker* seen, const QString& choose) {
    WhenModal<QFileDialog>(
        [seen, choose](QFileDialog* dialog) {
            seen->startFolder = dialog->directory().absolutePath();
            seen->title = dialog->windowTitle();
            if (choose.isEmpty()) {
                dialog->reject();
                return;
            }
            if (dialog->fileMode() == QFileDialog::Directory) {
                dialog->setDirectory(choose);
            } else {
                const QFileInfo info(choose);
                ChooseFile(dialog, info.absolutePath(), info.fileName());
            }
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept itself is protected
        },
        &seen->found);
}

// Runs act on the next modal dialog of type D (a dialog opened by a button
// of the dialog under test), which must close it.
template <class D> void DriveNextDialog(std::function<void(D*)> act, bool* found = nullptr) {
    WhenModal<D>(std::move(act), found);
}

} // namespace dialogdriver
