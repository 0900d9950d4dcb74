/*
 * Builds a login form from a server's prompt and keeps what was typed until the caller reads it
 * after the dialog closes. The three edits are created whatever the prompt asks for, and unwanted
 * rows are merely hidden, so the getters need no null check. The two radio buttons exist only when
 * anonymous login is offered, and UpdateControls() turns the edits on or off by them.
 */
#include "app/MountPasswordDlg.h"

#include "framework/DialogControls.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CMountPasswordDlg::CMountPasswordDlg(QWidget* parent, const platform::CMountPrompt& prompt)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("認証"));
    auto* message = SetControlId(new QLabel(prompt.message, this), IDC_MESSAGE);
    message->setTextFormat(Qt::PlainText); // the server's words, not markup
    message->setWordWrap(true);
    m_User = SetControlId(new QLineEdit(prompt.defaultUser, this), IDC_USER);
    m_Domain = SetControlId(new QLineEdit(prompt.defaultDomain, this), IDC_DOMAIN);
    m_Password = SetControlId(new QLineEdit(this), IDC_PASSWORD);
    m_Password->setEchoMode(QLineEdit::Password);
    for (QLineEdit* edit : {m_User, m_Domain, m_Password})
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    // Without this offer both radio pointers stay null, which UpdateControls() and Anonymous()
    // take as a login by name.
    if (prompt.anonymousSupported) {
        m_Anonymous =
            SetControlId(new QRadioButton(QStringLiteral("匿名で接続する(&N)"), this), IDC_ANONYMOUS);
        m_Registered = SetControlId(new QRadioButton(QStringLiteral("ユーザーとして接続する(&R)"), this),
                                    IDC_REGISTERED);
        m_Registered->setChecked(true);
        layout->addWidget(m_Anonymous);
        layout->addWidget(m_Registered);
        // Radio buttons with the same parent exclude each other, so watching this one catches a
        // change of either.
        connect(m_Registered, &QRadioButton::toggled, this, &CMountPasswordDlg::UpdateControls);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ユーザー名(&U):"), m_User);
    form->addRow(QStringLiteral("ドメイン(&D):"), m_Domain);
    form->addRow(QStringLiteral("パスワード(&P):"), m_Password);
    // Only what the server asks for is shown.
    form->setRowVisible(m_User, prompt.needUser);
    form->setRowVisible(m_Domain, prompt.needDomain);
    form->setRowVisible(m_Password, prompt.needPassword);
    layout->addLayout(form);
    const COkCancel buttons = MakeOkCancel(this);
    buttons.ok->setText(QStringLiteral("接続"));
    layout->addLayout(OkCancelRow(buttons));
    UpdateControls();
    // With a default user name filled in, the cursor starts in the password box; with none, in the
    // user name.
    if (prompt.needUser && m_User->text().isEmpty())
        m_User->setFocus();
    else if (prompt.needPassword)
        m_Password->setFocus();
}

CMountPasswordDlg::~CMountPasswordDlg() {
    // A password that was not taken is cleared from its box here; the returned copy is dropped.
    TakePassword();
}

void CMountPasswordDlg::UpdateControls() {
    const bool named = !m_Registered || m_Registered->isChecked();
    for (QLineEdit* edit : {m_User, m_Domain, m_Password})
        edit->setEnabled(named);
}

bool CMountPasswordDlg::Anonymous() const {
    return m_Anonymous && m_Anonymous->isChecked();
}

QString CMountPasswordDlg::User() const {
    return m_User->text();
}

QString CMountPasswordDlg::Domain() const {
    return m_Domain->text();
}

QString CMountPasswordDlg::TakePassword() {
    // Read before the box is cleared; a second call returns an empty string.
    QString password = m_Password->text();
    m_Password->clear();
    return password;
}
