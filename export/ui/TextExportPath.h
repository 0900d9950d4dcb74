#pragma once
// The save dialog of the lists' text exports: a CSV ("カンマ区切り(*.csv)") or
// a TSV ("タブ区切り(*.txt)") file, starting in the folder the list's [Save]
// setting holds, which afterwards holds the chosen file's folder (ending with
// "/").
//
//   QString path;
//   int separatorKind = 0;
//   if (AskTextExportPath(this, m_IniData->m_TEXTRNK, path, separatorKind))
//       text.ExportRnk(m_Files, path, separatorKind);
//
// UI thread only.
#include <QString>

class QWidget;

// True with path and separatorKind (the chosen file type, 1-based: 1 comma,
// 2 tab, as CText takes it) when the user chose a file; a name without an
// extension gets the type's. The dialog runs as owner's window's modal
// dialog (framework/ModalGuard.h): false when that window closed meanwhile.
bool AskTextExportPath(QWidget* owner, QString& folder, QString& path, int& separatorKind);
