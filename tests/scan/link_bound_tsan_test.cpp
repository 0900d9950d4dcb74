// The bound on links to folders, the same in the serial and the parallel
// walk, their count passes and the re-analysis: a link into the analysed
// folder is not entered, a target outside is entered once however many links
// name it, links that fan out cost one walk of each target, and links found
// on a pseudo file system are never entered. Also run under ThreadSanitizer
// (the parallel walk's links race for their targets).
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#include "platform/DirectoryListing.h"
#include "scan/LinkBound.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace scantest;

namespace {

struct Walk {
    const char* name;
    ScanThreadProc scan, count, reanalyze, reanalyzeCount;
};
const Walk kWalks[] = {
    {"serial", AnalyzeThreadProc, CountFilesThreadProc, ReanalyzeThreadProc, ReanalyzeCountFilesThreadProc},
    {"parallel", AnalyzeParallelThreadProc, CountFilesParallelThreadProc, ReanalyzeParallelThreadProc,
     ReanalyzeCountFilesParallelThreadProc},
};

struct Totals {
    uint64_t size;
    uint32_t files;
    int32_t folders;
    bool operator==(const Totals&) const = default;
};

Totals TotalsOf(const CItemFolder* f) {
    return {f->m_Size.load(), f->m_FileCount.load(), f->m_FolderCount.load()};
}

// Every folder below top with the reparse mark, and how many of them hold anything.
struct Reparse {
    int all = 0, entered = 0;
};
Reparse ReparseFolders(const CItemFolder* top) {
    Reparse r;
    std::vector<const CItemFolder*> pending{top};
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        if (f != top && f->IsReparse()) {
            ++r.all;
            if (!f->m_Folders.empty() || !f->m_Files.empty())
                ++r.entered;
        }
        pending.insert(pending.end(), f->m_Folders.begin(), f->m_Folders.end());
    }
    return r;
}

// farm/l0 .. farm/l9, each level holding one file of i + 1 bytes and, but
// the last, two links a and b to the next level: 2^9 paths to the last one.
void MakeLinkFarm(const TempDir& t) {
    for (int i = 0; i < 10; ++i) {
        const std::string level = "farm/l" + std::to_string(i);
        t.write(level + "/f", std::string(size_t(i + 1), 'f'));
        if (i < 9) {
            t.symlink("../l" + std::to_string(i + 1), level + "/a");
            t.symlink(t / ("farm/l" + std::to_string(i + 1)), level + "/b");
        }
    }
}

CItemFolder* Mutable(const Scanned& s, const std::string& relative) {
    return const_cast<CItemFolder*>(Folder(s.top(), relative));
}

// Mounts made by a test, taken away again however the test ends.
struct MountGuard {
    std::vector<std::string> points;
    ~MountGuard() {
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            umount2(it->c_str(), MNT_DETACH);
    }
};

} // namespace

// The bound itself, over real folders: inside, outside, above, the same
// target again, a folder below an entered target, a second mount of a folder.
TEST(LinkBound, Verdicts) {
    TempDir t;
    t.mkdir("in/a/b");
    t.mkdir("out/sub");
    t.mkdir("other");
    using V = scan::CLinkBound::Verdict;
    scan::CLinkBound bound;
    {
        const platform::CFolderFd root(platform::OpenLongPath(t / "in", O_PATH | O_DIRECTORY));
        ASSERT_EQ(bound.SetRoot(root.Fd()), 0);
    }
    struct Case {
        std::string path;
        V want;
    };
    const Case cases[] = {
        {t / "in", V::Stay},      // the analysed folder itself
        {t / "in/a/b", V::Stay},  // inside it
        {t.path(), V::Stay},      // above it: it holds the analysed folder
        {"/", V::Stay},           // the same
        {t / "out", V::Enter},    // outside: entered once
        {t / "out", V::Stay},     // and only once
        {t / "out/sub", V::Stay}, // below a target entered already
        {t / "other", V::Enter},
    };
    for (const Case& c : cases) {
        const platform::CFolderFd fd(platform::OpenLongPath(c.path, O_PATH | O_DIRECTORY));
        ASSERT_TRUE(fd.IsOpen()) << c.path;
        EXPECT_EQ(bound.EnterLink(fd.Fd()), c.want) << c.path;
    }
    EXPECT_EQ(bound.EnterMountPoint(7, 42), V::Enter);
    EXPECT_EQ(bound.EnterMountPoint(7, 42), V::Stay);
    // What a re-analysis knows was entered before stays out too.
    t.mkdir("seen/sub");
    bound.AddEnteredPaths({t / "seen", t / "gone"});
    for (const char* seen : {"seen", "seen/sub"}) {
        const platform::CFolderFd fd(platform::OpenLongPath(t / seen, O_PATH | O_DIRECTORY));
        EXPECT_EQ(bound.EnterLink(fd.Fd()), V::Stay) << seen;
    }
}

