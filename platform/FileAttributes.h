#pragma once
// Windows-style attribute bits of a listing entry, as the tree and the scan expect
// them, and how a Linux entry maps to them.
#include <cstdint>

namespace platform {

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x1;       // no write bit for anyone
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x2;         // name starts with "."
constexpr uint32_t FILE_ATTRIBUTE_SYSTEM = 0x4;         // FIFO, socket or device
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;     // a folder, or a link to one
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;       // never set here
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400; // symbolic link, or mount point
constexpr uint32_t FILE_ATTRIBUTE_COMPRESSED = 0x800;    // STATX_ATTR_COMPRESSED

// mode: st_mode of the entry itself (not followed); name: the entry's name;
// isMountPoint: a folder on another device than its parent; compressed: statx said so.
uint32_t MapAttributes(uint32_t mode, const char* name, bool isMountPoint, bool compressed);

} // namespace platform
