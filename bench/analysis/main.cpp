// The analysis windows' lists over a generated analysis of 1,000,000 files
// in 2,000 folders (24 extensions in mixed case, stamps over ten years): each
// upper list filled from the top folder with its subfolders, as its window
// fills it (the extensions with their type names, the periods by day of last
// write, the file-size ranking of 500), and each lower list filled for the
// row with the most files (and sorted by name), also for a second analysis
// whose files all share one extension. The engine's own share of each fill
// and the lower lists on the line before the last. Last line: ext_ms,
// rank_ms, period_ms.
#include "analysis/ExtGrouping.h"
#include "analysis/FileRanking.h"
#include "analysis/PeriodGrouping.h"
#include "analysis/ui/ExtInfoView.h"
#include "analysis/ui/ExtInfoViewD.h"
#include "analysis/ui/PeriodInfoView.h"
#include "analysis/ui/PeriodInfoViewD.h"
#include "analysis/ui/RnkInfoView.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/ItemRoot.h"
#include "model/PackedTimes.h"
#include "platform/DirectoryListing.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

template <class F> double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

constexpr int kFolders = 2000, kPerFolder = 500;

// oneExt: every file a ".jpg", so that one row holds them all.
void BuildTree(CItemRoot& root, bool oneExt = false) {
    static const char* const kExts[] = {
        ".txt", ".TXT", ".jpg", ".JPG", ".png",  ".pdf", ".docx", ".xlsx", ".mp3", ".mp4", ".zip", ".tar.gz",
        ".log", ".c",   ".h",   ".cpp", ".html", ".css", ".js",   ".json", ".xml", ".iso", "",     ".bashrc"};
    std::mt19937 rng(19);
    platform::CFindData fd;
    for (int i = 0; i < kFolders; ++i) {
        auto* folder =
            new CItemFolder(0, "/bench/folder" + std::to_string(i), &root, 1, nullptr, root.m_RootFolder);
        for (int j = 0; j < kPerFolder; ++j) {
            // Extensions by a skewed draw, so that some rows hold many files.
            const size_t ext = std::min<size_t>(rng() % 24, rng() % 24);
            fd.name = "file" + std::to_string(rng() % 1000000) + (oneExt ? ".jpg" : kExts[ext]);
            fd.size = rng() % 10'000'000;
            auto* file = new CItemFile(0, fd, folder, 4096, 1, 0);
            // Ten years of days, at any second.
            file->SetTime(model::TIMEKIND_LAST_WRITE,
                          COleDateTime(40000.0 + double(rng() % 315360000) / 86400.0));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CIniData ini(nullptr);
    ini.SetDefaults();
    ini.m_ExtInfoFileSortColumn = ini.m_PeriodInfoFileSortColumn = COL_FILEX_NAME;
    CItemRoot root("/bench");
    BuildTree(root);
    CItemFolder* top = root.m_RootFolder;

    // The engine alone.
    size_t rows = 0;
    const double extGroup = TimeMs([&] { rows += GroupByExtension(*top, true).m_Rows.size(); });
    const double periodGroup = TimeMs(
        [&] { rows += GroupByPeriod(*top, true, PERIODUNIT_DAY, model::TIMEKIND_LAST_WRITE).m_Rows.size(); });
    const double rank = TimeMs([&] { rows += RankFiles(*top, true, 500).m_Files.size(); });

    // The lists as their windows fill them.
    CExtInfoView ext(nullptr, &ini);
    CExtInfoViewD extFiles(nullptr, &ini);
    ext.m_Lower = &extFiles;
    ext.OnInitialUpdate();
    extFiles.OnInitialUpdate();
    ext.m_Folder = extFiles.m_Folder = top;
    const double extMs = TimeMs([&] { ext.Refresh(); });
    CItemExt* most = nullptr;
    for (CItemExt* e : ext.Items())
        if (!most || e->m_FileCount > most->m_FileCount)
            most = e;
    const double extFilesMs = TimeMs([&] { extFiles.ShowExtension(most); });

    CPeriodInfoView period(nullptr, &ini);
    CPeriodInfoViewD periodFiles(nullptr, &ini);
    period.m_Lower = &periodFiles;
    period.OnInitialUpdate();
    periodFiles.OnInitialUpdate();
    period.m_Folder = periodFiles.m_Folder = top;
    period.m_Unit = PERIODUNIT_DAY;
    period.m_TimeKind = model::TIMEKIND_LAST_WRITE;
    const double periodMs = TimeMs([&] { period.Refresh(); });
    CItemPeriod* busiest = nullptr;
    for (CItemPeriod* p : period.Items())
        if (!busiest || p->m_FileCount > busiest->m_FileCount)
            busiest = p;
    const double periodFilesMs =
        TimeMs([&] { periodFiles.ShowPeriod(busiest, model::TIMEKIND_LAST_WRITE, PERIODUNIT_DAY); });

    ini.m_RnkInfoSubDir = 1;
    CRnkInfoView ranking(nullptr, &ini);
    ranking.OnInitialUpdate();
    ranking.m_Folder = top;
    const double rankMs = TimeMs([&] { ranking.Refresh(); });

    // One extension for all: the lower list takes every file of the analysis.
    CItemRoot same("/bench");
    BuildTree(same, true);
    CExtInfoView sameExt(nullptr, &ini);
    CExtInfoViewD sameFiles(nullptr, &ini);
    sameExt.m_Lower = &sameFiles;
    sameExt.OnInitialUpdate();
    sameFiles.OnInitialUpdate();
    sameExt.m_Folder = sameFiles.m_Folder = same.m_RootFolder;
    const double sameExtMs = TimeMs([&] { sameExt.Refresh(); });
    const double sameFilesMs = TimeMs([&] { sameFiles.ShowExtension(sameExt.RowItem(0)); });

    std::printf("%d files: %d extensions (the largest row %d files), %d days (the largest %d), %d ranked\n",
                kFolders * kPerFolder, ext.GetItemCount(), most ? most->m_FileCount : 0,
                period.GetItemCount(), busiest ? busiest->m_FileCount : 0, ranking.GetItemCount());
    std::printf("ext_group_ms=%.0f period_group_ms=%.0f rank_engine_ms=%.0f ext_files_ms=%.0f "
                "period_files_ms=%.0f one_ext_ms=%.0f one_ext_files_ms=%.0f (%d files) rows=%zu\n",
                extGroup, periodGroup, rank, extFilesMs, periodFilesMs, sameExtMs, sameFilesMs,
                sameFiles.GetItemCount(), rows);
    std::printf("ext_ms=%.0f rank_ms=%.0f period_ms=%.0f\n", extMs, rankMs, periodMs);
    // The lists let go of the tree before it goes.
    ext.Detach();
    extFiles.Detach();
    period.Detach();
    periodFiles.Detach();
    ranking.Detach();
    sameExt.Detach();
    sameFiles.Detach();
    return 0;
}
