/*
 * Shows a small fixed-size dialog around a folder edit with a browse button and passes one path
 * through m_Folder. Showing the dialog copies m_Folder into the edit, and accepting it trims the
 * edit's text and writes it back before the dialog closes.
 */
#include "scan/ui/ExcludeEditDlg.h"

#include "framework/DialogControls.h"
#include "framework/EditBrowse.h"
#include "framework/MessageBox.h"
#include "res/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    IDS_ENTER_FOLDER = 239,   // "フォルダを設定してください。"
    IDS_EXCLUDE_FOLDER = 240, // "除外フォルダ"
};

} // namespace

CExcludeEditDlg::CExcludeEditDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_Edit(new CEditBrowse(this)) {
    setWindowTitle(QStringLiteral("除外フォルダ"));
    SetFixedDialogFrame(this);
    SetControlId(m_Edit, IDC_FOLDER);
    m_Edit->EnableBrowseButton(true, QStringLiteral("..."));
    m_Edit->m_FolderMode = true;
    m_Edit->m_BrowseTitle = LoadResString(IDS_EXCLUDE_FOLDER);
    m_Edit->m_DefaultExt.clear();
    m_Edit->m_Filter.clear();
    m_Edit->lineEdit()->setMinimumWidth(320);

    auto* label = new QLabel(QStringLiteral("除外フォルダ"), this);
    label->setBuddy(m_Edit);
    QHBoxLayout* buttons = OkCancelRow(MakeOkCancel(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_Edit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CExcludeEditDlg::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, for example after a minimized window is
    // restored. Refilling the edit then would throw away what the user has typed.
    if (!event->spontaneous()) {
        m_Edit->setText(m_Folder);
        m_Edit->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void CExcludeEditDlg::accept() {
    const QString folder = m_Edit->text().trimmed();
    // Text of blanks alone is empty after the trim. Returning before QDialog::accept keeps the
    // dialog open for another try.
    if (folder.isEmpty()) {
        AfxMessageBox(IDS_ENTER_FOLDER, MB_OK | MB_ICONEXCLAMATION, this);
        m_Edit->setText(QString());
        m_Edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_Folder = folder;
    QDialog::accept();
}
