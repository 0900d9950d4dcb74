// Sorting 1,000,000 file nodes from 2,000 folders by every file order, and
// 1,000,000 folders by every column of the main folder list and of the
// folder ranking (model/KeyedSort.h: keys made once, names ranked only where
// keys tie and kept by the analysis). Each order on its own line; the first
// order of each kind finds no ranks kept. Last line: sort_1m_ms, the slowest
// file order, and folder_sort_1m_ms, the slowest folder order.
#include "analysis/FolderRanking.h"
#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodeSort.h"
#include "platform/DirectoryListing.h"
#include "views/MainListOrder.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <random>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kFolders = 2000, kFiles = 1'000'000;
    std::mt19937 rng(7);
    CItemRoot root("/bench");
    std::vector<CItemFolder*> folders;
    for (int i = 0; i < kFolders; ++i)
        folders.push_back(new CItemFolder(0, "folder" + std::to_string(rng() % 100000), &root, 1, nullptr,
                                          root.m_RootFolder));
    const QString owners[] = {"root", "user", "ユーザー", "www-data"};
    std::vector<CItemFile*> files;
    files.reserve(kFiles);
    platform::CFindData fd;
    for (int i = 0; i < kFiles; ++i) {
        fd.name =
            (i % 7 == 0 ? "ファイル" : "file") + std::to_string(rng() % 500000) + (i % 3 ? ".txt" : ".DAT");
        fd.size = rng() % 100000;
        fd.lastWrite = {1500000000 + int64_t(rng() % 200000000), 0, true};
        fd.creation = {0, 0, i % 5 != 0};
        auto* f = new CItemFile(0, fd, folders[rng() % kFolders], 4096, 1, 0);
        f->SetOwner(owners[rng() % 4]);
        files.push_back(f);
    }
    const char* names[] = {"Name",           "Size",         "DiskSize",        "LastWrite",
                           "Creation",       "Access",       "Attribute",       "Owner",
                           "Folder",         "NameFolder",   "FolderName",      "LastWriteFolder",
                           "CreationFolder", "AccessFolder", "AttributeFolder", "OwnerFolder"};
    double slowest = 0;
    for (int o = int(EFileOrder::Name); o <= int(EFileOrder::OwnerFolder); ++o) {
        std::shuffle(files.begin(), files.end(), rng);
        const auto t0 = std::chrono::steady_clock::now();
        SortFiles(files, EFileOrder(o));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%s %.0f ms\n", names[o], ms);
        slowest = std::max(slowest, ms);
    }
    // Folders: one folder holding a million, with sizes, counts, times and
    // owners that tie often.
    CItemRoot folderRoot("/bench2");
    std::vector<CItemFolder*> many;
    many.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        auto* f = new CItemFolder(0, (i % 7 == 0 ? "フォルダ" : "folder") + std::to_string(rng() % 500000),
                                  &folderRoot, 1, nullptr, folderRoot.m_RootFolder);
        f->m_Size = rng() % 100000;
        f->m_DiskSize = f->m_Size / 4096 * 4096;
        f->m_FileCount = rng() % 1000;
        f->m_FolderCount = int32_t(rng() % 100);
        f->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(40000.0 + double(rng() % 2000000) / 100.0));
        f->SetOwner(owners[rng() % 4]);
        many.push_back(f);
    }
    auto timeFolders = [&](const char* kind, int column, auto sort) {
        std::shuffle(many.begin(), many.end(), rng);
        const auto t0 = std::chrono::steady_clock::now();
        sort(many, CSortState{column, true});
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%s column %d %.0f ms\n", kind, column, ms);
        return ms;
    };
    double slowestFolder = 0;
    for (int column = COL_DIR_NAME; column < COL_DIR_COUNT; ++column)
        slowestFolder = std::max(slowestFolder, timeFolders("folder list", column, SortFolderItems));
    for (int column = COL_DIRRNK_NAME; column < COL_DIRRNK_COUNT; ++column)
        slowestFolder = std::max(slowestFolder, timeFolders("folder ranking", column, SortDirRankItems));
    std::printf("sort_1m_ms=%.0f folder_sort_1m_ms=%.0f\n", slowest, slowestFolder);
    return 0;
}
