/*
 * Fixes the numbers of commands, of run-time command ranges and of menu resources at compile time.
 * Each named command stands once, as a row of VELMORAK_COMMAND_IDS, and the first enum expands
 * those rows into constants; another expansion of the same list can yield names, so that name and
 * number stay together. The run-time ranges work differently: there the id itself carries the
 * index of an entry. The IDR_ numbers are a separate set, used to pick a menu or a key table and
 * not to name a command.
 */
#pragma once
// Command ids (ID_...), shared by the menus, toolbars and accelerators of every
// frame, and the ids of the menu and accelerator resources (IDR_...).
//
// The numbers are fixed: the toolbar layouts in existing settings files name
// commands by them. The standard commands keep their conventional values
// (ID_APP_EXIT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR); a command that needs a
// new number takes one from the free block 33040..33099, which nothing else
// may use.
#include <string_view>

// One row per named command: X(name, number). The list doubles as the table of
// names that res/Menus.cpp resolves, so a menu can say ID_FILE_OPEN instead of
// 57601.
#define VELMORAK_COMMAND_IDS(X)                                                                              \
    X(ID_ADDRESS_GO, 313)                                                                                    \
    X(ID_VIEW_EXT_INFO, 32771)                                                                               \
    X(ID_HELP_HOMEPAGE, 32773)                                                                               \
    X(ID_HELP_CHECK_VERSION, 32775)                                                                          \
    X(ID_VIEW_UP_FOLDER, 32778)                                                                              \
    X(ID_VIEW_SIZE_UNIT, 32779)                                                                              \
    X(ID_VIEW_SIZE_AUTO, 32780)                                                                              \
    X(ID_VIEW_SIZE_BYTE, 32781)                                                                              \
    X(ID_VIEW_SIZE_KB, 32782)                                                                                \
    X(ID_VIEW_SIZE_MB, 32783)                                                                                \
    X(ID_VIEW_SIZE_GB, 32784)                                                                                \
    X(ID_VIEW_SIZE_TB, 32785)                                                                                \
    X(ID_TOOL_EXPLORER, 32798)                                                                               \
    X(ID_FILE_OPEN_RESULT, 32804)                                                                            \
    X(ID_ITEM_OPEN, 32806)                                                                                   \
    X(ID_FILE_REANALYZE, 32808)                                                                              \
    X(ID_FILE_PROPERTIES, 32812)                                                                             \
    X(ID_FILE_EXPORT_EXCEL, 32818)                                                                           \
    X(ID_DRIVE_DISCONNECT, 32820)                                                                            \
    X(ID_TOOL_OPTIONS, 32822)                                                                                \
    X(ID_EDIT_COPY_NAME, 32827)                                                                              \
    X(ID_EDIT_COPY_FULL_PATH, 32829)                                                                         \
    X(ID_EDIT_SELECT_ALL_ITEMS, 32839)                                                                       \
    X(ID_EDIT_DELETE, 32843)                                                                                 \
    X(ID_EXTTOOL_FILE_SETUP, 32851)                                                                          \
    X(ID_FILE_SUBFOLDERS, 32854)                                                                             \
    X(ID_VIEW_FILE_RANKING, 32859)                                                                           \
    X(ID_VIEW_FOLDER_COLUMNS, 32864)                                                                         \
    X(ID_VIEW_FILE_COLUMNS, 32866)                                                                           \
    X(ID_HEADER_COLUMNS, 32868)                                                                              \
    X(ID_ITEM_SHOW_IN_MAIN, 32870)                                                                           \
    X(ID_EDIT_FIND, 32874)                                                                                   \
    X(ID_FILE_SAVE_RESULT, 32883)                                                                            \
    X(ID_TOOL_CUSTOMIZE_TOOLBAR, 32887)                                                                      \
    X(ID_FILE_COMPARE, 32894)                                                                                \
    X(ID_FILE_COMPARE_EXIT, 32896)                                                                           \
    X(ID_DRIVE_LIST_REFRESH, 32898)                                                                          \
    X(ID_FILE_COMMAND_LINE, 32900)                                                                           \
    X(ID_EDIT_BOOKMARK_LIST, 32903)                                                                          \
    X(ID_EDIT_BOOKMARK_TOGGLE, 32905)                                                                        \
    X(ID_EDIT_BOOKMARK_NEXT, 32907)                                                                          \
    X(ID_EDIT_BOOKMARK_PREV, 32909)                                                                          \
    X(ID_EDIT_BOOKMARK_CLEAR, 32911)                                                                         \
    X(ID_VIEW_ADDRESS_BAR, 32923)                                                                            \
    X(ID_FOCUS_NEXT, 32926)                                                                                  \
    X(ID_FOCUS_PREV, 32928)                                                                                  \
    X(ID_VIEW_EXPAND_ALL, 32933)                                                                             \
    X(ID_VIEW_COLLAPSE_ALL, 32934)                                                                           \
    X(ID_FILE_EXPORT_TEXT, 32937)                                                                            \
    X(ID_VIEW_PERIOD_INFO, 32939)                                                                            \
    X(ID_FILE_PERIOD_DAY, 32942)                                                                             \
    X(ID_FILE_PERIOD_MONTH, 32943)                                                                           \
    X(ID_FILE_PERIOD_YEAR, 32944)                                                                            \
    X(ID_EXTTOOL_FOLDER_SETUP, 32952)                                                                        \
    X(ID_FILE_PERIOD_MODIFIED, 32955)                                                                        \
    X(ID_FILE_PERIOD_CREATED, 32957)                                                                         \
    X(ID_FILE_PERIOD_ACCESSED, 32959)                                                                        \
    X(ID_VIEW_FORWARD, 32960)                                                                                \
    X(ID_VIEW_BACK, 32961)                                                                                   \
    X(ID_CAPACITY_SAVE_PATTERN, 32962)                                                                       \
    X(ID_CAPACITY_DELETE_PATTERN, 32963)                                                                     \
    X(ID_TOOL_EXPLORER_SOURCE, 32965)                                                                        \
    X(ID_TOOL_EXPLORER_TARGET, 32968)                                                                        \
    X(ID_EDIT_COPY_FULL_PATH_SOURCE, 32975)                                                                  \
    X(ID_EDIT_COPY_FULL_PATH_TARGET, 32976)                                                                  \
    X(ID_VIEW_DIFFERENCE, 32987)                                                                             \
    X(ID_FAVORITE_ADD, 32989)                                                                                \
    X(ID_FAVORITE_MANAGE, 32991)                                                                             \
    X(ID_FAVORITE_GROUP_ADD, 32994)                                                                          \
    X(ID_FAVORITE_GROUP_RENAME, 32995)                                                                       \
    X(ID_FAVORITE_GROUP_DELETE, 32996)                                                                       \
    X(ID_TRAY_SHOW, 32997)                                                                                   \
    X(ID_TOOL_COMMAND_PROMPT, 32998)                                                                         \
    X(ID_TOOL_COMMAND_PROMPT_SOURCE, 32999)                                                                  \
    X(ID_TOOL_COMMAND_PROMPT_TARGET, 33000)                                                                  \
    X(ID_VIEW_FOLDER_RANKING, 33001)                                                                         \
    X(ID_TOOL_EMPTY_RECYCLE_BIN, 33002)                                                                      \
    X(ID_TOOL_OPEN_RECYCLE_BIN, 33003)                                                                       \
    X(ID_FILE_SAVE_COMPARE_RESULT, 33004)                                                                    \
    X(ID_FILE_OPEN_COMPARE_RESULT, 33005)                                                                    \
    X(ID_VIEW_GRAPH_DRIVE_CAPACITY, 33010)                                                                   \
    X(ID_VIEW_GRAPH_DRIVE_USED, 33011)                                                                       \
    X(ID_VIEW_GRAPH_ANALYZED_SIZE, 33012)                                                                    \
    X(ID_VIEW_GRAPH_FOLDER_SIZE, 33013)                                                                      \
    X(ID_VIEW_GRAPH_BASE, 33014)                                                                             \
    X(ID_VIEW_INFO_BAR, 33015)                                                                               \
    X(ID_FILE_SHELL_MENU_ADD, 33016)                                                                         \
    X(ID_FILE_SHELL_MENU_REMOVE, 33017)                                                                      \
    X(ID_VIEW_EXT_COLUMNS, 33018)                                                                            \
    X(ID_VIEW_PERIOD_COLUMNS, 33019)                                                                         \
    X(ID_TOOL_CAPACITY, 33020)                                                                               \
    X(ID_TOOL_ADD_TO_CAPACITY, 33023)                                                                        \
    X(ID_VIEW_TOPMOST, 33027)                                                                                \
    X(ID_EDIT_EXCLUDE, 33031)                                                                                \
    X(ID_EDIT_INCLUDE, 33032)                                                                                \
    X(ID_VIEW_EMPTY_FOLDERS, 33036)                                                                          \
    X(ID_FILE_OPEN, 57601)                                                                                   \
    X(ID_EDIT_COPY, 57634)                                                                                   \
    X(ID_APP_ABOUT, 57664)                                                                                   \
    X(ID_APP_EXIT, 57665)                                                                                    \
    X(ID_VIEW_TOOLBAR, 59392)                                                                                \
    X(ID_VIEW_STATUS_BAR, 59393)

