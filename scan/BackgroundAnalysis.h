#pragma once
// The unattended run of a command line (velmorak target -S -E folder ...): one
// analysis without the main window, with its options taken from the switches
// alone (only the excluded-folder list can come from the settings), its result
// saved and its folders and files exported as two CSV files. It shows nothing
// and changes no setting; the window that runs it (app/BackGroundDlg.h) shows
// the one message there is and turns the outcome into the exit status.
//
// Called once per process on a worker thread; it builds and frees its own
// tree (unless the process ends at once: m_KeepTreeForExit). What remains of
// a run is the result file and the CSV files.
#include <QString>
#include <QStringList>
#include <cstdint>

// What the run is asked to do: the parsed switches (app/CommandLineInfoEx.h
// fills it), so that this layer needs nothing from the application's.
struct CBackgroundRequest {
    QString m_Target;    // folder to analyse
    bool m_Save = false; // write a result file
    QString m_Comment;   // of the result file
    bool m_SaveToFolder = false;
    QString m_SaveFolder;  // with m_SaveToFolder: instead of the history folder
    bool m_Export = false; // write the two CSV files into m_ExportFolder
    QString m_ExportFolder;
    int m_AnalyCount = 0; // level limit, 0 = all levels
    int m_AnalySum = 0;   // total below the limit into the folders at it
    bool m_NoJunkPoint = false;
    bool m_NoEmptyFolder = false;
    bool m_Owner = false;              // record owners where the volume keeps them
    bool m_Exclude = false;            // apply excluded folders:
    bool m_ExcludeFromSettings = true; // the settings' list, else m_ExcludeList
    QStringList m_ExcludeList;         // "1" followed by the folder
    // The caller ends the process right after the run, without freeing
    // anything (std::_Exit once its own files are flushed): the run leaves its
    // tree to the system instead of freeing it.
    bool m_KeepTreeForExit = false;
};

// What the run did, for the exit status and the line on standard error.
struct CBackgroundOutcome {
    QString m_Path;        // the folder analysed (trailing "/" removed, made absolute)
    bool m_Listed = false; // the target could be listed and entered; nothing happened without it
    // Folders of the request's own exclusion list (not the settings') that name
    // no folder the walk could meet: not absolute, or no folder there. The
    // list is split at every ";", so a folder whose path holds one arrives in
    // pieces; each is reported, and the run goes on without them.
    QStringList m_ExcludesNotFound;
    bool m_WalkFailed = false; // the walk broke off on a failure of its own; nothing saved
    int m_UnlistedFolders = 0; // folders below it left out as unreadable
    uint32_t m_Files = 0;
    int32_t m_Folders = 0;
    uint64_t m_Size = 0;

    bool m_SaveAsked = false;
    QString m_SavedName;  // 14 digits; empty when nothing was written
    QString m_SaveFolder; // where it was to be written

    bool m_ExportAsked = false;
    QString m_FolderCsv, m_FileCsv; // the two paths
    bool m_FolderCsvWritten = false, m_FileCsvWritten = false;
    QString m_FolderCsvError, m_FileCsvError; // the writer's texts when not written

    // Everything asked for was done: the target listed, saved when asked,
    // both files written when asked. Folders left out do not make it fail.
    bool Succeeded() const;
    // 0 on success, 1 otherwise.
    int ExitStatus() const { return Succeeded() ? 0 : 1; }
    // One line saying what failed and how many folders were left out; empty
    // when there is nothing to say.
    QString ReportLine() const;
    // The lines for standard error: one for each exclusion not found, then
    // ReportLine when it says anything.
    QStringList ReportLines() const;
};

// The serial run and the same run with the parallel walk (-P).
CBackgroundOutcome RunBackgroundAnalysis(const CBackgroundRequest& request);
CBackgroundOutcome RunBackgroundAnalysisParallel(const CBackgroundRequest& request);

// The two CSV paths for a base name: "<folder>/<base>_folder.csv" and
// "<folder>/<base>_file.csv", without doubling a "/" the folder ends with.
void BackgroundExportPaths(const QString& folder, const QString& baseName, QString* folderCsv,
                           QString* fileCsv);
