#include "platform/Trash.h"

#include "platform/DirectoryListing.h"
#include "platform/TreeDelete.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::string();
}

// $XDG_DATA_HOME/Trash; a relative XDG_DATA_HOME is to be ignored.
std::string HomeTrash() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return WithoutTrailingSlashes(data) + "/Trash";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : WithoutTrailingSlashes(home) + "/.local/share/Trash";
}

int DeviceOf(const std::string& path, bool followLink, dev_t& dev) {
    struct stat st;
    const int rc = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0)
        return errno;
    dev = st.st_dev;
    return 0;
}

// The device of the nearest entry that exists on the way to path: where the
// home trash will be made when it is missing. When that entry is a file, the
// trash cannot be made, and the caller fails rather than look elsewhere.
int DeviceOfNearest(std::string path, dev_t& dev) {
    for (;;) {
        const int err = DeviceOf(path, true, dev);
        if ((err != ENOENT && err != ENOTDIR) || path == "/" || path == ".")
            return err;
        path = ParentOf(path);
    }
}

// The highest folder above (or at) folder that is still on device dev: the
// top of its file system.
std::string TopOfFileSystem(std::string folder, dev_t dev) {
    while (folder != "/" && folder != ".") {
        const std::string up = ParentOf(folder);
        dev_t upDev = 0;
        if (DeviceOf(up, true, upDev) != 0 || upDev != dev)
            break;
        folder = up;
    }
    return folder;
}

// A trash folder we may use: a real folder (no link), ours, not open to others.
int CheckOwnFolder(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (st.st_uid != getuid())
        return EACCES;
    return 0;
}

int MakeOwnFolder(const std::string& path, bool withParents) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        if (errno != ENOENT || !withParents)
            return errno;
        const std::string parent = ParentOf(path);
        if (parent == path)
            return ENOENT;
        if (const int err = MakeOwnFolder(parent, true))
            return err;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return CheckOwnFolder(path);
}

// The trash folder for an entry on device dev whose parent folder is parent;
// topdir: the top folder a trash there belongs to (empty for the home trash).
int ChooseTrash(const std::string& parent, dev_t dev, std::string& trash, std::string& topdir) {
    topdir.clear();
    const std::string home = HomeTrash();
    dev_t homeDev = 0;
    if (!home.empty() && DeviceOfNearest(home, homeDev) == 0 && homeDev == dev) {
        trash = home;
        return MakeOwnFolder(home, true);
    }
    topdir = TopOfFileSystem(parent, dev);
    const std::string uid = std::to_string(getuid());
    const std::string shared = (topdir == "/" ? std::string() : topdir) + "/.Trash";
    struct stat st;
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        trash = shared + "/" + uid;
        if (MakeOwnFolder(trash, false) == 0)
            return 0;
    }
    trash = (topdir == "/" ? std::string() : topdir) + "/.Trash-" + uid;
    return MakeOwnFolder(trash, false);
}

// RFC 2396 escaping of the record's path, byte by byte.
std::string EscapePath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("/-_.!~*'()").find(char(c)) != std::string_view::npos;
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