// A new row in the list is all a new constant needs: X(ID_FILE_OPEN, 57601) turns into
// ID_FILE_OPEN = 57601. The compiler rejects a name used twice but accepts two names with one
// number, so check that a number is unused before adding it. The enum is unscoped, so its
// constants convert to the plain unsigned that CAccelRes and CommandIdName take.
enum : unsigned {
// Exists just for the expansion on the next line and is undefined after it, so the helper's name
// doesn't leak into files that include this header. The comma it leaves after the last row is
// allowed in an enum.
#define VELMORAK_COMMAND_ENUM(name, value) name = value,
    // The helper is handed over by name, without arguments; the list then applies it to each of
    // its rows.
    VELMORAK_COMMAND_IDS(VELMORAK_COMMAND_ENUM)
#undef VELMORAK_COMMAND_ENUM
};

// Ranges of commands made at run time, one id per entry.
enum : unsigned {
    // FIRST and LAST both belong to a range, so a test for it needs >= and <=. The named commands
    // jump from 313 to 32771, which leaves the numbers of all these ranges clear of them.
    ID_EXTTOOL_FIRST = 3000, // external tools of a context menu, tool i = id - 3000
    // Room for 3019 - 3000 + 1 = 20 tools, with indexes 0 to 19. A tool with index 20 would get
    // 3020, which is outside the range and would not be recognised as a tool.
    ID_EXTTOOL_LAST = 3019,
    // The id stands for a place in the list and not for a particular mount point, so it has a
    // meaning only together with the list the menu was built from.
    ID_DRIVE_FIRST = 4000, // the drive menu: one id per listed mount point
    // Leaves 26 ids. Code that fills the menu has to stop there, as 4026 is no longer in the
    // range.
    ID_DRIVE_LAST = 4025,
    // Counts from zero: 5000 is entry 0 of the group. The same id means another favourite once the
    // current group changes.
    ID_FAVORITE_FIRST = 5000, // favourites of the current group, entry n = id - 5000
    // The last of 1000 ids, for entry 999.
    ID_FAVORITE_LAST = 5999,
    // Counts from one, unlike the tools and favourites: 6000 - 5999 is 1 step back and 6001 is 2
    // steps. Zero steps would be the present place, which needs no id.
    ID_HISTORY_BACK_FIRST = 6000, // back-history popup: id - 5999 steps back
    // 6999 - 5999 gives 1000 steps, the furthest the popup can reach. The forward range begins at
    // the very next number, so this one cannot be extended upwards.
    ID_HISTORY_BACK_LAST = 6999,
    // Counts from one as well, with an offset of its own: 7000 - 6999 is 1 step forward. Using the
    // offset of the back range here would give 1001.
    ID_HISTORY_FORWARD_FIRST = 7000, // forward-history popup: id - 6999 steps forward
    // The last id is 1000 steps forward, the same reach as for going back.
    ID_HISTORY_FORWARD_LAST = 7999,
    // The free block for new commands; see the note at the top.
    ID_PORT_FIRST = 33040,
    // The block holds 33099 - 33040 + 1 = 60 numbers. These two constants mark its ends and are
    // not commands. The nearest rows of the list are 33036 below it and 57601 above it, so no
    // named command lies inside. One that takes a number from here still needs a row in the list
    // to get its constant.
    ID_PORT_LAST = 33099,
};

