/*
 * Asks for a comment before saving and records whether to ask again. The comment is taken only in
 * accept(), while the setting is written in done(), which QDialog reaches from both accept() and
 * reject(). The caller sets m_IniData before exec() and reads GetComment() afterwards.
 */
#include "app/CommentDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned kIconSave = 389; // the save command's icon
constexpr int kTemplateWidth = 246;
} // namespace

CCommentDlg::CCommentDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_Edit(SetControlId(new QLineEdit(this), IDC_COMMENT)),
      m_DontAsk(
          SetControlId(new QCheckBox(QStringLiteral("次回からこの確認を表示しない。"), this), IDC_DONT_ASK)) {
    setWindowTitle(QStringLiteral("保存"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconSave));
    auto* label = new QLabel(QStringLiteral("コメントがあれば入力してください。"), this);
    label->setBuddy(m_Edit);
    const COkCancel buttons = MakeOkCancel(this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_DontAsk);
    bottom->addStretch(1);
    bottom->addWidget(buttons.ok);
    bottom->addWidget(buttons.cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_Edit);
    layout->addSpacing(6);
    layout->addLayout(bottom);
    m_Edit->setMinimumWidth(DialogUnitsToPixels(this, kTemplateWidth, 0).width());
    // The dialog keeps to its layout's size hint, so the minimum width given to the edit above is
    // what sets how wide it gets.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_Edit->setFocus(Qt::OtherFocusReason);
}

void CCommentDlg::accept() {
    // Taken before the base call, which goes on to done() and closes the dialog.
    m_Comment = m_Edit->text();
    QDialog::accept();
}

void CCommentDlg::done(int result) {
    // The box starts unticked, so closing the dialog without touching it writes 1.
    if (m_IniData)
        m_IniData->m_Comment = m_DontAsk->isChecked() ? 0 : 1;
    QDialog::done(result);
}
