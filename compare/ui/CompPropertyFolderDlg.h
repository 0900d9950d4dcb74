#pragma once
// "<name>のプロパティ": one pair of a comparison, a folder pair or a file pair,
// as a table of its properties with the source's value (比較元), the
// target's (比較先) and their difference (差) (compare/CompareProperties.h).
// The size unit combo starts at "自動サイズ表示" every time; "コピー" puts the
// table on the clipboard as tab-separated lines.
//
//   CCompPropertyFolderDlg dlg(this);
//   dlg.m_pFile = pair; // or m_pFolder
//   RunModalFor(this, dlg);
//
// Control ids: 1021 the path, 1024 the unit, 1000 the table, 1063 "コピー",
// 1 OK. While it opens the dialog sends UWM_SET_LIST_FONT to the main window
// with lParam the table.
#include <QDialog>

class CCompareItemFile;
class CCompareItemFolder;
class QComboBox;
class QLineEdit;
class QTreeWidget;

class CCompPropertyFolderDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_LIST = 1000, IDC_PATH = 1021, IDC_UNIT = 1024, IDC_COPY = 1063 };

    explicit CCompPropertyFolderDlg(QWidget* parent = nullptr);

    // Exactly one is set before the dialog runs; not owned.
    CCompareItemFolder* m_pFolder = nullptr;
    CCompareItemFile* m_pFile = nullptr;

    QTreeWidget* List() const { return m_List; }
    // The table as the copy button gives it.
    QString TableText() const;

protected:
    void showEvent(QShowEvent* event) override; // OnInitDialog

private:
    void Refresh();
    void OnCopy();

    QTreeWidget* m_List;
    QLineEdit* m_PathEdit;
    QComboBox* m_UnitCombo;
    bool m_Initialised = false;
};
