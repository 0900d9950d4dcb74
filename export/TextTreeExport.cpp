// The main window's text exports: the folders below a start folder, or the
// files in and below it, each down to a number of levels.
#include "export/Text.h"
#include "export/TextFields.h"

#include "model/AtomicFile.h"
#include "model/ExportTitles.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ResultFile.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace textfields;

// Ids 1 to 12, shared by both forms: size and size on disk, automatic, then
// in bytes, KB, MB, GB and TB (odd ids the size, even ids the size on disk).
void TreeSizeField(CTextRow& row, int id, uint64_t size, uint64_t diskSize) {
    SizeField(row, (id - 1) / 2, id % 2 ? size : diskSize);
}

// The folder form's columns (EXPKIND_TEXT_FOLDER).
void FolderField(const CItemFolder& folder, int id, CTextRow& row, CRowTexts& texts) {
    if (id >= EXP_TEXT_SIZE_FIRST && id <= EXP_TEXT_SIZE_LAST) {
        TreeSizeField(row, id, folder.m_Size.load(std::memory_order_relaxed),
                      folder.m_DiskSize.load(std::memory_order_relaxed));
        return;
    }
    switch (id) {
    case EXP_NAME:
        row.QuotedName(folder.GetFullPathBytes());
        break;
    case EXP_TFOLDER_FILES:
        CountField(row, int32_t(folder.m_Files.size()));
        break;
    case EXP_TFOLDER_ALLFILES:
        CountField(row, folder.m_FileCount.load(std::memory_order_relaxed));
        break;
    case EXP_TFOLDER_FOLDERS:
        CountField(row, int32_t(folder.m_Folders.size()));
        break;
    case EXP_TFOLDER_ALLFOLDERS:
        CountField(row, uint32_t(folder.m_FolderCount.load(std::memory_order_relaxed)));
        break;
    case EXP_TFOLDER_MODIFIED:
        TimeField(row, folder.GetLastWriteTime());
        break;
    case EXP_TFOLDER_OWNER:
        row.Quoted(texts.Owner(folder.GetOwnerId()));
        break;
    case EXP_TFOLDER_CREATED:
        TimeField(row, folder.GetCreationTime());
        break;
    case EXP_TFOLDER_ACCESSED:
        TimeField(row, folder.GetLastAccessTime());
        break;
    default:
        break;
    }
}

// The file form's columns (EXPKIND_TEXT_FILE).
void FileField(const CItemFile& file, int id, CTextRow& row, CRowTexts& texts) {
    if (id >= EXP_TEXT_SIZE_FIRST && id <= EXP_TEXT_SIZE_LAST) {
        TreeSizeField(row, id, file.m_Size, file.m_DiskSize);
        return;
    }
    switch (id) {
    case EXP_NAME:
        row.QuotedName(file.GetNameBytes());
        break;
    case EXP_TFILE_MODIFIED:
        TimeField(row, file.GetLastWriteTime());
        break;
    case EXP_TFILE_ATTRIBUTE:
        row.Figure([&](char* out) { return WriteAttributeText(out, file); });
        break;
    case EXP_TFILE_OWNER:
        row.Quoted(texts.Owner(file.GetOwnerId()));
        break;
    case EXP_TFILE_CREATED:
        TimeField(row, file.GetCreationTime());
        break;
    case EXP_TFILE_ACCESSED:
        TimeField(row, file.GetLastAccessTime());
        break;
    case EXP_TFILE_FOLDER:
        row.QuotedName(texts.Path(file.m_Parent));
        break;
    default:
        break;
    }
}

} // namespace

bool CText::ExportFolderTree(const CItemFolder* start, QString path, int separatorKind, int levels) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TFolder, path, separatorKind))
        return false;
    if (start && !WriteTreeRows(start, levels, false))
        return false;
    return End();
}

