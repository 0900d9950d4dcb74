#pragma once
// "認証": what a server asks for while it is mapped as a network drive: the
// server's own message, then (as it asks) anonymous or named login, user
// name, domain and password. The password is never shown (its box echoes
// dots) and lives only in that box until TakePassword() empties it; it is
// never saved.
//
// Control ids (object names "id%d"): 1000 the message, 1001 radio
// "匿名で接続する", 1002 radio "ユーザーとして接続する", 1003 user name,
// 1004 domain, 1005 password, 1 OK ("接続"), 2 Cancel.
#include "platform/NetworkMount.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

class CMountPasswordDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_MESSAGE = 1000,
        IDC_ANONYMOUS = 1001,
        IDC_REGISTERED = 1002,
        IDC_USER = 1003,
        IDC_DOMAIN = 1004,
        IDC_PASSWORD = 1005,
    };

    CMountPasswordDlg(QWidget* parent, const platform::CMountPrompt& prompt);
    ~CMountPasswordDlg() override;

    bool Anonymous() const;
    QString User() const;
    QString Domain() const;
    // The password, once: the box is emptied.
    QString TakePassword();

private:
    void UpdateControls();

    QRadioButton* m_Anonymous = nullptr;
    QRadioButton* m_Registered = nullptr;
    QLineEdit* m_User;
    QLineEdit* m_Domain;
    QLineEdit* m_Password;
};
