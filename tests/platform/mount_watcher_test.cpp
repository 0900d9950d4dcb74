// The mount-table watcher on a real mount: a child process in a mount
// namespace of its own (a user namespace, so no privilege is needed) mounts
// a tmpfs while the watcher runs, and reports how often it heard of it.
// Skipped where the system allows no user namespaces.
#include "platform/MountWatcher.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteTo(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// In the child: 77 when no namespace could be had, else the number of
// changes heard (a mount after a quiet start, then an unmount).
[[noreturn]] void RunChild(const std::string& mountPoint) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        _exit(77);
    WriteTo("/proc/self/setgroups", "deny");
    if (!WriteTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(77);
    int argc = 1;
    char name[] = "watcher";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    platform::CMountWatcher watcher;
    if (!watcher.IsWatching())
        _exit(90);
    int heard = 0;
    QObject::connect(&watcher, &platform::CMountWatcher::changed, [&heard] { ++heard; });
    bool mounted = false;
    QTimer::singleShot(300, [&] { mounted = ::mount("none", mountPoint.c_str(), "tmpfs", 0, nullptr) == 0; });
    QTimer::singleShot(1200, [&] { ::umount(mountPoint.c_str()); });
    QTimer::singleShot(2400, &app, &QCoreApplication::quit);
    app.exec();
    _exit(mounted ? heard : 91);
}

} // namespace

TEST(MountWatcher, HearsMountsAndUnmountsOnce) {
    TempDir t;
    t.mkdir("mnt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        RunChild(t / "mnt");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no user namespaces here";
    // One report each, none before the first change.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(MountWatcher, AFileWithoutEventsStaysQuiet) {
    TempDir t;
    t.write("mountinfo", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n");
    int argc = 1;
    char name[] = "watcher";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    platform::CMountWatcher watcher(QString::fromStdString(t / "mountinfo"));
    EXPECT_TRUE(watcher.IsWatching());
    int heard = 0;
    QObject::connect(&watcher, &platform::CMountWatcher::changed, [&heard] { ++heard; });
    QTimer::singleShot(500, &app, &QCoreApplication::quit);
    app.exec();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(platform::CMountWatcher(QStringLiteral("/nonexistent/mountinfo")).IsWatching());
}
