#pragma once
// "最新バージョンチェック": the manual update check found no newer version.
// "更新履歴を見る" shows the versions the check read (options/VersionUpDlg.h)
// over this dialog.
//
// Control ids (objectName "id<n>"): 1020 the information icon, 1 OK, 1019
// "更新履歴を見る".
#include <QDialog>

class CVerCheck;

class CNoVersionUpDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_ICON = 1020, IDC_SHOW_HISTORY = 1019 };

    explicit CNoVersionUpDlg(QWidget* parent = nullptr);

    const CVerCheck* m_VersionCheck = nullptr; // set by the caller; not owned

private:
    void OnShowHistory();
};
