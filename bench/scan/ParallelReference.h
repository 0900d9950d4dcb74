#pragma once
// The minimal parallel walker the scan is measured against, in bench_scan
// (in its own process) and in bench_scan_walker (a process of its own, which
// links nothing but oneTBB, for the whole-process comparison).
//
// What any walker of the tree must pay for at the least: openat, getdents64
// and one statx per entry, counting files and bytes. To walk the same tree as
// the scan it follows links to folders (its one statx per entry follows
// links, which also tells a link to a folder from a link to a file), enters
// mount points but not pseudo file systems, and does not enter a folder
// already on its current path. The work is spread over all cores by the work
// queue the parallel scan uses: one parallel_for_each, each folder an item fed
// by the task that listed its parent. A folder keeps its descriptor until
// every subfolder has opened its own; its record lives until the end (freed
// untimed), so that the cycle test can walk up the chain.
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for_each.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace benchscan {

struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

struct RefCount {
    uint64_t files = 0, folders = 0, bytes = 0;
};

// Whether the folder open as fd lies on a pseudo file system (never entered).
using PseudoFsTest = bool (*)(int fd);

struct ParRefFolder {
    ParRefFolder* parent;
    std::string name;
    uint64_t dev, ino;
    int fd = -1;
    std::atomic<uint32_t> unopened{0};
};

struct ParRefWalker {
    explicit ParRefWalker(PseudoFsTest pseudoFs) : isPseudoFs(pseudoFs) {}

    PseudoFsTest isPseudoFs;
    std::atomic<uint64_t> files{0}, folders{0}, bytes{0};
    tbb::enumerable_thread_specific<std::vector<std::unique_ptr<ParRefFolder>>> made;

    static bool OnPath(const ParRefFolder* from, uint64_t dev, uint64_t ino) {
        for (const ParRefFolder* f = from; f; f = f->parent)
            if (f->dev == dev && f->ino == ino)
                return true;
        return false;
    }

    // Lists the folder open as fd and feeds its subfolders.
    void List(ParRefFolder* folder, int fd, tbb::feeder<ParRefFolder*>* feeder,
              std::vector<ParRefFolder*>* seed) {
        char buffer[32 * 1024];
        std::vector<std::unique_ptr<ParRefFolder>>& mine = made.local();
        const size_t first = mine.size();
        uint64_t n = 0, size = 0;
        for (;;) {
            const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (long pos = 0; pos < got;) {
                auto* d = reinterpret_cast<LinuxDirent64*>(buffer + pos);
                pos += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                struct statx stx;
                if (statx(fd, name, AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) {
                    ++n;
                    continue;
                }
                if (S_ISDIR(stx.stx_mode)) {
                    const uint64_t dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
                    if (!OnPath(folder, dev, stx.stx_ino))
                        mine.push_back(
                            std::unique_ptr<ParRefFolder>(new ParRefFolder{folder, name, dev, stx.stx_ino}));
                } else {
                    ++n;
                    size += stx.stx_size;
                }
            }
        }
        files.fetch_add(n, std::memory_order_relaxed);
        bytes.fetch_add(size, std::memory_order_relaxed);
        const size_t found = mine.size() - first;
        if (found == 0) {
            close(fd);
            return;
        }
        folder->fd = fd;
        folder->unopened.store(uint32_t(found), std::memory_order_release);
        for (size_t i = first; i < mine.size(); ++i) {
            if (feeder)
                feeder->add(mine[i].get());
            else
                seed->push_back(mine[i].get());
        }
    }

    void Walk(ParRefFolder* folder, tbb::feeder<ParRefFolder*>& feeder) {
        ParRefFolder* parent = folder->parent;
        (void)parent->unopened.load(std::memory_order_acquire);
        const int fd = openat(parent->fd, folder->name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent->unopened.fetch_sub(1, std::memory_order_acq_rel) == 1)
            close(parent->fd);
        if (fd < 0)
            return;
        if (folder->dev != parent->dev && isPseudoFs(fd)) {
            close(fd);
            return;
        }
        folders.fetch_add(1, std::memory_order_relaxed);
        List(folder, fd, &feeder, nullptr);
    }
};

// Walks path; returns the seconds it took (the records are freed after).
inline double RunParallelReference(const std::string& path, RefCount& count, PseudoFsTest pseudoFs) {
    ParRefWalker walker(pseudoFs);
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        struct statx stx;
        if (statx(fd, "", AT_EMPTY_PATH, STATX_INO, &stx) == 0) {
            ParRefFolder root{nullptr, path, makedev(stx.stx_dev_major, stx.stx_dev_minor), stx.stx_ino};
            std::vector<ParRefFolder*> seed;
            walker.List(&root, fd, nullptr, &seed);
            tbb::parallel_for_each(
                seed.begin(), seed.end(),
                [&](ParRefFolder* f, tbb::feeder<ParRefFolder*>& feeder) { walker.Walk(f, feeder); });
        } else {
            close(fd);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    count.files = walker.files;
    count.folders = walker.folders;
    count.bytes = walker.bytes;
    return seconds;
}

} // namespace benchscan
