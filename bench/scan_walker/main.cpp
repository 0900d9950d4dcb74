// bench_scan_walker ROOT
//
// The minimal parallel walker of bench_scan (bench/scan/ParallelReference.h)
// as a process of its own that links nothing but oneTBB and the C++ runtime:
// the process that bench_scan --whole times the whole program against, so
// that both sides pay for a process start. Its one line:
//   files=N folders=M bytes=B
#include "bench/scan/ParallelReference.h"

#include <cstdio>
#include <linux/magic.h>
#include <string>
#include <sys/vfs.h>

namespace {

// The pseudo file systems the scan never enters, by their magic numbers
// (devtmpfs, which shares tmpfs's number, is entered here; it is never below
// a tree worth timing).
bool IsPseudoFs(int fd) {
    struct statfs sfs;
    if (fstatfs(fd, &sfs) != 0)
        return false;
    switch (static_cast<unsigned long>(sfs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case TRACEFS_MAGIC:
    case DEBUGFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case 0x62656570: // configfs
    case PSTOREFS_MAGIC:
    case 0x19800202: // mqueue
    case HUGETLBFS_MAGIC:
    case 0x65735543: // fusectl
    case AUTOFS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_scan_walker ROOT\n");
        return 2;
    }
    std::string path = argv[1];
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    benchscan::RefCount count;
    benchscan::RunParallelReference(path, count, IsPseudoFs);
    std::printf("files=%llu folders=%llu bytes=%llu\n", static_cast<unsigned long long>(count.files),
                static_cast<unsigned long long>(count.folders), static_cast<unsigned long long>(count.bytes));
    return 0;
}
