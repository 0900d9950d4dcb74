#pragma once
// The main window's text-export dialog "テキストエクスポート": export the
// folders or the files below the selected folder, down to a number of levels
// (0: all). The choice lives in two process-wide values, so that the dialog
// opens with the last choice until the program ends; nothing is kept in the
// settings file.
//
//   CFolderFile dlg(frame);
//   if (dlg.exec() == QDialog::Accepted)
//       g_TextExportFolderMode ? text.ExportFolderTree(...) : text.ExportFileTree(...);
#include <QDialog>
#include <QString>

class QRadioButton;
class QSpinBox;

// 1: folders ("フォルダ情報"), 0: files ("ファイル情報").
extern int g_TextExportFolderMode;
// Levels to export, 0 to 9999; 0 means all levels.
extern int g_TextExportLevels;

class CFolderFile : public QDialog {
    Q_OBJECT
public:
    // Controls (objectName "id<n>").
    enum : int {
        IDC_FOLDERS = 1092,
        IDC_FILES = 1093,
        IDC_LEVELS = 1110,      // the levels field and its arrows: one spin box
        IDC_LEVELS_SPIN = 1111, // (the name of the same control, for finding it)
    };

    explicit CFolderFile(QWidget* parent = nullptr);

    int exec() override; // runs OnInitDialog first
    bool OnInitDialog();
    void accept() override; // OnOK: takes the choice into the two values

    QString m_LevelsText; // the text of the levels field after OK

private:
    QRadioButton* m_Folders = nullptr;
    QRadioButton* m_Files = nullptr;
    QSpinBox* m_LevelsSpin = nullptr;
};
