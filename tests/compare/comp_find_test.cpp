// The compare find: one fixture row per criterion over a comparison whose
// file pairs each differ in one way, the pruning of one-sided folder pairs,
// the threshold as the dialog reads it, the criterion texts; the text export
// against golden files and the workbook read back in all three display
// modes; the property table of a compared folder and file.
#include "compare/CompFind.h"
#include "compare/CompFindExport.h"
#include "compare/ComparePairing.h"
#include "compare/CompareProperties.h"
#include "export/Excel.h"
#include "export/Text.h"
#include "model/IniData.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include "CompareTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <limits>

namespace {

// The baseline that the other dates are set against. Times() falls back to it for creation and
// access, so a fixture file departs from it only in the field its row names.
const COleDateTime kT(2024, 1, 10, 9, 0, 0);
const COleDateTime kDayLater(2024, 1, 11, 9, 0, 0);
const COleDateTime kDayEarlier(2024, 1, 9, 9, 0, 0);
// 0.4 s after kT.
const COleDateTime kT04(kT.m_dt + 0.4 / 86400.0);

// The arguments run last write, creation, last access, the order of the braces below. Times(kT,
// kDayLater) therefore changes only the creation date, and Times(kT, kT, kDayEarlier) only the
// last access.
model::CFolderTimes Times(const COleDateTime& write, const COleDateTime& create = kT,
                          const COleDateTime& access = kT) {
    return {write, create, access};
}

// Two analyses of /data/S, every file pair differing in one way (source | target):
//   same.txt      100 | 100, equal
//   grew1023      2047 | 1024
//   grew1024      2048 | 1024
//   shrank        100 | 2148
//   newer04       last write 0.4 s later
//   newer         last write a day later
//   older         last write a day earlier
//   nulltime      no last write | kT
//   created       creation a day later
//   accessed      last access a day earlier
//   attrib        R and A | A
//   compressed    compressed | not
//   added.txt     50 | -
//   deleted.txt   - | 60
//   new/n.txt     70 | -    (a folder of the source only)
//   old/o.txt     - | 80    (a folder of the target only)
struct Fixture {
    // Builds both trees completely before pairing them, since the pairs point at the nodes of the
    // two trees. Files are added in the order the tests expect to find them again, so moving a
    // line here also moves names in the expected lists and rows in the exports.
    Fixture() {
        ini.SetDefaults();
        source = std::make_unique<CItemRoot>("/data/S");
        target = std::make_unique<CItemRoot>("/data/S");
        CItemFolder* s = source->m_RootFolder;
        CItemFolder* t = target->m_RootFolder;
        // Adds one file of the same name to each top folder, so that the two meet as one pair.
        // Attributes default to archive on both sides, which keeps them equal unless a call passes
        // its own.
        auto both = [&](const char* name, uint64_t sSize, uint64_t tSize, model::CFolderTimes sTimes,
                        model::CFolderTimes tTimes, int sAttr = ITEMATTR_ARCHIVE,
                        int tAttr = ITEMATTR_ARCHIVE, bool sCompressed = false) {
            testtree::AddFile(
                s, name, sSize,
                {.cluster = 4096, .attributes = sAttr, .compressed = sCompressed, .times = sTimes});
            // Compression is left at its default here, so only the source file can be compressed.
            testtree::AddFile(t, name, tSize, {.cluster = 4096, .attributes = tAttr, .times = tTimes});
        };
        both("same.txt", 100, 100, Times(kT), Times(kT));
        // The two growing files sit on either side of 1 KB: 2047 - 1024 = 1023 bytes and 2048 -
        // 1024 = 1024 bytes.
        both("grew1023", 2047, 1024, Times(kT), Times(kT));
        both("grew1024", 2048, 1024, Times(kT), Times(kT));
        // A loss of 2148 - 100 = 2048 bytes, which is 2 KB exactly. The threshold of 2049 and the
        // "-2.00" of the property table both rest on it.
        both("shrank", 100, 2148, Times(kT), Times(kT));
        both("newer04", 10, 10, Times(kT04), Times(kT));
        both("newer", 10, 10, Times(kDayLater), Times(kT));
        both("older", 10, 10, Times(kDayEarlier), Times(kT));
        both("nulltime", 10, 10, Times(COleDateTime::Null()), Times(kT));
        both("created", 10, 10, Times(kT, kDayLater), Times(kT));
        both("accessed", 10, 10, Times(kT, kT, kDayEarlier), Times(kT));
        both("attrib", 10, 10, Times(kT), Times(kT), ITEMATTR_READONLY | ITEMATTR_ARCHIVE, ITEMATTR_ARCHIVE);
        both("compressed", 10, 10, Times(kT), Times(kT), ITEMATTR_ARCHIVE, ITEMATTR_ARCHIVE, true);
        testtree::AddFile(s, "added.txt", 50, {.cluster = 4096, .times = Times(kT)});
        testtree::AddFile(t, "deleted.txt", 60, {.cluster = 4096, .times = Times(kT)});
        // A folder with no counterpart on the other side, holding one file, gives the searches
        // something to find below the top level.
        testtree::AddFile(testtree::AddFolder(s, "new"), "n.txt", 70, {.cluster = 4096, .times = Times(kT)});
        testtree::AddFile(testtree::AddFolder(t, "old"), "o.txt", 80, {.cluster = 4096, .times = Times(kT)});
        CCompareContext context;
        CCompareItemFolder* top = nullptr;
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor. The call hands the new top pair back through top.
        EXPECT_TRUE(CompareFolderTree(nullptr, top, s, t, context));
        pairs.reset(top);
    }

