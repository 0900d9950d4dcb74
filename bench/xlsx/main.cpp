// The spreadsheet export of a folder of files with every column of the file
// sheet, through the whole path: the sheet sequence, the layer, and saving,
// which writes, compresses and reads back the .xlsx file. Each size runs in a
// process of its own (a child), so that one size's memory cannot hide
// another's:
//   - 100,000 and 1,000,000 files: the peak memory of the export call above
//     what the process held before (VmHWM after resetting it to the resident
//     size, /proc/self/clear_refs);
//   - 1,000,000 files: the time of the export call against a bare
//     libxlsxwriter writer of the same cells (the same kinds, number formats
//     and texts, from the same nodes, in constant-memory mode as the export
//     writes) in the same process, three of each, alternating.
// The files go to $VELMORAK_BENCH_DIR, else a new folder under /tmp, and are
// removed afterwards. Last line:
//   cells_per_s=N peak_bytes_per_cell=M peak_mb_100k=A peak_mb_1m=B peak_ratio=B/A vs_libxlsxwriter=R
// with N and R (export time / bare time) medians at 1,000,000 files, M the
// 1,000,000-file peak per cell.
#include "bench/PeakMemory.h"
#include "export/Excel.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "model/Units.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

using bench::ResetPeak;
using bench::StatusBytes;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

CItemRoot* MakeFolder(unsigned files) {
    auto* root = new CItemRoot(std::string_view("/bench/home/user/Documents/spreadsheets"));
    CItemFolder* folder = root->m_RootFolder;
    folder->m_Files.reserve(files);
    char name[32];
    for (unsigned i = 0; i < files; ++i) {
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
    return root;
}

// The file sheet's cells written straight to libxlsxwriter: the header, then
// per file the name, its share, the automatic sizes as texts, the sizes in
// bytes and in KB to TB as numbers, the three times as date numbers, the
// attributes, the owner and the folder; then the "<Files>" row sheet.
bool BareWriter(const CItemFolder& folder, const std::string& path, const std::string& tmpdir) {
    std::string dir = tmpdir;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = dir.data();
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    if (!wb)
        return false;
    lxw_worksheet* folders = workbook_add_worksheet(wb, "フォルダ");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "ファイル");
    lxw_format* text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    lxw_format* rightText = workbook_add_format(wb);
    format_set_num_format(rightText, "@");
    format_set_align(rightText, LXW_ALIGN_RIGHT);
    lxw_format* percent = workbook_add_format(wb);
    format_set_num_format(percent, "0.00%");
    format_set_align(percent, LXW_ALIGN_RIGHT);
    lxw_format* count = workbook_add_format(wb);
    format_set_num_format(count, "#,##0");
    format_set_align(count, LXW_ALIGN_RIGHT);
    lxw_format* unit = workbook_add_format(wb);
    format_set_num_format(unit, "#,##0.00");
    format_set_align(unit, LXW_ALIGN_RIGHT);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy/mm/dd hh:mm:ss");
    for (lxw_format* f : {text, rightText, percent, count, unit, date})
        format_set_border(f, LXW_BORDER_THIN);
    worksheet_write_string(folders, 0, 0, "フォルダ", text);
    worksheet_write_string(folders, 1, 0, "<Files>", text);

    const std::string path14 = folder.GetFullPathBytes();
    uint64_t total = 0;
    for (const CItemFile* f : folder.m_Files)
        total += f->m_Size;
    for (lxw_col_t c = 0; c < 20; ++c)
        worksheet_write_string(ws, 0, c, "title", text);
    char buffer[kFormatChars + 1];
    lxw_row_t r = 1;
    for (const CItemFile* f : folder.m_Files) {
        const std::string name(f->GetNameBytes());
        worksheet_write_string(ws, r, 0, name.c_str(), text);
        worksheet_write_number(ws, r, 1, SharePercent(f->m_Size, total) / 100, percent);
        *WriteSizeAuto(buffer, f->m_Size, true) = 0;
        worksheet_write_string(ws, r, 2, buffer, rightText);
        *WriteSizeAuto(buffer, f->m_DiskSize, true) = 0;
        worksheet_write_string(ws, r, 3, buffer, rightText);
        worksheet_write_number(ws, r, 4, double(f->m_Size), count);
        worksheet_write_number(ws, r, 5, double(f->m_DiskSize), count);
        for (int u = 0; u < 8; ++u) {
            const uint64_t bytes = u % 2 ? f->m_DiskSize : f->m_Size;
            worksheet_write_number(ws, r, lxw_col_t(6 + u),
                                   double(bytes) / double(uint64_t(1) << (10 * (1 + u / 2))), unit);
        }
        worksheet_write_number(ws, r, 14, f->GetLastWriteTime().m_dt, date);
        *WriteAttributeText(buffer, *f) = 0;
        worksheet_write_string(ws, r, 15, buffer, text);
        worksheet_write_string(ws, r, 16, f->GetOwnerId() % 2 ? "alice" : "bob", text);
        worksheet_write_number(ws, r, 17, f->GetCreationTime().m_dt, date);
        worksheet_write_number(ws, r, 18, f->GetLastAccessTime().m_dt, date);
        worksheet_write_string(ws, r, 19, path14.c_str(), text);
        ++r;
    }
    worksheet_set_column(ws, 0, 19, 12, nullptr);
    worksheet_freeze_panes(ws, 1, 1);
    return workbook_close(wb) == LXW_NO_ERROR;
}

