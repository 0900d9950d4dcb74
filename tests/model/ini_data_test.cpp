// The settings object with its file: the default file byte for byte, round
// trips of full files, the reading rules of the keys, hostile values, and the
// life of the file on disk.
#include "model/HistoryFolder.h"
#include "model/IniData.h"
#include "model/IniFile.h"

#include "support/DacOverride.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// SetUp installs this as the application version. The golden comparisons include the [Information]
// section, so this text and the checked-in data files have to change together.
const char kVersion[] = "2.9.5"; // the version the checked-in files carry

// The folder is fixed at build time through VELMORAK_SOURCE_DIR, so the tests run from any working
// directory. A missing file is recorded with ADD_FAILURE, because the ASSERT macros return without
// a value and cannot be used here. The caller goes on with an empty array.
QByteArray DataFile(const char* name) {
    QFile f(QStringLiteral(VELMORAK_SOURCE_DIR "/tests/model/data/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing test data " << name;
        return {};
    }
    return f.readAll();
}

// The marker text keeps a file that cannot be opened apart from one that is empty, which a plain
// empty result would not.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and the
// calling test runs on. The QFile closes at the end of the function, so the bytes are on disk
// before the caller loads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The first line where two files part, for a readable failure.
std::string FirstDifference(const QByteArray& a, const QByteArray& b) {
    // Splitting at LF alone leaves a CR at the end of its piece, so two files that differ only in
    // their line ends still show a differing line.
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QByteArray x = la.value(i, "<end>"), y = lb.value(i, "<end>");
        if (x != y)
            return "line " + std::to_string(i + 1) + ": got [" + x.toStdString() + "] want [" +
                   y.toStdString() + "]";
    }
    return "same lines";
}

// Every test gets its own program data folder and the same program version.
class IniData : public ::testing::Test {
protected:
    // The environment variable must point at the temporary folder before a test loads or saves,
    // because that is how the settings object finds its file. The application version belongs to
    // the whole process, so the old one is kept for TearDown to put back.
    void SetUp() override {
        m_Home.Set("VELMORAK_HOME", m_Dir.path());
        m_OldVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    }
    void TearDown() override {
        // A test may have registered a settings object that it owns itself. That object is
        // destroyed with the test body, so the global pointer is cleared before another test could
        // reach it.
        SetIniData(nullptr);
        QCoreApplication::setApplicationVersion(m_OldVersion);
    }

    // The same folder that SetUp puts into VELMORAK_HOME, so this is the file that Load reads and
    // Save replaces.
    QString IniPath() const { return QString::fromStdString(m_Dir / "Velmorak.ini"); }
    // Passing m_App as the owner matters: with a null owner, Load and Save do nothing. The object
    // comes back unloaded, and the defaults arrive only with Load, LoadFromBytes or SetDefaults.
    std::unique_ptr<CIniData> NewIni() { return std::make_unique<CIniData>(&m_App); }
    // A settings object read from a file text (LF line ends are fine).
    std::unique_ptr<CIniData> FromText(const QString& text) {
        // The text goes through the real encoder and decoder but never touches the disk. What a
        // test sees is therefore the reading rules alone, without the path migration that Load
        // adds.
        auto ini = NewIni();
        ini->LoadFromBytes(EncodeIniFile(text));
        return ini;
    }

    // Declared before m_Home and so destroyed after it: the folder outlives the environment
    // override that names it.
    TempDir m_Dir;
    QObject m_App;

private:
    testenv::ScopedEnv m_Home;
    QString m_OldVersion;
};

TEST_F(IniData, WithoutAFileTheDefaultsAreWrittenAsTheGoldenFile) {
    auto ini = NewIni();
    ini->Load();
    // A file that does not exist is no read failure. If it counted as one, Save would refuse to
    // write and a first run could never create the file.
    EXPECT_FALSE(ini->m_ReadFailed);
    ASSERT_TRUE(ini->Save()) << ini->m_SaveError.toStdString();
    const QByteArray golden = DataFile("golden_default.ini");
    const QByteArray written = ReadAll(IniPath());
    EXPECT_EQ(written, golden) << FirstDifference(written, golden);

    // A few defaults by their members, as the windows will use them.
    EXPECT_EQ(ini->m_PerDisp, 3);
    EXPECT_EQ(ini->m_DirColumnInfo.m_Count, 13);
    EXPECT_EQ(ini->m_DirColumnInfo.m_Width[2], 80);
    EXPECT_EQ(ini->m_CompFindInfoColumnInfo.m_Count, 8);
    EXPECT_EQ(ini->m_SelectDriveDlgColumnWidth, (std::array<int, 5>{100, 90, 90, 80, 80}));
    EXPECT_EQ(ini->m_ColComp2Back, 0xFFE1FF);
    EXPECT_EQ(ini->m_Option3Folder.size(), 22u);
    EXPECT_EQ(ini->m_Option3TFolder.size(), 21u);
    EXPECT_EQ(ini->m_Option3TFolder[1].m_Title, QStringLiteral("サイズ"));
    EXPECT_EQ(ini->m_Option3CompFind.back().m_Title, QStringLiteral("アクセス日時"));
    EXPECT_EQ(ini->m_CompFindFromSize, QStringLiteral("1"));
    EXPECT_FALSE(ini->m_HasPos);
    // An empty optional means that no layout was saved. That differs from a layout with zero
    // buttons, which is present but empty and gets a count line when written.
    EXPECT_FALSE(ini->m_MainData.has_value());
}

// Read and written again, a file the program wrote comes back byte for byte:
// every key is read into the member it is written from.
TEST_F(IniData, FullFilesComeBackByteForByte) {
    for (const char* name : {"golden_default.ini", "busy.ini", "busy_utf8.ini"}) {
        SCOPED_TRACE(name);
        const QByteArray file = DataFile(name);
        WriteAll(IniPath(), file);
        // A new object for each file, so a value left from the file before cannot hide a key that
        // was not read.
        auto ini = NewIni();
        ini->Load();
        ASSERT_TRUE(ini->Save());
        const QByteArray written = ReadAll(IniPath());
        EXPECT_EQ(written, file) << FirstDifference(written, file);
    }
}

