#pragma once
// The controls of a dialog keep their template ids as object names ("id1100"),
// so that the code and the tests find "check box 1100" by its number; and the
// OK and Cancel buttons every input dialog has.
#include <QString>
#include <QWidget>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;

QString ControlName(int id);

template <class W> W* SetControlId(W* widget, int id) {
    widget->setObjectName(ControlName(id));
    return widget;
}

template <class W> W* FindControl(const QWidget* dialog, int id) {
    return dialog->findChild<W*>(ControlName(id));
}

struct COkCancel {
    QPushButton* ok;     // "OK", id 1, the default button, runs accept()
    QPushButton* cancel; // "キャンセル", id 2, runs reject()
};
// Makes the two buttons of dialog. The other push buttons of a dialog should
// not take Enter for themselves: give them setAutoDefault(false).
COkCancel MakeOkCancel(QDialog* dialog);
// A row with the buttons at its right, as the templates place them.
QHBoxLayout* OkCancelRow(const COkCancel& buttons);

// Makes combo an editable box whose list holds a history: what the user
// typed is what the box holds when Enter is pressed or the focus leaves. No
// inline completion (Qt's default would turn "/a/fix" into a longer entry
// "/a/fixA-copy" before Enter, or "/a/Fix" into "/a/fix"); the history
// stays in the drop-down list. Every editable combo box of the program goes
// through here.
void MakeHistoryCombo(QComboBox* combo);

// The frame of a small dialog of fixed size: a title and a close button, no
// minimise or maximise button (a window manager offers those unless the
// window asks for its buttons itself). Call before the dialog is shown.
void SetFixedDialogFrame(QWidget* dialog);

class QTreeWidget;
// The row of a flat list's first selected item, -1 when none is selected.
int SelectedTopLevelRow(const QTreeWidget* list);
// Moves the flat list's row `row` one step up (step -1) or down (+1): its
// neighbour goes to the other side, so the moved row keeps its selection and
// stays in view. False when there is no such neighbour.
bool MoveTopLevelRow(QTreeWidget* list, int row, int step);
