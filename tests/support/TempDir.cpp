/*
 * Gives each object a fresh folder under TMPDIR, or /tmp when that is unset or empty, and removes
 * the whole tree in the destructor. Folders, files and links are made below it, missing parents
 * first. A failed creation is a non-fatal gtest failure, so the test goes on.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns 0 even when a removal fails, since any other value would end the nftw walk and leave the
// rest.
int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
    if (type == FTW_DP || type == FTW_D)
        return rmdir(path) == 0 ? 0 : 0;
    return unlink(path) == 0 ? 0 : 0;
}

int MakeWritable(const char* path, const struct stat* st, int type, struct FTW*) {
    // FTW_DNR is a folder that could not be read; with its bits back, the second walk can enter
    // it.
    if (type == FTW_D || type == FTW_DNR)
        chmod(path, (st->st_mode & 07777) | S_IRWXU);
    return 0;
}

// Makes each prefix that ends before a slash: /t/a/b gives /t and /t/a, not b. Errors are ignored,
// as existing folders fail too.
void MakeParents(const std::string& path) {
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
        ::mkdir(path.substr(0, pos).c_str(), 0755);
}

} // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/velmorak-test-XXXXXX";
    char* made = mkdtemp(templ.data());
    if (!made)
        ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
    m_Path = templ;
}

TempDir::~TempDir() {
    if (m_Path.empty())
        return;
    // Walk twice: first give back write and search bits a test may have taken
    // away, then remove depth-first without following links.
    nftw(m_Path.c_str(), MakeWritable, 64, FTW_PHYS);
    nftw(m_Path.c_str(), RemoveEntry, 64, FTW_PHYS | FTW_DEPTH);
}

void TempDir::mkdir(const std::string& relative) const {
    std::string full = *this / relative;
    // The added slash makes the last component count as a parent.
    MakeParents(full + "/");
    struct stat st;
    if (::stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        ADD_FAILURE() << "mkdir failed: " << full;
}

void TempDir::write(const std::string& relative, const std::string& content) const {
    std::string full = *this / relative;
    MakeParents(full);
    int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ADD_FAILURE() << "open failed: " << full << ": " << std::strerror(errno);
        return;
    }
    if (!content.empty() && ::write(fd, content.data(), content.size()) != ssize_t(content.size()))
        ADD_FAILURE() << "write failed: " << full;
    ::close(fd);
}

void TempDir::symlink(const std::string& target, const std::string& relative) const {
    std::string full = *this / relative;
    MakeParents(full);
    if (::symlink(target.c_str(), full.c_str()) != 0)
        ADD_FAILURE() << "symlink failed: " << full << ": " << std::strerror(errno);
}
