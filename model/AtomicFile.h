#pragma once
// A file written beside its target under a temporary name and renamed onto it
// only when complete, so that readers see the old file or the new one whole,
// never a part. A temporary file that is not committed is removed.
//
// The temporary name starts with "." and ends with ".tmp", so that no search
// for result or comparison files ("*.dat", "*.cmp") ever lists it.
#include <string>

namespace model {

class CAtomicFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile(); // removes the temporary file unless committed
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file in folder (bytes, no trailing "/" needed);
    // 0 or an errno value. mode is the mode before the umask.
    int Create(const std::string& folder, unsigned mode = 0666);
    int Fd() const { return m_Fd; }
    const std::string& TempPath() const { return m_TempPath; }

    // Flushes the data to the disk and renames the file onto target, which it
    // replaces. 0 or an errno value (the temporary file is then still there
    // and the destructor removes it).
    int CommitReplace(const std::string& target);
    // The same, but never over an existing file: EEXIST when target exists
    // (the temporary file stays, so that the caller can try another name).
    int CommitNoReplace(const std::string& target);

private:
    int Sync();
    void SyncFolder() const;

    int m_Fd = -1;
    bool m_Synced = false;
    std::string m_Folder;
    std::string m_TempPath;
};

} // namespace model
