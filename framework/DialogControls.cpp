#include "framework/DialogControls.h"

#include "framework/MessageBox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QString ControlName(int id) {
    return QStringLiteral("id%1").arg(id);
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
