// The pair sheets of the spreadsheet export, read back from the .xlsx file:
// two rows per pair, the name columns in both rows, each side's values in its
// own row, the colours of source-only, target-only and changed values, the
// "<Files>" pair, the file sheet's shares of each side's files, the ruled
// pairs, and the sheets the layouts ask for.
#include "compare/CompareExcel.h"
#include "compare/ComparePairing.h"
#include "export/Excel.h"
#include "model/IniData.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

using xlsxtest::Book;
using xlsxtest::Sheet;

namespace {

const QString kInc = QStringLiteral("FFFF0000"); // ColCompInc 0x0000FF
const QString kDec = QStringLiteral("FF808080"); // ColCompDec 0x808080

const COleDateTime kEarly(2024, 1, 10, 9, 0, 0);
const COleDateTime kLate(2024, 3, 1, 18, 30, 0);

// The saved analysis and the current one of /data/S:
//   keep/    same.txt 100 | 100, grown.txt 300 | 200 (modified later), gone.txt - | 70
//   new/     n.txt 50 (current only)
//   old/     o.txt 40 (saved only)
//   top.txt  1000 | 1000, added.txt 10 | -
struct Fixture {
    Fixture() {
        ini.SetDefaults();
        ini.m_CompFolderLine = 1;
        ini.m_CompFileLine = 1;
        ini.m_CompFolderFixed = 0;
        ini.m_CompFileFixed = 0;
        // Every column enabled, in id order: column letter = 'A' + id.
        ini.m_CompFolder = AllColumns(21);
        ini.m_CompFile = AllColumns(19);

        source = std::make_unique<CItemRoot>("/data/S");
        target = std::make_unique<CItemRoot>("/data/S");
        CItemFolder* sKeep = testtree::AddFolder(source->m_RootFolder, "keep");
        CItemFolder* tKeep = testtree::AddFolder(target->m_RootFolder, "keep");
        testtree::AddFile(sKeep, "same.txt", 100, {.times = testtree::AllTimes(kEarly)});
        testtree::AddFile(tKeep, "same.txt", 100, {.times = testtree::AllTimes(kEarly)});
        testtree::AddFile(sKeep, "grown.txt", 300, {.times = testtree::AllTimes(kLate)});
        testtree::AddFile(tKeep, "grown.txt", 200, {.times = testtree::AllTimes(kEarly)});
        testtree::AddFile(tKeep, "gone.txt", 70);
        testtree::AddFile(testtree::AddFolder(source->m_RootFolder, "new"), "n.txt", 50);
        testtree::AddFile(testtree::AddFolder(target->m_RootFolder, "old"), "o.txt", 40);
        testtree::AddFile(source->m_RootFolder, "top.txt", 1000);
        testtree::AddFile(target->m_RootFolder, "top.txt", 1000);
        testtree::AddFile(source->m_RootFolder, "added.txt", 10);

        CCompareContext context;
        CCompareItemFolder* top = nullptr;
        EXPECT_TRUE(CompareFolderTree(nullptr, top, source->m_RootFolder, target->m_RootFolder, context));
        pairs.reset(top);
    }

    static std::vector<CExportData> AllColumns(int count) {
        std::vector<CExportData> layout;
        for (int id = 0; id < count; ++id)
            layout.push_back({id, 1, QStringLiteral("t%1").arg(id)});
        return layout;
    }

    CCompareItemFolder* Keep() const { return pairs->m_Folders[0]; }

    Book Export(const CCompareItemFolder* pair) {
        CExcel excel(&ini);
        EXPECT_TRUE(
            ExportCompFolderFile(excel, pair, platform::NameToQString(dir / "c.xlsx"), PERDISP_FOLDER_SIZE))
            << qPrintable(excel.GetErrorText());
        return xlsxtest::ReadBook(dir / "c.xlsx");
    }

    CIniData ini{nullptr};
    std::unique_ptr<CItemRoot> source, target;
    std::unique_ptr<CCompareItemFolder> pairs;
    TempDir dir;
};

QString Text(const Sheet& sheet, const QString& ref) {
    const xlsxtest::Cell* c = Book::At(sheet, ref);
    return c ? xlsxtest::Decoded(c->value) : QString();
}

// Column letter of a column id in the all-columns layouts.
QString Col(int id) {
    return QString(QChar(u'A' + id));
}

QString Ref(int id, int row) {
    return Col(id) + QString::number(row);
}

} // namespace

