#include "AtomicFile.h"

#include "platform/NameBytes.h"
#include "platform/OleDateTime.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace model {

namespace {

std::atomic<unsigned> g_TempCounter{0};

constexpr std::string_view kTempPrefix = ".velmorak-";
constexpr std::string_view kTempSuffix = ".tmp";
// A writer streams its file: one that has not written for this long is not at work.
constexpr time_t kStaleSeconds = 60 * 60;

std::string WithSlash(const std::string& folder) {
    return folder.back() == '/' ? folder : folder + "/";
}

// Takes the digits at the front of s (base 10 or 16); false when there are none.
bool TakeNumber(std::string_view& s, int base, unsigned long long& value) {
    size_t n = 0;
    value = 0;
    while (n < s.size()) {
        const char c = s[n];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        if (++n > 16) // more than any pid, counter or tick count has
            return false;
        value = value * unsigned(base) + unsigned(digit);
    }
    if (n == 0)
        return false;
    s.remove_prefix(n);
    return true;
}

// The process id in a name this class makes, ".velmorak-<pid>-<n>-<hex>.tmp";
// 0 for any other name.
pid_t PidOfTempName(std::string_view name) {
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
        return 0;
    name.remove_prefix(kTempPrefix.size());
    name.remove_suffix(kTempSuffix.size());
    unsigned long long pid, counter, ticks;
    if (!TakeNumber(name, 10, pid) || !name.starts_with('-'))
        return 0;
    name.remove_prefix(1);
    if (!TakeNumber(name, 10, counter) || !name.starts_with('-'))
        return 0;
    name.remove_prefix(1);
    if (!TakeNumber(name, 16, ticks) || !name.empty())
        return 0;
    return pid >= 1 && pid <= unsigned(INT_MAX) ? pid_t(pid) : 0;
}

} // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
    int r = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        // The file system cannot rename without replacing: a hard link claims
        // the name just as atomically; where there are no links either, test
        // and rename (a race only with another program saving in this second).
        r = ::link(from.c_str(), to.c_str());
        if (r == 0) {
            ::unlink(from.c_str());
        } else if (errno != EEXIST) {
            struct stat st {};
            if (::lstat(to.c_str(), &st) == 0)
                return EEXIST;
            r = ::rename(from.c_str(), to.c_str());
        }
    }
    return r == 0 ? 0 : errno;
}

int RemoveStaleTemporaries(const std::string& folder) {
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    const uid_t me = ::geteuid();
    const pid_t self = ::getpid();
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = PidOfTempName(entry->d_name);
        if (pid == 0 || pid == self)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me || now - st.st_mtime < kStaleSeconds)
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue; // alive, or not ours to signal: it may well be at work
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir); // closes dirFd
    return removed;
}

CAtomicFile::~CAtomicFile() {
    if (m_Fd >= 0)
        ::close(m_Fd);
    if (!m_TempPath.empty())
        ::unlink(m_TempPath.c_str());
}

std::string CAtomicFile::NewTempPath() const {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char name[96];
    std::snprintf(name, sizeof name, ".velmorak-%ld-%u-%llx.tmp", long(::getpid()),
                  g_TempCounter.fetch_add(1, std::memory_order_relaxed), (unsigned long long)ticks);
    return WithSlash(m_Folder) + name;
}

int CAtomicFile::Create(const std::string& folder, unsigned mode) {
    if (m_Fd >= 0)
        return EBUSY;
    m_Folder = folder.empty() ? std::string(".") : folder;
    RemoveStaleTemporaries(m_Folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = NewTempPath();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                const int e = errno;
                ::close(fd);
                ::unlink(path.c_str());
                return e;
            }
            m_Fd = fd;
            m_Dev = st.st_dev;
            m_Ino = st.st_ino;
            m_TempPath = path;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int CAtomicFile::Write(const void* data, size_t size) {
    if (m_Fd < 0)
        return EBADF;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_Fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        size -= size_t(n);
    }
    return 0;
}

