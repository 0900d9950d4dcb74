#pragma once
// The default columns of the export column sets: column id n of a set has the
// n-th title of its list. The settings start every set from these (entry n:
// id n, enabled, title n), restore a set from them when one of its lines is
// damaged, and the export column editor can offer them again.
#include "SettingsRecords.h"

#include <QStringList>
#include <vector>

enum class ExportTitleList {
    FolderExcel,   // folder list to Excel (22 columns)
    FolderText,    // folder list to text: the Excel list without "%" (21)
    FileExcel,     // file list to Excel (20)
    FileText,      // file list to text, without "%" (19)
    Ext,           // extensions (16)
    GatheredFiles, // files gathered from many folders: extension, period, ranking, find, capacity (20)
    Period,        // periods (15)
    RankedFolder,  // ranked folders (19)
    EmptyFolder,   // empty folders (5)
    CompareFolder, // compared folders (21)
    CompareFile,   // compared files (19)
    CompareFind,   // compare-find results (18)
};

const QStringList& GetExportDefaultTitles(ExportTitleList list);
// Entry i of set becomes id i, enabled, the i-th default title; the set keeps its size.
void SetDefaultExportSet(std::vector<CExportData>& set, ExportTitleList list);
