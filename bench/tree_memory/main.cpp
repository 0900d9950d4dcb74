// Bytes per node of the analysis tree: builds a tree of 1,000,000 files in
// 50,000 folders with 20-byte names and measures what the allocators handed
// out (mallinfo2: heap in use plus mmapped blocks; the node pool: blocks
// carved from its slabs), all in: nodes, names, the parents' child vectors,
// locks.
//
// Then the memory a freed tree leaves: an analysis of 20,000,000 nodes is
// built, freed and replaced by a small one (1,000 files), and the resident
// size of the process (/proc/self/statm) is read at the start, with the large
// tree, and with the small one. Last line:
//   file_node_bytes=N folder_node_bytes=M rss_start_mb=A rss_tree_mb=B rss_after_free_mb=C
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodePool.h"
#include "platform/DirectoryListing.h"

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string Name20(char kind, unsigned n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%019u", kind, n);
    return std::string(buffer, 20);
}

size_t BytesInUse() {
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd + model::GetPoolStats().m_CarvedBytes;
}

double ResidentMiB() {
    unsigned long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu %lu", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A tree of files in folders of filesPerFolder files each, 20-byte names.
CItemRoot* BuildTree(unsigned folders, unsigned filesPerFolder) {
    auto* root = new CItemRoot(std::string_view("/bench/large"));
    model::CFolderTimes times;
    platform::CFindData fd;
    fd.size = 5000;
    fd.allocated = 8192;
    fd.hasAllocated = true;
    for (unsigned d = 0; d < folders; ++d) {
        auto* folder = new CItemFolder(0, Name20('d', d), root, 1, &times, root->m_RootFolder);
        for (unsigned i = 0; i < filesPerFolder; ++i) {
            fd.name = Name20('f', i);
            new CItemFile(0, fd, folder, 4096, 1, 0);
        }
    }
    return root;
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

    // 20,000,000 nodes: 400,000 folders of 49 files each.
    model::WaitForPoolGiveBack();
    const double rssStart = ResidentMiB();
    const auto t3 = std::chrono::steady_clock::now();
    CItemRoot* large = BuildTree(400000, 49);
    const double rssTree = ResidentMiB();
    const auto t4 = std::chrono::steady_clock::now();
    delete large;
    const auto t5 = std::chrono::steady_clock::now();
    model::WaitForPoolGiveBack(); // the pages go on the pool's own thread
    CItemRoot* small = BuildTree(10, 100);
    const double rssAfter = ResidentMiB();
    delete small;
    const auto t6 = std::chrono::steady_clock::now();
    std::printf("large tree: 20000000 nodes, build_ms=%.0f free_ms=%.0f, then give_back_ms=%.0f\n",
                std::chrono::duration<double, std::milli>(t4 - t3).count(),
                std::chrono::duration<double, std::milli>(t5 - t4).count(),
                std::chrono::duration<double, std::milli>(t6 - t5).count());
    std::printf("file_node_bytes=%.0f folder_node_bytes=%.0f rss_start_mb=%.0f rss_tree_mb=%.0f "
                "rss_after_free_mb=%.0f\n",
                fileBytes, folderBytes, rssStart, rssTree, rssAfter);
    return 0;
}
