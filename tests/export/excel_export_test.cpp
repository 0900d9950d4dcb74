// The main window's spreadsheet export, read back from the .xlsx file it
// wrote: sheets, values, number formats, alignment, ruled lines, frozen panes
// and widths; which sheets the layouts ask for; the freeze rule; long lists
// going on on further sheets; awkward names; failed writes.
#include "export/Excel.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using xlsxtest::Book;
using xlsxtest::Sheet;

namespace {

// R (/data/R) holds r.txt (1000 bytes), q.txt (1500) and the folders A and
// B; A holds a.txt (2500); B is empty. Clusters of 4096 bytes.
struct Tree {
    Tree() : root("/data/R") {
        using testtree::AddFile;
        using testtree::AddFolder;
        // Rows come out in the order items are added here: A before B on the folder sheet, r.txt
        // before q.txt on the file sheet. Reordering these calls breaks the cell references in the
        // tests.
        R = root.m_RootFolder;
        A = AddFolder(R, "A",
                      {.times = model::CFolderTimes{{2014, 1, 3, 12, 34, 56},
                                                    {2013, 12, 31, 23, 59, 59},
                                                    {2014, 2, 1, 0, 0, 0}},
                       .owner = "alice"});
        // B gets no times, so its date cell shows how the zero date is written, while A beside it
        // has real dates.
        B = AddFolder(R, "B");
        // The sizes are picked for even shares: R's own files add up to 1000 + 1500 = 2500 bytes,
        // as much as a.txt in A, so A and "<Files>" both show 0.5 of 5000. At one 4096-byte
        // cluster a file, R's own two take 8192 on disk.
        AddFile(R, "r.txt", 1000, {.cluster = 4096});
        // q.txt has the attributes, times and owner that r.txt lacks, so two neighbouring rows
        // cover the filled and the empty cells.
        AddFile(R, "q.txt", 1500,
                {.cluster = 4096,
                 .attributes = ITEMATTR_READONLY | ITEMATTR_HIDDEN,
                 .times = {{2020, 5, 6, 7, 8, 9}, {2019, 1, 2, 3, 4, 5}, {2021, 10, 11, 12, 13, 14}},
                 .owner = "bob"});
        AddFile(A, "a.txt", 2500, {.cluster = 4096});
    }
    CItemRoot root;
    CItemFolder *R, *A, *B;
};

// Holds the settings and a temporary folder for a run of exports. A test changes ini first and
// then calls Export; a second export through the same object writes to the same out.xlsx, so tests
// that need fresh defaults make a new Exporter.
struct Exporter {
    Exporter() { ini.SetDefaults(); }
    // Exports folder to out.xlsx and reads it back; ok tells how the export ended.
    Book Export(const CItemFolder* folder, bool* ok = nullptr, int rows = 0) {
        CExcel excel(&ini);
        // With 0 the writer keeps its own row limit; a small number makes a list split without
        // needing a huge tree.
        if (rows)
            excel.SetSheetRows(rows);
        const bool done = excel.ExportFolderFile(folder, Path(), PERDISP_FOLDER_SIZE);
        // Copied while excel still exists, so that a test can print the reason after Export has
        // returned.
        error = excel.GetErrorText();
        // A caller that passes ok judges the result itself. Without it a failed export is recorded
        // here, but the test goes on, so the book still has to be checked before its sheets are
        // used.
        if (ok)
            *ok = done;
        else
            EXPECT_TRUE(done) << qPrintable(error);
        return xlsxtest::ReadBook(dir / "out.xlsx");
    }
    QString Path() const { return platform::NameToQString(dir / "out.xlsx"); }
    CIniData ini{nullptr};
    TempDir dir;
    QString error;
};

// The texts of column `column` (letters) from row 2 on, "" for a missing cell.
QStringList Column(const Sheet& sheet, const QString& column, int rows) {
    QStringList out;
    // Row 1 is the header, so entry i of the result is sheet row i + 2. The list has one entry for
    // each requested row even where the sheet is shorter, which lets callers compare whole lists
    // or ask past the end.
    for (int r = 2; r < 2 + rows; ++r) {
        const xlsxtest::Cell* c = Book::At(sheet, column + QString::number(r));
        out << (c ? c->value : QString());
    }
    return out;
}

QStringList SheetNames(const Book& book) {
    QStringList names;
    for (const Sheet& s : book.sheets)
        names << s.name;
    return names;
}

} // namespace

