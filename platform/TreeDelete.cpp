#include "platform/TreeDelete.h"

#include "platform/DirectoryListing.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct EntryStat {
    uint64_t dev = 0, ino = 0;
    unsigned mode = 0;
    bool mountRoot = false;
};

int StatxAt(int dirFd, const char* name, int flags, EntryStat& out) {
    struct statx stx {};
    int rc;
    do
        rc =
            ::statx(dirFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO, &stx);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return errno;
    out.dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    out.ino = stx.stx_ino;
    out.mode = stx.stx_mode;
    // A bind mount keeps the device of its file system; only this attribute
    // (Linux 5.8 and later) tells its root from an ordinary folder.
    out.mountRoot = (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return 0;
}

int StatFd(int fd, EntryStat& out) {
    return StatxAt(fd, "", AT_EMPTY_PATH, out);
}

struct Subfolder {
    std::string name;
    uint64_t ino = 0; // the device is the listed folder's: mount points are never queued
};

struct Frame {
    std::string name; // in its parent folder
    uint64_t dev = 0, ino = 0;
    std::vector<Subfolder> subfolders;
    size_t next = 0;
    bool incomplete = false; // something below stays, so the folder cannot go
};

class CTreeRemover {
public:
    explicit CTreeRemover(CTreeDeleteResult& result) : m_Result(result) {}

    void Run(int topParentFd, const std::string& path, const std::string& name, const EntryStat& top);

private:
    void Fail(int error, const std::string& path) {
        if (m_Result.error == 0) {
            m_Result.error = error;
            m_Result.failedPath = path;
        }
    }
    std::string PathOf(const std::string& name) const { return m_Path + "/" + name; }
    // Opens name inside dirFd as a listing, checked against dev and ino; lists
    // it into frame (removing what is not a folder) and gives its descriptor
    // back through fd. 0, or the errno of opening it.
    int Enter(int dirFd, const std::string& name, Frame& frame, CFolderFd& fd);
    // After Enter failed: an empty folder still goes with rmdir, as one that
    // cannot be listed need not be empty.
    void RemoveUnlisted(int dirFd, const std::string& name, int openError, Frame& parent);

    CTreeDeleteResult& m_Result;
    std::string m_Path; // the folder open now
};

int CTreeRemover::Enter(int dirFd, const std::string& name, Frame& frame, CFolderFd& fd) {
    CDirectory dir;
    int err = dir.OpenAtKnown(dirFd, name.c_str(), false, frame.dev, frame.ino);
    EntryStat seen;
    if (!err && (err = StatFd(dir.Fd(), seen)) == 0 && (seen.dev != frame.dev || seen.ino != frame.ino))
        err = ESTALE; // swapped for another folder since it was listed
    if (err)
        return err; // the caller reports it, unless the folder goes with rmdir
    const std::string path = m_Path;
    // The whole listing first, then the removals: unlinking while getdents
    // runs over the same folder may skip entries on some file systems.
    std::vector<std::pair<std::string, unsigned char>> entries;
    const char* entryName = nullptr;
    unsigned char type = DT_UNKNOWN;
    int rc;
    while ((rc = dir.NextName(entryName, type)) > 0)
        entries.emplace_back(entryName, type);
    if (rc < 0) {
        Fail(-rc, path);
        frame.incomplete = true;
    }
    for (auto& [entry, entryType] : entries) {
        if (entryType == DT_DIR || entryType == DT_UNKNOWN) {
            EntryStat st;
            if (int e = StatxAt(dir.Fd(), entry.c_str(), 0, st)) {
                if (e != ENOENT) { // gone meanwhile: nothing left to remove
                    Fail(e, PathOf(entry));
                    frame.incomplete = true;
                }
                continue;
            }
            if (S_ISDIR(st.mode)) {
                if (st.dev != frame.dev || st.mountRoot) {
                    // Another file system: never entered, never removed.
                    Fail(EXDEV, PathOf(entry));
                    frame.incomplete = true;
                } else {
                    frame.subfolders.push_back({std::move(entry), st.ino});
                }
                continue;
            }
        }
        if (::unlinkat(dir.Fd(), entry.c_str(), 0) == 0) {
            ++m_Result.removedFiles;
        } else if (errno == EISDIR) {
            // The listing's type was wrong or the entry was replaced: look again.
            EntryStat st;
            if (StatxAt(dir.Fd(), entry.c_str(), 0, st) == 0 && S_ISDIR(st.mode) && st.dev == frame.dev &&
                !st.mountRoot) {
                frame.subfolders.push_back({std::move(entry), st.ino});
            } else {
                Fail(EISDIR, PathOf(entry));
                frame.incomplete = true;
            }
        } else if (errno != ENOENT) {
            Fail(errno, PathOf(entry));
            frame.incomplete = true;
        }
    }
    fd = dir.Detach();
    return 0;
}

void CTreeRemover::RemoveUnlisted(int dirFd, const std::string& name, int openError, Frame& parent) {
    if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0) {
        ++m_Result.removedFolders;
        return;
    }
    Fail(openError, PathOf(name));
    parent.incomplete = true;
}

