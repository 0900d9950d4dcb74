// The one-line settings records: drive summaries, capacity patterns, export
// columns and versions, each read from its text and written back.
#include "model/SettingsRecords.h"
#include "platform/Volumes.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

namespace {

// Comparing as UTF-8 std::string makes a failed check print the text itself.
std::string S(const QString& s) {
    return s.toStdString();
}

// Decodes the literal as UTF-8, which the Japanese names in the tables below need to arrive
// intact.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// A line holds the path, the file count, the folder count, the size and a stamp of year, month,
// day, hour, minute and second. The path may contain commas, so in a line of five or more parts
// the last four are the numbers and the stamp, and whatever stands before them is the path.
TEST(SettingsRecords, SummaryReadsAndWritesItsLine) {
    const CAnalySummary empty;
    EXPECT_TRUE(empty.m_Path.isEmpty());
    EXPECT_EQ(empty.m_Files, 0u);
    EXPECT_EQ(empty.m_Time, COleDateTime(0.0, COleDateTime::valid));

    const CAnalySummary s(Q("/,1200,300,52428800,20140103153000"));
    EXPECT_EQ(S(s.m_Path), "/");
    EXPECT_EQ(s.m_Files, 1200u);
    EXPECT_EQ(s.m_Folders, 300u);
    EXPECT_EQ(s.m_Size, 52428800u);
    EXPECT_EQ(s.m_Time, COleDateTime(2014, 1, 3, 15, 30, 0));
    EXPECT_EQ(S(s.Format()), "/,1200,300,52428800,20140103153000");

    // The limits of every field survive the round trip.
    const char* lines[] = {
        "/media/usb,4294967295,4294967295,18446744073709551615,99991231235959",
        "/home,0,0,0,01000101000000",
        "/mnt/日本語,1,2,3,20160229000000",
        "/media/a,b,5,6,7,20140103153000", // a mount point with ","
        "/media/,,,,1,2,3,20140103153000",
    };
    // The counts reach 4294967295 (2^32 - 1) and the size 18446744073709551615 (2^64 - 1), so a
    // signed or narrower number on the way would change the text.
    for (const char* line : lines)
        EXPECT_EQ(S(CAnalySummary(Q(line)).Format()), line);
    // Five commas: the last four end the path and part the fields, so the first one stays in the
    // path as "/media/a,b".
    EXPECT_EQ(S(CAnalySummary(Q("/media/a,b,5,6,7,20140103153000")).m_Path), "/media/a,b");
    EXPECT_EQ(CAnalySummary(Q("/media/a,b,5,6,7,20140103153000")).m_Files, 5u);
}

TEST(SettingsRecords, SummaryWithMissingFieldsOrBadStamps) {
    // A line with fewer than five parts is read from the left instead, and the fields it does not
    // reach keep their defaults.
    const CAnalySummary two(Q("/,1200"));
    EXPECT_EQ(S(two.m_Path), "/");
    EXPECT_EQ(two.m_Files, 1200u);
    EXPECT_EQ(two.m_Folders, 0u);
    EXPECT_EQ(two.m_Size, 0u);
    EXPECT_EQ(two.m_Time, COleDateTime(0.0, COleDateTime::valid)); // no stamp: the zero date stays

    const CAnalySummary pathOnly(Q("/home"));
    EXPECT_EQ(S(pathOnly.m_Path), "/home");
    EXPECT_EQ(pathOnly.m_Files, 0u);
    EXPECT_TRUE(CAnalySummary(Q("")).m_Path.isEmpty());

    // Without a fourth comma there is no stamp to judge and the time stays valid. The same line
    // with a trailing comma has an empty stamp, which the table below expects to be invalid.
    const CAnalySummary four(Q("/,1,2,3"));
    EXPECT_EQ(four.m_Size, 3u);
    EXPECT_EQ(four.m_Time.m_status, COleDateTime::valid);

    // A stamp needs 14 digits that name a real moment: 29 February passes in 2016 but not in 2015,
    // second 60 is refused, and years run from 100 to 9999.
    const struct {
        const char* stamp;
        bool valid;
    } stamps[] = {
        {"20140103153000", true},  {"20140231000000", false}, // 31 February
        {"20150229000000", false}, {"20160229000000", true},
        {"20141301000000", false}, {"20140100000000", false},
        {"20140103250000", false}, // hour 25
        {"20140103156000", false}, {"20140103153060", false},
        {"2014", false},           {"", false},
        {"2014x103153000", false}, {"Invalid DateTime", false},
        {"00991231235959", false}, {"01000101000000", true},
        {"99991231235959", true},
    };
    // The four fields before the stamp are good in each case, so the stamp alone decides the
    // status.
    for (const auto& c : stamps) {
        const CAnalySummary s(QStringLiteral("/,1,2,3,") + Q(c.stamp));
        EXPECT_EQ(s.m_Time.m_status, c.valid ? COleDateTime::valid : COleDateTime::invalid) << c.stamp;
    }

    // A record with an invalid time writes a stamp that reads back invalid.
    CAnalySummary bad(Q("/,1,2,3,20140231000000"));
    // The size is checked as well because fields are counted from the end of the line: a comma
    // inside the text written for an invalid time would shift them.
    const CAnalySummary again(bad.Format());
    EXPECT_EQ(again.m_Time.m_status, COleDateTime::invalid);
    EXPECT_EQ(again.m_Size, 3u);
}

TEST(SettingsRecords, SamePathAndDriveRoots) {
    const struct {
        const char *a, *b;
        bool same;
    } paths[] = {
        {"/", "/", true},
        {"/home", "/home/", true},
        {"/data", "/data", true},
        {"/data", "/data2", false},
        {"/Data", "/data", false}, // Linux names keep their case
        {"/media/usb", "/media", false},
    };
    // One trailing slash makes no difference, but a path that merely begins with the other is a
    // different path.
    for (const auto& c : paths)
        EXPECT_EQ(IsSamePath(Q(c.a), Q(c.b)), c.same) << c.a << " " << c.b;

    // The volume list is passed in, so these cases do not depend on the machine. Just the mount
    // points are filled in, as the expected answers follow from them. A folder above a mount
    // point, such as "/media", is no root itself.
    std::vector<platform::CVolume> volumes(3);
    volumes[0].mountPoint = QStringLiteral("/");
    volumes[1].mountPoint = QStringLiteral("/home");
    volumes[2].mountPoint = QStringLiteral("/media/usb");
    const struct {
        const char* path;
        bool root;
    } roots[] = {
        {"/", true},           {"//", true},     {"/home", true},   {"/home/", true}, {"/media/usb", true},
        {"/home/user", false}, {"/HOME", false}, {"/media", false}, {"home", false},  {"", false},
    };
    for (const auto& c : roots)
        EXPECT_EQ(IsDriveRootIn(volumes, Q(c.path)), c.root) << c.path;

    // This machine's own mount table: its first volume is a drive root, a
    // folder that is surely not a mount point is not.
    const std::vector<platform::CVolume> mine = platform::ListVolumes();
    // The skip also guards front(), which is undefined on an empty vector. The checks above have
    // already run by then.
    if (mine.empty())
        GTEST_SKIP() << "no volumes listed in this environment";
    EXPECT_TRUE(IsDriveRoot(mine.front().mountPoint));
    EXPECT_FALSE(IsDriveRoot(mine.front().mountPoint + QStringLiteral("/no such folder here")));
    EXPECT_FALSE(IsDriveRoot(QString()));
}

// A pattern is name, cluster size, disk size and unit, parted by tabs. The cluster size is cut
// toward zero to a multiple of 512: 1000 / 512 gives 1, hence 512, and 511 gives 0. The disk size
// must be digits or empty, the unit 0 to 3, and parts after the fourth are dropped.
TEST(SettingsRecords, CapacityPatternsAcceptOnlyWholeLines) {
    CCapacityDataArray patterns;
    const struct {
        const char* line;
        bool added;
        int cluster;
        const char* written; // what FormatItem gives back
    } cases[] = {
        {"CD\t2048\t700\t1", true, 2048, "CD\t2048\t700\t1"},
        {"CD\t1000\t700\t1", true, 512, "CD\t512\t700\t1"},
        {"CD\t511\t700\t1", true, 0, "CD\t0\t700\t1"},
        {"CD\t-1000\t700\t1", true, -512, "CD\t-512\t700\t1"}, // toward zero
        {"空\t4096\t\t0", true, 4096, "空\t4096\t\t0"},        // an empty disk size passes
        {"ブルーレイ\t65536\t25\t2", true, 65536, "ブルーレイ\t65536\t25\t2"},
        {"x\t512\t1\t3\textra", true, 512, "x\t512\t1\t3"},
        {"CD\t2048\t7O0\t1", false, 0, nullptr}, // a letter O
        {"CD\t2048\t-700\t1", false, 0, nullptr},
        {"CD\t2048\t700\t4", false, 0, nullptr},
        {"CD\t2048\t700\t-1", false, 0, nullptr},
        {"CD\t2048\t700", false, 0, nullptr},
        {"CD\t2048", false, 0, nullptr},
        {"CD", false, 0, nullptr},
        {"", false, 0, nullptr},
    };
    // The array is shared by the cases, so the count before a call is also the index an accepted
    // record takes. A refused line must leave the count as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = patterns.GetCount();
        CCapacityData* p = patterns.AddFromText(Q(c.line));
        EXPECT_EQ(p != nullptr, c.added);
        EXPECT_EQ(patterns.GetCount(), before + (c.added ? 1 : 0));
        // Refused lines have a null written text, which must not reach the std::string comparison
        // below.
        if (!p)
            continue;
        // The returned pointer is the held record itself, not a copy of it.
        EXPECT_EQ(patterns.GetAt(before), p);
        EXPECT_EQ(p->m_ClusterSize, c.cluster);
        EXPECT_EQ(S(patterns.FormatItem(before)), c.written);
    }
    const CCapacityData* cd = patterns.GetAt(0);
    EXPECT_EQ(S(cd->m_Name), "CD");
    EXPECT_EQ(S(cd->m_DiskSize), "700");
    EXPECT_EQ(cd->m_DiskUnit, CAPACITYUNIT_MB);
    // An index on either side of the range gives an empty text or a null pointer, so callers may
    // ask without checking the count first.
    EXPECT_TRUE(patterns.FormatItem(-1).isEmpty());
    EXPECT_TRUE(patterns.FormatItem(patterns.GetCount()).isEmpty());
    EXPECT_EQ(patterns.GetAt(patterns.GetCount()), nullptr);
}

