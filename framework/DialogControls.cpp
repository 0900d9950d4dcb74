#include "framework/DialogControls.h"

#include "framework/MessageBox.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

QString ControlName(int id) {
    return QStringLiteral("id%1").arg(id);
}

void SetFixedDialogFrame(QWidget* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}

COkCancel MakeOkCancel(QDialog* dialog) {
    COkCancel buttons{SetControlId(new QPushButton(QStringLiteral("OK"), dialog), IDOK),
                      SetControlId(new QPushButton(QStringLiteral("キャンセル"), dialog), IDCANCEL)};
    buttons.ok->setDefault(true);
    buttons.cancel->setAutoDefault(false);
    // accept() and reject() are virtual: a dialog's own checks run.
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    return buttons;
}

QHBoxLayout* OkCancelRow(const COkCancel& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    return row;
}

void MakeHistoryCombo(QComboBox* combo) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // Later Qt releases (not 6.4) make the box, when editing finishes, look
    // the text up among its entries ignoring case and show the entry found:
    // "/tmp/Fix" would become "/tmp/fix". An entry is taken only when the
    // user picks it from the list (activated).
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
}

int SelectedTopLevelRow(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

bool MoveTopLevelRow(QTreeWidget* list, int row, int step) {
    const int other = row + step;
    if (row < 0 || other < 0 || other >= list->topLevelItemCount())
        return false;
    QTreeWidgetItem* moved = list->takeTopLevelItem(other);
    list->insertTopLevelItem(row, moved);
    list->scrollToItem(list->topLevelItem(other));
    return true;
}