int MoveEntryToTrash(const std::string& pathIn, std::string* trashedAs) {
    std::string path = WithoutTrailingSlashes(pathIn);
    if (path.empty())
        return ENOENT;
    if (path.front() != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (!cwd)
            return errno;
        path = WithoutTrailingSlashes(cwd) + "/" + path;
        std::free(cwd);
    }
    const std::string parent = ParentOf(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    if (path == "/" || name == "." || name == "..")
        return EBUSY;
    const int parentFd = OpenLongPath(parent, O_PATH | O_DIRECTORY);
    if (parentFd < 0)
        return -parentFd;
    CFolderFd parentHolder(parentFd);
    struct stat entry;
    if (::fstatat(parentFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    std::string trash, topdir;
    if (const int err = ChooseTrash(parent, entry.st_dev, trash, topdir))
        return err;
    const std::string files = trash + "/files", info = trash + "/info";
    if (const int err = MakeOwnFolder(files, false))
        return err;
    if (const int err = MakeOwnFolder(info, false))
        return err;

    // The record's Path is relative to the top folder for a trash there.
    std::string recorded = path;
    if (!topdir.empty() && topdir != "/" && path.compare(0, topdir.size() + 1, topdir + "/") == 0)
        recorded = path.substr(topdir.size() + 1);
    const std::string record =
        "[Trash Info]\nPath=" + EscapePath(recorded) + "\nDeletionDate=" + DeletionDate() + "\n";

    // A free name: the record is made first (O_EXCL), so two programs trashing
    // the same name at once cannot both take it.
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
        const std::string infoPath = info + "/" + candidate + ".trashinfo";
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        const bool written = WriteAll(fd, record);
        ::close(fd);
        const std::string target = files + "/" + candidate;
        struct stat there;
        if (written && ::lstat(target.c_str(), &there) == 0) {
            ::unlink(infoPath.c_str()); // a stray entry without its record: keep looking
            continue;
        }
        if (!written || ::renameat(parentFd, name.c_str(), AT_FDCWD, target.c_str()) != 0) {
            const int err = written ? errno : EIO;
            ::unlink(infoPath.c_str());
            return err;
        }
        if (trashedAs)
            *trashedAs = target;
        return 0;
    }
    return EEXIST;
}

// --- The trash folders, their size and emptying them ---

namespace {

std::string JoinTop(const std::string& top, const char* name) {
    return (top == "/" ? std::string() : WithoutTrailingSlashes(top)) + "/" + name;
}

// Opens a trash folder for listing without following a link at its last
// component, and only when it is a folder of ours. 0 or an errno value.
int OpenTrashFolder(const std::string& path, CDirectory& dir) {
    if (const int err = dir.Open(path, false))
        return err;
    struct stat st;
    if (::fstat(dir.Fd(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        dir.Close();
        return EACCES;
    }
    return 0;
}

// The names in a folder, read to the end before anything is removed from it.
int ListNames(CDirectory& dir, std::vector<std::string>& names) {
    const char* name = nullptr;
    unsigned char type = 0;
    int rc;
    while ((rc = dir.NextName(name, type)) > 0)
        names.emplace_back(name);
    return rc < 0 ? -rc : 0;
}

// files/ or info/ of an open trash folder: a real folder on the trash's own
// file system, or nothing.
int OpenPart(const CDirectory& trash, const char* part, CDirectory& dir) {
    if (const int err = dir.OpenAt(trash, part, false))
        return err;
    if (dir.Dev() != trash.Dev()) {
        dir.Close();
        return EXDEV;
    }
    return 0;
}

void NoteError(int& first, int err) {
    if (first == 0 && err != 0)
        first = err;
}

// st_size of everything below folder (itself not counted), links not
// followed, mount points not entered. An explicit list of folders, each
// listed whole and closed before the next: no depth limit, two descriptors.
void AddSizeBelow(const std::string& folder, CTrashSummary& summary) {
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        CDirectory dir;
        if (const int err = dir.Open(path, false)) {
            NoteError(summary.error, err);
            continue;
        }
        CFindData entry;
        int statError = 0;
        int rc;
        while ((rc = dir.Next(entry, &statError)) > 0) {
            if (statError) {
                NoteError(summary.error, statError);
                continue;
            }
            if (S_ISDIR(entry.mode) && !entry.isLink && !entry.isMountPoint)
                pending.push_back(path + "/" + entry.name);
            else if (!S_ISDIR(entry.mode))
                summary.bytes += entry.size;
        }
        if (rc < 0)
            NoteError(summary.error, -rc);
    }
}

} // namespace

std::string HomeTrashFolder() {
    return HomeTrash();
}

int MakeHomeTrashFolder() {
    const std::string home = HomeTrash();
    if (home.empty())
        return ENOENT;
    if (const int err = MakeOwnFolder(home, true))
        return err;
    if (const int err = MakeOwnFolder(home + "/files", false))
        return err;
    return MakeOwnFolder(home + "/info", false);
}

std::vector<std::string> ListVolumeTrashFolders(const std::string& top) {
    std::vector<std::string> folders;
    if (top.empty() || top.front() != '/')
        return folders;
    const std::string uid = std::to_string(getuid());
    const std::string shared = JoinTop(top, ".Trash");
    struct stat st;
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
        folders.push_back(shared + "/" + uid);
    folders.push_back(JoinTop(top, (".Trash-" + uid).c_str()));
    std::erase_if(folders, [](const std::string& path) { return CheckOwnFolder(path) != 0; });
    return folders;
}

std::vector<std::string> ListTrashFolders(const std::vector<std::string>& volumeTops) {
    std::vector<std::string> candidates;
    if (const std::string home = HomeTrash(); !home.empty() && CheckOwnFolder(home) == 0)
        candidates.push_back(home);
    for (const std::string& top : volumeTops)
        for (std::string& folder : ListVolumeTrashFolders(top))
            candidates.push_back(std::move(folder));
    std::vector<std::string> folders;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& path : candidates) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (seen.insert({st.st_dev, st.st_ino}).second)
            folders.push_back(path);
    }
    return folders;
}

CTrashSummary QueryTrash(const std::vector<std::string>& trashFolders) {
    CTrashSummary summary;
    for (const std::string& path : trashFolders) {
        CDirectory trash, files;
        int err = OpenTrashFolder(path, trash);
        if (!err)
            err = OpenPart(trash, "files", files);
        if (err) {
            if (err != ENOENT)
                NoteError(summary.error, err);
            continue;
        }
        const std::string filesPath = path + "/files";
        CFindData entry;
        int statError = 0;
        int rc;
        std::vector<std::string> folders;
        while ((rc = files.Next(entry, &statError)) > 0) {
            ++summary.items;
            if (statError) {
                NoteError(summary.error, statError);
                continue;
            }
            if (S_ISDIR(entry.mode) && !entry.isLink && !entry.isMountPoint)
                folders.push_back(filesPath + "/" + entry.name);
            else if (!S_ISDIR(entry.mode))
                summary.bytes += entry.size;
        }
        if (rc < 0)
            NoteError(summary.error, -rc);
        files.Close();
        for (const std::string& folder : folders)
            AddSizeBelow(folder, summary);
    }
    return summary;
}

CTrashEmptyResult EmptyTrash(const std::vector<std::string>& trashFolders) {
    CTrashEmptyResult result;
    auto fail = [&result](int err, const std::string& path) {
        if (result.error == 0 && err != 0) {
            result.error = err;
            result.failedPath = path;
        }
    };
    for (const std::string& path : trashFolders) {
        CDirectory trash;
        if (const int err = OpenTrashFolder(path, trash)) {
            if (err != ENOENT)
                fail(err, path);
            continue;
        }
        CDirectory files, info;
        const int filesError = OpenPart(trash, "files", files);
        const int infoError = OpenPart(trash, "info", info);
        if (filesError && filesError != ENOENT)
            fail(filesError, path + "/files");
        if (infoError && infoError != ENOENT)
            fail(infoError, path + "/info");
        if (!filesError) {
            std::vector<std::string> names;
            fail(ListNames(files, names), path + "/files");
            for (const std::string& name : names) {
                const std::string entryPath = path + "/files/" + name;
                const CTreeDeleteResult removed = RemoveEntryAt(files.Fd(), name, entryPath);
                if (!removed.Ok() && removed.error != ENOENT) {
                    fail(removed.error, removed.failedPath);
                    continue; // its record stays with what is left of it
                }
                ++result.removedItems;
                if (!infoError)
                    ::unlinkat(info.Fd(), (name + ".trashinfo").c_str(), 0);
            }
        }
        // Records whose entries are gone (or never came); while files/
        // cannot be read, nobody can tell which those are.
        if (!infoError && (filesError == 0 || filesError == ENOENT)) {
            std::vector<std::string> names;
            fail(ListNames(info, names), path + "/info");
            for (const std::string& name : names) {
                struct stat st;
                if (::fstatat(info.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
                    continue;
                static constexpr std::string_view kRecord = ".trashinfo";
                const bool isRecord =
                    name.size() > kRecord.size() && std::string_view(name).ends_with(kRecord);
                if (isRecord && !filesError &&
                    ::fstatat(files.Fd(), name.substr(0, name.size() - kRecord.size()).c_str(), &st,
                              AT_SYMLINK_NOFOLLOW) == 0)
                    continue; // its entry is still there
                if (::unlinkat(info.Fd(), name.c_str(), 0) != 0 && errno != ENOENT)
                    fail(errno, path + "/info/" + name);
            }
        }
        ::unlinkat(trash.Fd(), "directorysizes", 0); // a cache of sizes that are gone now
    }
    return result;
}

} // namespace platform