TEST(SettingsRecords, CapacityPatternsRemovedByIdentity) {
    CCapacityDataArray patterns;
    CCapacityData* a = patterns.AddFromText(Q("a\t512\t1\t0"));
    CCapacityData* b = patterns.AddFromText(Q("b\t512\t2\t0"));
    CCapacityData* c = patterns.AddFromText(Q("c\t512\t3\t0"));
    // Records are matched by address. This one shares its name with a held record, yet removing it
    // must leave the count at 3.
    CCapacityData stranger; // equal-looking but not held
    stranger.m_Name = QStringLiteral("b");
    patterns.Remove(&stranger);
    patterns.Remove(nullptr);
    EXPECT_EQ(patterns.GetCount(), 3);

    // The records behind the removed one move down, c from index 2 to 1, while the pointers to a
    // and c stay good.
    patterns.Remove(b);
    ASSERT_EQ(patterns.GetCount(), 2);
    EXPECT_EQ(patterns.GetAt(0), a);
    EXPECT_EQ(patterns.GetAt(1), c);
    auto added = std::make_unique<CCapacityData>();
    added->m_Name = QStringLiteral("d");
    added->m_ClusterSize = 4096;
    added->m_DiskSize = QStringLiteral("100");
    // The array takes ownership and "added" is null from here on, so the checks go through the
    // returned pointer.
    CCapacityData* d = patterns.Add(std::move(added));
    EXPECT_EQ(patterns.GetAt(2), d);
    // The unit was not set above, so the final 0 is its default.
    EXPECT_EQ(S(patterns.FormatItem(2)), "d\t4096\t100\t0");
    patterns.RemovePattern(a);
    EXPECT_EQ(patterns.GetAt(0), c);
}

