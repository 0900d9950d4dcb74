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
// cursor). Until a header is clicked no arrow shows and the rows keep the
// catalogue's order; a click sorts the rows within their groups. Every close
// stores the size, the column widths and the sort in [CompOpenDlg]. While it
// opens the dialog sends UWM_SET_LIST_FONT to the main window with lParam the
// list.
//
// Control ids: 1000 the list, 1 "開く", 1083 "コメント編集", 1050 "削除",
// 2 "キャンセル", 101 the size grip. The Delete key is "削除".
#include "compare/CompHistoryFile.h"
#include "compare/ui/FileCompOpenModel.h"
#include "views/SavedListDlgBase.h"

#include <QString>

class CIniData;

class CFileCompOpenDlg : public CSavedListDlg<CFileCompOpenModel, CCompHistoryFile> {
    Q_OBJECT
public:
    // parent: the owner (nullptr: the main window); settings: the settings
    // object (nullptr: the process's, GetIniData()).
    explicit CFileCompOpenDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFileCompOpenDlg() override;

    QString m_FilePath; // after Accepted: the chosen comparison file

protected:
    void SortChanged() override;
    void TakeEntry(const CCompOpenData& entry) override;
    bool EditComment(CCompOpenData& entry) override;
};
