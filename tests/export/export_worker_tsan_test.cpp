// Exports on a worker thread, as the export windows run them, with the UI
// side reading the progress and asking the export to stop: the same bytes as
// on the calling thread, a count that ends at the rows written, and a stop
// that leaves the target as it was and nothing beside it. Also run under
// ThreadSanitizer.
#include "export/Excel.h"
#include "export/ExportProgress.h"
#include "export/Text.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Folders with files enough for many looks at the progress: sub0 holds
// 3,000, the nine others 300 each.
struct WideTree {
    WideTree() : root("/data/W") {
        for (int f = 0; f < 10; ++f) {
            CItemFolder* sub = testtree::AddFolder(root.m_RootFolder, "sub" + std::to_string(f));
            for (int i = 0; i < (f ? 300 : 3000); ++i)
                testtree::AddFile(sub, "file-" + std::to_string(i) + ".dat", uint64_t(i) * 1000 + 7,
                                  {.cluster = 4096, .owner = i % 2 ? "alice" : "bob"});
        }
    }
    uint64_t Files() const { return root.m_RootFolder->m_FileCount.load(); }
    CItemRoot root;
};

// Runs export on a worker while this thread reads progress as the dialog
// does; with cancel, asks it to stop once it has written rows. The export's result.
template <class Export> bool OnWorker(CExportProgress& progress, Export&& exportIt, bool cancel) {
    std::atomic<bool> finished{false};
    bool done = false;
    std::thread worker([&] {
        done = exportIt();
        finished.store(true);
    });
    uint64_t last = 0;
    while (!finished.load()) {
        const uint64_t seen = progress.Done();
        EXPECT_GE(seen, last); // the count only grows
        last = seen;
        if (cancel && seen > 0)
            progress.Cancel();
        std::this_thread::yield();
    }
    worker.join();
    return done;
}

} // namespace

// The rows cut into chunks that four threads format (sub0's 3,000 files are
// cut inside the folder) come out as one thread writes them.
TEST(ExportWorker, TextExportOnAWorkerWritesWhatTheCallingThreadWrites) {
    WideTree tree;
    TempDir dir;
    CIniData ini(nullptr);
    ini.SetDefaults();
    for (int code : {TEXTENC_UTF8, TEXTENC_SJIS}) {
        SCOPED_TRACE(code);
        ini.m_TEXTCODE = code;
        CText here(&ini);
        here.SetThreads(1);
        ASSERT_TRUE(
            here.ExportFileTree(tree.root.m_RootFolder, platform::NameToQString(dir / "here.csv"), 1, 0));
        CText there(&ini);
        there.SetThreads(4);
        CExportProgress progress;
        there.SetProgress(&progress);
        ASSERT_TRUE(OnWorker(
            progress,
            [&] {
                return there.ExportFileTree(tree.root.m_RootFolder,
                                            platform::NameToQString(dir / "there.csv"), 1, 0);
            },
            false));
        EXPECT_EQ(exporttest::ReadAll(dir / "there.csv"), exporttest::ReadAll(dir / "here.csv"));
        EXPECT_EQ(progress.Total(), tree.Files());
        EXPECT_EQ(progress.Done(), tree.Files());
    }
}

// A stop asked for while the export runs (or before it starts) fails it as
// cancelled: the file that stood there is whole, and no temporary is left.
TEST(ExportWorker, AStoppedExportLeavesTheTargetAsItWas) {
    WideTree tree;
    TempDir dir;
    CIniData ini(nullptr);
    ini.SetDefaults();
    dir.write("list.csv", "the old list\n");
    dir.write("book.xlsx", "the old book\n");
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "asked before" : "asked while running");
        {
            CText text(&ini);
            CExportProgress progress;
            if (before)
                progress.Cancel();
            text.SetProgress(&progress);
            EXPECT_FALSE(OnWorker(
                progress,
                [&] {
                    return text.ExportFileTree(tree.root.m_RootFolder,
                                               platform::NameToQString(dir / "list.csv"), 1, 0);
                },
                true));
            EXPECT_TRUE(text.WasCancelled());
            EXPECT_LT(progress.Done(), tree.Files());
        }
        {
            CExcel excel(&ini);
            CExportProgress progress;
            if (before)
                progress.Cancel();
            excel.SetProgress(&progress);
            EXPECT_FALSE(OnWorker(
                progress,
                [&] {
                    return excel.ExportFolderFile(tree.root.m_RootFolder->m_Folders[0], // 3,000 files
                                                  platform::NameToQString(dir / "book.xlsx"),
                                                  PERDISP_FOLDER_SIZE);
                },
                true));
            EXPECT_TRUE(excel.WasCancelled());
            EXPECT_FALSE(excel.GetErrorText().isEmpty());
        }
        EXPECT_EQ(exporttest::ReadAll(dir / "list.csv"), "the old list\n");
        EXPECT_EQ(exporttest::ReadAll(dir / "book.xlsx"), "the old book\n");
        EXPECT_EQ(exporttest::Names(dir.path(), true), (std::vector<std::string>{"book.xlsx", "list.csv"}));
    }
    // Without a stop the same objects export again.
    CText text(&ini);
    CExportProgress progress;
    text.SetProgress(&progress);
    EXPECT_TRUE(text.ExportFileTree(tree.root.m_RootFolder, platform::NameToQString(dir / "list.csv"), 1, 0));
    EXPECT_FALSE(text.WasCancelled());
    EXPECT_NE(exporttest::ReadAll(dir / "list.csv"), "the old list\n");
}