TEST_F(IniData, BusyFileReachesTheMembers) {
    auto ini = NewIni();
    ini->LoadFromBytes(DataFile("busy.ini"));
    EXPECT_EQ(ini->m_Version, (CVersion{2, 9, 5}));
    EXPECT_TRUE(ini->m_HasPos);
    EXPECT_EQ(ini->m_Pos.size(), kPlacementSize);
    EXPECT_TRUE(ini->m_HasCapacityPos);
    ASSERT_TRUE(ini->m_MainData.has_value());
    EXPECT_EQ(ini->m_MainCount, 4);
    // The byte length has to be the count times the record size. The reader drops toolbar data for
    // which this does not hold.
    EXPECT_EQ(ini->m_MainData->size(), 4 * kToolbarRecordSize);
    EXPECT_FALSE(ini->m_PeriodData.has_value());
    // The last entry is an empty text. It still takes up one of the three places, so a list must
    // not lose its empty entries.
    EXPECT_EQ(ini->m_FolderString, (QStringList{"/home/user/写真", "/srv/data", ""}));
    EXPECT_EQ(ini->m_List.GetCount(), 50);
    EXPECT_EQ(ini->m_List.GetAt(0)->m_Name, QStringLiteral("パターン1"));
    EXPECT_EQ(ini->m_List.GetAt(49)->m_ClusterSize, 512 * 50);
    EXPECT_EQ(ini->m_ToolCommand, (QStringList{"/usr/bin/gedit", "/usr/bin/xxd"}));
    EXPECT_EQ(ini->m_ToolFolderTitle, QStringList{"端末"});
    EXPECT_EQ(ini->m_ExcludeFolder.size(), 3);
    ASSERT_EQ(ini->m_Summary.size(), 3u);
    // The largest values of an unsigned 32-bit and an unsigned 64-bit number. Reading either
    // through a signed or narrower type would change it.
    EXPECT_EQ(ini->m_Summary[1]->m_Files, 4294967295u);
    EXPECT_EQ(ini->m_Summary[1]->m_Size, 18446744073709551615ull);
    // The title holds an equals sign itself, so the line may be split only at its first one.
    EXPECT_EQ(ini->m_Option3Folder[1].m_Title, QStringLiteral("フォルダ名=パス"));
    EXPECT_EQ(ini->m_Option3Folder[0].m_Id, 1);
    EXPECT_EQ(ini->m_FolderFixed, 3);
    EXPECT_EQ(ini->m_TEXTCODE, 18);
    EXPECT_EQ(ini->m_DirRnkInfoCount, 250);
    EXPECT_EQ(ini->m_DirColumnInfo.m_Flags[1], 1);
    EXPECT_EQ(ini->m_ColComp2Back, -1);
}

// Swap every number and text of the default file for a value of its own and
// read it back: a key bound to the wrong member, or to a member that another
// key also uses, cannot survive this.
TEST_F(IniData, EveryKeyCarriesItsOwnValue) {
    const QString golden = DecodeIniFile(DataFile("golden_default.ini")).value();
    // In these sections Count says how many numbered lines follow. The Count of [DirRnkInfo] is an
    // ordinary value, so it is left out of this list and gets swapped like the others.
    const QStringList listCounts = {"[Tool]", "[ToolFolder]", "[Find]", "[Filter]", "[Exclude]", "[Summary]"};
    QString section;
    QStringList lines;
    int n = 0;
    // The text ends with a line end, so the last piece is empty. It passes through unchanged
    // below, and the join then gives the final line end back.
    for (const QString& line : golden.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'[')) {
            section = line;
            lines << line;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // These lines must stay as they are. The version is the program's own, and a changed count
        // would announce list entries that the file does not have. An index of -1 or 0 means that
        // there is no key.
        if (eq <= 0 || section == u"[Information]" || line.startsWith(u"FolderCount=") ||
            line.startsWith(u"ServerCount=") ||
            (listCounts.contains(section) && line.startsWith(u"Count="))) {
            lines << line;
            continue;
        }
        const QString key = line.left(eq), value = line.mid(eq + 1);
        ++n;
        QString unique;
        // The new value keeps the shape of the old one, so that its reader accepts it. For n = 5,
        // a four-field column becomes "5,-5,1,6", a tabbed one "5", "1" and "T5", an empty text
        // "text 5", and any other value 100005. The remainder n % 2 keeps that field at 0 or 1.
        if (value.count(u',') == 3)
            unique = QStringLiteral("%1,%2,%3,%4").arg(n).arg(-n).arg(n % 2).arg(n + 1);
        else if (value.contains(u'\t'))
            unique = QStringLiteral("%1\t%2\tT%3").arg(n).arg(n % 2).arg(n);
        else if (value.isEmpty())
            unique = QStringLiteral("text %1").arg(n);
        else
            unique = QString::number(100000 + n);
        lines << key + u'=' + unique;
    }
    // Guards the test itself: if the loop skipped most of the lines, the comparison below would
    // still pass and prove little.
    ASSERT_GT(n, 900);
    const QByteArray file = EncodeIniFile(lines.join(QStringLiteral("\r\n")));
    auto ini = NewIni();
    ini->LoadFromBytes(file);
    const QByteArray written = ini->SaveToBytes();
    // If keys 7 and 8 shared a member, the later 100008 would be written on both lines, and the
    // line of key 7 would no longer match.
    EXPECT_EQ(written, file) << FirstDifference(written, file);
}

// The function reduces whatever a case looks at to one int, so that plain members and combined
// checks fit the same table.
struct ReadCase {
    const char* name;
    const char16_t* file;
    std::function<int(const CIniData&)> field;
    int expected;
};

