// Every kind of long list with 1,000,000 rows, as its window fills it: the
// extension window's lower list with every file of one extension, the file
// ranking of all files, the find results of "*", the capacity estimate of the
// top folder, and the compare file list of one folder pair of 1,000,000 file
// pairs. For each: the fill (with the layout the view does before its first
// frame), one paint offscreen, a sort by size and one by name (header
// clicks), the process's growth in resident memory per row while the list
// stands, and the teardown. Last line: per kind KIND_fill_ms, KIND_paint_ms,
// KIND_sort_ms (the slower sort), KIND_bytes_per_row, and cap_add_ms, the add
// of a million files to the capacity estimate alone.
#include "analysis/FindCondition.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/ExtInfoView.h"
#include "analysis/ui/ExtInfoViewD.h"
#include "analysis/ui/FindInfoView.h"
#include "analysis/ui/RnkInfoView.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/ComparePairing.h"
#include "compare/ui/CompFileInfoView.h"
#include "model/ColumnIds.h"
#include "model/HeapPolicy.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodePool.h"
#include "platform/DirectoryListing.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFolders = 2000, kPerFolder = 500, kRows = kFolders * kPerFolder;

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Resident bytes, after malloc has handed back what it holds free, so that a
// kind is not charged for memory an earlier one left behind.
long long ResidentBytes(bool trim) {
    if (trim)
        malloc_trim(0);
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// 20-byte names of every kind of character a tree holds, all ".jpg", sizes
// with many ties (sizes repeat), a year of stamps.
void BuildTree(CItemRoot& root) {
    std::mt19937 rng(29);
    platform::CFindData fd;
    for (int i = 0; i < kFolders; ++i) {
        auto* folder =
            new CItemFolder(0, "/bench/folder" + std::to_string(i), &root, 1, nullptr, root.m_RootFolder);
        for (int j = 0; j < kPerFolder; ++j) {
            fd.name = (j % 9 == 0 ? "写真" : "IMG_") + std::to_string(rng() % 2000000) + ".jpg";
            fd.size = rng() % 200000;
            fd.lastWrite = {1600000000 + int64_t(rng() % 31536000), 0, true};
            new CItemFile(0, fd, folder, 4096, 1, 0);
        }
    }
}

std::unique_ptr<CItemRoot> OneFolderTree(bool target) {
    auto root = std::make_unique<CItemRoot>(std::string_view("/bench/c"));
    platform::CFindData fd;
    fd.lastWrite = {1700000000 + (target ? 0 : 3600), 0, true};
    for (unsigned i = 0; i < unsigned(kRows); ++i) {
        if (i % 10 == 0 && (i / 10) % 2 == unsigned(target)) // a tenth on one side only
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "f%019u", (i * 7919u) % unsigned(kRows));
        fd.name = name;
        fd.size = 1000 + (i * 37u) % 5000 + (target ? 0 : i % 3);
        new CItemFile(0, fd, root->m_RootFolder, 4096, 1, 0);
    }
    return root;
}

struct CKindResult {
    double fill = 0, paint = 0, sortSize = 0, sortName = 0, free = 0;
    long long bytes = 0;
    int rows = 0;
};

// Shows the list, fills it, paints it once, sorts it by size and by name
// through the header as a user would, and frees it.
CKindResult Measure(COwnerDataListView* list, const std::function<void()>& fill, int sizeColumn,
                    int nameColumn, const std::function<void()>& teardown) {
    CKindResult r;
    list->resize(1200, 800);
    list->show();
    QApplication::processEvents();
    const long long before = ResidentBytes(true);
    r.fill = TimeMs([&] {
        fill();
        QApplication::processEvents(); // the layout the view makes before its first frame
    });
    r.paint = TimeMs([&] { (void)list->grab(); });
    auto click = [&](int column) {
        return TimeMs([&] {
            emit list->header()->sectionClicked(list->FindColumnById(column));
            QApplication::processEvents();
            (void)list->grab();
        });
    };
    r.sortSize = click(sizeColumn);
    r.sortName = click(nameColumn);
    r.rows = list->GetItemCount();
    r.bytes = r.rows ? (ResidentBytes(false) - before) / r.rows : 0;
    r.free = TimeMs(teardown);
    return r;
}