// Parse stores the fields from left to right as it reaches them and returns true once it has a
// title. On false the record may therefore be half new and half old.
TEST(SettingsRecords, ExportColumnsStopAtTheFirstMissingField) {
    // One record is reused throughout, so that values left from an earlier call show which fields
    // a later one did not reach.
    CExportData column;
    column.m_Id = 9;
    column.m_Enable = 9;
    column.m_Title = QStringLiteral("old");
    EXPECT_FALSE(column.Parse(Q("")));
    EXPECT_EQ(column.m_Id, 9); // nothing changed

    EXPECT_TRUE(column.Parse(Q("3\t1\tサイズ")));
    EXPECT_EQ(column.m_Id, 3);
    EXPECT_EQ(column.m_Enable, 1);
    EXPECT_EQ(S(column.GetTitle()), "サイズ");
    EXPECT_EQ(S(column.Format()), "3\t1\tサイズ");

    EXPECT_FALSE(column.Parse(Q("4\t0")));
    EXPECT_EQ(column.m_Id, 4);
    EXPECT_EQ(column.m_Enable, 0);
    EXPECT_EQ(S(column.m_Title), "サイズ"); // the title was not reached

    EXPECT_FALSE(column.Parse(Q("5")));
    EXPECT_EQ(column.m_Id, 5);
    EXPECT_EQ(column.m_Enable, 0);

    // The trailing tab makes a third field that is empty, unlike "4\t0" above, where the field is
    // missing.
    EXPECT_TRUE(column.Parse(Q("6\t1\t")));
    EXPECT_TRUE(column.m_Title.isEmpty()); // an empty title is valid
    EXPECT_TRUE(column.Parse(Q("7\t1\tname\tmore")));
    EXPECT_EQ(S(column.m_Title), "name");
    // Text that is not a number reads as 0 and does not fail the parse.
    EXPECT_TRUE(column.Parse(Q("x\ty\tz")));
    EXPECT_EQ(column.m_Id, 0);
    EXPECT_EQ(column.m_Enable, 0);
}

