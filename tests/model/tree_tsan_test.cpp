// Workers adding below the same ancestors with the lock flag set, and the error
// log written from many threads: no update and no line may be lost.
#include "model/ErrorLog.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <thread>
#include <vector>

// Eight threads build one tree, then eight threads write one log, and exact totals are checked
// once every thread has been joined. In the first test the workers hang folders and files below
// one shared folder, so its lists and the totals of the root are updated from all sides at once.
// In the second they call WriteErrorLog together on the file named by g_LogPath. The checks take
// no lock, so they must stay after the joins.
TEST(TreeConcurrency, ParallelAddsKeepEveryTotal) {
    CItemRoot root("/r");
    auto* shared = new CItemFolder(0, "shared", &root, 1, nullptr, root.m_RootFolder);
    constexpr int kThreads = 8, kFoldersEach = 50, kFilesEach = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            platform::CFindData fd;
            fd.size = 1000;
            for (int i = 0; i < kFoldersEach; ++i) {
                auto* f = new CItemFolder(1, "w" + std::to_string(t) + "_" + std::to_string(i), &root, 2,
                                          nullptr, shared);
                for (int k = 0; k < kFilesEach; ++k) {
                    fd.name = "f" + std::to_string(k);
                    // The pointer is not kept: constructing the file is what adds it to the parent
                    // passed as third argument.
                    new CItemFile(1, fd, f, 4096, 1, 0);
                    new CItemFile(1, fd, shared, 4096, 1, 0); // many workers append to one folder
                }
            }
        });
    }
    for (auto& w : workers)
        w.join();
    // 2 x 8 x 50 x 40 = 32000 files, so the root must show 32,000,000 bytes, and 401 folders with
    // shared itself.
    const uint32_t files = 2u * kThreads * kFoldersEach * kFilesEach;
    EXPECT_EQ(root.m_RootFolder->m_FileCount, files);
    EXPECT_EQ(root.m_RootFolder->m_Size, uint64_t(files) * 1000);
    EXPECT_EQ(root.m_RootFolder->m_DiskSize, uint64_t(files) * 4096);
    EXPECT_EQ(root.m_RootFolder->m_FolderCount, 1 + kThreads * kFoldersEach);
    EXPECT_EQ(shared->m_Folders.size(), size_t(kThreads * kFoldersEach));
    EXPECT_EQ(shared->m_Files.size(), size_t(kThreads * kFoldersEach * kFilesEach));
}

TEST(TreeConcurrency, NoLogLineIsLost) {
    TempDir dir;
    g_LogPath = QString::fromStdString(dir / "Velmorak.log");
    g_LogEnabled = 1;
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                WriteErrorLog(QStringLiteral("thread %1 line %2").arg(t).arg(i), QStringLiteral("/p"), 361,
                              5);
        });
    for (auto& w : workers)
        w.join();
    g_LogEnabled = 0;
    QFile f(g_LogPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Each line ends in '\n', so the split leaves one empty piece at the end: 1601 for 1600 lines.
    ASSERT_EQ(lines.size(), kThreads * kLines + 1);
    for (int i = 0; i < kThreads * kLines; ++i)
        EXPECT_TRUE(lines[i].endsWith("(/p)[globalhelper,361]\r")) << lines[i].constData();
    g_LogPath.clear();
}
