#pragma once
// Starting another program on a path: an external tool, the terminal, a
// desktop helper. The program gets each argument as the bytes it holds, so a
// name that is not valid UTF-8 arrives as it is on disk (text-based process
// starters re-encode such bytes into U+FFFD and hand over a name that does
// not exist). It is started with posix_spawnp from an argument vector, never
// through a shell: a program name without "/" is looked up in PATH as execvp
// does, and no character of an argument means anything to anyone but the
// program.
//
// The child is detached: a session of its own (a signal to the terminal this
// program was started from does not reach it), the default signal mask and
// dispositions, the standard channels and the environment of this process.
// It is reaped when it ends (a thread waits for that one child), so that it
// never stays behind as a zombie; nothing else waits for it.
//
// Any thread.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace platform {

// Starts program with arguments in workingFolder (empty: this process's).
// 0, or an errno value when it could not be started: ENOENT (no such program
// or working folder), EACCES (not executable), ENOEXEC, EINVAL (no program).
int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = {});
// The same for texts in the program's lossless form of names
// (platform/NameBytes.h): each becomes the bytes it stands for.
int StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder = {});

} // namespace platform
