#pragma once
// The customise dialog of a toolbar (framework/ToolBarBase.h): the buttons
// the toolbar may still take on the left (区切り, a separator, always first
// and never used up), the buttons on it now on the right. 追加 puts the chosen
// button behind the chosen current one (at the end when none is chosen),
// 削除 takes a button off (back into the left list in the dialog's order),
// 上へ移動 and 下へ移動 move it, リセット restores the default arrangement; a
// double click adds or removes too. Every change shows on the toolbar at
// once; 閉じる ends the dialog.
#include <QDialog>

class CToolBarBase;
class QListWidget;
class QPushButton;

class CCustomizeToolBarDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_AVAILABLE = 1201,
        IDC_CURRENT = 1202,
        IDC_ADD = 1203,
        IDC_REMOVE = 1204,
        IDC_MOVE_UP = 1205,
        IDC_MOVE_DOWN = 1206,
        IDC_RESET = 1207,
        IDCANCEL = 2, // 閉じる
    };

    CCustomizeToolBarDlg(CToolBarBase* toolbar, QWidget* parent = nullptr);

    QListWidget* AvailableList() const { return m_Available; }
    QListWidget* CurrentList() const { return m_Current; }

    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnReset();

private:
    // Refills both lists from the toolbar, selecting those rows.
    void Fill(int currentRow, int availableRow);
    void UpdateButtons();

    CToolBarBase* m_ToolBar;
    QListWidget* m_Available;
    QListWidget* m_Current;
    QPushButton* m_Add;
    QPushButton* m_Remove;
    QPushButton* m_Up;
    QPushButton* m_Down;
    QPushButton* m_Reset;
    QPushButton* m_Close;
};
