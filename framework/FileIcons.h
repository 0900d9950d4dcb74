#pragma once
// The icons of folders, drives, file types and programs as the tree and the
// lists show them, and the desktop's names of file types. UI thread only.
#include <QString>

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
