// bench_compare_views: the compare file list over one folder pair of 200,000
// file pairs (20-byte names; a tenth of them on one side only, the rest with
// changed sizes): showing the pair (sorted by name), switching to the
// difference display (re-sorted by its comparator), sorting the differences
// by size, and painting one screenful of two-line rows. Then the same list
// over 1,000,000 file pairs sorted by every column in both displays through
// its header, and 1,000,000 folder pairs and compare-find rows by every
// column of theirs (each order on its own line; the first sort by name of a
// pair finds no ranks kept).
// Last line: compare_list_show_200k_ms=A compare_list_diff_200k_ms=B
//            compare_list_sort_200k_ms=C compare_list_paint_ms=D
//            compare_sort_1m_ms=E (the slowest order of the 1,000,000)
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/ComparePairing.h"
#include "compare/CompareSort.h"
#include "compare/ui/CompFileInfoView.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kFiles = 200'000, kMillion = 1'000'000;

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string Name20(char kind, unsigned n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%019u", kind, n);
    return std::string(buffer, 20);
}

std::unique_ptr<CItemRoot> MakeTree(bool target, unsigned files = kFiles) {
    auto root = std::make_unique<CItemRoot>(std::string_view("/bench/c"));
    platform::CFindData fd;
    fd.allocated = 8192;
    fd.hasAllocated = true;
    fd.lastWrite = {1700000000 + (target ? 0 : 3600), 0, true};
    for (unsigned i = 0; i < files; ++i) {
        // Every tenth file on one side only, alternately.
        if (i % 10 == 0 && (i / 10) % 2 == unsigned(target))
            continue;
        fd.name = Name20('f', (i * 7919u) % files);
        fd.size = 1000 + (i * 37u) % 5000 + (target ? 0 : i % 3);
        new CItemFile(0, fd, root->m_RootFolder, 4096, 1, 0);
    }
    return root;
}

// A million folders in the top folder, a tenth on one side only, with sizes
// and counts that differ between the sides.
std::unique_ptr<CItemRoot> MakeFolders(bool target) {
    auto root = std::make_unique<CItemRoot>(std::string_view("/bench/d"));
    for (unsigned i = 0; i < kMillion; ++i) {
        if (i % 10 == 0 && (i / 10) % 2 == unsigned(target))
            continue;
        auto* f = new CItemFolder(0, Name20('d', (i * 7919u) % kMillion), root.get(), 1, nullptr,
                                  root->m_RootFolder);
        f->m_Size = 1000 + (i * 37u) % 5000 + (target ? 0 : i % 3);
        f->m_DiskSize = f->m_Size / 4096 * 4096;
        f->m_FileCount = (i * 13u) % 700 + (target ? 1 : 0);
        f->m_FolderCount = int32_t((i * 7u) % 90);
        f->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(45000.0 + double(i % 5000) + (target ? 0.5 : 0)));
    }
    return root;
}

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return MsSince(t0);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const auto source = MakeTree(false), target = MakeTree(true);
    CCompareContext context;
    CCompareItemFolder* top = nullptr;
    CompareFolderTree(nullptr, top, source->m_RootFolder, target->m_RootFolder, context);
    const std::unique_ptr<CCompareItemFolder> pairs(top);

    CIniData ini(nullptr);
    ini.SetDefaults();
    ini.m_CompareFileSortColumn = 0;
    CCompFileInfoView list(nullptr, &ini);
    list.OnInitialUpdate();
    list.resize(1200, 800);
    list.show();
    QApplication::processEvents();

    auto t0 = std::chrono::steady_clock::now();
    list.SetFolder(pairs.get());
    const double show = MsSince(t0);

    t0 = std::chrono::steady_clock::now();
    list.m_DiffMode = 1;
    list.Refresh();
    const double diff = MsSince(t0);

    t0 = std::chrono::steady_clock::now();
    emit list.header()->sectionClicked(list.FindColumnById(COL_CFILE_SIZE));
    const double sort = MsSince(t0);

    list.m_DiffMode = 0;
    list.Refresh();
    t0 = std::chrono::steady_clock::now();
    list.repaint();
    const double paint = MsSince(t0);

    std::printf("file_pairs=%zu\n", pairs->m_Files.size());
    list.ClearData();

    // A million file pairs: every column of both displays through the header.
    double slowest = 0;
    {
        const auto bigSource = MakeTree(false, kMillion), bigTarget = MakeTree(true, kMillion);
        CCompareItemFolder* bigTop = nullptr;
        CompareFolderTree(nullptr, bigTop, bigSource->m_RootFolder, bigTarget->m_RootFolder, context);
        const std::unique_ptr<CCompareItemFolder> big(bigTop);
        std::printf("file pairs %zu\n", big->m_Files.size());
        list.m_DiffMode = 0;
        const double bigShow = TimeMs([&] { list.SetFolder(big.get()); });
        std::printf("file list shown %.0f ms\n", bigShow);
        slowest = bigShow;
        for (int mode : {0, 1}) {
            list.m_DiffMode = mode;
            list.Refresh();
            for (int column = COL_CFILE_NAME; column < COL_CFILE_COUNT; ++column) {
                const double ms =
                    TimeMs([&] { emit list.header()->sectionClicked(list.FindColumnById(column)); });
                std::printf("file list %s column %d %.0f ms\n", mode ? "differences" : "side by side", column,
                            ms);
                slowest = std::max(slowest, ms);
            }
        }
        // The same pairs as compare-find rows.
        std::vector<CCompareItemFile*> rows(big->m_Files.begin(), big->m_Files.end());
        for (int column = COL_CFIND_NAME; column <= COL_CFIND_ACCESSED; ++column) {
            const double ms = TimeMs([&] { SortCompFindItems(rows, CCompareSortOrder(column, 1, 0)); });
            std::printf("find rows column %d %.0f ms\n", column, ms);
            slowest = std::max(slowest, ms);
        }
        list.ClearData();
    }
    // A million folder pairs: every column of both displays, as the folder list sorts them.
    {
        const auto dirSource = MakeFolders(false), dirTarget = MakeFolders(true);
        CCompareItemFolder* dirTop = nullptr;
        CompareFolderTree(nullptr, dirTop, dirSource->m_RootFolder, dirTarget->m_RootFolder, context);
        const std::unique_ptr<CCompareItemFolder> dirs(dirTop);
        std::printf("folder pairs %zu\n", dirs->m_Folders.size());
        for (bool diffMode : {false, true})
            for (int column = COL_CDIR_NAME; column <= COL_CDIR_ACCESSED; ++column) {
                const double ms = TimeMs([&] {
                    SortCompFolderItems(dirs->m_Folders.data(), dirs->m_Folders.size(),
                                        CCompareSortOrder(column, 1, 0), diffMode);
                });
                std::printf("folder list %s column %d %.0f ms\n", diffMode ? "differences" : "side by side",
                            column, ms);
                slowest = std::max(slowest, ms);
            }
    }
    std::printf(
        "compare_list_show_200k_ms=%.0f compare_list_diff_200k_ms=%.0f compare_list_sort_200k_ms=%.0f "
        "compare_list_paint_ms=%.0f compare_sort_1m_ms=%.0f\n",
        show, diff, sort, paint, slowest);
    return 0;
}
