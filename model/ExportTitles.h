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

// Column ids of the export sets by title list, as the exports' switches name
// them. Every Excel set but the compare-find one starts with the name (0),
// "%" (1) and the twelve size columns (2 to 13: size and size on disk,
// automatic, then in B, KB, MB, GB, TB); the text sets without "%" have the
// sizes at 1 to 12 and every later id one lower.
enum : int {
    EXP_NAME = 0,
    EXP_PERCENT = 1,
    EXP_SIZE_FIRST = 2,
    EXP_SIZE_LAST = 13,
    EXP_TEXT_SIZE_FIRST = 1,
    EXP_TEXT_SIZE_LAST = 12,
};
// FolderExcel; FolderText from EXP_TFOLDER_FILES.
enum : int {
    EXP_FOLDER_FILES = 14,
    EXP_FOLDER_ALLFILES,
    EXP_FOLDER_FOLDERS,
    EXP_FOLDER_ALLFOLDERS,
    EXP_FOLDER_MODIFIED,
    EXP_FOLDER_OWNER,
    EXP_FOLDER_CREATED,
    EXP_FOLDER_ACCESSED,
    EXP_FOLDER_COUNT
};
enum : int {
    EXP_TFOLDER_FILES = 13,
    EXP_TFOLDER_ALLFILES,
    EXP_TFOLDER_FOLDERS,
    EXP_TFOLDER_ALLFOLDERS,
    EXP_TFOLDER_MODIFIED,
    EXP_TFOLDER_OWNER,
    EXP_TFOLDER_CREATED,
    EXP_TFOLDER_ACCESSED,
    EXP_TFOLDER_COUNT
};
// FileExcel; FileText from EXP_TFILE_MODIFIED.
enum : int {
    EXP_FILE_MODIFIED = 14,
    EXP_FILE_ATTRIBUTE,
    EXP_FILE_OWNER,
    EXP_FILE_CREATED,
    EXP_FILE_ACCESSED,
    EXP_FILE_FOLDER,
    EXP_FILE_COUNT
};
enum : int {
    EXP_TFILE_MODIFIED = 13,
    EXP_TFILE_ATTRIBUTE,
    EXP_TFILE_OWNER,
    EXP_TFILE_CREATED,
    EXP_TFILE_ACCESSED,
    EXP_TFILE_FOLDER,
    EXP_TFILE_COUNT
};
// Ext.
enum : int { EXP_EXT_FILES = 14, EXP_EXT_TYPE, EXP_EXT_COUNT };
// GatheredFiles.
enum : int {
    EXP_FILES_FOLDER = 14,
    EXP_FILES_MODIFIED,
    EXP_FILES_ATTRIBUTE,
    EXP_FILES_OWNER,
    EXP_FILES_CREATED,
    EXP_FILES_ACCESSED,
    EXP_FILES_COUNT
};
// Period.
enum : int { EXP_PERIOD_FILES = 14, EXP_PERIOD_COUNT };
// RankedFolder.
enum : int {
    EXP_DIRRNK_FILES = 14,
    EXP_DIRRNK_MODIFIED,
    EXP_DIRRNK_OWNER,
    EXP_DIRRNK_CREATED,
    EXP_DIRRNK_ACCESSED,
    EXP_DIRRNK_COUNT
};
// EmptyFolder.
enum : int {
    EXP_EMPTY_NAME = 0,
    EXP_EMPTY_MODIFIED,
    EXP_EMPTY_OWNER,
    EXP_EMPTY_CREATED,
    EXP_EMPTY_ACCESSED,
    EXP_EMPTY_COUNT
};
// CompareFolder.
enum : int {
    EXP_CDIR_FILES = 14,
    EXP_CDIR_ALLFILES,
    EXP_CDIR_FOLDERS,
    EXP_CDIR_ALLFOLDERS,
    EXP_CDIR_MODIFIED,
    EXP_CDIR_CREATED,
    EXP_CDIR_ACCESSED,
    EXP_CDIR_COUNT
};
// CompareFile.
enum : int {
    EXP_CFILE_MODIFIED = 14,
    EXP_CFILE_ATTRIBUTE,
    EXP_CFILE_CREATED,
    EXP_CFILE_ACCESSED,
    EXP_CFILE_FOLDER,
    EXP_CFILE_COUNT
};
// CompareFind: no "%", the sizes at 1 to 12.
enum : int {
    EXP_CFIND_NAME = 0,
    EXP_CFIND_SIZE_FIRST = 1,
    EXP_CFIND_SIZE_LAST = 12,
    EXP_CFIND_FOLDER,
    EXP_CFIND_MODIFIED,
    EXP_CFIND_ATTRIBUTE,
    EXP_CFIND_CREATED,
    EXP_CFIND_ACCESSED,
    EXP_CFIND_COUNT
};