int CAtomicFile::Sync() {
    if (m_Fd < 0)
        return EBADF;
    if (m_TempPath.empty())
        return EINVAL; // committed already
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

void CAtomicFile::Committed(const std::string& target) {
    m_TempPath.clear();
    m_Target = target;
    SyncFolder();
}

int CAtomicFile::CommitReplace(const std::string& target) {
    if (const int e = Sync())
        return e;
    if (::rename(m_TempPath.c_str(), target.c_str()) != 0)
        return errno;
    Committed(target);
    return 0;
}

int CAtomicFile::CommitNoReplace(const std::string& target) {
    if (const int e = Sync())
        return e;
    if (const int e = RenameNoReplace(m_TempPath, target))
        return e;
    Committed(target);
    return 0;
}

int CAtomicFile::Revoke() {
    if (m_Target.empty())
        return EINVAL;
    const std::string path = NewTempPath();
    if (::rename(m_Target.c_str(), path.c_str()) != 0)
        return errno;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_dev != m_Dev || st.st_ino != m_Ino) {
        // Someone put another file under the name meanwhile: it goes back.
        ::rename(path.c_str(), m_Target.c_str());
        return EBUSY;
    }
    m_TempPath = path;
    m_Target.clear();
    return 0;
}

QString TimeStamp(int64_t unixTime) {
    return COleDateTime::FromUnixTime(unixTime).Format("%Y%m%d%H%M%S");
}

QString CommitAtFreeSecond(const std::vector<CAtomicFile*>& files, int64_t unixTime,
                           const StampTargets& targets, int* error) {
    const auto fail = [error](int e) {
        if (error)
            *error = e;
        return QString();
    };
    // A day of seconds is more than any burst of writers can use up.
    for (int64_t k = 0; k < 86400; ++k) {
        const QString stamp = TimeStamp(unixTime + k);
        if (stamp.isEmpty())
            return fail(EOVERFLOW);
        const std::vector<std::string> paths = targets(stamp);
        if (paths.size() != files.size())
            return fail(EINVAL);
        bool taken = false;
        for (size_t i = 0; i < files.size() && !taken; ++i) {
            struct stat st {};
            taken = !files[i] && ::lstat(paths[i].c_str(), &st) == 0;
        }
        if (taken)
            continue;
        size_t committed = 0;
        int e = 0;
        for (; committed < files.size(); ++committed) {
            if (files[committed] && (e = files[committed]->CommitNoReplace(paths[committed])) != 0)
                break;
        }
        if (e == 0)
            return stamp;
        // A later name was taken: the earlier ones go back, to try the next second.
        while (committed-- > 0) {
            if (files[committed]) {
                if (const int r = files[committed]->Revoke())
                    return fail(r);
            }
        }
        if (e != EEXIST)
            return fail(e);
    }
    return fail(EEXIST);
}

QString WriteFileAtFreeSecond(const QString& folder, const char* extension, int64_t unixTime,
                              const FileWriter& write) {
    const std::string dir = platform::QStringToName(folder);
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        return QString();
    CAtomicFile file;
    if (file.Create(dir) != 0 || !write(file.Fd()))
        return QString(); // the destructor removes the temporary file
    // Two saves in one second: the later takes the next second that is free.
    return CommitAtFreeSecond({&file}, unixTime, [&dir, extension](const QString& stamp) {
        return std::vector<std::string>{dir + "/" + platform::QStringToName(stamp) + extension};
    });
}

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Renames what stands at path to path + "." + a time stamp, the first second
// from now whose name is free; that name, or "" when it could not be moved.
std::string MoveAside(const std::string& path) {
    const int64_t now = int64_t(std::time(nullptr));
    for (int64_t k = 0; k < 86400; ++k) {
        const QString stamp = TimeStamp(now + k);
        if (stamp.isEmpty())
            return {};
        const std::string kept = path + "." + platform::QStringToName(stamp);
        const int e = RenameNoReplace(path, kept);
        if (e == 0)
            return kept;
        if (e != EEXIST)
            return {};
    }
    return {};
}

} // namespace

bool WriteFileInPlace(const QString& path, const FileWriter& write) {
    const std::string target = platform::QStringToName(path);
    CAtomicFile file;
    if (file.Create(FolderOf(target)) != 0)
        return false;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(file.Fd(), st.st_mode & 07777); // the rewritten file keeps its permissions
    return write(file.Fd()) && file.CommitReplace(target) == 0;
}

bool WriteFileInPlaceKeepingOld(const QString& path, const FileWriter& write, QString* keptAs) {
    if (keptAs)
        keptAs->clear();
    const std::string target = platform::QStringToName(path);
    CAtomicFile file;
    // Not the old file's permissions: they may be what kept it from being read.
    if (file.Create(FolderOf(target)) != 0 || !write(file.Fd()))
        return false;
    std::string kept;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        kept = MoveAside(target);
        if (kept.empty())
            return false;
    }
    if (file.CommitReplace(target) != 0) {
        if (!kept.empty())
            RenameNoReplace(kept, target); // back where it was
        return false;
    }
    if (keptAs)
        *keptAs = platform::NameToQString(kept);
    return true;
}

} // namespace model
