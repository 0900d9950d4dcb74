/*
 * Builds a small fixed-size message dialog with an information icon, one line of text and two
 * buttons, and opens the version history on top of it. The caller sets m_VersionCheck before
 * running the dialog, since the history button passes that pointer on.
 */
#include "options/NoVersionUpDlg.h"

#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "options/VersionUpDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIconVersionCheck = 408;

} // namespace

CNoVersionUpDlg::CNoVersionUpDlg(QWidget* parent) : QDialog(parent ? parent : AfxGetMainWnd()) {
    setWindowTitle(QStringLiteral("最新バージョンチェック"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconVersionCheck));
    auto* icon = SetControlId(new QLabel(this), IDC_ICON);
    // The style decides the side length, so the icon is as large as in the platform's own message
    // boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(side, side));
    auto* ok = SetControlId(new QPushButton(QStringLiteral("OK"), this), IDOK);
    ok->setDefault(true);
    auto* history = SetControlId(new QPushButton(QStringLiteral("更新履歴を見る"), this), IDC_SHOW_HISTORY);
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, focus here
    // does not take the default role from OK.
    history->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CNoVersionUpDlg::accept);
    connect(history, &QPushButton::clicked, this, &CNoVersionUpDlg::OnShowHistory);

    auto* message = new QHBoxLayout;
    message->addWidget(icon, 0, Qt::AlignTop);
    message->addWidget(new QLabel(QStringLiteral("バージョンアップはありません。"), this), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(history);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CNoVersionUpDlg::OnShowHistory() {
    CVersionUpDlg dlg(this);
    // Set before exec, which blocks until the history closes; only the pointer is handed over, so
    // the check must live that long.
    dlg.m_pCheck = m_VersionCheck;
    dlg.exec();
}
