// Bytes per node of the analysis tree: builds a tree of 1,000,000 files in
// 50,000 folders with 20-byte names and measures what the allocator handed out
// (mallinfo2: heap in use plus mmapped blocks), all in: nodes, names, the
// parents' child vectors, locks. Last line: file_node_bytes=N folder_node_bytes=M
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

size_t BytesInUse() {
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

std::string Name20(char kind, unsigned n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%019u", kind, n);
    return std::string(buffer, 20);
}

} // namespace

int main() {
    constexpr unsigned kTop = 50, kPerTop = 999; // 50 + 50*999 = 50,000 folders below the root
    constexpr unsigned kFolders = kTop + kTop * kPerTop;
    constexpr unsigned kFiles = 1'000'000, kPerFolder = kFiles / kFolders;

    // Everything the bench itself needs is allocated before the first reading.
    std::vector<CItemFolder*> folders;
    folders.reserve(kFolders);
    std::vector<std::string> folderNames, fileNames;
    folderNames.reserve(kFolders);
    for (unsigned i = 0; i < kFolders; ++i)
        folderNames.push_back(Name20('d', i));
    fileNames.reserve(kPerFolder);
    for (unsigned i = 0; i < kPerFolder; ++i)
        fileNames.push_back(Name20('f', i));
    platform::CFindData fd;
    fd.name.reserve(64);
    fd.size = 5000;
    fd.allocated = 8192;
    fd.hasAllocated = true;
    fd.lastWrite = {1700000000, 0, true};
    fd.lastAccess = {1700000000, 0, true};
    const auto t0 = std::chrono::steady_clock::now();

    const size_t m0 = BytesInUse();
    auto* root = new CItemRoot(std::string_view("/bench/tree"));
    model::CFolderTimes times;
    unsigned n = 0;
    for (unsigned t = 0; t < kTop; ++t) {
        auto* top = new CItemFolder(0, folderNames[n++], root, 1, &times, root->m_RootFolder);
        folders.push_back(top);
        for (unsigned k = 0; k < kPerTop; ++k)
            folders.push_back(new CItemFolder(0, folderNames[n++], root, 2, &times, top));
    }
    const size_t m1 = BytesInUse();
    for (CItemFolder* f : folders) {
        for (unsigned i = 0; i < kPerFolder; ++i) {
            fd.name.assign(fileNames[i]);
            new CItemFile(0, fd, f, 4096, 1, 0);
        }
    }
    const size_t m2 = BytesInUse();
    const auto t1 = std::chrono::steady_clock::now();

    const unsigned files = root->m_RootFolder->m_FileCount;
    const int foldersCounted = root->m_RootFolder->m_FolderCount;
    delete root;
    const auto t2 = std::chrono::steady_clock::now();

    if (files != kPerFolder * kFolders || foldersCounted != int(kFolders)) {
        std::printf("error: totals %u files, %d folders\n", files, foldersCounted);
        return 1;
    }
    const double fileBytes = double(m2 - m1) / files;
    const double folderBytes = double(m1 - m0) / kFolders;
    std::printf("files=%u folders=%u build_ms=%.0f free_ms=%.0f\n", files, kFolders,
                std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(t2 - t1).count());
    std::printf("file_node_bytes=%.0f folder_node_bytes=%.0f\n", fileBytes, folderBytes);
    return 0;
}
