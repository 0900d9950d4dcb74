#pragma once
// The tool editor ("外部ツール"): one external tool's title, application path
// (typed, chosen with the file picker, or dropped) and option text. The
// caller sets the three strings (empty for a new tool), runs the dialog and
// after Accepted reads them: the title and path without the blanks around
// them, the option as typed. An empty or blank title or path is refused with
// a message, the edit emptied and focused; the path need not exist.
//
// Control ids (objectName "id<n>"): 1049 title, 1050 application path
// (CEditBrowse), 1052 option, 1 OK, 2 キャンセル.
#include <QDialog>
#include <QString>
#include <QStringList>

class CEditBrowse;
class QLineEdit;

class CToolEditDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_TITLE = 1049,
        IDC_COMMAND = 1050,
        IDC_OPTION = 1052,
    };

    explicit CToolEditDlg(QWidget* parent = nullptr);

    QString m_Title;
    QString m_Command;
    QString m_Option;

    void accept() override; // OnOK
    // What dropping names does: the first that is not a folder becomes the
    // path, and its name without extension the title when none is typed.
    void OnDropFiles(const QStringList& names);

protected:
    void showEvent(QShowEvent* event) override; // OnInitDialog
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLineEdit* m_TitleEdit;
    CEditBrowse* m_CommandEdit;
    QLineEdit* m_OptionEdit;
};

// The title a dropped file gets: its name without the folder and without
// the last extension ("hex.editor.exe" gives "hex.editor"); a name whose
// only dot begins it (".profile") stays whole.
QString ToolTitleFromPath(const QString& path);
