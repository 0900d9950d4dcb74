// The groupings behind the size-by-extension and size-by-period windows over
// trees built in memory: the extension key of odd names (none, dot files,
// several dots, case, names that are not UTF-8) and the period key of each
// unit and time stamp (null and invalid stamps, a time kind or unit out of
// range), each row's count and sums against the files listed for it, with
// and without subfolders; which deleted files a list's walk met; the
// totals' sort against its predicate, with the files without a date last.
#include "analysis/AnalysisListOrder.h"
#include "analysis/ExtGrouping.h"
#include "analysis/PeriodGrouping.h"
#include "analysis/TotalsSort.h"
#include "model/ColumnIds.h"
#include "model/FilterItemFolder.h"
#include "model/Format.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using testtree::AddFile;
using testtree::AddFolder;
using testtree::AllTimes;

std::string S(const QString& s) {
    return s.toStdString();
}

std::vector<std::string> Names(const std::vector<CItemFile*>& files) {
    std::vector<std::string> names;
    for (const CItemFile* f : files)
        names.emplace_back(f->GetNameBytes());
    return names;
}

using N = std::vector<std::string>;

struct Row {
    int count;
    uint64_t size;
    uint64_t disk;
    bool operator==(const Row&) const = default;
};

template <class Grouping, class KeyOf> std::map<std::string, Row> Rows(const Grouping& g, KeyOf keyOf) {
    std::map<std::string, Row> rows;
    for (const auto& r : g.m_Rows) {
        EXPECT_FALSE(rows.count(S(keyOf(*r)))) << "a key twice: " << S(keyOf(*r));
        rows[S(keyOf(*r))] = Row{int(r->m_FileCount), r->m_Size, r->m_DiskSize};
    }
    return rows;
}

std::map<std::string, Row> ExtRows(const CItemFolder& folder, bool subDir) {
    return Rows(GroupByExtension(folder, subDir), [](const CItemExt& e) { return e.m_Ext; });
}

std::map<std::string, Row> PeriodRows(const CItemFolder& folder, bool subDir, int unit, int kind) {
    return Rows(GroupByPeriod(folder, subDir, unit, kind), [](const CItemPeriod& p) { return p.m_Period; });
}

} // namespace

TEST(ExtGrouping, KeysOfOddNames) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"readme.Txt", ".TXT"},
        {"a.TXT", ".TXT"},
        {"c.txt", ".TXT"},
        {"archive.tar.gz", ".GZ"},
        {"Makefile", ""},
        {".bashrc", ""},
        {".config.json", ".JSON"},
        {"notes.", ""},
        {"a..b", ".B"},
        {"...", ""},
        {"写真.JPG", ".JPG"},
        {"メモ.ｔｘｔ", ".ＴＸＴ"},
        {"x.tar.", ""},
        {"file.straße", ".STRASSE"},
        {"v1.2.3-rc", ".3-RC"},
    };
    for (const auto& c : cases) {
        CItemRoot root("/r");
        AddFile(root.m_RootFolder, c.name, 7);
        const auto rows = ExtRows(*root.m_RootFolder, false);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows.begin()->first, c.key) << c.name;
        // The key is the model's, which the lower list and the exports use too.
        EXPECT_EQ(S(GetExtension(*root.m_RootFolder->m_Files[0])), c.key) << c.name;
    }
    // A name that is not UTF-8 keeps its bytes in the key, losslessly.
    CItemRoot root("/r");
    AddFile(root.m_RootFolder, "bad.\xff\xfe", 1);
    AddFile(root.m_RootFolder, "good.\xff\xfe", 2);
    const CExtGrouping g = GroupByExtension(*root.m_RootFolder, false);
    ASSERT_EQ(g.m_Rows.size(), 1u);
    EXPECT_EQ(g.m_Rows[0]->m_FileCount, 2);
    EXPECT_EQ(CollectExtFiles(*root.m_RootFolder, false, g.m_Rows[0]->m_Ext).m_Files.size(), 2u);
}

