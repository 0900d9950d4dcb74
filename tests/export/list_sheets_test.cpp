// The sheets of the folder-size ranking, of the files of a ranked folder, of
// the empty folders and of the find results, read back from the .xlsx files:
// sheet names, titles, values, number formats and alignment by column id,
// the shares (of the total passed in for the ranking, of the rows for the
// files), rows in the order given, an empty list, a layout reordered with a
// column disabled before the freeze marker.
#include "export/Excel.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

#include <functional>

using xlsxtest::Book;
using xlsxtest::Sheet;

namespace {

// /data/R: A (alice, fixed times) with a.txt 2500 (read-only, hidden, bob)
// and b.bin 0; B without files; A/C with c.log 500.
struct Tree {
    Tree() : root("/data/R") {
        using testtree::AddFile;
        using testtree::AddFolder;
        R = root.m_RootFolder;
        A = AddFolder(R, "A",
                      {.times = model::CFolderTimes{{2014, 1, 3, 12, 34, 56},
                                                    {2013, 12, 31, 23, 59, 59},
                                                    {2014, 2, 1, 0, 0, 0}},
                       .owner = "alice"});
        B = AddFolder(R, "B");
        C = AddFolder(A, "C");
        a = AddFile(A, "a.txt", 2500,
                    {.cluster = 4096,
                     .attributes = ITEMATTR_READONLY | ITEMATTR_HIDDEN,
                     .times = {{2020, 5, 6, 7, 8, 9}, {2019, 1, 2, 3, 4, 5}, {2021, 10, 11, 12, 13, 14}},
                     .owner = "bob"});
        b = AddFile(A, "b.bin", 0, {.cluster = 4096});
        c = AddFile(C, "c.log", 500, {.cluster = 4096});
    }
    CItemRoot root;
    CItemFolder *R, *A, *B, *C;
    CItemFile *a, *b, *c;
};

struct Exporter {
    Exporter() { ini.SetDefaults(); }
    Book Write(const std::function<bool(CExcel&, const QString&)>& write) {
        CExcel excel(&ini);
        const QString path = platform::NameToQString(dir / "out.xlsx");
        EXPECT_TRUE(write(excel, path)) << qPrintable(excel.GetErrorText());
        return xlsxtest::ReadBook(dir / "out.xlsx");
    }
    CIniData ini{nullptr};
    TempDir dir;
};

struct Expect {
    const char* ref;
    const char* value; // a number's text, or the string
    const char* format;
    bool right;
};

void Check(const Book& book, const Sheet& sheet, std::initializer_list<Expect> cells) {
    for (const Expect& e : cells) {
        SCOPED_TRACE(e.ref);
        const xlsxtest::Cell* cell = Book::At(sheet, QString::fromLatin1(e.ref));
        ASSERT_TRUE(cell);
        const xlsxtest::Style style = book.StyleOf(sheet, QString::fromLatin1(e.ref));
        if (cell->type.isEmpty())
            EXPECT_TRUE(xlsxtest::SameNumber(cell->value, QString::fromLatin1(e.value), style.numFmt))
                << qPrintable(cell->value);
        else
            EXPECT_EQ(xlsxtest::Decoded(cell->value), QString::fromUtf8(e.value));
        EXPECT_EQ(style.numFmt, QString::fromLatin1(e.format));
        EXPECT_EQ(style.horizontal == QStringLiteral("right"), e.right);
    }
}

} // namespace

TEST(ListSheets, RankedFoldersByTheirOwnFiles) {
    Tree t;
    Exporter out;
    const Book book = out.Write([&](CExcel& excel, const QString& path) {
        // The total counts a folder below the cut as well.
        return excel.ExportDirRnk({t.A, t.B}, path, 5000);
    });
    ASSERT_TRUE(book.ok);
    ASSERT_EQ(book.sheets.size(), size_t(1));
    const Sheet& s = book.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("フォルダサイズランキング"));
    EXPECT_EQ(s.dimension, QStringLiteral("A1:S3"));
    Check(book, s,
          {
              {"A1", "フォルダ", "@", false},
              {"B1", "%", "@", true},
              {"O1", "ファイル数", "@", true},
              {"P1", "更新日時", "@", true},
              {"Q1", "所有者", "@", false},
              {"R1", "作成日時", "@", true},
              {"A2", "/data/R/A", "@", false},
              {"B2", "0.5", "0.00%", true},
              {"C2", "2.44 KB", "@", true},
              {"D2", "4.00 KB", "@", true}, // its own files' clusters, not C's
              {"E2", "2500", "#,##0", true},
              {"F2", "4096", "#,##0", true},
              {"G2", "2.44", "#,##0.00", true},
              {"O2", "2", "#,##0", true},
              {"P2", "41642.524259259262", "yyyy/mm/dd hh:mm:ss", false},
              {"Q2", "alice", "@", false},
              {"A3", "/data/R/B", "@", false},
              {"B3", "0", "0.00%", true},
              {"E3", "0", "#,##0", true},
              {"O3", "0", "#,##0", true},
          });
}