// Fixes exact cells of both sheets through tables of expectations. The two sheets get opposite
// line settings and different freeze values, so a setting applied to the wrong sheet shows up.
TEST(ExcelExport, MainWindowSheetsShowValuesFormatsLinesPanesAndWidths) {
    Tree tree;
    Exporter out;
    out.ini.m_FolderFixed = 3; // row 1 and columns A, B stay
    out.ini.m_FolderLine = 1;
    // The number of frozen columns is one less than the value: 3 gives xSplit 2 on the folder
    // sheet, and 2 gives xSplit 1 here.
    out.ini.m_FileFixed = 2;
    out.ini.m_FileLine = 0;
    const Book book = out.Export(tree.R);
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(SheetNames(book), (QStringList{"フォルダ", "ファイル"}));
    EXPECT_EQ(book.activeTab, QString()); // the first sheet (no attribute: tab 0)
    // These are references into book.sheets, so book has to outlive them.
    const Sheet& folders = book.sheets[0];
    const Sheet& files = book.sheets[1];
    EXPECT_TRUE(folders.tabSelected);
    EXPECT_FALSE(files.tabSelected);
    EXPECT_FALSE(folders.hasFormula || files.hasFormula);

    // Cells: reference, type ("" a number), value, number format, right-aligned.
    struct Expect {
        const char* ref;
        const char* type;
        const char* value;
        const char* format;
        // Compared with whether the style says "right", so false stands for another alignment as
        // well as for none.
        bool right;
    };
    // Dates are day numbers with the time as a fraction: 12:34:56 is 45296 of 86400 seconds, hence
    // .524259 in S2, and 23:59:59 gives .999988 in U2. Size units step by 1024: 2500 / 1024 = 2.44
    // in C2 and G2, 4096 / 1024 = 4 in H2.
    const Expect folderCells[] = {
        {"A1", "inlineStr", "フォルダ", "@", false},
        {"B1", "inlineStr", "%", "@", true},
        {"S1", "inlineStr", "更新日時", "@", true},
        {"T1", "inlineStr", "所有者", "@", false},
        {"V1", "inlineStr", "アクセス日時", "@", true},
        {"A2", "inlineStr", "/data/R/A", "@", false},
        {"B2", "", "0.5", "0.00%", true},
        {"C2", "inlineStr", "2.44 KB", "@", true},
        {"D2", "inlineStr", "4.00 KB", "@", true},
        {"E2", "", "2500", "#,##0", true},
        {"F2", "", "4096", "#,##0", true},
        {"G2", "", "2.44", "#,##0.00", true},
        {"H2", "", "4", "#,##0.00", true},
        {"N2", "", "0", "#,##0.00", true},
        {"O2", "", "1", "#,##0", true},
        {"P2", "", "1", "#,##0", true},
        {"Q2", "", "0", "#,##0", true},
        {"S2", "", "41642.524259259262", "yyyy/mm/dd hh:mm:ss", false},
        {"T2", "inlineStr", "alice", "@", false},
        {"U2", "", "41639.999988425923", "yyyy/mm/dd hh:mm:ss", false},
        {"A3", "inlineStr", "/data/R/B", "@", false},
        {"B3", "", "0", "0.00%", true},
        {"C3", "inlineStr", "0", "@", true}, // a text like every size of the column
        // The zero date of a folder the scan did not read lies before the
        // spreadsheet's first day: it stays a text.
        {"S3", "inlineStr", "1899/12/30 00:00:00", "yyyy/mm/dd hh:mm:ss", false},
        {"A4", "inlineStr", "<Files>", "@", false},
        {"B4", "", "0.5", "0.00%", true},
        {"E4", "", "2500", "#,##0", true},
        {"F4", "", "8192", "#,##0", true},
        {"O4", "", "2", "#,##0", true},
    };
    for (const Expect& e : folderCells) {
        SCOPED_TRACE(e.ref);
        const xlsxtest::Cell* cell = Book::At(folders, QString::fromLatin1(e.ref));
        // Has to be the fatal form: the lines below read through the pointer.
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->type, QString::fromLatin1(e.type));
        const xlsxtest::Style style = book.StyleOf(folders, QString::fromLatin1(e.ref));
        // Numbers are compared as numbers, with the cell's format taken into account, because
        // their stored text may differ in its digits; texts have to match exactly. The branch
        // follows the type found, so a wrong type is reported above and the value is still
        // compared.
        if (cell->type.isEmpty())
            EXPECT_TRUE(xlsxtest::SameNumber(cell->value, QString::fromLatin1(e.value), style.numFmt))
                << qPrintable(cell->value);
        else
            EXPECT_EQ(cell->value, QString::fromUtf8(e.value));
        EXPECT_EQ(style.numFmt, QString::fromLatin1(e.format));
        EXPECT_EQ(style.horizontal == QStringLiteral("right"), e.right);
    }
    // The "<Files>" row has no counts below it and no times; its cells are there for the lines.
    for (const char* ref : {"P4", "Q4", "R4", "S4", "T4"}) {
        const xlsxtest::Cell* cell = Book::At(folders, QString::fromLatin1(ref));
        ASSERT_TRUE(cell) << ref;
        EXPECT_TRUE(cell->value.isEmpty()) << ref;
    }
    // Ruled lines around and inside the whole table, none beyond it.
    for (const char* ref : {"A1", "B2", "K3", "V4", "A4"}) {
        const xlsxtest::Style s = book.StyleOf(folders, QString::fromLatin1(ref));
        // Joining the four sides checks them in one comparison: a missing side shortens the text,
        // and another line style changes it.
        EXPECT_EQ(s.left + s.top + s.right + s.bottom, QStringLiteral("thinthinthinthin")) << ref;
    }
    // W is the column after the last one, V, and row 5 the row after "<Files>", so neither may
    // have a cell at all, not even an empty one with lines.
    EXPECT_FALSE(Book::At(folders, QStringLiteral("W2")));
    EXPECT_FALSE(Book::At(folders, QStringLiteral("A5")));
    EXPECT_EQ(folders.dimension, QStringLiteral("A1:V4"));
    // Frozen: row 1, columns A and B.
    EXPECT_EQ(folders.paneState, QStringLiteral("frozen"));
    EXPECT_EQ(folders.xSplit, 2);
    EXPECT_EQ(folders.ySplit, 1);
    // The first cell that scrolls: two columns and one row are frozen, so it is the third column
    // of row 2.
    EXPECT_EQ(folders.topLeftCell, QStringLiteral("C2"));
    // Fitted widths: every column is as wide as its widest text, at least.
    ASSERT_EQ(folders.widths.size(), 22u);
    // Widths are looked up by column number from 1, so 6 is F and 19 is S. A full-width character
    // counts as two: the title in F has eight of them and "(B)", 16 + 3 = 19.
    EXPECT_GE(folders.widths.at(1), 9.0);   // "/data/R/A"
    EXPECT_GE(folders.widths.at(19), 19.0); // a date as shown
    EXPECT_GE(folders.widths.at(6), 19.0);  // "ディスク上サイズ(B)"
    // The upper bound shows that columns are fitted one by one; a single width for the whole sheet
    // would fail here or above.
    EXPECT_LT(folders.widths.at(2), 9.0);   // "50.00%" and "%"

    // The file sheet: no lines, row 1 and column A frozen.
    const Expect fileCells[] = {
        {"A1", "inlineStr", "ファイル", "@", false},
        {"A2", "inlineStr", "r.txt", "@", false},
        {"B2", "", "0.4", "0.00%", true},
        {"E2", "", "1000", "#,##0", true},
        {"A3", "inlineStr", "q.txt", "@", false},
        {"B3", "", "0.6", "0.00%", true},
        {"O3", "", "43957.297326388889", "yyyy/mm/dd hh:mm:ss", false},
        {"P3", "inlineStr", "RH", "@", false},
        {"Q3", "inlineStr", "bob", "@", false},
        {"R3", "", "43467.12783564815", "yyyy/mm/dd hh:mm:ss", false},
        {"T3", "inlineStr", "/data/R", "@", false},
    };
    // The file sheet lists only the files directly in the exported folder, so the shares are of
    // 2500 bytes: 1000 gives 0.4 and 1500 gives 0.6. The a.txt in A does not count.
    for (const Expect& e : fileCells) {
        SCOPED_TRACE(e.ref);
        const xlsxtest::Cell* cell = Book::At(files, QString::fromLatin1(e.ref));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->type, QString::fromLatin1(e.type));
        const QString numFmt = book.StyleOf(files, QString::fromLatin1(e.ref)).numFmt;
        if (cell->type.isEmpty())
            EXPECT_TRUE(xlsxtest::SameNumber(cell->value, QString::fromLatin1(e.value), numFmt))
                << qPrintable(cell->value);
        else
            EXPECT_EQ(cell->value, QString::fromUtf8(e.value));
        EXPECT_EQ(numFmt, QString::fromLatin1(e.format));
    }
    // A file without times: empty cells.
    EXPECT_TRUE(Book::At(files, QStringLiteral("O2")) == nullptr ||
                Book::At(files, QStringLiteral("O2"))->value.isEmpty());
    const xlsxtest::Style plain = book.StyleOf(files, QStringLiteral("C2"));
    EXPECT_TRUE(plain.left.isEmpty() && plain.top.isEmpty());
    EXPECT_EQ(files.xSplit, 1);
    EXPECT_EQ(files.ySplit, 1);
}

