#pragma once
// The nine toolbars as data: for each kind the commands it offers (its
// command table: position i is the image and the string index of that
// command), the order in which the customise dialog lists them, and its
// default arrangement. Which commands drop down a menu is the same on every
// toolbar except that the drive-analysis button drops down only on the main
// one. framework/ToolBarBase.h builds the toolbars from these rows.
#include <span>

// The toolbars, in the order of the settings file's [ToolBar] section.
enum class ToolBarKind : int { Main, Ext, Period, Rnk, DirRnk, DirEmpty, Find, CompFind, Capacity };
constexpr int kToolBarKindCount = 9;

struct CToolBarRes {
    ToolBarKind kind;
    const char* name;                   // the [ToolBar] key prefix ("Main" -> MainCount, MainData)
    std::span<const unsigned> table;    // the command table, in image and string order
    std::span<const unsigned> dialog;   // the available buttons in the customise dialog's order
    std::span<const unsigned> defaults; // the default arrangement; 0 stands for a separator
};

// The row of a kind; every kind has one.
const CToolBarRes& ToolBarRes(ToolBarKind kind);
// Whether command id is a drop-down button on a toolbar of kind.
bool IsToolBarDropDown(ToolBarKind kind, unsigned id);