// The line rules of the file and the reading rules of the keys, each through
// the member it ends in.
TEST_F(IniData, ReadingRules) {
    // The two members have different defaults, 0 here and 3 for PerDisp, and the cases depend on
    // it. A SizeDisp case that expects 0 shows a line that was ignored. A PerDisp case that
    // expects 0 shows a line that was read as zero, since an ignored one would leave 3.
    const auto sizeDisp = [](const CIniData& d) { return d.m_SizeDisp; };
    const auto perDisp = [](const CIniData& d) { return d.m_PerDisp; };
    // Some cases pack two facts into one number. 710 is ColGraph10's 7 times 100 plus an array
    // size of 10, so ColGraph11 added nothing. 13150 is 13 columns times 1000 plus the default
    // width 150, so neither index 0 nor 14 was taken. The lower int limit is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const ReadCase cases[] = {
        {"plain entry", u"[Common]\nSizeDisp=2", sizeDisp, 2},
        {"CR LF lines", u"[Common]\r\nSizeDisp=2\r\nPerDisp=1\r\n", perDisp, 1},
        {"last of two", u"[Common]\nSizeDisp=2\nSizeDisp=4", sizeDisp, 4},
        {"section continued", u"[Common]\nSizeDisp=2\n[Bar]\nTool=0\n[Common]\nPerDisp=0", perDisp, 0},
        {"blank after bracket stays in the previous section", u"[Common]\n[Bar] \nSizeDisp=5", sizeDisp, 5},
        {"blank before bracket", u"[Bar]\n [Common]\nSizeDisp=5", sizeDisp, 0},
        {"above the first section", u"SizeDisp=5\n[Common]", sizeDisp, 0},
        {"blanks around =", u"[Common]\nSizeDisp = 2", sizeDisp, 0},
        {"key in lower case", u"[Common]\nsizedisp=2", sizeDisp, 0},
        {"section in lower case", u"[common]\nSizeDisp=2", sizeDisp, 0},
        {"comment", u"[Common]\n;SizeDisp=2", sizeDisp, 0},
        {"[] is no section", u"[Common]\n[]\nSizeDisp=2", sizeDisp, 2},
        {"unknown section swallows its lines", u"[Common]\n[Other]\nSizeDisp=2", sizeDisp, 0},
        {"digits then letters", u"[Common]\nSizeDisp=2x", sizeDisp, 2},
        {"letters only", u"[Common]\nPerDisp=abc", perDisp, 0},
        {"empty value", u"[Common]\nPerDisp=", perDisp, 0},
        {"leading blanks and sign", u"[Common]\nSizeDisp=  -7", sizeDisp, -7},
        {"plus sign", u"[Common]\nSizeDisp=+5", sizeDisp, 5},
        {"beyond int", u"[Common]\nSizeDisp=99999999999999999999", sizeDisp, 2147483647},
        {"below int", u"[Common]\nSizeDisp=-99999999999999999999", sizeDisp, -2147483647 - 1},
        {"colour in decimal", u"[Option2]\nColCompInc=16769535",
         [](const CIniData& d) { return d.m_ColCompInc; }, 0xFFE1FF},
        {"ColGraph11 is no key", u"[Option2]\nColGraph11=5\nColGraph10=7",
         [](const CIniData& d) { return d.m_ColGraph[9] * 100 + int(d.m_ColGraph.size()); }, 710},
        {"DirColumnInfo14 is no key", u"[List]\nDirColumnInfo14=1,2,3,4\nDirColumnInfo0=1,2,3,4",
         [](const CIniData& d) { return d.m_DirColumnInfo.m_Count * 1000 + d.m_DirColumnInfo.m_Width[0]; },
         13150},
        {"three-field column", u"[ExtInfo]\nColumnInfo2=120,2,1",
         [](const CIniData& d) {
             // Width 120 plus order 2 gives 122. Column 2 of the file is index 1 here, as the keys
             // count from 1.
             return d.m_ExtInfoColumnInfo.m_Width[1] + d.m_ExtInfoColumnInfo.m_Order[1];
         },
         122},
        {"DirRnkInfo Count", u"[DirRnkInfo]\nCount=250",
         [](const CIniData& d) { return d.m_DirRnkInfoCount; }, 250},
        {"DeleteRecycle both bits", u"[Option1]\nDeleteRecycle=3",
         [](const CIniData& d) { return d.m_DeleteRecycle; }, 3},
        {"dialog column width", u"[FavoriteDlg]\nColumnWidth2=333\nColumnWidth3=1",
         [](const CIniData& d) { return d.m_FavoriteDlgColumnWidth[1]; }, 333},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings object is a temporary that lives until the end of the full expression, so a
        // field function must return a value and keep no reference into it.
        EXPECT_EQ(c.field(*FromText(QString::fromUtf16(c.file))), c.expected);
    }
}

TEST_F(IniData, TextsAreTakenAsTheyStand) {
    // Three ways in which a reader could cut a value short: at a second equals sign, in the title
    // after the second tab, and at blanks on either side.
    auto ini = FromText(QStringLiteral("[Option1]\nSavePath=C:\\a=b\n[Option3]\nFolder0=0\t1\tA=B=C\n"
                                       "[Capacity]\nDiskSize= 7 "));
    EXPECT_EQ(ini->m_SavePath, QStringLiteral("C:\\a=b"));
    EXPECT_EQ(ini->m_Option3Folder[0].m_Title, QStringLiteral("A=B=C"));
    EXPECT_EQ(ini->m_DiskSize, QStringLiteral(" 7 "));
}

