// Pairing two analyses of 1,000,000 files each (50,000 folders, 20-byte
// names): the target has its files in reverse order, one file in a hundred
// renamed and one folder in five hundred named differently, so that the name
// tables and one-sided subtrees are exercised, not only the same-order fast
// path. Measures the parallel pairing (best of three after the first run),
// the serial one, and what the allocators handed out for the pair tree per
// pair, in the first run: malloc's blocks in use (mallinfo2) and the blocks
// the node pool carved (the pair nodes and their child lists live there),
// with the batches carved for a thread and not yet used. The growth of the
// resident memory per pair is printed beside it.
// Last line: pair_1m_ms=T pair_bytes=B
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/ComparePairing.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodePool.h"
#include "platform/DirectoryListing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

size_t BytesInUse() {
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd + model::GetPoolStats().m_CarvedBytes;
}

size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

std::string Name20(char kind, unsigned n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%019u", kind, n);
    return std::string(buffer, 20);
}

constexpr unsigned kTop = 50, kPerTop = 999; // 50 + 50*999 = 50,000 folders below the root
constexpr unsigned kFolders = kTop + kTop * kPerTop;
constexpr unsigned kFiles = 1'000'000, kPerFolder = kFiles / kFolders;

std::unique_ptr<CItemRoot> MakeTree(const char* path, bool target) {
    auto root = std::make_unique<CItemRoot>(std::string_view(path));
    model::CFolderTimes times;
    platform::CFindData fd;
    fd.size = 5000;
    fd.allocated = 8192;
    fd.hasAllocated = true;
    fd.lastWrite = {1700000000, 0, true};
    unsigned n = 0, serial = 0;
    const auto folderName = [&](unsigned i) { return Name20(target && i % 500 == 7 ? 'e' : 'd', i); };
    const auto fill = [&](CItemFolder* folder) {
        for (unsigned k = 0; k < kPerFolder; ++k, ++serial) {
            const unsigned i = target ? kPerFolder - 1 - k : k;
            fd.name = Name20(target && (serial % 100) == 3 ? 'g' : 'f', i);
            new CItemFile(0, fd, folder, 4096, 1, 0);
        }
    };
    for (unsigned t = 0; t < kTop; ++t) {
        auto* top = new CItemFolder(0, folderName(n++), root.get(), 1, &times, root->m_RootFolder);
        fill(top);
        for (unsigned k = 0; k < kPerTop; ++k)
            fill(new CItemFolder(0, folderName(n++), root.get(), 2, &times, top));
    }
    return root;
}

struct Counts {
    size_t folders = 0, files = 0;
};

void CountPairs(const CCompareItemFolder* pair, Counts& c) {
    std::vector<const CCompareItemFolder*> pending{pair};
    while (!pending.empty()) {
        const CCompareItemFolder* p = pending.back();
        pending.pop_back();
        ++c.folders;
        c.files += p->m_Files.size();
        pending.insert(pending.end(), p->m_Folders.begin(), p->m_Folders.end());
    }
}

double PairOnce(CItemRoot& s, CItemRoot& t, bool parallel, CCompareItemFolder*& top) {
    CCompareContext context;
    const auto t0 = std::chrono::steady_clock::now();
    const bool finished =
        parallel ? CompareFolderTreeParallel(nullptr, top, s.m_RootFolder, t.m_RootFolder, context)
                 : CompareFolderTree(nullptr, top, s.m_RootFolder, t.m_RootFolder, context);
    const auto t1 = std::chrono::steady_clock::now();
    if (!finished)
        std::printf("error: the pairing did not finish\n");
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

} // namespace

int main() {
    auto source = MakeTree("/bench/source", false);
    auto target = MakeTree("/bench/target", true);

    CCompareItemFolder* top = nullptr;
    const size_t m0 = BytesInUse(), r0 = ResidentBytes();
    const double first = PairOnce(*source, *target, true, top);
    const size_t m1 = BytesInUse(), r1 = ResidentBytes();
    Counts counts;
    CountPairs(top, counts);
    const size_t pairs = counts.folders + counts.files;
    delete top;

    double best = first;
    for (int run = 0; run < 3; ++run) {
        best = std::min(best, PairOnce(*source, *target, true, top));
        delete top;
    }
    const double serial = PairOnce(*source, *target, false, top);
    delete top;

    const double bytesPerPair = double(m1 - m0) / double(pairs);
    std::printf("files=%u folders=%u pairs=%zu folder_pairs=%zu file_pairs=%zu first_ms=%.0f serial_ms=%.0f "
                "resident_bytes_per_pair=%.1f\n",
                source->m_RootFolder->m_FileCount.load(), kFolders, pairs, counts.folders, counts.files,
                first, serial, (double(r1) - double(r0)) / double(pairs));
    std::printf("pair_1m_ms=%.0f pair_bytes=%.1f\n", best, bytesPerPair);
    return 0;
}
