/*
 * Checks how mount tables, volume space, disk labels, server names and fstab entries are read,
 * mostly by comparing the results for fixed text or a temporary folder with a table. One mount
 * table, kMountInfo, goes through both parsers: one keeps every well-formed line, the other only
 * what counts as a volume. Volumes made this way or by hand are then searched for the one holding
 * a path, and their type and source, together with fstab text, give the server and the way to
 * disconnect. A few checks ask the running machine instead and compare with stat and statvfs. The
 * tests share only constant data, so their order does not matter.
 */
#include "platform/DirectoryListing.h"
#include "platform/Volumes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace platform;

namespace {

// A machine with the usual kernel mounts, a desktop's helper mounts, snaps,
// container layers, network shares, an automount with its NFS mount on top, a
// stick mounted over another, escaped names and a few broken lines.
const char kMountInfo[] =
    "22 28 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "23 28 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:2 - sysfs sysfs rw\n"
    "24 28 0:5 / /dev rw,nosuid,relatime shared:3 - devtmpfs udev rw,size=8000000k,mode=755\n"
    "25 24 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:4 - devpts devpts rw,gid=5,mode=620\n"
    "26 24 0:24 / /dev/shm rw,nosuid,nodev shared:5 - tmpfs tmpfs rw\n"
    "27 28 0:25 / /run rw,nosuid,nodev shared:6 - tmpfs tmpfs rw,mode=755\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "29 23 0:26 / /sys/fs/cgroup rw,nosuid shared:7 - cgroup2 cgroup2 rw\n"
    "30 28 0:27 / /tmp rw,nosuid,nodev shared:8 - tmpfs tmpfs rw\n"
    "31 28 8:3 / /home rw,relatime shared:9 - ext4 /dev/sda3 rw\n"
    "32 28 7:1 / /snap/core22/1122 ro,nodev,relatime shared:10 - squashfs /dev/loop1 ro\n"
    "33 28 7:2 / /opt/image ro,relatime - squashfs /dev/loop2 ro\n"
    "34 28 8:17 / /media/user/My\\040Disk rw,nosuid,nodev - vfat /dev/sdb1 rw,uid=1000\n"
    "35 28 0:40 / /mnt/nas rw,relatime - nfs4 nas.local:/export/home rw,vers=4.2\n"
    "36 28 0:41 / /mnt/share rw,relatime - cifs //fileserver/public\\040docs rw,vers=3.1.1\n"
    "37 28 0:42 / /mnt/ssh rw,nosuid,nodev - fuse.sshfs user@host.example:/home/user rw,user_id=0\n"
    "38 28 0:43 / /mnt/auto rw,relatime shared:20 - autofs systemd-1 rw,fd=44\n"
    "39 38 0:44 / /mnt/auto rw,relatime shared:21 - nfs [fe80::1]:/data rw,vers=3\n"
    "40 28 8:33 / /media/usb rw,relatime - vfat /dev/sdc1 rw\n"
    "41 40 8:49 / /media/usb rw,relatime - exfat /dev/sdd1 rw\n"
    "42 27 0:45 / /run/user/1000 rw,nosuid,nodev shared:30 - tmpfs tmpfs rw,mode=700\n"
    "43 42 0:46 / /run/user/1000/gvfs rw,nosuid,nodev - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "44 42 0:47 / /run/user/1000/doc rw,nosuid,nodev - fuse.portal portal rw\n"
    "45 27 0:4 net:[4026532] /run/netns/x rw - nsfs nsfs rw\n"
    "46 28 8:2 /srv /mnt/back\\134slash\\011tab rw - ext4 /dev/sda2 rw\n"
    "47 28 0:48 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw,lowerdir=/x\n"
    "48 22 0:49 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
    "49 23 0:50 / /sys/kernel/security rw - securityfs securityfs rw\n"
    "50 24 0:51 / /dev/hugepages rw - hugetlbfs hugetlbfs rw\n"
    "51 28 0:52 / /net rw - autofs -hosts rw\n"
    "52 28 0:53 / /run/rpc_pipefs rw - rpc_pipefs sunrpc rw\n"
    "garbage line\n"
    "\n"
    "53 28 8:2 / /short rw\n"
    "54 28 x:y / /baddev rw - ext4 /dev/sda9 rw\n"
    "55 28 8:2 / /nosep rw a b c d e\n"
    "56 28 259:1 / /data rw,relatime master:3 propagate_from:2 - btrfs /dev/nvme0n1p1 rw,ssd";

} // namespace

