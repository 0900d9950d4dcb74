#pragma once
// The "analyse with Velmorak" entry of the desktop's file managers, for
// folders (a mount point is a folder too, so one entry serves drives and
// folders): three files written and removed together,
//   - a desktop entry $XDG_DATA_HOME/applications/velmorak-analyze.desktop
//     (MimeType=inode/directory: "Open with" in every freedesktop file manager),
//   - a KDE service menu $XDG_DATA_HOME/kio/servicemenus/velmorak-analyze.desktop
//     (Dolphin's context menu; executable, as Plasma requires),
//   - a Nautilus script $XDG_DATA_HOME/nautilus/scripts/<title> (GNOME Files'
//     Scripts menu; executable).
// $XDG_DATA_HOME defaults to ~/.local/share. Each file starts the executable
// with the chosen folder as its one argument, quoted so that any path works.
#include <QString>
#include <array>

namespace platform {

enum ShellEntryKind : int { SHELL_ENTRY_DESKTOP = 0, SHELL_ENTRY_KDE = 1, SHELL_ENTRY_NAUTILUS = 2 };
constexpr int kShellEntryCount = 3;

// Where the three files go for the current environment; title names the
// Nautilus script (the text its menu shows).
std::array<QString, kShellEntryCount> ShellEntryPaths(const QString& title);

// The text of each file for the executable exePath and the menu title.
QString DesktopEntryText(const QString& exePath, const QString& title);
QString KdeServiceMenuText(const QString& exePath, const QString& title);
QString NautilusScriptText(const QString& exePath);

// The Exec value that runs exePath with one argument (the field code %f),
// quoted and escaped as the Desktop Entry Specification asks.
QString DesktopExecValue(const QString& exePath);

// Writes all three files (folders made as needed). When one cannot be
// written, the ones written so far are removed again and false is returned.
bool AddShellEntries(const QString& exePath, const QString& title);

// Removes the three files, in the order above, each counted as removed,
// missing or failed.
struct CShellEntryRemoval {
    int removed = 0;
    int missing = 0;
    int failed = 0;
};
CShellEntryRemoval RemoveShellEntries(const QString& title);

// Whether each file is there.
std::array<bool, kShellEntryCount> FindShellEntries(const QString& title);

} // namespace platform