TEST(ExtGrouping, RowsAddUpToTheirFilesWithAndWithoutSubfolders) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    AddFile(top, "a.txt", 100, {.cluster = 4096});
    AddFile(top, "B.TXT", 5000, {.cluster = 4096});
    AddFile(top, "c.Txt", 0, {.cluster = 4096});
    AddFile(top, "noext", 10, {.cluster = 4096});
    CItemFolder* sub = AddFolder(top, "sub");
    AddFile(sub, "d.txt", 1, {.cluster = 4096});
    AddFile(sub, "e.jpg", 9000, {.cluster = 4096});
    CItemFolder* deep = AddFolder(sub, "deep");
    AddFile(deep, "f.JPG", 1, {.cluster = 4096});
    AddFolder(top, "empty");

    EXPECT_EQ(ExtRows(*top, false), (std::map<std::string, Row>{
                                        {"", {1, 10, 4096}},
                                        {".TXT", {3, 5100, 4096 + 8192}},
                                    }));
    EXPECT_EQ(ExtRows(*top, true), (std::map<std::string, Row>{
                                       {"", {1, 10, 4096}},
                                       {".TXT", {4, 5101, 4096 + 8192 + 4096}},
                                       {".JPG", {2, 9001, 12288 + 4096}},
                                   }));
    EXPECT_EQ(GroupByExtension(*top, true).m_TotalSize, 14112u);
    // The files of a row, in the walk's order (own files, then each
    // subfolder's before its own subfolders'), as many and as large as the row.
    const CFileSelection txt = CollectExtFiles(*top, true, QStringLiteral(".TXT"));
    EXPECT_EQ(Names(txt.m_Files), (N{"a.txt", "B.TXT", "c.Txt", "d.txt"}));
    EXPECT_EQ(txt.m_TotalSize, 5101u);
    EXPECT_EQ(Names(CollectExtFiles(*top, true, QStringLiteral(".jpg")).m_Files), (N{"e.jpg", "f.JPG"}));
    EXPECT_EQ(Names(CollectExtFiles(*top, false, QStringLiteral(".JPG")).m_Files), N{});
    EXPECT_EQ(Names(CollectExtFiles(*top, true, QString()).m_Files), N{"noext"});
    // A folder without files, or whose subtree has none.
    EXPECT_TRUE(GroupByExtension(*AddFolder(top, "void"), true).m_Rows.empty());
}

