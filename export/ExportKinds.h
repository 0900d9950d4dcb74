#pragma once
// The export column layouts by kind: for each list and output kind the number
// of columns, the table of default titles (a column id is an index into it),
// the caption of its column editor, and where the settings keep it. The
// settings' defaults (model/ExportTitles.h, model/IniKeysExport.cpp) and this
// table name the same title lists; a test keeps their sizes in step.
#include "model/ExportTitles.h"
#include "model/SettingsRecords.h"

#include <QString>
#include <QStringList>
#include <vector>

class CIniData;

// Layout kinds, as the export option page and the column editor number them.
enum : int {
    EXPKIND_FOLDER = 0,      // main folder list, Excel
    EXPKIND_TEXT_FOLDER = 1, // main folder list, text
    EXPKIND_FILE = 2,        // main file list, Excel
    EXPKIND_TEXT_FILE = 3,   // main file list, text
    EXPKIND_EXT = 4,         // size by extension
    EXPKIND_EXTFILE = 5,     // files of an extension
    EXPKIND_RNK = 6,         // file-size ranking
    EXPKIND_FIND = 7,        // find results
    EXPKIND_COMPFOLDER = 8,  // compare folder list, Excel only
    EXPKIND_COMPFILE = 9,    // compare file list, Excel only
    EXPKIND_COMPFIND = 10,   // compare-find results
    EXPKIND_PERIOD = 11,     // size by period
    EXPKIND_PERIODFILE = 12, // files of a period
    EXPKIND_DIRRNK = 13,     // folder-size ranking
    EXPKIND_DIRRNKFILE = 14, // files of a ranked folder
    EXPKIND_CAPACITY = 15,   // capacity estimate
    EXPKIND_DIREMPTY = 16,   // empty folders
    EXPKIND_COUNT = 17,
};

// The number of columns of kind; 0 for a kind outside 0 to 16.
int GetExportKindCount(int kind);
// Its default titles (GetExportKindCount entries); empty for an unknown kind.
const QStringList& GetExportKindTitles(int kind);
// The default title of column id of kind; empty for an id outside the table.
QString GetExportKindTitle(int kind, int id);
// The string id of its editor's caption ("フォルダ設定", ...); 0 for an unknown kind.
unsigned GetExportKindCaptionId(int kind);

// Where the settings keep the layouts of kind: the Excel set with its freeze
// value and ruled-lines flag, and the text set. A kind without a text layout
// (8, 9) has a null text set; the two text-only kinds (1, 3) have null Excel
// members; an unknown kind has all four null.
struct CExportKindSettings {
    std::vector<CExportData>* m_Excel = nullptr;
    int* m_Fixed = nullptr;
    int* m_Line = nullptr;
    std::vector<CExportData>* m_Text = nullptr;
};
CExportKindSettings GetExportKindSettings(CIniData& ini, int kind);

// A layout of kind at its default: ids 0 to n - 1, every column enabled,
// each with its default title.
std::vector<CExportData> DefaultExportColumns(int kind);
// Whether any column of set is enabled.
bool AnyExportColumnEnabled(const std::vector<CExportData>& set);
