// bench_scan [--parallel] PATH
// bench_scan [--parallel] --generate N DIR
// bench_scan --whole [--program VELMORAK] PATH    (or --generate N DIR)
//
// Times the serial scan entry AnalyzeThreadProc against a minimal reference
// walker (openat, getdents64, one statx per entry, counting files and bytes)
// over the same tree, in one process: one untimed warm-up of each, then five
// timed runs of each, interleaved, with a warm cache. The last line is
//   serial_ratio=R files=N
// with R the median of the five ratios scan time / reference time of the runs
// taken side by side, and N the files the scan found.
//
// With --parallel it times AnalyzeParallelThreadProc instead, against a
// minimal parallel reference walker (the same work queue: one oneTBB
// parallel_for_each fed with every folder found, on all cores) and against
// "gdu -n -p -c PATH" (Debian package gdu), the same way; the last line is
//   parallel_ratio=R gdu_ratio=G files=N
// with G = nan when gdu is not installed.
//
// With --whole it times the whole program's unattended run against the
// minimal parallel walker, each a process of its own (WholeRun.cpp); the last
// line is
//   whole_run_ratio=R ...
//
// With --generate, a tree of N files is first made under DIR (kept and reused
// when DIR already holds one of that size).
// oneTBB before anything that brings Qt's "emit" macro.
#include "bench/scan/ParallelReference.h"
#include "bench/scan/WholeRun.h"

#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodePool.h"
#include "platform/DirectoryListing.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"
#include "scan/AnalyContext.h"
#include "scan/AnalyzeThreadProc.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using benchscan::LinuxDirent64;
using benchscan::RefCount;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The serial reference: the parallel reference's work (ParallelReference.h)
// on one thread. The plain form follows no link at all, as du does; it walks
// fewer folders wherever links to folders exist, so its ratio is printed for
// information only.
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

