#pragma once
// Volumes: mount points of real file systems (the Linux stand-in for drives).
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct CVolume {
    QString mountPoint; // "/", "/home", "/media/usb" (mountinfo's escapes undone)
    std::string mountPointBytes;
    QString fsType; // "ext4", "btrfs", "nfs4", "fuse.sshfs", ...
    QString source; // "/dev/sda1", "server:/export", "//nas/share"
    uint32_t devMajor = 0, devMinor = 0;
    bool isNetwork = false; // nfs, nfs4, cifs, smb3, fuse.sshfs, a GVfs mount
};

// Mount points of real file systems from /proc/self/mountinfo, in its order;
// pseudo and snapshot file systems are left out, and a mount point mounted over
// several times is listed once (the topmost mount).
std::vector<CVolume> ListVolumes();

// The text of a small system file (/proc/self/mountinfo, /etc/fstab); empty
// when it cannot be read.
std::string ReadSystemFile(const std::string& path);

// The same from the text of a mountinfo file (the parser behind ListVolumes).
// The desktop's GVfs bridge (fuse.gvfsd-fuse, at $XDG_RUNTIME_DIR/gvfs) is
// no volume itself: each folder in it is one GVfs mount, listed as a network
// volume of that type with the folder's name as its source. Its names are
// read from the file system, nothing else.
std::vector<CVolume> ParseMountInfo(const std::string& text);

// One mountinfo line as it stands, nothing left out and nothing merged.
struct CMountInfoLine {
    uint32_t devMajor = 0, devMinor = 0;
    std::string mountPoint; // escapes undone
    std::string fsType;
    std::string source; // escapes undone
};
std::vector<CMountInfoLine> ParseMountInfoLines(const std::string& text);
// The type of the file system mounted from device major:minor according to
// /proc/self/mountinfo (the topmost such mount); empty when none is listed.
// Reads only the mount table, so it cannot block on a dead network mount.
std::string FileSystemTypeOfDevice(uint32_t devMajor, uint32_t devMinor);

// The volume that holds path (the longest listed mount point that is a prefix of
// it, by components). False when none (for example an empty list).
bool FindVolumeOf(const QString& path, CVolume& out);

// FindVolumeOf over a given list.
bool FindVolumeIn(const std::vector<CVolume>& volumes, const QString& path, CVolume& out);

// As df shows it: total = f_blocks, free = f_bavail (what an ordinary user can
// still fill; the blocks reserved for root are neither free nor used), used =
// f_blocks - f_bfree, each times f_frsize. So used + free is less than total
// on a volume with reserved blocks, and the usage rate is used / (used + free)
// (UsageRate), as df's Use%.
struct CVolumeSpace {
    uint64_t total = 0, free = 0, used = 0;
    uint32_t clusterSize = 0; // f_frsize
};
// used / (used + free), 0 when both are 0.
double UsageRate(uint64_t used, uint64_t free);
// The figures from statvfs's block counts (the arithmetic behind
// GetVolumeSpace): a reply whose counts make no sense (more free or available
// blocks than blocks) gives nothing free or used.
CVolumeSpace VolumeSpaceOf(uint64_t blocks, uint64_t bfree, uint64_t bavail, uint64_t frsize);
// statvfs of path; false (all zero) when it fails. May block on a dead network
// mount: callers on the UI thread run it through a worker with a time-out.
bool GetVolumeSpace(const QString& path, CVolumeSpace& out);

// Label of the volume: the name under /dev/disk/by-label that points to its
// source device; empty when none.
QString VolumeLabel(const CVolume& volume);
// The same over any folder laid out like /dev/disk/by-label (udev's \xNN escapes
// in the names undone); source is the mount source.
QString VolumeLabelIn(const std::string& byLabelFolder, const QString& source);

// Whether the file system keeps owners (every type but vfat, msdos, exfat, iso9660, udf).
bool FileSystemKeepsOwners(const QString& fsType);
bool IsNetworkFileSystemType(const QString& fsType);
// The server of a network mount's source ("nas:/export" -> "nas",
// "//nas/share" -> "nas", "user@host:/path" -> "host", a GVfs mount's
// "sftp:host=nas,user=bob" -> "nas"); empty otherwise.
QString ServerOfSource(const QString& fsType, const QString& source);

// Whether the fstab text lets users unmount what is mounted on mountPoint:
// the first entry for that mount point has the option "user" or "users".
bool FstabAllowsUserUnmount(const std::string& fstabText, const std::string& mountPoint);

// How 切断 takes a network volume away: a GVfs mount through GIO, a kernel
// mount that fstab lets users unmount with umount, anything else not at all.
enum class DisconnectMethod { Gvfs, Umount, None };
DisconnectMethod HowToDisconnect(const CVolume& volume, const std::string& fstabText);

} // namespace platform
