#pragma once
// The name of a capacity pattern to save ("パターンの保存"): OK refuses an
// empty name ("パターン名を入力してください") and stays open; any other text
// is taken as it is, blanks included, also a name that is already in use
// (TABs and line breaks become blanks, as the settings file needs).
//
//   CPatternNameDlg dlg(frame);
//   if (RunModalFor(frame, dlg) == QDialog::Accepted) save(dlg.m_Name);
//
// Control ids: 1178 the name, 1 OK, 2 Cancel. UI thread only.
#include <QDialog>
#include <QString>

class QLineEdit;

class CPatternNameDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_PATTERN_NAME = 1178 };

    explicit CPatternNameDlg(QWidget* parent = nullptr);

    // OnOK.
    void accept() override;

    QString m_Name; // the name entered; read after OK

private:
    QLineEdit* m_Edit;
};
