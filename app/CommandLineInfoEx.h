#pragma once
// The program's command line: at most one target (a folder to analyse) and
// one-letter switches, some with a value, in the order
//   velmorak [target] [/S] [/E folder] [/R] [/C comment] [/A n[:m]] [/P] [/L]
//            [/O] [/F] [/D] [/V folder] [/X [folder;folder...]]
// A switch is an argument that starts with "-", or "/" followed by exactly one
// character ("/S"); anything else is a value or the target, so "/home/user" is
// a path. Letters compare ignoring case. A value is a separate argument and
// belongs to the last switch before it; the target has to come first.
//
// Start-up builds one on its stack, calls Parse with the program's arguments,
// and keeps it alive for the whole unattended run (CBackGroundDlg reads it) or
// until the main window is set up.
#include "scan/BackgroundAnalysis.h"

#include <QString>
#include <QStringList>

class CCommandLineInfoEx {
public:
    CCommandLineInfoEx() = default;

    // Feeds every argument after the program name (args[0] is skipped) through
    // ParseParam, with the switch test described above.
    void Parse(const QStringList& args);
    // The bytes of argv become text losslessly (platform/NameBytes.h), so
    // that a target whose name is not valid UTF-8 can still be opened.
    void Parse(int argc, const char* const* argv);

    // One argument: param without its leading '/' or '-' when isSwitch.
    // isLast marks the last argument, after which switches that need a
    // target or a value are cleared when those are missing.
    void ParseParam(const QString& param, bool isSwitch, bool isLast);

    QString GetTargetPath() const { return m_Target; }
    // The /C text when /C was given, else empty.
    QString GetComment() const { return m_HasComment ? m_CommentText : QString(); }
    QString GetExportFolder() const { return m_ExportFolder; }
    QString GetSaveFolder() const { return m_SaveFolder; }

    // Whether start-up takes the unattended road (/S, /E or /X).
    bool AsksUnattendedRun() const { return m_Save || m_Export || m_Exclude; }
    // What the unattended run reads of the switches.
    CBackgroundRequest GetBackgroundRequest() const;

    // Recognises a switch by the Linux rule; on true, *text is the argument
    // without its switch character.
    static bool SplitSwitch(const QString& arg, QString* text);

    // What "velmorak --help" (or -h) prints: the synopsis and every switch,
    // one line each, ending with a line break.
    static QString UsageText();

    // The flags and values are read directly by their users.
    QString m_Switch;             // last switch seen, as typed, without '/' or '-'
    QString m_Target;             // target path
    bool m_Save = false;          // /S: save the unattended result
    bool m_HasComment = false;    // /C
    bool m_Export = false;        // /E: export the unattended result as CSV
    bool m_ReportMissing = false; // /R: report a target that cannot be listed
    QString m_ExportFolder;       // value of /E
    QString m_CommentText;        // value of /C
    bool m_Analy = false;         // /A was given
    int m_AnalyCount = 0;         // /A n: level limit, 0 = all
    int m_AnalySum = 0;           // /A n:m: total below the limit when non-zero
    bool m_Parallel = false;      // /P
    bool m_NoJunkPoint = false;   // /L: files below links count as size 0
    bool m_Owner = false;         // /O
    bool m_NoEmptyFolder = false; // /F
    bool m_Log = false;           // /D: error log on
    bool m_SaveToFolder = false;  // /V: save into m_SaveFolder
    bool m_Exclude = false;       // /X
    // Cleared by a value of /X: then m_ExcludeList replaces the settings' list.
    bool m_ExcludeFromSettings = true;
    QString m_SaveFolder; // value of /V
    // Values of /X, each "1" followed by the path (an enabled exclusion entry,
    // the form of the settings' list).
    QStringList m_ExcludeList;
};