struct Result {
    double exportSeconds = -1, bareSeconds = -1;
    long long peak = -1;
    bool ok = false;
};

// One size, in this process: the peak of the first export; with bare, three
// timed exports and bare writers alternating.
Result Measure(unsigned files, bool bare, const std::string& dir) {
    Result result;
    CIniData ini(nullptr);
    ini.SetDefaults(); // every column of both sheets enabled, lines and frozen panes as set up
    CItemRoot* root = MakeFolder(files);
    const CItemFolder* folder = root->m_RootFolder;
    const std::string path = dir + "/bench.xlsx", barePath = dir + "/bare.xlsx";
    std::vector<double> ours, theirs;
    result.ok = true;
    for (int run = 0; run < (bare ? 3 : 1) && result.ok; ++run) {
        for (int k = 0; k < (bare ? 2 : 1) && result.ok; ++k) {
            const bool mine = (run % 2 == 0) == (k == 0);
            ::unlink(path.c_str());
            ::unlink(barePath.c_str());
            const long long before = StatusBytes("VmRSS");
            const bool reset = ResetPeak();
            const auto t0 = std::chrono::steady_clock::now();
            bool ok;
            if (mine) {
                CExcel excel(&ini);
                ok = excel.ExportFolderFile(folder, QString::fromStdString(path), PERDISP_FOLDER_SIZE);
                if (!ok)
                    std::fprintf(stderr, "export: %s\n", qPrintable(excel.GetErrorText()));
            } else {
                ok = BareWriter(*folder, barePath, dir);
            }
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const long long peak = StatusBytes("VmHWM");
            result.ok = ok && reset && before > 0 && peak > 0;
            if (mine && result.peak < 0)
                result.peak = peak - before;
            (mine ? ours : theirs).push_back(s);
            std::fprintf(stderr, "%u files, %s: %.3f s, peak +%.1f MB\n", files,
                         mine ? "export" : "bare writer", s, double(peak - before) / 1e6);
        }
    }
    ::unlink(path.c_str());
    ::unlink(barePath.c_str());
    delete root;
    if (result.ok) {
        result.exportSeconds = Median(ours);
        result.bareSeconds = bare ? Median(theirs) : -1;
    }
    return result;
}

// Measure in a child process; its result comes back through a pipe.
Result InChild(unsigned files, bool bare, const std::string& dir) {
    int fds[2];
    Result result;
    if (::pipe(fds) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const Result r = Measure(files, bare, dir);
        const bool sent = ::write(fds[1], &r, sizeof r) == ssize_t(sizeof r);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid > 0 && ::read(fds[0], &result, sizeof result) != ssize_t(sizeof result))
        result = Result{};
    ::close(fds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return result;
}

} // namespace

int main() {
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
    const Result small = InChild(100'000, false, dir);
    const Result large = InChild(1'000'000, true, dir);
    if (!std::getenv("VELMORAK_BENCH_DIR"))
        ::rmdir(dir.c_str());
    if (!small.ok || !large.ok) {
        std::printf("error: an export failed\n");
        return 1;
    }
    // The file sheet (header and a row a file, 20 columns) and the folder
    // sheet (header and the "<Files>" row, 22 columns).
    const double cells = double(1'000'000 + 1) * 20 + 2.0 * 22;
    const double smallMb = double(small.peak) / 1e6, largeMb = double(large.peak) / 1e6;
    std::printf("100000 files: export %.3f s, peak %.1f MB; 1000000 files: export %.3f s, bare writer %.3f "
                "s, peak %.1f MB\n",
                small.exportSeconds, smallMb, large.exportSeconds, large.bareSeconds, largeMb);
    std::printf("cells_per_s=%.0f peak_bytes_per_cell=%.1f peak_mb_100k=%.1f peak_mb_1m=%.1f peak_ratio=%.2f "
                "vs_libxlsxwriter=%.2f\n",
                cells / large.exportSeconds, double(large.peak) / cells, smallMb, largeMb, largeMb / smallMb,
                large.exportSeconds / large.bareSeconds);
    return 0;
}
