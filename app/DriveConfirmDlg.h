#pragma once
// The question before a drive from the toolbar's drive menu is analysed
// ("%s ドライブを解析しますか？"), with a box that switches the question off
// ([Confirm] Drive = 0) whichever button closes the dialog.
//
//   CDriveConfirmDlg dlg(this);
//   dlg.m_IniData = GetIniData();
//   dlg.m_Drive = "/home";
//   if (dlg.exec() == QDialog::Accepted) StartAnalysis(...);
#include <QDialog>
#include <QString>

class CIniData;
class QCheckBox;
class QLabel;

class CDriveConfirmDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_DONT_ASK = 1072, IDC_MESSAGE = 1058, IDC_ICON = 1075 };

    explicit CDriveConfirmDlg(QWidget* parent = nullptr);

    CIniData* m_IniData = nullptr; // set before exec()
    QString m_Drive;               // the drive (mount point) asked about

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override; // OnInitDialog: the question

private:
    void StoreDontAsk();

    QCheckBox* m_DontAsk;
    QLabel* m_Message;
};