TEST_F(IniData, ListsNeedTheirCountFirst) {
    auto a =
        FromText(QStringLiteral("[SelectDriveDlg]\nFolderString1=early\nFolderCount=3\nFolderString1=/a\n"
                                "FolderString4=/d\n[Tool]\nCount=2\nTitle1=T\nCommand1=C\nOption1=O\n"
                                "[Find]\nCount=0\nString1=x\n"));
    // "early" stood before the count and is lost, FolderString4 lies past the count of 3, and the
    // two places without a line stay empty but present. In [Tool] one count sizes all three lists,
    // which keeps title, command and option of a tool at the same index.
    EXPECT_EQ(a->m_FolderString, (QStringList{"/a", "", ""}));
    EXPECT_EQ(a->m_ToolTitle, (QStringList{"T", ""}));
    EXPECT_EQ(a->m_ToolCommand, (QStringList{"C", ""}));
    EXPECT_EQ(a->m_ToolOption, (QStringList{"O", ""}));
    EXPECT_TRUE(a->m_FindString.isEmpty());

    // Goes past one digit and past 20, so that neither the parsing of the number in the key nor a
    // fixed size can cut the list. The %1 appears twice in the pattern and arg() fills both.
    QString find = QStringLiteral("[Find]\nCount=21\n");
    for (int i = 1; i <= 21; ++i)
        find += QStringLiteral("String%1=p%1\n").arg(i);
    auto b = FromText(find + QStringLiteral("[Exclude]\nCount=1\nFolder1=0/mnt/off\n"));
    EXPECT_EQ(b->m_FindString.size(), 21);
    EXPECT_EQ(b->m_FindString[20], QStringLiteral("p21"));
    // The leading digit belongs to the stored text. The reader does not split it off.
    EXPECT_EQ(b->m_ExcludeFolder, QStringList{"0/mnt/off"});
}

TEST_F(IniData, SummariesCapacityPatternsAndExportSets) {
    auto s = FromText(QStringLiteral("[Summary]\nCount=3\n01=/x,1,1,1,20140103153000\n1=/,1200,300,52428800,"
                                     "20140103153000\n3=/home,1,2,3,20140231000000\n"));
    ASSERT_EQ(s->m_Summary.size(), 2u); // position 2 had no record
    EXPECT_EQ(s->m_Summary[0]->m_Path, QStringLiteral("/"));
    EXPECT_EQ(s->m_Summary[0]->m_Files, 1200u);
    // The date 20140231 does not exist in the calendar, yet the record stays. The empty position 2
    // is closed up, so position 3 lands at index 1.
    EXPECT_EQ(s->m_Summary[1]->m_Path, QStringLiteral("/home"));
    // The count is written from the records that are held, 2, and not from the 3 that was read.
    EXPECT_TRUE(s->SaveToBytes().contains("[Summary]\r\nCount=2\r\n1=/,1200,"));

    QString capacity =
        QStringLiteral("[Capacity]\nList0=zero\t512\t1\t0\nList51=big\t512\t1\t0\nList01=lead\t512\t1\t0\n"
                       "List2=CD\t1000\t700\t1\nList1=bad\t512\t7O0\t1\n");
    for (int i = 1; i <= 40; ++i)
        capacity += QStringLiteral("List%1=P%1\t2048\t%1\t2\n").arg(i);
    // Numbers 0, 51 and 01 are no keys, and the first List1 has a letter O in a number field, so
    // none of them adds a pattern. The others are appended in file order and a repeated key does
    // not replace: List2 appears twice and both stay. CD plus P1 to P40 makes 41.
    auto c = FromText(capacity);
    ASSERT_EQ(c->m_List.GetCount(), 41);
    EXPECT_EQ(c->m_List.GetAt(0)->m_Name, QStringLiteral("CD"));
    // The file says 1000 and the member holds 512: the reader adjusts a cluster size instead of
    // dropping the pattern.
    EXPECT_EQ(c->m_List.GetAt(0)->m_ClusterSize, 512);
    EXPECT_EQ(c->m_List.GetAt(40)->m_Name, QStringLiteral("P40"));

    // A damaged line restores the whole set; the lines after it still count.
    auto e = FromText(QStringLiteral("[Option3]\nFolder0=5\t0\tX\nFolder3=3\t1\nFolder4=9\t0\tY\n"));
    // Folder0 first took id 5, then Folder3 with only two of its three fields put the whole set
    // back, so the id is 0 again. Folder4 came later and was applied to the restored set.
    EXPECT_EQ(e->m_Option3Folder[0].m_Id, 0);
    EXPECT_EQ(e->m_Option3Folder[0].m_Title, QStringLiteral("フォルダ"));
    EXPECT_EQ(e->m_Option3Folder[3].m_Title, QStringLiteral("ディスク上サイズ"));
    EXPECT_EQ(e->m_Option3Folder[4].m_Id, 9);
    EXPECT_EQ(e->m_Option3Folder[4].m_Title, QStringLiteral("Y"));
    EXPECT_EQ(e->m_Option3Folder.size(), 22u);
}

