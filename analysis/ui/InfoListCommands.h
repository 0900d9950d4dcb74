#pragma once
// What the folder-ranking, empty-folder and find lists share beyond their
// list base: the Excel command of a list (the layout checked, the save
// dialog, the workbook written, offered to be opened) and the context menu
// of a folder list with the folder tools in its "外部ツール".
//
//   ExportListToExcel(this, m_IniData->m_Option3DirEmpty, m_IniData->m_EXCELDIREMPTY,
//                     [this](CExcel& excel, const QString& path) {
//                         return excel.ExportDirEmpty(m_Folders, path);
//                     });
//
// UI thread only.
#include "model/SettingsRecords.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class CExcel;
class CIniData;
class COwnerDataListView;

// String 156 when layout has no enabled column; else the save dialog starting
// in folder (which then holds the chosen folder) and write under the wait
// cursor, its failure shown or the question whether to open the workbook.
// Whether a workbook was written.
bool ExportListToExcel(COwnerDataListView* list, const std::vector<CExportData>& layout, QString& folder,
                       const std::function<bool(CExcel& excel, const QString& path)>& write);

// The context menu menuId (its first sub-menu) of list at globalPos, its
// commands going to list, the folder tools of the settings in its "外部ツール";
// defaultId its default item (0 for none).
void TrackFolderListMenu(COwnerDataListView* list, unsigned menuId, unsigned defaultId,
                         const QPoint& globalPos);
