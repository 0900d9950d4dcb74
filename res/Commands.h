#pragma once
// What every frame shows for a command: its menu text, its toolbar button text
// (also the tool tip), its status-bar prompt and its icon resource. One row per
// command, the same in every frame; a menu may still give an item its own text
// (res/Menus.cpp), and the accelerators are per frame (res/Accelerators.cpp).
#include <QString>

struct CCommandRes {
    unsigned id;
    const char* text;   // the usual menu text, without the "\t" key hint (UTF-8)
    const char* button; // toolbar button text and tool tip
    const char* prompt; // status-bar prompt while the item is highlighted
    unsigned icon;      // icon resource id, 0 for none
};

// The row of a command id, nullptr when the command has none. Ids of the run-time
// ranges (external tools, drives, favourites, history) share one row per range.
const CCommandRes* FindCommandRes(unsigned id);
// Every row of the fixed commands, in id order; count in *count.
const CCommandRes* CommandResTable(int* count);

QString CommandText(unsigned id);
QString CommandButtonText(unsigned id);
QString CommandPrompt(unsigned id);
unsigned CommandIcon(unsigned id);

// Icon resources: the freedesktop theme name standing for an icon id, nullptr
// when the id is unknown. framework/CommandIcons.h adds a drawn fallback.
const char* IconThemeName(unsigned iconId);