TEST(PeriodGrouping, KeysOfEachUnitAndTimeStamp) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    // Written, created and accessed on different days.
    const model::CFolderTimes times{
        {2013, 12, 24, 23, 59, 59}, {2013, 12, 1, 0, 0, 0}, {2014, 1, 2, 3, 4, 5}};
    CItemFile* f = AddFile(top, "f", 1, {.times = times});
    const struct {
        int unit;
        int kind;
        const char* key;
    } cases[] = {
        {PERIODUNIT_DAY, model::TIMEKIND_LAST_WRITE, "2013/12/24"},
        {PERIODUNIT_MONTH, model::TIMEKIND_LAST_WRITE, "2013/12"},
        {PERIODUNIT_YEAR, model::TIMEKIND_LAST_WRITE, "2013"},
        {PERIODUNIT_DAY, model::TIMEKIND_CREATION, "2013/12/01"},
        {PERIODUNIT_DAY, model::TIMEKIND_LAST_ACCESS, "2014/01/02"},
        {PERIODUNIT_YEAR, model::TIMEKIND_LAST_ACCESS, "2014"},
        {PERIODUNIT_MONTH, -1, "(日付なし)"}, // no such stamp: every file without a date
        {PERIODUNIT_MONTH, 3, "(日付なし)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S(GetPeriodKey(*f, c.unit, c.kind)), c.key) << c.unit << "/" << c.kind;
        const auto rows = PeriodRows(*top, false, c.unit, c.kind);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.begin()->first, c.key);
    }
    // A unit out of range counts no file at all.
    EXPECT_TRUE(PeriodRows(*top, false, 3, model::TIMEKIND_LAST_WRITE).empty());
    EXPECT_TRUE(CollectPeriodFiles(*top, false, -1, 0, QString()).m_Files.empty());

    // A stamp the file system did not report, and one no date can show.
    AddFile(top, "null", 2);
    AddFile(top, "bad", 4, {.times = AllTimes(COleDateTime(1e9, COleDateTime::valid))});
    AddFile(top, "invalid", 8, {.times = AllTimes(COleDateTime(0.0, COleDateTime::invalid))});
    EXPECT_EQ(PeriodRows(*top, false, PERIODUNIT_DAY, model::TIMEKIND_LAST_WRITE),
              (std::map<std::string, Row>{
                  {"2013/12/24", {1, 1, 0}}, {"(日付なし)", {1, 2, 0}}, {"Invalid DateTime", {2, 12, 0}}}));
    EXPECT_EQ(
        Names(CollectPeriodFiles(*top, false, PERIODUNIT_DAY, 0, QStringLiteral("Invalid DateTime")).m_Files),
        (N{"bad", "invalid"}));
    EXPECT_EQ(
        Names(CollectPeriodFiles(*top, false, PERIODUNIT_YEAR, 0, QStringLiteral("(日付なし)")).m_Files),
        (N{"null"}));
    EXPECT_TRUE(CollectPeriodFiles(*top, false, PERIODUNIT_YEAR, 0, QString()).m_Files.empty());
}

TEST(PeriodGrouping, OneMonthFromItsFirstToItsLastDayWithAndWithoutSubfolders) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    auto created = [](int y, int m, int d, int h) {
        return model::CFolderTimes{COleDateTime::Null(), COleDateTime(y, m, d, h, 0, 0),
                                   COleDateTime::Null()};
    };
    AddFile(top, "first", 100, {.cluster = 4096, .times = created(2013, 12, 1, 0)});
    AddFile(top, "last", 200, {.cluster = 4096, .times = created(2013, 12, 31, 23)});
    AddFile(top, "next", 300, {.cluster = 4096, .times = created(2014, 1, 1, 0)});
    CItemFolder* sub = AddFolder(top, "sub");
    AddFile(sub, "below", 400, {.cluster = 4096, .times = created(2013, 12, 15, 12)});

    EXPECT_EQ(PeriodRows(*top, false, PERIODUNIT_MONTH, model::TIMEKIND_CREATION),
              (std::map<std::string, Row>{{"2013/12", {2, 300, 8192}}, {"2014/01", {1, 300, 4096}}}));
    EXPECT_EQ(PeriodRows(*top, true, PERIODUNIT_MONTH, model::TIMEKIND_CREATION),
              (std::map<std::string, Row>{{"2013/12", {3, 700, 12288}}, {"2014/01", {1, 300, 4096}}}));
    EXPECT_EQ(PeriodRows(*top, true, PERIODUNIT_YEAR, model::TIMEKIND_CREATION),
              (std::map<std::string, Row>{{"2013", {3, 700, 12288}}, {"2014", {1, 300, 4096}}}));
    const CFileSelection december =
        CollectPeriodFiles(*top, true, PERIODUNIT_MONTH, model::TIMEKIND_CREATION, QStringLiteral("2013/12"));
    EXPECT_EQ(Names(december.m_Files), (N{"first", "last", "below"}));
    EXPECT_EQ(december.m_TotalSize, 700u);
}

