#pragma once
// Opening a stored file (a result file, the settings file) for reading only
// when it is a regular file: a FIFO or a device that carries the name must
// neither hang the caller in open() nor be acted on by being opened.
#include <cerrno>
#include <string>

namespace model {

// What stands at a path that is no regular file, as OpenRegularFile tells it.
constexpr int kNotRegularFile = -1;

// The descriptor (read only, close-on-exec), or -1 with error set: an errno
// value (ENOENT: nothing there, also for a dangling link; EISDIR: a folder), or
// kNotRegularFile for a FIFO, socket or device. Links are followed.
int OpenRegularFile(const std::string& path, int& error);

// What reading a stored file whole came to. A file the program rewrites (the
// settings file, favorite.dat) is replaced freely only after Read or where it
// is Missing: one that is there but was not read whole may hold what this run
// never saw.
enum class StoredFileStatus {
    Read,    // read whole
    Missing, // nothing there (also a dangling link)
    Failed,  // there is something, but it could not be read whole
};
// The status that an error of OpenRegularFile stands for.
inline StoredFileStatus StatusOfOpenError(int error) {
    return error == ENOENT ? StoredFileStatus::Missing : StoredFileStatus::Failed;
}

} // namespace model
