#pragma once
// A file written beside its target under a temporary name and renamed onto it
// only when complete, so that readers see the old file or the new one whole,
// never a part. A temporary file that is not committed is removed. Every file
// the program writes in place goes through it: settings, result files,
// exports.
//
// The temporary name is ".velmorak-<pid>-<n>-<hex>.tmp": the "." and ".tmp"
// keep it out of every search for result or comparison files ("*.dat",
// "*.cmp"), and the process id lets a later writer in the same folder tell the
// leftovers of a process that was killed from the work of one still running.
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace model {

class CAtomicFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile(); // removes the temporary file unless committed
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file in folder (bytes, no trailing "/" needed),
    // after removing what killed writers left there (RemoveStaleTemporaries).
    // 0 or an errno value. mode is the mode before the umask.
    int Create(const std::string& folder, unsigned mode = 0666);
    // The open file, from Create to the destructor (also after a commit).
    int Fd() const { return m_Fd; }
    // The temporary path; empty while committed.
    const std::string& TempPath() const { return m_TempPath; }

    // Appends all size bytes; 0 or an errno value (EFBIG, ENOSPC, ...).
    int Write(const void* data, size_t size);

    // Flushes the data to the disk and renames the file onto target, which it
    // replaces. 0 or an errno value (the temporary file is then still there
    // and the destructor removes it).
    int CommitReplace(const std::string& target);
    // The same, but never over an existing name: EEXIST when target exists
    // (the temporary file stays, so that the caller can try another name).
    int CommitNoReplace(const std::string& target);
    // Takes a committed file back under a new temporary name, for a group of
    // files that must take their names together (CommitAtFreeSecond). Refused
    // (EBUSY, the name left as found) when the name no longer holds this file.
    int Revoke();

private:
    int Sync();
    std::string NewTempPath() const;
    void SyncFolder() const;
    void Committed(const std::string& target);

    int m_Fd = -1;
    bool m_Synced = false;
    dev_t m_Dev = 0;
    ino_t m_Ino = 0;
    std::string m_Folder;
    std::string m_TempPath;
    std::string m_Target; // set while committed
};

// Renames from to to unless something stands at to already (EEXIST); also on
// file systems that cannot rename without replacing. 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to);

// A temporary file of another process is left behind when that process was
// killed while it wrote; it would stay for ever. Removes those in folder that
// are certainly such leftovers: named as this class names them, a regular file
// owned by this user, its process gone (kill gives ESRCH), and not written to
// for an hour (a process of another pid namespace or another host that shares
// the folder may still be at work). Returns the number removed.
int RemoveStaleTemporaries(const std::string& folder);

// The local time of unixTime as result files and the unattended run's exports
// are named: "%Y%m%d%H%M%S"; empty when the time has no such form.
QString TimeStamp(int64_t unixTime);

// The paths that files take for one time stamp, one per file, in their order.
using StampTargets = std::function<std::vector<std::string>(const QString& stamp)>;

// Commits files (complete, none committed yet) under targets(stamp), for the
// stamp of unixTime or of the first later second under which none of those
// names is taken, so that files of one stamp are never another writer's and a
// file is never replaced. A null entry stands for a file that could not be
// written: nothing is committed for it, but its name must be free as well.
// Returns the stamp, or "" with the errno value in *error.
QString CommitAtFreeSecond(const std::vector<CAtomicFile*>& files, int64_t unixTime,
                           const StampTargets& targets, int* error = nullptr);

// What a stored-file writer puts into an open file: true when all was written.
using FileWriter = std::function<bool(int fd)>;

// A new file in folder (made when missing) named TimeStamp(unixTime) plus
// extension (".dat", ".cmp"), or the first later second that is free, never
// over another file. Returns the stamp, "" when it could not be written.
QString WriteFileAtFreeSecond(const QString& folder, const char* extension, int64_t unixTime,
                              const FileWriter& write);
// path written whole through a temporary file beside it and renamed over it;
// a file it replaces keeps its permissions. False leaves the old file as it was.
bool WriteFileInPlace(const QString& path, const FileWriter& write);
// The same for a file that could not be read whole, whose contents must not be
// lost: what stands at path (no folder) is first renamed to path + "." +
// TimeStamp of the first free second from now, which keptAs receives (empty
// when nothing stood there). The new file gets the default permissions. False
// leaves the old file under its name.
bool WriteFileInPlaceKeepingOld(const QString& path, const FileWriter& write, QString* keptAs);

} // namespace model
