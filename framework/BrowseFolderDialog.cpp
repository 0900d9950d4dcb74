/*
 * Lets the user pick a folder, starting as near as possible to a given path. DoModal clears the
 * old state, takes the path and calls Browse, which shows the dialog and stores the choice in
 * m_ResultPath.
 */
#include "framework/BrowseFolderDialog.h"

#include "framework/MessageBox.h"
#include "framework/QtJapanese.h"
#include "model/globalhelper.h"

#include <QDir>
#include <QFileDialog>

namespace {

// The folder the picker opens at: the path itself when it is a folder, else
// the nearest existing folder above it, else the home folder.
QString StartFolder(const QString& path) {
    if (path.trimmed().isEmpty())
        return QDir::homePath();
    QString folder = QDir::cleanPath(path.trimmed());
    // Cuts one component per pass: if only /home/u exists, /home/u/a/b goes to /home/u/a and then
    // /home/u. A relative path runs out of slashes and falls back to the home folder.
    while (!folder.isEmpty()) {
        if (FolderExists(folder))
            return folder;
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        folder = slash == 0 ? QStringLiteral("/") : folder.left(slash);
        if (folder == QLatin1String("/"))
            return folder;
    }
    return QDir::homePath();
}

} // namespace

CBrowseFolderDialog::CBrowseFolderDialog(QWidget* owner, const QString& title)
    : m_Owner(owner), m_Title(title) {}

void CBrowseFolderDialog::Reset() {
    m_InitialPath.clear();
    m_ResultPath.clear();
}

int CBrowseFolderDialog::DoModal(const QString& initialPath) {
    // Also clears a path given through SetInitialPath, which therefore counts only when Browse is
    // called directly.
    Reset();
    if (!initialPath.isEmpty())
        m_InitialPath = initialPath;
    return Browse();
}

int CBrowseFolderDialog::Browse() {
    // The pointer becomes null when the owner is destroyed; the main window then takes its place.
    QWidget* owner = m_Owner ? m_Owner.data() : AfxGetMainWnd();
    QFileDialog dialog(owner, m_Title, StartFolder(m_InitialPath));
    dialog.setObjectName(QStringLiteral("BrowseFolderDialog"));
    UseJapaneseFileViews(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling leaves m_ResultPath untouched, so after a direct Browse it may hold an earlier
    // choice; go by the return value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    m_ResultPath = QDir::cleanPath(dialog.selectedFiles().first());
    return IDOK;
}
