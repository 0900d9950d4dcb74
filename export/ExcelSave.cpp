// CWorkbook::SaveAs: the workbook as an .xlsx file, through libxlsxwriter in
// its constant-memory mode (each row goes to a temporary file as soon as it
// is complete), written under a temporary name beside the target and renamed
// onto it once it has been read back whole.
//
// libxlsxwriter does not check every write of its temporary files, so a full
// disk could leave a sheet short inside a file it reports as written. Two
// checks close that gap: each sheet's row file is flushed and tested for
// errors before the workbook is closed, and the finished file is read back
// (export/ZipReader.h) to see that every sheet is complete and at least as
// long as its rows.
#include "export/ExcelModel.h"
#include "export/ExcelRows.h"
#include "export/ZipReader.h"
#include "model/AtomicFile.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <xlsxwriter.h>

namespace excel {

namespace {

// A failure: the errno value, or 0 with the library's own words.
struct CFailure {
    int error = 0;
    std::string text;
    explicit operator bool() const { return error != 0 || !text.empty(); }
};

CFailure FromErrno(int error) {
    return {error ? error : EIO, {}};
}

// After a libxlsxwriter call failed: the system's reason when it left one.
CFailure FromLibrary(lxw_error error) {
    if (errno)
        return {errno, {}};
    return {0, lxw_strerror(error)};
}

// The text as a cell of the file holds it: "_x" followed by four hex digits
// and "_" is how the format escapes characters, so a name that reads so
// literally gets its "_" escaped; U+FFFE and U+FFFF, which XML cannot hold,
// become U+FFFD. (Control characters the library escapes itself.)
void CellText(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 4])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 5]))) {
            out += "_x005F_";
            continue;
        }
        if (c == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xBF' &&
            (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            out += "\xEF\xBF\xBD";
            i += 2;
            continue;
        }
        out += c;
    }
}

// One library format per distinct cell style.
class CFormats {
public:
    CFormats(lxw_workbook* wb, const CWorkbook& workbook) : m_Book(wb), m_Workbook(workbook) {}

