#include "platform/FileAttributes.h"

#include <sys/stat.h>

namespace platform {

uint32_t MapAttributes(uint32_t mode, const char* name, bool isMountPoint, bool compressed) {
    uint32_t attributes = 0;
    // A link's own mode is always 0777, so links never come out read-only.
    if ((mode & 0222) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (name && name[0] == '.')
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode))
        attributes |= FILE_ATTRIBUTE_SYSTEM;
    if (S_ISDIR(mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISLNK(mode) || isMountPoint)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (compressed)
        attributes |= FILE_ATTRIBUTE_COMPRESSED;
    // Windows reports NORMAL only for an entry that has no other bit.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

} // namespace platform
