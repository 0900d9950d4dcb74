// The spreadsheet export of a folder of 1,000,000 files with every column of
// the file sheet, through the whole path: the sheet sequence fills the cell
// array, the layer keeps it, and saving writes, compresses and reads back the
// .xlsx file. Measures the time of the export call and its peak memory above
// what the process held before (VmHWM after resetting it to the resident
// size, /proc/self/clear_refs), divided by the cells written.
// The file goes to $VELMORAK_BENCH_DIR, else a new folder under /tmp, and is
// removed afterwards. Last line: cells_per_s=N peak_bytes_per_cell=M
#include "export/Excel.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/Units.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
long long StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::atoll(line.c_str() + n + 1) * 1024;
    return -1;
}

bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return bool(out.flush());
}

} // namespace

int main() {
    constexpr unsigned kFiles = 1'000'000;
    CIniData ini(nullptr);
    ini.SetDefaults(); // every column of both sheets enabled, lines and frozen panes as set up

    auto* root = new CItemRoot(std::string_view("/bench/home/user/Documents/spreadsheets"));
    CItemFolder* folder = root->m_RootFolder;
    folder->m_Files.reserve(kFiles);
    char name[32];
    for (unsigned i = 0; i < kFiles; ++i) {
        auto* file = new CItemFile;
        std::snprintf(name, sizeof name, "report-%07u.dat", i); // 18 bytes
        file->SetName(name);
        file->m_Parent = folder;
        file->m_Size = uint64_t(i) * 7919 % 50'000'000;
        file->ComputeDiskSize(4096);
        file->m_Attributes = uint8_t(i % 3 == 0 ? ITEMATTR_READONLY : 0);
        const COleDateTime t(2020 + int(i % 5), 1 + int(i % 12), 1 + int(i % 28), int(i % 24), int(i % 60),
                             int(i % 60));
        file->SetTimes({t, t, t});
        file->SetOwner(i % 2 ? QStringLiteral("alice") : QStringLiteral("bob"));
        folder->AddFile(0, file, 1);
    }

    std::string dir;
    if (const char* d = std::getenv("VELMORAK_BENCH_DIR"); d && *d) {
        dir = d;
    } else {
        char tmpl[] = "/tmp/bench_xlsx-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::printf("error: no temporary folder\n");
            return 1;
        }
        dir = tmpl;
    }
    const std::string path = dir + "/bench.xlsx";

    const long long before = StatusBytes("VmRSS");
    const bool reset = ResetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    CExcel excel(&ini);
    const bool ok = excel.ExportFolderFile(folder, QString::fromStdString(path), PERDISP_FOLDER_SIZE);
    const auto t1 = std::chrono::steady_clock::now();
    const long long peak = StatusBytes("VmHWM");

    struct stat st {};
    const long long fileBytes = ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
    ::unlink(path.c_str());
    if (!std::getenv("VELMORAK_BENCH_DIR"))
        ::rmdir(dir.c_str());
    delete root;
    if (!ok || !reset || before < 0 || peak < 0) {
        std::printf("error: export %s, peak reset %s\n", ok ? "done" : qPrintable(excel.GetErrorText()),
                    reset ? "done" : "failed");
        return 1;
    }
    // The file sheet (header and a row a file, 20 columns) and the folder
    // sheet (header and the "<Files>" row, 22 columns).
    const double cells = double(kFiles + 1) * 20 + 2.0 * 22;
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    std::printf("files=%u seconds=%.2f file_bytes=%lld rss_before=%lld peak=%lld\n", kFiles, seconds,
                fileBytes, before, peak);
    std::printf("cells_per_s=%.0f peak_bytes_per_cell=%.1f\n", cells / seconds,
                double(peak - before) / cells);
    return 0;
}
