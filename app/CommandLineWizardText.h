#pragma once
// The text the command-line wizard builds (app/CommandLineDlg.h), one
// function per page part, so that the text can be checked without the
// dialog. The switches are those that CCommandLineInfoEx reads, in the
// Linux form ("/s"), and every value is one shell word that the parser can
// only take as a value:
// - POSIX shell quoting: a value with anything but letters, digits and
//   "@%+=:,./_-" goes in single quotes (a quote inside as '\''); a byte of a
//   name that is not valid UTF-8 is written as "$(printf '\ooo')", which
//   every POSIX shell turns back into that byte. No comment or path can end
//   the word early, start a second command or add a switch.
// - A value the parser would read as a switch (a leading "-", or "/" and
//   one character) is changed without changing what it names: a folder
//   "/a" is written "/a/"; a comment or an exclusion list that begins with
//   "-" gets a leading blank.
#include <QString>
#include <QStringList>

// One word for a POSIX shell: text as it stands when that is safe, else quoted.
QString QuoteShellWord(const QString& text);
// QuoteShellWord, but always in quotes (the comment always was).
QString QuoteShellWordAlways(const QString& text);

// Step 0: the folder to analyse.
QString TargetCommandLinePart(const QString& target);
// Step 2: "/s" [/c comment] [/v folder], then /e folder; empty parts left out.
QString OutputCommandLinePart(bool save, bool withComment, const QString& comment, bool toFolder,
                              const QString& saveFolder, bool exportOn, const QString& exportFolder);
// Step 3: "/x" alone (the program's own exclusions) or with the folders
// joined by ";"; nothing when not asked for or when the list is empty.
QString ExclusionCommandLinePart(bool exclude, bool listedHere, const QStringList& folders);
// Step 4: "/a n:m" for a level limit above 0, then "/p", "/l", "/o", "/f".
QString OptionCommandLinePart(int levels, bool summary, bool parallel, bool linksAsZero, bool owner,
                              bool noEmptyFolders);
// The whole line: program, target, then (background run only) output
// switches, the options, then (background run only) the exclusions.
QString JoinCommandLine(const QString& program, const QString& target, bool background, const QString& output,
                        const QString& options, const QString& exclusions);
