// The spreadsheet layer's model, without a file: the typed-input rules,
// cell names, the cell array, border edges, colours, number formats met by
// values in call order, frozen panes, sheets, the row limit of blocks and the
// fitted widths.
#include "export/ExcelCells.h"
#include "export/ExcelInput.h"
#include "export/ExcelModel.h"
#include "export/ExcelRows.h"
#include "export/ExcelTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace excel;

namespace {

// Builds the block that SetValues takes. Its size comes from the number of rows and the length of
// the first one, so the list needs at least one row. A later row that is shorter leaves its
// remaining cells empty.
CCellArray Array(std::initializer_list<std::initializer_list<const char16_t*>> rows) {
    const int columns = int(rows.begin()->size());
    CCellArray a(int(rows.size()), columns);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        // Array indices count from 0, unlike the sheet's rows and columns, which count from 1: the
        // first text lands at {0, 0}.
        for (const char16_t* text : row)
            SetArrayCell(QString::fromUtf16(text), {r, c++}, a);
        ++r;
    }
    return a;
}

} // namespace

// Each text goes through ParseCellInput alone, with no sheet involved. The first part of the table
// lists what becomes a number and the format it brings along, the second what must come back as no
// number.
TEST(ExcelInput, TypedTextBecomesTheSpreadsheetsValue) {
    struct Row {
        const char* text;
        bool number;
        // Compared only when number is true; the zeros in the text rows are fillers.
        double value;
        AutoFormat format;
    };
    // Serials: 2024/01/02 is day 45293; 1900/03/01 day 61, 1900/02/28 day 59.
    const Row rows[] = {
        {"123", true, 123, AUTOFMT_NONE},
        {"  -4 ", true, -4, AUTOFMT_NONE},
        {"+5", true, 5, AUTOFMT_NONE},
        {"007", true, 7, AUTOFMT_NONE},
        {".5", true, 0.5, AUTOFMT_NONE},
        {"5.", true, 5, AUTOFMT_NONE},
        {"1234.56", true, 1234.56, AUTOFMT_NONE},
        {"18446744073709551615", true, 18446744073709551615.0, AUTOFMT_NONE},
        {"1,234", true, 1234, AUTOFMT_GROUPED},
        {"12,345,678.25", true, 12345678.25, AUTOFMT_GROUPED_DECIMAL},
        {"1.5E3", true, 1500, AUTOFMT_SCIENTIFIC},
        {"2e-2", true, 0.02, AUTOFMT_SCIENTIFIC},
        {"12%", true, 0.12, AUTOFMT_PERCENT},
        {"12.34%", true, 0.1234, AUTOFMT_PERCENT_DECIMAL},
        {"1,234.50%", true, 12.345, AUTOFMT_PERCENT_DECIMAL},
        {"2024/01/02", true, 45293, AUTOFMT_DATE},
        {"2024-1-2", true, 45293, AUTOFMT_DATE},
        {"2024/01/02 03:04:05", true, 45293 + (3 * 3600 + 4 * 60 + 5) / 86400.0, AUTOFMT_DATETIME},
        {"2024/01/02 3:04", true, 45293 + (3 * 3600 + 4 * 60) / 86400.0, AUTOFMT_DATETIME},
        {"1900/03/01", true, 61, AUTOFMT_DATE},
        {"1900/02/28", true, 59, AUTOFMT_DATE},
        {"1900/01/01", true, 1, AUTOFMT_DATE},
        {"12:30", true, 0.5 + 30 / 1440.0, AUTOFMT_TIME},
        {"0:00:01", true, 1 / 86400.0, AUTOFMT_TIME_SECONDS},
        // Texts that stay texts.
        {"", false, 0, AUTOFMT_NONE},
        {"1.50 KB", false, 0, AUTOFMT_NONE},
        {"512 Bytes", false, 0, AUTOFMT_NONE},
        {"=1+2", false, 0, AUTOFMT_NONE},
        {"=SUM(A1:A3)", false, 0, AUTOFMT_NONE},
        {"12,34", false, 0, AUTOFMT_NONE},
        {"1,2345", false, 0, AUTOFMT_NONE},
        {",123", false, 0, AUTOFMT_NONE},
        {"1.2.3", false, 0, AUTOFMT_NONE},
        {"1e", false, 0, AUTOFMT_NONE},
        {"1,234e2", false, 0, AUTOFMT_NONE},
        {"%", false, 0, AUTOFMT_NONE},
        {"-", false, 0, AUTOFMT_NONE},
        {"1e999", false, 0, AUTOFMT_NONE},
        {"2023/02/29", false, 0, AUTOFMT_NONE},
        {"2024/13/01", false, 0, AUTOFMT_NONE},
        {"1899/12/31", false, 0, AUTOFMT_NONE},
        {"2024/01/02 24:00", false, 0, AUTOFMT_NONE},
        {"2024/01/02 03:60", false, 0, AUTOFMT_NONE},
        {"2024/01-02", false, 0, AUTOFMT_NONE},
        {"Invalid DateTime", false, 0, AUTOFMT_NONE},
        {"RHS", false, 0, AUTOFMT_NONE},
        {"<Files>", false, 0, AUTOFMT_NONE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const CCellInput in = ParseCellInput(r.text);
        EXPECT_EQ(in.number, r.number);
        if (r.number) {
            // The margin is relative plus absolute. For 18446744073709551615 it is about 18,447, a
            // few steps between neighbouring doubles of that size. For a date near 45293 it is far
            // below one second, which is 1 / 86400 or about 1.2e-5.
            EXPECT_NEAR(in.value, r.value, std::fabs(r.value) * 1e-15 + 1e-12);
            EXPECT_EQ(in.format, r.format);
        }
    }
}

// A percentage is the decimal it reads as, exactly: "0.45%" is the double
// nearest 0.0045, not 0.45 / 100 (0.004500000000000001) beside it.
TEST(ExcelInput, PercentagesAreTheDecimalsTheyRead) {
    // The text is a std::string because the last row is put together at run time.
    const struct {
        std::string text;
        double value;
    } rows[] = {
        {"0.45%", 0.0045},
        {"12.34%", 0.1234},
        {"99.55%", 0.9955},
        {"0.07%", 0.0007},
        {"-0.45%", -0.0045},
        {"100.00%", 1.0},
        {"1,234.50%", 12.345},
        {std::string(70, '0') + "12.5%", 0.125}, // longer than any share: read all the same
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const CCellInput in = ParseCellInput(r.text);
        ASSERT_TRUE(in.number);
        // Compared exactly on purpose: the margin of the test above would accept the neighbouring
        // double that this test is there to catch.
        EXPECT_EQ(in.value, r.value);
    }
}

// Checks the text a number shows and the width computed without making that text. The two must
// agree, since fitted columns rest on the width.
TEST(ExcelInput, NumbersShowAsTheirFormatSaysForFitting) {
    struct Row {
        double value;
        const char* format;
        const char* shown;
    };
    // Some rows pin rounding. -1234.5 without decimals goes away from zero to -1,235.
    // 45293.127835648 lies about 0.00001 seconds short of 03:04:05, so cutting instead of rounding
    // would show 03:04:04. General keeps six significant digits of 123456789012345.
    const Row rows[] = {
        {1234567, "#,##0", "1,234,567"},
        {-1234.5, "#,##0", "-1,235"},
        {0.004, "#,##0.00", "0.00"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.1234, "0.00%", "12.34%"},
        {0.5, "0%", "50%"},
        {1500, "0.00E+00", "1.50E+03"},
        {45293.127835648, "yyyy/mm/dd hh:mm:ss", "2024/01/02 03:04:05"},
        {45293.5, "yyyy/m/d h:mm", "2024/1/2 12:00"},
        {1, "yyyy/mm/dd", "1900/01/01"},
        {61, "yyyy/mm/dd", "1900/03/01"},
        {123, "General", "123"},
        {0.1, "General", "0.1"},
        {123456789012345.0, "General", "1.23457E+14"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DisplayText(r.value, r.format), r.shown) << r.format;
        // The shortcut the fitting takes gives the width of the same text.
        EXPECT_DOUBLE_EQ(NumberWidth(r.value, r.format), TextWidth(r.shown)) << r.shown;
    }
    // Values where rounding can change the number of characters: 0.99999 as "0.00%" is 99.999 %
    // and rounds up to 100.00%, one digit more, and -0.001 rounds to zero, where the sign matters.
    // Only the agreement of both functions is checked here, not the text itself.
    for (double v : {0.0, -0.001, 999.995, 1e15, -123456.5, 0.99999})
        for (const char* f : {"#,##0", "#,##0.00", "0%", "0.00%"})
            EXPECT_DOUBLE_EQ(NumberWidth(v, f), TextWidth(DisplayText(v, f))) << v << " " << f;
    // A format whose text has the same length for each date gives that length, here 19 characters.
    // The others give -1, as their length depends on the value: "yyyy/m/d" shows 2024/1/2 in 8
    // characters but 2024/12/31 in 10.
    EXPECT_EQ(ConstantDisplayWidth("yyyy/mm/dd hh:mm:ss"), 19);
    EXPECT_EQ(ConstantDisplayWidth("yyyy/m/d"), -1);
    EXPECT_EQ(ConstantDisplayWidth("#,##0"), -1);
    EXPECT_DOUBLE_EQ(TextWidth("abc"), 3);
    // Widths are not character counts: the three katakana take 2 each, the brackets 1 each and the
    // capital B 1.25, 9.25 in all.
    EXPECT_DOUBLE_EQ(TextWidth("サイズ(B)"), 2 * 3 + 1 + 1.25 + 1);
}

// Converts each pair to a name and the name back, so the two directions cannot drift apart.
TEST(ExcelLayer, CellNamesBothWays) {
    struct Row {
        int row, column;
        const char* name;
    };
    // The rows sit where the number of letters changes. Column letters have no zero digit: ZZ is
    // 26 * 26 + 26 = 702 and AAA is 676 + 26 + 1 = 703. XFD is 24 * 676 + 6 * 26 + 4 = 16384, the
    // last column.
    const Row rows[] = {{1, 1, "A1"},
                        {10, 3, "C10"},
                        {1, 26, "Z1"},
                        {2, 27, "AA2"},
                        {5, 702, "ZZ5"},
                        {6, 703, "AAA6"},
                        {1048576, 16384, "XFD1048576"}};
    for (const Row& r : rows) {
        EXPECT_EQ(CExcelTool::GetCellName(r.row, r.column), QString::fromLatin1(r.name));
        int row = 0, column = 0;
        ASSERT_TRUE(ParseCellName(QString::fromLatin1(r.name), row, column)) << r.name;
        EXPECT_EQ(row, r.row);
        EXPECT_EQ(column, r.column);
    }
    int row = 0, column = 0;
    // Dollar signs and small letters are accepted and leave no trace in the result: $b$3 is row 3,
    // column 2.
    EXPECT_TRUE(ParseCellName(QStringLiteral("$b$3"), row, column));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 2);
    // Refused are a missing part, row 0, the first column and the first row past the limits (XFE1,
    // A1048577), letters after the digits, a full-width letter and a sign.
    for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "A1B", "Ａ1", "A-1"})
        EXPECT_FALSE(ParseCellName(QString::fromUtf8(bad), row, column)) << bad;
    // The way back has no error flag: a row or column out of range gives an empty name.
    EXPECT_TRUE(CellName(0, 1).isEmpty());
    EXPECT_TRUE(CellName(1, 16385).isEmpty());
}

