// The folder-size ranking, the empty folders and the find search over a
// tree of 100,000 folders (two levels) and 1,000,000 files; a third of the
// folders have no files of their own, so they all tie at size 0 and a cut
// among them needs the path order. Measured: the ranking cut to 500 and not
// cut at all, the display sort of all folders by file count (keys made
// once), the empty folders by either rule, and a search by name and by full
// path. Last line: rank_ms, rank_all_ms, sort_all_ms, empty_ms, empty_below_ms,
// find_name_ms, find_path_ms.
#include "analysis/EmptyFolders.h"
#include "analysis/FindCondition.h"
#include "analysis/FolderRanking.h"
#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::mt19937 rng(7);
    constexpr int kTop = 1000, kBelow = 99, kFiles = 1'000'000;
    CItemRoot root("/bench");
    std::vector<CItemFolder*> withFiles;
    for (int i = 0; i < kTop; ++i) {
        auto* top =
            new CItemFolder(0, "/bench/top" + std::to_string(i), &root, 1, nullptr, root.m_RootFolder);
        for (int j = 0; j < kBelow; ++j) {
            auto* sub = new CItemFolder(0, "/bench/top" + std::to_string(i) + "/sub" + std::to_string(j),
                                        &root, 2, nullptr, top);
            if (j % 3 != 0)
                withFiles.push_back(sub);
        }
    }
    platform::CFindData fd;
    for (int i = 0; i < kFiles; ++i) {
        fd.name = "file" + std::to_string(rng() % 500000) + (i % 10 == 0 ? ".log" : ".bin");
        fd.size = rng() % 1'000'000;
        new CItemFile(0, fd, withFiles[rng() % withFiles.size()], 4096, 1, 0);
    }

    size_t kept = 0;
    const double rank = TimeMs([&] { kept += RankFolders(*root.m_RootFolder, 500).m_Folders.size(); });
    std::vector<CItemFolder*> all;
    const double rankAll = TimeMs([&] { all = RankFolders(*root.m_RootFolder, uint32_t(-1)).m_Folders; });
    const double sortAll = TimeMs([&] { SortDirRankItems(all, {COL_DIRRNK_FILES, false}); });
    const double empty = TimeMs([&] { kept += CollectEmptyFolders(*root.m_RootFolder, false).size(); });
    const double emptyBelow = TimeMs([&] { kept += CollectEmptyFolders(*root.m_RootFolder, true).size(); });
    std::atomic<bool> cancel{false};
    std::vector<CItemFile*> found;
    CFindCondition byName;
    byName.m_Pattern = QStringLiteral("*.LOG;file1*");
    const double findName =
        TimeMs([&] { SearchFolder(*root.m_RootFolder, CFindMatcher(byName), cancel, found); });
    kept += found.size();
    found.clear();
    CFindCondition byPath = byName;
    byPath.m_Pattern = QStringLiteral("*/sub1?/*.log");
    byPath.m_MatchPath = 1;
    const double findPath =
        TimeMs([&] { SearchFolder(*root.m_RootFolder, CFindMatcher(byPath), cancel, found); });
    kept += found.size() + all.size();
    std::printf("kept %zu rows\n", kept);
    std::printf("rank_ms=%.0f rank_all_ms=%.0f sort_all_ms=%.0f empty_ms=%.0f empty_below_ms=%.0f "
                "find_name_ms=%.0f find_path_ms=%.0f\n",
                rank, rankAll, sortAll, empty, emptyBelow, findName, findPath);
    return 0;
}
