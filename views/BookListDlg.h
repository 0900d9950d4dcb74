#pragma once
// "ブックマーク一覧": the bookmarks of one kind (the folders, or the pairs of
// a comparison) by full path, sorted by the column's arrow (a click on the
// header flips it). "開く" (or a double click on a single selected row) shows
// the first selected bookmark in the main window and then does what OK does;
// "削除" (or Delete) removes the selected rows and "すべて削除" every row, and
// OK makes the rows left the bookmarks (the others lose their bold state);
// Cancel changes nothing.
//
//   CBookListDlg dlg(frame);
//   dlg.m_Settings = settings;
//   auto kind = bookmarks.MakeFolderKind();
//   dlg.m_Kind = kind.get();
//   dlg.exec();
//
// The rows are read when the dialog first shows. A resizable dialog: it reopens at its last size, never below
// its template size; every close stores the size and the arrow's direction in [BookListDlg]. While it opens
// it sends UWM_SET_LIST_FONT to the main window with lParam the list (a QWidget*); "開く" sends it
// UWM_SHOW_FOLDER (wParam 1, lParam the entry's GetParam).
//
// Control ids: 1000 the list, 1063 "開く", 1050 "削除", 1051 "すべて削除",
// 1 OK, 2 "キャンセル", 101 the size grip.
#include <QDialog>
#include <memory>
#include <vector>

class CBookmarkKind;
class CDlgLayout;
class CIniData;
class QPushButton;
class QTreeWidget;

class CBookListDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 1000,
        IDC_OPEN = 1063,
        IDC_DELETE = 1050,
        IDC_DELETE_ALL = 1051,
        IDC_SIZE_GRIP = 101
    };

    // parent: the owner (nullptr: the main window).
    explicit CBookListDlg(QWidget* parent = nullptr);
    ~CBookListDlg() override;

    // Set before exec(). m_Settings null: the process's settings (GetIniData()).
    CIniData* m_Settings = nullptr;
    bool m_CompareMode = false; // the kind edited is the comparison's pairs
    CBookmarkKind* m_Kind = nullptr;

    QTreeWidget* List() const { return m_List; }
    // The kind's indexes of the rows, in row order.
    std::vector<int> RowEntries() const;

    void accept() override;         // OnOK
    void done(int result) override; // OnDestroy: the size and the sort into the settings

protected:
    void showEvent(QShowEvent* event) override; // OnInitDialog, the first time

private:
    void BuildControls();
    void OnInitDialog();
    void Fill();
    void SortRows();
    void OnHeaderItemClick(int section);
    void OnOpen();
    void OnDelete();
    void OnDeleteAll();
    void UpdateButtons();

    CIniData* m_IniData = nullptr; // m_Settings, or the process's
    bool m_Initialized = false;
    std::unique_ptr<CDlgLayout> m_Layout;
    QTreeWidget* m_List;
    QPushButton* m_Open;
    QPushButton* m_Delete;
    QPushButton* m_DeleteAll;
    QPushButton* m_Ok;
    QPushButton* m_Cancel;
};
