// Folders and files that vanish while a walk runs, between the listing that
// found them and their own statx or open: the serial and the parallel walk
// leave them out as gone (not as folders they failed to list), and the
// tree's totals stay the sums of its nodes. Also run under ThreadSanitizer.
#include "ScanTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using namespace scantest;

namespace {

// The names in folder path in listing order (the order the walk meets them).
std::vector<std::string> ListingOrder(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return names;
    while (const dirent* e = readdir(dir))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
            names.emplace_back(e->d_name);
    closedir(dir);
    return names;
}

// Runs fn on a thread of its own as soon as folder path is opened (for its
// listing), or after ten seconds without that.
class OnOpen {
public:
    template <class Fn> OnOpen(const std::string& path, Fn fn) {
        m_Fd = inotify_init1(IN_CLOEXEC);
        EXPECT_GE(m_Fd, 0);
        EXPECT_GE(inotify_add_watch(m_Fd, path.c_str(), IN_OPEN), 0) << path;
        m_Thread = std::thread([this, fn] {
            pollfd p{m_Fd, POLLIN, 0};
            (void)poll(&p, 1, 10000);
            fn();
        });
    }
    ~OnOpen() {
        m_Thread.join();
        close(m_Fd);
    }
    OnOpen(const OnOpen&) = delete;
    OnOpen& operator=(const OnOpen&) = delete;

private:
    int m_Fd = -1;
    std::thread m_Thread;
};

constexpr int kFolders = 1500;
constexpr int kFiles = 3000;

std::string FileName(int i) {
    return "a-file-with-a-rather-long-name-" +
           std::to_string(i); // a folder big enough to be statted in chunks
}

} // namespace

TEST(Vanishing, FoldersAndFilesGoneDuringTheWalk) {
    TempDir t;
    for (int i = 0; i < kFolders; ++i)
        for (int k = 0; k < 3; ++k)
            t.write("in/d" + std::to_string(i) + "/" + std::to_string(k), "abc");
    for (int i = 0; i < kFiles; ++i)
        t.write("in/files/" + FileName(i), "12345");
    t.mkdir("away");
    int missingFolders = 0;
    struct Walk {
        const char* name;
        ScanThreadProc entry;
    };
    for (const Walk& w : {Walk{"serial", AnalyzeThreadProc}, Walk{"parallel", AnalyzeParallelThreadProc}})
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(testing::Message() << w.name << " run " << run);
            std::vector<std::string> folders = ListingOrder(t / "in");
            std::vector<std::string> files = ListingOrder(t / "in/files");
            folders.erase(std::remove(folders.begin(), folders.end(), "files"), folders.end());
            Scanned s;
            {
                // From the end of the listing, so that the walk has listed
                // most of them before they go, and meets them gone later.
                OnOpen renamer(t / "in", [&] {
                    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
                        std::filesystem::rename(t / ("in/" + *it), t / ("away/" + *it));
                });
                OnOpen deleter(t / "in/files", [&] {
                    for (auto it = files.rbegin(); it != files.rend(); ++it)
                        unlink((t / ("in/files/" + *it)).c_str());
                });
                s = Scan(t / "in", {}, w.entry);
            }
            EXPECT_EQ(s.unlisted, 0);
            ExpectConsistentTotals(s.top());
            // A folder is in the tree whole (it was opened before it went) or not at all.
            int present = 0, partial = 0;
            for (const CItemFolder* f : s.top()->m_Folders) {
                if (f->GetNameBytes() == "files")
                    continue;
                ++present;
                partial += f->m_Files.size() != 3;
            }
            EXPECT_EQ(partial, 0);
            missingFolders += kFolders - present;
            EXPECT_EQ(s.top()->m_FolderCount.load(), present + 1);
            // Back for the next run.
            for (const std::string& name : folders)
                std::filesystem::rename(t / ("away/" + name), t / ("in/" + name));
            for (int i = 0; i < kFiles; ++i)
                t.write("in/files/" + FileName(i), "12345");
        }
    EXPECT_GT(missingFolders, 0) << "nothing vanished while the walks ran";
}