    // Runs a search to its end, with a cancel flag that stays false. A null from means the whole
    // tree. The result keeps the order of the walk, and the tests compare that order too.
    std::vector<CCompareItemFile*> Search(int criterion, uint64_t threshold = 0,
                                          const CCompareItemFolder* from = nullptr) const {
        std::atomic<bool> cancel{false};
        std::vector<CCompareItemFile*> found;
        compare::SearchCompFolder(from ? from : pairs.get(), criterion, threshold, cancel, found);
        return found;
    }
    // Turns the found pairs into plain strings, so that a failed comparison prints file names and
    // not pointers.
    static std::vector<std::string> Names(const std::vector<CCompareItemFile*>& found) {
        std::vector<std::string> names;
        for (const CCompareItemFile* f : found)
            names.push_back(f->GetName().toStdString());
        return names;
    }
    // Looks only at files directly in the top pair, so "n.txt" and "o.txt" are not found. An
    // unknown name gives null, which the property tests would dereference: a file renamed in the
    // constructor must be renamed in its callers as well.
    CCompareItemFile* Pair(const char* name) const {
        for (CCompareItemFile* f : pairs->m_Files)
            if (f->GetName() == QString::fromUtf8(name))
                return f;
        return nullptr;
    }
    // Finds direct children of the top pair only, which is enough for "new" and "old"; null for
    // another name.
    CCompareItemFolder* FolderPair(const char* name) const {
        for (CCompareItemFolder* f : pairs->m_Folders)
            if (f->GetName() == QString::fromUtf8(name))
                return f;
        return nullptr;
    }

    CIniData ini{nullptr};
    // Members are destroyed in reverse order. With the trees declared before pairs, the pairs go
    // first, while the nodes they point at still exist.
    std::unique_ptr<CItemRoot> source, target;
    std::unique_ptr<CCompareItemFolder> pairs;
};

using Names = std::vector<std::string>;

} // namespace

