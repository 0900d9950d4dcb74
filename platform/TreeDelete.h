#pragma once
// Deleting a folder with everything below it, for good (the trash is
// Trash.h's MoveEntryToTrash). The walk works relative to open folder
// descriptors, so that a path swapped for a link while it runs cannot lead it
// astray:
// - a symbolic link, to a folder or anything else, is removed as a link and
//   never followed; so is the folder path itself when it names a link;
// - a mount point below the folder (another device, or a mount root on the same
//   device, as a bind mount is) is left standing with everything on it, and is
//   reported; a folder that is itself a mount point is not touched at all;
// - a folder that was replaced by another one while the walk ran (device and
//   inode differ from what the listing saw) is not entered.
// Everything else that can be removed is removed; what cannot stays, with the
// folders above it. No recursion and two descriptors open at most: a folder's
// subfolders are entered one after the other and left through "..", checked
// against the device and inode seen on the way down.
#include <cstdint>
#include <string>

namespace platform {

struct CTreeDeleteResult {
    // 0 when the folder is gone; else the errno of the first entry that could
    // not be removed or entered (EXDEV for a mount point that was left standing).
    int error = 0;
    // That entry's full path (the folder itself when it could not be opened).
    std::string failedPath;
    uint64_t removedFiles = 0;   // files, links and other non-folders removed
    uint64_t removedFolders = 0; // folders removed, the folder itself included
    bool Ok() const { return error == 0; }
};

// Removes path (trailing "/" ignored) and everything below it. A path that does
// not exist gives ENOENT; "/" and a path without a parent folder give EBUSY.
CTreeDeleteResult RemoveTree(const std::string& path);

// Removes the entry name of the folder open as parentFd, whatever it is: a
// file or a link (never followed) goes with unlinkat, a folder with
// everything below it by the rules above, a mount point (or a folder on
// another device than parentFd's) stays (EXDEV). path names the entry in the
// result's failedPath.
CTreeDeleteResult RemoveEntryAt(int parentFd, const std::string& name, const std::string& path);

} // namespace platform
