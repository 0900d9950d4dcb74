// Sorting 1,000,000 file nodes from 2,000 folders by every file order (the
// fast sort that ranks texts by collation key once). Last line: sort_1m_ms=T,
// the slowest order.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodeSort.h"
#include "platform/DirectoryListing.h"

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
    std::printf("sort_1m_ms=%.0f\n", slowest);
    return 0;
}