TEST(ListSheets, FilesOfARankedFolderAndFoundFiles) {
    Tree t;
    // The ranked folder's files: the attribute and owner columns are text.
    Exporter ranked;
    const Book own = ranked.Write([&](CExcel& excel, const QString& path) {
        return excel.ExportDirRnkFile({t.b, t.a}, path);
    });
    ASSERT_TRUE(own.ok);
    ASSERT_EQ(own.sheets.size(), size_t(1));
    const Sheet& s = own.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("フォルダサイズランキング（ファイル）"));
    Check(own, s,
          {
              {"A1", "ファイル", "@", false},
              {"P1", "更新日時", "@", true},
              {"A2", "b.bin", "@", false},
              {"B2", "0", "0.00%", true}, // a file of size 0
              {"A3", "a.txt", "@", false},
              {"B3", "1", "0.00%", true}, // all of the rows' sizes
              {"E3", "2500", "#,##0", true},
              {"O3", "/data/R/A", "@", false},
              {"P3", "43957.297326388889", "yyyy/mm/dd hh:mm:ss", false},
              {"Q3", "RH", "@", false},
              {"R3", "bob", "@", false},
          });

    // The find results, from two folders: attribute and owner keep the
    // general format; the shares are of the rows given.
    Exporter found;
    const Book find = found.Write([&](CExcel& excel, const QString& path) {
        return excel.ExportFind({t.c, t.a, t.b}, path);
    });
    ASSERT_TRUE(find.ok);
    const Sheet& f = find.sheets[0];
    EXPECT_EQ(f.name, QStringLiteral("検索結果"));
    Check(find, f,
          {
              {"A2", "c.log", "@", false},
              {"B2", "0.1667", "0.00%", true}, // 16.67%, as the list shows it
              {"O2", "/data/R/A/C", "@", false},
              {"A3", "a.txt", "@", false},
              {"B3", "0.8333", "0.00%", true},
              {"O3", "/data/R/A", "@", false},
              {"Q3", "RH", "General", false},
              {"R3", "bob", "General", false},
              {"S3", "43467.127835648151", "yyyy/mm/dd hh:mm:ss", false},
          });
    EXPECT_EQ(f.dimension, QStringLiteral("A1:T4"));
}

TEST(ListSheets, EmptyFoldersAndAnEmptyList) {
    Tree t;
    Exporter out;
    const Book book = out.Write([&](CExcel& excel, const QString& path) {
        return excel.ExportDirEmpty({t.B, t.A}, path);
    });
    ASSERT_TRUE(book.ok);
    const Sheet& s = book.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("空フォルダ"));
    EXPECT_EQ(s.dimension, QStringLiteral("A1:E3"));
    Check(book, s,
          {
              {"A1", "フォルダ", "@", false},
              {"B1", "更新日時", "@", true},
              {"C1", "所有者", "@", false},
              {"D1", "作成日時", "@", true},
              {"E1", "アクセス日時", "@", true},
              {"A2", "/data/R/B", "@", false},
              {"C2", "", "@", false}, // owners were not collected
              {"A3", "/data/R/A", "@", false},
              {"B3", "41642.524259259262", "yyyy/mm/dd hh:mm:ss", false},
              {"C3", "alice", "@", false},
              {"E3", "41671", "yyyy/mm/dd hh:mm:ss", false},
          });

    // No rows: the header alone, in every sheet.
    const std::function<bool(CExcel&, const QString&)> empties[] = {
        [](CExcel& e, const QString& p) { return e.ExportDirEmpty({}, p); },
        [](CExcel& e, const QString& p) { return e.ExportFind({}, p); },
        [](CExcel& e, const QString& p) { return e.ExportDirRnkFile({}, p); },
        [](CExcel& e, const QString& p) { return e.ExportDirRnk({}, p, 0); },
    };
    for (const auto& write : empties) {
        Exporter none;
        const Book b = none.Write(write);
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(b.sheets[0].rows, 1);
        EXPECT_TRUE(Book::At(b.sheets[0], QStringLiteral("A1")));
        EXPECT_FALSE(Book::At(b.sheets[0], QStringLiteral("A2")));
    }
}

TEST(ListSheets, TheLayoutsOrderTitlesAndFreeze) {
    Tree t;
    Exporter out;
    // Empty folders: the owner first under its own title, the creation time
    // disabled before the freeze marker, an id beyond the table last.
    out.ini.m_Option3DirEmpty = {
        {2, 1, QStringLiteral("持ち主")}, {0, 1, QStringLiteral("場所")}, {3, 0, QStringLiteral("作成")},
        {1, 1, QStringLiteral("更新")},   {9, 1, QStringLiteral("謎")},
    };
    out.ini.m_DirEmptyFixed = 4;
    out.ini.m_DirEmptyLine = 1;
    const Book book =
        out.Write([&](CExcel& excel, const QString& path) { return excel.ExportDirEmpty({t.A}, path); });
    ASSERT_TRUE(book.ok);
    const Sheet& s = book.sheets[0];
    Check(book, s,
          {
              {"A1", "持ち主", "@", false},
              {"B1", "場所", "@", false},
              {"C1", "更新", "@", true},
              {"D1", "謎", "@", false},
              {"A2", "alice", "@", false},
              {"B2", "/data/R/A", "@", false},
              {"C2", "41642.524259259262", "yyyy/mm/dd hh:mm:ss", false},
              {"D2", "", "General", false},
          });
    EXPECT_EQ(s.dimension, QStringLiteral("A1:D2"));
    // Freeze 4 less the one disabled record before it: columns A and B stay.
    EXPECT_EQ(s.xSplit, 2);
    EXPECT_EQ(s.ySplit, 1);
    const xlsxtest::Style ruled = book.StyleOf(s, QStringLiteral("D2"));
    EXPECT_EQ(ruled.left + ruled.top + ruled.right + ruled.bottom, QStringLiteral("thinthinthinthin"));
}
