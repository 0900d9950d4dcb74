/*
 * Asks where an export should go, runs it and tells the user how it ended. The text and workbook
 * questions both go through AskExportPath, which shows the save dialog and updates the caller's
 * folder and path. The writing itself is a callback handed to RunExportWithProgress, and the
 * message boxes about its outcome come up only once that call has returned.
 */
#include "export/ui/ExportPaths.h"

#include "export/ExcelTool.h"
#include "export/Text.h"
#include "framework/DesktopOpen.h"
#include "framework/MessageBox.h"
#include "framework/ModalGuard.h"
#include "framework/QtJapanese.h"
#include "framework/WaitCursor.h"
#include "res/StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr unsigned IDS_COMMA_SEPARATED = 198; // "カンマ区切り"
constexpr unsigned IDS_TAB_SEPARATED = 199;   // "タブ区切り"
constexpr unsigned IDS_OPEN_EXPORTED = 157;   // whether to open the workbook
constexpr unsigned IDS_CANCELLED = 291;       // "中断しました。"

// The remembered folder may be empty or gone by now, and a path to a plain file does not count
// either.
QString StartFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

bool AskExportPath(QWidget* owner, const QStringList& filters, const QStringList& suffixes, QString& folder,
                   QString& path, int* filterIndex) {
    QFileDialog dialog(owner, QStringLiteral("名前を付けて保存"), StartFolder(folder));
    dialog.setObjectName(QStringLiteral("ExportSaveDialog"));
    UseJapaneseFileViews(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes.value(0));
    // Keeps the suffix in step with the chosen type. A filter that is not in the list gives index
    // -1, for which value() returns its fallback, the first suffix.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes.value(0)));
    });
    // folder, path and filterIndex are written only past this check, so a cancelled dialog leaves
    // the caller's values as they were.
    if (RunModalFor(owner, dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    if (filterIndex)
        *filterIndex = std::max<int>(int(filters.indexOf(dialog.selectedNameFilter())), 0);
    // absolutePath() ends with a slash only for the root: /home/u/list.csv gives /home/u/, while
    // /list.csv stays at / and is not doubled.
    QString chosen = QFileInfo(path).absolutePath();
    if (!chosen.endsWith(u'/'))
        chosen += u'/';
    folder = chosen;
    return true;
}

bool AskTextExportPath(QWidget* owner, QString& folder, QString& path, int& separatorKind) {
    int filter = 0;
    if (!AskExportPath(owner,
                       {LoadResString(IDS_COMMA_SEPARATED) + QStringLiteral("(*.csv)"),
                        LoadResString(IDS_TAB_SEPARATED) + QStringLiteral("(*.txt)")},
                       {QStringLiteral("csv"), QStringLiteral("txt")}, folder, path, &filter))
        return false;
    // Filter 0 (csv) becomes 1, filter 1 (txt) becomes 2.
    separatorKind = filter + 1;
    return true;
}

bool AskExcelExportPath(QWidget* owner, QString& folder, QString& path) {
    QString extension, error;
    bool known = false;
    {
        // The inner block ends the wait cursor before a message box or the save dialog comes up.
        CWaitCursor wait;
        known = CExcelTool::GetExtension(extension, error);
    }
    if (!known) {
        MessageBox(owner, error, QStringLiteral("Velmorak"), MB_OK | MB_ICONSTOP);
        return false;
    }
    return AskExportPath(owner, {QStringLiteral("Excel(*.%1)").arg(extension)}, {extension}, folder, path);
}

bool FinishExcelExport(QWidget* owner, const QString& path,
                       const std::function<bool(QString& error, CExportProgress& progress)>& write) {
    // Filled by write on the worker thread and read here only after RunExportWithProgress has
    // joined that thread.
    QString error;
    const ExportOutcome outcome =
        RunExportWithProgress(owner, [&](CExportProgress& progress) { return write(error, progress); });
    if (outcome == ExportOutcome::Cancelled) {
        AfxMessageBox(IDS_CANCELLED, MB_OK | MB_ICONINFORMATION, owner);
        return false;
    }
    if (outcome == ExportOutcome::Failed) {
        AfxMessageBox(error, MB_OK | MB_ICONSTOP, owner);
        return false;
    }
    if (AfxMessageBox(IDS_OPEN_EXPORTED, MB_YESNO | MB_ICONQUESTION, owner) == IDYES)
        OpenWithDesktop(path, owner); // the desktop's application for workbooks
    // The file is written whatever the answer to the question was.
    return true;
}

ExportOutcome RunTextExportWithProgress(QWidget* owner, CText& text,
                                        const std::function<bool(CText& text)>& write) {
    const ExportOutcome outcome = RunExportWithProgress(owner, [&](CExportProgress& progress) {
        // The progress object lives only as long as RunExportWithProgress, while text belongs to
        // the caller, so the pointer is taken back once write returns.
        text.SetProgress(&progress);
        const bool done = write(text);
        text.SetProgress(nullptr);
        return done;
    });
    if (outcome == ExportOutcome::Cancelled)
        AfxMessageBox(IDS_CANCELLED, MB_OK | MB_ICONINFORMATION, owner);
    return outcome;
}