// Searches the whole tree once per row and compares names in order. A file of the top pair comes
// before those of its subfolders, hence "added.txt" before "n.txt".
TEST(CompFind, EachCriterionFindsThePairsThatDifferThatWay) {
    const Fixture f;
    struct Row {
        int criterion;
        uint64_t threshold;
        Names found;
    };
    // Threshold 0 still asks for a real difference: same.txt is in no size row. One-sided files
    // appear under added or deleted only, although a missing side could be taken for size 0. The
    // last two rows lie just outside the range of criteria and must find nothing.
    const Row rows[] = {
        {COMPFIND_ADDED, 0, {"added.txt", "n.txt"}},
        {COMPFIND_DELETED, 0, {"deleted.txt", "o.txt"}},
        // 0.4 s apart is the same time; a null time against a valid one is not.
        {COMPFIND_UPDATED, 0, {"newer", "older", "nulltime"}},
        // Newer needs no tolerance, but both times valid.
        {COMPFIND_NEWER, 0, {"newer04", "newer"}},
        {COMPFIND_OLDER, 0, {"older"}},
        {COMPFIND_CREATED, 0, {"created"}},
        {COMPFIND_ACCESSED, 0, {"accessed"}},
        // 1 KB: 1023 bytes are not enough, 1024 are; a shrink counts as a change.
        {COMPFIND_SIZE_CHANGED, 1024, {"grew1024", "shrank"}},
        {COMPFIND_SIZE_CHANGED, 0, {"grew1023", "grew1024", "shrank"}},
        {COMPFIND_SIZE_INCREASED, 1024, {"grew1024"}},
        {COMPFIND_SIZE_INCREASED, 1023, {"grew1023", "grew1024"}},
        {COMPFIND_SIZE_DECREASED, 1024, {"shrank"}},
        {COMPFIND_SIZE_DECREASED, 2049, {}},
        // Compression alone is no attribute change.
        {COMPFIND_ATTRIBUTES, 0, {"attrib"}},
        {-1, 0, {}},
        {COMPFIND_COUNT, 0, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Fixture::Names(f.Search(row.criterion, row.threshold)), row.found)
            << "criterion " << row.criterion << " threshold " << row.threshold;
}

TEST(CompFind, OneSidedFolderPairsHoldOnlyTheirOwnSide) {
    const Fixture f;
    const CCompareItemFolder* added = f.FolderPair("new");
    const CCompareItemFolder* deleted = f.FolderPair("old");
    ASSERT_TRUE(added && deleted);
    EXPECT_TRUE(f.Search(COMPFIND_DELETED, 0, added).empty());
    EXPECT_TRUE(f.Search(COMPFIND_ADDED, 0, deleted).empty());
    EXPECT_EQ(Fixture::Names(f.Search(COMPFIND_ADDED, 0, added)), Names{"n.txt"});
    // Relies on the added and deleted criteria having the values below COMPFIND_UPDATED. The
    // criteria from there on compare two sides, and a pair without a target has nothing to
    // compare.
    for (int c = COMPFIND_UPDATED; c < COMPFIND_COUNT; ++c)
        EXPECT_TRUE(f.Search(c, 0, added).empty()) << c;
    // A negative threshold read as unsigned is beyond every difference.
    EXPECT_TRUE(f.Search(COMPFIND_SIZE_CHANGED, compare::CompFindThreshold(QStringLiteral("-1"), 0)).empty());
}

// The flag is set before the walk starts, so the point where it stops does not depend on thread
// timing. The search must not test the flag on entry, or both lists would be empty.
TEST(CompFind, ACancelledWalkKeepsWhatItFoundAndStopsAfterAChildFolder) {
    const Fixture f;
    std::atomic<bool> cancel{true};
    std::vector<CCompareItemFile*> found;
    compare::SearchCompFolder(f.pairs.get(), COMPFIND_ADDED, 0, cancel, found);
    // The top pair's own files and its first child's walk, then the flag.
    EXPECT_EQ(Fixture::Names(found), (Names{"added.txt", "n.txt"}));
    found.clear();
    compare::SearchCompFolder(f.pairs.get(), COMPFIND_DELETED, 0, cancel, found);
    EXPECT_EQ(Fixture::Names(found), (Names{"deleted.txt"})); // new/ walked first, then it stops
}

TEST(CompFind, ThresholdsAreReadAsTheDialogReadsThem) {
    // Reading skips leading blanks, accepts a sign and stops at the first character that is no
    // digit, so "12ab" gives 12. Text without a number gives 0, and a value outside the 64-bit
    // range stays at the nearest limit instead of wrapping.
    const std::pair<const char*, int64_t> numbers[] = {
        {"007", 7},
        {"12ab", 12},
        {"abc", 0},
        {"", 0},
        {"  -5", -5},
        {"+9", 9},
        {"99999999999999999999", std::numeric_limits<int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(compare::ReadThresholdNumber(QString::fromLatin1(text)), value) << text;
    // "abc" reads as 0, which normalizing replaces with 1; other texts come back as the number
    // that was read, without leading zeros or trailing letters.
    EXPECT_EQ(compare::NormalizeThresholdText(QStringLiteral("abc")), QStringLiteral("1"));
    EXPECT_EQ(compare::NormalizeThresholdText(QStringLiteral("007")), QStringLiteral("7"));
    EXPECT_EQ(compare::NormalizeThresholdText(QStringLiteral("12ab")), QStringLiteral("12"));
    EXPECT_EQ(compare::CompFindThreshold(QStringLiteral("1"), SIZEUNIT_KB), 1024u);
    // 2048 MB is 2^11 * 2^20 = 2^31 bytes, one more than a signed 32-bit integer holds, so the
    // scaling has to be done in 64 bits.
    EXPECT_EQ(compare::CompFindThreshold(QStringLiteral("2048"), SIZEUNIT_MB), uint64_t(2048) << 20);
    EXPECT_EQ(compare::CompFindThreshold(QStringLiteral("3"), SIZEUNIT_TB), uint64_t(3) << 40);
    // A unit index of -1 leaves the number unscaled.
    EXPECT_EQ(compare::CompFindThreshold(QStringLiteral("3"), -1), 3u);
}

TEST(CompFind, TheCriterionTextNamesTheSearchAndItsThreshold) {
    // For a size criterion the threshold phrase is put in front of the fixed text; the added
    // criterion below drops the phrase it is given.
    EXPECT_EQ(compare::CompFindCriterionText(COMPFIND_SIZE_INCREASED, QStringLiteral("100MB以上")),
              QStringLiteral("100MB以上サイズが増加したファイル"));
    EXPECT_EQ(compare::CompFindCriterionText(COMPFIND_ADDED, QStringLiteral("ignored")),
              QStringLiteral("追加されたファイル"));
    EXPECT_EQ(compare::CompFindCriterionText(COMPFIND_CREATED, {}),
              QStringLiteral("作成日時が変更されたファイル"));
    EXPECT_EQ(compare::CompFindCriterionText(COMPFIND_ACCESSED, {}),
              QStringLiteral("アクセス日時が変更されたファイル"));
    // A number that belongs to no criterion gives an empty text.
    EXPECT_TRUE(compare::CompFindCriterionText(11, {}).isEmpty());
    // The display mode follows from which sides a found pair can have: an added file has only a
    // source, a deleted one only a target, and an attribute change needs both.
    EXPECT_EQ(compare::CompFindDisplayMode(COMPFIND_ADDED), CFIND_SHOW_SOURCE);
    EXPECT_EQ(compare::CompFindDisplayMode(COMPFIND_DELETED), CFIND_SHOW_TARGET);
    EXPECT_EQ(compare::CompFindDisplayMode(COMPFIND_ATTRIBUTES), CFIND_SHOW_BOTH);
}

// --- Exports ---

namespace {

// A layout of the columns 0 to count - 1, each titled with its own id. A title cell then tells
// which column was written there: with 18 columns the last one reads "t17".
std::vector<CExportData> AllColumns(int count) {
    std::vector<CExportData> layout;
    for (int id = 0; id < count; ++id)
        layout.push_back({id, 1, QStringLiteral("t%1").arg(id)});
    return layout;
}

// A file that cannot be opened reads as empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path starts from the source directory fixed at build time, so the test does not depend on
// the directory it is run from.
QByteArray Golden(const char* name) {
    return ReadAll(QStringLiteral(VELMORAK_SOURCE_DIR "/tests/compare/data/") + QString::fromLatin1(name));
}

} // namespace

TEST(CompFindExport, TextFilesMatchTheirGoldenFilesInEachDisplayMode) {
    Fixture f;
    // The value is 20: 4 in the low four bits for the encoding, and 1 in the bits above them for
    // the line ending.
    f.ini.m_TEXTCODE = 4 | (1 << 4); // UTF-8 without a mark, LF
    f.ini.m_Option3TCompFind = AllColumns(18);
    f.ini.m_Option3TCompFind[2].m_Enable = 0; // a disabled column leaves no gap
    TempDir dir;
    // Each mode gets pairs that have the side it shows. The last case has no pairs at all, and its
    // export must still succeed and match its golden file.
    const struct {
        int mode;
        std::vector<CCompareItemFile*> rows;
        int separator;
        const char* golden;
    } cases[] = {
        {CFIND_SHOW_BOTH, {f.Pair("grew1024"), f.Pair("attrib")}, 1, "compfind_both.csv"},
        {CFIND_SHOW_SOURCE, {f.Pair("added.txt")}, 1, "compfind_source.csv"},
        {CFIND_SHOW_TARGET, {f.Pair("deleted.txt")}, TEXTSEP_TAB, "compfind_target.txt"},
        {CFIND_SHOW_BOTH, {}, 1, "compfind_empty.csv"},
    };
    for (const auto& c : cases) {
        const QString path = platform::NameToQString(dir / c.golden);
        CText text(&f.ini);
        ASSERT_TRUE(ExportCompFindText(text, c.rows, path, c.mode, c.separator)) << c.golden;
        // Compares raw bytes, so a changed encoding, line ending or separator fails as well as a
        // changed value.
        EXPECT_EQ(ReadAll(path), Golden(c.golden)) << c.golden;
    }
}

// Exports to one path three times and reads each workbook back. Columns are addressed by id: 0 is
// the name, 3 the size, 13 the folder path, 14 the last write and 15 the attributes.
TEST(CompFindExport, TheWorkbookHasTwoColouredRowsPerPairOrOneRowOfTheSide) {
    Fixture f;
    f.ini.m_Option3CompFind = AllColumns(18);
    f.ini.m_CompFindLine = 1;
    f.ini.m_CompFindFixed = 0;
    TempDir dir;
    const QString path = platform::NameToQString(dir / "c.xlsx");
    // Colours as the workbook stores them, alpha first: opaque red for an increase, opaque grey
    // for a decrease.
    const QString inc = QStringLiteral("FFFF0000"), dec = QStringLiteral("FF808080");
    // Turns a column id and a row counted from 1 into a cell reference: col(3, 2) is "D2". One
    // letter is enough for ids up to 25, and the layout ends at 17, column R.
    auto col = [](int id, int row) { return QString(QChar(u'A' + id)) + QString::number(row); };
    // A cell that is absent from the sheet reads as an empty text, so the isEmpty checks below
    // hold for a missing cell as well as a blank one.
    auto text = [](const xlsxtest::Sheet& s, const QString& ref) {
        const xlsxtest::Cell* c = xlsxtest::Book::At(s, ref);
        return c ? xlsxtest::Decoded(c->value) : QString();
    };
    {
        CExcel excel(&f.ini);
        // With both sides shown, the pair at index i fills rows 2 + 2i and 3 + 2i below the
        // titles: shrank 2 and 3, newer 4 and 5, attrib 6 and 7.
        ASSERT_TRUE(ExportCompFindExcel(excel, {f.Pair("shrank"), f.Pair("newer"), f.Pair("attrib")}, path,
                                        CFIND_SHOW_BOTH));
        // The book is read while excel is still in scope, so the export has to have finished
        // writing the file by the time it returns.
        const xlsxtest::Book book = xlsxtest::ReadBook(dir / "c.xlsx");
        ASSERT_TRUE(book.ok);
        ASSERT_EQ(book.sheets.size(), 1u);
        const xlsxtest::Sheet& s = book.sheets[0];
        EXPECT_EQ(s.name, QStringLiteral("比較検索結果"));
        EXPECT_EQ(text(s, col(0, 1)), QStringLiteral("t0"));
        // shrank: the source's row above the target's, the size in the decrease colour on both.
        EXPECT_EQ(text(s, col(0, 2)), QStringLiteral("shrank"));
        EXPECT_EQ(text(s, col(3, 2)), QStringLiteral("100"));
        EXPECT_EQ(text(s, col(3, 3)), QStringLiteral("2148"));
        EXPECT_EQ(book.StyleOf(s, col(3, 2)).color, dec);
        EXPECT_EQ(book.StyleOf(s, col(3, 3)).color, dec);
        EXPECT_TRUE(book.StyleOf(s, col(14, 2)).color.isEmpty()); // same last write
        // newer: the last write in the increase colour, the equal sizes plain.
        EXPECT_EQ(book.StyleOf(s, col(14, 4)).color, inc);
        EXPECT_TRUE(book.StyleOf(s, col(3, 4)).color.isEmpty());
        // attrib: code 9 over code 1.
        EXPECT_EQ(text(s, col(15, 6)), QStringLiteral("RA"));
        EXPECT_EQ(text(s, col(15, 7)), QStringLiteral("A"));
        EXPECT_EQ(book.StyleOf(s, col(15, 6)).color, inc);
        // Row 8 is the first one after the third pair; nothing may follow it.
        EXPECT_TRUE(text(s, col(0, 8)).isEmpty());
    }
    // The one-sided modes write a single row per pair. With no second side to compare against, the
    // size keeps its plain colour and row 3 stays empty.
    for (const auto& [mode, pair, name] :
         {std::tuple{CFIND_SHOW_SOURCE, f.Pair("added.txt"), "added.txt"},
          std::tuple{CFIND_SHOW_TARGET, f.Pair("deleted.txt"), "deleted.txt"}}) {
        CExcel excel(&f.ini);
        ASSERT_TRUE(ExportCompFindExcel(excel, {pair}, path, mode));
        const xlsxtest::Book book = xlsxtest::ReadBook(dir / "c.xlsx");
        ASSERT_TRUE(book.ok);
        const xlsxtest::Sheet& s = book.sheets[0];
        EXPECT_EQ(text(s, col(0, 2)), QString::fromLatin1(name));
        EXPECT_EQ(text(s, col(13, 2)), QStringLiteral("/data/S"));
        EXPECT_TRUE(text(s, col(0, 3)).isEmpty()) << mode;
        EXPECT_TRUE(book.StyleOf(s, col(3, 2)).color.isEmpty());
    }
    {
        CExcel excel(&f.ini);
        // Without pairs the workbook is still valid and carries the full title row, up to t17 in
        // R1, with nothing below it.
        ASSERT_TRUE(ExportCompFindExcel(excel, {}, path, CFIND_SHOW_NONE));
        const xlsxtest::Book book = xlsxtest::ReadBook(dir / "c.xlsx");
        ASSERT_TRUE(book.ok);
        EXPECT_EQ(text(book.sheets[0], col(17, 1)), QStringLiteral("t17"));
        EXPECT_TRUE(text(book.sheets[0], col(0, 2)).isEmpty());
    }
}

// --- The property table ---

TEST(CompareProperties, AFilePairShowsEachSideAndTheDifference) {
    Fixture f;
    // A property row is label, source, target, difference. The rows checked here are 0 size, 1
    // size on disk, 2 last write and 3 attributes.
    const auto rows = compare::FilePropertyRows(*f.Pair("attrib"), SIZEDISP_AUTO);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][0], QStringLiteral("ｻｲｽﾞ"));
    EXPECT_EQ(rows[0][3], QStringLiteral("変化なし"));
    // The difference names only the letter that changed: A is on both sides and drops out, while R
    // is on the source alone and gets a plus.
    EXPECT_EQ(rows[3], (compare::PropertyRow{QStringLiteral("属性"), QStringLiteral("RA"),
                                             QStringLiteral("A"), QStringLiteral("+R")}));
    const auto shrank = compare::FilePropertyRows(*f.Pair("shrank"), SIZEDISP_KB);
    EXPECT_EQ(shrank[0][0], QStringLiteral("ｻｲｽﾞ(KB)"));
    EXPECT_EQ(shrank[1][0], QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ(KB)"));
    EXPECT_EQ(shrank[0][3], QStringLiteral("-2.00")); // 2048 bytes less, a bare number of KB
    // 0.4 s later is a change here (exact), shown to the second.
    const auto newer04 = compare::FilePropertyRows(*f.Pair("newer04"), SIZEDISP_AUTO);
    // 0.4 s plus the half second is 0.9 s, which truncates to 0. The sign remains, so the cell
    // differs from the text for no change.
    EXPECT_EQ(newer04[2][3], QStringLiteral("+0日0時間0分0秒"));
    EXPECT_EQ(compare::FilePropertyRows(*f.Pair("older"), SIZEDISP_AUTO)[2][3],
              QStringLiteral("-1日0時間0分0秒"));
    // Half a second added, then truncated: 4.6 s reads 5.
    const double span = 1.0 + 2.0 / 24 + 3.0 / 1440 + 4.6 / 86400;
    EXPECT_EQ(compare::PropertyTimeDiff(COleDateTime(kT.m_dt + span), kT), QStringLiteral("+1日2時間3分5秒"));
    // Swapping the times changes only the sign. The half second is added to the length of the
    // span, not to the signed value, or 4.6 s would read 4 here.
    EXPECT_EQ(compare::PropertyTimeDiff(kT, COleDateTime(kT.m_dt + span)), QStringLiteral("-1日2時間3分5秒"));
    // An added file: "+" with its values, "-" for its times and attributes.
    const auto added = compare::FilePropertyRows(*f.Pair("added.txt"), SIZEDISP_BYTE);
    EXPECT_EQ(added[0], (compare::PropertyRow{QStringLiteral("ｻｲｽﾞ(B)"), QStringLiteral("50"),
                                              QStringLiteral("-"), QStringLiteral("+50")}));
    EXPECT_EQ(added[2][3], QStringLiteral("-"));
    EXPECT_EQ(added[3][3], QStringLiteral("-"));
    // The copy: the header and six rows.
    EXPECT_EQ(compare::PropertyTableText(rows).count(u'\n'), 7);
    EXPECT_TRUE(compare::PropertyTableText(rows).startsWith(QStringLiteral("項目\t比較元\t比較先\t差\n")));
}

TEST(CompareProperties, AFolderPairShowsCountsAndNoTimesForATopFolder) {
    Fixture f;
    const auto top = compare::FolderPropertyRows(*f.pairs, SIZEDISP_BYTE);
    ASSERT_EQ(top.size(), 9u);
    // The label is compared with itself, so the loop checks only the three value cells of the time
    // rows 6 to 8.
    for (int r = 6; r <= 8; ++r)
        EXPECT_EQ(top[size_t(r)], (compare::PropertyRow{top[size_t(r)][0], QStringLiteral("-"),
                                                        QStringLiteral("-"), QStringLiteral("-")}))
            << r;
    EXPECT_EQ(top[2][0], QStringLiteral("ﾌｧｲﾙ数"));
    // Twelve files on both sides plus added.txt make 13. n.txt in the subfolder would make it 14,
    // so this row counts only the files directly in the folder; the target reaches 13 with
    // deleted.txt.
    EXPECT_EQ(top[2][1], QStringLiteral("13"));
    EXPECT_EQ(top[2][2], QStringLiteral("13"));
    EXPECT_EQ(top[2][3], QStringLiteral("変化なし"));
    EXPECT_EQ(top[5][0], QStringLiteral("全ﾌｫﾙﾀﾞ数"));
    // A folder of the source only: "+" and its values, "-" for a count of 0.
    const auto added = compare::FolderPropertyRows(*f.FolderPair("new"), SIZEDISP_BYTE);
    // The folder's size is that of its only file, n.txt with 70 bytes.
    EXPECT_EQ(added[0][1], QStringLiteral("70"));
    EXPECT_EQ(added[0][2], QStringLiteral("-"));
    EXPECT_EQ(added[0][3], QStringLiteral("+70"));
    EXPECT_EQ(added[2][3], QStringLiteral("+1"));
    EXPECT_EQ(added[4][3], QStringLiteral("-")); // no subfolders
    // Unlike the top folders, this pair has a source folder below the top; its time difference is
    // still a dash, because there is no target to subtract.
    EXPECT_EQ(added[6][3], QStringLiteral("-"));
    EXPECT_EQ(added[6][2], QStringLiteral("-"));
}
