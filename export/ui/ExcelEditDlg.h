#pragma once
// The export column editor: edits one column layout of the settings in place
// (the export option page passes its working copy): the order of the columns,
// which are exported, their titles, and for a spreadsheet layout where the
// panes freeze (a marker row in the list) and whether ruled lines are drawn.
//
//   CExcelEditDlg dlg(parent);
//   dlg.m_Caption = LoadResString(GetExportKindCaptionId(kind));
//   dlg.m_Kind = kind;
//   dlg.m_Columns = &set;          // rewritten by OK
//   dlg.m_Fixed = &fixed;          // both null for a text layout
//   dlg.m_Line = &line;
//   if (dlg.exec() == QDialog::Accepted) ...
//
// Freeze value F with the marker at list row p: p + 1 when the marker is
// checked, -(p + 1) when not.
#include "model/SettingsRecords.h"

#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CExcelEditDlg : public QDialog {
    Q_OBJECT
public:
    // Controls (objectName "id<n>").
    enum : int {
        IDC_LIST = 1000,
        IDC_UP = 1047,
        IDC_DOWN = 1048,
        IDC_EDIT_TITLE = 1049,
        IDC_RESET = 1050,
        IDC_LINE = 1100,
    };
    // Item data of the freeze marker row.
    static constexpr int kMarkerData = 99999;

    explicit CExcelEditDlg(QWidget* parent = nullptr);

    int* m_Fixed = nullptr; // freeze value; null for a text layout (no marker row)
    int* m_Line = nullptr;  // ruled-lines flag; null for a text layout ("罫線" disabled)
    int m_Kind = 0;         // EXPKIND_*: the default titles and the number of records
    QString m_Caption;
    std::vector<CExportData>* m_Columns = nullptr; // rewritten in place by OK
    int m_Count = 0;                               // set from the kind when the dialog opens

    int exec() override; // runs OnInitDialog first
    // Fills the list from the records (exec calls it; tests may call it alone).
    bool OnInitDialog();

    void OnUp();
    void OnDown();
    void OnEditTitle();
    void OnReset();
    void accept() override; // OK: writes the list back

    QTreeWidget* List() const { return m_List; }

private:
    void InsertRow(int row, const QString& title, const QString& original, bool checked, int data);
    void MoveSelected(int step);
    // The enabled states of the buttons for the selection (the idle update).
    void UpdateControls();
    int SelectedRow() const;
    bool IsMarker(const QTreeWidgetItem* item) const;

    QTreeWidget* m_List = nullptr;
    QPushButton* m_Up = nullptr;
    QPushButton* m_Down = nullptr;
    QPushButton* m_EditTitle = nullptr;
    QPushButton* m_Reset = nullptr;
    QCheckBox* m_LineBox = nullptr;
    QPushButton* m_Ok = nullptr;
    const QStringList* m_DefaultTitles = nullptr;
};