// Links that fan out, outside the analysed folder: each level is walked once,
// through one of its two links; the other stays an empty reparse folder. The
// counts are those on disk, not one per path (2^9 for the last level).
TEST(LinkBound, FanOutIsWalkedOncePerTarget) {
    TempDir t;
    MakeLinkFarm(t);
    t.symlink(t / "farm/l0", "in/x");
    const Totals onDisk{55, 10, 1 + 9 * 2}; // 1 + 2 + ... + 10 bytes; x and two links per level
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t / "in", {}, w.scan);
        EXPECT_EQ(TotalsOf(s.top()), onDisk);
        EXPECT_EQ(s.unlisted, 0);
        const Reparse r = ReparseFolders(s.top());
        EXPECT_EQ(r.all, onDisk.folders);
        EXPECT_EQ(r.entered, 1 + 9); // x, and one link of each level with a level below
        EXPECT_EQ(Count(t / "in", {}, w.count), 10);
        ExpectConsistentTotals(s.top());
    }
    // The farm itself as the analysed folder: every link leads into it.
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t / "farm", {}, w.scan);
        EXPECT_EQ(TotalsOf(s.top()), (Totals{55, 10, 10 + 9 * 2}));
        EXPECT_EQ(ReparseFolders(s.top()).entered, 0);
        EXPECT_EQ(Count(t / "farm", {}, w.count), 10);
    }
}

// Links into the analysed folder are not entered, however they are written
// (relative, absolute, through a link to the analysed folder itself), nor a
// link to the analysed folder or above it; what lies in the tree is counted
// once.
TEST(LinkBound, LinkIntoTheAnalysedFolderIsNotEntered) {
    TempDir t;
    t.write("in/a/b/f", std::string(10, 'x'));
    t.write("in/c/g", std::string(20, 'x'));
    t.symlink("../a/b", "in/c/relative");
    t.symlink(t / "in/a", "in/absolute");
    t.symlink(t / "in", "in/a/itself");
    t.symlink(t.path(), "in/a/above");
    t.symlink("/", "in/c/slash");
    t.symlink(t / "in", "rootlink");
    t.symlink(t / "rootlink/c", "in/a/b/throughtheroot");
    for (const Walk& w : kWalks)
        for (const std::string& start : {t / "in", t / "rootlink"}) {
            SCOPED_TRACE(testing::Message() << w.name << " " << start);
            const Scanned s = Scan(start, {}, w.scan);
            EXPECT_EQ(TotalsOf(s.top()), (Totals{30, 2, 3 + 6}));
            EXPECT_EQ(ReparseFolders(s.top()).all, 6);
            EXPECT_EQ(ReparseFolders(s.top()).entered, 0);
            EXPECT_EQ(Count(start, {}, w.count), 2);
        }
}

// A target outside is entered once, though three links name it; a link that
// the target itself holds to a folder of its own is not entered again.
// Serial and parallel give the same totals (which link enters may differ).
TEST(LinkBound, OutsideTargetIsEnteredOnce) {
    TempDir t;
    t.write("out/f", std::string(100, 'o'));
    t.write("out/sub/g", std::string(1000, 'o'));
    t.symlink("sub", "out/again");
    t.write("in/own", std::string(1, 'i'));
    t.symlink(t / "out", "in/one");
    t.symlink("../../out", "in/p/two");
    t.symlink(t / "out/.", "in/p/q/three");
    std::vector<Totals> totals;
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t / "in", {}, w.scan);
        totals.push_back(TotalsOf(s.top()));
        EXPECT_EQ(TotalsOf(s.top()), (Totals{1101, 3, 7}));
        EXPECT_EQ(ReparseFolders(s.top()).all, 4);
        EXPECT_EQ(ReparseFolders(s.top()).entered, 1);
        EXPECT_EQ(Count(t / "in", {}, w.count), 3);
        ExpectConsistentTotals(s.top());
    }
    EXPECT_EQ(totals[0], totals[1]);
}