void Print(const char* kind, const CKindResult& r, std::string& last) {
    std::printf(
        "%s: %d rows, fill %.0f ms, paint %.0f ms, sort by size %.0f ms, by name %.0f ms, free %.0f ms, "
        "%lld bytes per row\n",
        kind, r.rows, r.fill, r.paint, r.sortSize, r.sortName, r.free, r.bytes);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "%s_fill_ms=%.0f %s_paint_ms=%.0f %s_sort_ms=%.0f %s_bytes_per_row=%lld ", kind, r.fill,
                  kind, r.paint, kind, std::max(r.sortSize, r.sortName), kind, r.bytes);
    last += buffer;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    model::ReturnBigBlocksToTheSystem(); // as the program starts
    QApplication app(argc, argv);
    CIniData ini(nullptr);
    ini.SetDefaults();
    ini.m_RnkInfoCount = kRows;
    ini.m_RnkInfoSubDir = 1;
    std::string last;
    double capAdd = 0;
    // Kinds named on the command line run alone (for a profiler); none: all.
    const QStringList only = app.arguments().mid(1);
    auto wanted = [&](const char* kind) { return only.isEmpty() || only.contains(QLatin1String(kind)); };
    {
        auto root = std::make_unique<CItemRoot>(std::string_view("/bench"));
        BuildTree(*root);
        CItemFolder* top = root->m_RootFolder;

        if (wanted("ext")) {
            auto upper = std::make_unique<CExtInfoView>(nullptr, &ini);
            auto lower = std::make_unique<CExtInfoViewD>(nullptr, &ini);
            upper->m_Lower = lower.get();
            upper->OnInitialUpdate();
            lower->OnInitialUpdate();
            upper->m_Folder = lower->m_Folder = top;
            upper->Refresh();
            const CKindResult r = Measure(
                lower.get(), [&] { lower->ShowExtension(upper->RowItem(0)); }, COL_FILEX_SIZE, COL_FILEX_NAME,
                [&] {
                    upper->Detach();
                    lower->Detach();
                    lower.reset();
                    upper.reset();
                });
            Print("ext", r, last);
        }
        if (wanted("rnk")) {
            auto ranking = std::make_unique<CRnkInfoView>(nullptr, &ini);
            ranking->OnInitialUpdate();
            ranking->m_Folder = top;
            const CKindResult r = Measure(
                ranking.get(), [&] { ranking->Refresh(); }, COL_FILEX_SIZE, COL_FILEX_NAME,
                [&] {
                    ranking->Detach();
                    ranking.reset();
                });
            Print("rnk", r, last);
        }
        if (wanted("find")) {
            auto find = std::make_unique<CFindInfoView>(nullptr, &ini);
            find->OnInitialUpdate(); // no folder: its find dialog never opens
            const CKindResult r = Measure(
                find.get(),
                [&] {
                    CFindCondition all;
                    all.m_Pattern = QStringLiteral("*");
                    std::atomic<bool> cancel{false};
                    std::vector<CItemFile*> found;
                    SearchFolder(*top, CFindMatcher(all), cancel, found);
                    uint64_t total = 0;
                    for (const CItemFile* f : found)
                        total += f->m_Size;
                    find->SetFiles(std::move(found), total);
                },
                COL_FILEX_SIZE, COL_FILEX_NAME,
                [&] {
                    find->Detach();
                    find.reset();
                });
            Print("find", r, last);
        }
        if (wanted("cap")) {
            // The estimate's add alone, before the list's fill is timed.
            capAdd = TimeMs([&] {
                CCapacityEstimate estimate(4096);
                estimate.BeginAdd();
                estimate.AddFolderFiles(*top, true);
                estimate.EndAdd(CSortState{-1, true});
            });
            auto capacity = std::make_unique<CCapacityView>(nullptr, &ini);
            capacity->OnInitialUpdate();
            const CKindResult r = Measure(
                capacity.get(),
                [&] {
                    capacity->BeginAdd();
                    capacity->AddFolderFiles(top, true);
                    capacity->EndAdd();
                },
                COL_FILEX_SIZE, COL_FILEX_NAME,
                [&] {
                    capacity->Detach();
                    capacity.reset();
                });
            Print("cap", r, last);
        }
        model::CPoolRelease release;
        root.reset();
    }
    model::WaitForPoolGiveBack();
    if (wanted("comp")) {
        const auto source = OneFolderTree(false), target = OneFolderTree(true);
        CCompareContext context;
        CCompareItemFolder* top = nullptr;
        CompareFolderTree(nullptr, top, source->m_RootFolder, target->m_RootFolder, context);
        std::unique_ptr<CCompareItemFolder> pairs(top);
        ini.m_CompareFileSortColumn = COL_CFILE_ATTRIBUTE; // the first click sorts by size
        auto list = std::make_unique<CCompFileInfoView>(nullptr, &ini);
        list->OnInitialUpdate();
        const CKindResult r = Measure(
            list.get(), [&] { list->SetFolder(pairs.get()); }, COL_CFILE_SIZE, COL_CFILE_NAME,
            [&] {
                list->ClearData();
                list.reset();
                pairs.reset();
            });
        Print("comp", r, last);
    }
    std::printf("%scap_add_ms=%.0f\n", last.c_str(), capAdd);
    return 0;
}