TEST(ExcelExport, SheetsAndColumnsFollowTheLayouts) {
    Tree tree;
    struct Case {
        bool folders, files;
        QStringList names;
    };
    const Case cases[] = {
        {true, true, {"フォルダ", "ファイル"}},
        {true, false, {"フォルダ"}},
        {false, true, {"ファイル"}},
    };
    for (const Case& c : cases) {
        // A new Exporter for each case, so the columns switched off in one case are back at their
        // defaults in the next.
        Exporter out;
        for (CExportData& d : out.ini.m_Option3Folder)
            d.m_Enable = c.folders;
        for (CExportData& d : out.ini.m_Option3File)
            d.m_Enable = c.files;
        const Book book = out.Export(tree.R);
        EXPECT_EQ(SheetNames(book), c.names);
    }

    // Disabled records take no column; an id the sheet does not know keeps
    // its title over an empty column; edited titles are used.
    Exporter out;
    // Leaves the name (id 0) and the size in bytes (id 4) switched on.
    for (CExportData& d : out.ini.m_Option3File)
        d.m_Enable = d.m_Id == 0 || d.m_Id == 4;
    // Relies on the default layout holding id 4 at index 4, so the title has to be set before the
    // swap below moves that record to the front.
    out.ini.m_Option3File[4].m_Title = QStringLiteral("バイト数");
    out.ini.m_Option3File.push_back({77, 1, QStringLiteral("謎")});
    // A record takes its id, title and switch along, and the column's contents follow the id. With
    // ids 1 to 3 off, the byte count lands in A, the name in B, and the unknown id 77, added last,
    // in C.
    std::swap(out.ini.m_Option3File[0], out.ini.m_Option3File[4]); // the byte count comes first
    const Book book = out.Export(tree.R);
    const Sheet* files = book.Find(QStringLiteral("ファイル"));
    ASSERT_TRUE(files);
    EXPECT_EQ(Book::At(*files, QStringLiteral("A1"))->value, QStringLiteral("バイト数"));
    EXPECT_EQ(Book::At(*files, QStringLiteral("B1"))->value, QStringLiteral("ファイル"));
    EXPECT_EQ(Book::At(*files, QStringLiteral("C1"))->value, QStringLiteral("謎"));
    EXPECT_EQ(Column(*files, QStringLiteral("A"), 2), (QStringList{"1000", "1500"}));
    EXPECT_EQ(Column(*files, QStringLiteral("B"), 2), (QStringList{"r.txt", "q.txt"}));
    EXPECT_EQ(Column(*files, QStringLiteral("C"), 2), (QStringList{"", ""}));
    EXPECT_FALSE(Book::At(*files, QStringLiteral("D1")));
}

