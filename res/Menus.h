#pragma once
// Menu resources: trees of popups, commands and separators, kept as text in
// res/MenuData*.cpp and parsed once. framework/CommandRouter.h turns them into
// QMenus whose items are the frame's QActions.
#include <QString>
#include <QStringList>
#include <vector>

struct CMenuItemRes {
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    unsigned id = 0;                 // Command only
    QString text;                    // as shown: "&" marks the mnemonic, "\t" starts the key hint
    bool noIcon = false;             // Command only: this item shows no icon although its command has one
    std::vector<CMenuItemRes> items; // Popup only

    // The text without the key hint ("保存\tCtrl+S" -> "保存").
    QString Label() const;
    // The key hint after "\t", empty when there is none.
    QString KeyHint() const;
};

// The menu resource menuId: a popup whose items are the top-level entries (the
// menu bar's titles; for a context menu its one popup). nullptr when unknown.
const CMenuItemRes* LoadMenuRes(unsigned menuId);
// Every menu resource id, ascending.
std::vector<unsigned> MenuResIds();
// What the parser could not read ("menu 128 line 7: unknown command ID_FOO");
// empty when every menu is well formed.
QStringList MenuResErrors();

// Source of one menu resource, as registered by the data files:
//   POPUP title          a submenu; its items follow, indented two more blanks
//   SEPARATOR
//   ID_NAME text         a command by its name (res/CommandIds.h) or number;
//   ~ID_NAME text        the same without an icon
//   INSERT NAME          the lines of the shared fragment NAME, at this indentation
// Indentation is two blanks per level; "\t" in a text stands for the tab that
// separates the key hint.
struct CMenuSource {
    unsigned id;
    const char* text; // UTF-8
};
// The sources of the data files (res/MenuDataMain.cpp, res/MenuDataFrames.cpp).
std::vector<CMenuSource> MainMenuSources();
std::vector<CMenuSource> FrameMenuSources();

// Runs of items several menus share (res/MenuFragments.cpp), named for INSERT.
struct CMenuFragment {
    const char* name;
    const char* text; // UTF-8, its first level unindented
};
std::vector<CMenuFragment> MenuFragments();