// Texts enter as UTF-16 and are kept as UTF-8, so the sizes checked below are bytes while the
// limit counts UTF-16 units.
TEST(ExcelLayer, CellArrayKeepsTextsAsUtf8AndCutsAtTheCellLimit) {
    CCellArray a(3, 2);
    SetArrayCell(QStringLiteral("名前 😀 \"q\""), {0, 1}, a);
    EXPECT_EQ(a.Text(0, 1), "名前 😀 \"q\"");
    EXPECT_TRUE(a.Text(0, 0).empty());
    // Reading outside the array gives an empty text and writing there is ignored, so callers need
    // no range check of their own.
    EXPECT_TRUE(a.Text(5, 0).empty());            // outside
    SetArrayCell(QStringLiteral("x"), {9, 9}, a); // outside: nothing
    // A lone surrogate (a byte of a name that is not UTF-8) cannot be stored.
    SetArrayCell(QString(QChar(0xDC80)) + QStringLiteral("a"), {1, 0}, a);
    // The stored text is U+FFFD, the replacement character, followed by "a". The literal is split
    // in two because "a" is also a hex digit and would otherwise be read as part of the \xBD
    // escape.
    EXPECT_EQ(a.Text(1, 0), "\xEF\xBF\xBD"
                            "a");
    // 32,767 code units at most, never half a pair.
    QString longText(CCellArray::kMaxTextUnits - 1, u'x');
    longText += QStringLiteral("😀yy");
    SetArrayCell(longText, {2, 0}, a);
    EXPECT_EQ(a.Text(2, 0).size(), size_t(CCellArray::kMaxTextUnits - 1));
    SetArrayCell(QString(40000, u'あ'), {2, 1}, a);
    // 40,000 characters are cut to the limit, and each takes three bytes in UTF-8. A limit counted
    // in bytes would keep only a third of them.
    EXPECT_EQ(a.Text(2, 1).size(), size_t(CCellArray::kMaxTextUnits) * 3);
    // Moving hands over the texts.
    CCellArray b = std::move(a);
    EXPECT_EQ(b.Text(0, 1), "名前 😀 \"q\"");
}