    lxw_format* Get(const CCellStyle& style) {
        if (style.IsDefault())
            return nullptr;
        const uint64_t key = uint64_t(style.format) | (uint64_t(style.right) << 16) |
                             (uint64_t(style.colored) << 17) | (uint64_t(style.borders) << 18) |
                             (uint64_t(style.color & 0xFFFFFF) << 24);
        auto it = m_Formats.find(key);
        if (it != m_Formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_Book);
        if (f) {
            if (style.format)
                format_set_num_format(f, m_Workbook.FormatText(style.format).c_str());
            if (style.right)
                format_set_align(f, LXW_ALIGN_RIGHT);
            if (style.colored) // COLORREF is 0x00BBGGRR; the file wants 0xRRGGBB
                format_set_font_color(f, ((style.color & 0xFF) << 16) | (style.color & 0xFF00) |
                                             ((style.color >> 16) & 0xFF));
            if (style.borders & BORDER_LEFT)
                format_set_left(f, LXW_BORDER_THIN);
            if (style.borders & BORDER_TOP)
                format_set_top(f, LXW_BORDER_THIN);
            if (style.borders & BORDER_RIGHT)
                format_set_right(f, LXW_BORDER_THIN);
            if (style.borders & BORDER_BOTTOM)
                format_set_bottom(f, LXW_BORDER_THIN);
        }
        m_Formats.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* m_Book;
    const CWorkbook& m_Workbook;
    std::unordered_map<uint64_t, lxw_format*> m_Formats;
};

// Rows written over all sheets, for a progress.
struct CRowCount {
    CExportProgress* progress = nullptr;
    uint64_t done = 0;
    // False when the progress asks the writing to stop.
    bool Next() {
        ++done;
        if (!progress || done % CExportProgress::kRowsPerLook != 0)
            return true;
        progress->SetDone(done);
        return !progress->Cancelled();
    }
};

// The rows of one sheet, its column widths, panes and selection. rowBytes:
// the size of the row file once all rows are in it.
CFailure WriteSheet(lxw_worksheet* ws, const CWorksheet& sheet, CFormats& formats, uint64_t& rowBytes,
                    CRowCount& count) {
    CSheetRows rows(sheet);
    CColumnFitter fitter(sheet);
    std::string text;
    // Cells of a column mostly share their style: remember the last one per column.
    std::vector<std::pair<CCellStyle, lxw_format*>> lastStyle;
    while (rows.Next()) {
        if (!count.Next())
            return FromErrno(ECANCELED);
        const lxw_row_t r = lxw_row_t(rows.Row() - 1);
        for (int c = rows.FirstColumn(); c <= rows.LastColumn(); ++c) {
            const CCellStyle& style = rows.Style(c);
            const CCellValue& value = rows.Value(c);
            if (size_t(c) > lastStyle.size())
                lastStyle.resize(size_t(c), {CCellStyle{}, nullptr});
            auto& last = lastStyle[size_t(c - 1)];
            if (!(last.first == style))
                last = {style, formats.Get(style)};
            lxw_format* format = last.second;
            const lxw_col_t col = lxw_col_t(c - 1);
            lxw_error error = LXW_NO_ERROR;
            errno = 0;
            switch (value.kind) {
            case CCellValue::kNumber:
                error = worksheet_write_number(ws, r, col, value.number, format);
                break;
            case CCellValue::kText:
                CellText(value.text, text);
                error = worksheet_write_string(ws, r, col, text.c_str(), format);
                break;
            default:
                if (format)
                    error = worksheet_write_blank(ws, r, col, format);
                break;
            }
            if (error != LXW_NO_ERROR)
                return FromLibrary(error);
            fitter.Add(c, style, value);
        }
    }
    // The last row too goes to the row file now, so that its errors show.
    lxw_worksheet_write_single_row(ws);
    if (ws->optimize_tmpfile) {
        errno = 0;
        if (std::fflush(ws->optimize_tmpfile) != 0 || std::ferror(ws->optimize_tmpfile))
            return FromErrno(errno);
        const long size = std::ftell(ws->optimize_tmpfile);
        rowBytes = size > 0 ? uint64_t(size) : 0;
    }

    const std::vector<double> widths = fitter.Widths();
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), widths[i], nullptr);
    if (sheet.FrozenRows() > 0 || sheet.FrozenColumns() > 0)
        worksheet_freeze_panes(ws, lxw_row_t(std::max(sheet.FrozenRows(), 0)),
                               lxw_col_t(std::max(sheet.FrozenColumns(), 0)));
    const CRect& s = sheet.Selection();
    if (!(s == CRect{1, 1, 1, 1}))
        worksheet_set_selection(ws, lxw_row_t(s.top - 1), lxw_col_t(s.left - 1), lxw_row_t(s.bottom - 1),
                                lxw_col_t(s.right - 1));
    return {};
}

// Every sheet of the written file ends as a sheet ends and holds at least
// the rows that went into it.
CFailure CheckWritten(const std::string& path, const std::vector<uint64_t>& rowBytes) {
    CZipReader zip;
    if (const int error = zip.Open(path))
        return FromErrno(error);
    for (size_t i = 0; i < rowBytes.size(); ++i) {
        const std::string name = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
        const CZipReader::CEntry* entry = zip.Find(name);
        if (!entry || entry->size < rowBytes[i])
            return FromErrno(EIO);
        std::string tail;
        const bool read = zip.Read(*entry, [&tail](std::string_view piece) {
            tail.append(piece);
            if (tail.size() > 64)
                tail.erase(0, tail.size() - 64);
            return true;
        });
        if (!read || !std::string_view(tail).ends_with("</worksheet>"))
            return FromErrno(EIO);
    }
    return {};
}

