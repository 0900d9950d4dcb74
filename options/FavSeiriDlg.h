#pragma once
// "お気に入りの管理" (dialog 216): organises every favourites group. The combo
// lists the groups sorted by name ("追加・変更 ▼" adds, renames or deletes
// one); the list shows the chosen group's favourites, which "編集" (or a
// double click), "削除" (or the Delete key), "上へ" and "下へ" change. OK
// writes every group to favorite.dat in the combo's order and makes the
// main window's current group a copy of the chosen one; Cancel forgets every
// change. Either way the dialog's size and column widths are kept
// ([FavoriteDlg]); it reopens at its last size, never below its template.
//
//   CFavSeiriDlg dlg(frame, settings);
//   dlg.m_pCurrent = currentGroup;
//   dlg.exec();
//
// Control ids (objectName "id<n>"): 1129 "お気に入りグループ", 1128 the
// groups, 1052 "追加・変更 ▼", 1000 the list, 1051 編集, 1050 削除, 1047 上へ,
// 1048 下へ, 1 OK, 2 キャンセル, 101 the size grip.
#include "model/Favorite.h"

#include <QDialog>
#include <memory>

class CDlgLayout;
class CFavoriteData;
class CIniData;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CFavSeiriDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_SIZE_GRIP = 101,
        IDC_LIST = 1000,
        IDC_UP = 1047,
        IDC_DOWN = 1048,
        IDC_DELETE = 1050,
        IDC_EDIT = 1051,
        IDC_GROUP_MENU = 1052,
        IDC_GROUP = 1128,
        IDC_GROUP_LABEL = 1129,
    };

    // settings: the settings object (null: the process's).
    explicit CFavSeiriDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFavSeiriDlg() override;

    CFavorite* m_pCurrent = nullptr; // the main window's current group; set by the caller

    // The group chosen in the combo; null when there is none.
    CFavorite* SelectedGroup() const;
    // The commands of the group menu (32994, 32995, 32996) and the buttons.
    void OnGroupAdd();
    void OnGroupRename();
    void OnGroupDelete();
    void OnUp();
    void OnDown();
    void OnEdit();
    void OnDelete();

    void accept() override;         // OnOK
    void done(int result) override; // OnDestroy: size and column widths into the settings

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void FillGroups();
    void FillItems();
    void OnGroupMenu();
    void OnSelchangeGroup();
    void SyncItems();
    void UpdateButtons();
    int SelectedRow() const;
    QTreeWidgetItem* MakeRow(const CFavoriteData* item) const;

    CIniData* m_Settings;
    std::unique_ptr<CDlgLayout> m_Layout;
    CFavoriteGroups m_Groups; // the combo's groups, owned here
    bool m_Started = false;
    QComboBox* m_Group;
    QPushButton* m_GroupMenu;
    QTreeWidget* m_List;
    QPushButton* m_Edit;
    QPushButton* m_Delete;
    QPushButton* m_Up;
    QPushButton* m_Down;
};