// DrawBorders takes the first row and column, the number of rows and columns, and whether to rule
// between the rows. Lines between columns are drawn either way, as B7:C8 shows.
TEST(ExcelLayer, BorderEdgesRuleTheirSidesOfTheBlock) {
    CExcelTool tool;
    ASSERT_TRUE(tool.Open());
    tool.DrawBorders(2, 2, 3, 3, true);  // B2:D4, every line
    tool.DrawBorders(7, 2, 2, 2, false); // B7:C8, no line between the rows
    tool.DrawBorders(10, 2, 1, 2, true); // B10:C10, one row: nothing inside across
    tool.DrawBorders(12, 2, 2, 1, true); // B12:B13, one column: nothing inside down
    const CWorksheet& s = *tool.Sheet();
    struct Row {
        int row, column;
        uint8_t sides;
    };
    constexpr uint8_t L = BORDER_LEFT, T = BORDER_TOP, R = BORDER_RIGHT, B = BORDER_BOTTOM;
    // A line between two cells is held by both: B2 has it as its right side and C2 as its left.
    // The rows with 0 are the neighbours above, left of, below and right of B2:D4, which must stay
    // untouched although they share its outline.
    const Row rows[] = {
        {2, 2, L | T | R | B},
        {2, 3, L | T | R | B},
        {3, 3, L | T | R | B},
        {4, 4, L | T | R | B},
        {1, 2, 0},
        {2, 1, 0},
        {5, 3, 0},
        {3, 5, 0},
        {7, 2, L | T | R},
        {8, 2, L | R | B},
        {7, 3, L | T | R},
        {8, 3, L | R | B},
        {10, 2, L | T | R | B},
        {10, 3, L | T | R | B},
        {12, 2, L | T | R | B},
        {13, 2, L | T | R | B},
    };
    for (const Row& r : rows)
        EXPECT_EQ(s.StyleAt(r.row, r.column).borders, r.sides) << r.row << "," << r.column;

    // Each edge by itself, on C3:E5.
    struct Edge {
        int edge;
        int row, column;
        uint8_t sides;
    };
    // An inside edge never touches the outline. For xlInsideHorizontal the first row gets only a
    // bottom, the middle row a top and a bottom, and the last row only a top.
    const Edge edges[] = {
        {xlEdgeTop, 3, 4, T},
        {xlEdgeTop, 4, 4, 0},
        {xlEdgeBottom, 5, 3, B},
        {xlEdgeLeft, 4, 3, L},
        {xlEdgeLeft, 4, 4, 0},
        {xlEdgeRight, 3, 5, R},
        {xlInsideHorizontal, 3, 3, B},
        {xlInsideHorizontal, 4, 3, T | B},
        {xlInsideHorizontal, 5, 5, T},
        {xlInsideVertical, 3, 3, R},
        {xlInsideVertical, 3, 4, L | R},
        {xlInsideVertical, 5, 5, L},
    };
    for (const Edge& e : edges) {
        // A new tool for each edge, as sides set on the same cells would add up.
        CExcelTool t;
        t.Open();
        t.Sheet()->Range(QStringLiteral("C3"), QStringLiteral("E5")).SetBorderLineStyle(e.edge, xlContinuous);
        EXPECT_EQ(t.Sheet()->StyleAt(e.row, e.column).borders, e.sides)
            << e.edge << " " << e.row << "," << e.column;
    }
    // Only continuous lines are part of the subset.
    CExcelTool t;
    t.Open();
    t.Sheet()->Range(QStringLiteral("A1")).SetBorderLineStyle(xlEdgeTop, -4142);
    EXPECT_EQ(t.Sheet()->StyleAt(1, 1).borders, 0);
}

