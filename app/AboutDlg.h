#pragma once
// "バージョン情報 Velmorak": the program's icon, "Velmorak Version x.y.z",
// the label "ホームページ" with the home-page address as a link, and OK.
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_VERSION = 1005, IDC_HOMEPAGE = 1006 };

    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    QLabel* m_Version;
    QLabel* m_Link;
};
