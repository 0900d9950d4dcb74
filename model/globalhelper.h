#pragma once
// Free helpers that every subsystem calls: paths, volumes, owners, sizes.
// (The clipboard, desktop and icon helpers are in framework/Clipboard.h,
// framework/DesktopOpen.h and framework/FileIcons.h.)
// Paths are QStrings in the lossless name encoding (platform/NameBytes.h).
#include "res/StringTable.h"

#include <QString>
#include <cstdint>

// The program data folder, ending with "/": $VELMORAK_HOME when set, else the
// executable's folder when a Velmorak.ini stands there (portable use), else
// $XDG_CONFIG_HOME/velmorak (~/.config/velmorak). Created when missing.
// It keeps the settings file, favorite.dat, the log and the default history folder.
QString GetExeFolder();

// No prefix is needed here: the walk works relative to folder descriptors and
// long paths are opened component by component. Returns the path unchanged.
QString GetLongPathForm(const QString& path);
// Linux has no short or long name forms: both return the path unchanged.
QString GetLongPath(const QString& path);
QString GetShortPath(const QString& path);

// True for an existing folder that can be opened for listing (also a mount
// point such as "/" or "/media/usb", and a link to a folder); trailing "/" are
// ignored. An existing file gives false and *isFile = 1.
int FolderExists(const QString& path, int* isFile = nullptr);

// Volumes: a "drive" is the mount point of a real file system.
// True when path is a listed mount point whose file system answers.
int IsDriveReady(const QString& path);
// Space of the file system that holds path; all zero when it cannot be queried.
void GetDiskSpace(const QString& path, uint64_t* total, uint64_t* free, uint64_t* used);
// Whether the volume keeps owners (every file system but vfat, msdos, exfat,
// iso9660, udf): the owner step of the scan runs only where it does.
int IsNtfsVolume(const QString& path);
// The server of the network mount that holds path; empty for a local path.
QString GetServerName(const QString& path);
// The owner's user name (the decimal uid when the system has none); empty when
// the file cannot be stat'ed (then, with logging on, one line in the log).
// server is accepted for the callers' sake: names come from this system's
// user database, as a network mount presents them.
QString GetFileOwner(const QString& path, const QString& server);

// A byte count in its largest unit (SIZEUNIT_*), as the chart scales show it.
double GetSizeInLargestUnit(uint64_t bytes, int* unit);
