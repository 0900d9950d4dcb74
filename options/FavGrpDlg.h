#pragma once
// "お気に入りグループの追加" / "お気に入りグループの変更" (dialog 217): asks for
// a group's name, empty when adding, the current one when renaming. An empty
// name is refused ("グループ名を入力してください"); names need not be unique.
//
// Control ids (objectName "id<n>"): 1049 the name, 1 OK, 2 キャンセル.
#include <QDialog>
#include <QString>

class QLineEdit;

class CFavGrpDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_NAME = 1049 };
    enum : int { MODE_ADD = 0, MODE_RENAME = 1 };

    explicit CFavGrpDlg(QWidget* parent = nullptr);

    int m_Mode = MODE_ADD;
    QString m_Name;
    QString GetName() const { return m_Name; }

    void accept() override; // OnOK

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_Edit;
};