TEST_F(IniData, PlacementsAndToolbarsTakeOnlyWholeRecords) {
    // A placement is taken at 44 bytes and refused at 43 and 45. A toolbar record is 16 bytes, so
    // rec16 holds one and rec32 two.
    const QString pos44 = EncodeBase64(QByteArray(44, 'p'));
    const QString rec16 = EncodeBase64(QByteArray(16, 'r'));
    const QString rec32 = EncodeBase64(QByteArray(32, 'r'));
    auto ini =
        FromText(QStringLiteral("[Window]\nPos=%1\nPos=%2\nExtPos=%3\nRnkPos=%4\nFindPos=!!\nCapacityPos=\n"
                                "[ToolBar]\nMainData=%5\nMainCount=1\nExtCount=0\nExtData=%5\n"
                                "PeriodCount=2\nPeriodData=%5\nRnkCount=2\nRnkData=%6\nRnkCount=2\n"
                                "DirRnkCount=1\nDirRnkData=%5\nDirRnkCount=3\n"
                                "FindCount=134217728\nFindData=%5\nCapacityCount=-1\nCapacityData=%5\n")
                     .arg(pos44, EncodeBase64(QByteArray(43, 'q')), EncodeBase64(QByteArray(45, 'q')), pos44,
                          rec16, rec32));
    EXPECT_TRUE(ini->m_HasPos); // the damaged second line leaves the first
    EXPECT_EQ(ini->m_Pos, QByteArray(44, 'p'));
    EXPECT_FALSE(ini->m_HasExtPos);
    EXPECT_TRUE(ini->m_HasRnkPos);
    EXPECT_FALSE(ini->m_HasFindPos);
    EXPECT_FALSE(ini->m_HasCapacityPos);
    EXPECT_FALSE(ini->m_MainData); // data before its count
    // The count is kept although its data was refused, so a count alone does not show that a
    // layout exists. Test the optional instead.
    EXPECT_EQ(ini->m_MainCount, 1);
    EXPECT_FALSE(ini->m_ExtData);    // count 0
    EXPECT_FALSE(ini->m_PeriodData); // 16 bytes for two records
    ASSERT_TRUE(ini->m_RnkData);     // 32 bytes for two, count repeated
    EXPECT_FALSE(ini->m_DirRnkData); // the count changed after the records
    // 134217728 records of 16 bytes make 2147483648, one more than the largest int. A product
    // computed in int would wrap before the length check.
    EXPECT_FALSE(ini->m_FindData);   // a count whose bytes overflow 32 bits
    EXPECT_FALSE(ini->m_CapacityData);

    const QByteArray written = ini->SaveToBytes();
    // Windows without a placement and toolbars without data leave no line at all, even where a
    // count was read. The count is written ahead of its data, the order that reading needs.
    EXPECT_TRUE(written.contains("[Window]\r\nPos=" + pos44.toLatin1() + "\r\nRnkPos=" + pos44.toLatin1() +
                                 "\r\n\r\n[ToolBar]\r\nRnkCount=2\r\nRnkData=" + rec32.toLatin1() +
                                 "\r\n\r\n[Common]"));

    // A saved layout without buttons writes its count line alone.
    ini->m_FindData = QByteArray();
    // Data that is present but empty needs the matching count of 0. Here it adds a FindCount line
    // where an empty optional wrote nothing.
    ini->m_FindCount = 0;
    EXPECT_TRUE(ini->SaveToBytes().contains("RnkData=" + rec32.toLatin1() + "\r\nFindCount=0\r\n\r\n"));
}

// Values a hand-edited or damaged file can hold: none sizes anything beyond
// what the file could hold, and none stops the rest of the file from counting.
TEST_F(IniData, HostileValues) {
    const char16_t* files[] = {
        u"[Tool]\nCount=2147483647\nTitle1=x\n",
        u"[Tool]\nCount=-5\nTitle1=x\n",
        u"[Exclude]\nCount=99999999999999999999\nFolder1=1/a\n",
        u"[Summary]\nCount=1000000000\n999999999=/,1,1,1,x\n1=/,1,2,3,20140103153000\n",
        u"[SelectDriveDlg]\nFolderCount=2000000000\nFolderString1999999999=x\n",
        u"[Find]\nCount=3\nString1234567890=x\nString-1=x\nString+1=x\nString1 =x\n",
        u"[ToolBar]\nMainCount=2147483647\nMainData=AAAA\n",
        u"[Window]\nPos=====\n",
        u"[Option3]\nFolder21=\nFolder22=1\t1\tx\nFolder-1=1\t1\tx\n",
        u"\xFEFF[Common]\nSizeDisp=1\n",
        u"[Summary]\nCount=2\n1=\n2=,,,,,,,,\n",
        u"[Capacity]\nList1=\t\t\t\nList2=\t-1024\t\t3\nList3=\t2147483647\t99999999999999999999\t0\n",
    };
    QStringList texts;
    for (const char16_t* file : files)
        texts << QString::fromUtf16(file);
    // fromUtf16 without a length stops at the first NUL, so NULs inside a literal would cut the
    // text off. They are put in afterwards by replacing letters.
    texts << QStringLiteral("[x]\nSizeDisp=y\n[Common]\nPerDisp=z")
                 .replace(u'x', QChar(0))
                 .replace(u'y', QChar(0))
                 .replace(u'z', QChar(0));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto ini = FromText(text);
        // Each list entry needs a line of its own, which makes the line count an upper bound. The
        // first text has three line breaks and so a limit of 4, against its claimed count of
        // 2147483647.
        const int lines = int(text.count(u'\n')) + 1;
        EXPECT_LE(ini->m_ToolTitle.size(), lines);
        EXPECT_LE(ini->m_ExcludeFolder.size(), lines);
        EXPECT_LE(qsizetype(ini->m_Summary.size()), lines);
        EXPECT_LE(ini->m_FolderString.size(), lines);
        EXPECT_LE(ini->m_FindString.size(), lines);
        EXPECT_FALSE(ini->m_MainData);
        EXPECT_FALSE(ini->m_HasPos);
        EXPECT_EQ(ini->m_Option3Folder.size(), 22u);
        for (const auto& s : ini->m_Summary)
            EXPECT_NE(s, nullptr);
        // Whatever was read is written back as a file that reads the same.
        const QByteArray once = ini->SaveToBytes();
        // The first save may drop or renumber what it could not keep. From then on nothing may
        // change, or the file would drift with each run.
        auto again = NewIni();
        again->LoadFromBytes(once);
        EXPECT_EQ(again->SaveToBytes(), once);
    }
    // The opposite danger: a reader that throws the list away because of its absurd count would
    // pass the size checks above, but lose the good entry.
    EXPECT_EQ(FromText(QStringLiteral("[Tool]\nCount=2147483647\nTitle1=x\n"))->m_ToolTitle.value(0),
              QStringLiteral("x"));
    EXPECT_EQ(FromText(QStringLiteral("[Exclude]\nCount=99999999999999999999\nFolder1=1/a\n"))
                  ->m_ExcludeFolder.value(0),
              QStringLiteral("1/a"));
    EXPECT_EQ(
        FromText(QStringLiteral("[Summary]\nCount=1000000000\n1=/,1,2,3,20140103153000\n"))->m_Summary.size(),
        1u);

    // A file of nothing but damage: the defaults stand.
    QByteArray noise;
    // The same bytes in each run. As 251 is prime and does not divide 7919, the first 251 steps
    // already give each value from 0 to 250 once, NUL, CR and LF among them.
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919) % 251);
    auto ini = NewIni();
    ini->LoadFromBytes(noise);
    EXPECT_EQ(ini->m_PerDisp, 3);
}