// The rows are compared by index, so they fix the order as well as the contents. The type alone
// does not decide what is kept: tmpfs on /tmp is expected, but not on /dev/shm, /run or
// /run/user/1000, and squashfs on /opt/image is, but not under /snap. A shared device does not
// merge mounts either: / and the mount of /srv are both 8:2 and both stay.
TEST(Volumes, ParseMountInfoKeepsRealFileSystems) {
    struct Row {
        const char* mountPoint;
        const char* fsType;
        const char* source;
        uint32_t major, minor;
        bool network;
    } expected[] = {
        {"/", "ext4", "/dev/sda2", 8, 2, false},
        {"/tmp", "tmpfs", "tmpfs", 0, 27, false},
        {"/home", "ext4", "/dev/sda3", 8, 3, false},
        {"/opt/image", "squashfs", "/dev/loop2", 7, 2, false},
        {"/media/user/My Disk", "vfat", "/dev/sdb1", 8, 17, false},
        {"/mnt/nas", "nfs4", "nas.local:/export/home", 0, 40, true},
        {"/mnt/share", "cifs", "//fileserver/public docs", 0, 41, true},
        {"/mnt/ssh", "fuse.sshfs", "user@host.example:/home/user", 0, 42, true},
        {"/mnt/auto", "nfs", "[fe80::1]:/data", 0, 44, true}, // the mount on top, where autofs stood
        {"/media/usb", "exfat", "/dev/sdd1", 8, 49, false},   // the later mount wins, listed once
        {"/mnt/back\\slash\ttab", "ext4", "/dev/sda2", 8, 2, false},
        {"/data", "btrfs", "/dev/nvme0n1p1", 259, 1, false},
    };
    // Escaped bytes stand in the table as a backslash and three octal digits: \040 is 4 * 8 = 32,
    // a space, \011 is 9, a tab, and \134 is 64 + 24 + 4 = 92, the backslash itself. The source
    // field needs the same decoding as the mount point, as "public docs" shows.
    std::vector<CVolume> volumes = ParseMountInfo(kMountInfo);
    // Has to be fatal: the loop runs over the volumes found but also indexes expected, so a
    // surplus volume would read past the last row.
    ASSERT_EQ(volumes.size(), std::size(expected));
    for (size_t i = 0; i < volumes.size(); ++i) {
        const Row& r = expected[i];
        const CVolume& v = volumes[i];
        SCOPED_TRACE(r.mountPoint);
        EXPECT_EQ(v.mountPoint, QString::fromUtf8(r.mountPoint));
        // The path is held both as text and as raw bytes. For valid UTF-8, as in this table, the
        // two agree; they part only for names that text cannot hold.
        EXPECT_EQ(v.mountPointBytes, r.mountPoint);
        EXPECT_EQ(v.fsType, QString::fromUtf8(r.fsType));
        EXPECT_EQ(v.source, QString::fromUtf8(r.source));
        EXPECT_EQ(v.devMajor, r.major);
        EXPECT_EQ(v.devMinor, r.minor);
        EXPECT_EQ(v.isNetwork, r.network);
    }
}

