/*
 * Takes an analysis list's export from the save dialog to its outcome, while the caller's write
 * function supplies the rows. The path chosen goes back through the path parameter, and the
 * separator picked in the text dialog is handed on to write.
 */
#include "analysis/ui/ListExports.h"

#include "export/Excel.h"
#include "export/Text.h"
#include "export/ui/ExportPaths.h"
#include "framework/MessageBox.h"

bool RunTextExport(QWidget* owner, CIniData* settings, QString& folder, QString& path,
                   const std::function<bool(CText& text, int separatorKind)>& write) {
    int separatorKind = 0;
    if (!AskTextExportPath(owner, folder, path, separatorKind))
        return false;
    CText text(settings);
    const ExportOutcome outcome =
        RunTextExportWithProgress(owner, text, [&](CText& t) { return write(t, separatorKind); });
    // Only a failure gets a message; an outcome that is neither Failed nor Done returns false
    // silently. The writer is declared outside the progress call so that its reason can still be
    // read here.
    if (outcome == ExportOutcome::Failed)
        AfxMessageBox(text.GetErrorText(), MB_OK | MB_ICONSTOP, owner);
    return outcome == ExportOutcome::Done;
}

bool RunExcelExport(QWidget* owner, CIniData* settings, QString& folder, QString& path,
                    const std::function<bool(CExcel& excel)>& write) {
    if (!AskExcelExportPath(owner, folder, path))
        return false;
    return FinishExcelExport(owner, path, [&](QString& error, CExportProgress& progress) {
        CExcel excel(settings);
        excel.SetProgress(&progress);
        const bool done = write(excel);
        error = excel.GetErrorText();
        return done;
    });
}