TEST_F(IniData, ValuesWithLineBreaksStayOnTheirLine) {
    auto ini = NewIni();
    // Empty input gives the defaults without touching the disk, so the line count below can be
    // compared with the golden file.
    ini->LoadFromBytes({});
    ini->m_SavePath = QStringLiteral("/a\nb");
    // Written as it stands, this title would end its line, open [Tool] again and set a count of
    // 99.
    ini->m_ToolTitle = {QStringLiteral("x\r\n[Tool]\r\nCount=99")};
    ini->m_ToolCommand = {QStringLiteral("c")};
    ini->m_ToolOption = {QString()};
    ini->m_Option3Folder[0].m_Title = QStringLiteral("t\nu");
    ini->m_List.AddFromText(QStringLiteral("n\na\t512\t1\t0"));
    const QByteArray written = ini->SaveToBytes();
    // One title, one command, one option and one pattern make the four extra lines. The other
    // changed values stay on lines that the default file already has.
    EXPECT_EQ(written.count('\n'), DataFile("golden_default.ini").count('\n') + 4); // 3 tool lines, 1 pattern
    auto back = NewIni();
    back->LoadFromBytes(written);
    EXPECT_EQ(back->m_SavePath, QStringLiteral("/a b"));
    // CR and LF become one blank each, so a CR LF pair leaves two.
    EXPECT_EQ(back->m_ToolTitle, QStringList{"x  [Tool]  Count=99"});
    EXPECT_EQ(back->m_Option3Folder[0].m_Title, QStringLiteral("t u"));
    EXPECT_EQ(back->m_List.GetAt(0)->m_Name, QStringLiteral("n a"));
}

TEST_F(IniData, TextOutsideCp932MakesAUtf8FileThatReadsBack) {
    auto ini = NewIni();
    ini->Load();
    // A byte that is not UTF-8 travels in the text as a lone surrogate, 0xDC80 plus its distance
    // from 0x80. For 0xE9 that is 0xDCE9.
    const QString bad =
        QStringLiteral("/data/") + QChar(0xDC80 + (0xE9 - 0x80)) + QStringLiteral("t"); // byte 0xE9 alone
    ini->m_ExcludeFolder = {QStringLiteral("1/home/Café"), QStringLiteral("1") + bad};
    ini->m_ToolTitle = {QStringLiteral("음악 😀")};
    ini->m_ToolCommand = {QStringLiteral("/usr/bin/true")};
    ini->m_ToolOption = {QString()};
    ini->m_SavePath = QStringLiteral("/home/user/解析");
    ASSERT_TRUE(ini->Save());
    const QByteArray file = ReadAll(IniPath());
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF[Information]\r\n"));
    // The escape is turned back into the single raw byte, so the path in the file names the same
    // file on disk as before.
    EXPECT_TRUE(file.contains("Folder2=1/data/\xE9t\r\n"));
    auto back = NewIni();
    back->Load();
    EXPECT_EQ(back->m_ExcludeFolder, ini->m_ExcludeFolder);
    EXPECT_EQ(back->m_ToolTitle, ini->m_ToolTitle);
    EXPECT_EQ(back->m_SavePath, ini->m_SavePath);
    EXPECT_EQ(back->m_Option3Folder[0].m_Title, QStringLiteral("フォルダ"));

    // Once the odd names are gone, the file is code page 932 again.
    back->m_ExcludeFolder.clear();
    // The encoding is chosen anew at each save from the text to be written, not remembered from
    // the file that was read.
    back->m_ToolTitle = {QStringLiteral("ツール")};
    ASSERT_TRUE(back->Save());
    EXPECT_TRUE(ReadAll(IniPath()).startsWith("[Information]\r\n"));
}

TEST_F(IniData, UnreadableFileIsNeverReplacedWithDefaults) {
    // A folder where the file should be, and a file far too large to be one.
    QDir(QString::fromStdString(m_Dir.path())).mkpath(QStringLiteral("Velmorak.ini/keep"));
    // The folder holds a subfolder, so a Save that cleared the way for its own file would be seen
    // by the loss of "keep".
    auto a = NewIni();
    a->Load();
    EXPECT_TRUE(a->m_ReadFailed);
    EXPECT_EQ(a->m_PerDisp, 3);
    EXPECT_FALSE(a->Save());
    EXPECT_FALSE(a->m_SaveError.isEmpty());
    EXPECT_TRUE(QFileInfo(IniPath() + QStringLiteral("/keep")).isDir());
    // Frees the path, so that the second case can put a regular file there.
    QDir(IniPath()).removeRecursively();

    {
        QFile big(IniPath());
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // resize() gives the file its length without writing contents, so the test needs no large
        // buffer.
        ASSERT_TRUE(big.resize(kMaxIniFileSize + 10));
    }
    auto b = NewIni();
    b->Load();
    EXPECT_TRUE(b->m_ReadFailed);
    EXPECT_FALSE(b->Save());
    EXPECT_EQ(QFileInfo(IniPath()).size(), kMaxIniFileSize + 10);
}

