// The layout kinds: their sizes, captions and default titles, and that the
// settings keep a set of exactly that size with those defaults for each.
#include "export/ExportKinds.h"
#include "model/IniData.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

// Walks a table of expected values through the kind lookups and through one settings object filled
// with its defaults. For each row the default columns are checked against the count and the title
// lookup first, and the sets held in the settings are then compared with those same columns. Two
// kind numbers outside the valid ones must give zero, empty or null answers. The end switches off
// the columns of one set to see the enabled check turn from true to false.
TEST(ExportKinds, SizesCaptionsAndSettings) {
    const struct {
        int kind;
        int count;
        const char* caption;
        bool excel, text;
        const char* id14; // the title of column id 14 (or of the last column)
    } cases[] = {
        {EXPKIND_FOLDER, 22, "フォルダ設定", true, false, "ファイル数"},
        {EXPKIND_TEXT_FOLDER, 21, "フォルダ設定", false, true, "全ファイル数"},
        {EXPKIND_FILE, 20, "ファイル設定", true, false, "更新日時"},
        {EXPKIND_TEXT_FILE, 19, "ファイル設定", false, true, "属性"},
        {EXPKIND_EXT, 16, "拡張子別設", true, true, "ファイル数"},
        {EXPKIND_EXTFILE, 20, "拡張子別(ファイル)設定", true, true, "フォルダ"},
        {EXPKIND_RNK, 20, "ランキング設定", true, true, "フォルダ"},
        {EXPKIND_FIND, 20, "検索結果設定", true, true, "フォルダ"},
        {EXPKIND_COMPFOLDER, 21, "比較フォルダ設定", true, false, "ファイル数"},
        {EXPKIND_COMPFILE, 19, "比較ファイル設定", true, false, "更新日時"},
        {EXPKIND_COMPFIND, 18, "比較検索結果設定", true, true, "更新日時"},
        {EXPKIND_PERIOD, 15, "期間別設定", true, true, "ファイル数"},
        {EXPKIND_PERIODFILE, 20, "期間別(ファイル)設定", true, true, "フォルダ"},
        {EXPKIND_DIRRNK, 19, "フォルダランキング設定", true, true, "ファイル数"},
        {EXPKIND_DIRRNKFILE, 20, "フォルダランキング(ファイル)設定", true, true, "フォルダ"},
        {EXPKIND_CAPACITY, 20, "容量見積もり設定", true, true, "フォルダ"},
        {EXPKIND_DIREMPTY, 5, "空フォルダ設定", true, true, "アクセス日時"},
    };
    CIniData ini(nullptr);
    // Has to run before the loop, which expects the sets in ini to match the default columns.
    ini.SetDefaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetExportKindCount(c.kind), c.count);
        EXPECT_EQ(LoadResString(GetExportKindCaptionId(c.kind)), QString::fromUtf8(c.caption));
        // Ids start at 0, so a kind of 15 or more columns is probed at 14; the empty folders have
        // 5 and are probed at 4, their last.
        const int id = c.count > 14 ? 14 : c.count - 1;
        EXPECT_EQ(GetExportKindTitle(c.kind, id), QString::fromUtf8(c.id14));
        // The count itself is the first id past the end, and it has no title.
        EXPECT_TRUE(GetExportKindTitle(c.kind, c.count).isEmpty());

        const std::vector<CExportData> defaults = DefaultExportColumns(c.kind);
        // An assertion that ends the test, since the loop below indexes up to c.count and would
        // read past a shorter set.
        ASSERT_EQ(int(defaults.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(defaults[size_t(i)].m_Id, i);
            EXPECT_EQ(defaults[size_t(i)].m_Enable, 1);
            EXPECT_EQ(defaults[size_t(i)].m_Title, GetExportKindTitle(c.kind, i));
        }
        // The settings hold a set of the same size, at the same defaults.
        const CExportKindSettings s = GetExportKindSettings(ini, c.kind);
        EXPECT_EQ(s.m_Excel != nullptr, c.excel);
        EXPECT_EQ(s.m_Text != nullptr, c.text);
        for (const std::vector<CExportData>* set : {s.m_Excel, s.m_Text}) {
            // A kind for one format only has a null set for the other, as EXPKIND_FOLDER has no
            // text set.
            if (!set)
                continue;
            ASSERT_EQ(int(set->size()), c.count);
            for (int i = 0; i < c.count; ++i) {
                EXPECT_EQ((*set)[size_t(i)].m_Id, i);
                EXPECT_EQ((*set)[size_t(i)].m_Title, defaults[size_t(i)].m_Title);
            }
        }
        if (c.excel) {
            EXPECT_EQ(*s.m_Fixed, -2);
            EXPECT_EQ(*s.m_Line, 1);
        }
    }
    // The cast gives both elements the type int, as a loop over a braced list needs a single
    // element type.
    for (int unknown : {-1, int(EXPKIND_COUNT)}) {
        EXPECT_EQ(GetExportKindCount(unknown), 0);
        EXPECT_EQ(GetExportKindCaptionId(unknown), 0u);
        EXPECT_TRUE(DefaultExportColumns(unknown).empty());
        const CExportKindSettings s = GetExportKindSettings(ini, unknown);
        // Holds only if all four pointers are null.
        EXPECT_FALSE(s.m_Excel || s.m_Text || s.m_Fixed || s.m_Line);
    }
    // Column "%" is what sets the spreadsheet folder layout apart from the text one.
    EXPECT_EQ(GetExportKindTitle(EXPKIND_FOLDER, 1), QStringLiteral("%"));
    EXPECT_EQ(GetExportKindTitle(EXPKIND_TEXT_FOLDER, 1), QStringLiteral("サイズ"));

    std::vector<CExportData> set = DefaultExportColumns(EXPKIND_DIREMPTY);
    EXPECT_TRUE(AnyExportColumnEnabled(set));
    // Taken by reference, so that the columns in set change and not copies.
    for (CExportData& c : set)
        c.m_Enable = 0;
    EXPECT_FALSE(AnyExportColumnEnabled(set));
}
