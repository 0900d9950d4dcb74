// What a re-analysis does differently from a new analysis, serially and in
// parallel: no level limit, no exclusions, no empty-folder removal below the
// folder; links as size 0 decided by the folder itself; its own times, owner
// and reparse mark read again; the real folder of a name-filter mirror; a
// folder that vanished; a cancel at once.
#include "ScanTestSupport.h"
#include "TreeCompare.h"
#include "support/TempDir.h"

#include "model/FilterItemFolder.h"
#include "platform/Owners.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace scantest;

namespace {

struct Walk {
    const char* name;
    ScanThreadProc plain, owner;
};
const Walk kWalks[] = {{"serial", ReanalyzeThreadProc, ReanalyzeOwnerThreadProc},
                       {"parallel", ReanalyzeParallelThreadProc, ReanalyzeParallelOwnerThreadProc}};

CItemFolder* Mutable(const Scanned& s, const std::string& relative) {
    return const_cast<CItemFolder*>(Folder(s.top(), relative));
}

} // namespace

// The options that shape a new analysis are ignored below the folder, though
// the context carries them: a folder at the level limit gets its whole
// subtree, an excluded folder is read, empty folders stay.
TEST(Reanalysis, IgnoresLimitExclusionsAndEmptyFolderRemoval) {
    TempDir t;
    MakeMixedTree(t);
    t.mkdir("a/b/c/d/nothing");
    const QStringList exclude{"1" + platform::NameToQString(t / "a/b/c")};
    const Options limited{1, 0, 0, 1, exclude};
    const Scanned whole = Scan(t.path());
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t.path(), limited);
        ASSERT_TRUE(Folder(s.top(), "a")->m_Folders.empty());
        const uint64_t rootBefore = s.top()->m_Size;
        EXPECT_EQ(Reanalyze(s.root.get(), Mutable(s, "a"), w.plain, limited), 0);
        const CItemFolder* a = Folder(s.top(), "a");
        ExpectSameTree(Folder(whole.top(), "a"), a, {false, true});
        ASSERT_NE(Folder(s.top(), "a/b/c/d/nothing"), nullptr);
        EXPECT_EQ(s.top()->m_Size.load(), rootBefore + a->m_Size);
        ExpectConsistentTotals(s.top());
        EXPECT_EQ(a->m_Folders.size(), 2u); // b and up (a link to the top folder, not entered)
        EXPECT_TRUE(Folder(s.top(), "a/up")->m_Folders.empty());
    }
}

// Links as size 0 at the start come from the folder itself only: a link
// re-analysed with the option on gets the mark and counts as 0; a plain
// folder below a link gets its real sizes; with the option off, everything
// real.
TEST(Reanalysis, LinksAsSizeZeroFromTheFolderItself) {
    TempDir t;
    t.write("real/a", std::string(100, 'x'));
    t.write("real/sub/b", std::string(5000, 'x'));
    t.write("in/plain/c", std::string(7, 'x'));
    t.symlink(t / "real", "in/link");
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        for (int noJunk : {0, 1}) {
            SCOPED_TRACE(noJunk);
            const Options o{0, 0, noJunk, 0, {}};
            const Scanned s = Scan(t / "in", o);
            EXPECT_EQ(File(s.top(), "link/sub/b")->m_Size, noJunk ? 0u : 5000u);
            // Below the link: the folder itself is none, so its files are real.
            Reanalyze(s.root.get(), Mutable(s, "link/sub"), w.plain, o);
            EXPECT_EQ(File(s.top(), "link/sub/b")->m_Size, 5000u);
            EXPECT_EQ(Folder(s.top(), "link")->m_Size.load(), noJunk ? 5000u : 5100u);
            // The link itself: the option decides.
            Mutable(s, "link")->m_Flags &= ~FOLDERFLAG_REPARSE;
            Reanalyze(s.root.get(), Mutable(s, "link"), w.plain, o);
            EXPECT_TRUE(Folder(s.top(), "link")->IsReparse());
            EXPECT_EQ(File(s.top(), "link/a")->m_Size, noJunk ? 0u : 100u);
            EXPECT_EQ(File(s.top(), "link/sub/b")->m_Size, noJunk ? 0u : 5000u);
            // A mark the folder already has is kept, though it is no link now.
            Mutable(s, "plain")->m_Flags |= FOLDERFLAG_REPARSE;
            Reanalyze(s.root.get(), Mutable(s, "plain"), w.plain, o);
            EXPECT_TRUE(Folder(s.top(), "plain")->IsReparse());
            EXPECT_EQ(Folder(s.top(), "plain")->m_Size.load(), 7u);
            ExpectConsistentTotals(s.top());
            EXPECT_EQ(s.top()->m_Size.load(), noJunk ? 7u : 5107u);
        }
    }
}

