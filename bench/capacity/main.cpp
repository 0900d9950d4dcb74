// The capacity estimate of 1,000,000 files in 2,000 folders: one add of the
// whole tree (rows and totals), the same add again (every file already
// listed: a lookup each, no row), the sorts by name and by the rows' own size
// on disk, then by every column (each on its own line), a change of the
// cluster size, and a tenth of the files deleted. Last line: add_ms, readd_ms,
// sort_name_ms, sort_disk_ms, cluster_ms, remove_ms, sort_1m_ms (the slowest
// column).
#include "analysis/CapacityEstimate.h"
#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <unordered_set>

namespace {

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::mt19937 rng(21);
    constexpr int kFolders = 2000, kPerFolder = 500;
    CItemRoot root("/bench");
    std::vector<CItemFile*> all;
    platform::CFindData fd;
    for (int i = 0; i < kFolders; ++i) {
        auto* folder =
            new CItemFolder(0, "/bench/folder" + std::to_string(i), &root, 1, nullptr, root.m_RootFolder);
        for (int j = 0; j < kPerFolder; ++j) {
            fd.name = "file" + std::to_string(rng() % 500000) + ".bin";
            fd.size = rng() % 10'000'000;
            all.push_back(new CItemFile(0, fd, folder, 4096, 1, 0));
        }
    }
    CCapacityEstimate estimate(4096);
    auto addAll = [&] {
        estimate.BeginAdd();
        estimate.AddFolderFiles(*root.m_RootFolder, true);
        estimate.EndAdd(CSortState{-1, true}); // no column: the rows keep the add's order
    };
    const double add = TimeMs(addAll);
    const double readd = TimeMs(addAll);
    const double sortName = TimeMs([&] { estimate.Sort(CSortState{COL_FILEX_NAME, true}); });
    const double sortDisk = TimeMs([&] { estimate.Sort(CSortState{COL_FILEX_DISKSIZE, false}); });
    double slowest = 0;
    for (int column = COL_FILEX_NAME; column < COL_FILEX_COUNT; ++column) {
        const double ms = TimeMs([&] { estimate.Sort(CSortState{column, column % 2 == 0}); });
        std::printf("column %d %.0f ms\n", column, ms);
        slowest = std::max(slowest, ms);
    }
    uint64_t used = 0;
    const double cluster = TimeMs([&] { used = estimate.ChangeClusterSize(10240); });
    std::unordered_set<const CItemFile*> deleted;
    for (size_t i = 0; i < all.size(); i += 10)
        deleted.insert(all[i]);
    size_t removed = 0;
    const double remove = TimeMs([&] { removed = estimate.RemoveFiles(deleted); });
    std::printf("rows %zu, used %llu bytes, removed %zu\n", estimate.Count(), (unsigned long long)used,
                removed);
    std::printf(
        "add_ms=%.0f readd_ms=%.0f sort_name_ms=%.0f sort_disk_ms=%.0f cluster_ms=%.0f remove_ms=%.0f "
        "sort_1m_ms=%.0f\n",
        add, readd, sortName, sortDisk, cluster, remove, std::max({slowest, sortName, sortDisk}));
    return 0;
}