// SetFontColor colours the given row and the one below it, so (2, 3) reaches C2 and C3 but not C4.
// D3 and D4 are coloured twice and keep the later colour.
TEST(ExcelLayer, FontColourCoversBothRowsOfAPairAndTheLastColourWins) {
    CExcelTool tool;
    tool.Open();
    tool.SetFontColor(2, 3, 0x0000FF);
    tool.SetFontColor(3, 4, 0x808080);
    tool.SetFontColor(3, 4, 0x00FF00);
    const CWorksheet& s = *tool.Sheet();
    struct Row {
        int row, column;
        bool colored;
        uint32_t color;
    };
    const Row rows[] = {{2, 3, true, 0x0000FF}, {3, 3, true, 0x0000FF}, {4, 3, false, 0},
                        {1, 3, false, 0},       {3, 4, true, 0x00FF00}, {4, 4, true, 0x00FF00}};
    for (const Row& r : rows) {
        const CCellStyle style = s.StyleAt(r.row, r.column);
        EXPECT_EQ(style.colored, r.colored) << r.row << "," << r.column;
        // The colour value means something only when colored is set.
        if (r.colored) {
            EXPECT_EQ(style.color, r.color);
        }
    }
}

// The order of calls is what is tested: SetValues decides between text and number by the format a
// cell has at that moment, and a format set later changes how the cell shows but not what it
// holds.
TEST(ExcelLayer, ValuesMeetTheFormatTheirCellHadWhenTheyArrived) {
    CExcelTool tool;
    tool.Open();
    // Columns: A text, B bytes, C none, D date; E gets its format only after the values.
    tool.SetNumberFormat(1, 1, 1, 5, QStringLiteral("@"));
    tool.SetNumberFormat(2, 1, 3, 1, QStringLiteral("@"));
    tool.SetNumberFormat(2, 2, 3, 1, QStringLiteral("#,##0"));
    tool.SetNumberFormat(2, 4, 3, 1, QStringLiteral("yyyy/mm/dd hh:mm:ss"));
    // "1.5" shows the rule twice: in E1, already "@", it stays a text, while in E2, still General,
    // it becomes a number.
    tool.SetValues(1, 1,
                   Array({{u"007", u"12", u"%", u"99", u"1.5"},
                          {u"007", u"1536", u"12.35%", u"2024/03/05 06:07:08", u"1.5"},
                          {u"=1+2", u"=1+2", u"=1+2", u"", u"2.5"},
                          {u"1.50 KB", u"", u"1.50 KB", u"Invalid DateTime", u"x"}}));
    // Must stay after SetValues. Set earlier, it would turn E2 and E3 into texts and the case
    // would be lost.
    tool.SetNumberFormat(2, 5, 3, 1, QStringLiteral("@"));
    const CWorksheet& s = *tool.Sheet();
    struct Row {
        int row, column;
        CCellValue::Kind kind;
        const char* text; // the text, or the number's digits
        const char* format;
    };
    // C2 takes the percent format only because it was General, while B2 keeps the "#,##0" it was
    // given. D2 is 45293 for 2024/01/02 plus 63 days, and 06:07:08 is 22028 / 86400 of a day. A5
    // lies below the block and its formats.
    const Row rows[] = {
        {1, 1, CCellValue::kText, "007", "@"}, // titles stay text
        {1, 2, CCellValue::kText, "12", "@"},
        {2, 1, CCellValue::kText, "007", "@"},
        {2, 2, CCellValue::kNumber, "1536", "#,##0"},
        {2, 3, CCellValue::kNumber, "0.1235", "0.00%"}, // a General cell takes on the percent format
        {2, 4, CCellValue::kNumber, "45356.254953703706", "yyyy/mm/dd hh:mm:ss"},
        {2, 5, CCellValue::kNumber, "1.5", "@"}, // formatted as text after it became a number
        {3, 1, CCellValue::kText, "=1+2", "@"},  // never a formula
        {3, 2, CCellValue::kText, "=1+2", "#,##0"},
        {3, 3, CCellValue::kText, "=1+2", "General"},
        {3, 4, CCellValue::kEmpty, "", "yyyy/mm/dd hh:mm:ss"},
        {4, 3, CCellValue::kText, "1.50 KB", "General"},
        {4, 4, CCellValue::kText, "Invalid DateTime", "yyyy/mm/dd hh:mm:ss"},
        {5, 1, CCellValue::kEmpty, "", "General"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.row << "," << r.column);
        const CCellValue v = s.ValueAt(r.row, r.column);
        EXPECT_EQ(v.kind, r.kind);
        if (v.kind == CCellValue::kText) {
            EXPECT_EQ(v.text, r.text);
        } else if (v.kind == CCellValue::kNumber) {
            EXPECT_NEAR(v.number, std::stod(r.text), 1e-9);
        }
        EXPECT_EQ(s.FormatAt(r.row, r.column), QString::fromLatin1(r.format));
    }
    // A later block replaces earlier values, an empty element empties its cell.
    tool.SetValues(2, 2, Array({{u"", u"abc"}}));
    EXPECT_EQ(s.ValueAt(2, 2).kind, CCellValue::kEmpty);
    EXPECT_EQ(s.ValueAt(2, 3).text, "abc");
    EXPECT_EQ(s.ValueAt(3, 2).kind, CCellValue::kText);
}

