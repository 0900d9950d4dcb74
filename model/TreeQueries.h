#pragma once
// What the lists, the tree, tooltips, exports and dialogs ask of a node: paths
// and lookups, shares of a base, size, date and attribute texts, tooltips and
// the folder icon decision. Free functions named after the questions, taking
// the node first, so that the node classes stay as small as their layout
// comments promise. Nothing here changes the tree except the lazily computed
// folder icon indexes. Read the tree only while no scan is adding to it.
#include "Format.h"
#include "Units.h"

#include <QString>
#include <cstdint>
#include <vector>

class CItemFolder;
class CItemFile;
namespace platform {
struct CVolume;
}

// --- Paths and lookups ---

// The "drive" of the analysis: the mount point of the volume that holds the
// folder's full path ("/", "/home", "/media/usb"); empty when none is listed.
QString GetDriveName(const CItemFolder& folder);
// The same over a given list of volumes.
QString DriveNameIn(const std::vector<platform::CVolume>& volumes, const QString& path);

// The first folder of folder's subtree, depth first with folder itself first and
// the subfolders in m_Folders order, whose full path equals path exactly (Linux
// names: case-sensitive; a trailing "/" matches nothing but the root "/").
// Only the folders on the way to path are visited. Null when none.
CItemFolder* FindFolder(CItemFolder& folder, const QString& path);
// The first file named name (case-sensitive) in the folder FindFolder finds for
// folderPath; null when either is missing.
CItemFile* FindFile(CItemFolder& folder, const QString& folderPath, const QString& name);
// True while the folder still exists on disk and can be listed. (The wait
// cursor is the caller's: the model has no widgets.)
bool ExistsOnDisk(const CItemFolder& folder);
// The extension of the file's name from its last ".", dot included, upper-cased
// (".TXT", "archive.tar.gz": ".GZ"); empty without a ".", and when the last
// "." is the name's first character (a hidden file, ".bashrc") or its last.
QString GetExtension(const CItemFile& file);
QString FindExtension(const QString& name); // the same for any name

// --- Sums and shares ---

// Sums over the files directly in the folder.
uint64_t GetFilesSize(const CItemFolder& folder);
uint64_t GetFilesDiskSize(const CItemFolder& folder);

// The folder's size as a percentage of the base chosen by basis (PERDISP_*):
// the drive's total or used bytes, the top folder's size, or (every other
// value) the parent's size; the top folder, having no parent, is its own base.
// 0 when the base is 0.
double GetPercent(const CItemFolder& folder, int basis);
// The direct files' size as a share of the base; for PERDISP_FOLDER_SIZE and
// every other value the base is the folder's own size.
double GetFilesPercent(const CItemFolder& folder, int basis);
// The file's size as a share: drive and top-folder bases from its analysis,
// base for every other basis.
double GetPercent(const CItemFile& file, int basis, uint64_t base);
// "12.35 %" (always grouped).
QString GetPercentText(const CItemFolder& folder, int basis);
QString GetFilesPercentText(const CItemFolder& folder, int basis);
QString GetPercentText(const CItemFile& file, int basis, uint64_t base);

// --- Size texts (unit SIZEDISP_*, separators as FigureEnd) ---

QString GetSizeText(const CItemFolder& folder, int unit, int separators);
QString GetDiskSizeText(const CItemFolder& folder, int unit, int separators);

// --- Dates ---

QString GetLastWriteTimeText(const CItemFolder& folder);
QString GetCreationTimeText(const CItemFolder& folder);
QString GetLastAccessTimeText(const CItemFolder& folder);
QString GetLastWriteTimeText(const CItemFile& file);
QString GetCreationTimeText(const CItemFile& file);
QString GetLastAccessTimeText(const CItemFile& file);
// Period keys of the period window: the time stamp of kind (TIMEKIND_*) as
// "%Y/%m/%d", "%Y/%m" or "%Y" ("Invalid DateTime" for an invalid date, so that
// such files share one row); empty for any other kind.
QString GetDayText(const CItemFile& file, int kind);
QString GetMonthText(const CItemFile& file, int kind);
QString GetYearText(const CItemFile& file, int kind);

// --- Attributes ---

// "R", "H", "S", "A", "C" for the bits set, in this order ("RAC"); the link bit
// has no letter.
QString GetAttributeText(const CItemFile& file);
// The same letters at out (room for 8) for a writer of bytes; the end.
char* WriteAttributeText(char* out, const CItemFile& file);
// The changes from other to file: "+R-A", "+C"; "変化なし" when there are none.
QString GetAttributeDiffText(const CItemFile& file, const CItemFile& other);
// system 16 + read-only 8 + hidden 4 + compressed 2 + archive 1.
int GetAttributeSortKey(const CItemFile& file);

// --- Tooltips ---

QString GetToolTipText(const CItemFolder& folder, int unit, int separators);
// The row that stands for the files directly in the folder.
QString GetFilesToolTipText(const CItemFolder& folder, int unit, int separators);
QString GetToolTipText(const CItemFile& file, int unit, int separators);

// --- Folder icons ---

// The framework's lookup (GetFolderIconIndexes, framework/FileIcons.h):
// fills both indexes, -1 for one it could not get.
using FolderIconLookup = int (*)(const QString& name, int* closedIndex, int* openIndex);
// The name whose icons a folder shows: the top folder's own path, so that a
// mount point shows as a drive; empty (the standard folder icons) for every
// folder below it, mount points included, as folders inside a drive always have.
QString GetIconLookupName(const CItemFolder& folder);
// The closed and open icon indexes, looked up on the first call of either and
// kept in the node; a failed lookup is kept as -2 and never repeated (-2 draws
// no icon). UI thread only.
int GetIconIndex(CItemFolder& folder, FolderIconLookup lookup);
int GetOpenIconIndex(CItemFolder& folder, FolderIconLookup lookup);
