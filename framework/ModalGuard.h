#pragma once
// Modal dialogs of a window that may be closed while they run: the main frame
// closes the analysis windows whenever the tree they point into changes, and
// a window's dialog (criteria, units, a save dialog) runs a nested event loop
// on the window's own stack. Deleting the window there would pull the stack
// from under the code that waits for the dialog.
//
//   QFileDialog dialog(this);
//   if (RunModalFor(this, dialog) != QDialog::Accepted || WindowClosing(this))
//       return; // cancelled, or the window closed meanwhile
//
// A window that closes while one of its dialogs runs (CloseModalDialogs in its
// closeEvent) rejects the dialogs and asks to be deleted when the last of them
// has returned (DeleteWhenIdle) instead of at once. UI thread only.
class QDialog;
class QWidget;

// Runs dialog modally for the top-level window of owner; its result (Rejected
// when the window was closed meanwhile).
int RunModalFor(QWidget* owner, QDialog& dialog);
// How many dialogs RunModalFor runs for window's top-level window now.
int ModalDepth(const QWidget* window);
// Rejects every dialog shown inside window (its children, at any depth).
void CloseModalDialogs(QWidget* window);
// For a window's closeEvent: when none of its dialogs runs, false (the window
// may be deleted as usual); else the window is marked to be deleted once the
// last dialog has returned, and true.
bool DeleteWhenIdle(QWidget* window);
// Whether window was closed while a dialog of it ran (so the code after the
// dialog must not go on with the window).
bool WindowClosing(const QWidget* window);
