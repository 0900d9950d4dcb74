#pragma once
// The private window messages and their numbers, grouped by the window class
// that receives them: a number means something only to its receiver. The
// parameters are described at each handler.
#include "framework/WindowMessage.h"

// The main frame (CMainFrame).
enum : unsigned {
    UWM_SHOW_FOLDER = WM_USER + 0x01,           // wParam: 0 tree, 1 list, 2 address bar; lParam: folder
    UWM_REANALYZE_FOLDER = WM_USER + 0x02,      // wParam: 0 tree, 1 list; lParam: CItemFolder*
    UWM_SETTINGS_CHANGED = WM_USER + 0x03,      // sent by the option pages
    UWM_DELETE_FAILED = WM_USER + 0x04,         // wParam: 0 tree, 1 list; lParam: CItemFolder*
    UWM_REFRESH_AFTER_DELETE = WM_USER + 0x05,  // sent by the file list
    UWM_FILES_DELETED = WM_USER + 0x06,         // lParam: vector of the CItemFile* being deleted
    UWM_SHOW_FILE = WM_USER + 0x07,             // lParam: the file
    UWM_ANALYSIS_DONE = WM_USER + 0x08,         // posted by the progress dialog
    UWM_REANALYSIS_DONE = WM_USER + 0x09,       // posted by the progress dialog
    UWM_COMPARE_DONE = WM_USER + 0x0A,          // posted by the compare dialog
    UWM_STARTUP_VERSION_CHECK = WM_USER + 0x0B, // sent by start-up
    UWM_FOCUS_FILE_LIST = WM_USER + 0x0C,       // sent by the folder lists
    UWM_GET_BACK_HISTORY = WM_USER + 0x0D,      // wParam: maximum count; lParam: list to fill
    UWM_GET_FORWARD_HISTORY = WM_USER + 0x0E,   // as UWM_GET_BACK_HISTORY
    UWM_UPDATE_STATUS_PANES = WM_USER + 0x0F,   // wParam: bit 0 folder list, bit 1 file list
    UWM_APPLY_NAME_FILTER = WM_USER + 0x10,     // lParam: the filter text
    UWM_DISK_SPACE_INFO = WM_USER + 0x11,       // lParam: four strings; sent by the disk-space thread
    UWM_SET_LIST_FONT = WM_USER + 0x12,         // lParam: the window to give the list font
    UWM_TRASH_EMPTIED = WM_USER + 0x30,         // posted by the worker that empties the trash
};

// The frames of the analysis windows. They also take UWM_UPDATE_STATUS_PANES
// (from their lists) and UWM_SETTINGS_CHANGED (from the main frame, after the
// options changed) under the main frame's numbers.
enum : unsigned {
    UWM_FOCUS_LOWER_LIST = WM_USER + 0x01, // sent by the upper list of a two-pane window
};

// The capacity-estimate frame.
enum : unsigned {
    UWM_CLUSTER_SIZE_CHANGED = WM_USER + 0x01,
};

// The progress dialogs of a scan.
enum : unsigned {
    UWM_SCAN_ABORTED = WM_USER + 0x01, // posted by the controller thread
    UWM_SCAN_DONE = WM_USER + 0x02,    // posted by the controller thread; also to the unattended window
    UWM_SCAN_COUNTED =
        WM_USER + 0x03, // posted by the controller thread: the count pass ended, the scan starts
};

// Dialogs that wait for one worker (compare, find, update check, property
// history).
enum : unsigned {
    UWM_WORKER_DONE = WM_USER + 0x01,
    UWM_HISTORY_READY = WM_USER + 0x14, // wParam: 1 when the reading ran to its end
    UWM_HISTORY_ENTRY = WM_USER + 0x15, // posted by the history worker: entries are waiting
};

// The size-history chart of the property dialogs.
enum : unsigned {
    UWM_CHART_BAR_CLICKED = WM_USER + 0x01,
};

// The command-line wizard (numbers of our own: the pages talk to the sheet only).
enum : unsigned {
    UWM_WIZARD_TARGET_SET = WM_USER + 0x01,
    UWM_WIZARD_OUTPUT_CHANGED = WM_USER + 0x02,
};

// The unattended-run window: the notification-area icon's callback.
enum : unsigned {
    UWM_TRAY_NOTIFY = WM_USER + 100,
};

// The menu bar of every frame.
enum : unsigned {
    UWM_MENUBAR_OPEN_POPUP = 0x0B09,
};
