#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace model {

namespace {

int KindError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : kNotRegularFile;
}

} // namespace

int OpenRegularFile(const std::string& path, int& error) {
    error = 0;
    // A look first, so that a device is never opened; then the same test on
    // what was opened, in case the name changed in between. O_NONBLOCK keeps
    // open() of a FIFO from waiting for a writer; on a regular file it does
    // nothing.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = KindError(st.st_mode);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = KindError(st.st_mode);
    if (error) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace model
