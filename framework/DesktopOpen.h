#pragma once
// What the desktop opens for the program: the file manager on a folder (or
// with a file selected), a terminal in a folder, the browser on an address, a
// file's own application. UI thread only. Results are int 0/1 as the callers'
// BOOL; paths are QStrings in the lossless name encoding (platform/NameBytes.h).
#include <QString>
#include <QUrl>

class QWidget;

// The file manager helpers return 0 (and start nothing) when path does
// not exist, or without a QGuiApplication to open anything with; otherwise 1.
// tree is accepted for the callers' sake: a file manager window has no
// "with folder tree" switch to pass.
// What could not be started (no file manager, terminal or browser) each helper
// says itself, in a stop-icon box owned by owner (nullptr: the active window):
// the file manager may turn out missing only after the helper has returned.
// Opens the folder in the desktop's file manager (for a file: its folder).
int OpenExplorer(const QString& path, int tree, QWidget* owner = nullptr);
// Shows path selected in its folder: org.freedesktop.FileManager1.ShowItems over
// the session bus, without waiting; where no file manager answers it, the parent
// folder is opened instead.
int OpenExplorerSelect(const QString& path, int tree, QWidget* owner = nullptr);
// Starts $TERMINAL, else x-terminal-emulator, detached, in path when it is an
// existing folder (else in no particular folder). 0 when no terminal could be
// started.
int OpenCommandPrompt(const QString& path, QWidget* owner = nullptr);
// Opens an address in the desktop's browser; 0 when none could be started.
int OpenWebPage(const QUrl& url, QWidget* owner = nullptr);
// Opens the file path with the desktop's application for its type, as a
// double click in the file manager does; 0 when nothing could open it, which
// a stop-icon box says (a launcher that starts but then finds no application
// reports that itself, after this has returned).
int OpenWithDesktop(const QString& path, QWidget* owner = nullptr);
// file:// URL of path, built from its bytes so that a name that is not valid
// UTF-8 survives (percent-encoded), unlike QUrl::fromLocalFile of the QString.
QUrl LocalFileUrl(const QString& path);
