#pragma once
// "過去の解析結果と比較する": the first step of every comparison. The user has
// a folder selected in the main window and picks here a saved analysis of the
// history folder to compare it with, and the compare mode:
//   "同一パス同士を比較する" (COMPARE_SAME_PATH, 1140): the folder of the same
//       full path inside the saved analysis; only the saved analyses that
//       contain that folder are listed;
//   "先頭パスと比較する" (COMPARE_TOP_PATH, 1141): the top folder of the saved
//       analysis, whatever its path; every saved analysis is listed.
// The list is the open dialog's (views/FileOpenListModel.h): grouped by the
// analysed drive or folder, one row per result file, sorted by the arrowed
// column. "開く" (or a double click) hands back the chosen result; "削除"
// deletes the result files of the checked rows after a question; "コメント
// 編集" rewrites the selected one's comment. The two path fields show the
// compared folder and the folder it will be compared with.
//
//   CCompareOpenDlg dlg(frame);
//   dlg.m_pFolder = folder;                          // the real folder, never a mirror's
//   if (dlg.exec() == QDialog::Accepted) start(dlg.m_FilePath, g_CompareMode);
//
// The catalogue is read once, just after the window first shows (wait cursor);
// the saved analyses whose path could hold the folder are then read whole,
// once each, to learn whether they do. Every close stores the size, the column
// widths and the sort in [CompareOpenDlg]. While it opens the dialog sends
// UWM_SET_LIST_FONT to the main window with lParam the list.
//
// Control ids: 1140, 1141 the modes, 1000 the list, 1136/1135 the source path,
// 1138/1139 the target path, 1 "開く", 1083 "コメント編集", 1050 "削除",
// 2 "キャンセル", 101 the size grip. The Delete key is "削除".
#include "model/HistoryFile.h"
#include "views/FileOpenListModel.h"
#include "views/SavedListDlgBase.h"

#include <QString>
#include <unordered_set>

class CIniData;
class CItemFolder;
class QLabel;
class QLineEdit;
class QRadioButton;

// The compare modes: the control id of the checked radio.
enum : int { COMPARE_SAME_PATH = 1140, COMPARE_TOP_PATH = 1141 };
// The mode of the process's comparisons: COMPARE_SAME_PATH at start, written
// only by the dialog's OK, not kept in the settings.
extern int g_CompareMode;

class CCompareOpenDlg : public CSavedListDlg<CFileOpenListModel, CHistoryFile> {
    Q_OBJECT
public:
    enum : int {
        IDC_SOURCE_PATH = 1135,
        IDC_SOURCE_LABEL = 1136,
        IDC_TARGET_LABEL = 1138,
        IDC_TARGET_PATH = 1139,
    };

    // parent: the owner (nullptr: the main window); settings: the settings
    // object (nullptr: the process's, GetIniData()).
    explicit CCompareOpenDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CCompareOpenDlg() override;

    CItemFolder* m_pFolder = nullptr; // set before exec()
    QString m_FilePath;               // after Accepted: the chosen result file

    // The folder of the same path as folderPath in the tree below top: the one
    // of exactly that path, else one whose path equals it ignoring case (a
    // folder renamed in case only). Null when none.
    static CItemFolder* FindSamePathFolder(CItemFolder& top, const QString& folderPath);

    // Whether the saved analysis of entry holds the compared folder.
    bool HasFolder(const CAnalyOpenData* entry) const { return m_HasFolder.count(entry) != 0; }
    int CheckedMode() const;
    // What the empty list says instead of rows (none saved; none that holds
    // the folder, and that the top path compares with any); empty while it
    // has rows or the catalogue is not read yet. Shown over the list.
    QString NoticeText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void FillList() override;
    void UpdateControls() override;
    void TakeEntry(const CAnalyOpenData& entry) override;
    bool EditComment(CAnalyOpenData& entry) override;
    void CatalogueLoaded() override;
    void EntryRemoved(const CAnalyOpenData* entry) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MarkFolderEntries();

    std::unordered_set<const CAnalyOpenData*> m_HasFolder;
    QRadioButton* m_SamePath;
    QRadioButton* m_TopPath;
    QLineEdit* m_SourcePath;
    QLineEdit* m_TargetPath;
    QLabel* m_Notice; // over the list's empty viewport
};
