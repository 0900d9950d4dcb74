#pragma once
// The folder picker: a modal folder dialog that opens at a given folder and
// returns the folder the user chose. Used by the drive-selection dialog's
// "...", the browse edits (framework/EditBrowse.h) and the command-line wizard.
//
//   CBrowseFolderDialog picker(this, LoadResString(167)); // "解析フォルダ"
//   if (picker.DoModal(box->currentText()) == IDOK)
//       box->setEditText(picker.GetResultPath());
//
// Only folders can be chosen (the shell picker's "file-system folders only").
// There is no 259-character limit on the initial path: Linux paths are longer.
#include <QPointer>
#include <QString>

class QWidget;

class CBrowseFolderDialog {
public:
    // owner: the window the picker is modal to (nullptr: the main window);
    // title: the picker's title, empty for none.
    CBrowseFolderDialog(QWidget* owner, const QString& title);
    virtual ~CBrowseFolderDialog() = default;

    // Forgets the initial path and the result.
    void Reset();
    // Reset, the initial path when not empty, Browse.
    int DoModal(const QString& initialPath = QString());
    // Shows the picker: 1 (IDOK) with the chosen folder in GetResultPath(),
    // 2 (IDCANCEL) when the user cancelled. An initial path that is an
    // existing folder opens the picker there; otherwise at the nearest folder
    // above it that exists; an empty one at the home folder.
    int Browse();

    void SetInitialPath(const QString& path) { m_InitialPath = path; }
    const QString& GetResultPath() const { return m_ResultPath; }
    const QString& GetTitle() const { return m_Title; }

private:
    QPointer<QWidget> m_Owner;
    QString m_Title;
    QString m_InitialPath;
    QString m_ResultPath;
};
