#pragma once
// Helpers of the tests that compare walks: fixture trees, and a node-by-node
// comparison of two analysis trees.
#include "ScanTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace scantest {

// A folder outside every test's own, shared by the tests of a process, for
// links whose target must lie outside the analysed folder (a walk does not
// enter a link into it): linked/in.txt (1200 bytes), linked/deeper/d.log (34).
// Made once, removed at exit; no test changes it.
inline const TempDir& OutsideFolder() {
    static const TempDir dir;
    static const bool made = [] {
        dir.write("linked/in.txt", std::string(1200, 'o'));
        dir.write("linked/deeper/d.log", std::string(34, 'd'));
        return true;
    }();
    (void)made;
    return dir;
}

// A tree with a bit of everything: levels, empty folders, a link to a folder
// outside it (entered) and one to a folder inside it (not entered), a link to
// a file, a dangling link, a cycle, a folder to exclude ("skip") and one
// whose name only begins like it ("skipper").
inline void MakeMixedTree(const TempDir& t) {
    t.write("top.txt", "1");
    t.write("a/one.log", std::string(2000, 'x'));
    t.write("a/b/two.txt", "22");
    t.write("a/b/c/three.doc", "333");
    t.write("a/b/c/d/four.txt", std::string(5000, 'y'));
    t.mkdir("empty/deeper");
    t.write("skip/hidden.txt", "x");
    t.write("skipper/shown.txt", "x");
    t.symlink(t / "a/b", "link");
    t.symlink(OutsideFolder() / "linked", "outlink");
    t.symlink(t / "top.txt", "filelink");
    t.symlink(t / "nowhere", "dangling");
    t.symlink("..", "a/up");
}

// MakeMixedTree plus awkward names and enough sibling folders that a
// parallel walk really spreads over threads: wide/0..11/0..3 with a few files
// each, some folders without files.
inline void MakeComparisonTree(const TempDir& t) {
    MakeMixedTree(t);
    t.write("名前/日本語.txt", "abc");
    t.write("emoji 😀/\"quoted\", comma.log", std::string(300, 'z'));
    t.write("bad\xff\xfe/f\x80.txt", "12");
    t.write("new\nline/x.txt", "q");
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 4; ++j) {
            const std::string folder = "wide/" + std::to_string(i) + "/" + std::to_string(j);
            if ((i + j) % 5 == 0) {
                t.mkdir(folder + "/nothing");
                continue;
            }
            for (int k = 0; k <= (i * j) % 4; ++k)
                t.write(folder + "/f" + std::to_string(k) + (k % 2 ? ".txt" : ".bin"),
                        std::string(size_t(100 * i + 10 * j + k), 'w'));
        }
    }
}

// Lowers the soft limit of open descriptors while it lives.
class FdLimit {
public:
    explicit FdLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &m_Old);
        struct rlimit lower = m_Old;
        lower.rlim_cur = soft;
        m_Set = setrlimit(RLIMIT_NOFILE, &lower) == 0;
    }
    ~FdLimit() { setrlimit(RLIMIT_NOFILE, &m_Old); }
    FdLimit(const FdLimit&) = delete;
    FdLimit& operator=(const FdLimit&) = delete;
    bool Set() const { return m_Set; }

private:
    struct rlimit m_Old {};
    bool m_Set = false;
};

struct CompareOptions {
    bool times = true;  // also compare the three time stamps
    bool owners = true; // also compare owners
};

