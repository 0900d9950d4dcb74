// Programs started detached on names, with a real program that writes what
// it received: each argument and the working folder arrive as the bytes
// given (a name that is not valid UTF-8, blanks, quotes, shell characters, an
// empty argument), nothing passes through a shell, a program that cannot be
// started says why, and no program started stays behind as a zombie.
#include "platform/DetachedProcess.h"
#include "platform/NameBytes.h"
#include "support/ArgvDump.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fstream>
#include <unistd.h>

namespace {

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The processes whose parent is this one, zombies included.
int ChildrenLeft() {
    int children = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return -1;
    const std::string me = std::to_string(::getpid());
    while (const dirent* e = ::readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size())
            continue;
        const size_t ppid = line.find_first_not_of(' ', close + 4);
        if (ppid != std::string::npos && line.compare(ppid, me.size() + 1, me + " ") == 0)
            ++children;
    }
    ::closedir(proc);
    return children;
}

} // namespace

TEST(DetachedProcess, ArgumentsAndFolderArriveAsTheirBytes) {
    TempDir t;
    const std::string script = argvdump::WriteScript(t.path());
    ASSERT_FALSE(script.empty());
    const std::string odd = "d\xff\xfe ;";
    t.mkdir(odd);
    const std::vector<std::string> args = {"inv\xc3",        "",    "a b",  "'\"\\", "$HOME", "*",
                                           "$(touch pwned)", ";|&", "l\nb", "-x",    "名前"};
    testenv::ScopedEnv path("PATH", t.path() + ":/usr/bin:/bin");
    struct Case {
        const char* what;
        std::string program, folder, cwd;
        bool asText; // through the QString form of the names
    };
    const Case cases[] = {
        {"by its path, in a folder whose name is not UTF-8", script, t / odd, t / odd, false},
        {"looked up in PATH, in this process's folder", "dump-argv", "", CurrentFolder(), false},
        {"from texts that stand for the bytes", script, t / odd, t / odd, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = t / ("out" + std::to_string(n++));
        testenv::ScopedEnv dump(argvdump::kEnv, out);
        int started;
        if (c.asText) {
            QStringList texts;
            for (const std::string& a : args)
                texts << platform::NameToQString(a);
            started = platform::StartDetached(platform::NameToQString(c.program), texts,
                                              platform::NameToQString(c.folder));
        } else {
            started = platform::StartDetached(c.program, args, c.folder);
        }
        ASSERT_EQ(started, 0);
        std::vector<std::string> expected{c.cwd};
        expected.insert(expected.end(), args.begin(), args.end());
        EXPECT_EQ(argvdump::WaitFor(out), expected);
    }
    EXPECT_NE(::access((t / "pwned").c_str(), F_OK), 0) << "no shell ran the arguments";
    EXPECT_NE(::access((t / (odd + "/pwned")).c_str(), F_OK), 0);
}

TEST(DetachedProcess, WhatCannotBeStartedSaysWhy) {
    TempDir t;
    t.write("plain", "not a program");
    t.mkdir("folder");
    testenv::ScopedEnv path("PATH", t.path());
    const struct {
        const char* what;
        std::string program, folder;
        int error;
    } cases[] = {
        {"no such program", t / "missing", "", ENOENT},
        {"not on PATH", "missing", "", ENOENT},
        {"not executable", t / "plain", "", EACCES},
        {"a folder", t / "folder", "", EACCES},
        {"no program at all", "", "", EINVAL},
        {"no such working folder", "/bin/true", t / "gone", ENOENT},
        {"a file as working folder", "/bin/true", t / "plain", ENOTDIR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::StartDetached(c.program, {}, c.folder), c.error) << c.what;
}

TEST(DetachedProcess, NoProgramStartedStaysBehind) {
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(platform::StartDetached(std::string("/bin/true"), {"x"}), 0);
    int left = -1;
    for (int wait = 0; wait < 1000 && left != 0; ++wait) {
        left = ChildrenLeft();
        if (left != 0)
            ::usleep(10000);
    }
    EXPECT_EQ(left, 0) << "children of this process, zombies included";
}