// What an editor saved, in UTF-16 or in UTF-8 without a mark, is read as
// what it is, Japanese paths included, and written back in the writer's form.
TEST_F(IniData, EditorsFormsReadAsWhatTheyAre) {
    const QString text = QStringLiteral(
        "[Information]\r\nVersion=2.9.5\r\n[Bar]\r\nTool=0\r\n[Option1]\r\nSavePath=/home/ユーザー/解析\r\n");
    // The length is passed explicitly to take exactly the two bytes of the mark.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text)
        utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2); // the test hosts are little-endian
    for (const QByteArray& file : {utf16, text.toUtf8()}) {
        WriteAll(IniPath(), file);
        auto ini = NewIni();
        ini->Load();
        EXPECT_FALSE(ini->m_ReadFailed);
        EXPECT_TRUE(ini->ReadFailureMessage().isEmpty());
        EXPECT_EQ(ini->m_Tool, 0);
        EXPECT_EQ(ini->m_SavePath, QStringLiteral("/home/ユーザー/解析"));
        ASSERT_TRUE(ini->Save());
        const QByteArray written = ReadAll(IniPath());
        EXPECT_TRUE(written.startsWith("[Information]\r\n")) << "code page 932, which holds these paths";
        auto back = NewIni();
        back->Load();
        EXPECT_EQ(back->m_SavePath, ini->m_SavePath);
    }
}

// A settings file the user made read-only (the folder still writable, so a
// rename could replace it) is left as it is, and Save says why; one the user
// may write is replaced and keeps its mode.
TEST_F(IniData, ReadOnlyFileIsLeftAlone) {
    auto first = NewIni();
    first->Load();
    first->m_Tool = 0;
    ASSERT_TRUE(first->Save());
    // The reference for the modes that forbid writing: after a refused save the file must still
    // hold exactly these bytes.
    const QByteArray kept = ReadAll(IniPath());
    const std::string path = IniPath().toStdString();
    // The writable mode comes last because its save replaces the file. The cases before it need
    // the original contents, both for Tool being 0 after Load and for the comparison with the kept
    // bytes.
    for (const mode_t mode : {mode_t(0444), mode_t(0400), mode_t(0640)}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        auto ini = NewIni();
        ini->Load();
        ASSERT_FALSE(ini->m_ReadFailed);
        EXPECT_EQ(ini->m_Tool, 0);
        ini->m_Tool = 1;
        bool saved = false;
        // A process with CAP_DAC_OVERRIDE, such as root, may write regardless of the mode bits.
        // Save therefore runs without it, and if it cannot be given up the test stops, since its
        // result would mean nothing.
        ASSERT_TRUE(dac::RunWithout([&] { saved = ini->Save(); }))
            << "this thread could not give up CAP_DAC_OVERRIDE, so no file is read-only to it";
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (mode & S_IWUSR) {
            EXPECT_TRUE(saved) << ini->m_SaveError.toStdString();
            EXPECT_NE(ReadAll(IniPath()), kept);
        } else {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(ini->m_SaveError.contains(IniPath())) << ini->m_SaveError.toStdString();
            EXPECT_EQ(ReadAll(IniPath()), kept);
        }
    }
}

