#pragma once
// The environment of every test executable. Before anything else runs, each
// one points the program data folder (VELMORAK_HOME), HOME and the XDG base
// folders at folders of its own below a fresh temporary folder, removed at
// exit, so that no test reads or writes anything of the user's and no two
// runs share a file; and it sets TZ=Asia/Tokyo, so that times turn into the
// same dates however the tests are started; and GIO_USE_VFS=local, so that
// GIO never talks to the user's GVfs. Tests that need other values set them
// through UseHome or ScopedEnv.
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace testenv {

// Points VELMORAK_HOME at base/velmorak, HOME at base, XDG_CONFIG_HOME,
// XDG_DATA_HOME (and with it the trash) and XDG_CACHE_HOME at base/config,
// base/data and base/cache, and XDG_RUNTIME_DIR (the single-instance socket)
// at base/run, which it creates private. For tests that want folders of their
// own, fresh for each case.
void UseHome(const std::string& base);
void UseHome(const QString& base);

// The temporary folder of this executable's run (the default base of UseHome).
const std::string& RunFolder();

// Sets environment variables for one scope and puts the old values, or their
// absence, back when it goes, newest first. A change of TZ takes effect at once.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const char* name, const QByteArray& value) { Set(name, value); }
    ScopedEnv(const char* name, const std::string& value) { Set(name, value); }
    ScopedEnv(const char* name, const char* value) { Set(name, value); }
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const char* name, const QByteArray& value);
    void Set(const char* name, const std::string& value) { Set(name, QByteArray::fromStdString(value)); }
    void Set(const char* name, const char* value) { Set(name, QByteArray(value)); }
    void Unset(const char* name);

private:
    void Save(const char* name);

    struct Saved {
        std::string name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> m_Saved;
};

} // namespace testenv