bool CText::ExportFileTree(const CItemFolder* start, QString path, int separatorKind, int levels) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TFile, path, separatorKind))
        return false;
    if (start && !WriteTreeRows(start, levels, true))
        return false;
    return End();
}

// Depth first over the folders below start without recursion (a tree can be
// tens of thousands of levels deep): lines(folder) writes what one folder
// contributes, then its subfolders follow, one after the other, while depth
// allows. start has depth 1.
namespace {

template <class Lines> bool WalkExportTree(const CItemFolder* start, int levels, Lines&& lines) {
    struct Frame {
        const CItemFolder* folder;
        int depth;
        size_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](const CItemFolder* folder, int depth) {
        if (!lines(folder))
            return false;
        if (levels <= 0 || depth < levels)
            stack.push_back({folder, depth, 0});
        return true;
    };
    if (!enter(start, 1))
        return false;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.folder->m_Folders.size()) {
            stack.pop_back();
            continue;
        }
        const CItemFolder* sub = top.folder->m_Folders[top.next++];
        if (!enter(sub, top.depth + 1))
            return false;
    }
    return true;
}

} // namespace

namespace {

// Rows a thread formats before it hands them to the file: a few hundred
// kilobytes, so that the threads' buffers stay small whatever the tree.
constexpr size_t kChunkRows = 2048;

// Where a chunk starts: the index of its folder in the walk, and the row in
// that folder's list.
struct CChunkStart {
    size_t folder;
    size_t row;
};

} // namespace

