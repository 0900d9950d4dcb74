// The [Filter] settings' texts as the scan reads them: the 14-digit dates, the
// size bounds with their units, and whether the filter has a condition.
#include "model/IniData.h"
#include "scan/ScanFilterSettings.h"

#include <gtest/gtest.h>

TEST(ScanFilterSettings, DatesAreCutByPositionAndMustBeCalendarDates) {
    struct Case {
        const char* text;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0; // y 0: invalid
    };
    const Case cases[] = {
        {"20240229235959", 2024, 2, 29, 23, 59, 59},
        {"19000101000000", 1900, 1, 1, 0, 0, 0},
        {"20230229000000", 0, 0, 0, 0, 0, 0},  // no 29 February in 2023
        {"20241301000000", 0, 0, 0, 0, 0, 0},  // month 13
        {"20240101246000", 0, 0, 0, 0, 0, 0},  // hour 24
        {"2024010100000", 0, 0, 0, 0, 0, 0},   // 13 digits
        {"202401010000000", 0, 0, 0, 0, 0, 0}, // 15 digits
        {"2024-1-1 00000", 0, 0, 0, 0, 0, 0},  // not digits
        {"", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const COleDateTime got = FilterDateFromText(QString::fromLatin1(c.text));
        if (c.y == 0) {
            EXPECT_EQ(got.GetStatus(), COleDateTime::invalid) << c.text;
            continue;
        }
        EXPECT_EQ(got, COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
        EXPECT_EQ(got.GetStatus(), COleDateTime::valid) << c.text;
    }
}

TEST(ScanFilterSettings, SizesAreShiftedByTheirUnit) {
    struct Case {
        const char* text;
        int unit;
        uint64_t bytes;
    };
    const Case cases[] = {
        {"1500", 0, 1500},
        {"1", 1, 1024},
        {"1", 2, 1048576},
        {"1024", 1, 1048576}, // 1 MB and 1024 KB are the same bound
        {"3", 4, uint64_t(3) << 40},
        {"7", 9, 7}, // an unknown unit counts as bytes
        {"0042", 1, 42 * 1024},
        {"12abc", 0, 12}, // the digits at the start
        {"", 3, 0},
        {"99999999999999999999", 0, uint64_t(INT64_MAX)}, // saturates as a signed reading
        {"16777216", 4, 0},                               // 2^24 TB: every bit shifted out
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterSizeFromText(QString::fromLatin1(c.text), c.unit), c.bytes)
            << c.text << " unit " << c.unit;
}

TEST(ScanFilterSettings, AConditionIsAPatternOrABound) {
    CIniData ini(nullptr);
    EXPECT_FALSE(FilterHasCondition(ini));
    ini.m_FilterString = {QString(), QStringLiteral("older")};
    EXPECT_FALSE(FilterHasCondition(ini)); // only the first pattern is in use
    ini.m_FilterString = {QStringLiteral("*.txt")};
    EXPECT_TRUE(FilterHasCondition(ini));
    ini.m_FilterString.clear();
    for (int* bound : {&ini.m_FilterCheckFromDate, &ini.m_FilterCheckToDate, &ini.m_FilterCheckFromSize,
                       &ini.m_FilterCheckToSize}) {
        *bound = 1;
        EXPECT_TRUE(FilterHasCondition(ini));
        *bound = 0;
    }
}