TEST(CompareExcel, FolderSheetShowsEachPairOnTwoRowsColouredBySide) {
    Fixture f;
    const Book book = f.Export(f.pairs.get());
    ASSERT_TRUE(book.ok);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("比較フォルダ"));
    EXPECT_EQ(book.sheets[1].name, QStringLiteral("比較ファイル"));
    const Sheet& s = book.sheets[0];
    // keep, new, old, then "<Files>": two rows each below the titles.
    EXPECT_EQ(s.rows, 9);
    EXPECT_EQ(Text(s, QStringLiteral("A1")), QStringLiteral("t0"));
    const struct {
        int row;
        QString name;
    } names[] = {{2, "/data/S/keep"}, {3, "/data/S/keep"}, {4, "/data/S/new"}, {5, "/data/S/new"},
                 {6, "/data/S/old"},  {7, "/data/S/old"},  {8, "<Files>"},     {9, "<Files>"}};
    for (const auto& n : names)
        EXPECT_EQ(Text(s, Ref(0, n.row)), n.name) << n.row;

    // Sizes in bytes (id 4), direct files (14), folders below (17), by side.
    EXPECT_EQ(Text(s, Ref(4, 2)), QStringLiteral("400"));
    EXPECT_EQ(Text(s, Ref(4, 3)), QStringLiteral("370"));
    EXPECT_EQ(Text(s, Ref(14, 2)), QStringLiteral("2"));
    EXPECT_EQ(Text(s, Ref(14, 3)), QStringLiteral("3"));
    EXPECT_EQ(Text(s, Ref(4, 4)), QStringLiteral("50"));
    EXPECT_EQ(Text(s, Ref(4, 5)), QString()); // the current analysis alone
    EXPECT_EQ(Text(s, Ref(4, 6)), QString()); // the saved analysis alone
    EXPECT_EQ(Text(s, Ref(4, 7)), QStringLiteral("40"));
    // "<Files>": the top folders' own files; no count of all levels.
    EXPECT_EQ(Text(s, Ref(4, 8)), QStringLiteral("1010"));
    EXPECT_EQ(Text(s, Ref(4, 9)), QStringLiteral("1000"));
    EXPECT_EQ(Text(s, Ref(14, 8)), QStringLiteral("2"));
    EXPECT_EQ(Text(s, Ref(15, 8)), QString());
    // KB with two decimals as a number.
    EXPECT_NEAR(Text(s, Ref(6, 2)).toDouble(), 0.39, 1e-9);

    // A pair of both sides: coloured where its values differ, never its name.
    EXPECT_TRUE(book.StyleOf(s, Ref(0, 2)).color.isEmpty());
    EXPECT_EQ(book.StyleOf(s, Ref(4, 2)).color, kInc);        // 400 over 370
    EXPECT_EQ(book.StyleOf(s, Ref(4, 3)).color, kInc);        // both rows of the pair
    EXPECT_EQ(book.StyleOf(s, Ref(14, 2)).color, kDec);       // 2 files under 3
    EXPECT_TRUE(book.StyleOf(s, Ref(16, 2)).color.isEmpty()); // no subfolders on either side
    // One side only: every column in that side's colour, the name included.
    for (int id : {0, 1, 4, 14, 15, 18}) {
        EXPECT_EQ(book.StyleOf(s, Ref(id, 4)).color, kInc) << id;
        EXPECT_EQ(book.StyleOf(s, Ref(id, 6)).color, kDec) << id;
    }
    // "<Files>": its name uncoloured, its figures by value.
    EXPECT_TRUE(book.StyleOf(s, Ref(0, 8)).color.isEmpty());
    EXPECT_EQ(book.StyleOf(s, Ref(4, 8)).color, kInc);
    EXPECT_EQ(book.StyleOf(s, Ref(14, 8)).color, kInc);

    // Formats by column: text names, grouped bytes, dates.
    EXPECT_EQ(book.StyleOf(s, Ref(0, 2)).numFmt, QStringLiteral("@"));
    EXPECT_EQ(book.StyleOf(s, Ref(4, 2)).numFmt, QStringLiteral("#,##0"));
    EXPECT_EQ(book.StyleOf(s, Ref(18, 2)).numFmt, QStringLiteral("yyyy/mm/dd hh:mm:ss"));
    EXPECT_EQ(book.StyleOf(s, Ref(4, 2)).horizontal, QStringLiteral("right"));
}

