/*
 * Holds a row for each kind of toolbar, with its name and three lists of command ids, and answers
 * two questions about toolbars. ToolBarRes picks a row by the numeric value of the kind, while
 * IsToolBarDropDown decides from kind and id alone, without looking into the lists. The first two
 * lists of a row are the same array except for the main toolbar, whose second list has an order of
 * its own. The lists are constants, so the two functions can be called in any order.
 */
#include "ToolBars.h"

#include "CommandIds.h"

#include <array>
#include <iterator>

namespace {

// An id added here also needs a place in kMainDialog and a higher count in the static_assert
// below.
constexpr unsigned kMainTable[] = {
    ID_FILE_OPEN,
    ID_FILE_REANALYZE,
    ID_FILE_PROPERTIES,
    ID_FILE_EXPORT_EXCEL,
    ID_FILE_EXPORT_TEXT,
    ID_FILE_OPEN_RESULT,
    ID_FILE_SAVE_RESULT,
    ID_FILE_COMPARE,
    ID_FILE_OPEN_COMPARE_RESULT,
    ID_FILE_SAVE_COMPARE_RESULT,
    ID_FILE_COMPARE_EXIT,
    ID_FILE_COMMAND_LINE,
    ID_EDIT_FIND,
    ID_EDIT_BOOKMARK_LIST,
    ID_EDIT_BOOKMARK_TOGGLE,
    ID_EDIT_BOOKMARK_NEXT,
    ID_EDIT_BOOKMARK_PREV,
    ID_EDIT_BOOKMARK_CLEAR,
    ID_EDIT_COPY_NAME,
    ID_EDIT_COPY_FULL_PATH,
    ID_EDIT_COPY,
    ID_EDIT_DELETE,
    ID_EDIT_SELECT_ALL_ITEMS,
    ID_VIEW_EXT_INFO,
    ID_VIEW_PERIOD_INFO,
    ID_VIEW_FILE_RANKING,
    ID_VIEW_FOLDER_RANKING,
    ID_VIEW_EMPTY_FOLDERS,
    ID_VIEW_UP_FOLDER,
    ID_VIEW_EXPAND_ALL,
    ID_VIEW_COLLAPSE_ALL,
    ID_VIEW_SIZE_UNIT,
    ID_VIEW_GRAPH_BASE,
    ID_TOOL_CAPACITY,
    ID_TOOL_EXPLORER,
    ID_TOOL_COMMAND_PROMPT,
    ID_TOOL_EMPTY_RECYCLE_BIN,
    ID_TOOL_OPEN_RECYCLE_BIN,
    ID_TOOL_OPTIONS,
    ID_FAVORITE_ADD,
    ID_FAVORITE_MANAGE,
    ID_HELP_HOMEPAGE,
    ID_APP_ABOUT,
    ID_HELP_CHECK_VERSION,
};

// The table's order with the analysis windows moved up behind the
// command-line wizard.
constexpr unsigned kMainDialog[] = {
    ID_FILE_OPEN,
    ID_FILE_REANALYZE,
    ID_FILE_PROPERTIES,
    ID_FILE_EXPORT_EXCEL,
    ID_FILE_EXPORT_TEXT,
    ID_FILE_OPEN_RESULT,
    ID_FILE_SAVE_RESULT,
    ID_FILE_COMPARE,
    ID_FILE_OPEN_COMPARE_RESULT,
    ID_FILE_SAVE_COMPARE_RESULT,
    ID_FILE_COMPARE_EXIT,
    ID_FILE_COMMAND_LINE,
    ID_VIEW_EXT_INFO,
    ID_VIEW_PERIOD_INFO,
    ID_VIEW_FILE_RANKING,
    ID_VIEW_FOLDER_RANKING,
    ID_VIEW_EMPTY_FOLDERS,
    ID_EDIT_FIND,
    ID_EDIT_BOOKMARK_LIST,
    ID_EDIT_BOOKMARK_TOGGLE,
    ID_EDIT_BOOKMARK_NEXT,
    ID_EDIT_BOOKMARK_PREV,
    ID_EDIT_BOOKMARK_CLEAR,
    ID_EDIT_COPY_NAME,
    ID_EDIT_COPY_FULL_PATH,
    ID_EDIT_COPY,
    ID_EDIT_DELETE,
    ID_EDIT_SELECT_ALL_ITEMS,
    ID_VIEW_UP_FOLDER,
    ID_VIEW_EXPAND_ALL,
    ID_VIEW_COLLAPSE_ALL,
    ID_VIEW_SIZE_UNIT,
    ID_VIEW_GRAPH_BASE,
    ID_TOOL_CAPACITY,
    ID_TOOL_EXPLORER,
    ID_TOOL_COMMAND_PROMPT,
    ID_TOOL_EMPTY_RECYCLE_BIN,
    ID_TOOL_OPEN_RECYCLE_BIN,
    ID_TOOL_OPTIONS,
    ID_FAVORITE_ADD,
    ID_FAVORITE_MANAGE,
    ID_HELP_HOMEPAGE,
    ID_APP_ABOUT,
    ID_HELP_CHECK_VERSION,
};

// Sixteen command ids and four zeros make up the 20 entries that the static_assert below expects.
// Each id here also stands in kMainTable; keep it so when adding one.
constexpr unsigned kMainDefaults[] = {
    ID_FILE_OPEN,
    ID_FILE_OPEN_RESULT,
    ID_FILE_SAVE_RESULT,
    ID_FILE_COMPARE,
    ID_FILE_COMPARE_EXIT,
    ID_FILE_EXPORT_EXCEL,
    0,
    ID_EDIT_FIND,
    0,
    ID_VIEW_EXT_INFO,
    ID_VIEW_PERIOD_INFO,
    ID_VIEW_FILE_RANKING,
    ID_VIEW_FOLDER_RANKING,
    ID_VIEW_UP_FOLDER,
    ID_VIEW_SIZE_UNIT,
    ID_VIEW_GRAPH_BASE,
    0,
    ID_TOOL_OPTIONS,
    0,
    ID_APP_ABOUT,
};

// The defaults of this window are kSubfoldersDefaults, so the ids named there have to stay in this
// table and in kRnkTable.
constexpr unsigned kExtTable[] = {ID_FILE_SUBFOLDERS, ID_FILE_EXPORT_EXCEL,     ID_FILE_EXPORT_TEXT,
                                  ID_EDIT_COPY,       ID_EDIT_SELECT_ALL_ITEMS, ID_VIEW_SIZE_UNIT};

// The six commands of kExtTable plus three period lengths and three kinds of file date, 12 in all.
constexpr unsigned kPeriodTable[] = {
    ID_FILE_SUBFOLDERS,      ID_FILE_PERIOD_DAY,     ID_FILE_PERIOD_MONTH,     ID_FILE_PERIOD_YEAR,
    ID_FILE_PERIOD_MODIFIED, ID_FILE_PERIOD_CREATED, ID_FILE_PERIOD_ACCESSED,  ID_FILE_EXPORT_EXCEL,
    ID_FILE_EXPORT_TEXT,     ID_EDIT_COPY,           ID_EDIT_SELECT_ALL_ITEMS, ID_VIEW_SIZE_UNIT,
};
// Nine of the 12 commands and four zeros; text export, copy and select-all are left out.
constexpr unsigned kPeriodDefaults[] = {
    ID_FILE_SUBFOLDERS,      0, ID_FILE_PERIOD_DAY,      ID_FILE_PERIOD_MONTH,
    ID_FILE_PERIOD_YEAR,     0, ID_FILE_PERIOD_MODIFIED, ID_FILE_PERIOD_CREATED,
    ID_FILE_PERIOD_ACCESSED, 0, ID_FILE_EXPORT_EXCEL,    0,
    ID_VIEW_SIZE_UNIT,
};

// The six commands of kExtTable plus the two that copy a name or a full path.
constexpr unsigned kRnkTable[] = {ID_FILE_SUBFOLDERS,       ID_FILE_EXPORT_EXCEL,   ID_FILE_EXPORT_TEXT,
                                  ID_EDIT_COPY_NAME,        ID_EDIT_COPY_FULL_PATH, ID_EDIT_COPY,
                                  ID_EDIT_SELECT_ALL_ITEMS, ID_VIEW_SIZE_UNIT};

// The extension and file-ranking windows share one default arrangement.
constexpr unsigned kSubfoldersDefaults[] = {ID_FILE_SUBFOLDERS, ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT};

// kRnkTable without ID_FILE_SUBFOLDERS, which is why this window has its own defaults instead of
// kSubfoldersDefaults.
constexpr unsigned kDirRnkTable[] = {ID_FILE_EXPORT_EXCEL,   ID_FILE_EXPORT_TEXT, ID_EDIT_COPY_NAME,
                                     ID_EDIT_COPY_FULL_PATH, ID_EDIT_COPY,        ID_EDIT_SELECT_ALL_ITEMS,
                                     ID_VIEW_SIZE_UNIT};
constexpr unsigned kDirRnkDefaults[] = {ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT};

// kDirRnkTable without the size unit, so its defaults come down to a single button.
constexpr unsigned kDirEmptyTable[] = {ID_FILE_EXPORT_EXCEL,   ID_FILE_EXPORT_TEXT, ID_EDIT_COPY_NAME,
                                       ID_EDIT_COPY_FULL_PATH, ID_EDIT_COPY,        ID_EDIT_SELECT_ALL_ITEMS};
constexpr unsigned kDirEmptyDefaults[] = {ID_FILE_EXPORT_EXCEL};

// The find and compare-find windows offer the same buttons in the same
// arrangement; each keeps its own layout.
constexpr unsigned kFindTable[] = {
    ID_EDIT_FIND,           ID_FILE_EXPORT_EXCEL, ID_FILE_EXPORT_TEXT,      ID_EDIT_COPY_NAME,
    ID_EDIT_COPY_FULL_PATH, ID_EDIT_COPY,         ID_EDIT_SELECT_ALL_ITEMS, ID_VIEW_SIZE_UNIT};
// The Find and CompFind rows both use this array, so a change here reaches both windows.
constexpr unsigned kFindDefaults[] = {ID_EDIT_FIND, 0, ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT};

// The only table with the include, exclude and topmost commands; ID_EDIT_DELETE is otherwise found
// only in the main toolbar's lists.
constexpr unsigned kCapacityTable[] = {ID_FILE_EXPORT_EXCEL,   ID_FILE_EXPORT_TEXT, ID_EDIT_COPY_NAME,
                                       ID_EDIT_COPY_FULL_PATH, ID_EDIT_COPY,        ID_EDIT_DELETE,
                                       ID_EDIT_INCLUDE,        ID_EDIT_EXCLUDE,     ID_EDIT_SELECT_ALL_ITEMS,
                                       ID_VIEW_SIZE_UNIT,      ID_VIEW_TOPMOST};
constexpr unsigned kCapacityDefaults[] = {ID_FILE_EXPORT_EXCEL, 0, ID_VIEW_SIZE_UNIT, ID_VIEW_TOPMOST};

// Compares counts only: lists with different ids still pass while both have 44 entries, so an id
// replaced in one must be replaced in the other by hand.
static_assert(std::size(kMainTable) == 44 && std::size(kMainDialog) == 44,
              "the main toolbar offers 44 buttons");
static_assert(std::size(kMainDefaults) == 20);

// The rows must follow the numeric order of ToolBarKind, because ToolBarRes uses the kind as the
// index and does not compare it with the kind stored in the row. A row in the wrong place would
// give a window another window's buttons.
const std::array<CToolBarRes, kToolBarKindCount> kToolBars = {{
    {ToolBarKind::Main, "Main", kMainTable, kMainDialog, kMainDefaults},
    {ToolBarKind::Ext, "Ext", kExtTable, kExtTable, kSubfoldersDefaults},
    {ToolBarKind::Period, "Period", kPeriodTable, kPeriodTable, kPeriodDefaults},
    {ToolBarKind::Rnk, "Rnk", kRnkTable, kRnkTable, kSubfoldersDefaults},
    {ToolBarKind::DirRnk, "DirRnk", kDirRnkTable, kDirRnkTable, kDirRnkDefaults},
    {ToolBarKind::DirEmpty, "DirEmpty", kDirEmptyTable, kDirEmptyTable, kDirEmptyDefaults},
    {ToolBarKind::Find, "Find", kFindTable, kFindTable, kFindDefaults},
    {ToolBarKind::CompFind, "CompFind", kFindTable, kFindTable, kFindDefaults},
    {ToolBarKind::Capacity, "Capacity", kCapacityTable, kCapacityTable, kCapacityDefaults},
}};

} // namespace

// The reference leads into kToolBars, which lives as long as the program, so callers may keep it.
const CToolBarRes& ToolBarRes(ToolBarKind kind) {
    const int i = static_cast<int>(kind);
    // The range is tested on the signed value, before the cast would turn a negative one into a
    // huge index. Anything out of range gets row 0, the main toolbar.
    return kToolBars[i >= 0 && i < kToolBarKindCount ? size_t(i) : 0];
}

// Does not check that the toolbar offers the button: Capacity with ID_VIEW_GRAPH_BASE gives true
// although kCapacityTable lacks that id.
bool IsToolBarDropDown(ToolBarKind kind, unsigned id) {
    // The drive list belongs to the main toolbar, so the same id on another kind is a plain
    // button.
    if (id == ID_FILE_OPEN)
        return kind == ToolBarKind::Main;
    return id == ID_VIEW_SIZE_UNIT || id == ID_VIEW_GRAPH_BASE;
}