// A value of 1 or more freezes row 1, and value - 1 is how many layout places lie before the
// marker; switched-off records among them are not counted. With 3 the places are records 0 and 1:
// two columns, or one if record 1 is off. Zero and negative values freeze nothing.
TEST(ExcelExport, FreezeValueCountsOnlyTheEnabledColumnsBeforeTheMarker) {
    Tree tree;
    struct Case {
        int fixed;
        bool secondEnabled;
        int xSplit, ySplit;
    };
    // With 99 the split is 98 although the sheet has only 20 columns: places past the end of the
    // layout count too, and the split is not cut to the table's width.
    const Case cases[] = {{3, true, 2, 1},  {3, false, 1, 1}, {1, true, 0, 1},
                          {-2, true, 0, 0}, {0, true, 0, 0},  {99, true, 98, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixed << " " << c.secondEnabled);
        Exporter out;
        // With the folder columns off, only the file sheet is written, so sheets[0] below is the
        // sheet under test.
        for (CExportData& d : out.ini.m_Option3Folder)
            d.m_Enable = 0;
        out.ini.m_Option3File[1].m_Enable = c.secondEnabled;
        out.ini.m_FileFixed = c.fixed;
        const Book book = out.Export(tree.R);
        ASSERT_EQ(book.sheets.size(), 1u);
        EXPECT_EQ(book.sheets[0].xSplit, c.xSplit);
        EXPECT_EQ(book.sheets[0].ySplit, c.ySplit);
        EXPECT_EQ(book.sheets[0].paneState, c.ySplit ? QStringLiteral("frozen") : QString());
    }
}

