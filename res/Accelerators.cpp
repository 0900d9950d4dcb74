/*
 * Maps a frame's table id to a fixed list of command and key pairs. LoadAccelRes selects the list,
 * and several ids may share one. The lists are constants with static storage, so a returned span
 * stays valid for the whole run and needs no copy.
 */
#include "Accelerators.h"

#include "CommandIds.h"

#include <iterator>

namespace {

// The main window, in both of its menu modes. Tab and Shift+Tab cycle the
// focus through the address bar and the three panes.
constexpr CAccelRes kMainFrame[] = {
    {ID_FILE_OPEN, "Ctrl+O"},
    {ID_FILE_SAVE_RESULT, "Ctrl+S"},
    {ID_EDIT_COPY, "Ctrl+C"},
    {ID_EDIT_SELECT_ALL_ITEMS, "Ctrl+A"},
    {ID_EDIT_FIND, "Ctrl+F"},
    {ID_EDIT_DELETE, "Del"},
    {ID_EDIT_BOOKMARK_LIST, "Alt+F2"},
    {ID_EDIT_BOOKMARK_TOGGLE, "Ctrl+F2"},
    {ID_EDIT_BOOKMARK_NEXT, "F2"},
    {ID_EDIT_BOOKMARK_PREV, "Shift+F2"},
    {ID_EDIT_BOOKMARK_CLEAR, "Ctrl+Shift+F2"},
    {ID_VIEW_BACK, "Alt+Left"},
    {ID_VIEW_FORWARD, "Alt+Right"},
    {ID_VIEW_UP_FOLDER, "Backspace"},
    {ID_FOCUS_NEXT, "Tab"},
    {ID_FOCUS_PREV, "Shift+Tab"},
};

// Extension, period, file-ranking, folder-ranking and empty-folder windows.
constexpr CAccelRes kInfoFrame[] = {
    {ID_EDIT_COPY, "Ctrl+C"},
    {ID_EDIT_SELECT_ALL_ITEMS, "Ctrl+A"},
};

// The keys of kInfoFrame plus Ctrl+F.
constexpr CAccelRes kFindInfo[] = {
    {ID_EDIT_COPY, "Ctrl+C"},
    {ID_EDIT_SELECT_ALL_ITEMS, "Ctrl+A"},
    {ID_EDIT_FIND, "Ctrl+F"},
};

// Has the Tab pair like kMainFrame, as well as keys to exclude and include.
constexpr CAccelRes kCapacity[] = {
    {ID_EDIT_DELETE, "Del"},      {ID_EDIT_COPY, "Ctrl+C"}, {ID_EDIT_SELECT_ALL_ITEMS, "Ctrl+A"},
    {ID_FOCUS_PREV, "Shift+Tab"}, {ID_FOCUS_NEXT, "Tab"},   {ID_EDIT_EXCLUDE, "Ctrl+E"},
    {ID_EDIT_INCLUDE, "Ctrl+I"},
};

// Unlike kFindInfo, it binds no Ctrl+C.
constexpr CAccelRes kCompFindInfo[] = {
    {ID_EDIT_FIND, "Ctrl+F"},
    {ID_EDIT_SELECT_ALL_ITEMS, "Ctrl+A"},
};

} // namespace

// A new frame needs a case here, or it falls to the default and gets an empty span: no keys, and
// no error either.
std::span<const CAccelRes> LoadAccelRes(unsigned tableId) {
    switch (tableId) {
    case IDR_MAINFRAME:
    case IDR_MAINFRAME_COMPARE:
        return kMainFrame;
    case IDR_EXTINFO:
    case IDR_PERIODINFO:
    case IDR_RNKINFO:
    case IDR_DIRRNKINFO:
    case IDR_DIREMPTYINFO:
        return kInfoFrame;
    case IDR_FINDINFO:
        return kFindInfo;
    case IDR_CAPACITY:
        return kCapacity;
    case IDR_COMPFINDINFO:
        return kCompFindInfo;
    default:
        return {};
    }
}
