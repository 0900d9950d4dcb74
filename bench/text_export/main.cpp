// The text exports of the main window on a tree of 1,000,000 files in 40,000
// folders (200 top folders of 200 folders of 25 files; names of 20 bytes,
// every column of the default sets): the file list and the folder list, each
// written to a CSV file in UTF-8 (with its mark) and in CP932, one after the
// other, three times each encoding, alternating. Measures the time of the two
// export calls together, and their peak memory above what the process held
// before (VmHWM after resetting it to the resident size, /proc/self/clear_refs)
// per row written. The time includes the sync of each file before it is
// named (the writer's guarantee); the files of the run before are removed
// and the disk synced before each run. The files go to $VELMORAK_BENCH_DIR, else a new folder
// under /tmp, and are removed afterwards.
// Each on one thread (the writer's own speed), and UTF-8 once more on every
// core (as the unattended run writes). Last line:
//   rows_per_s=N utf8_rows_per_s=U cp932_rows_per_s=S peak_bytes_per_row=M all_cores_rows_per_s=P
// with N the slower encoding's median on one thread, U and S those medians, M
// the largest peak of the one-thread runs, P the median on every core.
#include "bench/PeakMemory.h"
#include "export/Text.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::ResetPeak;
using bench::StatusBytes;

std::string Name20(char kind, unsigned serial) {
    char name[32];
    std::snprintf(name, sizeof name, "%c-bench-%07u.dat.x", kind, serial); // 20 bytes
    return name;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    constexpr unsigned kTop = 200, kPerTop = 200, kFilesPerFolder = 25;
    const QString owners[] = {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("root")};

    std::unique_ptr<CItemRoot> root(new CItemRoot(std::string_view("/bench/home/user/Documents")));
    platform::CFindData fd;
    fd.allocated = 8192;
    fd.hasAllocated = true;
    model::CFolderTimes times;
    times.lastWrite = COleDateTime(2024, 1, 2, 3, 4, 5);
    times.creation = COleDateTime(2023, 6, 7, 8, 9, 10);
    times.lastAccess = COleDateTime(2024, 11, 12, 13, 14, 15);
    unsigned serial = 0;
    for (unsigned t = 0; t < kTop; ++t) {
        auto* top = new CItemFolder(0, root->m_RootFolder->GetFullPathBytes() + "/" + Name20('t', t),
                                    root.get(), 1, &times, root->m_RootFolder);
        for (unsigned f = 0; f < kPerTop; ++f) {
            auto* folder = new CItemFolder(0, top->GetFullPathBytes() + "/" + Name20('d', serial++),
                                           root.get(), 2, &times, top);
            folder->SetOwner(owners[f % 3]);
            for (unsigned i = 0; i < kFilesPerFolder; ++i) {
                fd.name = Name20('f', serial);
                fd.size = (uint64_t(serial) * 2654435761u) % 50'000'000;
                fd.lastWrite = {1700000000 + int64_t(serial) * 37, 0, true};
                fd.creation = {1690000000 + int64_t(serial) * 11, 0, true};
                fd.lastAccess = {1700000500 + int64_t(serial) * 53, 0, true};
                ++serial;
                auto* file = new CItemFile(0, fd, folder, 4096, 1, 0);
                file->SetOwner(owners[i % 3]);
            }
        }
    }
    const CItemFolder* start = root->m_RootFolder;
    const uint64_t rows = uint64_t(start->m_FileCount.load()) + uint64_t(start->m_FolderCount.load());

    std::string dir;
    if (const char* d = std::getenv("VELMORAK_BENCH_DIR"); d && *d) {
        dir = d;
    } else {
        char tmpl[] = "/tmp/bench_text_export-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::printf("error: no temporary folder\n");
            return 1;
        }
        dir = tmpl;
    }
    const std::string folderCsv = dir + "/bench_folder.csv", fileCsv = dir + "/bench_file.csv";

    CIniData ini(nullptr);
    ini.SetDefaults(); // every column of both sets
    // One core each encoding (the writer's own speed), and UTF-8 on every
    // core, as the unattended run writes its files.
    const struct {
        const char* name;
        int code;
        int threads;
    } cases[] = {{"utf8", TEXTENC_UTF8, 1}, {"cp932", TEXTENC_SJIS, 1}, {"utf8 all cores", TEXTENC_UTF8, 0}};
    constexpr int kCases = 3;
    std::vector<double> seconds[kCases];
    long long worstPeak = 0;
    bool ok = true;
    for (int run = 0; run < 3 && ok; ++run) {
        for (int k = 0; k < kCases && ok; ++k) {
            const int e = (k + run) % kCases; // each goes first once
            ini.m_TEXTCODE = cases[e].code;   // CR LF
            // The last run's files go first, so that no run pays for freeing them.
            ::unlink(fileCsv.c_str());
            ::unlink(folderCsv.c_str());
            ::sync();
            const long long before = StatusBytes("VmRSS");
            ok = ResetPeak() && before > 0;
            const auto t0 = std::chrono::steady_clock::now();
            CText text(&ini);
            text.SetThreads(cases[e].threads);
            ok = ok && text.ExportFileTree(start, QString::fromStdString(fileCsv), 1, 0) &&
                 text.ExportFolderTree(start, QString::fromStdString(folderCsv), 1, 0);
            const auto t1 = std::chrono::steady_clock::now();
            const long long peak = StatusBytes("VmHWM");
            if (!ok) {
                std::printf("error: %s %s\n", qPrintable(text.GetErrorText()),
                            qPrintable(text.GetErrorDetail()));
                break;
            }
            struct stat a {
            }, b{};
            ::stat(fileCsv.c_str(), &a);
            ::stat(folderCsv.c_str(), &b);
            const double s = std::chrono::duration<double>(t1 - t0).count();
            seconds[e].push_back(s);
            if (cases[e].threads == 1)
                worstPeak = std::max(worstPeak, peak - before);
            std::printf("%s run %d: %.3f s, %.0f rows/s, files %lld + %lld bytes, peak +%lld bytes\n",
                        cases[e].name, run + 1, s, double(rows) / s, (long long)a.st_size,
                        (long long)b.st_size, peak - before);
        }
    }
    ::unlink(fileCsv.c_str());
    ::unlink(folderCsv.c_str());
    if (!std::getenv("VELMORAK_BENCH_DIR"))
        ::rmdir(dir.c_str());
    if (!ok)
        return 1;
    const double utf8 = double(rows) / Median(seconds[0]), cp932 = double(rows) / Median(seconds[1]),
                 parallel = double(rows) / Median(seconds[2]);
    std::printf("rows=%llu (files and folders)\n", (unsigned long long)rows);
    std::printf("rows_per_s=%.0f utf8_rows_per_s=%.0f cp932_rows_per_s=%.0f peak_bytes_per_row=%.1f "
                "all_cores_rows_per_s=%.0f\n",
                std::min(utf8, cp932), utf8, cp932, double(worstPeak) / double(rows), parallel);
    return 0;
}
