// The texts of the progress dialogs for given figures: the elapsed time, the
// remaining-time line (also where the estimate has no meaning or the figures
// are huge), the size column titles, the difference cells and the summary rows.
#include "app/ProgressDlgTexts.h"

#include "model/Format.h"
#include "model/SettingsRecords.h"
#include "model/Units.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST(ProgressTexts, ElapsedTime) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {61, "00:01:01"},
        {3661, "01:01:01"},
        {86399, "23:59:59"},
        {86400 + 5, "24:00:05"}, // a day and more shows its full hours
        {100 * 3600 + 7, "100:00:07"},
        {-3, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(FormatElapsedTime(c.seconds)), c.text) << c.seconds;
}

TEST(ProgressTexts, RemainingTime) {
    const struct {
        int64_t elapsed;
        uint32_t found, counted;
        const char* text;
    } cases[] = {
        {47, 1200, 5000, "00:02:28 1200/5000(24%)"}, // 47 x 3800 / 1200 = 148.8 s
        {10, 1, 2, "00:00:10 1/2(50%)"},
        {0, 10, 100, "00:00:00 10/100(10%)"},
        {30, 5000, 5000, "00:00:00 5000/5000(100%)"},
        // More found than counted (files created after the count pass), or
        // nothing counted: no estimate is left, and never more than 100%.
        {30, 6000, 5000, "00:00:00 6000/5000(100%)"},
        {30, 10, 0, "00:00:00 10/0(100%)"},
        // found x 100 does not fit 32 bits above 42,949,672 files.
        {3600, 50000000, 100000000, "01:00:00 50000000/100000000(50%)"},
        {60, 4000000000u, 4294967295u, "00:00:04 4000000000/4294967295(93%)"},
        // Estimates beyond a day show their full hours.
        {90000, 1, 3, "50:00:00 1/3(33%)"},
        // One file found after a long count: huge, but a number.
        {86400, 1, 4294967295u, "103079215056:00:00 1/4294967295(0%)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(FormatRemainText(c.elapsed, c.found, c.counted)), c.text)
            << c.elapsed << " " << c.found << "/" << c.counted;
    // Nothing found yet: no text, the line keeps its last one.
    EXPECT_TRUE(FormatRemainText(100, 0, 5000).isEmpty());
    EXPECT_TRUE(FormatRemainText(100, 0, 0).isEmpty());
    EXPECT_EQ(Utf8(FormatRemainDoneText(4, 4)), "00:00:00 4/4(100%)");
    EXPECT_EQ(Utf8(FormatRemainDoneText(7, 9)), "00:00:00 7/9(100%)");
}

TEST(ProgressTexts, Changes) {
    EXPECT_EQ(Utf8(FormatCountChange(1500, 200)), "+1,300");
    EXPECT_EQ(Utf8(FormatCountChange(7, 7)), "0");
    EXPECT_EQ(Utf8(FormatCountChange(0, 4294967295u)), "-4,294,967,295");
    EXPECT_EQ(Utf8(FormatSizeChange(SIZEDISP_BYTE, 3000, 1000)), "+2,000");
    EXPECT_EQ(Utf8(FormatSizeChange(SIZEDISP_AUTO, 1024, 1024)), "0");
    EXPECT_EQ(Utf8(FormatSizeChange(SIZEDISP_KB, 0, UINT64_MAX)),
              "-" + Utf8(FormatSize(SIZEDISP_KB, 1, UINT64_MAX)));
}

TEST(ProgressTexts, SummaryRows) {
    CSummaryFigures now;
    now.folders = 3;
    now.files = 1200;
    now.size = 3 * 1024 * 1024;
    const COleDateTime time(2024, 5, 6, 7, 8, 9);

    const CSummaryRows alone = BuildSummaryRows(now, time, nullptr, SIZEDISP_AUTO);
    EXPECT_EQ(Utf8(alone[0][0]), "今回(2024/05/06 07:08:09)");
    EXPECT_EQ(Utf8(alone[0][1]), "3");
    EXPECT_EQ(Utf8(alone[0][2]), "1,200");
    EXPECT_EQ(Utf8(alone[0][3]), "3.00 MB");
    EXPECT_EQ(Utf8(alone[1][0]), "前回(-)");
    EXPECT_EQ(Utf8(alone[2][0]), "増減");
    for (int row : {1, 2})
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(Utf8(alone[size_t(row)][size_t(c)]), "-") << row << "," << c;

    CAnalySummary previous;
    previous.m_Path = QStringLiteral("/");
    previous.m_Folders = 5;
    previous.m_Files = 1200;
    previous.m_Size = 1024 * 1024;
    previous.m_Time = COleDateTime(2023, 12, 31, 23, 59, 58);
    const CSummaryRows both = BuildSummaryRows(now, time, &previous, SIZEDISP_KB);
    EXPECT_EQ(Utf8(both[1][0]), "前回(2023/12/31 23:59:58)");
    EXPECT_EQ(Utf8(both[1][1]), "5");
    EXPECT_EQ(Utf8(both[1][2]), "1,200");
    EXPECT_EQ(Utf8(both[1][3]), Utf8(FormatSize(SIZEDISP_KB, 1, 1024 * 1024)));
    EXPECT_EQ(Utf8(both[2][1]), "-2");
    EXPECT_EQ(Utf8(both[2][2]), "0");
    EXPECT_EQ(Utf8(both[2][3]), "+" + Utf8(FormatSize(SIZEDISP_KB, 1, 2 * 1024 * 1024)));
}
