// bench_scan [--parallel] PATH
// bench_scan [--parallel] --generate N DIR
//
// Times the serial scan entry AnalyzeThreadProc against a minimal reference
// walker (openat, getdents64, one statx per entry, counting files and bytes)
// over the same tree, in one process: one untimed warm-up of each, then five
// timed runs of each, interleaved, with a warm cache. The last line is
//   serial_ratio=R files=N
// with R the median of the five ratios scan time / reference time of the runs
// taken side by side, and N the files the scan found.
//
// With --generate, a tree of N files is first made under DIR (kept and reused
// when DIR already holds one of that size).
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"
#include "scan/AnalyContext.h"
#include "scan/AnalyzeThreadProc.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The reference: what any walker of this tree must pay for at the least:
// openat, getdents64 and one statx per entry, counting files and bytes.
//
// To walk the same tree as the scan it follows links to folders (its one
// statx per entry follows links, which also tells a link to a folder from a
// link to a file), enters mount points but not pseudo file systems, and does
// not enter a folder already on its current path. The plain form follows no
// link at all, as du does; it walks fewer folders wherever links to folders
// exist, so its ratio is printed for information only.
struct RefCount {
    uint64_t files = 0, folders = 0, bytes = 0;
};

struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

struct RefFolder {
    std::string name;
    uint64_t dev, ino;
};

struct RefWalker {
    bool follow = true;
    RefCount count;
    std::vector<char> buffer = std::vector<char>(32 * 1024);
    std::vector<std::pair<uint64_t, uint64_t>> path; // dev and inode of the folders on the current path

