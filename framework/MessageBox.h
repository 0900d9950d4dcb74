#pragma once
// The program's message boxes: the application title
// (string 57344) as caption unless one is given, the icon and buttons of the
// MB_ flags, and the default button asked for. The text is plain text (a path
// with "<" is shown as it is). Returns the IDOK .. IDNO of the button pressed;
// closing a box without choosing gives its cancel answer (IDCANCEL, or IDNO for
// Yes/No, or IDOK for OK alone).
#include <QString>

class QWidget;

enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,

    MB_ICONSTOP = 0x10, // failures
    MB_ICONERROR = MB_ICONSTOP,
    MB_ICONQUESTION = 0x20,    // questions
    MB_ICONEXCLAMATION = 0x30, // rejected input
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONINFORMATION = 0x40, // notices
    MB_ICONMASK = 0xF0,

    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// A modal box owned by owner (nullptr: the active window, else the main window).
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type = MB_OK);
// The same with the application title as caption.
int AfxMessageBox(const QString& text, unsigned type = MB_OK, QWidget* owner = nullptr);
// The text of a string-table id.
int AfxMessageBox(unsigned stringId, unsigned type = MB_OK, QWidget* owner = nullptr);

// The application's main window (the main frame, or the unattended run's
// window): owner of boxes without one, and the window the application's
// messages go to. UI thread only.
QWidget* AfxGetMainWnd();
void AfxSetMainWnd(QWidget* window);
