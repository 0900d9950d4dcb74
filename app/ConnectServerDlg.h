#pragma once
// "サーバーへ接続": the address of a server to map as a network drive
// (smb://, sftp://, ftp://, dav://, davs://, nfs://), typed or taken from the
// history of the last addresses connected to. What the user typed is what
// is used: the box completes nothing inline, and the history is its list.
// OK checks the address (and that GVfs serves its scheme here) and stays
// open with a message when it cannot be used.
//
// Control ids (object names "id%d"): 1000 the address box, 1001 the example
// line, 1 OK ("接続"), 2 Cancel.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;

class CConnectServerDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_ADDRESS = 1000, IDC_EXAMPLE = 1001 };
    static constexpr int kMaxHistory = 10;

    CConnectServerDlg(QWidget* parent, const QStringList& history);

    // After Accepted: the address as typed, without the blanks around it.
    QString Address() const { return m_Address; }
    // history with address put first (once), at most kMaxHistory entries.
    static QStringList WithAddress(QStringList history, const QString& address);

    void accept() override;

private:
    QComboBox* m_Box;
    QString m_Address;
};
