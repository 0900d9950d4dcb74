// The sheets of the extension, period and file-size ranking windows, read
// back from the .xlsx files they wrote: the sheet's name, titles, cell
// values, number formats and alignments of every layout kind; shares of the
// rows written (or of the ranking's total), rounded as the lists show them;
// rows of size 0; the layout's order, disabled columns, ruled lines and
// frozen panes; an id outside the layout; an empty list.
#include "export/Excel.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemPeriod.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using xlsxtest::Book;
using xlsxtest::Sheet;

namespace {

struct Exporter {
    Exporter() { ini.SetDefaults(); }
    Book Run(const std::function<bool(CExcel&, const QString&)>& write) {
        CExcel excel(&ini);
        const QString path = platform::NameToQString(dir / "out.xlsx");
        EXPECT_TRUE(write(excel, path)) << qPrintable(excel.GetErrorText());
        return xlsxtest::ReadBook(dir / "out.xlsx");
    }
    CIniData ini{nullptr};
    TempDir dir;
};

// Cells: reference, value ("" for a missing or empty cell), number format,
// right-aligned. A value that the sheet holds as a number compares as one.
struct Expect {
    const char* ref;
    const char* value;
    const char* format;
    bool right;
};

void Check(const Book& book, const Sheet& sheet, const std::vector<Expect>& cells) {
    for (const Expect& e : cells) {
        SCOPED_TRACE(e.ref);
        const xlsxtest::Cell* cell = Book::At(sheet, QString::fromLatin1(e.ref));
        const QString value = cell ? xlsxtest::Decoded(cell->value) : QString();
        const xlsxtest::Style style = book.StyleOf(sheet, QString::fromLatin1(e.ref));
        if (cell && cell->type.isEmpty() && !value.isEmpty())
            EXPECT_TRUE(xlsxtest::SameNumber(value, QString::fromUtf8(e.value), style.numFmt))
                << qPrintable(value);
        else
            EXPECT_EQ(value, QString::fromUtf8(e.value));
        EXPECT_EQ(style.numFmt, QString::fromLatin1(e.format));
        EXPECT_EQ(style.horizontal == QStringLiteral("right"), e.right);
    }
}

std::unique_ptr<CItemExt> Ext(const char* key, int count, uint64_t size, uint64_t disk, const char* type) {
    auto e = std::make_unique<CItemExt>(QString::fromUtf8(key));
    e->m_FileCount = count;
    e->m_Size = size;
    e->m_DiskSize = disk;
    e->m_TypeName = QString::fromUtf8(type);
    return e;
}

// Only the columns ids, in this order, enabled; the others after them, off.
void Arrange(std::vector<CExportData>& layout, const std::vector<int>& ids) {
    std::vector<CExportData> arranged;
    for (int id : ids)
        for (const CExportData& d : layout)
            if (d.m_Id == id)
                arranged.push_back({d.m_Id, true, d.m_Title});
    for (const CExportData& d : layout)
        if (std::find(ids.begin(), ids.end(), d.m_Id) == ids.end())
            arranged.push_back({d.m_Id, false, d.m_Title});
    layout = arranged;
}

} // namespace

TEST(ExcelListSheets, ExtensionSheetTakesItsRowsAsShown) {
    Exporter out;
    out.ini.m_ExtLine = 1;
    out.ini.m_ExtFixed = 1;
    // Shares of 33.335 %, 33.335 % and 33.33 %: rounded, as the list shows
    // them, they add up to 100.01, and each is the number its text reads.
    auto txt = Ext(".TXT", 3, 33335, 40960, "テキスト");
    auto none = Ext("", 1, 33335, 36864, "");
    auto jpg = Ext(".JPG", 2, 33330, 36864, "JPEG 画像");
    auto zero = Ext(".DAT", 1, 0, 0, "");
    const Book book = out.Run([&](CExcel& x, const QString& p) {
        return x.ExportExt({txt.get(), none.get(), jpg.get(), zero.get()}, p);
    });
    ASSERT_TRUE(book.ok);
    ASSERT_EQ(book.sheets.size(), 1u);
    const Sheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, QStringLiteral("拡張子別サイズ"));
    EXPECT_EQ(sheet.dimension, QStringLiteral("A1:P5")); // a header and four rows, no total
    EXPECT_FALSE(sheet.hasFormula);
    Check(book, sheet,
          {
              {"A1", "拡張子", "@", false},
              {"B1", "%", "@", true},
              {"N1", "ディスク上サイズ(TB)", "@", true},
              {"O1", "ファイル数", "@", true},
              {"P1", "種類", "@", false},
              {"A2", ".TXT", "@", false},
              {"B2", "0.3334", "0.00%", true},
              {"C2", "32.55 KB", "@", true},
              {"D2", "40.00 KB", "@", true},
              {"E2", "33335", "#,##0", true},
              {"F2", "40960", "#,##0", true},
              {"G2", "32.55", "#,##0.00", true},
              {"I2", "0.03", "#,##0.00", true},
              {"O2", "3", "#,##0", true},
              {"P2", "テキスト", "@", false},
              {"A3", "", "@", false}, // no extension: an empty key
              {"B3", "0.3334", "0.00%", true},
              {"A4", ".JPG", "@", false},
              {"B4", "0.3333", "0.00%", true},
              {"P4", "JPEG 画像", "@", false},
              {"B5", "0", "0.00%", true},
              {"C5", "0", "@", true}, // a text like every size of the column
          });
    // Ruled lines around the whole table, the header row frozen.
    for (const char* ref : {"A1", "P1", "A5", "P5"}) {
        const xlsxtest::Style s = book.StyleOf(sheet, QString::fromLatin1(ref));
        EXPECT_EQ(s.left + s.top + s.right + s.bottom, QStringLiteral("thinthinthinthin")) << ref;
    }
    EXPECT_EQ(sheet.paneState, QStringLiteral("frozen"));
    EXPECT_EQ(sheet.xSplit, 0);
    EXPECT_EQ(sheet.ySplit, 1);
}