// The tool's FreezePanes selects row 2 of the given column and freezes there, so one row is always
// kept and one column fewer than the argument: 23 keeps 22.
TEST(ExcelLayer, FreezePanesKeepsTheRowsAboveAndColumnsLeftOfTheSelection) {
    struct Row {
        int column; // the argument of FreezePanes
        int rows, columns;
    };
    for (const Row& r : {Row{1, 1, 0}, Row{2, 1, 1}, Row{3, 1, 2}, Row{23, 1, 22}}) {
        CExcelTool tool;
        tool.Open();
        tool.FreezePanes(r.column);
        EXPECT_EQ(tool.Sheet()->FrozenRows(), r.rows);
        EXPECT_EQ(tool.Sheet()->FrozenColumns(), r.columns) << r.column;
        EXPECT_EQ(tool.Sheet()->Selection(), (CRect{2, r.column, 2, r.column}));
        // The split is fixed at the time of the call and does not follow the selection.
        tool.SelectCell(1, 1); // selecting afterwards keeps the panes
        EXPECT_EQ(tool.Sheet()->FrozenColumns(), r.columns);
    }
    // The window freezes nothing at A1.
    CExcelTool tool;
    tool.Open();
    tool.SelectCell(1, 1);
    // Called on the sheet itself, so the split comes from the selection just made: A1 has no row
    // above it and no column to its left.
    tool.Sheet()->FreezePanes();
    EXPECT_EQ(tool.Sheet()->FrozenRows(), 0);
    EXPECT_EQ(tool.Sheet()->FrozenColumns(), 0);
}

