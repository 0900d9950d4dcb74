#pragma once
// Helpers of the scan tests: run an entry over a real folder with given
// options, find nodes, and check that every folder's totals are the sums of
// what lies below it.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "scan/AnalyContext.h"
#include "scan/AnalyzeThreadProc.h"
#include "scan/ScanFilter.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace scantest {

struct Options {
    int limit = 0;
    int summary = 0;
    int noJunkPoint = 0;
    int noEmptyFolder = 0;
    QStringList exclude; // the settings' form: "1" or "0", then the folder
};

struct Scanned {
    std::unique_ptr<CItemRoot> root;
    int unlisted = 0;
    const CItemFolder* top() const { return root->m_RootFolder; }
};

inline void Apply(CAnalyContext& context, const std::string& path, const Options& options) {
    context.m_AnalyCount = options.limit;
    context.m_AnalySum = options.summary;
    context.m_NoJunkPoint = options.noJunkPoint;
    context.m_NoEmptyFolder = options.noEmptyFolder;
    context.m_ClusterSize = 4096;
    context.m_Exclude.Build(options.exclude, platform::NameToQString(path));
}

// A new analysis of path with entry.
inline Scanned Scan(const std::string& path, const Options& options = {},
                    ScanThreadProc entry = AnalyzeThreadProc) {
    Scanned result;
    result.root = std::make_unique<CItemRoot>(path);
    CAnalyContext context(platform::NameToQString(path));
    Apply(context, path, options);
    context.m_Root = result.root.get();
    context.m_StartFolder = result.root->m_RootFolder;
    EXPECT_EQ(entry(&context), 0u);
    result.unlisted = context.m_UnlistedFolders.load();
    return result;
}

// The total of a count pass of path with entry.
inline int Count(const std::string& path, const Options& options = {},
                 ScanThreadProc entry = CountFilesThreadProc, int* unlisted = nullptr) {
    CItemRoot root(path);
    CAnalyContext context(platform::NameToQString(path));
    Apply(context, path, options);
    context.m_Root = &root;
    context.m_StartFolder = root.m_RootFolder;
    EXPECT_EQ(entry(&context), 0u);
    if (unlisted)
        *unlisted = context.m_UnlistedFolders.load();
    return context.m_TotalFiles.load();
}

// Runs fn on a thread that has given up the capabilities that let root read
// any folder, so that a folder without permissions cannot be opened even when
// the tests run as root (threads a parallel walk already had keep theirs).
// False when the thread could not drop them.
template <class Fn> bool RunWithoutDacOverride(Fn fn) {
    bool dropped = false;
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) != 0)
            return;
        for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            data[bit / 32].effective &= ~(1u << (bit % 32));
        }
        // Capabilities are per thread: only this one loses them.
        if (syscall(SYS_capset, &header, data) != 0)
            return;
        dropped = true;
        fn();
    });
    worker.join();
    return dropped;
}

// The subfolder at relative ("a/b"), or null.
inline const CItemFolder* Folder(const CItemFolder* from, const std::string& relative) {
    size_t pos = 0;
    while (from && pos < relative.size()) {
        size_t end = relative.find('/', pos);
        if (end == std::string::npos)
            end = relative.size();
        const std::string_view name(relative.data() + pos, end - pos);
        const CItemFolder* next = nullptr;
        for (const CItemFolder* f : from->m_Folders)
            if (f->GetNameBytes() == name)
                next = f;
        from = next;
        pos = end + 1;
    }
    return from;
}

inline const CItemFile* File(const CItemFolder* from, const std::string& relative) {
    const size_t slash = relative.rfind('/');
    const CItemFolder* folder = slash == std::string::npos ? from : Folder(from, relative.substr(0, slash));
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    if (!folder)
        return nullptr;
    for (const CItemFile* f : folder->m_Files)
        if (f->GetNameBytes() == name)
            return f;
    return nullptr;
}

inline std::vector<std::string> FileNames(const CItemFolder* folder) {
    std::vector<std::string> names;
    for (const CItemFile* f : folder->m_Files)
        names.emplace_back(f->GetNameBytes());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> FolderNames(const CItemFolder* folder) {
    std::vector<std::string> names;
    for (const CItemFolder* f : folder->m_Folders)
        names.emplace_back(f->GetNameBytes());
    std::sort(names.begin(), names.end());
    return names;
}

// Every folder's totals equal the sums of its files and subfolders (without
// recursion: deep trees are checked too). A folder at summaryLevel (> 0)
// holds the totals of a subtree the summary dropped, so it is not checked
// against its (absent) children. Returns the number of folders checked.
inline size_t ExpectConsistentTotals(const CItemFolder* top, int summaryLevel = 0) {
    size_t checked = 0;
    std::vector<const CItemFolder*> pending{top};
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        ++checked;
        if (summaryLevel > 0 && f->GetLevel() >= summaryLevel) {
            EXPECT_TRUE(f->m_Folders.empty() && f->m_Files.empty()) << f->GetFullPathBytes();
            continue;
        }
        uint64_t size = 0, disk = 0;
        uint32_t files = 0;
        int32_t folders = 0;
        for (const CItemFile* file : f->m_Files) {
            size += file->m_Size;
            disk += file->m_DiskSize;
            ++files;
            EXPECT_EQ(file->m_Parent, f);
        }
        for (const CItemFolder* sub : f->m_Folders) {
            size += sub->m_Size;
            disk += sub->m_DiskSize;
            files += sub->m_FileCount;
            folders += sub->m_FolderCount + 1;
            EXPECT_EQ(sub->m_Parent, f);
            EXPECT_EQ(sub->GetLevel(), f->GetLevel() + 1) << sub->GetFullPathBytes();
            pending.push_back(sub);
        }
        EXPECT_EQ(f->m_Size.load(), size) << f->GetFullPathBytes();
        EXPECT_EQ(f->m_DiskSize.load(), disk) << f->GetFullPathBytes();
        EXPECT_EQ(f->m_FileCount.load(), files) << f->GetFullPathBytes();
        EXPECT_EQ(f->m_FolderCount.load(), folders) << f->GetFullPathBytes();
    }
    return checked;
}

// Sets a file's last-write time to a local civil time.
inline void SetLastWrite(const std::string& path, const COleDateTime& local) {
    int64_t seconds = 0;
    ASSERT_TRUE(local.ToUnixTime(seconds));
    struct timespec times[2];
    times[0].tv_sec = seconds;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace scantest
