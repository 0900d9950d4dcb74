// The freedesktop trash folders, their size and
// emptying them, in a temporary home and a fake volume top: what counts as a
// trash folder of ours, what the size adds up, and that emptying removes
// exactly what lies in the trash folders and nothing a link leads to.
#include "platform/Trash.h"
#include "platform/VolumeTrash.h"
#include "support/BlockingFifo.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Uid() {
    return std::to_string(getuid());
}

class Trash : public ::testing::Test {
protected:
    void SetUp() override {
        m_Env.Set("XDG_DATA_HOME", t / "data");
        t.mkdir("vol");
        t.mkdir("outside/folder");
        t.write("outside/folder/keep.txt", std::string(1000, 'k'));
        t.write("outside/keep.bin", std::string(5000, 'b'));
    }

    // A trash folder laid out as the freedesktop Trash has it, with entries of
    // every kind: a file, a folder tree, links out of the trash, a name that
    // is not valid UTF-8, each with its record; a stray record; the size cache.
    void Fill(const std::string& trash) {
        t.mkdir(trash + "/files");
        t.mkdir(trash + "/info");
        ::chmod((t / trash).c_str(), 0700);
        t.write(trash + "/files/a.txt", std::string(100, 'a'));
        t.write(trash + "/files/tree/one", std::string(10, '1'));
        t.write(trash + "/files/tree/deep/two", std::string(20, '2'));
        t.symlink(t / "outside/keep.bin", trash + "/files/tree/deep/to-file");
        t.symlink(t / "outside/folder", trash + "/files/to-folder");
        t.write(trash + "/files/bad\xff name", "x");
        for (const char* name : {"a.txt", "tree", "to-folder", "bad\xff name"})
            t.write(trash + "/info/" + name + ".trashinfo", "[Trash Info]\nPath=/x\n");
        t.write(trash + "/info/gone.trashinfo", "[Trash Info]\nPath=/gone\n");
        t.write(trash + "/directorysizes", "30 1 tree\n");
    }
    static uint64_t FilledBytes(const std::string& outsideFile, const std::string& outsideFolder) {
        return 100 + 10 + 20 + outsideFile.size() + outsideFolder.size() + 1;
    }

    TempDir t;
    testenv::ScopedEnv m_Env;
};

} // namespace

TEST_F(Trash, OnlyRealFoldersOfOursAreTrashFolders) {
    EXPECT_EQ(HomeTrashFolder(), t / "data/Trash");
    EXPECT_TRUE(ListTrashFolders({}).empty()); // nothing made yet

    t.mkdir("data/Trash");
    t.mkdir("vol/.Trash/" + Uid());
    ::chmod((t / "vol/.Trash").c_str(), 01777);
    t.mkdir("vol/.Trash-" + Uid());
    // A shared .Trash without the sticky bit, and a .Trash-$uid that is a link: not ours to use.
    t.mkdir("loose/.Trash/" + Uid());
    ::chmod((t / "loose/.Trash").c_str(), 0777);
    t.mkdir("linked");
    t.symlink(t / "outside/folder", "linked/.Trash-" + Uid());
    // A file where a folder belongs.
    t.mkdir("filed");
    t.write("filed/.Trash-" + Uid(), "not a folder");

    const std::vector<std::string> folders =
        ListTrashFolders({t / "vol", t / "loose", t / "linked", t / "filed", "relative", t / "vol/"});
    EXPECT_EQ(folders, (std::vector<std::string>{t / "data/Trash", t / "vol/.Trash/" + Uid(),
                                                 t / "vol/.Trash-" + Uid()}));
}

TEST_F(Trash, SizeCountsEntriesAndBytesWithoutFollowingLinks) {
    EXPECT_EQ(QueryTrash({t / "data/Trash"}).items, 0u); // a missing trash is empty, no error
    EXPECT_EQ(QueryTrash({t / "data/Trash"}).error, 0);

    Fill("data/Trash");
    Fill("vol/.Trash-" + Uid());
    const std::string linkToFile = t / "outside/keep.bin", linkToFolder = t / "outside/folder";
    const CTrashSummary one = QueryTrash({t / "data/Trash"});
    EXPECT_EQ(one.items, 4u);
    EXPECT_EQ(one.bytes, FilledBytes(linkToFile, linkToFolder));
    EXPECT_EQ(one.error, 0);
    const CTrashSummary both = QueryTrash(ListTrashFolders({t / "vol"}));
    EXPECT_EQ(both.items, 8u);
    EXPECT_EQ(both.bytes, 2 * one.bytes);
}

