// Number, size and date texts: the exact strings every list, tooltip, status
// pane and export shows, at the unit steps and the limits of each type.
#include "model/Format.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Typed as 64-bit so that products such as 1023 * T in the tables are not computed in int.
constexpr uint64_t K = 1024, M = K * K, G = M * K, T = G * K;

// Turns the result into a std::string, which compares by content with the tables' C strings and
// prints readably when a test fails.
std::string S(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST(Format, CountsGroupedAndPlain) {
    // Every value fits in 32 bits, so one row can drive the 32-bit and the 64-bit functions alike.
    // The steps at 999 and 1000 show where the first separator appears, and the negative rows show
    // that the sign is not counted as a digit: -999 gets no comma.
    const struct {
        int64_t value;
        const char* grouped;
        const char* plain;
    } cases[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1,000", "1000"},
        {1001, "1,001", "1001"},
        {100000, "100,000", "100000"},
        {1234567, "1,234,567", "1234567"},
        {2147483647, "2,147,483,647", "2147483647"},
        {-1, "-1", "-1"},
        {-999, "-999", "-999"},
        {-1000, "-1,000", "-1000"},
        {-1234567, "-1,234,567", "-1234567"},
        {-2147483648LL, "-2,147,483,648", "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(S(FormatNumber(int32_t(c.value))), c.grouped);
        EXPECT_EQ(S(FormatNumberNoSep(int32_t(c.value))), c.plain);
        EXPECT_EQ(S(FormatNumber64(c.value)), c.grouped);
        EXPECT_EQ(S(FormatNumber64NoSep(c.value)), c.plain);
        // The first argument switches the separators on with 1 and off with 0.
        EXPECT_EQ(S(FormatCount(1, int32_t(c.value))), c.grouped);
        EXPECT_EQ(S(FormatCount(0, int32_t(c.value))), c.plain);
    }
}

TEST(Format, WideCountsToTheEndOfTheirTypes) {
    EXPECT_EQ(S(FormatNumberU(0)), "0");
    EXPECT_EQ(S(FormatNumberU(4294967295u)), "4,294,967,295");
    EXPECT_EQ(S(FormatNumberUNoSep(4294967295u)), "4294967295");
    EXPECT_EQ(S(FormatCountU(1, 4294967295u)), "4,294,967,295");
    EXPECT_EQ(S(FormatCountU(0, 1000u)), "1000");
    EXPECT_EQ(S(FormatNumber64(int64_t(T))), "1,099,511,627,776");
    EXPECT_EQ(S(FormatNumber64(std::numeric_limits<int64_t>::max())), "9,223,372,036,854,775,807");
    // The lowest value has no positive counterpart in int64_t, so a plain negation before taking
    // the digits would overflow.
    EXPECT_EQ(S(FormatNumber64(std::numeric_limits<int64_t>::min())), "-9,223,372,036,854,775,808");
    EXPECT_EQ(S(FormatNumber64NoSep(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
    // One above the largest int64_t: passed through a signed type it would come out negative.
    EXPECT_EQ(S(FormatNumberU64(uint64_t(1) << 63)), "9,223,372,036,854,775,808");
    EXPECT_EQ(S(FormatNumberU64(~uint64_t(0))), "18,446,744,073,709,551,615");
    EXPECT_EQ(S(FormatNumberU64NoSep(~uint64_t(0))), "18446744073709551615");
}

TEST(Format, TwoDecimalsRoundHalvesUpAsFarAsDoublesCarry) {
    // Half a hundredth is added to the magnitude and the rest is cut: 12.345 becomes 12.35, and
    // -12.345 becomes -12.35, away from zero. 0.995 carries into the whole part. Infinities keep
    // their sign and stop at the same limit as 1e20, while NaN reads as zero.
    const struct {
        double x;
        const char* grouped;
        const char* plain;
    } cases[] = {
        {0.0, "0.00", "0.00"},
        {0.004, "0.00", "0.00"},
        {0.005, "0.01", "0.01"},
        {0.125, "0.13", "0.13"},
        {0.285, "0.28", "0.28"}, // 0.285 + 0.005 stays just below 0.29
        {0.995, "1.00", "1.00"},
        {12.345, "12.35", "12.35"},
        {99.995, "100.00", "100.00"},
        {100.0, "100.00", "100.00"},
        {1023.999, "1,024.00", "1024.00"},
        {1234567.891, "1,234,567.89", "1234567.89"},
        {-12.345, "-12.35", "-12.35"},
        {-0.001, "0.00", "0.00"}, // no "-0.00"
        {-1000.5, "-1,000.50", "-1000.50"},
        // A share of a near-zero base: clamped where the integer part ends.
        {1e20, "2,147,483,647.99", "2147483647.99"},
        {std::numeric_limits<double>::infinity(), "2,147,483,647.99", "2147483647.99"},
        {-std::numeric_limits<double>::infinity(), "-2,147,483,647.99", "-2147483647.99"},
        {std::nan(""), "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(S(FormatDecimal(c.x)), c.grouped);
        EXPECT_EQ(S(FormatDecimalNoSep(c.x)), c.plain);
    }
}

TEST(Format, AutomaticUnitTakesTheLargestUnitReached) {
    // The unit changes at 1023 and a half of the lower one, not at 1024, so that rounding does not
    // show 1,024.00 KB. 1048063 is 1023 KB + 511 bytes and stays "1,023.50 KB"; one byte more
    // gives "1.00 MB". Zero has no unit, and plain bytes never reach four digits with a separator,
    // as 1023 is the last of them.
    const struct {
        uint64_t bytes;
        const char* grouped;
        const char* plain;
    } cases[] = {
        {0, "0", "0"},
        {1, "1 Bytes", "1 Bytes"},
        {1023, "1023 Bytes", "1023 Bytes"},
        {1024, "1.00 KB", "1.00 KB"},
        {1025, "1.00 KB", "1.00 KB"},
        {1536, "1.50 KB", "1.50 KB"},
        {2047, "2.00 KB", "2.00 KB"},
        {1000 * K, "1,000.00 KB", "1000.00 KB"},
        {1048063, "1,023.50 KB", "1023.50 KB"}, // 1023 KB + 511 bytes: still KB
        {1048064, "1.00 MB", "1.00 MB"},        // + 512 bytes: the next unit
        {1048575, "1.00 MB", "1.00 MB"},
        {M, "1.00 MB", "1.00 MB"},
        {5 * M + 256 * K + 1023, "5.25 MB", "5.25 MB"}, // fields below the next lower one are ignored
        {1023 * M + 511 * K, "1,023.50 MB", "1023.50 MB"},
        {1023 * M + 512 * K, "1.00 GB", "1.00 GB"},
        {G - 1, "1.00 GB", "1.00 GB"},
        {1023 * G + 512 * M, "1.00 TB", "1.00 TB"},
        {T - 1, "1.00 TB", "1.00 TB"},
        {1234567890123ull, "1.12 TB", "1.12 TB"},
        {5 * T + 1023 * G, "6.00 TB", "6.00 TB"},
        {1023 * T + 1023 * G, "1,024.00 TB", "1024.00 TB"}, // TB has no ceiling
        {uint64_t(1) << 63, "8,388,608.00 TB", "8388608.00 TB"},
        {~uint64_t(0), "16,777,216.00 TB", "16777216.00 TB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(S(FormatSizeAuto(c.bytes)), c.grouped);
        EXPECT_EQ(S(FormatSizeAutoNoSep(c.bytes)), c.plain);
    }
}

TEST(Format, FixedUnitsShowTheNextLowerFieldInHundredths) {
    using Fn = QString (*)(uint64_t);
    // The fraction comes from the next lower unit alone, divided by 1024. 1234567890 bytes are
    // 1177 MB and 384 KB; 384 / 1024 is 0.375, so the text is "1,177.38". In GB they are 1 GB and
    // 153 MB, about 0.149, hence "1.15". For KB, 5 bytes are 0.0049 and vanish, while 6 bytes are
    // 0.0059 and show as 0.01.
    const struct {
        Fn fn, noSep;
        uint64_t bytes;
        const char* grouped;
        const char* plain;
    } cases[] = {
        {FormatSizeKB, FormatSizeKBNoSep, 0, "0.00", "0.00"},
        {FormatSizeKB, FormatSizeKBNoSep, 5, "0.00", "0.00"}, // below 1/200 KB
        {FormatSizeKB, FormatSizeKBNoSep, 6, "0.01", "0.01"},
        {FormatSizeKB, FormatSizeKBNoSep, 128, "0.13", "0.13"}, // exactly 0.125: halves upward
        {FormatSizeKB, FormatSizeKBNoSep, 512, "0.50", "0.50"},
        {FormatSizeKB, FormatSizeKBNoSep, 640, "0.63", "0.63"}, // exactly 0.625
        {FormatSizeKB, FormatSizeKBNoSep, 1018, "0.99", "0.99"},
        {FormatSizeKB, FormatSizeKBNoSep, 1019, "1.00", "1.00"}, // carries into the whole part
        {FormatSizeKB, FormatSizeKBNoSep, 1023, "1.00", "1.00"},
        {FormatSizeKB, FormatSizeKBNoSep, 1024, "1.00", "1.00"},
        {FormatSizeKB, FormatSizeKBNoSep, 1048575, "1,024.00", "1024.00"},
        {FormatSizeKB, FormatSizeKBNoSep, ~uint64_t(0), "18,014,398,509,481,984.00", "18014398509481984.00"},
        {FormatSizeMB, FormatSizeMBNoSep, 5 * K + 1023, "0.00", "0.00"}, // bytes below the KB field count not
        {FormatSizeMB, FormatSizeMBNoSep, 1048575, "1.00", "1.00"},
        {FormatSizeMB, FormatSizeMBNoSep, 1234567890, "1,177.38", "1177.38"},
        {FormatSizeGB, FormatSizeGBNoSep, 1234567890, "1.15", "1.15"},
        {FormatSizeGB, FormatSizeGBNoSep, 5 * M, "0.00", "0.00"},
        {FormatSizeGB, FormatSizeGBNoSep, 1000 * G, "1,000.00", "1000.00"},
        {FormatSizeTB, FormatSizeTBNoSep, 5 * G, "0.00", "0.00"},
        {FormatSizeTB, FormatSizeTBNoSep, 1536 * G, "1.50", "1.50"},
        {FormatSizeTB, FormatSizeTBNoSep, uint64_t(1) << 63, "8,388,608.00", "8388608.00"},
        {FormatSizeTB, FormatSizeTBNoSep, ~uint64_t(0), "16,777,216.00", "16777216.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(S(c.fn(c.bytes)), c.grouped);
        EXPECT_EQ(S(c.noSep(c.bytes)), c.plain);
    }
}

// The automatic text and the fixed unit it names show the same figure, also
// for the exact halves (387.125 KB) that adding 0.005 in double precision lost.
TEST(Format, AutomaticSizesReadAsTheirFixedUnit) {
    using Fn = QString (*)(uint64_t);
    // TB is not in the table; it is covered by single values in the tests above.
    const struct {
        uint64_t unit;
        const char* name;
        Fn fixed;
    } units[] = {{K, " KB", FormatSizeKBNoSep}, {M, " MB", FormatSizeMBNoSep}, {G, " GB", FormatSizeGBNoSep}};
    // Runs through all 1024 values of the lower field for each whole number. The largest whole
    // number, 1000, stays clear of the step to the next unit, so the automatic text must use the
    // unit of the row.
    for (const auto& u : units)
        for (uint64_t whole : {1, 2, 387, 999, 1000}) // 1023 and up may move to the next unit
            for (uint64_t lower = 0; lower < 1024; ++lower) {
                // lower counts 1024ths of the unit: for MB, 387 and 128 mean 387 MB + 128 KB, or
                // 387.125 MB.
                const uint64_t bytes = whole * u.unit + lower * (u.unit / 1024);
                SCOPED_TRACE(bytes);
                // An assertion, so the first mismatch ends the test instead of repeating itself
                // for thousands of sizes.
                ASSERT_EQ(S(FormatSizeAutoNoSep(bytes)), S(u.fixed(bytes)) + u.name);
            }
    // The loop compares texts without separators, so the grouped form gets its own two checks: 128
    // / 1024 is 0.125 and rounds to .13, 640 / 1024 is 0.625 and rounds to .63.
    EXPECT_EQ(S(FormatSizeAuto(387 * K + 128)), "387.13 KB");
    EXPECT_EQ(S(FormatSizeAuto(1000 * M + 640 * K)), "1,000.63 MB");
}

// Shares round as FormatDecimal does, through one function, from one double:
// the figure a list shows is the figure every export writes.
TEST(Format, SharesRoundToTwoDecimals) {
    // 2 of 3 is 66.666 and rounds to 66.67; 99999 of 100000 is 99.999 and rounds to a full 100.00.
    // A total of 0 gives 0.00 instead of a division by zero. With the largest 64-bit values, part
    // * 100 would overflow as an integer, so the calculation must not pass through that product.
    const struct {
        uint64_t part, total;
        const char* text;
    } cases[] = {
        {1, 8, "12.50"},
        {2, 3, "66.67"},
        {1, 3, "33.33"},
        {245, 100000, "0.25"}, // 0.245: cut it would read 0.24
        {99336, 100000, "99.34"},
        {45, 10000, "0.45"},
        {0, 0, "0.00"},
        {5, 0, "0.00"},
        {0, 7, "0.00"},
        {7, 7, "100.00"},
        {UINT64_MAX, UINT64_MAX, "100.00"},
        {UINT64_MAX - 1, UINT64_MAX, "100.00"},
        {1, 1000000, "0.00"},
        {5, 1000, "0.50"},
        {99999, 100000, "100.00"},
        {3, 1, "300.00"},
        {30, 1, "3,000.00"}, // a share above 100 only against a drive smaller than its folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << "/" << c.total);
        EXPECT_EQ(S(FormatShare(c.part, c.total)), c.text);
        // The overload that takes a finished percentage must agree with the one that takes part
        // and total, and, in the next check, with FormatDecimal.
        EXPECT_EQ(FormatShare(SharePercent(c.part, c.total)), FormatShare(c.part, c.total));
        EXPECT_EQ(FormatShare(SharePercent(c.part, c.total)), FormatDecimal(SharePercent(c.part, c.total)));
    }
    // 12.5 is exact in binary, so comparing the doubles for equality is sound here.
    EXPECT_EQ(SharePercent(1, 8), 12.5);
    EXPECT_EQ(SharePercent(3, 0), 0.0);
}

TEST(Format, SizeCellsAndSizesWithUnitByDisplayUnit) {
    const uint64_t bytes = 1536 * M; // 1.5 GB
    // A cell names its unit only in the automatic display; with a fixed unit it holds the bare
    // figure, and FormatSizeWithUnit adds the name. In TB the 1.5 GB count as 1 / 1024, which
    // rounds to 0.00. A unit just outside the range on either side gives an empty text.
    const struct {
        int unit;
        const char* cellGrouped;
        const char* cellPlain;
        const char* withUnit;
    } cases[] = {
        {SIZEDISP_AUTO, "1.50 GB", "1.50 GB", "1.50 GB"},
        {SIZEDISP_BYTE, "1,610,612,736", "1610612736", "1,610,612,736 Bytes"},
        {SIZEDISP_KB, "1,572,864.00", "1572864.00", "1,572,864.00 KB"},
        {SIZEDISP_MB, "1,536.00", "1536.00", "1,536.00 MB"},
        {SIZEDISP_GB, "1.50", "1.50", "1.50 GB"},
        {SIZEDISP_TB, "0.00", "0.00", "0.00 TB"},
        {SIZEDISP_TB + 1, "", "", ""},
        {-1, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(S(FormatSize(c.unit, 1, bytes)), c.cellGrouped);
        EXPECT_EQ(S(FormatSize(c.unit, 0, bytes)), c.cellPlain);
        EXPECT_EQ(S(FormatSizeWithUnit(c.unit, 1, bytes)), c.withUnit);
        // Relies on SIZEDISP_AUTO being the lowest and SIZEDISP_TB the highest of the display
        // units, with no gap between them.
        const bool known = c.unit >= SIZEDISP_AUTO && c.unit <= SIZEDISP_TB;
        // Zero is "0" in every unit, whatever the cell would say.
        EXPECT_EQ(S(FormatSizeWithUnit(c.unit, 1, 0)), known ? "0" : "");
    }
    EXPECT_EQ(S(FormatSizeWithUnit(SIZEDISP_KB, 1, 1536)), "1.50 KB");
    EXPECT_EQ(S(FormatSizeWithUnit(SIZEDISP_BYTE, 0, 1536)), "1536 Bytes");
    // The bare cell treats zero differently by unit: "0" in the automatic display but "0.00" in
    // KB, while FormatSizeWithUnit gives "0" for both.
    EXPECT_EQ(S(FormatSize(SIZEDISP_AUTO, 1, 0)), "0");
    EXPECT_EQ(S(FormatSize(SIZEDISP_KB, 1, 0)), "0.00");
    // Sizes above 2^63 stay positive.
    EXPECT_EQ(S(FormatSize(SIZEDISP_BYTE, 1, ~uint64_t(0))), "18,446,744,073,709,551,615");
}

TEST(Format, CompactLabelsOfTheCapacityGraph) {
    // These labels have no space, no separators and at most one decimal, which is dropped only
    // when the lower field is exactly 0: 1024 is "1KB" but 1025 is "1.0KB". The step to the next
    // unit shows here too: 1023 MB + 511 KB is still "1023.5MB", while with 614 KB it becomes
    // "1.0GB".
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1Bytes"},
        {512, "512Bytes"},
        {1023, "1023Bytes"},
        {1024, "1KB"},
        {1536, "1.5KB"},
        {1025, "1.0KB"}, // a lower field that is not 0 keeps its decimal
        {1048575, "1.0MB"},
        {M, "1MB"},
        {G, "1GB"},
        {G + 512 * M, "1.5GB"},
        {G + 256 * M, "1.3GB"}, // 1.25 exactly: halves upward
        {G + 768 * M, "1.8GB"}, // 1.75 exactly
        {1023 * M + 614 * K, "1.0GB"},
        {1023 * M + 511 * K, "1023.5MB"},
        {T, "1TB"},
        {3 * T + 512 * G, "3.5TB"},
        {~uint64_t(0), "16777216.0TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(FormatSizeShort(c.bytes)), c.text) << c.bytes;
}

namespace {
// Has just the addItem that FillUnitCombo calls, so the filling can be tested without creating a
// widget.
struct FakeCombo {
    QStringList items;
    void addItem(const QString& text) { items << text; }
};
} // namespace

TEST(Format, UnitNamesOfTheDialogs) {
    // Indexed by the unit constants themselves, so their values must run from 0 to 4 in this
    // order.
    const char* names[] = {"Byte", "KB", "MB", "GB", "TB"};
    for (int unit = SIZEUNIT_BYTE; unit <= SIZEUNIT_TB; ++unit)
        EXPECT_EQ(S(GetUnitName(unit)), names[unit]);
    EXPECT_TRUE(GetUnitName(5).isEmpty());
    EXPECT_TRUE(GetUnitName(-1).isEmpty());

    FakeCombo combo;
    combo.addItem(QStringLiteral("already there"));
    FillUnitCombo(&combo);
    ASSERT_EQ(combo.items.size(), 6); // appended, not replaced
    // Shifted by one because the entry added beforehand keeps position 0.
    for (int unit = SIZEUNIT_BYTE; unit <= SIZEUNIT_TB; ++unit)
        EXPECT_EQ(S(combo.items[unit + 1]), names[unit]);
}

TEST(Format, DatesIncludingTheLimitsAndTheStatuses) {
    // The whole part of the number is the day and the size of the fraction is the time, also below
    // zero: -1.25 is day -1, 1899/12/29, at a quarter of a day, 06:00. The status outranks the
    // number: 40000.0 is an ordinary date, yet it reads as invalid or as empty when marked so. A
    // number outside the years 100 to 9999 is refused even with a valid status.
    const struct {
        COleDateTime t;
        const char* text;
    } cases[] = {
        {COleDateTime(2014, 1, 3, 15, 30, 0), "2014/01/03 15:30:00"},
        {COleDateTime(0.0), "1899/12/30 00:00:00"},
        {COleDateTime(-1.25), "1899/12/29 06:00:00"}, // before the epoch the time still runs forwards
        {COleDateTime(-0.5), "1899/12/30 12:00:00"},
        {COleDateTime(100, 1, 1, 0, 0, 0), "0100/01/01 00:00:00"},
        {COleDateTime(9999, 12, 31, 23, 59, 59), "9999/12/31 23:59:59"},
        {COleDateTime(2016, 2, 29, 0, 0, 0), "2016/02/29 00:00:00"},
        {COleDateTime(2958466.0), "Invalid DateTime"}, // 10000-01-01, valid status
        {COleDateTime(-657435.0), "Invalid DateTime"}, // 0099-12-31, valid status
        {COleDateTime(std::nan("")), "Invalid DateTime"},
        {COleDateTime(2015, 2, 29, 0, 0, 0), "Invalid DateTime"}, // built invalid
        {COleDateTime(40000.0, COleDateTime::invalid), "Invalid DateTime"},
        {COleDateTime::Null(), ""},
        {COleDateTime(40000.0, COleDateTime::null), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t.m_dt);
        EXPECT_EQ(S(FormatDateTime(c.t)), c.text);
        // The byte writer of the text exports writes its own digits: the same text.
        char bytes[kFormatChars];
        // The string is bounded by what WriteDateTime returns, so the buffer needs no terminating
        // zero. For a null date the result must be empty.
        EXPECT_EQ(std::string(bytes, WriteDateTime(bytes, c.t)), c.text);
    }
    // With a format of its own the caller chooses the fields and separators, down to digits alone
    // or just year and month.
    EXPECT_EQ(S(FormatDateTime(COleDateTime(2014, 1, 3, 15, 30, 0), "%Y%m%d%H%M%S")), "20140103153000");
    EXPECT_EQ(S(FormatDateTime(COleDateTime(2014, 1, 3, 15, 30, 0), "%Y/%m")), "2014/01");
}

TEST(Format, ReadingDecimalsBackSaturates) {
    // Leading blanks and one sign are accepted, then digits up to the first other character:
    // "12abc" is 12, and "- 5" is 0 because no digit follows the sign directly. Values out of
    // range stop at the nearest limit of the type read, so "4294967296" is 2147483647 as int,
    // 4294967295 in 32 bits and exact in 64. Negative text gives 0 in the unsigned readers.
    const struct {
        const char* text;
        int asInt;
        uint32_t asU32;
        uint64_t asU64;
    } cases[] = {
        {"", 0, 0, 0},
        {"42", 42, 42, 42},
        {"  \t42", 42, 42, 42},
        {"+9", 9, 9, 9},
        {"-7", -7, 0, 0},
        {"12abc", 12, 12, 12},
        {"abc", 0, 0, 0},
        {"- 5", 0, 0, 0},
        {"2147483647", 2147483647, 2147483647u, 2147483647u},
        {"2147483648", 2147483647, 2147483648u, 2147483648u},
        {"-2147483648", std::numeric_limits<int>::min(), 0, 0},
        {"-2147483649", std::numeric_limits<int>::min(), 0, 0},
        {"4294967296", 2147483647, 4294967295u, 4294967296ull},
        {"18446744073709551615", 2147483647, 4294967295u, ~uint64_t(0)},
        {"99999999999999999999999", 2147483647, 4294967295u, ~uint64_t(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ReadDecimalInt(text), c.asInt);
        EXPECT_EQ(ReadDecimalU32(text), c.asU32);
        EXPECT_EQ(ReadDecimalU64(text), c.asU64);
    }
}

// The string table's "%s" take the values in turn; a value holding "%s" is
// not filled again, spare values are dropped, spare "%s" stay.
TEST(StringTableFillIn, ValuesTakeThePlaceholdersInTurn) {
    // The second row shows why the search must go on after the inserted value: "100%s" brings in a
    // placeholder of its own, and "x" still has to land in the second one of the original text.
    struct Case {
        const char* text;
        QStringList values;
        const char* expected;
    } cases[] = {
        {"%s を %s に", {"a", "b"}, "a を b に"},
        {"%s と %s", {"100%s", "x"}, "100%s と x"},
        {"%s", {"a", "b"}, "a"},
        {"%s と %s", {"a"}, "a と %s"},
        {"なし", {"a"}, "なし"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillInText(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected)) << c.text;
}
