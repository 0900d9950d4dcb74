/*
 * Asks the user for a single group name, for a new group or for a rename. The caller sets the
 * mode, and for a rename the old name, before exec(). showEvent turns them into the title and the
 * text, and accept puts the text into m_Name, which keeps its earlier value after a cancel.
 */
#include "options/FavGrpDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

CFavGrpDlg::CFavGrpDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_Edit(SetControlId(new QLineEdit(this), IDC_NAME)) {
    setWindowTitle(QStringLiteral("お気に入りグループ"));
    SetFixedDialogFrame(this);
    m_Edit->setMinimumWidth(DialogUnitsToPixels(this, 170, 10).width());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("グループ名"), m_Edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(MakeOkCancel(this)));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CFavGrpDlg::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; refilling the field then would wipe what the user has typed.
    if (!event->spontaneous()) {
        setWindowTitle(QStringLiteral("お気に入りグループ") +
                       (m_Mode == MODE_RENAME ? QStringLiteral("の変更") : QStringLiteral("の追加")));
        m_Edit->setText(m_Mode == MODE_RENAME ? m_Name : QString());
        m_Edit->selectAll();
        m_Edit->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void CFavGrpDlg::accept() {
    const QString name = m_Edit->text();
    if (name.isEmpty()) {
        AfxMessageBox(QStringLiteral("グループ名を入力してください"), MB_OK | MB_ICONSTOP, this);
        m_Edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_Name = name;
    QDialog::accept();
}