// The folders in the order of the walk are listed first (a pointer each);
// the rows they contribute are cut into chunks, which the threads format,
// each into a buffer of its own, and write in their order, one at a time.
// All subfolders of a folder come together, then the lines below each of
// them (the folder form: the start folder gets no line); a folder's files
// come before the files of its subfolders (the file form).
bool CText::WriteTreeRows(const CItemFolder* start, int levels, bool files) {
    if (!Flush()) // the header goes first
        return false;
    std::vector<const CItemFolder*> order;
    WalkExportTree(start, levels, [&order](const CItemFolder* folder) {
        order.push_back(folder);
        return true;
    });
    auto rowsOf = [files](const CItemFolder* folder) {
        return files ? folder->m_Files.size() : folder->m_Folders.size();
    };
    std::vector<CChunkStart> chunks;
    uint64_t total = 0;
    size_t inChunk = kChunkRows; // a chunk starts at the first row
    for (size_t f = 0; f < order.size(); ++f) {
        const size_t rows = rowsOf(order[f]);
        for (size_t r = 0; r < rows;) {
            if (inChunk == kChunkRows) {
                chunks.push_back({f, r});
                inChunk = 0;
            }
            const size_t take = std::min(rows - r, kChunkRows - inChunk);
            r += take;
            inChunk += take;
        }
        total += rows;
    }
    if (m_Progress) {
        m_Progress->SetTotal(total);
        m_Progress->SetDone(0);
    }

    std::mutex mutex;
    std::condition_variable turn;
    size_t nextToWrite = 0; // the chunk whose turn it is
    std::atomic<size_t> nextToFormat{0};
    std::atomic<bool> stop{false};
    int error = 0;
    bool cancelled = false;
    uint64_t rowsDone = 0;
    auto work = [&] {
        CTextRow row(Encoding(), Newline(), m_Separator);
        CRowTexts texts;
        for (;;) {
            const size_t c = nextToFormat.fetch_add(1);
            if (c >= chunks.size() || stop.load())
                return;
            const CChunkStart from = chunks[c];
            const CChunkStart to = c + 1 < chunks.size() ? chunks[c + 1] : CChunkStart{order.size(), 0};
            uint64_t rows = 0;
            for (size_t f = from.folder;
                 f < order.size() && (f < to.folder || (f == to.folder && to.row > 0)); ++f) {
                const CItemFolder& folder = *order[f];
                const size_t first = f == from.folder ? from.row : 0;
                const size_t last = f == to.folder ? to.row : rowsOf(&folder);
                for (size_t r = first; r < last; ++r) {
                    row.Begin();
                    for (int id : m_Enabled) {
                        row.NextField();
                        if (files)
                            FileField(*folder.m_Files[r], id, row, texts);
                        else
                            FolderField(*folder.m_Folders[r], id, row, texts);
                    }
                    row.End();
                }
                rows += last - first;
            }
            std::unique_lock lock(mutex);
            turn.wait(lock, [&] { return nextToWrite == c || stop.load(); });
            if (stop.load())
                return;
            if (const int e = m_File->Write(row.Data(), row.Size())) {
                error = e;
                stop.store(true);
            } else {
                m_BytesWritten += row.Size();
                StartWriteBack();
                rowsDone += rows;
                if (m_Progress) {
                    m_Progress->SetDone(rowsDone);
                    if (m_Progress->Cancelled()) {
                        cancelled = true;
                        stop.store(true);
                    }
                }
            }
            row.Clear();
            ++nextToWrite;
            turn.notify_all();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads =
        std::min<size_t>(chunks.size(), m_Threads > 0 ? size_t(m_Threads) : std::min(cores, 8u));
    {
        std::vector<std::jthread> helpers;
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work(); // this thread is one of them
    }
    m_RowsWritten += rowsDone;
    if (error || cancelled) {
        Fail(error ? error : ECANCELED);
        m_Cancelled = cancelled;
        return false;
    }
    return true;
}

void TreeCsvPaths(const QString& folder, const QString& stamp, QString& folderCsv, QString& fileCsv) {
    const QString prefix = folder.endsWith(u'/') ? folder + stamp : folder + u'/' + stamp;
    folderCsv = prefix + QStringLiteral("_folder.csv");
    fileCsv = prefix + QStringLiteral("_file.csv");
}

CTreeCsvFiles ExportTreeCsvFiles(const CIniData* iniData, const CItemFolder* start, const QString& folder,
                                 const QString& baseStamp) {
    CTreeCsvFiles out;
    TreeCsvPaths(folder, baseStamp, out.m_FolderCsv, out.m_FileCsv);
    // Both files are written whole first, then named together.
    CText folders(iniData), files(iniData);
    folders.DeferCommit();
    files.DeferCommit();
    const bool folderDone = folders.ExportFolderTree(start, out.m_FolderCsv, 0, 0);
    if (!folderDone)
        out.m_FolderError = folders.GetErrorDetail();
    const bool fileDone = files.ExportFileTree(start, out.m_FileCsv, 0, 0);
    if (!fileDone)
        out.m_FileError = files.GetErrorDetail();
    const std::unique_ptr<model::CAtomicFile> folderFile = folders.TakeFile(), fileFile = files.TakeFile();
    if (!folderFile && !fileFile)
        return out;

    int64_t unixTime = 0;
    if (!model::AnalysisDateOfFileName(baseStamp).ToUnixTime(unixTime))
        unixTime = int64_t(std::time(nullptr));
    int error = 0;
    const QString stamp = model::CommitAtFreeSecond(
        {folderFile.get(), fileFile.get()}, unixTime,
        [&folder](const QString& s) {
            QString a, b;
            TreeCsvPaths(folder, s, a, b);
            return std::vector<std::string>{platform::QStringToName(a), platform::QStringToName(b)};
        },
        &error);
    if (stamp.isEmpty()) {
        // Nothing is named: what was written is gone with its temporary files.
        const QString why = QString::fromLocal8Bit(std::strerror(error));
        if (folderDone)
            out.m_FolderError = why;
        if (fileDone)
            out.m_FileError = why;
        return out;
    }
    TreeCsvPaths(folder, stamp, out.m_FolderCsv, out.m_FileCsv);
    out.m_FolderWritten = folderDone;
    out.m_FileWritten = fileDone;
    return out;
}