TEST_F(Trash, EmptyingRemovesOnlyWhatLiesInTheTrash) {
    Fill("data/Trash");
    Fill("vol/.Trash-" + Uid());
    // Something trashed the ordinary way, too.
    t.write("victim.txt", "bye");
    ASSERT_EQ(MoveEntryToTrash(t / "victim.txt"), 0);

    const CTrashEmptyResult result = EmptyTrash(ListTrashFolders({t / "vol"}));
    EXPECT_TRUE(result.Ok()) << result.error << " " << result.failedPath;
    EXPECT_EQ(result.removedItems, 9u);
    for (const std::string& trash : {t / "data/Trash", t / "vol/.Trash-" + Uid()}) {
        // The structure stays, empty; the records and the size cache go.
        EXPECT_TRUE(Exists(trash + "/files"));
        EXPECT_TRUE(Exists(trash + "/info"));
        EXPECT_FALSE(Exists(trash + "/files/tree"));
        EXPECT_FALSE(Exists(trash + "/files/to-folder"));
        EXPECT_FALSE(Exists(trash + "/info/gone.trashinfo"));
        EXPECT_FALSE(Exists(trash + "/info/a.trashinfo"));
        EXPECT_FALSE(Exists(trash + "/directorysizes"));
    }
    EXPECT_EQ(QueryTrash(ListTrashFolders({t / "vol"})).items, 0u);
    // What the links led to is all still there.
    EXPECT_TRUE(Exists(t / "outside/keep.bin"));
    EXPECT_TRUE(Exists(t / "outside/folder/keep.txt"));
}

TEST_F(Trash, LinksInPlaceOfTrashFoldersAreLeftAlone) {
    // A trash folder, or its files/ or info/, swapped for a link to a folder
    // outside: nothing out there is deleted, and the failure is told.
    t.mkdir("outside/files");
    t.write("outside/files/precious", "p");
    t.mkdir("data");
    t.symlink(t / "outside", "data/Trash");
    CTrashEmptyResult linked = EmptyTrash({t / "data/Trash"});
    EXPECT_FALSE(linked.Ok());
    EXPECT_EQ(linked.failedPath, t / "data/Trash");

    t.mkdir("vol/.Trash-" + Uid() + "/info");
    t.symlink(t / "outside/files", "vol/.Trash-" + Uid() + "/files");
    t.write("vol/.Trash-" + Uid() + "/info/precious.trashinfo", "[Trash Info]\n");
    const CTrashEmptyResult swapped = EmptyTrash({t / ("vol/.Trash-" + Uid())});
    EXPECT_FALSE(swapped.Ok());
    EXPECT_EQ(swapped.failedPath, t / ("vol/.Trash-" + Uid() + "/files"));
    EXPECT_EQ(swapped.removedItems, 0u);
    EXPECT_TRUE(Exists(t / "outside/files/precious"));
    EXPECT_TRUE(Exists(t / ("vol/.Trash-" + Uid() + "/info/precious.trashinfo")));
    EXPECT_TRUE(Exists(t / "outside/folder/keep.txt"));
    EXPECT_TRUE(Exists(t / "outside/keep.bin"));
    // The size looks no further either.
    EXPECT_EQ(QueryTrash({t / "data/Trash", t / ("vol/.Trash-" + Uid())}).items, 0u);
}

TEST_F(Trash, MakesTheHomeTrashForTheFileManager) {
    EXPECT_EQ(MakeHomeTrashFolder(), 0);
    struct stat st;
    ASSERT_EQ(::stat((t / "data/Trash/files").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(Exists(t / "data/Trash/info"));
    EXPECT_EQ(ListTrashFolders({}), std::vector<std::string>{t / "data/Trash"});
}

// The trash of volumes that may not answer: each volume is counted and
// emptied on its own thread; one whose first answer does not come within the
// time-out (a FIFO nobody writes to stands in for the dead server) is left
// out, named, and never touched, also when it answers later.
TEST_F(Trash, VolumesThatDoNotAnswerAreLeftOutAndNamed) {
    Fill("vol/.Trash-" + Uid());
    Fill("dead/.Trash-" + Uid());
    t.mkdir("empty");
    BlockingFifo server(t / "server");
    ASSERT_TRUE(server.Ok());
    const std::string dead = t / "dead";
    const TrashFolderLister lister = [&server, dead](const std::string& top) {
        if (top == dead)
            server.Wait();
        return ListVolumeTrashFolders(top);
    };
    const std::vector<std::string> tops = {t / "vol", dead, t / "empty"};
    using namespace std::chrono_literals;

    const CVolumeTrashCount count = CountVolumeTrash(tops, 200ms, std::stop_token(), lister);
    EXPECT_EQ(count.answeredTops, (std::vector<std::string>{t / "vol", t / "empty"}));
    EXPECT_EQ(count.silentTops, std::vector<std::string>{dead});
    EXPECT_EQ(count.folders, std::vector<std::string>{t / ("vol/.Trash-" + Uid())});
    EXPECT_EQ(count.summary.items, 4u);
    EXPECT_EQ(count.summary.bytes, FilledBytes(t / "outside/keep.bin", t / "outside/folder"));

    // Still hanging from the count: named again at once, without a new thread.
    const CVolumeTrashEmptied emptied = EmptyVolumeTrash(tops, 200ms, std::stop_token(), lister);
    EXPECT_TRUE(emptied.result.Ok()) << emptied.result.failedPath;
    EXPECT_EQ(emptied.result.removedItems, 4u);
    EXPECT_EQ(emptied.silentTops, std::vector<std::string>{dead});
    EXPECT_FALSE(Exists(t / ("vol/.Trash-" + Uid() + "/files/a.txt")));

    ReleaseAndWait(server, {QString::fromStdString(dead)});        // the late answers come back now
    EXPECT_EQ(QueryTrash(ListVolumeTrashFolders(dead)).items, 4u); // untouched
    EXPECT_TRUE(Exists(t / "outside/keep.bin"));
}
