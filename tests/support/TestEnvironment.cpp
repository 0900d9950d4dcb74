#include "TestEnvironment.h"

#include "TempDir.h"

#include <QSettings>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Through Qt, which guards the environment against its own readers on other threads.
void Put(const char* name, const std::string& value) {
    qputenv(name, QByteArray::fromStdString(value));
}

void Changed(std::string_view name) {
    if (name == "TZ")
        tzset();
}

// The run's folder, made before main and removed at exit by the process that
// made it (a forked child that exits must not take it away from its parent).
TempDir* g_RunFolder = nullptr;
pid_t g_Owner = 0;

void RemoveRunFolder() {
    if (getpid() != g_Owner)
        return;
    delete g_RunFolder;
    g_RunFolder = nullptr;
}

// Before every other static initialiser of the executable (priority 101 is the
// first one left to programs), and so before QApplication and any test.
__attribute__((constructor(101))) void IsolateTheTests() {
    g_RunFolder = new TempDir;
    if (g_RunFolder->path().empty()) {
        std::fprintf(stderr, "tests: no temporary folder for the run\n");
        std::abort();
    }
    g_Owner = getpid();
    std::atexit(RemoveRunFolder);
    testenv::UseHome(g_RunFolder->path());
    // Qt reads the user's settings folder once per process (the file dialog
    // keeps its history in it): pinned to the run's folder, it never points
    // into a case's folder that is gone by the time a later case writes there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(g_RunFolder->path() + "/config"));
    Put("TZ", "Asia/Tokyo");
    // GIO's local file system only: no test reaches the user's GVfs, and the
    // network-drive commands find no GVfs wherever the tests run.
    Put("GIO_USE_VFS", "local");
    tzset();
}

} // namespace

namespace testenv {

void UseHome(const std::string& base) {
    Put("VELMORAK_HOME", base + "/velmorak");
    Put("HOME", base);
    Put("XDG_CONFIG_HOME", base + "/config");
    Put("XDG_DATA_HOME", base + "/data");
    Put("XDG_CACHE_HOME", base + "/cache");
    // Qt refuses a runtime folder that others may enter.
    const std::string run = base + "/run";
    ::mkdir(run.c_str(), 0700);
    ::chmod(run.c_str(), 0700);
    Put("XDG_RUNTIME_DIR", run);
}

void UseHome(const QString& base) {
    UseHome(base.toStdString());
}

const std::string& RunFolder() {
    return g_RunFolder->path();
}

ScopedEnv::~ScopedEnv() {
    for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
        if (it->wasSet)
            qputenv(it->name.c_str(), it->value);
        else
            qunsetenv(it->name.c_str());
        Changed(it->name);
    }
}

void ScopedEnv::Save(const char* name) {
    m_Saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
}

void ScopedEnv::Set(const char* name, const QByteArray& value) {
    Save(name);
    qputenv(name, value);
    Changed(name);
}

void ScopedEnv::Unset(const char* name) {
    Save(name);
    qunsetenv(name);
    Changed(name);
}

} // namespace testenv