// Sheet positions count from 1. A new sheet goes directly behind the current one and becomes the
// current one.
TEST(ExcelLayer, SheetsAreAddedAfterTheCurrentOneAndNamedOnlyWithValidNames) {
    CExcelTool tool;
    tool.Open();
    CWorkbook& book = *tool.Workbook();
    ASSERT_EQ(book.Count(), 1);
    EXPECT_EQ(tool.Sheet()->Name(), QStringLiteral("Sheet1"));
    tool.AddSheet();
    EXPECT_EQ(tool.SheetIndex(), 2);
    EXPECT_EQ(book.ActiveSheet(), tool.Sheet());
    tool.SelectSheet(1);
    // The name follows the order of creation, not the position: the third sheet made is Sheet3
    // although it stands second.
    tool.AddSheet(); // between the two
    EXPECT_EQ(tool.SheetIndex(), 2);
    EXPECT_EQ(book.Item(1)->Name(), QStringLiteral("Sheet1"));
    EXPECT_EQ(book.Item(2)->Name(), QStringLiteral("Sheet3"));
    EXPECT_EQ(book.Item(3)->Name(), QStringLiteral("Sheet2"));
    tool.SelectSheet(7); // no such sheet: the current one stays
    EXPECT_EQ(tool.SheetIndex(), 2);

    EXPECT_TRUE(tool.SetSheetName(QStringLiteral("フォルダサイズランキング（ファイル）")));
    // Refused are an empty name, forbidden characters, apostrophes at the ends, 32 characters, and
    // "sheet1", which differs from the first sheet's name only in case. Each refusal leaves the
    // name set before in place.
    for (const QString& bad : {QString(), QStringLiteral("a/b"), QStringLiteral("[x]"), QStringLiteral("a:b"),
                               QStringLiteral("'quoted'"), QString(32, u'x'), QStringLiteral("sheet1")})
        EXPECT_FALSE(tool.SetSheetName(bad)) << qPrintable(bad);
    EXPECT_EQ(tool.Sheet()->Name(), QStringLiteral("フォルダサイズランキング（ファイル）"));
    // 31 characters is the longest name accepted.
    EXPECT_TRUE(tool.SetSheetName(QString(31, u'x')));
}

