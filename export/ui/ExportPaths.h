#pragma once
// The save dialogs of the exports and the end of a workbook export, shared by
// the main window and the analysis windows.
//
//   QString path;
//   int separatorKind = 0;
//   if (AskTextExportPath(this, m_IniData->m_TEXTRNK, path, separatorKind))
//       text.ExportRnk(m_Files, path, separatorKind);
//
//   if (AskExcelExportPath(this, m_IniData->m_EXCELRNK, path))
//       FinishExcelExport(this, path, [&](QString& error, CExportProgress& progress) { ...; return done; });
//
// Both kinds run their export through RunExportWithProgress
// (export/ui/ExportProgressDlg.h): on a worker thread, with the progress
// dialog once it takes longer than a second. UI thread only.
#include "export/ui/ExportProgressDlg.h"

#include <QString>
#include <QStringList>
#include <functional>

class CText;
class QWidget;

// The save dialog ("名前を付けて保存"): one file type per filter, each with its
// suffix, which a name typed without an extension gets; an existing file is
// replaced only after the dialog's question. It starts in folder (the home
// folder when that is not one), which afterwards holds the chosen file's
// folder, ending with "/". filterIndex: the 0-based type chosen. The dialog
// runs as owner's window's modal dialog (framework/ModalGuard.h): false when
// the user cancels or that window closed meanwhile.
bool AskExportPath(QWidget* owner, const QStringList& filters, const QStringList& suffixes, QString& folder,
                   QString& path, int* filterIndex = nullptr);

// A CSV ("カンマ区切り(*.csv)") or TSV ("タブ区切り(*.txt)") file; separatorKind
// is the type as CText takes it (1 comma, 2 tab).
bool AskTextExportPath(QWidget* owner, QString& folder, QString& path, int& separatorKind);

// A workbook ("Excel(*.xlsx)"); false too, after the stop box, when no
// spreadsheet can be written.
bool AskExcelExportPath(QWidget* owner, QString& folder, QString& path);

// Runs write (the export of the workbook at path, counting its rows in
// progress) as RunExportWithProgress runs it; write returns whether it wrote
// the file and otherwise sets the reason. A failure shows that reason with
// the stop icon, a cancelled export "中断しました。" (string 291), a success
// asks string 157 and opens the workbook with the desktop's application on
// Yes. Whether the file was written.
bool FinishExcelExport(QWidget* owner, const QString& path,
                       const std::function<bool(QString& error, CExportProgress& progress)>& write);

// Runs write (one of text's exports) as RunExportWithProgress runs it, with
// text counting its rows; a cancelled export says "中断しました。" (string 291).
// The outcome, for the caller's own messages on success and failure.
ExportOutcome RunTextExportWithProgress(QWidget* owner, CText& text,
                                        const std::function<bool(CText& text)>& write);
