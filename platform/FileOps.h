#pragma once
// Operations on one path that the tree and the helpers need: times, owner,
// existence, delete and trash. Full paths of any length work (they are opened
// component by component when longer than PATH_MAX).
#include "DirectoryListing.h"

#include <cstdint>
#include <string>

namespace platform {

// statx of the path; followLink decides for a final symbolic link.
// Returns 0 or an errno value.
int StatTimes(const std::string& path, bool followLink, CFileTime& lastWrite, CFileTime& creation,
              CFileTime& lastAccess);
int StatOwner(const std::string& path, uint32_t& uid); // the entry itself, not followed

enum class PathKind { Missing, Folder, File, Other }; // Other: exists, but cannot be stat'ed
// What the path names, following links (a link to a folder is a Folder).
PathKind KindOfPath(const std::string& path);
// Whether path names something, without following a final link (a dangling link exists).
bool PathEntryExists(const std::string& path);

// Removes a file (or a link: never followed) relative to its parent folder;
// 0, or an errno value. Never removes a folder.
int RemoveFile(const std::string& path);
// Moves path to the freedesktop Trash; false when no trash could be had
// (nothing is deleted for good in that case).
bool MoveToTrash(const std::string& path);

} // namespace platform