TEST(ExcelListSheets, PeriodSheetInTheLayoutsOrder) {
    Exporter out;
    // Moved and partly disabled: count, key, bytes; freeze 3 keeps the two
    // columns before the marker.
    Arrange(out.ini.m_Option3Period, {14, 0, 4});
    out.ini.m_PeriodFixed = 3;
    out.ini.m_PeriodLine = 0;
    CItemPeriod december(QStringLiteral("2013/12"));
    december.m_FileCount = 2;
    december.m_Size = 300;
    CItemPeriod january(QStringLiteral("2014/01"));
    january.m_FileCount = 1;
    january.m_Size = 100;
    const Book book = out.Run([&](CExcel& x, const QString& p) {
        return x.ExportPeriod({&january, &december}, p);
    });
    ASSERT_TRUE(book.ok);
    const Sheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, QStringLiteral("期間別サイズ"));
    EXPECT_EQ(sheet.dimension, QStringLiteral("A1:C3"));
    Check(book, sheet,
          {
              {"A1", "ファイル数", "@", true},
              {"B1", "期間", "@", false},
              {"C1", "サイズ(B)", "@", true},
              {"A2", "1", "#,##0", true},
              {"B2", "2014/01", "@", false},
              {"C2", "100", "#,##0", true},
              {"B3", "2013/12", "@", false},
          });
    EXPECT_EQ(sheet.xSplit, 2);
    EXPECT_EQ(sheet.ySplit, 1);
    const xlsxtest::Style plain = book.StyleOf(sheet, QStringLiteral("A2"));
    EXPECT_TRUE(plain.left.isEmpty() && plain.top.isEmpty());
}