// The total size is 0 here, so the share must come out as 0 instead of a division by zero. The
// "<Files>" row is written even for a folder without files, while the file sheet stops after its
// header.
TEST(ExcelExport, AFolderWithNothingInItGivesTheHeaderAndTheFilesRow) {
    Tree tree;
    Exporter out;
    const Book book = out.Export(tree.B);
    ASSERT_EQ(book.sheets.size(), 2u);
    const Sheet& folders = book.sheets[0];
    const Sheet& files = book.sheets[1];
    EXPECT_EQ(Book::At(folders, QStringLiteral("A2"))->value, QStringLiteral("<Files>"));
    EXPECT_EQ(Book::At(folders, QStringLiteral("C2"))->value, QStringLiteral("0")); // "0" becomes 0
    EXPECT_EQ(Book::At(folders, QStringLiteral("B2"))->value, QStringLiteral("0"));
    EXPECT_FALSE(Book::At(folders, QStringLiteral("A3")));
    EXPECT_EQ(files.rows, 1);
    EXPECT_EQ(Book::At(files, QStringLiteral("A1"))->value, QStringLiteral("ファイル"));
    EXPECT_FALSE(Book::At(files, QStringLiteral("A2")));
}

// Seven folders and the "<Files>" row make eight rows, split 3 + 3 + 2 over three sheets; five
// files split 3 + 2 over two. The parts are then joined again, which shows that no row is lost,
// doubled or moved at a break.
TEST(ExcelExport, LongListsGoOnOnFurtherSheetsWithTheSameHeader) {
    CItemRoot root("/data/L");
    CItemFolder* top = root.m_RootFolder;
    for (int i = 0; i < 7; ++i)
        testtree::AddFolder(top, "d" + std::to_string(i));
    for (int i = 0; i < 5; ++i)
        testtree::AddFile(top, "f" + std::to_string(i), uint64_t(i + 1));
    Exporter out;
    // One setting for each kind of sheet, frozen panes for folders and lines for files, to see
    // that the continued sheets carry them as well.
    out.ini.m_FolderFixed = 2;
    out.ini.m_FileLine = 1;
    bool ok = false;
    // Four rows a sheet: the header and three rows.
    const Book book = out.Export(top, &ok, 4);
    ASSERT_TRUE(ok) << qPrintable(out.error);
    EXPECT_EQ(SheetNames(book),
              (QStringList{"フォルダ", "フォルダ (2)", "フォルダ (3)", "ファイル", "ファイル (2)"}));
    QStringList folders, files;
    for (const Sheet& s : book.sheets) {
        SCOPED_TRACE(qPrintable(s.name));
        // The prefix also matches the numbered parts such as "フォルダ (2)".
        const bool isFolders = s.name.startsWith(QStringLiteral("フォルダ"));
        EXPECT_EQ(Book::At(s, QStringLiteral("A1"))->value,
                  isFolders ? QStringLiteral("フォルダ") : QStringLiteral("ファイル"));
        EXPECT_LE(s.rows, 4);
        // Asks for three rows even of the last, shorter part; the "" entries that fill it up are
        // dropped below.
        for (const QString& v : Column(s, QStringLiteral("A"), 3))
            if (!v.isEmpty())
                (isFolders ? folders : files) << v;
        // Every part keeps the settings: frozen panes and lines.
        if (isFolders)
            EXPECT_EQ(s.xSplit, 1);
        else
            EXPECT_EQ(book.StyleOf(s, QStringLiteral("A2")).top, QStringLiteral("thin"));
        // Only the very first part is selected, so the comparison uses the full name and not the
        // prefix.
        EXPECT_EQ(s.tabSelected, s.name == QStringLiteral("フォルダ"));
    }
    EXPECT_EQ(folders, (QStringList{"/data/L/d0", "/data/L/d1", "/data/L/d2", "/data/L/d3", "/data/L/d4",
                                    "/data/L/d5", "/data/L/d6", "<Files>"}));
    EXPECT_EQ(files, (QStringList{"f0", "f1", "f2", "f3", "f4"}));
}

