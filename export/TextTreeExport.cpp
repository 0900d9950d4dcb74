// The main window's text exports: the folders below a start folder, or the
// files in and below it, each down to a number of levels.
#include "export/Text.h"

#include "model/AtomicFile.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ResultFile.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

CTextField Plain(QString text) {
    return {std::move(text), CTextField::kPlain};
}
CTextField Quoted(QString text) {
    return {std::move(text), CTextField::kQuoted};
}

// Ids 1 to 12, shared by both forms: size and size on disk, automatic, then
// in bytes, KB, MB, GB and TB (odd ids the size, even ids the size on disk).
CTextField SizeField(int id, uint64_t size, uint64_t diskSize) {
    const uint64_t bytes = id % 2 ? size : diskSize;
    switch ((id - 1) / 2) {
    case 0:
        return Plain(FormatSizeAutoNoSep(bytes));
    case 1:
        return Plain(FormatNumberU64NoSep(bytes));
    case 2:
        return Plain(FormatSizeKBNoSep(bytes));
    case 3:
        return Plain(FormatSizeMBNoSep(bytes));
    case 4:
        return Plain(FormatSizeGBNoSep(bytes));
    default:
        return Plain(FormatSizeTBNoSep(bytes));
    }
}

// The folder form's columns (EXPKIND_TEXT_FOLDER).
CTextField FolderField(const CItemFolder& folder, int id) {
    if (id >= 1 && id <= 12)
        return SizeField(id, folder.m_Size.load(std::memory_order_relaxed),
                         folder.m_DiskSize.load(std::memory_order_relaxed));
    switch (id) {
    case 0:
        return Quoted(folder.GetFullPath());
    case 13:
        return Plain(FormatNumberNoSep(int32_t(folder.m_Files.size())));
    case 14:
        return Plain(FormatNumberUNoSep(folder.m_FileCount.load(std::memory_order_relaxed)));
    case 15:
        return Plain(FormatNumberNoSep(int32_t(folder.m_Folders.size())));
    case 16:
        return Plain(FormatNumberUNoSep(uint32_t(folder.m_FolderCount.load(std::memory_order_relaxed))));
    case 17:
        return Plain(GetLastWriteTimeText(folder));
    case 18:
        return Quoted(folder.GetOwner());
    case 19:
        return Plain(GetCreationTimeText(folder));
    case 20:
        return Plain(GetLastAccessTimeText(folder));
    default:
        return {};
    }
}

// The file form's columns (EXPKIND_TEXT_FILE).
CTextField FileField(const CItemFile& file, int id) {
    if (id >= 1 && id <= 12)
        return SizeField(id, file.m_Size, file.m_DiskSize);
    switch (id) {
    case 0:
        return Quoted(file.GetName());
    case 13:
        return Plain(GetLastWriteTimeText(file));
    case 14:
        return Plain(GetAttributeText(file));
    case 15:
        return Quoted(file.GetOwner());
    case 16:
        return Plain(GetCreationTimeText(file));
    case 17:
        return Plain(GetLastAccessTimeText(file));
    case 18:
        return Quoted(file.GetFolderPath());
    default:
        return {};
    }
}

} // namespace

bool CText::ExportFolderTree(const CItemFolder* start, QString path, int separatorKind, int levels) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TFolder, path, separatorKind))
        return false;
    if (start && !WriteFolderLines(start, levels))
        return false;
    return End();
}

bool CText::ExportFileTree(const CItemFolder* start, QString path, int separatorKind, int levels) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TFile, path, separatorKind))
        return false;
    if (start && !WriteFileLines(start, levels))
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

// All subfolders of a folder come together, then the lines below each of
// them, subfolder after subfolder. The start folder gets no line.
bool CText::WriteFolderLines(const CItemFolder* start, int levels) {
    return WalkExportTree(start, levels, [this](const CItemFolder* folder) {
        for (const CItemFolder* sub : folder->m_Folders)
            if (!WriteRow([sub](int id) { return FolderField(*sub, id); }))
                return false;
        return true;
    });
}

// A folder's files come before the files of its subfolders, depth first.
bool CText::WriteFileLines(const CItemFolder* start, int levels) {
    return WalkExportTree(start, levels, [this](const CItemFolder* folder) {
        for (const CItemFile* file : folder->m_Files)
            if (!WriteRow([file](int id) { return FileField(*file, id); }))
                return false;
        return true;
    });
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