// Pairs of calls, one ending exactly on the last row and one ending a row lower. The last row of a
// block is its first row + its rows - 1.
TEST(ExcelLayer, ABlockThatEndsBelowTheLastRowIsSkippedWhole) {
    CExcelTool tool; // the format's own 1,048,576 rows
    tool.Open();
    ASSERT_EQ(tool.Rows(), kMaxRows);
    CCellArray fits(kMaxRows, 1);
    SetArrayCell(QStringLiteral("last"), {kMaxRows - 1, 0}, fits);
    tool.SetValues(1, 1, std::move(fits));
    CCellArray tooLong(kMaxRows, 1);
    SetArrayCell(QStringLiteral("never"), {0, 0}, tooLong);
    // From row 2 the block would end at kMaxRows + 1. Its first text would still fit in B2, so an
    // empty B2 shows that the block is dropped and not cut short.
    tool.SetValues(2, 2, std::move(tooLong));
    // 2 + (kMaxRows - 1) - 1 is kMaxRows, so this one fits; the next call has one row more and
    // leaves even its first cell General.
    tool.SetNumberFormat(2, 3, kMaxRows - 1, 1, QStringLiteral("#,##0"));
    tool.SetNumberFormat(2, 4, kMaxRows, 1, QStringLiteral("#,##0"));
    tool.SetAlignRight(kMaxRows, 5, 1);
    tool.SetAlignRight(kMaxRows, 6, 2);
    // The pair is the last two rows, so the colour reaches kMaxRows.
    tool.SetFontColor(kMaxRows - 1, 7, 0xFF);
    tool.SetFontColor(kMaxRows, 8, 0xFF); // its second row is past the end
    tool.DrawBorders(kMaxRows, 9, 1, 1, false);
    // Columns follow the same rule: of the two asked for, the first exists, yet it gets no border
    // either.
    tool.DrawBorders(1, kMaxColumns, 1, 2, false); // past the last column
    const CWorksheet& s = *tool.Sheet();
    EXPECT_EQ(s.ValueAt(kMaxRows, 1).text, "last");
    EXPECT_EQ(s.ValueAt(2, 2).kind, CCellValue::kEmpty);
    EXPECT_EQ(s.FormatAt(kMaxRows, 3), QStringLiteral("#,##0"));
    EXPECT_EQ(s.FormatAt(2, 4), QStringLiteral("General"));
    EXPECT_TRUE(s.StyleAt(kMaxRows, 5).right);
    EXPECT_FALSE(s.StyleAt(kMaxRows, 6).right);
    EXPECT_TRUE(s.StyleAt(kMaxRows, 7).colored);
    EXPECT_FALSE(s.StyleAt(kMaxRows, 8).colored);
    EXPECT_NE(s.StyleAt(kMaxRows, 9).borders, 0);
    EXPECT_EQ(s.StyleAt(1, kMaxColumns).borders, 0);
    // Blocks of no rows or no columns do nothing.
    tool.SetAlignRight(2, 10, 0);
    tool.SetNumberFormat(1, 10, 1, 0, QStringLiteral("@"));
    EXPECT_FALSE(s.StyleAt(1, 10).right);
    EXPECT_EQ(s.FormatAt(1, 10), QStringLiteral("General"));
}

// Each expected width is that of the widest text in the column plus 1. Numbers count as their
// format shows them, not as they were typed.
TEST(ExcelLayer, FittedColumnsTakeTheWidestTextTheyShow) {
    CExcelTool tool;
    tool.Open();
    tool.SetNumberFormat(2, 2, 2, 1, QStringLiteral("#,##0"));
    tool.SetNumberFormat(2, 3, 2, 1, QStringLiteral("yyyy/mm/dd hh:mm:ss"));
    tool.SetValues(1, 1,
                   Array({{u"ファイル", u"B", u"更新日時", u""},
                          {u"a", u"1234567", u"2024/03/05 06:07:08", u""},
                          {u"abcdefghij", u"5", u"", u""}}));
    std::vector<double> widths = tool.Sheet()->FittedWidths();
    EXPECT_TRUE(widths.empty()); // nothing is fitted until asked
    tool.AutoFit();
    widths = tool.Sheet()->FittedWidths();
    // Stops the test here if there are fewer, because the lines below index the vector.
    ASSERT_GE(widths.size(), 3u);
    EXPECT_DOUBLE_EQ(widths[0], 10 + 1);              // "abcdefghij" is wider than "ファイル" (8)
    // 1234567 was typed with 7 characters, but the two commas of "#,##0" make it 9.
    EXPECT_DOUBLE_EQ(widths[1], 9 + 1);               // "1,234,567"
    EXPECT_DOUBLE_EQ(widths[2], 19 + 1);              // the date as shown
    // Either form is accepted for a column without texts: the list ends before it, or holds 0 for
    // it.
    EXPECT_TRUE(widths.size() < 4 || widths[3] == 0); // an empty column keeps the default
}