namespace {

// Five pairs of two rows each; column 0 a name, column 1 a number coloured
// on the even pairs.
class PairSource : public CExcelSheetSource {
public:
    // The columns are static, so the returned pointer stays valid after the call. An id outside 0
    // and 1 gives null.
    const CExcelColumn* Column(int id) const override {
        static const CExcelColumn columns[2] = {{false, false, u"@"}, {true, true, u"#,##0"}};
        return id >= 0 && id < 2 ? &columns[id] : nullptr;
    }
    // Counts pairs, not rows: five items of two rows are ten rows below the headers.
    size_t ItemCount() const override { return 5; }
    int RowsPerItem() const override { return 2; }
    // Sets the item that Text and Color answer for, so it has to be called before them whenever
    // the item changes.
    void SelectItem(size_t item) override { m_Item = item; }
    // row counts within the pair, 0 or 1: item 1 gives "10" and "11" in column 1, while column 0
    // repeats "p1" on both rows.
    QString Text(int id, int row) override {
        return id == 0 ? QStringLiteral("p%1").arg(m_Item) : QString::number(m_Item * 10 + size_t(row));
    }
    // Takes no row, so both rows of a pair get the same colour. No value means the cell is not
    // coloured.
    std::optional<uint32_t> Color(int id) override {
        if (id == 1 && m_Item % 2 == 0)
            return 0x0000FF;
        return std::nullopt;
    }

private:
    size_t m_Item = 0;
};

} // namespace

