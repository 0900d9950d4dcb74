#pragma once
// The exclusion editor ("除外フォルダ"): one excluded folder, typed or chosen
// with the folder picker. The exclusion option page and the command-line
// wizard set m_Folder, run the dialog and, after OK, take m_Folder back into
// their own lists. Only an empty entry is refused; the text is kept as typed
// apart from the blanks around it (no existence test: a folder of a drive that
// is not mounted now may be excluded all the same).
#include <QDialog>
#include <QString>

class CEditBrowse;

class CExcludeEditDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_FOLDER = 1059 };

    explicit CExcludeEditDlg(QWidget* parent = nullptr);

    // Set before exec(); after Accepted, the folder the user gave. A cancelled
    // dialog leaves it as it was set.
    QString m_Folder;

    void accept() override; // OnOK

protected:
    void showEvent(QShowEvent* event) override; // OnInitDialog: m_Folder into the edit

private:
    CEditBrowse* m_Edit;
};
