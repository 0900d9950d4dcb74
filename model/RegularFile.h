#pragma once
// Opening a stored file (a result file, the settings file) for reading only
// when it is a regular file: a FIFO or a device that carries the name must
// neither hang the caller in open() nor be acted on by being opened.
#include <string>

namespace model {

// What stands at a path that is no regular file, as OpenRegularFile tells it.
constexpr int kNotRegularFile = -1;

// The descriptor (read only, close-on-exec), or -1 with error set: an errno
// value (ENOENT: nothing there, also for a dangling link; EISDIR: a folder), or
// kNotRegularFile for a FIFO, socket or device. Links are followed.
int OpenRegularFile(const std::string& path, int& error);

} // namespace model
