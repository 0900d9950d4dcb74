/*
 * Turns a word of MB_ flags into a QMessageBox and the button pressed back into an ID number. The
 * lowest hex digit picks a button list, the next one the icon and the third the default button;
 * after exec() the clicked button is looked up in that same list. The AfxMessageBox forms only
 * resolve string ids and end in MessageBox.
 */
#include "MessageBox.h"

#include "framework/DialogControls.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace {

// A QPointer reads as null once the window is destroyed, so a late box gets no owner instead of a
// dangling one.
QPointer<QWidget> g_MainWnd;

struct Button {
    QMessageBox::StandardButton qt;
    int id;
};

std::vector<Button> ButtonsOf(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// What closing the box means where it has no Cancel button.
int CloseAnswer(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_OK:
        return IDOK;
    default:
        return IDCANCEL;
    }
}

} // namespace

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    // A running modal dialog is preferred as owner, so that the box opens above it and not behind
    // it.
    if (!owner)
        owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner)
        owner = AfxGetMainWnd();
    QMessageBox box(IconOf(type), caption, text, QMessageBox::NoButton, owner);
    SetFixedDialogFrame(&box);
    box.setTextFormat(Qt::PlainText);
    const std::vector<Button> buttons = ButtonsOf(type);
    for (const Button& b : buttons)
        box.addButton(b.qt);
    // The digit is a zero-based index: MB_DEFBUTTON2 is 0x100, which shifts to 1, the No of
    // MB_YESNO. An index past the list, such as 2 with two buttons, falls back to the first.
    const std::size_t def = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[def < buttons.size() ? def : 0].qt);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const Button& b : buttons)
        if (clicked && clicked == box.button(b.qt))
            return b.id;
    return CloseAnswer(type);
}

int AfxMessageBox(const QString& text, unsigned type, QWidget* owner) {
    return MessageBox(owner, text, LoadResString(AFX_IDS_APP_TITLE), type);
}

int AfxMessageBox(unsigned stringId, unsigned type, QWidget* owner) {
    return AfxMessageBox(LoadResString(stringId), type, owner);
}

QWidget* AfxGetMainWnd() {
    return g_MainWnd.data();
}

void AfxSetMainWnd(QWidget* window) {
    g_MainWnd = window;
}