TEST(Volumes, ParseMountInfoLinesKeepsEverything) {
    // Nothing is filtered or merged here, so the indexes follow the text: entry n has mount id 22
    // + n up to the first broken line. lines[16] is therefore id 38, the autofs, and lines[17] is
    // id 39, the nfs mounted over it at the same place.
    std::vector<CMountInfoLine> lines = ParseMountInfoLines(kMountInfo);
    // Ids 22 to 52 give 31 entries and id 56 the last one. Fatal, because fixed indexes and back()
    // follow.
    ASSERT_EQ(lines.size(), 32u); // 35 mount lines less the three broken ones
    EXPECT_EQ(lines[0].mountPoint, "/proc");
    EXPECT_EQ(lines[0].fsType, "proc");
    EXPECT_EQ(lines[16].fsType, "autofs");
    EXPECT_EQ(lines[17].fsType, "nfs");
    EXPECT_EQ(lines[17].mountPoint, "/mnt/auto");
    // This entry stands after the refused lines and ends without a newline: a bad line must not
    // stop the reading, and the last line must count even when unterminated.
    EXPECT_EQ(lines.back().devMajor, 259u);
    EXPECT_EQ(lines.back().mountPoint, "/data");
    EXPECT_TRUE(ParseMountInfoLines("").empty());
    EXPECT_TRUE(ParseMountInfo("\n\n").empty());
    // A non-UTF-8 mount point keeps its bytes.
    std::vector<CVolume> odd = ParseMountInfo("1 0 8:1 / /mnt/\\377x rw - ext4 /dev/sda1 rw\n");
    // \377 is 3 * 64 + 7 * 8 + 7 = 255, the byte 0xff, which never occurs in UTF-8. In the literal
    // below, the hex escape ends at the x because that is no hex digit; a letter from a to f there
    // would be taken into the escape.
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].mountPointBytes, "/mnt/\xffx");
}

// The mounts differ from machine to machine, so this checks only rules that hold for any listing:
// no mount point twice, no pseudo file systems, absolute paths, and the root present.
TEST(Volumes, ListVolumesOfThisMachine) {
    std::vector<CVolume> volumes = ListVolumes();
    std::set<QString> seen;
    bool haveRoot = false;
    for (const CVolume& v : volumes) {
        SCOPED_TRACE(v.mountPointBytes);
        // insert() reports false in second when the mount point is in the set already.
        EXPECT_TRUE(seen.insert(v.mountPoint).second) << "listed twice";
        EXPECT_FALSE(IsPseudoFileSystemType(v.fsType.toStdString()));
        EXPECT_NE(v.fsType, QStringLiteral("nsfs"));
        EXPECT_TRUE(v.mountPoint.startsWith(QLatin1Char('/')));
        EXPECT_FALSE(v.mountPoint.startsWith(QLatin1String("/proc/")));
        haveRoot |= v.mountPoint == QLatin1String("/");
    }
    EXPECT_TRUE(haveRoot);
}

TEST(Volumes, FindVolumeByWholeComponents) {
    // Only mountPoint is filled in, so the search has to manage with that field. The entries nest:
    // /home/user/media/a/b lies below /, /home and /home/user/media, and the longest of them must
    // win.
    std::vector<CVolume> volumes(4);
    volumes[0].mountPoint = "/";
    volumes[1].mountPoint = "/home";
    volumes[2].mountPoint = "/home/user/media";
    volumes[3].mountPoint = "/mnt/My Disk";
    struct Case {
        const char* path;
        const char* volume; // nullptr: none
    } cases[] = {
        {"/", "/"},
        {"/etc/passwd", "/"},
        {"/home", "/home"},
        {"/home/", "/home"},
        {"/home2/x", "/"}, // a prefix by characters only
        {"/homex", "/"},
        {"/home/user/media", "/home/user/media"},
        {"/home/user/media/a/b", "/home/user/media"},
        {"/home/user/mediaX", "/home"},
        {"/mnt/My Disk/f", "/mnt/My Disk"},
        {"relative/path", nullptr},
        {"", nullptr},
    };
    // A null volume in the table means that the search must fail, as it does for relative and
    // empty paths. They do not fall back to /, though a volume is mounted there.
    for (const Case& c : cases) {
        CVolume found;
        bool ok = FindVolumeIn(volumes, QString::fromUtf8(c.path), found);
        EXPECT_EQ(ok, c.volume != nullptr) << c.path;
        // The name is compared only when a volume was both found and expected; a wrong result has
        // been reported by the check above already.
        if (ok && c.volume) {
            EXPECT_EQ(found.mountPoint, QString::fromUtf8(c.volume)) << c.path;
        }
    }
    CVolume none;
    // With no volumes at all even an absolute path finds nothing.
    EXPECT_FALSE(FindVolumeIn({}, "/etc", none));

    // On this machine: the volume of a temporary folder is the mount it lives on.
    TempDir t;
    CVolume mine;
    ASSERT_TRUE(FindVolumeOf(QString::fromStdString(t.path()), mine));
    struct stat a, b;
    // Two paths on one file system share st_dev, so equal numbers show that the mount found really
    // holds the folder. The raw bytes go to stat, since the text form may not lead back to the
    // same name.
    ASSERT_EQ(stat(t.path().c_str(), &a), 0);
    ASSERT_EQ(stat(mine.mountPointBytes.c_str(), &b), 0);
    if (mine.fsType != QLatin1String("btrfs")) { // subvolumes have devices of their own
        EXPECT_EQ(a.st_dev, b.st_dev) << mine.mountPointBytes;
    }
}

