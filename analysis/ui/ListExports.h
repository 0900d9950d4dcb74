#pragma once
// The two exports of an analysis list, from the save dialog to the message
// at the end: the text export (the list then says string 158 itself, as the
// base does) and the spreadsheet export (which offers to open the workbook).
//
//   return RunTextExport(this, m_IniData->m_TEXTEXT, path,
//                        [&](CText& text, int kind) { return text.ExportExt(m_Items, path, kind); });
//
// UI thread only.
#include <QString>
#include <functional>

class CExcel;
class CIniData;
class CText;
class QWidget;

// The save dialog in folder (which keeps the chosen folder), then write
// under the wait cursor; a failure shows the writer's reason with the stop
// icon. Whether the file was written; false too when the user cancelled or
// the window closed meanwhile.
bool RunTextExport(QWidget* owner, CIniData* settings, QString& folder, QString& path,
                   const std::function<bool(CText& text, int separatorKind)>& write);
bool RunExcelExport(QWidget* owner, CIniData* settings, QString& folder, QString& path,
                    const std::function<bool(CExcel& excel)>& write);
