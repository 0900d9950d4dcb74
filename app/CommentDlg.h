#pragma once
// The comment question before a result is saved ("保存"): a comment for the
// file, and "次回からこの確認を表示しない。", which switches the question off
// ([Confirm] Comment = 0) when ticked and back on when not, however the dialog
// closes (OK, Cancel, Esc or the close box).
//
//   CCommentDlg dlg(frame);
//   dlg.m_IniData = settings;
//   if (dlg.exec() != QDialog::Accepted) return; // nothing is saved
//   save(dlg.GetComment());
//
// Control ids: 1083 the comment, 1072 the check box, 1 OK, 2 Cancel.
#include <QDialog>
#include <QString>

class CIniData;
class QCheckBox;
class QLineEdit;

class CCommentDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_COMMENT = 1083, IDC_DONT_ASK = 1072 };

    explicit CCommentDlg(QWidget* parent = nullptr);

    // The settings whose m_Comment the check box sets; set before exec()
    // (null: the box changes nothing).
    CIniData* m_IniData = nullptr;

    // The text of the edit as OK found it; empty before (and after Cancel).
    QString GetComment() const { return m_Comment; }

    void accept() override;         // OnOK
    void done(int result) override; // the check-box rule, on every way out

private:
    QString m_Comment;
    QLineEdit* m_Edit;
    QCheckBox* m_DontAsk;
};