// Whatever stands where the settings file should be and is no settings file
// leaves the defaults, tells the user, and is never written over at exit.
TEST_F(IniData, NoSettingsFileIsNeverReplaced) {
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit().constData(), 0600), 0); }},
        {"a device", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); }},
        {"UTF-16 without a mark",
         [](const QString& p) { WriteAll(p, QByteArray("[\0B\0a\0r\0]\0\r\0\n\0", 14)); }},
        {"bytes of no encoding", [](const QString& p) { WriteAll(p, "[Bar]\r\nTool=\x80\xFF\xFE\r\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(IniPath());
        const QFileInfo before(IniPath());
        // Contents are read only from a small regular file. Opening the FIFO here would wait for a
        // writer, and the link to /dev/zero has no end.
        const QByteArray bytes = before.isFile() && before.size() < 1024 ? ReadAll(IniPath()) : QByteArray();
        auto ini = NewIni();
        ini->Load(); // returns at once, also for the FIFO
        EXPECT_TRUE(ini->m_ReadFailed);
        EXPECT_FALSE(ini->m_ReadError.isEmpty());
        EXPECT_EQ(ini->m_PerDisp, 3);
        EXPECT_EQ(ini->ReadFailureMessage(),
                  QStringLiteral("設定ファイル[%1]を読み込めませんでした。\n既定の設定で起動します。"
                                 "このファイルは終了時にも書き換えません。")
                      .arg(IniPath()));
        // Makes the object differ from the defaults, so there is something to save when Save is
        // asked and has to refuse.
        ini->m_Tool = 0;
        EXPECT_FALSE(ini->Save());
        const QFileInfo after(IniPath());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
        if (before.isFile() && !before.isSymLink()) {
            EXPECT_EQ(ReadAll(IniPath()), bytes);
        }
        // The System flag is needed to list the FIFO and the Hidden flag shows names that start
        // with a dot, so a temporary file left by a refused save would appear here.
        EXPECT_EQ(
            QDir(QString::fromStdString(m_Dir.path())).entryList(QDir::Files | QDir::System | QDir::Hidden),
            QStringList{"Velmorak.ini"});
        // Clears the path for the next case. For the link this removes the link itself and not the
        // device.
        QFile::remove(IniPath());
    }
}

// The sections a text had entries for: their defaults back, or those sections
// alone written, are the same as for the whole file.
TEST_F(IniData, SectionsOfATextAlone) {
    auto ini = NewIni();
    ini->SetDefaults();
    const std::optional<CIniSections> all = ini->ReadBytes(DataFile("busy.ini"));
    ASSERT_TRUE(all.has_value());
    // Resets only the sections that ReadBytes reported. A section that took a value but was
    // missing from the set would keep it, and the bytes below would not match the golden file.
    ini->SetDefaults(*all);
    const QByteArray reset = ini->SaveToBytes(), golden = DataFile("golden_default.ini");
    EXPECT_EQ(reset, golden) << FirstDifference(reset, golden);

    const std::optional<CIniSections> bar =
        ini->ReadBytes("[Bar]\r\nTool=0\r\n[Nothing]\r\nTool=1\r\n[Common]\r\n");
    ASSERT_TRUE(bar.has_value());
    // Section sets are bit masks, and bit 4 stands for [Bar].
    EXPECT_EQ(*bar, CIniSections(1) << 4) << "[Nothing] is none of ours, [Common] has no entry";
    EXPECT_EQ(ini->m_Tool, 0);
    const QByteArray part = ini->SaveToBytes(CIniSections(1) << 4);
    EXPECT_TRUE(part.startsWith("[Bar]\r\nTool=0\r\n")) << part.toStdString();
    // A section written alone has the same bytes as within the whole file.
    EXPECT_TRUE(ini->SaveToBytes().contains(part));
    // UTF-16 without a mark cannot be decoded. The empty optional says that the text was refused,
    // which is not the same as a readable text without known entries.
    EXPECT_FALSE(ini->ReadBytes(QByteArray("[\0B\0", 4)).has_value());
    EXPECT_EQ(ini->m_Tool, 0) << "nothing applied";
}

TEST_F(IniData, WhoWritesAndWhoDoesNot) {
    const QByteArray golden = DataFile("golden_default.ini");
    WriteAll(IniPath(), "[Favorite]\r\nIndex=7\r\n");

    // Without an owner neither Load nor Save does anything.
    CIniData orphan(nullptr);
    orphan.Load();
    EXPECT_EQ(orphan.m_Index, 0);
    // Even the defaults were not set, or this would be 3.
    EXPECT_EQ(orphan.m_PerDisp, 0);
    // True here means that nothing failed, not that a file was written. The same holds below for
    // the cleared save flag.
    EXPECT_TRUE(orphan.Save());
    EXPECT_EQ(ReadAll(IniPath()), QByteArray("[Favorite]\r\nIndex=7\r\n"));

    // A run whose save flag was cleared leaves the file as it was.
    auto quiet = NewIni();
    quiet->Load();
    EXPECT_EQ(quiet->m_Index, 7);
    quiet->m_Index = 1;
    quiet->m_SaveOnExit = false;
    EXPECT_TRUE(quiet->Save());
    EXPECT_EQ(ReadAll(IniPath()), QByteArray("[Favorite]\r\nIndex=7\r\n"));

    // Two instances that both exit: the later one's whole file stands.
    auto first = NewIni(), second = NewIni();
    // Both load before either saves, so the second knows nothing of the first one's change. Save
    // writes the object's whole state and merges nothing from disk.
    first->Load();
    second->Load();
    first->m_Index = 1;
    second->m_Index = 2;
    ASSERT_TRUE(first->Save());
    ASSERT_TRUE(second->Save());
    auto after = NewIni();
    after->Load();
    EXPECT_EQ(after->m_Index, 2);
    // One digit replaces another in the index, so the length equals that of the default file
    // although the contents differ.
    EXPECT_EQ(ReadAll(IniPath()).size(), golden.size());
    EXPECT_EQ(QDir(QString::fromStdString(m_Dir.path())).entryList(QDir::Files), QStringList{"Velmorak.ini"});
}

TEST_F(IniData, HistoryFolderFollowsTheSetting) {
    SetIniData(nullptr);
    // With no settings object registered the function falls back to the folder "history" in the
    // program data folder. The default settings, with their empty save path, lead to the same
    // place.
    EXPECT_EQ(GetHistoryFolder(), QString::fromStdString(m_Dir.path()) + QStringLiteral("/history"));
    auto ini = NewIni();
    ini->Load();
    SetIniData(ini.get());
    EXPECT_EQ(GetIniData(), ini.get());
    EXPECT_EQ(GetHistoryFolder(), QString::fromStdString(m_Dir.path()) + QStringLiteral("/history"));
    ini->m_SavePath = QStringLiteral("/data/results/");
    // A slash at the end is cut off, so both spellings give one folder name.
    EXPECT_EQ(GetHistoryFolder(), QStringLiteral("/data/results"));
    ini->m_SavePath = QStringLiteral("/data/results");
    EXPECT_EQ(GetHistoryFolder(), QStringLiteral("/data/results"));
}

TEST_F(IniData, VersionTextAndTheOldSavePathStep) {
    // The version text has exactly three parts: a fourth is dropped and a missing one is filled
    // with 0.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.9.5.0"));
    EXPECT_EQ(GetFileVersionText(), QStringLiteral("2.9.5"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1"));
    EXPECT_EQ(GetFileVersionText(), QStringLiteral("3.1.0"));

    // The step applies up to 2.7.1 and no longer at 2.7.2. An empty version counts as old, 2.10.0
    // shows that parts are compared as numbers and not as text, and an empty path stays empty even
    // in an old file.
    const struct {
        const char* version;
        const char* before;
        const char* after;
    } cases[] = {
        {"2.7.1", "/r", "/r/history"}, {"2.7.1", "/r/", "/r/history"}, {"", "/r", "/r/history"},
        {"2.7.2", "/r", "/r"},         {"2.10.0", "/r", "/r"},         {"1.0.0", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto ini = FromText(QStringLiteral("[Information]\nVersion=%1\n[Option1]\nSavePath=%2\n")
                                .arg(QLatin1String(c.version), QLatin1String(c.before)));
        // Reading must not migrate by itself. A text read for another purpose would otherwise get
        // "history" added to its path.
        EXPECT_EQ(ini->m_SavePath, QLatin1String(c.before)); // reading the text leaves it
        ini->MigrateSavePath();
        EXPECT_EQ(ini->m_SavePath, QLatin1String(c.after));
    }
}

TEST_F(IniData, LoadMigratesTheSavePathOfAnOldFileOnly) {
    for (const char* version : {"2.7.1", "2.9.5"}) {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Information]\r\nVersion=") + version + "\r\n[Option1]\r\nSavePath=/r\r\n");
        // The file object is still in scope, so it is closed by hand to get its buffered bytes to
        // disk before Load reads them.
        f.close();
        auto ini = NewIni();
        ini->Load();
        // Load runs the migration on its own after reading. The std::string makes this a
        // comparison of the characters and not of two pointers.
        EXPECT_EQ(ini->m_SavePath, QString::fromLatin1(version == std::string("2.7.1") ? "/r/history" : "/r"))
            << version;
    }
}

} // namespace
