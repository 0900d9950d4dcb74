#pragma once
// Shared helpers that need the clipboard, widgets or the desktop (the path,
// volume and owner helpers are in model/globalhelper.h). UI thread only.
// Results are int 0/1 as the callers' BOOL; paths are QStrings in the lossless
// name encoding (platform/NameBytes.h).
#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QUrl>

class QHeaderView;
class QWidget;

// Sort arrow states as the list views keep them per column.
constexpr int HDF_SORTDOWN = 0x200;
constexpr int HDF_SORTUP = 0x400;

// Clipboard. 0 for an empty text or when there is no clipboard (no QGuiApplication).
int CopyTextToClipboard(const QString& text);
// One line goes alone; two or more are each followed by "\r\n" (the last too),
// as the Windows programs the users paste into expect. Each line as
// platform::DisplayName shows it, its tabs kept, so a name with a line break
// stays on its line. 0 for no lines.
int CopyLinesToClipboard(const QStringList& lines);

// Desktop. The file manager helpers return 0 (and start nothing) when path does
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

// Icons: indexes into CIconCache (framework/IconCache.h); the same icon always
// gives the same index. The closed and open icons of a folder; for a listed
// mount point ("/", "/media/usb") a drive icon (a network one for a network
// mount). Outputs may be null; both -1 first. 0 when no icon could be had.
int GetFolderIconIndexes(const QString& name, int* closedIndex, int* openIndex);
// The icon of a file name's type by its extension (from the last "."; the
// extension compares case-insensitively; no extension has an entry of its own).
int GetExtIconIndex(const QString& fileName);
// The desktop's name of a file name's (or a pattern's, "*.txt") type by its
// extension, from the MIME database in the desktop's language, as the file
// manager shows it; empty without an extension the database knows.
QString GetTypeName(const QString& fileName);
// The icon of a command line's program (its first argument, split as a shell
// would); -1 when the program is neither on disk nor on PATH.
int GetCommandIconIndex(const QString& commandLine);

// Runs the events that are waiting, so that a long job on the UI thread keeps
// the window alive. A quit requested meanwhile is left for the main loop.
void PumpMessages();
// Runs waiting events except user input (repaints, layout), so that a window
// redraws during a job without the user starting something else.
void PumpPaintMessages();

// Sort arrows of a list header. One section carries the arrow at a time.
// A click on section: when that section shows the arrow it flips; otherwise the
// arrow moves there, pointing down when downFirst, else up. Returns HDF_SORTDOWN
// or HDF_SORTUP, the new state of section: HDF_SORTUP (ascending) draws ▲,
// HDF_SORTDOWN (descending) ▼, so Qt's indicator holds the opposite order
// (Qt draws its ascending order pointing down). Call it from QHeaderView::sectionClicked
// (or directly).
// The state is kept on the header by these functions, not read from Qt's
// indicator: QHeaderView moves its own indicator on every click before it emits
// sectionClicked. So put an arrow programmatically (a sort restored from the
// settings) with SetHeaderSortArrow, not QHeaderView::setSortIndicator, and
// leave QTableView/QTreeView sorting off (the models sort themselves).
int ToggleHeaderSortArrow(QHeaderView* header, int section, int downFirst);
// Puts the arrow on section (flags HDF_SORTUP or HDF_SORTDOWN); section -1 or
// other flags: no arrow at all.
void SetHeaderSortArrow(QHeaderView* header, int section, int flags);
// HDF_SORTUP, HDF_SORTDOWN or 0: the arrow that section shows.
int GetHeaderSortArrow(QHeaderView* header, int section);

// Colours of one row of an owner-drawn list: the highlight while the list has
// the focus, the button face while it only keeps its selection, else the base.
struct CRowColors {
    QColor background;
    QColor text;
};
CRowColors ListRowColors(const QPalette& palette, bool selected, bool focused);