// A version has up to three parts. Missing or unreadable ones become 0, so "v2.1" is 0.1.0, and a
// fourth is dropped. Format writes three parts, except that 0.0.0 becomes the empty text.
TEST(SettingsRecords, VersionsParseFormatAndCompare) {
    const struct {
        const char* text;
        uint32_t major, minor, revision;
        const char* written;
    } cases[] = {
        {"2.9", 2, 9, 0, "2.9.0"},
        {"", 0, 0, 0, ""},
        {"0.0.0", 0, 0, 0, ""},
        {"0.0.1", 0, 0, 1, "0.0.1"},
        {"2.10.1", 2, 10, 1, "2.10.1"},
        {"1.2.3.4", 1, 2, 3, "1.2.3"},
        {"4294967295.1.2", 4294967295u, 1, 2, "4294967295.1.2"},
        {"v2.1", 0, 1, 0, "0.1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CVersion v;
        v.m_Major = 99; // every part is set, missing ones to 0
        v.m_Revision = 99;
        v.Parse(Q(c.text));
        EXPECT_EQ(v.m_Major, c.major);
        EXPECT_EQ(v.m_Minor, c.minor);
        EXPECT_EQ(v.m_Revision, c.revision);
        EXPECT_EQ(S(v.Format()), c.written);
    }

    const auto V = [](const char* text) {
        CVersion v;
        v.Parse(Q(text));
        return v;
    };
    EXPECT_GT(V("2.10.1"), V("2.7.1")); // numbers, not texts
    EXPECT_GT(V("2.7.10"), V("2.7.9"));
    // The major part decides before the others are looked at, however large they are.
    EXPECT_GT(V("3.0.0"), V("2.99.99"));
    // 3000000000 is above 2147483647, so as a signed 32-bit number it would turn negative and sort
    // below 2.
    EXPECT_GT(V("3000000000.0.0"), V("2.0.0")); // unsigned
    EXPECT_EQ(V("2.9"), V("2.9.0"));
    // The empty text counts as 0.0.0, the lowest version there is.
    EXPECT_LT(V(""), V("0.0.1"));
}