TEST(PeriodGrouping, TheQuickKeysAreTheDateTexts) {
    // Many stamps over the whole range of dates, near midnight and the
    // rounding to whole seconds: every row holds exactly the files whose
    // own key text is its key.
    CItemRoot root("/r");
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> days(-657400.0, 2958400.0);
    for (int i = 0; i < 3000; ++i) {
        double dt = days(rng);
        if (i % 3 == 0)
            dt = std::floor(dt) + 1.0 - 0.4 / 86400.0; // rounds up to the next day
        AddFile(root.m_RootFolder, "f" + std::to_string(i), 1, {.times = AllTimes(COleDateTime(dt))});
    }
    for (int unit : {PERIODUNIT_DAY, PERIODUNIT_MONTH, PERIODUNIT_YEAR}) {
        std::map<std::string, int> expected;
        for (const CItemFile* f : root.m_RootFolder->m_Files)
            ++expected[S(GetPeriodKey(*f, unit, model::TIMEKIND_LAST_ACCESS))];
        std::map<std::string, int> got;
        for (const auto& [key, row] :
             PeriodRows(*root.m_RootFolder, false, unit, model::TIMEKIND_LAST_ACCESS))
            got[key] = row.count;
        EXPECT_EQ(got, expected) << unit;
    }
}

// Files without a birth time (most of /usr on many file systems) make the row
// "(日付なし)", which comes after every date, in both directions of the date
// order, and sorts as any row by the other columns.
TEST(PeriodGrouping, FilesWithoutTheStampComeLastByDate) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    auto created = [](const COleDateTime& t) {
        return model::CFolderTimes{COleDateTime(2020, 1, 1, 0, 0, 0), t, COleDateTime::Null()};
    };
    AddFile(top, "nobirth1", 900, {.times = created(COleDateTime::Null())});
    AddFile(top, "old", 10, {.times = created(COleDateTime(2013, 5, 1, 0, 0, 0))});
    AddFile(top, "nobirth2", 50, {.times = created(COleDateTime::Null())});
    AddFile(top, "new", 20, {.times = created(COleDateTime(2024, 2, 3, 0, 0, 0))});
    AddFile(top, "bad", 30, {.times = created(COleDateTime(0.0, COleDateTime::invalid))});
    const CPeriodGrouping g = GroupByPeriod(*top, false, PERIODUNIT_YEAR, model::TIMEKIND_CREATION);
    std::vector<CItemPeriod*> rows;
    for (const auto& r : g.m_Rows)
        rows.push_back(r.get());
    auto keys = [](const std::vector<CItemPeriod*>& rs) {
        std::vector<std::string> out;
        for (const CItemPeriod* r : rs)
            out.push_back(S(r->m_Period));
        return out;
    };
    const struct {
        int column;
        bool ascending;
        N order;
    } cases[] = {
        {COL_PERIOD_PERIOD, true, {"2013", "2024", "Invalid DateTime", "(日付なし)"}},
        {COL_PERIOD_PERIOD, false, {"Invalid DateTime", "2024", "2013", "(日付なし)"}},
        {COL_PERIOD_SIZE, false, {"(日付なし)", "Invalid DateTime", "2024", "2013"}},
        {COL_PERIOD_SIZE, true, {"2013", "2024", "Invalid DateTime", "(日付なし)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.ascending);
        const CSortState sort{c.column, c.ascending};
        std::vector<CItemPeriod*> fast = rows, slow = rows;
        SortPeriodItems(fast, sort);
        std::sort(slow.begin(), slow.end(),
                  [&](const CItemPeriod* a, const CItemPeriod* b) { return ComparePeriodItems(sort, a, b); });
        EXPECT_EQ(keys(fast), c.order);
        EXPECT_EQ(keys(slow), c.order);
    }
    for (const CItemPeriod* r : rows)
        if (r->IsUndated()) {
            EXPECT_EQ(r->m_FileCount, 2);
            EXPECT_EQ(r->m_Size, 950u);
        }
}

TEST(GroupingWalk, DeletedFilesBelongToAListByItsWalk) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* sub = AddFolder(top, "sub");
    CItemFolder* other = AddFolder(top, "other");
    CItemFile* own = AddFile(top, "own.txt", 1);
    CItemFile* below = AddFile(sub, "below.txt", 1);
    CItemFile* aside = AddFile(other, "aside.txt", 1);
    EXPECT_TRUE(IsFileInWalk(*own, *top, false));
    EXPECT_FALSE(IsFileInWalk(*below, *top, false));
    EXPECT_TRUE(IsFileInWalk(*below, *top, true));
    EXPECT_FALSE(IsFileInWalk(*own, *sub, true)); // above the list's folder
    EXPECT_FALSE(IsFileInWalk(*aside, *sub, true));
    // The mirror of a name filter lists the same files in folders of its own.
    std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(root, QStringLiteral("*.txt")));
    CItemFolder* mirrorTop = mirror->m_RootFolder;
    ASSERT_EQ(mirrorTop->m_Folders.size(), 2u);
    EXPECT_TRUE(IsFileInWalk(*own, *mirrorTop, false));
    EXPECT_TRUE(IsFileInWalk(*below, *mirrorTop, true));
    EXPECT_TRUE(IsFileInWalk(*below, *mirrorTop->m_Folders[0], false));
    EXPECT_FALSE(IsFileInWalk(*aside, *mirrorTop->m_Folders[0], true));
}

