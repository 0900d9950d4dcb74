#pragma once
// A frame's placement as the settings keep it ([Window] Pos and its kin): the
// 44-byte placement record the settings files hold (length, flags, show
// command, minimised and maximised positions, normal rectangle; little-endian
// 32-bit values), so that one layout serves every frame and existing files read.
// Here the normal rectangle is the window's normal geometry (its client area
// in screen coordinates), which Qt restores the same way on every desktop.
#include <QByteArray>
#include <QRect>

class QWidget;

// Show commands of the record.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_RESTORE = 9,
};
constexpr int WPF_RESTORETOMAXIMIZED = 2;

struct CWindowPlacement {
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
    QRect normal; // empty: none recorded

    QByteArray ToBytes() const; // kPlacementSize bytes
    // False (and *out unchanged) for a record that is not 44 bytes long.
    static bool FromBytes(const QByteArray& bytes, CWindowPlacement* out);
};

// The record of window now.
CWindowPlacement GetWindowPlacement(const QWidget* window);
// Gives window the record's normal rectangle (when it has one; a rectangle
// that lies on no screen is moved onto the primary one) and returns the
// show command to show it with.
int SetWindowPlacement(QWidget* window, const CWindowPlacement& placement);
// Shows window as a show command says: maximised, minimised, or normally
// (SW_HIDE, which no placement of a visible window records, shows it too).
void ShowWindowCommand(QWidget* window, int showCmd);