// A target below one that another link entered is walked once, whichever of
// the two links the walk meets first: the two links swap their targets, so
// that both listing orders are met whatever order the file system lists in.
// Either way out/inner's file is counted once and stays where it was walked.
// Every folder of the tree that holds nothing: none of this fixture's is
// really empty, so each must carry the unlisted mark (empty-folder lists
// would show it otherwise).
static void ExpectNoListedEmptyFolder(const CItemFolder* top) {
    std::vector<const CItemFolder*> stack{top};
    while (!stack.empty()) {
        const CItemFolder* f = stack.back();
        stack.pop_back();
        if (f->m_Files.empty() && f->m_Folders.empty()) {
            EXPECT_FALSE(f->IsListed()) << f->GetFullPathBytes();
        }
        for (const CItemFolder* sub : f->m_Folders)
            stack.push_back(sub);
    }
}

TEST(LinkBound, ATargetBelowAnotherIsWalkedOnceInEitherOrder) {
    for (const Walk& w : kWalks)
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << w.name << (swapped ? " q to out" : " p to out"));
            TempDir t;
            t.write("out/f", std::string(100, 'o'));
            t.write("out/inner/g", std::string(1000, 'i'));
            t.symlink(swapped ? "../../out/inner" : "../../out", "in/a/p");
            t.symlink(swapped ? "../../out" : "../../out/inner", "in/a/q");
            const Scanned s = Scan(t / "in", {}, w.scan);
            // a, p and q, and out/inner below the link to out (walked or empty).
            EXPECT_EQ(TotalsOf(s.top()), (Totals{1100, 2, 4}));
            EXPECT_EQ(Count(t / "in", {}, w.count), 2);
            ExpectConsistentTotals(s.top());
            ExpectNoListedEmptyFolder(s.top());
            // A re-analysis of their folder, of the link to out and of the
            // folder below it (which holds the file or was left empty) keeps it so.
            const std::string toOut = swapped ? "a/q" : "a/p";
            for (const std::string& folder : {std::string("a"), toOut, toOut + "/inner"}) {
                SCOPED_TRACE(folder);
                EXPECT_EQ(Reanalyze(s.root.get(), Mutable(s, folder), w.reanalyze), 0);
                EXPECT_EQ(TotalsOf(s.top()), (Totals{1100, 2, 4}));
                ExpectNoListedEmptyFolder(s.top());
            }
        }
}

// A chain of nested folders outside, with a link to every level: each level
// is walked once, so the tree holds each level's file once and one node for
// each link and each level's subfolder, in whatever order the links come.
TEST(LinkBound, NestedChainOfTargetsCostsOneWalkPerLevel) {
    constexpr int kLevels = 200;
    TempDir t;
    std::string level = t / "out";
    for (int i = 0; i < kLevels; ++i) {
        level += "/l";
        t.write(level.substr(t.path().size() + 1) + "/f", std::string(1, 'f'));
        t.symlink(level, "in/" + std::to_string(i));
    }
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t / "in", {}, w.scan);
        EXPECT_EQ(TotalsOf(s.top()), (Totals{kLevels, kLevels, 2 * kLevels - 1}));
        EXPECT_EQ(Count(t / "in", {}, w.count), kLevels);
        ExpectConsistentTotals(s.top());
    }
}

// Many links in many folders race for one target in the parallel walk: one
// enters it, every time.
TEST(LinkBound, RacingLinksEnterATargetOnce) {
    TempDir t;
    for (int i = 0; i < 40; ++i)
        t.write("out/" + std::to_string(i), std::string(size_t(i), 'r'));
    for (int i = 0; i < 64; ++i)
        t.symlink(t / "out", "in/" + std::to_string(i % 16) + "/" + std::to_string(i));
    for (int run = 0; run < 8; ++run) {
        const Scanned s = Scan(t / "in", {}, AnalyzeParallelThreadProc);
        EXPECT_EQ(TotalsOf(s.top()), (Totals{40 * 39 / 2, 40, 16 + 64}));
        EXPECT_EQ(ReparseFolders(s.top()).entered, 1);
        EXPECT_EQ(Count(t / "in", {}, CountFilesParallelThreadProc), 40);
    }
}

