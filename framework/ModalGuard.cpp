/*
 * Keeps a nesting count and a closing mark as dynamic properties of the top-level window, so that
 * any widget class can take part without members of its own. RunModalFor raises the count around
 * exec(); DeleteWhenIdle sets the mark while the count is above zero, and the outermost
 * RunModalFor then schedules the deletion.
 */
#include "framework/ModalGuard.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kDepth = "velmorakModalDepth";
const char* const kClosing = "velmorakDeleteWhenIdle";

QWidget* Top(const QWidget* w) {
    return w ? w->window() : nullptr;
}

} // namespace

int RunModalFor(QWidget* owner, QDialog& dialog) {
    QPointer<QWidget> window = Top(owner);
    if (!window)
        return dialog.exec();
    if (window->property(kClosing).toBool())
        return QDialog::Rejected;
    window->setProperty(kDepth, ModalDepth(window) + 1);
    const int result = dialog.exec();
    // The QPointer is null when the window was destroyed inside exec(); its properties are out of
    // reach then.
    if (!window)
        return QDialog::Rejected;
    const int depth = ModalDepth(window) - 1;
    window->setProperty(kDepth, depth);
    const bool closing = window->property(kClosing).toBool();
    // With two nested dialogs the inner return leaves depth 1; only the outer one reaches 0 and
    // deletes.
    if (closing && depth == 0)
        window->deleteLater(); // back on the window's own stack level now
    return closing ? int(QDialog::Rejected) : result;
}

int ModalDepth(const QWidget* window) {
    const QWidget* top = Top(window);
    return top ? top->property(kDepth).toInt() : 0;
}

void CloseModalDialogs(QWidget* window) {
    if (!window)
        return;
    for (QDialog* dialog : window->findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->reject();
}

bool DeleteWhenIdle(QWidget* window) {
    QWidget* top = Top(window);
    if (!top || ModalDepth(top) == 0)
        return false;
    top->setProperty(kClosing, true);
    top->setAttribute(Qt::WA_DeleteOnClose, false); // RunModalFor deletes it
    return true;
}

bool WindowClosing(const QWidget* window) {
    const QWidget* top = Top(window);
    return top && top->property(kClosing).toBool();
}