TEST(ExcelListSheets, FileSheetsOfAnExtensionAPeriodAndTheRanking) {
    CItemRoot root("/data/R");
    CItemFolder* sub = testtree::AddFolder(root.m_RootFolder, "写真");
    const model::CFolderTimes times{{2020, 5, 6, 7, 8, 9}, {2019, 1, 2, 3, 4, 5}, {2021, 10, 11, 12, 13, 14}};
    CItemFile* big = testtree::AddFile(
        sub, "big.jpg", 3000,
        {.cluster = 4096, .attributes = ITEMATTR_READONLY, .times = times, .owner = QStringLiteral("alice")});
    CItemFile* small = testtree::AddFile(root.m_RootFolder, "small.jpg", 1000, {.cluster = 4096});
    const std::vector<CItemFile*> rows{big, small};

    const struct {
        const char* name;
        std::function<bool(CExcel&, const QString&)> run;
        const char* share; // of big.jpg
        const char* textFormat;
    } cases[] = {
        {"拡張子（ファイル）", [&](CExcel& x, const QString& p) { return x.ExportExtFile(rows, p); }, "0.75",
         "General"},
        {"期間（ファイル）", [&](CExcel& x, const QString& p) { return x.ExportPeriodFile(rows, p); }, "0.75",
         "General"},
        // The ranking's shares are of every file it considered, 12,000 bytes here.
        {"ファイルサイズランキング", [&](CExcel& x, const QString& p) { return x.ExportRnk(rows, p, 12000); },
         "0.25", "@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exporter out;
        const Book book = out.Run(c.run);
        ASSERT_TRUE(book.ok);
        const Sheet& sheet = book.sheets[0];
        EXPECT_EQ(sheet.name, QString::fromUtf8(c.name));
        EXPECT_EQ(sheet.dimension, QStringLiteral("A1:T3"));
        Check(book, sheet,
              {
                  {"A1", "ファイル", "@", false},
                  {"O1", "フォルダ", "@", false},
                  {"P1", "更新日時", "@", true},
                  {"Q1", "属性", "@", false},
                  {"S1", "作成日時", "@", true},
                  {"T1", "アクセス日時", "@", true},
                  {"A2", "big.jpg", "@", false},
                  {"B2", c.share, "0.00%", true},
                  {"E2", "3000", "#,##0", true},
                  {"F2", "4096", "#,##0", true},
                  {"O2", "/data/R/写真", "@", false},
                  {"P2", "43957.297326388889", "yyyy/mm/dd hh:mm:ss", false},
                  {"Q2", "R", c.textFormat, false},
                  {"R2", "alice", c.textFormat, false},
                  {"S2", "43467.127835648148", "yyyy/mm/dd hh:mm:ss", false},
                  {"A3", "small.jpg", "@", false},
                  {"O3", "/data/R", "@", false},
              });
    }
}

// A share and a size in a fixed unit are the very numbers their texts show
// (0.45% is 0.0045, not the 0.45 / 100 beside it), the automatic size reads
// as its fixed unit (387.125 KB: 387.13 in both), and the automatic column
// holds texts only, the "0" of an empty file included.
TEST(ExcelListSheets, NumbersAreTheFiguresTheTextsShow) {
    CItemRoot root("/r");
    CItemFile* share = testtree::AddFile(root.m_RootFolder, "share", 45);
    CItemFile* rest = testtree::AddFile(root.m_RootFolder, "rest", 9955);
    CItemFile* kb = testtree::AddFile(root.m_RootFolder, "kb", 387 * 1024 + 128);
    CItemFile* tiny = testtree::AddFile(root.m_RootFolder, "tiny", 42);
    CItemFile* empty = testtree::AddFile(root.m_RootFolder, "empty", 0);
    Exporter out;
    Arrange(out.ini.m_Option3Find, {0, 1, 2, 6});
    const Book shares = out.Run([&](CExcel& x, const QString& p) { return x.ExportFind({share, rest}, p); });
    ASSERT_TRUE(shares.ok);
    const Sheet& s = shares.sheets[0];
    Check(shares, s, {{"B2", "0.0045", "0.00%", true}, {"B3", "0.9955", "0.00%", true}});
    EXPECT_EQ(Book::At(s, QStringLiteral("B2"))->value, QStringLiteral("0.0045"));

    const Book sizes = out.Run([&](CExcel& x, const QString& p) {
        return x.ExportFind({kb, tiny, empty}, p);
    });
    ASSERT_TRUE(sizes.ok);
    Check(sizes, sizes.sheets[0],
          {
              {"C2", "387.13 KB", "@", true},
              {"D2", "387.13", "#,##0.00", true},
              {"C3", "42 Bytes", "@", true},
              {"D3", "0.04", "#,##0.00", true},
              {"C4", "0", "@", true},
              {"D4", "0", "#,##0.00", true},
          });
    for (const char* ref : {"C2", "C3", "C4"})
        EXPECT_FALSE(Book::At(sizes.sheets[0], QString::fromLatin1(ref))->type.isEmpty()) << ref;
}

TEST(ExcelListSheets, EmptyListsZeroSizesAndIdsOutsideTheLayout) {
    // No rows: the header alone, outlined, with lines between its cells.
    Exporter out;
    out.ini.m_RnkLine = 1;
    Arrange(out.ini.m_Option3Rnk, {0, 1});
    Book book = out.Run([](CExcel& x, const QString& p) { return x.ExportRnk({}, p, 0); });
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("ファイルサイズランキング"));
    EXPECT_EQ(book.sheets[0].dimension, QStringLiteral("A1:B1"));
    const xlsxtest::Style a1 = book.StyleOf(book.sheets[0], QStringLiteral("A1"));
    EXPECT_EQ(a1.left + a1.top + a1.right + a1.bottom, QStringLiteral("thinthinthinthin"));

    // Every row of size 0: "0.00%", no division, also with a total of 0.
    CItemRoot root("/r");
    CItemFile* empty = testtree::AddFile(root.m_RootFolder, "empty", 0);
    Exporter zero;
    Arrange(zero.ini.m_Option3ExtFile, {1});
    book = zero.Run([&](CExcel& x, const QString& p) { return x.ExportExtFile({empty, empty}, p); });
    ASSERT_TRUE(book.ok);
    Check(book, book.sheets[0], {{"A2", "0", "0.00%", true}, {"A3", "0", "0.00%", true}});

    // An id the layout does not define (a hand-edited file): its title, empty cells.
    Exporter odd;
    odd.ini.m_Option3Ext = {{0, true, QStringLiteral("拡張子")},
                            {42, true, QStringLiteral("謎")},
                            {14, true, QStringLiteral("ファイル数")}};
    auto txt = Ext(".TXT", 2, 10, 4096, "");
    book = odd.Run([&](CExcel& x, const QString& p) { return x.ExportExt({txt.get()}, p); });
    ASSERT_TRUE(book.ok);
    Check(book, book.sheets[0],
          {{"A1", "拡張子", "@", false},
           {"B1", "謎", "@", false},
           {"B2", "", "General", false},
           {"C2", "2", "#,##0", true}});
}
