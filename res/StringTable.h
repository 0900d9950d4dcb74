#pragma once
// The string table: id -> the Japanese text the program shows.
#include <QString>
#include <QStringList>
#include <vector>

// The text of a string id; empty when there is none.
QString LoadResString(unsigned id);
// The text with its "%s" replaced in turn by values; a value may hold "%s"
// itself, which stays as it is.
QString FillInText(QString text, const QStringList& values);
// LoadResString(id) filled in.
QString LoadResString(unsigned id, const QStringList& values);
// Every id that has a text, ascending.
std::vector<unsigned> StringTableIds();

enum : unsigned {
    IDS_NO_CHANGE = 221,
    IDS_SAVE_FAILED = 257,
    IDS_ASK_REMOVE_MISSING_FOLDER = 260,
    IDS_ASK_REANALYZE_UNDELETABLE = 261,
    IDS_SAVE_DONE = 264,
    IDS_CANNOT_READ_RESULT = 265,
    IDS_NO_GVFS = 1001, // mapping a network drive where GVfs does not run
    IDS_TRASH_FAILED = 1002,
    IDS_DELETE_MOUNT_POINT = 1003,
    IDS_DELETE_FAILED_REASON = 1004,
    IDS_SETTINGS_UNREADABLE = 1006, // the settings file at start-up
    IDS_FILES_NOT_DELETED = 1010,   // the file list names the files it could not delete
    IDS_SETTINGS_NOT_SAVED = 1020,  // the settings file could not be written (options apply, exit)
    IDS_FAVORITES_KEPT = 1021,      // %s: favorite.dat, %s: where the old one was kept
    IDS_FILE_MANAGER_NOT_STARTED = 1031,
    IDS_TERMINAL_NOT_STARTED = 1032, // %s: the terminal's program
    IDS_BROWSER_NOT_STARTED = 1033,
    // The second line of the delete question (%s: the first item's path, %s:
    // the number of the others).
    IDS_DELETE_ONE_TO_TRASH = 1071,
    IDS_DELETE_MANY_TO_TRASH = 1072,
    IDS_DELETE_ONE_FOR_GOOD = 1073,
    IDS_DELETE_MANY_FOR_GOOD = 1074,
    IDS_NO_APPLICATION_FOR_FILE = 1075, // %s: the file nothing could open
    IDS_NO_SAVED_ANALYSES = 1076,       // the compare dialog's empty list
    IDS_NONE_HOLDS_THE_FOLDER = 1077,   // the same, in the same-path mode
    IDS_ASK_EMPTY_TRASH = 1230,         // %s: the number of items, %s: their size
    IDS_EMPTYING_TRASH = 1231,          // the status bar while the trash is emptied
    IDS_TRASH_NOT_EMPTIED = 1232,       // %s: what stayed, %s: why
    IDS_SAME_FOLDER_LISTED = 1233,      // the command-line wizard's exclusions
    IDS_SEMICOLON_FOLDER = 1234,        // %s: exclusions the command line cannot carry
    IDS_GVFS_SCHEME_UNSUPPORTED = 1240, // %s: the address's scheme
    IDS_ADDRESS_INVALID = 1241,
    IDS_ADDRESS_HAS_PASSWORD = 1242,
    IDS_CONNECT_FAILED = 1243,       // %s: the address, %s: why
    IDS_DISCONNECT_FAILED = 1244,    // %s: the drive, %s: why
    IDS_CANNOT_DISCONNECT = 1245,    // %s: the drive
    IDS_CONNECTING = 1246,           // %s: the address
    IDS_DISCONNECTING = 1247,        // %s: the drive
    IDS_TRASH_EMPTIED = 1248,        // the status bar once the trash is empty
    IDS_TRASH_NOT_COUNTED = 1249,    // %s: the volumes that did not answer, one a line
    IDS_TRASH_NOT_EMPTIED_ON = 1250, // %s: the same, when emptying
    IDS_COUNTING_TRASH = 1251,       // the status bar while the trash is counted
    IDS_NO_GVFS_DISCONNECT = 1252,   // %s: the drive
    AFX_IDS_APP_TITLE = 57344,
};
