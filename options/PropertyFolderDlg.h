#pragma once
// The folder property dialog (dialog 211, "プロパティ"): the common fields of
// options/PropertyDlg.h and the counts of the entry shown: 1107 フォルダ数
// (direct subfolders), 1109 全フォルダ数 (all levels), 1112 ファイル数 (files
// directly in it), 1113 全ファイル数 (all levels). The history entries are the
// folder's in every saved analysis whose top folder is the folder or above it.
#include "options/PropertyDlg.h"

class CItemFolder;
class QLineEdit;

class CPropertyFolderDlg : public CPropertyDlg {
    Q_OBJECT
public:
    enum : int {
        IDC_FOLDERS = 1107,
        IDC_ALL_FOLDERS = 1109,
        IDC_FILES = 1112,
        IDC_ALL_FILES = 1113,
    };

    explicit CPropertyFolderDlg(QWidget* parent = nullptr, CFrameHost* frameHost = nullptr);

    CItemFolder* m_pFolder = nullptr; // set by the caller before exec

protected:
    QString ItemFullPath() const override;
    HistoryReader MakeReader() override;
    void ShowExtraFields(const CPropertyData& entry) override;

private:
    QLineEdit* m_Folders;
    QLineEdit* m_AllFolders;
    QLineEdit* m_Files;
    QLineEdit* m_AllFiles;
};