CFailure WriteWorkbook(const CWorkbook& workbook, const std::string& path, const std::string& tmpdir,
                       CExportProgress* progress) {
    // zip64 only where a part could pass 4 GiB (an estimate of the XML).
    uint64_t estimate = 0;
    for (int i = 1; i <= workbook.Count(); ++i)
        estimate += workbook.Item(i)->CellCount() * 48 + workbook.Item(i)->TextBytes() * 6 / 5;
    std::string folder = tmpdir;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    options.use_zip64 = estimate > (uint64_t(3) << 30) ? LXW_TRUE : LXW_FALSE;
    errno = 0;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    if (!wb)
        return FromErrno(errno ? errno : ENOMEM);

    CFailure failure;
    std::vector<lxw_worksheet*> sheets;
    for (int i = 1; i <= workbook.Count() && !failure; ++i) {
        errno = 0;
        lxw_worksheet* ws = workbook_add_worksheet(wb, workbook.Item(i)->Name().toUtf8().constData());
        if (!ws)
            failure = FromErrno(errno);
        else if (ws->optimize_tmpfile) // a larger buffer: a sheet's rows run to gigabytes
            std::setvbuf(ws->optimize_tmpfile, nullptr, _IOFBF, 1 << 20);
        sheets.push_back(ws);
    }
    CFormats formats(wb, workbook);
    std::vector<uint64_t> rowBytes(sheets.size(), 0);
    CRowCount count{progress};
    if (progress) {
        uint64_t total = 0;
        for (int i = 1; i <= workbook.Count(); ++i) {
            int last = 0;
            for (const auto& block : workbook.Item(i)->ValueBlocks())
                last = std::max(last, std::min(block.Rect().bottom, workbook.Rows()));
            total += uint64_t(last);
        }
        progress->SetTotal(total);
        progress->SetDone(0);
    }
    for (size_t i = 0; i < sheets.size() && !failure; ++i)
        failure = WriteSheet(sheets[i], *workbook.Item(int(i + 1)), formats, rowBytes[i], count);
    if (progress && !failure)
        progress->SetDone(count.done);
    if (!failure)
        if (const int active = workbook.IndexOf(workbook.ActiveSheet()))
            worksheet_activate(sheets[size_t(active - 1)]);
    if (failure.error == ECANCELED) {
        // Stopped: the file is not wanted, so it is not put together (which
        // would compress every row written so far); the row files are closed
        // here, since freeing a workbook that was never closed leaves them open.
        for (lxw_worksheet* ws : sheets)
            if (ws && ws->optimize_tmpfile) {
                std::fclose(ws->optimize_tmpfile);
                ws->optimize_tmpfile = nullptr;
            }
        lxw_workbook_free(wb);
        return failure;
    }
    // Closing also frees the workbook, so it runs after a failure too.
    errno = 0;
    const lxw_error closed = workbook_close(wb);
    if (failure)
        return failure;
    if (closed != LXW_NO_ERROR)
        return FromLibrary(closed);
    return CheckWritten(path, rowBytes);
}

QString ReasonText(const CFailure& failure) {
    if (failure.error)
        return QString::fromLocal8Bit(std::strerror(failure.error));
    return QString::fromStdString(failure.text);
}

} // namespace

bool CWorkbook::SaveAs(const QString& path, QString* reason, CExportProgress* progress) const {
    auto fail = [reason](const CFailure& failure) {
        if (reason)
            *reason = ReasonText(failure);
        return false;
    };
    const std::string target = platform::QStringToName(path);
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    struct stat st {};
    if (target.empty() || target.back() == '/' || (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return fail(FromErrno(EISDIR));
    model::CAtomicFile file;
    if (const int error = file.Create(folder))
        return fail(FromErrno(error));
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(file.Fd(), st.st_mode & 07777); // a replaced workbook keeps its permissions
    if (const CFailure failure = WriteWorkbook(*this, file.TempPath(), folder, progress))
        return fail(failure);
    if (const int error = file.CommitReplace(target))
        return fail(FromErrno(error));
    return true;
}

} // namespace excel
