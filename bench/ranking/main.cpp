// The file-size ranking of 1,000,000 files in 2,000 folders: the top 500 of
// the whole subtree (the window's default), of a subtree where a third of
// the files share one size (the ties at the cut need the name order), and
// of 100,000 files of one folder (the running selection). Last line:
// rank_subtree_ms, rank_ties_ms, rank_own_ms.
#include "analysis/FileRanking.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void AddFiles(CItemFolder* folder, int count, std::mt19937& rng, bool ties) {
    platform::CFindData fd;
    for (int i = 0; i < count; ++i) {
        fd.name = "file" + std::to_string(rng() % 500000) + ".bin";
        // With ties a third of the files have the largest size.
        fd.size = ties && i % 3 == 0 ? 1'000'000 : rng() % 1'000'000;
        new CItemFile(0, fd, folder, 4096, 1, 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::mt19937 rng(11);
    constexpr int kFolders = 2000, kPerFolder = 500;
    size_t kept = 0;
    auto subtree = [&](bool ties) {
        CItemRoot root("/bench");
        for (int i = 0; i < kFolders; ++i) {
            auto* folder =
                new CItemFolder(0, "/bench/folder" + std::to_string(i), &root, 1, nullptr, root.m_RootFolder);
            AddFiles(folder, kPerFolder, rng, ties);
        }
        return TimeMs([&] { kept += RankFiles(*root.m_RootFolder, true, 500).m_Files.size(); });
    };
    const double all = subtree(false);
    const double ties = subtree(true);
    CItemRoot one("/bench");
    AddFiles(one.m_RootFolder, 100'000, rng, false);
    const double own = TimeMs([&] { kept += RankFiles(*one.m_RootFolder, false, 500).m_Files.size(); });
    std::printf("kept %zu files\n", kept);
    std::printf("rank_subtree_ms=%.0f rank_ties_ms=%.0f rank_own_ms=%.0f\n", all, ties, own);
    return 0;
}