// Menu resources, and the accelerator tables of the same number.
enum : unsigned {
    // LoadAccelRes gives this id and IDR_MAINFRAME_COMPARE the same keys. Resource and command ids
    // both end up as plain unsigned values, so the compiler does not notice when one is passed in
    // place of the other.
    IDR_MAINFRAME = 128,
    // One of five ids that share the short key table with copy and select all; the others are
    // IDR_PERIODINFO, IDR_RNKINFO, IDR_DIRRNKINFO and IDR_DIREMPTYINFO. A key added to that table
    // therefore appears in all five windows.
    IDR_EXTINFO = 140,
    // Has a key table of its own, with find and select all but no key for copy.
    IDR_COMPFINDINFO = 151,
    // The IDR_POPUP_ ids name menus alone: LoadAccelRes has no case for them and returns an empty
    // table.
    IDR_POPUP_TREE = 153, // folder tree context menu
    IDR_PERIODINFO = 155,
    IDR_POPUP_SIZE_UNIT = 157,
    IDR_POPUP_DIR = 162,          // folder list context menu
    IDR_POPUP_FILE = 163,         // file list context menu
    IDR_POPUP_DRIVE_SELECT = 164, // drive list of the drive-selection dialog
    // Selects the shared table of the analysis windows, while the menu for its file rows has the
    // separate id IDR_POPUP_RANK.
    IDR_RNKINFO = 165,
    IDR_POPUP_RANK = 166,   // file rows of the analysis windows
    IDR_POPUP_HEADER = 183, // list header context menu
    // Its key table adds find to the copy and select all of the other information windows, so it
    // cannot share theirs.
    IDR_FINDINFO = 186,
    IDR_POPUP_FIND = 187, // find results context menu
    // Not to be mixed up with IDR_POPUP_DRIVE_SELECT, 164, which belongs to the drive-selection
    // dialog.
    IDR_POPUP_DRIVE_LIST = 191,
    // The compare view has four context menus of its own, 192 to 195, beside the ordinary ones for
    // folders (162), files (163), tree (153) and find results (187). A change to an ordinary menu
    // that should show in compare mode as well has to be made under both ids.
    IDR_POPUP_COMP_DIR = 192,  // compare folder list context menu
    IDR_POPUP_COMP_FILE = 193, // compare file list context menu
    IDR_POPUP_COMP_TREE = 194, // compare folder tree context menu
    IDR_POPUP_COMP_FIND = 195, // compare-find results context menu
    // A second id for the main window, which lets its menu differ in compare mode. The keys don't
    // differ, as both ids lead to kMainFrame.
    IDR_MAINFRAME_COMPARE = 196,
    IDR_POPUP_FAV_GROUP = 329, // favourites-group menu of the favourites organiser
    IDR_POPUP_TRAY = 331,
    // Folder ranking has an id apart from the file ranking's IDR_RNKINFO, yet both get the same
    // keys.
    IDR_DIRRNKINFO = 332,
    IDR_POPUP_DIRRNK = 333, // ranked folders context menu
    IDR_POPUP_GRAPH_BASE = 341,
    IDR_CAPACITY = 344,
    IDR_POPUP_CAPACITY = 345, // capacity-estimate list context menu
    // A further window of this kind needs an unused number here and a case in LoadAccelRes; with
    // the number alone it would have no keys.
    IDR_DIREMPTYINFO = 426,
    IDR_POPUP_DIREMPTY = 427, // empty folders context menu
};

// The name of a command id ("ID_FILE_OPEN"); nullptr for an id without one.
const char* CommandIdName(unsigned id);
// The id of a command name; 0 when there is no such name.
unsigned CommandIdFromName(std::string_view name);