    void Walk(int dirFd, uint64_t dirDev) {
        std::vector<RefFolder> folders;
        for (;;) {
            const long n = syscall(SYS_getdents64, dirFd, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            for (long pos = 0; pos < n;) {
                auto* d = reinterpret_cast<LinuxDirent64*>(buffer.data() + pos);
                pos += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                struct statx stx;
                const int flags = AT_NO_AUTOMOUNT | (follow ? 0 : AT_SYMLINK_NOFOLLOW);
                if (statx(dirFd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) {
                    ++count.files; // a dangling link: a file to the scan as well
                    continue;
                }
                if (S_ISDIR(stx.stx_mode)) {
                    folders.push_back({name, makedev(stx.stx_dev_major, stx.stx_dev_minor), stx.stx_ino});
                } else {
                    ++count.files;
                    count.bytes += stx.stx_size;
                }
            }
        }
        for (const RefFolder& f : folders) {
            if (std::find(path.begin(), path.end(), std::make_pair(f.dev, f.ino)) != path.end())
                continue;
            const int fd =
                openat(dirFd, f.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
            if (fd < 0)
                continue;
            if (f.dev != dirDev && platform::IsPseudoFileSystemFd(fd)) {
                close(fd);
                continue;
            }
            ++count.folders;
            path.emplace_back(f.dev, f.ino);
            Walk(fd, f.dev);
            path.pop_back();
            close(fd);
        }
    }
};

double RunReference(const std::string& path, bool follow, RefCount& count) {
    RefWalker walker;
    walker.follow = follow;
    const auto t0 = Clock::now();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        struct statx stx;
        if (statx(fd, "", AT_EMPTY_PATH, STATX_INO, &stx) == 0) {
            const uint64_t dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
            walker.path.emplace_back(dev, stx.stx_ino);
            walker.Walk(fd, dev);
        }
        close(fd);
    }
    const double seconds = Seconds(t0, Clock::now());
    count = walker.count;
    return seconds;
}

struct ScanResult {
    double seconds = 0;
    uint64_t files = 0, folders = 0, bytes = 0;
    int unlisted = 0;
};

ScanResult RunScan(const std::string& path, uint32_t clusterSize) {
    ScanResult result;
    auto* root = new CItemRoot(path);
    {
        CAnalyContext context(platform::NameToQString(path));
        context.m_Root = root;
        context.m_StartFolder = root->m_RootFolder;
        context.m_ClusterSize = int(clusterSize);
        const auto t0 = Clock::now();
        AnalyzeThreadProc(&context);
        result.seconds = Seconds(t0, Clock::now());
        result.unlisted = context.m_UnlistedFolders.load();
    }
    result.files = root->m_RootFolder->m_FileCount.load();
    result.folders = uint64_t(root->m_RootFolder->m_FolderCount.load());
    result.bytes = root->m_RootFolder->m_Size.load();
    delete root; // not timed
    return result;
}

bool MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// N files in a tree three folders deep: 20 x 20 first and second levels,
// 25 files in each leaf folder (fewer in the last), sizes 0 to ~16 KiB. An
// empty folder ".bench_scan_N" marks a finished tree (a folder, so that the
// tree holds exactly N files).
bool Generate(const std::string& dir, uint64_t files) {
    const std::string marker = dir + "/.bench_scan_" + std::to_string(files);
    struct stat st;
    if (stat(marker.c_str(), &st) == 0)
        return true;
    if (!MakeFolder(dir))
        return false;
    if (const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        std::vector<char> buffer(4096);
        bool empty = true;
        for (long n; empty && (n = syscall(SYS_getdents64, fd, buffer.data(), buffer.size())) > 0;) {
            for (long pos = 0; pos < n;) {
                auto* d = reinterpret_cast<LinuxDirent64*>(buffer.data() + pos);
                pos += d->d_reclen;
                if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0)
                    empty = false;
            }
        }
        close(fd);
        if (!empty) {
            fprintf(stderr, "%s holds something else; give an empty or new folder\n", dir.c_str());
            errno = EEXIST;
            return false;
        }
    }
    std::vector<char> data(16 * 1024, 'x');
    uint64_t made = 0;
    for (int a = 0; made < files; ++a) {
        const std::string da = dir + "/dir_" + std::to_string(a);
        if (!MakeFolder(da))
            return false;
        for (int b = 0; b < 20 && made < files; ++b) {
            const std::string db = da + "/sub_" + std::to_string(b);
            if (!MakeFolder(db))
                return false;
            for (int c = 0; c < 20 && made < files; ++c) {
                const std::string dc = db + "/leaf_" + std::to_string(c);
                if (!MakeFolder(dc))
                    return false;
                for (int i = 0; i < 25 && made < files; ++i, ++made) {
                    const std::string file = dc + "/file_" + std::to_string(i) + ".dat";
                    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                    if (fd < 0)
                        return false;
                    const size_t size = (made * 2654435761u) % data.size();
                    const bool ok = write(fd, data.data(), size) == ssize_t(size);
                    close(fd);
                    if (!ok)
                        return false;
                }
            }
        }
    }
    return MakeFolder(marker);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    bool parallel = false;
    std::string path;
    uint64_t generate = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--parallel") {
            parallel = true;
        } else if (arg == "--generate" && i + 2 < argc) {
            generate = std::strtoull(argv[i + 1], nullptr, 10);
            path = argv[i + 2];
            i += 2;
        } else if (path.empty()) {
            path = arg;
        } else {
            path.clear();
            break;
        }
    }
    if (path.empty()) {
        fprintf(stderr,
                "usage: bench_scan [--parallel] PATH\n       bench_scan [--parallel] --generate N DIR\n");
        return 2;
    }
    if (parallel) {
        printf("parallel: not built yet\n");
        return 0;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (generate && !Generate(path, generate)) {
        fprintf(stderr, "could not generate %llu files under %s: %s\n",
                static_cast<unsigned long long>(generate), path.c_str(), strerror(errno));
        return 1;
    }
    platform::CVolumeSpace space;
    platform::GetVolumeSpace(platform::NameToQString(path), space);

    RefCount ref, plain;
    RunReference(path, true, ref); // warm the caches
    RunReference(path, false, plain);
    ScanResult scan = RunScan(path, space.clusterSize);
    std::vector<double> refTimes, plainTimes, scanTimes, ratios, plainRatios;
    for (int run = 0; run < 5; ++run) {
        const double p = RunReference(path, false, plain);
        const double r = RunReference(path, true, ref);
        scan = RunScan(path, space.clusterSize);
        refTimes.push_back(r);
        plainTimes.push_back(p);
        scanTimes.push_back(scan.seconds);
        ratios.push_back(scan.seconds / r);
        plainRatios.push_back(scan.seconds / p);
        printf("run %d: reference %.3f s, plain reference %.3f s, scan %.3f s, ratio %.3f (to plain %.3f)\n",
               run + 1, r, p, scan.seconds, scan.seconds / r, scan.seconds / p);
    }
    printf("reference: %llu files, %llu folders, %llu bytes; median %.3f s\n",
           static_cast<unsigned long long>(ref.files), static_cast<unsigned long long>(ref.folders),
           static_cast<unsigned long long>(ref.bytes), Median(refTimes));
    printf("plain reference (no link followed): %llu files, %llu folders; median %.3f s; ratio to it %.3f\n",
           static_cast<unsigned long long>(plain.files), static_cast<unsigned long long>(plain.folders),
           Median(plainTimes), Median(plainRatios));
    printf("scan: %llu files, %llu folders, %llu bytes, %d folders left out; median %.3f s\n",
           static_cast<unsigned long long>(scan.files), static_cast<unsigned long long>(scan.folders),
           static_cast<unsigned long long>(scan.bytes), scan.unlisted, Median(scanTimes));
    printf("serial_ratio=%.3f files=%llu\n", Median(ratios), static_cast<unsigned long long>(scan.files));
    return 0;
}