void CTreeRemover::Run(int topParentFd, const std::string& path, const std::string& name,
                       const EntryStat& top) {
    std::vector<Frame> frames;
    frames.push_back({name, top.dev, top.ino, {}, 0, false});
    m_Path = path;
    CFolderFd cur;
    if (const int err = Enter(topParentFd, name, frames.back(), cur)) {
        if (::unlinkat(topParentFd, name.c_str(), AT_REMOVEDIR) == 0)
            ++m_Result.removedFolders;
        else
            Fail(err, path);
        return;
    }
    for (;;) {
        Frame& frame = frames.back();
        if (frame.next < frame.subfolders.size()) {
            const Subfolder& sub = frame.subfolders[frame.next++];
            Frame child{sub.name, frame.dev, sub.ino, {}, 0, false};
            const std::string parentPath = m_Path;
            m_Path = PathOf(sub.name);
            CFolderFd childFd;
            if (const int err = Enter(cur.Fd(), sub.name, child, childFd)) {
                m_Path = parentPath;
                RemoveUnlisted(cur.Fd(), sub.name, err, frame);
                continue;
            }
            cur = std::move(childFd);
            frames.push_back(std::move(child));
            continue;
        }
        // This folder is done: back to its parent through "..", which must be
        // the folder we came from (it may have been moved meanwhile).
        if (frames.size() == 1) {
            cur.Close();
            if (frame.incomplete)
                return;
            if (::unlinkat(topParentFd, name.c_str(), AT_REMOVEDIR) == 0)
                ++m_Result.removedFolders;
            else
                Fail(errno, path);
            return;
        }
        const Frame& parent = frames[frames.size() - 2];
        int upFd;
        do
            upFd = ::openat(cur.Fd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (upFd < 0 && errno == EINTR);
        EntryStat seen;
        int err = upFd < 0 ? errno : StatFd(upFd, seen);
        if (!err && (seen.dev != parent.dev || seen.ino != parent.ino))
            err = ESTALE;
        if (err) {
            if (upFd >= 0)
                ::close(upFd);
            // Lost the way back: stop rather than remove anything else.
            Fail(err, m_Path);
            return;
        }
        cur = CFolderFd(upFd);
        const std::string childName = std::move(frame.name);
        const bool childIncomplete = frame.incomplete;
        frames.pop_back();
        m_Path.resize(m_Path.size() - childName.size() - 1);
        Frame& back = frames.back();
        if (childIncomplete) {
            back.incomplete = true;
        } else if (::unlinkat(cur.Fd(), childName.c_str(), AT_REMOVEDIR) == 0) {
            ++m_Result.removedFolders;
        } else {
            Fail(errno, PathOf(childName));
            back.incomplete = true;
        }
    }
}

} // namespace

CTreeDeleteResult RemoveEntryAt(int parentFd, const std::string& name, const std::string& path) {
    CTreeDeleteResult result;
    EntryStat top, parentStat;
    int err = name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ? EINVAL : 0;
    if (!err)
        err = StatxAt(parentFd, name.c_str(), 0, top);
    if (!err)
        err = StatFd(parentFd, parentStat);
    if (err) {
        result.error = err;
        result.failedPath = path;
        return result;
    }
    if (!S_ISDIR(top.mode)) {
        if (::unlinkat(parentFd, name.c_str(), 0) == 0) {
            ++result.removedFiles;
        } else if (errno != ENOENT) {
            result.error = errno;
            result.failedPath = path;
        }
        return result;
    }
    if (top.dev != parentStat.dev || top.mountRoot) {
        result.error = EXDEV;
        result.failedPath = path;
        return result;
    }
    CTreeRemover(result).Run(parentFd, path, name, top);
    return result;
}

CTreeDeleteResult RemoveTree(const std::string& pathIn) {
    CTreeDeleteResult result;
    std::string path = pathIn;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (path.empty() || path == "/" || name == "." || name == "..") {
        result.error = path.empty() ? ENOENT : EBUSY;
        result.failedPath = path;
        return result;
    }
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int parentFd = OpenLongPath(parent, O_PATH | O_DIRECTORY);
    if (parentFd < 0) {
        result.error = -parentFd;
        result.failedPath = path;
        return result;
    }
    CFolderFd parentHolder(parentFd);
    EntryStat top, parentStat;
    int err = StatxAt(parentFd, name.c_str(), 0, top);
    if (!err)
        err = StatFd(parentFd, parentStat);
    if (err) {
        result.error = err;
        result.failedPath = path;
        return result;
    }
    if (!S_ISDIR(top.mode)) {
        // The folder path names a link (to a folder or not): the link goes, the
        // folder it leads to stays. Anything else is not a folder to delete.
        if (S_ISLNK(top.mode) && ::unlinkat(parentFd, name.c_str(), 0) == 0) {
            ++result.removedFiles;
            return result;
        }
        result.error = S_ISLNK(top.mode) ? errno : ENOTDIR;
        result.failedPath = path;
        return result;
    }
    if (top.dev != parentStat.dev || top.mountRoot) {
        result.error = EXDEV;
        result.failedPath = path;
        return result;
    }
    CTreeRemover(result).Run(parentFd, path, name, top);
    return result;
}

} // namespace platform
