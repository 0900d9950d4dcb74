#include "platform/Owners.h"

#include <cerrno>
#include <mutex>
#include <pwd.h>
#include <shared_mutex>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Scan threads ask for the same few uids millions of times: readers share the
// lock, and only the first look-up of a uid takes it exclusively.
struct OwnerCache {
    std::shared_mutex mutex;
    std::unordered_map<uint32_t, QString> names;
};

OwnerCache& Cache() {
    // Never destroyed: a scan thread may still ask while the process exits.
    static OwnerCache* cache = new OwnerCache;
    return *cache;
}

// The name from the user database; cacheable is false when the look-up itself
// failed (a directory service that is down), so that a later call tries again.
QString LookUp(uint32_t uid, bool& cacheable) {
    cacheable = true;
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    size_t size = hint > 0 ? size_t(hint) : 1024;
    std::vector<char> buffer;
    for (;;) {
        buffer.resize(size);
        struct passwd pwd;
        struct passwd* result = nullptr;
        int rc = ::getpwuid_r(uid_t(uid), &pwd, buffer.data(), buffer.size(), &result);
        if (rc == EINTR)
            continue;
        if (rc == ERANGE && size < (size_t(1) << 20)) {
            size *= 2;
            continue;
        }
        if (rc == 0 && result && result->pw_name && result->pw_name[0])
            return QString::fromUtf8(result->pw_name);
        // No entry (rc 0 or one of the "not found" codes) is an answer; anything else is not.
        if (rc != 0 && rc != ENOENT && rc != ESRCH && rc != EBADF && rc != EPERM)
            cacheable = false;
        return QString::number(uid);
    }
}

} // namespace

QString UserNameOfUid(uint32_t uid) {
    OwnerCache& cache = Cache();
    {
        std::shared_lock lock(cache.mutex);
        auto it = cache.names.find(uid);
        if (it != cache.names.end())
            return it->second;
    }
    // Looked up outside the lock: NSS may be slow (LDAP, sssd) and must not hold up
    // the readers. Two threads may both look up a new uid; the first to store wins.
    bool cacheable = false;
    QString name = LookUp(uid, cacheable);
    if (!cacheable)
        return name;
    std::unique_lock lock(cache.mutex);
    return cache.names.try_emplace(uid, std::move(name)).first->second;
}

} // namespace platform
