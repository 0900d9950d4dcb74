// A big tree is saved by several threads in pieces: the bytes are those one
// thread writes, whatever the number of threads, the size of the pieces and
// the shape of the tree (a folder holding more files than a piece, a big
// folder of empty folders, a deep chain, many small folders), and a write
// that fails, at once or half way, fails the save without leaving a thread
// behind.
#include "ResultFixtures.h"

#include "model/ArchiveWriter.h"
#include "model/ResultFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

std::string Saved(const CItemRoot& root, unsigned threads, uint64_t pieceNodes) {
    model::CArchiveWriter archive;
    EXPECT_TRUE(model::SaveFolder(archive, *root.m_RootFolder, threads, pieceNodes));
    return std::string(archive.Data());
}

std::unique_ptr<CItemRoot> MixedTree() {
    std::unique_ptr<CItemRoot> root(fixtures::MakeTree(6, 4, 12)); // 1,555 folders, 18,660 files
    CItemFolder* top = root->m_RootFolder;
    // A folder with more files than a piece holds.
    auto* wide = new CItemFolder(0, top->GetFullPathBytes() + "/wide", root.get(), 1, nullptr, top);
    for (int i = 0; i < 30000; ++i)
        new CItemFile(0, fixtures::Entry("w" + std::to_string(i), uint64_t(i), 1'400'000'000 + i), wide, 4096,
                      1, 0);
    // A folder without files whose subfolders, each tiny, join into runs.
    auto* many = new CItemFolder(0, top->GetFullPathBytes() + "/many", root.get(), 1, nullptr, top);
    for (int i = 0; i < 3000; ++i)
        new CItemFolder(0, many->GetFullPathBytes() + "/e" + std::to_string(i), root.get(), 2, nullptr, many);
    // A deep chain.
    CItemFolder* deep = top;
    for (int level = 1; level <= 500; ++level)
        deep = new CItemFolder(0, deep->GetFullPathBytes() + "/d", root.get(), level, nullptr, deep);
    new CItemFile(0, fixtures::Entry("leaf", 7, 1'400'000'000), deep, 4096, 1, 0);
    return root;
}

} // namespace

TEST(ResultFileParallelSave, SameBytesAsOneThread) {
    const std::unique_ptr<CItemRoot> root = MixedTree();
    const std::string serial = Saved(*root, 1, 0);
    ASSERT_GT(serial.size(), 1'000'000u);
    for (unsigned threads : {2u, 3u, 8u, 16u}) {
        // A few records a piece, pieces smaller than the wide folder, pieces
        // larger than most subtrees, and what suits the tree.
        for (uint64_t pieceNodes : {7u, 100u, 4096u, 0u}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, pieces of " << pieceNodes);
            EXPECT_TRUE(Saved(*root, threads, pieceNodes) == serial);
        }
    }
    EXPECT_TRUE(Saved(*root, 0, 100) == serial) << "one thread per core";
}

TEST(ResultFileParallelSave, AFailedWriteFailsTheSave) {
    const std::unique_ptr<CItemRoot> root = MixedTree();
    // At the first write.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        model::CArchiveWriter archive(full, 4096);
        EXPECT_FALSE(model::SaveFolder(archive, *root->m_RootFolder, 8, 100));
        EXPECT_TRUE(archive.Failed());
        ::close(full);
    }
    // Half way, while the threads have pieces in hand and wait for room.
    TempDir tmp;
    const std::string path = tmp / "cut.dat";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    {
        const FileSizeLimit limit(200'000);
        model::CArchiveWriter archive(fd, 4096);
        EXPECT_FALSE(model::SaveFolder(archive, *root->m_RootFolder, 8, 100));
        EXPECT_TRUE(archive.Failed());
    }
    ::close(fd);
}
