#pragma once
// "過去の解析結果を開く": the saved analyses of the history folder, grouped
// by the analysed drive or folder, one row per result file with its save
// date, file count, size and comment; sorted by the column whose header shows
// the arrow (a click flips it, or moves it to a new column ascending). "開く"
// (or a double click, or Enter) hands back the chosen result; "削除" deletes
// the result files of the checked rows after a question; "コメント編集"
// rewrites the comment of the selected one.
//
//   CFileOpenDlg dlg(frame);
//   if (dlg.exec() == QDialog::Accepted) open(dlg.m_FilePath);
//
// The catalogue is read once, just after the window first shows (wait cursor).
// A file that is not a readable result is not listed; one whose header reads
// but whose tree is damaged is listed, and opening it reports the failure.
// Every close stores the dialog's size, the column widths and the sort in the
// settings ([AnalyOpenDlg]). While it opens the dialog sends
// UWM_SET_LIST_FONT to AfxGetMainWnd() with lParam the list (a QWidget*).
//
// Control ids: 1000 the list, 1 "開く", 1083 "コメント編集", 1050 "削除",
// 2 "キャンセル", 101 the size grip. The Delete key is "削除".
#include "platform/OleDateTime.h"

#include <QDialog>
#include <QString>
#include <memory>

class CDlgLayout;
class CFileOpenListModel;
class CHistoryFile;
class CIniData;
class QPushButton;
class QTreeView;
struct CAnalyOpenData;

class CFileOpenDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_LIST = 1000, IDC_DELETE = 1050, IDC_EDIT_COMMENT = 1083, IDC_SIZE_GRIP = 101 };

    // parent: the owner (nullptr: the main window); settings: the settings
    // object (nullptr: the process's, GetIniData()).
    explicit CFileOpenDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFileOpenDlg() override;

    // After Accepted: the chosen result file and its analysis date.
    QString m_FilePath;
    COleDateTime m_Time;

    QTreeView* List() const { return m_List; }
    CFileOpenListModel* Model() const { return m_Model; }
    // Null before the catalogue is read and when it found nothing.
    CHistoryFile* History() const { return m_History.get(); }
    bool IsLoaded() const { return m_Loaded; }
    // The entry of the selected row; null when none is selected.
    CAnalyOpenData* SelectedEntry() const;

    void accept() override;         // OnOK
    void done(int result) override; // OnDestroy: the layout into the settings

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void LoadCatalogue();
    void FillList();
    // Runs rebuild (which resets the model) keeping the selected and current
    // rows and the scroll position.
    template <class F> void KeepView(F rebuild);
    void SortState(int& column, bool& ascending) const;
    void OnHeaderItemClick(int section);
    void OnDblclkList(const QModelIndex& index);
    void OnDelete();
    void OnEditComment();
    void UpdateButtons();
    void StoreLayout();

    CIniData* m_IniData;
    std::unique_ptr<CIniData> m_Defaults; // without any settings object: the defaults
    std::unique_ptr<CHistoryFile> m_History;
    std::unique_ptr<CDlgLayout> m_Layout;
    bool m_Loaded = false;
    bool m_LoadQueued = false;
    bool m_Fitted = false; // the untouched default widths fitted once
    CFileOpenListModel* m_Model;
    QTreeView* m_List;
    QPushButton* m_Open;
    QPushButton* m_EditComment;
    QPushButton* m_Delete;
    QPushButton* m_Cancel;
};