// a and b hold the same folders and files with the same totals, flags, times
// and owners; each folder's files in the same order (both walks list the same
// folder), its subfolders compared after sorting them by name.
inline void ExpectSameTree(const CItemFolder* a, const CItemFolder* b, CompareOptions options = {}) {
    std::vector<std::pair<const CItemFolder*, const CItemFolder*>> pending{{a, b}};
    auto byName = [](const CItemFolder* x, const CItemFolder* y) {
        return x->GetNameBytes() < y->GetNameBytes();
    };
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const std::string where = x->GetFullPathBytes();
        ASSERT_EQ(x->GetNameBytes(), y->GetNameBytes()) << where;
        EXPECT_EQ(x->m_Flags, y->m_Flags) << where;
        EXPECT_EQ(x->m_Size.load(), y->m_Size.load()) << where;
        EXPECT_EQ(x->m_DiskSize.load(), y->m_DiskSize.load()) << where;
        EXPECT_EQ(x->m_FileCount.load(), y->m_FileCount.load()) << where;
        EXPECT_EQ(x->m_FolderCount.load(), y->m_FolderCount.load()) << where;
        if (options.owners) {
            EXPECT_EQ(x->GetOwner(), y->GetOwner()) << where;
        }
        for (int kind = 0; options.times && kind < 3; ++kind) {
            EXPECT_EQ(x->GetTime(kind), y->GetTime(kind)) << where << " time " << kind;
        }
        ASSERT_EQ(x->m_Files.size(), y->m_Files.size()) << where;
        for (size_t i = 0; i < x->m_Files.size(); ++i) {
            const CItemFile* f = x->m_Files[i];
            const CItemFile* g = y->m_Files[i];
            ASSERT_EQ(f->GetNameBytes(), g->GetNameBytes()) << where;
            EXPECT_EQ(f->m_Size, g->m_Size) << f->GetFullPathBytes();
            EXPECT_EQ(f->m_DiskSize, g->m_DiskSize) << f->GetFullPathBytes();
            EXPECT_EQ(f->m_Attributes, g->m_Attributes) << f->GetFullPathBytes();
            EXPECT_EQ(f->GetCompressed(), g->GetCompressed()) << f->GetFullPathBytes();
            EXPECT_EQ(f->m_Parent, x);
            EXPECT_EQ(g->m_Parent, y);
            if (options.owners) {
                EXPECT_EQ(f->GetOwner(), g->GetOwner()) << f->GetFullPathBytes();
            }
            for (int kind = 0; options.times && kind < 3; ++kind) {
                EXPECT_EQ(f->GetTime(kind), g->GetTime(kind)) << f->GetFullPathBytes() << " time " << kind;
            }
        }
        std::vector<const CItemFolder*> xs(x->m_Folders.begin(), x->m_Folders.end());
        std::vector<const CItemFolder*> ys(y->m_Folders.begin(), y->m_Folders.end());
        ASSERT_EQ(xs.size(), ys.size()) << where;
        std::sort(xs.begin(), xs.end(), byName);
        std::sort(ys.begin(), ys.end(), byName);
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(xs[i]->m_Parent, x);
            EXPECT_EQ(ys[i]->m_Parent, y);
            pending.emplace_back(xs[i], ys[i]);
        }
    }
}

// A folder whose listing is large enough (its own size, 64 KiB and more) that
// the parallel walk stats its entries on several threads: files with long
// names until the folder is that large, plus subfolders among them.
inline void MakeBigFolder(const TempDir& t, const std::string& relative) {
    const std::string pad(48, 'n');
    for (int i = 0;; ++i) {
        if (i % 256 == 0) {
            struct stat st;
            if (i > 0 && (stat((t / relative).c_str(), &st) != 0 || st.st_size >= 65 * 1024 || i >= 40000))
                break;
        }
        if (i % 500 == 7)
            t.write(relative + "/sub" + std::to_string(i) + "/inner.txt", std::string(size_t(i % 97), 's'));
        else
            t.write(relative + "/" + pad + std::to_string(i) + (i % 3 ? ".txt" : ".dat"),
                    std::string(size_t(i % 50), 'b'));
    }
    t.symlink("..", relative + "/uplink");
}

// Re-analyses folder of the analysis root as the main frame and the progress
// dialog do: empties it (its totals taken off every ancestor), then runs entry
// with a context for it. Returns the context's count of folders left out.
inline int Reanalyze(CItemRoot* root, CItemFolder* folder, ScanThreadProc entry, const Options& options = {},
                     bool cancelled = false) {
    CItemFolder* start = EmptyFolderForReanalysis(folder);
    CAnalyContext context(start->GetFullPath());
    Apply(context, start->GetFullPathBytes(), options);
    context.m_Root = root;
    context.m_StartFolder = start;
    context.m_Reanalyze = 1;
    if (cancelled)
        context.Cancel();
    EXPECT_EQ(entry(&context), 0u);
    EXPECT_FALSE(context.m_Failed.load());
    return context.m_UnlistedFolders.load();
}

// Calls fn(options) for every combination of the options that shape a new
// analysis: level limit 0 to 3, the summary, links as size 0, empty-folder
// removal, and the exclusion list or none; each call is traced. Returns the
// number of calls.
template <class Fn> int ForEachOptionSet(const QStringList& exclude, Fn fn) {
    int calls = 0;
    for (int limit : {0, 1, 2, 3})
        for (int summary : {0, 1})
            for (int noJunk : {0, 1})
                for (int noEmpty : {0, 1})
                    for (bool excluding : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << "limit " << limit << " summary " << summary << " noJunk " << noJunk
                                     << " noEmpty " << noEmpty << " exclude " << excluding);
                        fn(Options{limit, summary, noJunk, noEmpty, excluding ? exclude : QStringList{}});
                        ++calls;
                    }
    return calls;
}

// Runs fn with g_ScanFilter set to filter, and restores it afterwards.
template <class Fn> void WithScanFilter(const CScanFilter& filter, Fn fn) {
    const CScanFilter saved = g_ScanFilter;
    g_ScanFilter = filter;
    fn();
    g_ScanFilter = saved;
}

// The filter the comparison tests use: two patterns and an upper size bound.
inline CScanFilter TestFilter() {
    CScanFilter filter;
    filter.m_Enable = 1;
    filter.m_Pattern = QStringLiteral("*.txt;*.log");
    filter.m_Flags = SCANFILTER_SIZE_MAX;
    filter.m_SizeMax = 4000;
    return filter;
}

} // namespace scantest
