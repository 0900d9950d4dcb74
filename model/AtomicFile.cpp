#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace model {

namespace {

std::atomic<unsigned> g_TempCounter{0};

} // namespace

CAtomicFile::~CAtomicFile() {
    if (m_Fd >= 0)
        ::close(m_Fd);
    if (!m_TempPath.empty())
        ::unlink(m_TempPath.c_str());
}

int CAtomicFile::Create(const std::string& folder, unsigned mode) {
    m_Folder = folder.empty() ? std::string(".") : folder;
    const std::string prefix = m_Folder.back() == '/' ? m_Folder : m_Folder + "/";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        char name[96];
        std::snprintf(name, sizeof name, ".velmorak-%ld-%u-%llx.tmp", long(::getpid()),
                      g_TempCounter.fetch_add(1, std::memory_order_relaxed), (unsigned long long)ticks);
        const std::string path = prefix + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_Fd = fd;
            m_TempPath = path;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int CAtomicFile::Sync() {
    if (m_Fd < 0)
        return EBADF;
    if (!m_Synced) {
        if (::fsync(m_Fd) != 0 && errno != EINVAL) // EINVAL: a file system without fsync
            return errno;
        m_Synced = true;
    }
    return 0;
}

void CAtomicFile::SyncFolder() const {
    const int fd = ::open(m_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the file itself is already on disk
        ::close(fd);
    }
}

int CAtomicFile::CommitReplace(const std::string& target) {
    if (const int e = Sync())
        return e;
    if (::rename(m_TempPath.c_str(), target.c_str()) != 0)
        return errno;
    m_TempPath.clear();
    ::close(m_Fd);
    m_Fd = -1;
    SyncFolder();
    return 0;
}

int CAtomicFile::CommitNoReplace(const std::string& target) {
    if (const int e = Sync())
        return e;
    int r = ::renameat2(AT_FDCWD, m_TempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        // The file system cannot rename without replacing: a hard link claims
        // the name just as atomically; where there are no links either, test
        // and rename (a race only with another program saving in this second).
        r = ::link(m_TempPath.c_str(), target.c_str());
        if (r == 0) {
            ::unlink(m_TempPath.c_str());
        } else if (errno != EEXIST) {
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0)
                return EEXIST;
            r = ::rename(m_TempPath.c_str(), target.c_str());
        }
    }
    if (r != 0)
        return errno;
    m_TempPath.clear();
    ::close(m_Fd);
    m_Fd = -1;
    SyncFolder();
    return 0;
}

} // namespace model