// The folder's owner is read again only by the owner entries; the plain ones
// leave it as it was and give the new nodes no owner.
TEST(Reanalysis, OwnerOfTheFolder) {
    TempDir t;
    t.write("sub/f", "x");
    const QString me = platform::UserNameOfUid(uint32_t(geteuid()));
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t.path());
        CItemFolder* sub = Mutable(s, "sub");
        sub->SetOwner(QStringLiteral("earlier"));
        Reanalyze(s.root.get(), sub, w.plain);
        EXPECT_EQ(sub->GetOwner(), QStringLiteral("earlier"));
        EXPECT_TRUE(File(s.top(), "sub/f")->GetOwner().isEmpty());
        Reanalyze(s.root.get(), sub, w.owner);
        EXPECT_EQ(sub->GetOwner(), me);
        EXPECT_EQ(File(s.top(), "sub/f")->GetOwner(), me);
    }
}

// Given a folder of the name-filter mirror, the real folder is emptied and
// filled again; the mirror folder, which refuses to be emptied, is left alone.
TEST(Reanalysis, RealFolderOfAMirror) {
    TempDir t;
    t.write("a/one.txt", "1");
    t.write("a/two.log", "22");
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t.path());
        std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(*s.root, QStringLiteral("*.txt")));
        CItemFolder* mirrored = nullptr;
        for (CItemFolder* f : mirror->m_RootFolder->m_Folders)
            if (f->GetNameBytes() == "a")
                mirrored = f;
        ASSERT_NE(mirrored, nullptr);
        ASSERT_TRUE(mirrored->IsMirror());
        t.write("a/three.txt", "333");
        CItemFolder* real = EmptyFolderForReanalysis(mirrored);
        EXPECT_EQ(real, Folder(s.top(), "a"));
        mirrored->m_Files.clear(); // the mirror shared the real files, now gone
        CAnalyContext context(real->GetFullPath());
        context.m_Root = s.root.get();
        context.m_StartFolder = mirrored; // the entry itself goes to the real folder
        context.m_Reanalyze = 1;
        w.plain(&context);
        EXPECT_EQ(FileNames(real), (std::vector<std::string>{"one.txt", "three.txt", "two.log"}));
        EXPECT_EQ(s.top()->m_FileCount.load(), 3u);
        EXPECT_EQ(s.top()->m_Size.load(), 6u);
        ExpectConsistentTotals(s.top());
    }
}

// A folder that vanished after the check: it stays, empty, counted as left
// out; a cancel before the start: at most the first entry is read, no subfolder.
TEST(Reanalysis, VanishedFolderAndCancelAtOnce) {
    TempDir t;
    t.write("gone/f", "x");
    t.write("kept/a", "1");
    t.write("kept/b", "2");
    t.write("kept/sub/c", "3");
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        const Scanned s = Scan(t.path());
        std::filesystem::rename(t / "gone", t / "moved");
        EXPECT_EQ(Reanalyze(s.root.get(), Mutable(s, "gone"), w.plain), 1);
        EXPECT_TRUE(Folder(s.top(), "gone")->m_Files.empty());
        EXPECT_EQ(s.top()->m_FolderCount.load(), 3); // gone stays counted; kept and kept/sub
        std::filesystem::rename(t / "moved", t / "gone");

        Reanalyze(s.root.get(), Mutable(s, "kept"), w.plain, {}, true);
        const CItemFolder* kept = Folder(s.top(), "kept");
        EXPECT_TRUE(kept->m_Folders.empty());
        EXPECT_LE(kept->m_Files.size(), 1u);
        ExpectConsistentTotals(s.top());
    }
}
