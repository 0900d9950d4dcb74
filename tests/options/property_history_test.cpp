// The size history of the property dialogs over real result files in a
// temporary history folder: which saved results give an entry, the in-memory
// entry ("Now", or the opened result's own), folders and files, and a stop.
#include "model/HistoryFile.h"
#include "model/ItemRoot.h"
#include "model/ResultFile.h"
#include "options/PropertyHistory.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <QString>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kBase = 1'388'720'096; // 2014/01/03 12:34:56 in Tokyo

struct Seen {
    QString label;
    uint64_t size;
    bool current;
};

class PropertyHistory : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir.mkdir("history");
        m_Folder = QString::fromStdString(m_Dir / "history");
    }

    // An analysis of top with /data/docs/report.txt of the given size, saved
    // at kBase + offset seconds; the file's name (without ".dat").
    QString Save(const char* top, uint64_t size, int offset, bool withFile = true) {
        CItemRoot root{std::string_view(top)};
        CItemFolder* folder = root.m_RootFolder;
        if (std::string_view(top) == "/data")
            folder = testtree::AddFolder(folder, "docs");
        else if (std::string_view(top) == "/")
            folder = testtree::AddFolder(testtree::AddFolder(folder, "data"), "docs");
        if (withFile)
            testtree::AddFile(folder, "report.txt", size, {.disk = size + 100});
        testtree::AddFile(folder, "other.txt", 7);
        return model::SaveResultToFolder(root, QString(), m_Folder, kBase + offset);
    }

    CPropertyHistoryRequest Request(bool loaded = false, COleDateTime shown = COleDateTime()) const {
        CPropertyHistoryRequest r;
        r.m_HistoryFolder = m_Folder;
        r.m_ItemPath = QStringLiteral("/data/docs");
        r.m_FileName = QStringLiteral("report.txt");
        r.m_LoadedFromFile = loaded;
        r.m_ShownTime = shown;
        return r;
    }

    std::vector<Seen> ReadFile(const CPropertyHistoryRequest& request, uint64_t inMemorySize = 999,
                               bool* completed = nullptr) {
        CPropertyFileData memory;
        memory.m_Size = inMemorySize;
        std::vector<Seen> seen;
        std::atomic<bool> stop{m_Stop};
        const bool done = ReadFileHistory(request, memory, stop, [&](CPropertyFileData d, bool current) {
            seen.push_back({d.m_Label, d.m_Size, current});
        });
        if (completed)
            *completed = done;
        return seen;
    }

    TempDir m_Dir;
    QString m_Folder;
    bool m_Stop = false;
};

} // namespace

TEST_F(PropertyHistory, WithoutSavedResultsOnlyNowIsCurrent) {
    const std::vector<Seen> seen = ReadFile(Request());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].label, QStringLiteral("Now"));
    EXPECT_EQ(seen[0].size, 999u);
    EXPECT_TRUE(seen[0].current);
}

// The saved results come oldest first, whatever order the folder lists them
// in (here they are written in another order than their times).
TEST_F(PropertyHistory, SavedResultsThatHoldTheFileOldestFirstThenNow) {
    Save("/", 200, 60);
    Save("/data/docs", 300, 120);
    Save("/data/docs/deeper", 1, 180); // below the item: not read
    Save("/data", 100, 0);
    Save("/data2", 1, 240);       // a prefix by characters only: nothing found
    Save("/data", 1, 300, false); // the file is not in it
    Save("/Data", 1, 360);        // paths compare case-sensitively here
    Save("/data", 400, -60);
    std::ofstream(m_Dir / "history/20140103130000.dat") << "damaged"; // not listed at all
    std::ofstream(m_Dir / "history/20140103130100.dat", std::ios::binary)
        .write("\xFF\xFE\xFF\x10Velmorak Version", 20); // header cut short: not listed

    const std::vector<Seen> seen = ReadFile(Request());
    std::vector<std::pair<std::string, uint64_t>> entries;
    for (const Seen& s : seen) {
        entries.emplace_back(s.label.toStdString(), s.size);
        EXPECT_EQ(s.current, s.label == QStringLiteral("Now")) << s.label.toStdString();
    }
    const std::vector<std::pair<std::string, uint64_t>> expected{{"2014/01/03 12:33:56", 400},
                                                                 {"2014/01/03 12:34:56", 100},
                                                                 {"2014/01/03 12:35:56", 200},
                                                                 {"2014/01/03 12:36:56", 300},
                                                                 {"Now", 999}};
    EXPECT_EQ(entries, expected);
}

