#pragma once
// The fifteen column sets of the program's lists: for each the column ids, the
// base titles the column chooser shows, the layout record in the settings, the
// chooser's caption and whether its graph-value box applies. Column ids are a
// list's own numbering (the index into its title table); every list, sort and
// layout record speaks of ids, never of header positions (framework/ListColumns.h).
#include "framework/ListColumns.h"

#include <QString>
#include <QStringList>

class CColumnInfo;
class CIniData;

enum : int {
    COLSET_DIR = 0,
    COLSET_FILE = 1,
    COLSET_COMP_DIR = 2,
    COLSET_COMP_FILE = 3,
    COLSET_EXT = 4,
    COLSET_EXT_FILE = 5,
    COLSET_PERIOD = 6,
    COLSET_PERIOD_FILE = 7,
    COLSET_RNK = 8,
    COLSET_DIR_RNK = 9,
    COLSET_DIR_RNK_FILE = 10,
    COLSET_FIND = 11,
    COLSET_COMP_FIND = 12,
    COLSET_CAPACITY = 13,
    COLSET_DIR_EMPTY = 14,
    COLSET_COUNT = 15,
};

// The main folder list (COLSET_DIR).
enum : int {
    COL_DIR_NAME,
    COL_DIR_GRAPH,
    COL_DIR_PERCENT,
    COL_DIR_SIZE,
    COL_DIR_DISKSIZE,
    COL_DIR_FILES,
    COL_DIR_ALLFILES,
    COL_DIR_FOLDERS,
    COL_DIR_ALLFOLDERS,
    COL_DIR_MODIFIED,
    COL_DIR_OWNER,
    COL_DIR_CREATED,
    COL_DIR_ACCESSED,
    COL_DIR_COUNT
};

// The main file list and the files of a ranked folder (COLSET_FILE, COLSET_DIR_RNK_FILE).
enum : int {
    COL_FILE_NAME,
    COL_FILE_GRAPH,
    COL_FILE_PERCENT,
    COL_FILE_SIZE,
    COL_FILE_DISKSIZE,
    COL_FILE_MODIFIED,
    COL_FILE_ATTRIBUTE,
    COL_FILE_OWNER,
    COL_FILE_CREATED,
    COL_FILE_ACCESSED,
    COL_FILE_COUNT
};

// Files gathered from many folders (extension, period, ranking, find, capacity).
enum : int {
    COL_FILEX_NAME,
    COL_FILEX_GRAPH,
    COL_FILEX_PERCENT,
    COL_FILEX_SIZE,
    COL_FILEX_DISKSIZE,
    COL_FILEX_FOLDER,
    COL_FILEX_MODIFIED,
    COL_FILEX_ATTRIBUTE,
    COL_FILEX_OWNER,
    COL_FILEX_CREATED,
    COL_FILEX_ACCESSED,
    COL_FILEX_COUNT
};

// The size-by-extension list.
enum : int {
    COL_EXT_EXT,
    COL_EXT_GRAPH,
    COL_EXT_PERCENT,
    COL_EXT_SIZE,
    COL_EXT_DISKSIZE,
    COL_EXT_FILES,
    COL_EXT_TYPE,
    COL_EXT_COUNT
};

// The size-by-period list.
enum : int {
    COL_PERIOD_PERIOD,
    COL_PERIOD_GRAPH,
    COL_PERIOD_PERCENT,
    COL_PERIOD_SIZE,
    COL_PERIOD_DISKSIZE,
    COL_PERIOD_FILES,
    COL_PERIOD_COUNT
};

// The folder-size ranking.
enum : int {
    COL_DIRRNK_NAME,
    COL_DIRRNK_GRAPH,
    COL_DIRRNK_PERCENT,
    COL_DIRRNK_SIZE,
    COL_DIRRNK_DISKSIZE,
    COL_DIRRNK_FILES,
    COL_DIRRNK_MODIFIED,
    COL_DIRRNK_OWNER,
    COL_DIRRNK_CREATED,
    COL_DIRRNK_ACCESSED,
    COL_DIRRNK_COUNT
};

// The empty-folder list.
enum : int {
    COL_EMPTY_NAME,
    COL_EMPTY_MODIFIED,
    COL_EMPTY_OWNER,
    COL_EMPTY_CREATED,
    COL_EMPTY_ACCESSED,
    COL_EMPTY_COUNT
};

// The compare folder list.
enum : int {
    COL_CDIR_NAME,
    COL_CDIR_GRAPH,
    COL_CDIR_PERCENT,
    COL_CDIR_SIZE,
    COL_CDIR_DISKSIZE,
    COL_CDIR_FILES,
    COL_CDIR_ALLFILES,
    COL_CDIR_FOLDERS,
    COL_CDIR_ALLFOLDERS,
    COL_CDIR_MODIFIED,
    COL_CDIR_CREATED,
    COL_CDIR_ACCESSED,
    COL_CDIR_COUNT
};

// The compare file list.
enum : int {
    COL_CFILE_NAME,
    COL_CFILE_GRAPH,
    COL_CFILE_PERCENT,
    COL_CFILE_SIZE,
    COL_CFILE_DISKSIZE,
    COL_CFILE_MODIFIED,
    COL_CFILE_ATTRIBUTE,
    COL_CFILE_CREATED,
    COL_CFILE_ACCESSED,
    COL_CFILE_COUNT
};

// The compare-find results.
enum : int {
    COL_CFIND_NAME,
    COL_CFIND_SIZE,
    COL_CFIND_DISKSIZE,
    COL_CFIND_FOLDER,
    COL_CFIND_MODIFIED,
    COL_CFIND_ATTRIBUTE,
    COL_CFIND_CREATED,
    COL_CFIND_ACCESSED,
    COL_CFIND_COUNT
};

// The number of column ids of a set; 0 for a mode out of range.
int GetColumnSetCount(int mode);
// The base titles by column id (half-width katakana, as the chooser shows them).
QStringList GetColumnSetTitles(int mode);
// The string id of the chooser's caption for the set.
unsigned GetColumnSetCaptionId(int mode);
// Whether the set has a graph bar whose value text the chooser switches.
bool ColumnSetHasGraphText(int mode);
// The set's layout record in the settings; null for a mode out of range.
CColumnInfo* GetColumnSetRecord(CIniData& settings, int mode);