TEST(Volumes, SpaceFromStatvfs) {
    TempDir t;
    CVolumeSpace space;
    ASSERT_TRUE(GetVolumeSpace(QString::fromStdString(t.path()), space));
    struct statvfs vfs;
    ASSERT_EQ(statvfs(t.path().c_str(), &vfs), 0);
    // As df: free is what this user may still fill, used what is in use.
    // (Others write to the volume meanwhile: within 256 MiB of a second look.)
    auto near = [](uint64_t a, uint64_t b) { return (a > b ? a - b : b - a) <= (uint64_t(256) << 20); };
    // The size does not move while others write, so it is compared exactly, in units of f_frsize,
    // the unit statvfs counts its blocks in. Free and used may drift between the two calls and get
    // the tolerance of 256 << 20 = 268435456 bytes.
    EXPECT_EQ(space.total, uint64_t(vfs.f_blocks) * vfs.f_frsize);
    EXPECT_PRED2(near, space.free, uint64_t(vfs.f_bavail) * vfs.f_frsize);
    EXPECT_PRED2(near, space.used, uint64_t(vfs.f_blocks - vfs.f_bfree) * vfs.f_frsize);
    EXPECT_EQ(space.clusterSize, uint32_t(vfs.f_frsize));
    EXPECT_GT(space.total, 0u);
    // Not an equality: blocks reserved for root are in total but in neither of the other two.
    EXPECT_LE(space.used + space.free, space.total);

    // The struct still holds the figures of the successful call, and total gets a value of its
    // own. A failed call must clear them all, so that a caller who overlooks the result does not
    // show an earlier volume's space.
    space.total = 1;
    EXPECT_FALSE(GetVolumeSpace(QString::fromStdString(t / "missing"), space));
    EXPECT_EQ(space.total, 0u);
    EXPECT_EQ(space.free, 0u);
    EXPECT_EQ(space.clusterSize, 0u);
}

// The df figures from the block counts: the blocks reserved for root count
// neither as free nor as used, and the usage rate leaves them out too.
TEST(Volumes, SpaceAsDfShowsIt) {
    // The first four numbers are the input in blocks, the next three the expected bytes, and rate
    // is the used share of used + free, not of total.
    struct Case {
        uint64_t blocks, bfree, bavail, frsize;
        uint64_t total, free, used;
        double rate;
    };
    const Case cases[] = {
        // 5 % reserved: 1000 blocks, 600 free of which 550 available.
        {1000, 600, 550, 4096, 1000 * 4096, 550 * 4096, 400 * 4096, 400.0 / 950.0},
        // No reserve: used + free = total.
        {1000, 250, 250, 1024, 1000 * 1024, 250 * 1024, 750 * 1024, 0.75},
        // A full volume (only the reserve left): 100 %, nothing free.
        {1000, 50, 0, 4096, 1000 * 4096, 0, 950 * 4096, 1.0},
        // An empty reply (a pseudo file system): all zero, rate 0.
        {0, 0, 0, 4096, 0, 0, 0, 0.0},
        // Nonsense (more free than there is): nothing free or used.
        {1000, 2000, 2000, 4096, 1000 * 4096, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << " " << c.bfree << " " << c.bavail);
        // In the first case used is 1000 - 600 = 400 blocks and free the 550 available; the 50
        // between are the reserve. In the last case 1000 - 2000 would wrap around in unsigned
        // arithmetic to a huge number, so the expected 0 guards against a plain subtraction.
        const CVolumeSpace s = VolumeSpaceOf(c.blocks, c.bfree, c.bavail, c.frsize);
        EXPECT_EQ(s.total, c.total);
        EXPECT_EQ(s.free, c.free);
        EXPECT_EQ(s.used, c.used);
        EXPECT_EQ(s.clusterSize, uint32_t(c.frsize));
        // 400 used and 550 free blocks give 400 / 950, about 42 %, where dividing by the total
        // would give 40 %. With nothing used and nothing free the divisor is 0, and the rate must
        // still come out as 0.
        EXPECT_DOUBLE_EQ(UsageRate(s.used, s.free), c.rate);
    }
}

