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
#include "model/HistoryFile.h"
#include "platform/OleDateTime.h"
#include "views/FileOpenListModel.h"
#include "views/SavedListDlgBase.h"

#include <QString>

class CIniData;

class CFileOpenDlg : public CSavedListDlg<CFileOpenListModel, CHistoryFile> {
    Q_OBJECT
public:
    // parent: the owner (nullptr: the main window); settings: the settings
    // object (nullptr: the process's, GetIniData()).
    explicit CFileOpenDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFileOpenDlg() override;

    // After Accepted: the chosen result file and its analysis date.
    QString m_FilePath;
    COleDateTime m_Time;

protected:
    void TakeEntry(const CAnalyOpenData& entry) override;
    bool EditComment(CAnalyOpenData& entry) override;
};
