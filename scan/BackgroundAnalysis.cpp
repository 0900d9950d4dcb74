#include "scan/BackgroundAnalysis.h"

#include "export/Text.h"
#include "model/AtomicFile.h"
#include "model/HistoryFolder.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/globalhelper.h"
#include "platform/DirectoryListing.h"
#include "platform/NameBytes.h"
#include "scan/AnalyContext.h"
#include "scan/ScanSequence.h"

#include <QDir>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// The target as the tree's top folder is named: absolute (a relative target
// names the folder below the current one), without trailing "/" but "/" itself.
QString TargetPath(const QString& target) {
    if (target.isEmpty())
        return {};
    QString path = target;
    if (!path.startsWith(u'/'))
        path = QDir::currentPath() + u'/' + path;
    path = QDir::cleanPath(path);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// What the switches decide: no setting but the excluded-folder list (-X
// without a list), never the scan filter.
CScanOptions OptionsOf(const CBackgroundRequest& request) {
    CScanOptions options;
    options.m_AnalyCount = request.m_AnalyCount;
    options.m_AnalySum = request.m_AnalySum;
    options.m_NoJunkPoint = request.m_NoJunkPoint;
    options.m_NoEmptyFolder = request.m_NoEmptyFolder;
    options.m_Owner = request.m_Owner;
    options.m_Exclude = request.m_Exclude;
    if (request.m_Exclude) {
        const CIniData* ini = GetIniData();
        options.m_ExcludeFolders =
            request.m_ExcludeFromSettings && ini ? ini->m_ExcludeFolder : request.m_ExcludeList;
    }
    options.m_ScanFilter = false;
    return options;
}

// The walk lists the target and looks its entries up in it: a folder that
// can be read but not searched (mode 644 for another user) would give an
// empty analysis, which is not what is there.
bool CanScanFolder(const QString& path) {
    if (!FolderExists(path))
        return false;
    const int fd = platform::OpenLongPath(platform::QStringToName(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Looking "." up in it takes the same search permission as any entry.
    const int self = ::openat(fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    if (self < 0)
        return false;
    ::close(self);
    return true;
}

// The items of the request's own exclusion list that name no folder the walk
// could meet (each once, in list order); empty ones (a list that ends with
// ";") name nothing and are passed over.
QStringList ExcludesNotFound(const CBackgroundRequest& request) {
    QStringList missing;
    if (!request.m_Exclude || request.m_ExcludeFromSettings)
        return missing;
    for (const QString& item : request.m_ExcludeList) {
        const QString folder = item.mid(1);
        if (folder.isEmpty() || missing.contains(folder))
            continue;
        if (!folder.startsWith(u'/') || !FolderExists(folder))
            missing << folder;
    }
    return missing;
}

CBackgroundOutcome Run(const CBackgroundRequest& request, bool parallel) {
    CBackgroundOutcome outcome;
    outcome.m_Path = TargetPath(request.m_Target);
    outcome.m_SaveAsked = request.m_Save;
    outcome.m_ExportAsked = request.m_Export;
    const QString& path = outcome.m_Path;
    if (path.isEmpty() || !CanScanFolder(path))
        return outcome; // nothing is created, saved or exported
    outcome.m_Listed = true;
    outcome.m_ExcludesNotFound = ExcludesNotFound(request);

    auto root = std::make_unique<CItemRoot>(platform::QStringToName(path));
    {
        CAnalyContext context(path);
        context.m_Root = root.get();
        context.m_StartFolder = root->m_RootFolder;
        const CScanOptions options = OptionsOf(request);
        PrepareScanContext(context, options, SCANPREP_OPTIONS | SCANPREP_EXCLUSIONS);
        // The same sequence as an analysis in the main window, without the
        // count pass and the scan filter; nothing but a walk's failure of its
        // own sets the cancel flag.
        RunScanSequence(context, options, false, parallel);
        outcome.m_UnlistedFolders = context.m_UnlistedFolders.load();
        outcome.m_WalkFailed = context.m_Failed.load();
    }

    const CItemFolder* top = root->m_RootFolder;
    outcome.m_Files = top->m_FileCount.load();
    outcome.m_Folders = top->m_FolderCount.load();
    outcome.m_Size = top->m_Size.load();
    GetDiskSpace(path, &root->m_DiskTotal, nullptr, &root->m_DiskUsed);

    // A tree the walk could not complete is not worth keeping.
    if (request.m_Save && !outcome.m_WalkFailed) {
        if (request.m_SaveToFolder) {
            outcome.m_SaveFolder = request.m_SaveFolder;
            outcome.m_SavedName = root->SaveToFolder(request.m_Comment, request.m_SaveFolder);
        } else {
            outcome.m_SaveFolder = GetHistoryFolder();
            outcome.m_SavedName = root->Save(request.m_Comment);
        }
    }

    if (request.m_Export && !outcome.m_WalkFailed) {
        const QString base = outcome.m_SavedName.isEmpty() ? model::TimeStamp(int64_t(std::time(nullptr)))
                                                           : outcome.m_SavedName;
        // Never over another run's files: the pair takes the next free second.
        const CTreeCsvFiles csv = ExportTreeCsvFiles(GetIniData(), top, request.m_ExportFolder, base);
        outcome.m_FolderCsv = csv.m_FolderCsv;
        outcome.m_FileCsv = csv.m_FileCsv;
        outcome.m_FolderCsvWritten = csv.m_FolderWritten;
        outcome.m_FileCsvWritten = csv.m_FileWritten;
        outcome.m_FolderCsvError = csv.m_FolderError;
        outcome.m_FileCsvError = csv.m_FileError;
    }
    // Every file is written and closed: a process about to end leaves the
    // tree to the system, which takes it back at once, instead of freeing
    // millions of nodes one by one.
    if (request.m_KeepTreeForExit)
        (void)root.release();
    return outcome;
}

} // namespace

bool CBackgroundOutcome::Succeeded() const {
    if (!m_Listed || m_WalkFailed)
        return false;
    if (m_SaveAsked && m_SavedName.isEmpty())
        return false;
    if (m_ExportAsked && !(m_FolderCsvWritten && m_FileCsvWritten))
        return false;
    return true;
}

QString CBackgroundOutcome::ReportLine() const {
    QStringList parts;
    if (!m_Listed) {
        parts << LoadResString(160).replace(QStringLiteral("%s"), m_Path); // "%s が見つかりません。"
    } else if (m_WalkFailed) {
        parts << QStringLiteral("%1 の解析を完了できませんでした").arg(m_Path);
    } else {
        if (m_SaveAsked && m_SavedName.isEmpty())
            parts << LoadResString(IDS_SAVE_FAILED) + QStringLiteral(" (") + m_SaveFolder + u')';
        if (m_ExportAsked && !m_FolderCsvWritten)
            parts << QStringLiteral("テキストへのエクスポートに失敗しました (%1: %2)")
                         .arg(m_FolderCsv, m_FolderCsvError);
        if (m_ExportAsked && !m_FileCsvWritten)
            parts << QStringLiteral("テキストへのエクスポートに失敗しました (%1: %2)")
                         .arg(m_FileCsv, m_FileCsvError);
        if (m_UnlistedFolders > 0)
            parts << QStringLiteral("読み取れなかったフォルダ: %1").arg(m_UnlistedFolders);
    }
    return parts.join(QStringLiteral("; "));
}

QStringList CBackgroundOutcome::ReportLines() const {
    QStringList lines;
    for (const QString& folder : m_ExcludesNotFound)
        lines << (folder.startsWith(u'/')
                      ? QStringLiteral("除外フォルダ %1 が見つからないため、除外していません")
                      : QStringLiteral("除外フォルダ %1 は絶対パスではないため、除外していません"))
                     .arg(folder);
    if (const QString line = ReportLine(); !line.isEmpty())
        lines << line;
    return lines;
}

void BackgroundExportPaths(const QString& folder, const QString& baseName, QString* folderCsv,
                           QString* fileCsv) {
    const QString prefix = folder.endsWith(u'/') ? folder + baseName : folder + u'/' + baseName;
    *folderCsv = prefix + QStringLiteral("_folder.csv");
    *fileCsv = prefix + QStringLiteral("_file.csv");
}

CBackgroundOutcome RunBackgroundAnalysis(const CBackgroundRequest& request) {
    return Run(request, false);
}

CBackgroundOutcome RunBackgroundAnalysisParallel(const CBackgroundRequest& request) {
    return Run(request, true);
}