TEST(Volumes, LabelFromByLabelFolder) {
    TempDir t;
    t.write("dev/sdx1", "");
    t.write("dev/sdx2", "");
    t.write("dev/sdx3", "");
    t.mkdir("by-label");
    // The doubled backslash puts the four characters \x20 into the link's name, which is how a
    // space is written there. The label is the decoded name of the link whose target is the
    // device.
    t.symlink("../dev/sdx1", "by-label/My\\x20Disk");
    t.symlink("../dev/sdx2", "by-label/\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf"); // データ, kept raw by udev
    // \x2f is a slash, which no file name can contain, and \x5c the backslash. Decoding must not
    // take the resulting backslash for the start of another escape.
    t.symlink("../dev/sdx3", "by-label/a\\x2fb\\x5cc");
    t.symlink("../dev/gone", "by-label/Dangling");
    const std::string folder = t / "by-label";
    // The source may name the device another way: it is matched by real path.
    t.symlink("dev/sdx1", "alias");
    // alias and by-label/My\x20Disk are different links that both end at dev/sdx1, so comparing
    // the link texts would find nothing.
    EXPECT_EQ(VolumeLabelIn(folder, QString::fromStdString(t / "alias")), QStringLiteral("My Disk"));
    EXPECT_EQ(VolumeLabelIn(folder, QString::fromStdString(t / "dev/../dev/sdx1")),
              QStringLiteral("My Disk"));
    EXPECT_EQ(VolumeLabelIn(folder, QString::fromStdString(t / "dev/sdx2")), QString::fromUtf8("データ"));
    EXPECT_EQ(VolumeLabelIn(folder, QString::fromStdString(t / "dev/sdx3")), QStringLiteral("a/b\\c"));
    // The link Dangling names this device, but the device does not exist, so there is no real path
    // to match. A source that is no path, or a missing label folder, gives an empty label in the
    // same way and not an error.
    EXPECT_EQ(VolumeLabelIn(folder, QString::fromStdString(t / "dev/gone")), QString());
    EXPECT_EQ(VolumeLabelIn(folder, QStringLiteral("tmpfs")), QString());
    EXPECT_EQ(VolumeLabelIn(t / "no-such-folder", QString::fromStdString(t / "dev/sdx1")), QString());
}

TEST(Volumes, FileSystemTypes) {
    // VFAT in capitals is in the list because the comparison must ignore case.
    for (const char* type : {"vfat", "msdos", "exfat", "iso9660", "udf", "VFAT"})
        EXPECT_FALSE(FileSystemKeepsOwners(type)) << type;
    for (const char* type : {"ext4", "btrfs", "xfs", "ntfs3", "nfs4", "tmpfs", "fuse.sshfs"})
        EXPECT_TRUE(FileSystemKeepsOwners(type)) << type;
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "fuse.gvfsd-fuse"})
        EXPECT_TRUE(IsNetworkFileSystemType(type)) << type;
    // Near misses: the names must match as a whole. fuse.sshfs2 only begins like a known type, smb
    // is not smb3, and fuse alone does not tell what is behind it.
    for (const char* type : {"ext4", "fuse", "fuse.sshfs2", "smb", "tmpfs", ""})
        EXPECT_FALSE(IsNetworkFileSystemType(type)) << type;
}

