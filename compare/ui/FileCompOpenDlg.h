#pragma once
// "比較結果を開く": the saved comparisons of the history folder
// (compare/CompHistoryFile.h) as a list grouped by the source path, one row
// per comparison file with its target path, the date of saving and the
// comment. "開く" (or a double click) hands back the chosen file; "削除"
// deletes the files of the checked rows after a question; "コメント編集"
// rewrites the selected one's comment (the whole file again, through a
// temporary file). The twin of the choice of the analysis to compare with
// (CompareOpenDlg.h), without its modes and paths.
//
//   CFileCompOpenDlg dlg(frame);
//   if (dlg.exec() == QDialog::Accepted) open(dlg.m_FilePath);
//
// The catalogue is read once, just after the window first shows (wait
// cursor). Every close stores the size, the column widths and the sort in
// [CompOpenDlg]. While it opens the dialog sends UWM_SET_LIST_FONT to the
// main window with lParam the list.
//
// Control ids: 1000 the list, 1 "開く", 1083 "コメント編集", 1050 "削除",
// 2 "キャンセル", 101 the size grip. The Delete key is "削除".
#include <QDialog>
#include <QString>
#include <memory>

class CCompHistoryFile;
class CDlgLayout;
class CFileCompOpenModel;
class CIniData;
class QPushButton;
class QTreeView;
struct CCompOpenData;

class CFileCompOpenDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_LIST = 1000, IDC_DELETE = 1050, IDC_EDIT_COMMENT = 1083, IDC_SIZE_GRIP = 101 };

    // parent: the owner (nullptr: the main window); settings: the settings
    // object (nullptr: the process's, GetIniData()).
    explicit CFileCompOpenDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFileCompOpenDlg() override;

    QString m_FilePath; // after Accepted: the chosen comparison file

    QTreeView* List() const { return m_List; }
    CFileCompOpenModel* Model() const { return m_Model; }
    CCompHistoryFile* History() const { return m_History.get(); }
    bool IsLoaded() const { return m_Loaded; }
    CCompOpenData* SelectedEntry() const;

    void accept() override;
    void done(int result) override; // the layout into the settings

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void LoadCatalogue();
    void FillList();
    template <class F> void KeepView(F rebuild);
    void SortState(int& column, bool& ascending) const;
    void OnHeaderItemClick(int section);
    void OnDelete();
    void OnEditComment();
    void UpdateControls();
    void StoreLayout();

    CIniData* m_IniData;
    std::unique_ptr<CIniData> m_Defaults;
    std::unique_ptr<CCompHistoryFile> m_History;
    std::unique_ptr<CDlgLayout> m_Layout;
    bool m_Loaded = false;
    bool m_LoadQueued = false;
    CFileCompOpenModel* m_Model;
    QTreeView* m_List;
    QPushButton* m_Open;
    QPushButton* m_EditComment;
    QPushButton* m_Delete;
    QPushButton* m_Cancel;
};