TEST(ExcelExport, PairsOfRowsAreRuledAndColouredTogetherAndNeverSplit) {
    TempDir dir;
    PairSource source;
    const std::vector<CExportData> layout = {{0, 1, QStringLiteral("名前")}, {1, 1, QStringLiteral("値")}};
    // No settings object is needed here: what WriteSheets writes comes from the layout and source
    // handed to it by address, which must live until it returns.
    CExcel excel(nullptr);
    // The header and two pairs fill five rows. The sixth could hold only half a pair and stays
    // unused, so the five pairs go out as 2 + 2 + 1: sheets of 5, 5 and 3 rows.
    excel.SetSheetRows(6); // the header and two pairs
    ASSERT_TRUE(excel.WriteSheets({{QStringLiteral("比較ファイル"), &layout, 0, 1, &source}},
                                  platform::NameToQString(dir / "p.xlsx"), false));
    const Book book = xlsxtest::ReadBook(dir / "p.xlsx");
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(SheetNames(book), (QStringList{"比較ファイル", "比較ファイル (2)", "比較ファイル (3)"}));
    EXPECT_EQ(book.sheets[0].rows, 5);
    EXPECT_EQ(book.sheets[2].rows, 3);
    const Sheet& s = book.sheets[0];
    EXPECT_EQ(Column(s, QStringLiteral("A"), 4), (QStringList{"p0", "p0", "p1", "p1"}));
    EXPECT_EQ(Column(s, QStringLiteral("B"), 4), (QStringList{"0", "1", "10", "11"}));
    EXPECT_EQ(Column(book.sheets[2], QStringLiteral("A"), 2), (QStringList{"p4", "p4"}));
    // Each pair boxed, no line between its two rows.
    const xlsxtest::Style first = book.StyleOf(s, QStringLiteral("A2")),
                          second = book.StyleOf(s, QStringLiteral("A3"));
    EXPECT_EQ(first.top, QStringLiteral("thin"));
    EXPECT_TRUE(first.bottom.isEmpty());
    EXPECT_TRUE(second.top.isEmpty());
    EXPECT_EQ(second.bottom, QStringLiteral("thin"));
    // The header is boxed by itself, apart from the pairs.
    EXPECT_EQ(book.StyleOf(s, QStringLiteral("A1")).bottom, QStringLiteral("thin"));
    // Red (0x0000FF as COLORREF) on both rows of pair 0, none on pair 1.
    EXPECT_EQ(book.StyleOf(s, QStringLiteral("B2")).color, QStringLiteral("FFFF0000"));
    EXPECT_EQ(book.StyleOf(s, QStringLiteral("B3")).color, QStringLiteral("FFFF0000"));
    // Pair 1 is odd and column 0 has no colour. The test only rules out red, so it does not depend
    // on how an uncoloured cell is stored.
    EXPECT_NE(book.StyleOf(s, QStringLiteral("B4")).color, QStringLiteral("FFFF0000"));
    EXPECT_NE(book.StyleOf(s, QStringLiteral("A2")).color, QStringLiteral("FFFF0000"));
}