namespace {

// Rows "r<row>c<column>" made on demand, each counted; column 1 of the odd
// rows coloured.
class CountedRows : public CCellRowSource {
public:
    CountedRows(int rows, int columns) : m_Rows(rows), m_Columns(columns) {}
    int Rows() const override { return m_Rows; }
    int Columns() const override { return m_Columns; }
    // The row counts from 0 within the block, and texts is filled as an array of one row. Colours
    // are written only on odd rows, so the caller must pass entries that are unset and at least
    // two of them. The count in filled shows how often rows are really made.
    void FillRow(int row, CCellArray& texts, std::vector<std::optional<uint32_t>>& colors) override {
        ++filled;
        for (int c = 0; c < m_Columns; ++c)
            SetArrayCell(QStringLiteral("r%1c%2").arg(row).arg(c), {0, c}, texts);
        if (row % 2)
            colors[1] = 0x00FF00;
    }
    int filled = 0;

private:
    int m_Rows, m_Columns;
};

} // namespace

// A block of rows from a source reads as an array of the same texts would,
// made only as its rows are read; its own colours win over a range's.
TEST(ExcelLayer, RowSourceBlocksAreMadeAsTheirRowsAreRead) {
    CExcelTool tool;
    tool.Open();
    tool.SetNumberFormat(2, 2, 3, 1, QStringLiteral("@"));
    tool.SetFontColor(2, 3, 0x0000FF); // C2 and C3
    auto rows = std::make_unique<CountedRows>(100000, 3);
    // The tool takes over the source with the move below, so this plain pointer is kept to read
    // the counter. It is valid only as long as the tool holds the block.
    CountedRows* source = rows.get();
    tool.SetValues(2, 2, std::move(rows));
    EXPECT_EQ(source->filled, 0); // nothing is made before it is read
    const CWorksheet& s = *tool.Sheet();
    EXPECT_EQ(s.ValueAt(2, 2).text, "r0c0");
    // The block starts at B2, so its last row is 2 + 100000 - 1 = 100001, and column D is the
    // source's column 2.
    EXPECT_EQ(s.ValueAt(100001, 4).text, "r99999c2");
    EXPECT_EQ(s.ValueAt(100002, 2).kind, CCellValue::kEmpty); // below the block
    EXPECT_EQ(s.FormatAt(3, 2), QStringLiteral("@"));
    // Sheet row 3 is the source's row 1, an odd one, and sheet column C is its column 1. So C3 and
    // C5 are green, while C6, from the source's row 4, has no colour.
    const struct {
        int row, column;
        bool colored;
        uint32_t color;
    } colours[] = {
        {2, 3, true, 0x0000FF}, // the range's colour: the source has none there
        {3, 3, true, 0x00FF00}, // the source's own over the range's
        {3, 2, false, 0},       {5, 3, true, 0x00FF00}, {6, 3, false, 0},
    };
    for (const auto& c : colours) {
        const CCellStyle style = s.StyleAt(c.row, c.column);
        EXPECT_EQ(style.colored, c.colored) << c.row << "," << c.column;
        if (c.colored) {
            EXPECT_EQ(style.color, c.color);
        }
    }
    // A sweep of all rows makes each once.
    source->filled = 0;
    // The counter was set back because the single reads above made rows too. Row 1 holds nothing
    // and is not visited, which leaves exactly the 100,000 rows of the block.
    CSheetRows sweep(s);
    int swept = 0;
    while (sweep.Next())
        ++swept;
    EXPECT_EQ(swept, 100000);
    EXPECT_EQ(source->filled, 100000);
}

// Areas of two rows, ruled in one call: each area boxed, nothing between its
// rows; a shorter last area boxed too.
TEST(ExcelLayer, AreasAreRuledEachByItself) {
    CExcelTool tool;
    tool.Open();
    // The last argument is the height of an area: five rows from row 2 in steps of two give 2-3,
    // 4-5 and a single row 6, which therefore gets both a top and a bottom.
    tool.DrawBorders(2, 1, 5, 2, false, 2); // A2:B3, A4:B5, A6:B6
    const CWorksheet& s = *tool.Sheet();
    constexpr uint8_t L = BORDER_LEFT, T = BORDER_TOP, R = BORDER_RIGHT, B = BORDER_BOTTOM;
    const struct {
        int row, column;
        uint8_t sides;
    } cells[] = {
        {2, 1, L | T | R},     {3, 1, L | R | B}, {4, 2, L | T | R}, {5, 2, L | R | B},
        {6, 1, L | T | R | B}, {7, 1, 0},         {1, 1, 0},
    };
    for (const auto& c : cells)
        EXPECT_EQ(s.StyleAt(c.row, c.column).borders, c.sides) << c.row << "," << c.column;
    // The three areas share one record, so the number of records does not grow with the length of
    // the list.
    EXPECT_EQ(s.BorderOps().size(), 1u); // one record for every area
}
