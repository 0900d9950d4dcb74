// bench_compare_views: the compare file list over one folder pair of 200,000
// file pairs (20-byte names; a tenth of them on one side only, the rest with
// changed sizes): showing the pair (sorted by name), switching to the
// difference display (re-sorted by its comparator), sorting the differences
// by size, and painting one screenful of two-line rows.
// Last line: compare_list_show_200k_ms=A compare_list_diff_200k_ms=B
//            compare_list_sort_200k_ms=C compare_list_paint_ms=D
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/ComparePairing.h"
#include "compare/ui/CompFileInfoView.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <QApplication>
#include <QHeaderView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr unsigned kFiles = 200'000;

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string Name20(char kind, unsigned n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%019u", kind, n);
    return std::string(buffer, 20);
}

std::unique_ptr<CItemRoot> MakeTree(bool target) {
    auto root = std::make_unique<CItemRoot>(std::string_view("/bench/c"));
    platform::CFindData fd;
    fd.allocated = 8192;
    fd.hasAllocated = true;
    fd.lastWrite = {1700000000 + (target ? 0 : 3600), 0, true};
    for (unsigned i = 0; i < kFiles; ++i) {
        // Every tenth file on one side only, alternately.
        if (i % 10 == 0 && (i / 10) % 2 == unsigned(target))
            continue;
        fd.name = Name20('f', (i * 7919u) % kFiles);
        fd.size = 1000 + (i * 37u) % 5000 + (target ? 0 : i % 3);
        new CItemFile(0, fd, root->m_RootFolder, 4096, 1, 0);
    }
    return root;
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
    std::printf(
        "compare_list_show_200k_ms=%.0f compare_list_diff_200k_ms=%.0f compare_list_sort_200k_ms=%.0f "
        "compare_list_paint_ms=%.0f\n",
        show, diff, sort, paint);
    return 0;
}
