// Titles of the size columns, which follow the size unit shown.
#include "model/Units.h"
#include "views/ColumnSets.h"

#include <gtest/gtest.h>

TEST(ColumnSets, SizeColumnTitles) {
    const char* titles[] = {"ｻｲｽﾞ", "ｻｲｽﾞ(B)", "ｻｲｽﾞ(KB)", "ｻｲｽﾞ(MB)", "ｻｲｽﾞ(GB)", "ｻｲｽﾞ(TB)"};
    for (int unit = SIZEDISP_AUTO; unit <= SIZEDISP_TB; ++unit)
        EXPECT_EQ(SizeColumnTitleOf(unit).toStdString(), titles[unit]) << unit;
    EXPECT_EQ(SizeColumnTitleOf(9).toStdString(), "ｻｲｽﾞ");
}