TEST(CompareExcel, FileSheetSharesAreOfEachSidesOwnFiles) {
    Fixture f;
    const Book book = f.Export(f.Keep());
    ASSERT_TRUE(book.ok);
    const Sheet* s = book.Find(QStringLiteral("比較ファイル"));
    ASSERT_TRUE(s);
    // same, grown, gone in the order the pair holds them.
    EXPECT_EQ(s->rows, 7);
    EXPECT_EQ(Text(*s, Ref(0, 2)), QStringLiteral("same.txt"));
    EXPECT_EQ(Text(*s, Ref(0, 3)), QStringLiteral("same.txt"));
    EXPECT_EQ(Text(*s, Ref(0, 6)), QStringLiteral("gone.txt"));
    EXPECT_EQ(Text(*s, Ref(0, 7)), QStringLiteral("gone.txt"));
    EXPECT_EQ(Text(*s, Ref(18, 7)), QStringLiteral("/data/S/keep")); // the folder, in both rows
    EXPECT_EQ(Text(*s, Ref(18, 6)), QStringLiteral("/data/S/keep"));
    // 100 of the source's 400 and of the target's 370 bytes.
    EXPECT_NEAR(Text(*s, Ref(1, 2)).toDouble(), 0.25, 1e-9);
    EXPECT_NEAR(Text(*s, Ref(1, 3)).toDouble(), 0.2703, 1e-9);
    EXPECT_EQ(book.StyleOf(*s, Ref(1, 2)).color, kDec);
    // Equal sizes and times stay uncoloured; the grown file's are the source's.
    EXPECT_TRUE(book.StyleOf(*s, Ref(4, 2)).color.isEmpty());
    EXPECT_TRUE(book.StyleOf(*s, Ref(14, 2)).color.isEmpty());
    EXPECT_EQ(Text(*s, Ref(4, 4)), QStringLiteral("300"));
    EXPECT_EQ(Text(*s, Ref(4, 5)), QStringLiteral("200"));
    EXPECT_EQ(book.StyleOf(*s, Ref(4, 4)).color, kInc);
    EXPECT_EQ(book.StyleOf(*s, Ref(14, 4)).color, kInc); // modified later
    // The saved file alone: its value on the lower row, grey.
    EXPECT_EQ(Text(*s, Ref(4, 6)), QString());
    EXPECT_EQ(Text(*s, Ref(4, 7)), QStringLiteral("70"));
    EXPECT_EQ(book.StyleOf(*s, Ref(4, 7)).color, kDec);
    EXPECT_EQ(book.StyleOf(*s, Ref(0, 6)).color, kDec);

    // The titles boxed, each pair boxed with no line between its two rows.
    EXPECT_EQ(book.StyleOf(*s, QStringLiteral("A1")).bottom, QStringLiteral("thin"));
    EXPECT_EQ(book.StyleOf(*s, QStringLiteral("A2")).top, QStringLiteral("thin"));
    EXPECT_TRUE(book.StyleOf(*s, QStringLiteral("A2")).bottom.isEmpty());
    EXPECT_TRUE(book.StyleOf(*s, QStringLiteral("A3")).top.isEmpty());
    EXPECT_EQ(book.StyleOf(*s, QStringLiteral("A3")).bottom, QStringLiteral("thin"));
}

TEST(CompareExcel, OnlyTheSheetsWithColumnsAreWritten) {
    const struct {
        bool folderColumns, fileColumns;
        QStringList sheets;
    } cases[] = {
        {true, false, {QStringLiteral("比較フォルダ")}},
        {false, true, {QStringLiteral("比較ファイル")}},
        {true, true, {QStringLiteral("比較フォルダ"), QStringLiteral("比較ファイル")}},
    };
    for (const auto& c : cases) {
        Fixture f;
        for (CExportData& d : f.ini.m_CompFolder)
            d.m_Enable = c.folderColumns;
        for (CExportData& d : f.ini.m_CompFile)
            d.m_Enable = c.fileColumns;
        // A disabled record takes no column and no title.
        if (c.folderColumns)
            f.ini.m_CompFolder[1].m_Enable = 0;
        const Book book = f.Export(f.Keep());
        QStringList names;
        for (const Sheet& s : book.sheets)
            names << s.name;
        EXPECT_EQ(names, c.sheets);
        if (c.folderColumns) {
            EXPECT_EQ(Text(book.sheets[0], QStringLiteral("B1")), QStringLiteral("t2"));
        }
    }
}
