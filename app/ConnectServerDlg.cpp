/*
 * Lets the user type or pick a server address and accepts it only after checking it. The
 * constructor fills the box from the history and ties the OK button to its text. accept() checks
 * the form of the address first and GVfs support second, and stores m_Address only when both pass.
 * WithAddress is separate from the dialog's state: it returns an updated history for the caller to
 * keep.
 */
#include "app/ConnectServerDlg.h"

#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "platform/NetworkMount.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CConnectServerDlg::CConnectServerDlg(QWidget* parent, const QStringList& history) : QDialog(parent) {
    setWindowTitle(QStringLiteral("サーバーへ接続"));
    auto* label = new QLabel(QStringLiteral("サーバーのアドレス(&A):"), this);
    m_Box = SetControlId(new QComboBox(this), IDC_ADDRESS);
    MakeHistoryCombo(m_Box); // an address the user did not type is never used
    m_Box->setMinimumContentsLength(36);
    // Keeps the box at the width set above, so a long address in the history does not widen the
    // dialog.
    m_Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_Box->addItems(history);
    // Adding items to an empty combo box selects the first one; clearing the text makes the dialog
    // start with no address.
    m_Box->setEditText(QString());
    label->setBuddy(m_Box);
    auto* example = SetControlId(
        new QLabel(QStringLiteral("例: smb://サーバー/共有, sftp://ユーザー@ホスト/パス, davs://ホスト/パス"),
                   this),
        IDC_EXAMPLE);
    example->setEnabled(false); // a hint, in the grey of a hint
    const COkCancel buttons = MakeOkCancel(this);
    buttons.ok->setText(QStringLiteral("接続"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_Box);
    layout->addWidget(example);
    layout->addStretch(1);
    layout->addLayout(OkCancelRow(buttons));
    // The button pointer is captured by value because the buttons struct ends with the
    // constructor. The direct call below sets the first state, as the text was cleared before the
    // signal was connected.
    auto enableOk = [this, ok = buttons.ok] { ok->setEnabled(!m_Box->currentText().trimmed().isEmpty()); };
    connect(m_Box, &QComboBox::editTextChanged, this, enableOk);
    enableOk();
    m_Box->setFocus();
}

QStringList CConnectServerDlg::WithAddress(QStringList history, const QString& address) {
    // Removing first keeps the address from appearing twice: a, b, c with c added gives c, a, b.
    // The match is exact, so a different letter case makes a new entry.
    history.removeAll(address);
    history.prepend(address);
    while (history.size() > kMaxHistory)
        history.removeLast();
    return history;
}

void CConnectServerDlg::accept() {
    const QString typed = m_Box->currentText().trimmed();
    unsigned problem = 0;
    switch (platform::CheckServerAddress(typed)) {
    case platform::AddressProblem::None:
        break;
    case platform::AddressProblem::HasPassword:
        problem = IDS_ADDRESS_HAS_PASSWORD;
        break;
    default:
        problem = IDS_ADDRESS_INVALID;
        break;
    }
    QString text = problem ? LoadResString(problem) : QString();
    // The scheme is looked up only for an address that passed the check. Only SchemeUnsupported
    // stops the user; other GVfs states let the dialog close.
    if (!problem) {
        const QString scheme = platform::SchemeOfAddress(typed);
        if (platform::GvfsStateFor(scheme) == platform::GvfsState::SchemeUnsupported)
            text = LoadResString(IDS_GVFS_SCHEME_UNSUPPORTED, {scheme});
    }
    if (!text.isEmpty()) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, this);
        m_Box->setFocus();
        m_Box->lineEdit()->selectAll();
        // Returning without QDialog::accept() keeps the dialog open, with the text selected for
        // retyping.
        return;
    }
    m_Address = typed;
    QDialog::accept();
}