// A re-analysis follows the same bound for the whole tree: a link whose
// target another link of the tree holds stays empty; the link that held it
// enters it again; a link into the analysed folder stays empty though the
// re-analysed folder is below it. Its count pass agrees.
TEST(LinkBound, ReanalysisKeepsTheBoundOfTheTree) {
    TempDir t;
    t.write("out/f", std::string(100, 'o'));
    t.write("in/p/x", std::string(1, 'x'));
    t.symlink(t / "out", "in/p/one");
    t.symlink(t / "out", "in/q/two");
    t.symlink(t / "in/p", "in/q/back");
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t / "in", {}, w.scan);
        const Totals whole = TotalsOf(s.top());
        ASSERT_EQ(whole, (Totals{101, 2, 5}));
        const bool oneHeldIt = !Folder(s.top(), "p/one")->m_Files.empty();
        const std::string holder = oneHeldIt ? "p" : "q";
        const std::string other = oneHeldIt ? "q" : "p";
        for (const std::string& folder : {other, holder, other}) {
            SCOPED_TRACE(folder);
            CItemFolder* f = Mutable(s, folder);
            EXPECT_EQ(Reanalyze(s.root.get(), f, w.reanalyze), 0);
            EXPECT_EQ(TotalsOf(s.top()), whole);
            EXPECT_EQ(ReparseFolders(s.top()).entered, 1);
            EXPECT_TRUE(Folder(s.top(), "q/back")->m_Folders.empty() &&
                        Folder(s.top(), "q/back")->m_Files.empty());
            ExpectConsistentTotals(s.top());
            // The count pass of a re-analysis runs before the folder is emptied.
            CAnalyContext context(f->GetFullPath());
            context.m_Root = s.root.get();
            context.m_StartFolder = f;
            context.m_Reanalyze = 1;
            w.reanalyzeCount(&context);
            EXPECT_EQ(uint32_t(context.m_TotalFiles.load()), f->m_FileCount.load());
        }
    }
}

// Mount points below the analysed folder are entered once each: a second
// mount of the same folder stays empty, a pseudo file system is never
// entered, and a link into a mounted file system inside the analysed folder
// is a link into the analysed folder (the walk up from its target crosses
// the mount point).
TEST(LinkBound, MountPointsAreEnteredOnce) {
    TempDir t; // declared first: it outlives the mounts
    t.write("src/f", std::string(50, 's'));
    for (const char* m : {"in/bind1", "in/bind2", "in/tmp", "in/proc"})
        t.mkdir(m);
    MountGuard guard;
    if (mount((t / "src").c_str(), (t / "in/bind1").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "mounting needs root/CAP_SYS_ADMIN (" << std::strerror(errno) << ")";
    guard.points.push_back(t / "in/bind1");
    ASSERT_EQ(mount((t / "src").c_str(), (t / "in/bind2").c_str(), nullptr, MS_BIND, nullptr), 0);
    guard.points.push_back(t / "in/bind2");
    ASSERT_EQ(mount("velmorak-test", (t / "in/tmp").c_str(), "tmpfs", 0, "size=1m"), 0)
        << std::strerror(errno);
    guard.points.push_back(t / "in/tmp");
    ASSERT_EQ(mount("proc", (t / "in/proc").c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr), 0);
    guard.points.push_back(t / "in/proc");
    t.write("in/tmp/x/g", std::string(7, 't'));
    t.symlink(t / "in/tmp/x", "in/intomount");
    t.symlink(t / "in/bind1", "in/tmp/back");
    struct statx stx;
    ASSERT_EQ(statx(AT_FDCWD, (t / "in/bind2").c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &stx), 0);
    if ((stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0)
        GTEST_SKIP()
            << "this kernel does not tell a bind mount of the same file system (STATX_ATTR_MOUNT_ROOT)";
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t / "in", {}, w.scan);
        // src once (through one of the binds), tmp with x/g; proc empty.
        EXPECT_EQ(TotalsOf(s.top()), (Totals{57, 2, 4 + 1 + 2}));
        const Reparse r = ReparseFolders(s.top());
        EXPECT_EQ(r.all, 4 + 2);
        EXPECT_EQ(r.entered, 2); // a bind, and tmp
        EXPECT_TRUE(Folder(s.top(), "proc")->m_Folders.empty() && Folder(s.top(), "proc")->m_Files.empty());
        EXPECT_TRUE(Folder(s.top(), "intomount")->m_Files.empty());
        EXPECT_EQ(Count(t / "in", {}, w.count), 2);
    }
}

// A walk that starts on a pseudo file system (an analysis of /proc or /sys)
// never enters the links it finds there: /proc/self/cwd and /proc/self/root
// lead out of it, and sysfs's class folders are links into /sys/devices.
TEST(LinkBound, LinksOnAPseudoFileSystemAreNotEntered) {
    int tried = 0;
    for (const char* start : {"/proc/self", "/sys/class"}) {
        if (access(start, R_OK) != 0)
            continue;
        ++tried;
        for (const Walk& w : kWalks) {
            SCOPED_TRACE(testing::Message() << w.name << " " << start);
            const Scanned s = Scan(start, {}, w.scan);
            const Reparse r = ReparseFolders(s.top());
            EXPECT_GT(r.all, 0);
            EXPECT_EQ(r.entered, 0);
            ExpectConsistentTotals(s.top());
        }
    }
    if (tried == 0)
        GTEST_SKIP() << "neither /proc nor /sys is mounted here";
}
