// The capacity estimate's sheet, read back from the .xlsx file it wrote: one
// sheet "容量見積もり" with the rows in the list's order, excluded rows among
// them; the size-on-disk columns the rows' rounded sizes while the share is
// that of the file sizes; the attribute and owner columns without a number
// format; the layout's order, switched-off columns and frozen panes; an empty
// list giving the header row alone.
#include "export/Excel.h"
#include "model/IniData.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

using xlsxtest::Book;
using xlsxtest::Sheet;

namespace {

// /d/R holds big.iso (3000 bytes, read-only, owner bob, dated) and, in S,
// small.txt (1000) and empty.txt (0).
struct Rows {
    Rows() {
        using testtree::AddFile;
        CItemFolder* s = testtree::AddFolder(root.m_RootFolder, "S");
        big = AddFile(root.m_RootFolder, "big.iso", 3000,
                      {.disk = 4096,
                       .attributes = ITEMATTR_READONLY,
                       .times = {{2020, 5, 6, 7, 8, 9}, {2019, 1, 2, 3, 4, 5}, {2021, 10, 11, 12, 13, 14}},
                       .owner = "bob"});
        small = AddFile(s, "small.txt", 1000, {.disk = 4096});
        empty = AddFile(s, "empty.txt", 0);
    }
    CItemRoot root{"/d/R"};
    CItemFile *big, *small, *empty;
};

struct Exporter {
    Exporter() { ini.SetDefaults(); }
    Book Export(const std::vector<CItemFileCapacity*>& rows) {
        CExcel excel(&ini);
        const bool done = excel.ExportCapacity(rows, platform::NameToQString(dir / "c.xlsx"));
        EXPECT_TRUE(done) << qPrintable(excel.GetErrorText());
        return xlsxtest::ReadBook(dir / "c.xlsx");
    }
    CIniData ini{nullptr};
    TempDir dir;
};

QString Value(const Sheet& sheet, const char* ref) {
    const xlsxtest::Cell* c = Book::At(sheet, QString::fromLatin1(ref));
    return c ? c->value : QString();
}

} // namespace

TEST(ExcelCapacity, RowsWithTheirRoundedSizesAndTheFilesShares) {
    Rows t;
    // A 512-byte cluster; the small file is excluded from the estimate but
    // exported all the same, in the list's order.
    CItemFileCapacity small(t.small, 512), big(t.big, 512), empty(t.empty, 512);
    small.m_Included = 0;
    Exporter out;
    out.ini.m_CapacityFixed = 2; // row 1 and column A stay
    const Book book = out.Export({&small, &big, &empty});
    ASSERT_TRUE(book.ok);
    ASSERT_EQ(book.sheets.size(), 1u);
    const Sheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, QStringLiteral("容量見積もり"));
    EXPECT_EQ(sheet.dimension, QStringLiteral("A1:T4"));
    EXPECT_FALSE(sheet.hasFormula);

    struct Expect {
        const char* ref;
        const char* type;
        const char* value;
        const char* format;
        bool right;
    };
    const Expect cells[] = {
        {"A1", "inlineStr", "ファイル", "@", false},
        {"D1", "inlineStr", "ディスク上サイズ", "@", true},
        {"Q1", "inlineStr", "属性", "@", false},
        {"A2", "inlineStr", "small.txt", "@", false},
        {"B2", "", "0.25", "0.00%", true}, // 1000 of 4000
        {"C2", "inlineStr", "1000 Bytes", "@", true},
        {"D2", "inlineStr", "1.00 KB", "@", true}, // two clusters of 512, not the file's 4096
        {"E2", "", "1000", "#,##0", true},
        {"F2", "", "1024", "#,##0", true},
        {"H2", "", "1", "#,##0.00", true},
        {"O2", "inlineStr", "/d/R/S", "@", false},
        {"A3", "inlineStr", "big.iso", "@", false},
        {"B3", "", "0.75", "0.00%", true},
        {"F3", "", "3072", "#,##0", true},
        {"P3", "", "43957.297326388889", "yyyy/mm/dd hh:mm:ss", false},
        {"Q3", "inlineStr", "R", "General", false}, // no text format here
        {"R3", "inlineStr", "bob", "General", false},
        {"S3", "", "43467.12783564815", "yyyy/mm/dd hh:mm:ss", false},
        {"A4", "inlineStr", "empty.txt", "@", false},
        {"B4", "", "0", "0.00%", true},
        {"F4", "", "0", "#,##0", true},
    };
    for (const Expect& e : cells) {
        SCOPED_TRACE(e.ref);
        const xlsxtest::Cell* cell = Book::At(sheet, QString::fromLatin1(e.ref));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->type, QString::fromLatin1(e.type));
        const xlsxtest::Style style = book.StyleOf(sheet, QString::fromLatin1(e.ref));
        if (cell->type.isEmpty())
            EXPECT_TRUE(xlsxtest::SameNumber(cell->value, QString::fromLatin1(e.value), style.numFmt))
                << qPrintable(cell->value);
        else
            EXPECT_EQ(cell->value, QString::fromUtf8(e.value));
        EXPECT_EQ(style.numFmt, QString::fromLatin1(e.format));
        EXPECT_EQ(style.horizontal == QStringLiteral("right"), e.right);
    }
    EXPECT_EQ(sheet.xSplit, 1);
    EXPECT_EQ(sheet.ySplit, 1);
}

TEST(ExcelCapacity, LayoutOrderSwitchedOffColumnsAndAnEmptyList) {
    Rows t;
    CItemFileCapacity zero(t.empty, 4096);
    Exporter out;
    // Only the disk size in bytes, then the name, then the share.
    std::vector<CExportData>& layout = out.ini.m_Option3Capacity;
    for (CExportData& d : layout)
        d.m_Enable = 0;
    std::swap(layout[0], layout[5]);
    layout[0].m_Enable = layout[5].m_Enable = layout[1].m_Enable = 1;
    std::swap(layout[1], layout[5]); // ids 5, 0, 1
    Book book = out.Export({&zero});
    ASSERT_TRUE(book.ok);
    const Sheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.dimension, QStringLiteral("A1:C2"));
    EXPECT_EQ(Value(sheet, "A1"), QStringLiteral("ディスク上サイズ(B)"));
    EXPECT_EQ(Value(sheet, "B1"), QStringLiteral("ファイル"));
    EXPECT_EQ(Value(sheet, "C1"), QStringLiteral("%"));
    EXPECT_EQ(Value(sheet, "A2"), QStringLiteral("0"));
    EXPECT_EQ(Value(sheet, "B2"), QStringLiteral("empty.txt"));
    EXPECT_EQ(Value(sheet, "C2"), QStringLiteral("0")); // "0.00%" of an empty file

    // No rows: the header alone.
    book = out.Export({});
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(book.sheets[0].dimension, QStringLiteral("A1:C1"));
    EXPECT_EQ(Value(book.sheets[0], "B1"), QStringLiteral("ファイル"));
}
