// A tree 10,000 levels deep walks completely, without recursion and with a
// bounded number of open descriptors; descriptors given back on the way down
// are found again on the way up.
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scantest;

namespace {

constexpr int kDepth = 10000;

void WriteAt(int dirFd, const char* name, const std::string& content) {
    const int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
    close(fd);
}

// t/d/d/.../d, kDepth folders; a file every 1000 levels; at a few depths a
// sibling folder "s" with a file, so that a deep folder is entered again after
// one of its subfolders is done. Paths this long exist only relative to
// descriptors, so everything is made with the *at calls.
void MakeDeepTree(const TempDir& t, int& files, int& folders) {
    files = folders = 0;
    int fd = open(t.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 1; level <= kDepth; ++level) {
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0) << "level " << level << ": " << std::strerror(errno);
        const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(next, 0);
        close(fd);
        fd = next;
        ++folders;
        if (level % 1000 == 0) {
            WriteAt(fd, "f", std::string(size_t(level / 1000), 'x'));
            ++files;
        }
        if (level == 30 || level == 700 || level == 4321) {
            ASSERT_EQ(mkdirat(fd, "s", 0755), 0);
            const int s = openat(fd, "s", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            WriteAt(s, "g", "gg");
            close(s);
            ++folders;
            ++files;
        }
    }
    close(fd);
}

// Moves the chain up in pieces of 1000 levels, so that the temporary folder's
// remover, which works with paths, can reach everything.
void CutDeepTree(const TempDir& t) {
    int top = open(t.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string piece = "d";
    for (int n = 0;; ++n) {
        int fd = openat(top, piece.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; fd >= 0 && i < 1000; ++i) {
            const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0)
                break;
            close(fd);
            fd = next;
        }
        if (fd < 0)
            break;
        piece = "piece" + std::to_string(n);
        const bool moved = renameat(fd, "d", top, piece.c_str()) == 0;
        close(fd);
        if (!moved)
            break;
    }
    close(top);
}

} // namespace

TEST(DeepTree, TenThousandLevels) {
    TempDir t;
    int files = 0, folders = 0;
    MakeDeepTree(t, files, folders);
    {
        // Far below one descriptor per level: the walk must give them back.
        FdLimit limit(200);
        ASSERT_TRUE(limit.Set());
        const Scanned s = Scan(t.path());
        EXPECT_EQ(s.unlisted, 0);
        EXPECT_EQ(s.top()->m_FolderCount.load(), folders);
        EXPECT_EQ(int(s.top()->m_FileCount.load()), files);
        // The siblings below deep folders were reached.
        const CItemFolder* f = s.top();
        int level = 0;
        int siblings = 0;
        while (f) {
            const CItemFolder* next = nullptr;
            for (const CItemFolder* sub : f->m_Folders) {
                if (sub->GetNameBytes() == "d")
                    next = sub;
                else if (sub->GetNameBytes() == "s" && sub->m_FileCount == 1)
                    ++siblings;
            }
            f = next;
            if (f)
                ++level;
        }
        EXPECT_EQ(level, kDepth);
        EXPECT_EQ(siblings, 3);
        EXPECT_EQ(ExpectConsistentTotals(s.top()), size_t(folders) + 1);

        int unlisted = -1;
        EXPECT_EQ(Count(t.path(), {}, CountFilesThreadProc, &unlisted), files);
        EXPECT_EQ(unlisted, 0);
        // With a limit the walk stops at it.
        const Scanned limited = Scan(t.path(), {5000, 1, 0, 0, {}});
        EXPECT_EQ(limited.top()->m_FolderCount.load(), folders);
        EXPECT_EQ(int(limited.top()->m_FileCount.load()), files);

        // The parallel walk: its tasks do not nest, so the depth costs no
        // stack, and it keeps within the same descriptors.
        const Scanned p = Scan(t.path(), {}, AnalyzeParallelThreadProc);
        EXPECT_EQ(p.unlisted, 0);
        EXPECT_EQ(p.top()->m_FolderCount.load(), folders);
        EXPECT_EQ(int(p.top()->m_FileCount.load()), files);
        EXPECT_EQ(ExpectConsistentTotals(p.top()), size_t(folders) + 1);
        EXPECT_EQ(Count(t.path(), {}, CountFilesParallelThreadProc, &unlisted), files);
        EXPECT_EQ(unlisted, 0);
    }
    CutDeepTree(t);
}

// The deepest level a folder node holds bounds every walk: a folder there is
// created but not listed, and counted as left out. Reached cheaply by a
// re-analysis, which continues the levels of the folder it starts at.
TEST(DeepTree, DeepestLevelIsNotListed) {
    TempDir t;
    std::string chain = "top";
    for (int d = 0; d < 8; ++d) {
        chain += "/d";
        t.write(chain + "/f", "x");
    }
    for (ScanThreadProc entry : {ReanalyzeThreadProc, ReanalyzeParallelThreadProc}) {
        const Scanned s = Scan(t.path());
        CItemFolder* top = const_cast<CItemFolder*>(Folder(s.top(), "top"));
        ASSERT_NE(top, nullptr);
        CItemFolder* start = EmptyFolderForReanalysis(top);
        start->m_Flags = (start->m_Flags & ~FOLDERFLAG_LEVEL_MASK) | (FOLDERFLAG_LEVEL_MASK - 3);
        CAnalyContext context(start->GetFullPath());
        context.m_Root = s.root.get();
        context.m_StartFolder = start;
        context.m_Reanalyze = 1;
        entry(&context);
        EXPECT_EQ(context.m_UnlistedFolders.load(), 1);
        const CItemFolder* deepest = Folder(start, "d/d/d");
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(deepest->GetLevel(), FOLDERFLAG_LEVEL_MASK);
        EXPECT_TRUE(deepest->m_Files.empty() && deepest->m_Folders.empty());
        EXPECT_EQ(start->m_FileCount.load(), 2u); // in the two listed levels below it
        EXPECT_EQ(start->m_FolderCount.load(), 3);
        ExpectConsistentTotals(start);
    }
}

// A folder reached again by its name is checked against what the listing saw.
TEST(DeepTree, FolderReplacedSinceItWasListed) {
    TempDir t;
    t.mkdir("a");
    t.mkdir("b");
    platform::CDirectory top;
    ASSERT_EQ(top.Open(t.path()), 0);
    platform::CFindData a;
    ASSERT_EQ(platform::StatPath(t / "a", a), 0);
    platform::CFolderFd fd;
    EXPECT_EQ(fd.OpenAt(top.Fd(), "a", false, a.dev, a.ino), 0);
    EXPECT_TRUE(fd.IsOpen());
    ASSERT_EQ(rename((t / "b").c_str(), (t / "a").c_str()), 0);
    platform::CFolderFd again;
    EXPECT_EQ(again.OpenAt(top.Fd(), "a", false, a.dev, a.ino), ESTALE);
    EXPECT_FALSE(again.IsOpen());
}
