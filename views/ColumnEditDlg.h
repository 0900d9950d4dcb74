#pragma once
// The column chooser ("表示項目"): which columns of one list are shown and in
// which order, and, for the sets with a graph column, whether the bar carries
// its value as text. It changes the set's layout record in the settings object
// on OK only (order and visibility of every column id, the graph-text flag of
// column 1; never the widths); the caller then rebuilds the list's columns.
//
//   CColumnEditDlg dlg(this);
//   dlg.m_Mode = COLSET_DIR;
//   dlg.m_Settings = m_IniData;
//   if (dlg.exec() == QDialog::Accepted)
//       m_wndDirInfo->RebuildColumns();
//
// Controls (objectName "id<n>"): 1000 the list (one checkable row per column
// id, row data = the id), 1100 "グラフ上に数値を表示する", 1047 "上へ",
// 1048 "下へ", 1050 "初期化", 1 OK, 2 キャンセル.
#include <QDialog>
#include <QStringList>

class CColumnInfo;
class CIniData;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CColumnEditDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 1000,
        IDC_UP = 1047,
        IDC_DOWN = 1048,
        IDC_RESET = 1050,
        IDC_GRAPH_TEXT = 1100,
    };

    explicit CColumnEditDlg(QWidget* parent = nullptr);

    int m_Mode = 0;                 // COLSET_*; set by the caller
    CIniData* m_Settings = nullptr; // set by the caller (null: the process's)
    int m_Count = 0;                // column ids of the set, from OnInitDialog
    CColumnInfo* m_ColumnInfo = nullptr;
    QStringList m_Titles; // the set's base titles by column id

    int exec() override; // runs OnInitDialog first
    // Fills the list from the record (exec calls it; tests may call it alone).
    bool OnInitDialog();
    void OnUp();
    void OnDown();
    void OnReset();
    void accept() override; // OK: writes the rows into the record

    QTreeWidget* List() const { return m_List; }
    QCheckBox* GraphCheck() const { return m_GraphCheck; }
    QPushButton* UpButton() const { return m_Up; }
    QPushButton* DownButton() const { return m_Down; }

private:
    void InsertRow(int row, int id, bool checked);
    void MoveSelected(int step);
    void UpdateControls();
    void OnItemChanged(QTreeWidgetItem* item);
    int SelectedRow() const;

    QTreeWidget* m_List = nullptr;
    QCheckBox* m_GraphCheck = nullptr;
    QPushButton* m_Up = nullptr;
    QPushButton* m_Down = nullptr;
    QPushButton* m_Reset = nullptr;
};