ScanResult RunScan(const std::string& path, uint32_t clusterSize, ScanThreadProc entry = AnalyzeThreadProc) {
    ScanResult result;
    auto* root = new CItemRoot(path);
    {
        CAnalyContext context(platform::NameToQString(path));
        context.m_Root = root;
        context.m_StartFolder = root->m_RootFolder;
        context.m_ClusterSize = int(clusterSize);
        const auto t0 = Clock::now();
        entry(&context);
        result.seconds = Seconds(t0, Clock::now());
        result.unlisted = context.m_UnlistedFolders.load();
    }
    result.files = root->m_RootFolder->m_FileCount.load();
    result.folders = uint64_t(root->m_RootFolder->m_FolderCount.load());
    result.bytes = root->m_RootFolder->m_Size.load();
    // Not timed, nor the pages it gives back, which the next run must not
    // compete with.
    delete root;
    model::WaitForPoolGiveBack();
    return result;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The gdu program on PATH, or "" when there is none.
std::string FindGdu() {
    const char* env = getenv("PATH");
    std::string dirs = env ? env : "/usr/bin:/bin";
    for (size_t pos = 0; pos <= dirs.size();) {
        size_t end = dirs.find(':', pos);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(pos, end - pos) + "/gdu";
        if (end > pos && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        pos = end + 1;
    }
    return {};
}

// Wall time of one "gdu -n -p -c PATH" with its output thrown away; a
// negative value when it could not be run or failed.
double RunGdu(const std::string& gdu, const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{gdu, "-n", "-p", "-c", path};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, gdu.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Seconds(t0, Clock::now());
}

int RunParallelBench(const std::string& path, uint32_t clusterSize) {
    const std::string gdu = FindGdu();
    if (gdu.empty())
        printf(
            "gdu: not installed (scripts/setup installs it, from scripts/packages.txt); its ratio is nan\n");
    RefCount ref;
    benchscan::RunParallelReference(path, ref,
                                    platform::IsPseudoFileSystemFd); // warm the caches and the workers
    ScanResult scan = RunScan(path, clusterSize, AnalyzeParallelThreadProc);
    bool haveGdu = !gdu.empty() && RunGdu(gdu, path) >= 0;
    if (!gdu.empty() && !haveGdu)
        printf("gdu: %s failed on %s; its ratio is nan\n", gdu.c_str(), path.c_str());
    std::vector<double> refTimes, scanTimes, gduTimes, ratios, gduRatios;
    for (int run = 0; run < 5; ++run) {
        const double r = benchscan::RunParallelReference(path, ref, platform::IsPseudoFileSystemFd);
        scan = RunScan(path, clusterSize, AnalyzeParallelThreadProc);
        const double g = haveGdu ? RunGdu(gdu, path) : NAN;
        refTimes.push_back(r);
        scanTimes.push_back(scan.seconds);
        ratios.push_back(scan.seconds / r);
        if (haveGdu) {
            gduTimes.push_back(g);
            gduRatios.push_back(scan.seconds / g);
        }
        printf("run %d: reference %.3f s, scan %.3f s, gdu %.3f s, ratio %.3f, to gdu %.3f\n", run + 1, r,
               scan.seconds, g, scan.seconds / r, scan.seconds / g);
    }
    printf("parallel reference: %llu files, %llu folders, %llu bytes; median %.3f s\n",
           static_cast<unsigned long long>(ref.files), static_cast<unsigned long long>(ref.folders),
           static_cast<unsigned long long>(ref.bytes), Median(refTimes));
    if (haveGdu)
        printf("gdu: median %.3f s\n", Median(gduTimes));
    printf("scan: %llu files, %llu folders, %llu bytes, %d folders left out; median %.3f s\n",
           static_cast<unsigned long long>(scan.files), static_cast<unsigned long long>(scan.folders),
           static_cast<unsigned long long>(scan.bytes), scan.unlisted, Median(scanTimes));
    printf("parallel_ratio=%.3f gdu_ratio=%.3f files=%llu\n", Median(ratios),
           haveGdu ? Median(gduRatios) : NAN, static_cast<unsigned long long>(scan.files));
    return 0;
}

bool MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// N files in a tree three folders deep: 20 x 20 first and second levels,
// 25 files in each leaf folder (fewer in the last), sizes 0 to ~16 KiB. The
// files are holes of that size: a walk reads no data, and two million files
// of data would take some 20 GB of a shared disk and crowd the page cache
// that holds the tree's inodes. An empty folder ".bench_scan_N" marks a
// finished tree (a folder, so that the tree holds exactly N files).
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
    constexpr uint64_t kMaxSize = 16 * 1024;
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
                    const off_t size = off_t((made * 2654435761u) % kMaxSize);
                    const bool ok = ftruncate(fd, size) == 0;
                    close(fd);
                    if (!ok)
                        return false;
                }
            }
        }
    }
    return MakeFolder(marker);
}

} // namespace

int main(int argc, char** argv) {
    bool parallel = false, whole = false;
    std::string path, program;
    uint64_t generate = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--parallel") {
            parallel = true;
        } else if (arg == "--whole") {
            whole = true;
        } else if (arg == "--program" && i + 1 < argc) {
            program = argv[++i];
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
        fprintf(stderr, "usage: bench_scan [--parallel | --whole [--program VELMORAK]] PATH\n"
                        "       bench_scan [--parallel | --whole [--program VELMORAK]] --generate N DIR\n");
        return 2;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (generate && !Generate(path, generate)) {
        fprintf(stderr, "could not generate %llu files under %s: %s\n",
                static_cast<unsigned long long>(generate), path.c_str(), strerror(errno));
        return 1;
    }
    if (whole)
        return RunWholeBench(path, program);
    platform::CVolumeSpace space;
    platform::GetVolumeSpace(platform::NameToQString(path), space);
    if (parallel)
        return RunParallelBench(path, space.clusterSize);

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
