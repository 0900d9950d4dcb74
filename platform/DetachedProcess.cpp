#include "DetachedProcess.h"

#include "NameBytes.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// Owns the spawn attributes and file actions for one start.
struct CSpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    bool haveAttr = false, haveActions = false;

    ~CSpawnSetup() {
        if (haveActions)
            posix_spawn_file_actions_destroy(&actions);
        if (haveAttr)
            posix_spawnattr_destroy(&attr);
    }

    int Prepare(const std::string& workingFolder) {
        if (const int e = posix_spawnattr_init(&attr))
            return e;
        haveAttr = true;
        // Signals this process blocks or ignores (SIGPIPE, for one) are no
        // business of the program started.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (const int e = posix_spawnattr_setflags(&attr, flags))
            return e;
        if (const int e = posix_spawnattr_setsigmask(&attr, &none))
            return e;
        if (const int e = posix_spawnattr_setsigdefault(&attr, &all))
            return e;
        if (workingFolder.empty())
            return 0;
        if (const int e = posix_spawn_file_actions_init(&actions))
            return e;
        haveActions = true;
        return posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    }
};

// Reaps child when it ends. Where no thread can be had, the child is left to
// be reaped with this process: a zombie until then, but started all the same.
void ReapWhenDone(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
}

} // namespace

int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    if (program.empty())
        return EINVAL;
    CSpawnSetup setup;
    if (const int e = setup.Prepare(workingFolder))
        return e;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp reports a program that cannot be run, or a working folder
    // that cannot be entered, as its result: the child never runs then.
    const int e = posix_spawnp(&child, program.c_str(), setup.haveActions ? &setup.actions : nullptr,
                               &setup.attr, argv.data(), environ);
    if (e != 0)
        return e;
    ReapWhenDone(child);
    return 0;
}

int StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    std::vector<std::string> args;
    args.reserve(size_t(arguments.size()));
    for (const QString& a : arguments)
        args.push_back(QStringToName(a));
    return StartDetached(QStringToName(program), args, QStringToName(workingFolder));
}

} // namespace platform