TEST(ExcelExport, AwkwardNamesComeBackAsTheyWere) {
    CItemRoot root("/data/W");
    CItemFolder* top = root.m_RootFolder;
    // Names that a spreadsheet would take for a formula, number, percentage or date, and
    // characters XML restricts or that get lost easily. "_x0041_" looks like the format's own
    // escape for "A". The "\x01" is a string of its own because the c of "ctl" would otherwise be
    // read as part of the hex escape.
    const std::vector<std::string> names = {
        "名前 😀.txt",  "=SUM(A1:A9)",
        "_x0041_.txt", "tab\there",
        "new\nline",   std::string("\x01") + "ctl",
        "007",         "12%",
        "2024/01/02",  " lead and trail ",
        "quote\"'<&>", "\xff\xfe.bin",
    };
    for (const std::string& n : names)
        testtree::AddFile(top, n, 1);
    Exporter out;
    for (CExportData& d : out.ini.m_Option3Folder)
        d.m_Enable = 0;
    const Book book = out.Export(top);
    ASSERT_EQ(book.sheets.size(), 1u);
    const Sheet& s = book.sheets[0];
    EXPECT_FALSE(s.hasFormula);
    const QStringList shown = Column(s, QStringLiteral("A"), int(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        // The last name is not valid UTF-8: its two bad bytes come back as one replacement
        // character each. It is recognised by its position, so new names have to go before it.
        const QString expected =
            i + 1 == names.size() ? QStringLiteral("\uFFFD\uFFFD.bin") : QString::fromStdString(names[i]);
        EXPECT_EQ(xlsxtest::Decoded(shown[qsizetype(i)]), expected);
        // The type shows that "007" or "12%" was stored as a text; the value alone would not tell.
        // Row i + 2 because the header is row 1.
        EXPECT_EQ(Book::At(s, QStringLiteral("A%1").arg(i + 2))->type, QStringLiteral("inlineStr"));
    }
}

// Covers targets that cannot be written at all, then a write that breaks off partway, then a
// successful one over the same file. After each broken write the old contents must be there and no
// other file may be left in the folder.
TEST(ExcelExport, AFailedWriteSaysWhyAndLeavesTheOldFileWhole) {
    Tree tree;
    {
        Exporter out;
        CExcel excel(&out.ini);
        EXPECT_FALSE(excel.ExportFolderFile(tree.R, platform::NameToQString(out.dir / "missing/out.xlsx"),
                                            PERDISP_FOLDER_SIZE));
        EXPECT_EQ(excel.GetErrorText(), QStringLiteral("Excelの保存に失敗しました。\n") +
                                            QString::fromLocal8Bit(std::strerror(ENOENT)));
        // Here the target is an existing folder, so the reason is EISDIR instead of ENOENT.
        EXPECT_FALSE(
            excel.ExportFolderFile(tree.R, platform::NameToQString(out.dir.path()), PERDISP_FOLDER_SIZE));
        EXPECT_EQ(excel.GetErrorText(), QStringLiteral("Excelの保存に失敗しました。\n") +
                                            QString::fromLocal8Bit(std::strerror(EISDIR)));
    }
    // A sheet larger than the files this process may write: the export
    // fails, whichever file of the writer hits the limit first.
    CItemRoot root("/data/big");
    // Enough rows to make the written data exceed the limits below.
    for (int i = 0; i < 3000; ++i)
        testtree::AddFile(root.m_RootFolder, "file-with-a-longer-name-" + std::to_string(i), uint64_t(i));
    Exporter out;
    out.dir.write("out.xlsx", "old contents");
    ::chmod((out.dir / "out.xlsx").c_str(), 0640);
    for (const rlim_t limit : {rlim_t(4096), rlim_t(60000), rlim_t(200000)}) {
        SCOPED_TRACE(limit);
        bool ok = true;
        {
            // The limit is confined to this block, so the checks after it, and any output they
            // cause, run without it. The error text is copied out because excel ends with the
            // block too.
            FileSizeLimit small(limit);
            CExcel excel(&out.ini);
            ok = excel.ExportFolderFile(root.m_RootFolder, out.Path(), PERDISP_FOLDER_SIZE);
            out.error = excel.GetErrorText();
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(out.error.startsWith(QStringLiteral("Excelの保存に失敗しました。\n")))
            << qPrintable(out.error);
        // Longer than the fixed first line means that a reason follows; which one is left open.
        EXPECT_GT(out.error.size(), QStringLiteral("Excelの保存に失敗しました。\n").size());
        EXPECT_EQ(exporttest::ReadAll(out.dir / "out.xlsx"), "old contents");
        // Hidden names are included because temporary files start with "." and a leftover one
        // would otherwise go unnoticed.
        EXPECT_EQ(exporttest::Names(out.dir.path(), true), std::vector<std::string>{"out.xlsx"});
    }
    // Without the limit it goes through, replacing the file and keeping its mode.
    bool ok = false;
    const Book book = out.Export(root.m_RootFolder, &ok);
    EXPECT_TRUE(ok) << qPrintable(out.error);
    EXPECT_EQ(book.sheets.size(), 2u);
    // 3000 files and the header row.
    EXPECT_EQ(book.sheets[1].rows, 3001);
    struct stat st {};
    ASSERT_EQ(::stat((out.dir / "out.xlsx").c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions set by chmod above.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(exporttest::Names(out.dir.path(), true), std::vector<std::string>{"out.xlsx"});
}
