/*
 * Shows the save dialog for a CSV or TSV file and returns the path, the separator kind and the
 * folder for next time. The outputs are written only after the user has accepted, so they keep
 * their values on cancel.
 */
#include "export/ui/TextExportPath.h"

#include "framework/ModalGuard.h"
#include "res/StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

constexpr unsigned IDS_COMMA_SEPARATED = 198; // "カンマ区切り"
constexpr unsigned IDS_TAB_SEPARATED = 199;   // "タブ区切り"

QString StartFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

bool AskTextExportPath(QWidget* owner, QString& folder, QString& path, int& separatorKind) {
    const QStringList filters{LoadResString(IDS_COMMA_SEPARATED) + QStringLiteral("(*.csv)"),
                              LoadResString(IDS_TAB_SEPARATED) + QStringLiteral("(*.txt)")};
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("TextExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDirectory(StartFolder(folder));
    // Matches the first filter, csv, until the user picks another type.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
        dialog.setDefaultSuffix(f == filters.value(1) ? QStringLiteral("txt") : QStringLiteral("csv"));
    });
    if (RunModalFor(owner, dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    // The type chosen decides, not the typed extension: a name ending in .txt under the csv filter
    // still gives 1.
    separatorKind = dialog.selectedNameFilter() == filters.value(1) ? 2 : 1;
    QString chosen = QFileInfo(path).absolutePath();
    // Only the root already ends with a slash, so it does not become a double one.
    if (!chosen.endsWith(u'/'))
        chosen += u'/';
    folder = chosen;
    return true;
}
