// A big tree is saved by several threads: the bytes are those one thread
// writes, whatever the number of threads and the shape of the tree (a folder
// holding more files than a piece, a deep chain, many small folders), and a
// failed write fails the save.
#include "ResultFixtures.h"

#include "model/ArchiveWriter.h"
#include "model/ResultFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

std::string Saved(const CItemRoot& root, unsigned threads) {
    model::CArchiveWriter archive;
    EXPECT_TRUE(model::SaveFolder(archive, *root.m_RootFolder, threads));
    return std::string(archive.Data());
}

} // namespace

TEST(ResultFileParallelSave, SameBytesAsOneThread) {
    std::unique_ptr<CItemRoot> root(fixtures::MakeTree(6, 4, 12)); // 1,555 folders, 18,660 files
    CItemFolder* top = root->m_RootFolder;
    // A folder with more files than any piece holds, then a deep chain.
    auto* wide = new CItemFolder(0, top->GetFullPathBytes() + "/wide", root.get(), 1, nullptr, top);
    for (int i = 0; i < 30000; ++i)
        new CItemFile(0, fixtures::Entry("w" + std::to_string(i), uint64_t(i), 1'400'000'000 + i), wide, 4096,
                      1, 0);
    CItemFolder* deep = top;
    for (int level = 1; level <= 500; ++level)
        deep = new CItemFolder(0, deep->GetFullPathBytes() + "/d", root.get(), level, nullptr, deep);
    new CItemFile(0, fixtures::Entry("leaf", 7, 1'400'000'000), deep, 4096, 1, 0);

    const std::string serial = Saved(*root, 1);
    ASSERT_GT(serial.size(), 1'000'000u);
    for (unsigned threads : {2u, 3u, 8u, 16u}) {
        SCOPED_TRACE(threads);
        EXPECT_TRUE(Saved(*root, threads) == serial);
    }
    EXPECT_TRUE(Saved(*root, 0) == serial) << "one thread per core";
}

TEST(ResultFileParallelSave, AFailedWriteFailsTheSave) {
    std::unique_ptr<CItemRoot> root(fixtures::MakeTree(6, 4, 12));
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full to fail the writes";
    model::CArchiveWriter archive(fd, 4096);
    EXPECT_FALSE(model::SaveFolder(archive, *root->m_RootFolder, 8));
    EXPECT_TRUE(archive.Failed());
    ::close(fd);
}