TEST(TotalsSort, TheOrderOfThePredicateWithTextsRankedOnce) {
    // Rows with ties on every number and on the type name.
    std::vector<std::unique_ptr<CItemExt>> records;
    std::vector<std::unique_ptr<CItemPeriod>> periods;
    const char* keys[] = {".b", ".A", ".a", "", ".ä", ".Z", ".c", ".10", ".9"};
    int i = 0;
    for (const char* key : keys) {
        auto e = std::make_unique<CItemExt>(QString::fromUtf8(key));
        e->m_Size = uint64_t(i % 3) * 10;
        e->m_DiskSize = uint64_t(i % 2) * 4096;
        e->m_FileCount = i % 4;
        e->m_TypeName = i % 2 ? QStringLiteral("文書") : QStringLiteral("Image");
        records.push_back(std::move(e));
        auto p = std::make_unique<CItemPeriod>(
            QStringLiteral("2013/%1").arg(i % 5 + 1, 2, 10, QLatin1Char('0')) + QString::number(i));
        p->m_Size = uint64_t(i % 3) * 10;
        p->m_DiskSize = uint64_t(i % 2) * 4096;
        p->m_FileCount = i % 4;
        periods.push_back(std::move(p));
        ++i;
    }
    std::vector<CItemExt*> exts;
    for (auto& e : records)
        exts.push_back(e.get());
    std::vector<CItemPeriod*> rows;
    for (auto& p : periods)
        rows.push_back(p.get());
    for (int column = 0; column < COL_EXT_COUNT; ++column)
        for (bool ascending : {true, false}) {
            const CSortState sort{column, ascending};
            std::vector<CItemExt*> fast = exts, slow = exts;
            SortExtItems(fast, sort);
            std::sort(slow.begin(), slow.end(),
                      [&](const CItemExt* a, const CItemExt* b) { return CompareExtItems(sort, a, b); });
            EXPECT_EQ(fast, slow) << column << ascending;
            if (column < COL_PERIOD_COUNT) {
                std::vector<CItemPeriod*> pf = rows, ps = rows;
                SortPeriodItems(pf, sort);
                std::sort(ps.begin(), ps.end(), [&](const CItemPeriod* a, const CItemPeriod* b) {
                    return ComparePeriodItems(sort, a, b);
                });
                EXPECT_EQ(pf, ps) << column << ascending;
            }
        }
    // A column out of range leaves the rows as they are.
    std::vector<CItemExt*> same = exts;
    SortExtItems(same, {COL_EXT_COUNT, true});
    EXPECT_EQ(same, exts);
    std::vector<CItemPeriod*> samePeriods = rows;
    SortPeriodItems(samePeriods, {COL_PERIOD_COUNT, false});
    EXPECT_EQ(samePeriods, rows);
}