TEST_F(PropertyHistory, AnOpenedResultIsTakenFromMemoryAndThereIsNoNow) {
    const QString opened = Save("/data", 100, 0);
    Save("/data", 200, 60);
    const COleDateTime shown = model::CatalogueDateOfName(opened);
    // Within half a second: the opened result's entry is the in-memory one.
    const std::vector<Seen> seen = ReadFile(Request(true, COleDateTime(shown.m_dt + 0.4 / 86400)), 555);
    ASSERT_EQ(seen.size(), 2u);
    int current = 0;
    for (const Seen& s : seen) {
        EXPECT_NE(s.label, QStringLiteral("Now"));
        if (s.current) {
            ++current;
            EXPECT_EQ(s.label, QStringLiteral("2014/01/03 12:34:56"));
            EXPECT_EQ(s.size, 555u);
        } else {
            EXPECT_EQ(s.size, 200u);
        }
    }
    EXPECT_EQ(current, 1);
    // Farther off: read from the file like the others, nothing is current.
    const std::vector<Seen> apart = ReadFile(Request(true, COleDateTime(shown.m_dt + 0.6 / 86400)), 555);
    ASSERT_EQ(apart.size(), 2u);
    for (const Seen& s : apart) {
        EXPECT_FALSE(s.current);
        EXPECT_NE(s.size, 555u);
    }
}

TEST_F(PropertyHistory, FoldersGiveTheirCountsDirectAndBelow) {
    CItemRoot root{std::string_view("/data")};
    CItemFolder* docs = testtree::AddFolder(root.m_RootFolder, "docs");
    testtree::AddFile(testtree::AddFolder(docs, "a"), "x", 10);
    testtree::AddFolder(testtree::AddFolder(docs, "b"), "c");
    testtree::AddFile(docs, "y", 5);
    ASSERT_FALSE(model::SaveResultToFolder(root, QString(), m_Folder, kBase).isEmpty());

    CPropertyHistoryRequest request = Request();
    request.m_FileName.clear();
    std::vector<CPropertyFolderData> seen;
    std::atomic<bool> stop{false};
    ASSERT_TRUE(ReadFolderHistory(request, CPropertyFolderData(QString(), *docs), stop,
                                  [&](CPropertyFolderData d, bool) { seen.push_back(std::move(d)); }));
    ASSERT_EQ(seen.size(), 2u);
    for (const CPropertyFolderData& d : seen) {
        EXPECT_EQ(d.m_Size, 15u);
        EXPECT_EQ(d.m_DirectFolderCount, 2);
        EXPECT_EQ(d.m_FolderCount, 3);
        EXPECT_EQ(d.m_DirectFileCount, 1);
        EXPECT_EQ(d.m_FileCount, 2u);
    }
    EXPECT_EQ(seen[0].m_Label, QStringLiteral("2014/01/03 12:34:56"));
    EXPECT_EQ(seen[1].m_Label, QStringLiteral("Now"));
}

TEST_F(PropertyHistory, AStopBeforeTheFirstResultEndsWithoutNow) {
    Save("/data", 100, 0);
    m_Stop = true;
    bool completed = true;
    EXPECT_TRUE(ReadFile(Request(), 1, &completed).empty());
    EXPECT_FALSE(completed);
}

TEST(PropertyHistoryTime, TheShownAnalysisIsMatchedByStatusAndHalfASecond) {
    const double second = 1.0 / 86400;
    const struct {
        COleDateTime a, b;
        bool same;
    } cases[] = {
        {COleDateTime(41642.5), COleDateTime(41642.5 + 0.49 * second), true},
        {COleDateTime(41642.5), COleDateTime(41642.5 - 0.49 * second), true},
        {COleDateTime(41642.5), COleDateTime(41642.5 + 0.51 * second), false},
        {COleDateTime::Null(), COleDateTime::Null(), true},
        {COleDateTime::Null(), COleDateTime(0.0), false},
        {COleDateTime(1.0, COleDateTime::invalid), COleDateTime(1.0, COleDateTime::invalid), false},
        // The instant counts, not the day number: -0.5 and 0.5 are both noon of 1899-12-30.
        {COleDateTime(-0.5), COleDateTime(0.5), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSameAnalysisTime(c.a, c.b), c.same) << c.a.m_dt << " " << c.b.m_dt;
}