// The type chooses how the source is read, so nas:/export gives a server for nfs but none for
// tmpfs. An @ counts as the end of a user name only before the colon: host:/a@b is still host.
// Brackets around an IPv6 address are dropped for nfs and sshfs, while the GVfs form is only
// percent-decoded and keeps them. GVfs sources name the server under host or server, at any place
// in the list.
TEST(Volumes, ServerOfNetworkSources) {
    struct Case {
        const char* fsType;
        const char* source;
        const char* server;
    } cases[] = {
        {"nfs", "nas:/export", "nas"},
        {"nfs4", "nas.local:/export/home", "nas.local"},
        {"nfs4", "192.168.1.10:/", "192.168.1.10"},
        {"nfs", "[fe80::1]:/data", "fe80::1"},
        {"nfs", "[fe80::1/data", ""},
        {"nfs", "noserver", ""},
        {"nfs", ":/export", ""},
        {"cifs", "//fileserver/share", "fileserver"},
        {"smb3", "//10.0.0.5/public docs", "10.0.0.5"},
        {"cifs", "\\\\winbox\\c$", "winbox"},
        {"cifs", "//nas", "nas"},
        {"cifs", "fileserver/share", ""},
        {"fuse.sshfs", "user@host.example:/home/user", "host.example"},
        {"fuse.sshfs", "host:relative/path", "host"},
        {"fuse.sshfs", "user@[::1]:/srv", "::1"},
        {"fuse.sshfs", "host:/a@b", "host"},
        {"fuse.gvfsd-fuse", "sftp:host=nas.local,user=bob", "nas.local"},
        {"fuse.gvfsd-fuse", "smb-share:domain=WG,server=fileserver,share=public%20docs,user=bob",
         "fileserver"},
        {"fuse.gvfsd-fuse", "dav:host=cloud.example,ssl=true,prefix=%2Fremote.php", "cloud.example"},
        {"fuse.gvfsd-fuse", "ftp:host=%5B%3A%3A1%5D", "[::1]"},
        {"fuse.gvfsd-fuse", "mtp:host=Phone_123", "Phone_123"},
        {"fuse.gvfsd-fuse", "trash:", ""},
        {"fuse.gvfsd-fuse", "no colon", ""},
        {"ext4", "/dev/sda1", ""},
        {"tmpfs", "nas:/export", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerOfSource(c.fsType, c.source), QString::fromUtf8(c.server))
            << c.fsType << " " << c.source;
}

// The GVfs bridge is no drive itself: each of its folders is one mount, listed
// as a network volume in name order at the bridge's place, read without a
// stat of the folders (that would ask their servers).
TEST(Volumes, GvfsMountsAreNetworkVolumes) {
    // The folders have to exist on disk, because the parser reads the bridge's contents while it
    // handles the text. They are made in another order than the one expected back, so the sorting
    // is tested too.
    TempDir t;
    t.mkdir("run/gvfs/smb-share:server=nas,share=data");
    t.mkdir("run/gvfs/sftp:host=host.example,user=bob");
    t.mkdir("run/gvfs/ftp:host=ftp.example");
    const std::string bridge = t / "run/gvfs";
    const std::string text = "28 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                             "43 28 0:46 / " +
                             bridge +
                             " rw,nosuid,nodev - fuse.gvfsd-fuse gvfsd-fuse rw\n"
                             "44 28 8:3 / /home rw - ext4 /dev/sda3 rw\n"
                             "45 28 0:47 / " +
                             (t / "missing") + " rw - fuse.gvfsd-fuse gvfsd-fuse rw\n";
    const std::vector<CVolume> volumes = ParseMountInfo(text);
    const char* names[] = {"ftp:host=ftp.example", "sftp:host=host.example,user=bob",
                           "smb-share:server=nas,share=data"};
    const char* servers[] = {"ftp.example", "host.example", "nas"};
    // The root, three folders and /home make five. The second bridge points to a folder that does
    // not exist and adds nothing, without spoiling the rest.
    ASSERT_EQ(volumes.size(), 5u);
    EXPECT_EQ(volumes[0].mountPoint, QStringLiteral("/"));
    for (size_t i = 0; i < 3; ++i) {
        const CVolume& v = volumes[i + 1];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(v.mountPointBytes, bridge + "/" + names[i]);
        EXPECT_EQ(v.fsType, QStringLiteral("fuse.gvfsd-fuse"));
        EXPECT_EQ(v.source, QString::fromUtf8(names[i]));
        EXPECT_TRUE(v.isNetwork);
        // The folders have no line of their own in the table, so they carry the device number of
        // the bridge's line, 0:46.
        EXPECT_EQ(v.devMinor, 46u);
        EXPECT_EQ(ServerOfSource(v.fsType, v.source), QString::fromUtf8(servers[i]));
        // The empty fstab shows that GVfs mounts do not depend on it, unlike the kernel's network
        // mounts.
        EXPECT_EQ(HowToDisconnect(v, ""), DisconnectMethod::Gvfs);
    }
    EXPECT_EQ(volumes[4].mountPoint, QStringLiteral("/home"));
    // A path inside a mount belongs to that mount, not to the bridge's parent.
    CVolume found;
    // Were the folders not volumes of their own, this path would fall to /, the only other mount
    // above it.
    ASSERT_TRUE(FindVolumeIn(volumes, QString::fromStdString(bridge + "/" + names[1] + "/docs"), found));
    EXPECT_EQ(found.source, QString::fromUtf8(names[1]));
}

// 切断 of a kernel network mount only where fstab lets users unmount it.
TEST(Volumes, FstabDecidesWhoMayUnmount) {
    // Each entry tries one rule: user and users both allow it, but user=bob is a login name for
    // cifs and does not. A slash at the end of a mount point is ignored, tabs separate fields as
    // spaces do, and the last two numbers may be absent. For /mnt/twice the later entry with user
    // does not outweigh the earlier one without it.
    const std::string fstab = "# <file system> <mount point> <type> <options> <dump> <pass>\n"
                              "UUID=abc / ext4 errors=remount-ro 0 1\n"
                              "nas:/export /mnt/nas nfs4 rw,user,noauto 0 0\n"
                              "//srv/share /mnt/share cifs users,credentials=/etc/c 0 0\n"
                              "//srv/other /mnt/other cifs user=bob,uid=1000 0 0\n"
                              "host:/x /mnt/My\\040Files/ fuse.sshfs noauto,user 0 0\n"
                              "nas:/a /mnt/twice nfs defaults 0 0\n"
                              "nas:/b /mnt/twice nfs user 0 0\n"
                              "#nas:/c /mnt/commented nfs user 0 0\n"
                              "\tnas:/d\t/mnt/tabs\tnfs\tnoauto,users\n"
                              "broken /mnt/short\n";
    struct Case {
        const char* mountPoint;
        bool allowed;
    } cases[] = {
        {"/mnt/nas", true},      {"/mnt/nas/", true},   {"/mnt/share", true},      {"/mnt/other", false},
        {"/mnt/My Files", true}, {"/mnt/twice", false}, {"/mnt/commented", false}, {"/mnt/tabs", true},
        {"/mnt/short", false},   {"/", false},          {"/mnt/none", false},
    };
    // A mount point with no entry, with a commented one or with too few fields counts as not
    // allowed, so doubt ends in a refusal.
    for (const Case& c : cases)
        EXPECT_EQ(FstabAllowsUserUnmount(fstab, c.mountPoint), c.allowed) << c.mountPoint;

    // mountPoint stays empty: the fstab entry is found by mountPointBytes.
    CVolume nfs;
    nfs.mountPointBytes = "/mnt/nas";
    nfs.fsType = "nfs4";
    nfs.isNetwork = true;
    EXPECT_EQ(HowToDisconnect(nfs, fstab), DisconnectMethod::Umount);
    // Only the mount point changes, so the different answer comes from fstab alone.
    nfs.mountPointBytes = "/mnt/other";
    EXPECT_EQ(HowToDisconnect(nfs, fstab), DisconnectMethod::None);
    // The fstab entry for /mnt/nas would allow unmounting, so the refusal here can only come from
    // the volume not being a network one.
    CVolume local;
    local.mountPointBytes = "/mnt/nas";
    local.fsType = "ext4";
    EXPECT_EQ(HowToDisconnect(local, fstab), DisconnectMethod::None); // not a network drive at all
}
