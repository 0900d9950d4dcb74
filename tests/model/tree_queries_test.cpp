// What the lists and tooltips ask of the tree: lookups by path, shares of the
// four bases, date, period and attribute texts, tooltips and icon decisions.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <string>

namespace {

constexpr uint64_t K = 1024, M = K * K;

// Converts to UTF-8 so that results compare with plain string literals and print readably on
// failure. A null and an empty QString both become "", so the checks through S do not tell them
// apart.
std::string S(const QString& s) {
    return s.toStdString();
}

using testtree::AddFile;
using testtree::AddFolder;

// Month and day have one digit each, so the expected texts also pin the zero padding:
// "2014/01/03", not "2014/1/3".
const COleDateTime kStamp(2014, 1, 3, 15, 30, 0);

} // namespace

// The tree is built by hand and the disk is not consulted. Expected results are node pointers, so
// "/Windows" and "/windows" are told apart by identity and not just by a matching name.
TEST(TreeQueries, FindFolderComparesWholePathsCaseSensitively) {
    CItemRoot root("/");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* windows = AddFolder(top, "Windows");
    CItemFolder* system32 = AddFolder(windows, "System32");
    CItemFolder* lower = AddFolder(top, "windows");  // Linux allows both
    CItemFolder* latin1 = AddFolder(top, "caf\xe9"); // not valid UTF-8
    AddFile(windows, "a.txt", 1);

    // The top folder's name is already "/", so joining must not add a second slash: its child is
    // "/Windows", not "//Windows".
    EXPECT_EQ(S(top->GetFullPath()), "/");
    EXPECT_EQ(S(windows->GetFullPath()), "/Windows");
    EXPECT_EQ(S(windows->m_Files[0]->GetFullPath()), "/Windows/a.txt");

    const struct {
        const char* path;
        CItemFolder* found;
    } cases[] = {
        {"/", top},
        {"/Windows", windows},
        {"/windows", lower},
        {"/WINDOWS", nullptr},
        {"/Windows/System32", system32},
        {"/Windows/system32", nullptr},
        {"/Windows/", nullptr}, // a trailing "/" matches nothing
        {"//Windows", nullptr},
        {"/Windows//System32", nullptr},
        {"/Windows/System32/x", nullptr},
        {"/Win", nullptr},
        {"Windows", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFolder(*top, QString::fromUtf8(c.path)), c.found) << c.path;
    // The query has to come from NameToQString. QString::fromUtf8 would turn the lone byte 0xE9
    // into U+FFFD, and the path would no longer stand for this folder.
    EXPECT_EQ(FindFolder(*top, platform::NameToQString("/caf\xe9")), latin1);
    // From a folder below the top: only its own subtree.
    EXPECT_EQ(FindFolder(*windows, QStringLiteral("/Windows/System32")), system32);
    // The folder the search starts from can itself be the match. The search does not climb, so the
    // parent "/" and the sibling "/windows" give nullptr in the next two checks.
    EXPECT_EQ(FindFolder(*windows, QStringLiteral("/Windows")), windows);
    EXPECT_EQ(FindFolder(*windows, QStringLiteral("/")), nullptr);
    EXPECT_EQ(FindFolder(*system32, QStringLiteral("/windows")), nullptr);
}

// The top folder is one node named by the whole path "/data/scan". "/data" is therefore part of a
// name and not a folder that can be found.
TEST(TreeQueries, FindFolderUnderAFolderScanAndWithRepeatedNames) {
    CItemRoot root("/data/scan");
    CItemFolder* top = root.m_RootFolder;
    // A loaded tree may repeat a name: the depth-first order decides, and a
    // dead end under the first one must not hide the second.
    CItemFolder* first = AddFolder(top, "x");
    CItemFolder* second = AddFolder(top, "x");
    // Only the second "x" has a "y". The lookup of "/data/scan/x/y" enters the first "x", meets
    // just "z" there, and has to back out and go on with the second.
    CItemFolder* y = AddFolder(second, "y");
    AddFolder(first, "z");

    EXPECT_EQ(FindFolder(*top, QStringLiteral("/data/scan")), top);
    EXPECT_EQ(FindFolder(*top, QStringLiteral("/data/scan/x")), first);
    EXPECT_EQ(FindFolder(*top, QStringLiteral("/data/scan/x/y")), y);
    EXPECT_EQ(FindFolder(*top, QStringLiteral("/data/scanner")), nullptr); // a prefix, not a parent
    EXPECT_EQ(FindFolder(*top, QStringLiteral("/data")), nullptr);
    EXPECT_EQ(FindFolder(*top, QStringLiteral("/data/scan/")), nullptr);
}

// Folder path and file name are given separately and both are case sensitive: "A.TXT" misses both
// files and "Docs" misses the folder. The last check shows that the file must lie directly in the
// named folder, as subfolders are not searched.
TEST(TreeQueries, FindFileMatchesTheNameExactly) {
    CItemRoot root("/home/user");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* docs = AddFolder(top, "docs");
    CItemFile* lower = AddFile(docs, "a.txt", 1);
    CItemFile* upper = AddFile(docs, "A.txt", 2);
    CItemFile* japanese = AddFile(docs, "メモ.txt", 3);

    EXPECT_EQ(FindFile(*top, QStringLiteral("/home/user/docs"), QStringLiteral("a.txt")), lower);
    EXPECT_EQ(FindFile(*top, QStringLiteral("/home/user/docs"), QStringLiteral("A.txt")), upper);
    EXPECT_EQ(FindFile(*top, QStringLiteral("/home/user/docs"), QStringLiteral("A.TXT")), nullptr);
    EXPECT_EQ(FindFile(*top, QStringLiteral("/home/user/docs"), QStringLiteral("メモ.txt")), japanese);
    EXPECT_EQ(FindFile(*top, QStringLiteral("/home/user/Docs"), QStringLiteral("a.txt")), nullptr);
    EXPECT_EQ(FindFile(*top, QStringLiteral("/home/user"), QStringLiteral("a.txt")), nullptr);
}

TEST(TreeQueries, ExtensionsFromTheLastDotUpperCased) {
    // A last dot that is the first or the last character gives no extension, so ".bashrc", "a."
    // and "..." yield "". In ".config.json" the last dot is a later one, which gives ".JSON". The
    // full-width row shows that upper-casing goes beyond ASCII.
    const struct {
        const char* name;
        const char* extension;
    } cases[] = {
        {"a.txt", ".TXT"},
        {"archive.tar.gz", ".GZ"},
        {"README", ""},
        {".bashrc", ""},
        {"a.", ""},
        {".config.json", ".JSON"},
        {"a..b", ".B"},
        {"...", ""},
        {"x.tar.", ""},
        {"メモ.Txt", ".TXT"},
        {"写真.ｊｐｇ", ".ＪＰＧ"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(FindExtension(QString::fromUtf8(c.name))), c.extension) << c.name;
    CItemRoot root("/d");
    // The overload for a tree file must agree with the rule for plain names.
    EXPECT_EQ(S(GetExtension(*AddFile(root.m_RootFolder, "Report.Docx", 1))), ".DOCX");
}

TEST(TreeQueries, ExistsOnDiskFollowsTheRealFolder) {
    TempDir dir;
    dir.mkdir("sub");
    dir.write("file", "x");
    // The root takes the real temporary path, so the full paths of the nodes below name real
    // entries. "gone" exists in the tree but is never created on disk.
    CItemRoot root(dir.path());
    CItemFolder* sub = AddFolder(root.m_RootFolder, "sub");
    CItemFolder* file = AddFolder(root.m_RootFolder, "file");
    CItemFolder* gone = AddFolder(root.m_RootFolder, "gone");
    EXPECT_TRUE(ExistsOnDisk(*root.m_RootFolder));
    EXPECT_TRUE(ExistsOnDisk(*sub));
    EXPECT_FALSE(ExistsOnDisk(*file)); // a file where the folder was
    EXPECT_FALSE(ExistsOnDisk(*gone));
    // The same node answered true above. Expecting false after the removal shows that the answer
    // comes from the disk each time and is not remembered in the node. The assert stops the test
    // if the removal fails, since the last check would then mean nothing.
    ASSERT_TRUE(QDir(QString::fromStdString(dir / "sub")).removeRecursively());
    EXPECT_FALSE(ExistsOnDisk(*sub));
}

TEST(TreeQueries, DriveNameIsTheMountPointThatHoldsThePath) {
    // A made-up list keeps the table independent of the machine's real mounts. The longest mount
    // point that holds the path wins, and it must end at a path separator: "/homework" begins with
    // "/home" but belongs to "/", and "/media" is not inside "/media/usb".
    std::vector<platform::CVolume> volumes(3);
    volumes[0].mountPoint = QStringLiteral("/");
    volumes[1].mountPoint = QStringLiteral("/home");
    volumes[2].mountPoint = QStringLiteral("/media/usb");
    const struct {
        const char* path;
        const char* drive;
    } cases[] = {
        {"/", "/"},      {"/home", "/home"},           {"/home/user/docs", "/home"},      {"/homework", "/"},
        {"/media", "/"}, {"/media/usb", "/media/usb"}, {"/media/usb/DCIM", "/media/usb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(DriveNameIn(volumes, QString::fromUtf8(c.path))), c.drive) << c.path;
    EXPECT_TRUE(DriveNameIn({}, QStringLiteral("/home")).isEmpty());

    // On this machine: the drive of a temporary folder is a mount point above it.
    TempDir dir;
    CItemRoot root(dir.path());
    const QString drive = GetDriveName(*root.m_RootFolder);
    // Without listed volumes there is no drive to expect. The skip leaves the test here, after the
    // table checks above have already run.
    if (platform::ListVolumes().empty())
        GTEST_SKIP() << "no volumes listed in this environment";
    ASSERT_FALSE(drive.isEmpty());
    // "/" needs its own case, because appending a slash would give "//", which the path does not
    // start with. For other drives the added slash stops a bare name prefix from passing as a
    // parent folder.
    EXPECT_TRUE(drive == QLatin1String("/") ||
                root.m_RootFolder->GetFullPath().startsWith(drive + QLatin1Char('/')))
        << S(drive);
}

namespace {

// A drive of 4000 bytes, 2000 used; the top folder holds 1000 bytes: 250 in
// its own files and 750 in sub.
struct ShareTree {
    // Must stay declared before top: members are initialized in declaration order, and top reads
    // root.m_RootFolder.
    CItemRoot root{"/data"};
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* sub = nullptr;
    CItemFolder* empty = nullptr;
    CItemFile* own = nullptr;
    CItemFile* deep = nullptr;
    ShareTree() {
        root.m_DiskTotal = 4000;
        root.m_DiskUsed = 2000;
        own = AddFile(top, "own", 250);
        sub = AddFolder(top, "sub");
        deep = AddFile(sub, "deep", 750);
        empty = AddFolder(top, "empty");
    }
};

} // namespace

TEST(TreeQueries, SharesOfTheFourBases) {
    ShareTree t;
    // Worked from ShareTree: top has 1000 / 4000 = 25 % of the capacity and its own files 250 /
    // 4000 = 6.25 %. With PERDISP_FOLDER_SIZE the two columns use different bases: sub is measured
    // against its parent, 750 / 1000 = 75 %, but its files against sub itself, 750 / 750 = 100 %.
    const struct {
        const CItemFolder* folder;
        int basis;
        double percent, filesPercent;
    } cases[] = {
        {t.top, PERDISP_DRIVE_CAPACITY, 25.0, 6.25},
        {t.top, PERDISP_DRIVE_USED, 50.0, 12.5},
        {t.top, PERDISP_ANALYZED_SIZE, 100.0, 25.0},
        {t.top, PERDISP_FOLDER_SIZE, 100.0, 25.0}, // the top folder is its own parent base
        {t.top, 99, 100.0, 25.0},                  // every other value acts as the parent basis
        {t.top, -1, 100.0, 25.0},
        {t.sub, PERDISP_DRIVE_CAPACITY, 18.75, 18.75},
        {t.sub, PERDISP_ANALYZED_SIZE, 75.0, 75.0},
        {t.sub, PERDISP_FOLDER_SIZE, 75.0, 100.0}, // its files are all of it
        {t.empty, PERDISP_FOLDER_SIZE, 0.0, 0.0},  // base 0 for the files: 0
        {t.empty, PERDISP_ANALYZED_SIZE, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder->GetFullPathBytes() + " basis " + std::to_string(c.basis));
        EXPECT_DOUBLE_EQ(GetPercent(*c.folder, c.basis), c.percent);
        EXPECT_DOUBLE_EQ(GetFilesPercent(*c.folder, c.basis), c.filesPercent);
    }
    // Counts the files directly in the folder: 250, without the 750 in sub.
    EXPECT_EQ(GetFilesSize(*t.top), 250u);
    EXPECT_EQ(S(GetFilesPercentText(*t.top, PERDISP_FOLDER_SIZE)), "25.00 %");
    EXPECT_EQ(S(GetPercentText(*t.top, PERDISP_DRIVE_CAPACITY)), "25.00 %");

    // Files: drive and top-folder bases from the analysis, else the caller's base.
    EXPECT_DOUBLE_EQ(GetPercent(*t.deep, PERDISP_DRIVE_CAPACITY, 1), 18.75);
    // The third argument is the caller's base and must be ignored for the drive and analysis
    // bases. 750 / 2000 gives 37.5 %; using the 1 would give 75000 %.
    EXPECT_DOUBLE_EQ(GetPercent(*t.deep, PERDISP_DRIVE_USED, 1), 37.5);
    EXPECT_DOUBLE_EQ(GetPercent(*t.deep, PERDISP_ANALYZED_SIZE, 1), 75.0);
    // Here the caller's base counts: 750 / 6000 = 12.5 %. The unknown basis 7 on the next line
    // behaves the same way, 750 / 1500 = 50 %, and a base of 0 gives 0 instead of a division by
    // zero.
    EXPECT_DOUBLE_EQ(GetPercent(*t.deep, PERDISP_FOLDER_SIZE, 6000), 12.5);
    EXPECT_DOUBLE_EQ(GetPercent(*t.deep, 7, 1500), 50.0);
    EXPECT_DOUBLE_EQ(GetPercent(*t.deep, PERDISP_FOLDER_SIZE, 0), 0.0);
    EXPECT_EQ(S(GetPercentText(*t.own, PERDISP_FOLDER_SIZE, 2000)), "12.50 %");
}

TEST(TreeQueries, SharesAgainstZeroAndTinyBases) {
    // A loaded analysis without drive values: every drive share is 0.
    ShareTree t;
    t.root.m_DiskTotal = 0;
    t.root.m_DiskUsed = 0;
    EXPECT_EQ(GetPercent(*t.top, PERDISP_DRIVE_CAPACITY), 0.0);
    EXPECT_EQ(GetFilesPercent(*t.sub, PERDISP_DRIVE_USED), 0.0);
    // The caller's base of 123 must not stand in for the missing capacity.
    EXPECT_EQ(GetPercent(*t.deep, PERDISP_DRIVE_CAPACITY, 123), 0.0);
    EXPECT_EQ(S(GetPercentText(*t.top, PERDISP_DRIVE_CAPACITY)), "0.00 %");

    // An empty top folder.
    CItemRoot bare("/empty");
    // An unguarded 0 / 0 would be NaN, which compares unequal to 0.0 and would fail here.
    EXPECT_EQ(GetPercent(*bare.m_RootFolder, PERDISP_ANALYZED_SIZE), 0.0);
    EXPECT_EQ(GetPercent(*bare.m_RootFolder, PERDISP_FOLDER_SIZE), 0.0);

    // A base of one byte under a huge folder: the text stays representable.
    CItemRoot huge("/huge");
    huge.m_DiskTotal = 1;
    // 2^62 bytes over a capacity of 1 is about 4.6e20 percent. GetPercent returns that value
    // uncapped, while the text stops at 2^31 - 1 with the decimals .99. The file with a base of 3
    // reaches the same cap.
    AddFile(huge.m_RootFolder, "big", uint64_t(1) << 62);
    EXPECT_GT(GetPercent(*huge.m_RootFolder, PERDISP_DRIVE_CAPACITY), 1e20);
    EXPECT_EQ(S(GetPercentText(*huge.m_RootFolder, PERDISP_DRIVE_CAPACITY)), "2,147,483,647.99 %");
    EXPECT_EQ(S(GetPercentText(*huge.m_RootFolder->m_Files[0], PERDISP_FOLDER_SIZE, 3)),
              "2,147,483,647.99 %");

    // A file outside any folder has no analysis: its analysis bases are 0.
    CItemFile loose;
    loose.m_Size = 10;
    // The base of 5 is ignored for the analysis basis, so the share is 0. The next check does use
    // it: 10 / 5 = 200 %, which also shows that shares above 100 % are not cut off.
    EXPECT_EQ(GetPercent(loose, PERDISP_ANALYZED_SIZE, 5), 0.0);
    EXPECT_EQ(GetPercent(loose, PERDISP_FOLDER_SIZE, 5), 200.0);
}

TEST(TreeQueries, DateAndPeriodTexts) {
    CItemRoot root("/d");
    CItemFolder* folder = AddFolder(root.m_RootFolder, "f");
    folder->SetTime(model::TIMEKIND_LAST_WRITE, kStamp);
    // Null and invalid dates differ in text: null gives an empty string, invalid gives "Invalid
    // DateTime".
    folder->SetTime(model::TIMEKIND_CREATION, COleDateTime::Null());
    folder->SetTime(model::TIMEKIND_LAST_ACCESS, COleDateTime(0.0, COleDateTime::invalid));
    EXPECT_EQ(S(GetLastWriteTimeText(*folder)), "2014/01/03 15:30:00");
    EXPECT_EQ(S(GetCreationTimeText(*folder)), "");
    EXPECT_EQ(S(GetLastAccessTimeText(*folder)), "Invalid DateTime");

    CItemFile* file = AddFile(folder, "a", 1);
    file->SetTime(model::TIMEKIND_LAST_WRITE, kStamp);
    file->SetTime(model::TIMEKIND_CREATION, COleDateTime(1999, 12, 31, 23, 59, 59));
    // In an OLE date the sign applies to the whole days only and the fraction still counts forward
    // from midnight. So -1.25 is one day before 1899-12-30, at 0.25 of that day, 06:00.
    file->SetTime(model::TIMEKIND_LAST_ACCESS, COleDateTime(-1.25)); // 1899-12-29 06:00
    EXPECT_EQ(S(GetLastWriteTimeText(*file)), "2014/01/03 15:30:00");
    EXPECT_EQ(S(GetCreationTimeText(*file)), "1999/12/31 23:59:59");
    EXPECT_EQ(S(GetLastAccessTimeText(*file)), "1899/12/29 06:00:00");

    // Each text is a shorter prefix of the same date. The kinds 3 and -1 name no time and must
    // give empty texts.
    const struct {
        int kind;
        const char *day, *month, *year;
    } cases[] = {
        {model::TIMEKIND_LAST_WRITE, "2014/01/03", "2014/01", "2014"},
        {model::TIMEKIND_CREATION, "1999/12/31", "1999/12", "1999"},
        {model::TIMEKIND_LAST_ACCESS, "1899/12/29", "1899/12", "1899"},
        {3, "", "", ""},
        {-1, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(S(GetDayText(*file, c.kind)), c.day);
        EXPECT_EQ(S(GetMonthText(*file, c.kind)), c.month);
        EXPECT_EQ(S(GetYearText(*file, c.kind)), c.year);
    }

    // Invalid dates share one period row; a null date gives the empty key.
    file->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(2015, 2, 29, 0, 0, 0));
    file->SetTime(model::TIMEKIND_CREATION, COleDateTime::Null());
    EXPECT_EQ(S(GetDayText(*file, model::TIMEKIND_LAST_WRITE)), "Invalid DateTime");
    EXPECT_EQ(S(GetMonthText(*file, model::TIMEKIND_LAST_WRITE)), "Invalid DateTime");
    EXPECT_EQ(S(GetYearText(*file, model::TIMEKIND_LAST_WRITE)), "Invalid DateTime");
    EXPECT_EQ(S(GetYearText(*file, model::TIMEKIND_CREATION)), "");
}

TEST(TreeQueries, AttributeLettersSortKeysAndChanges) {
    CItemRoot root("/d");
    CItemFolder* top = root.m_RootFolder;
    const int R = ITEMATTR_READONLY, H = ITEMATTR_HIDDEN, Sy = ITEMATTR_SYSTEM, A = ITEMATTR_ARCHIVE,
              L = ITEMATTR_REPARSE;
    // The key is a sum of weights: C 2, H 4, S 16, and R and A together 9. R, A and C give 11, and
    // all five give 31. The letters keep the fixed order R, H, S, A, C, which is not the order of
    // the weights.
    const struct {
        int bits;
        bool compressed;
        const char* letters;
        int sortKey;
    } cases[] = {
        {0, false, "", 0},
        {R | A, true, "RAC", 8 + 1 + 2},
        {R | H | Sy | A, true, "RHSAC", 31},
        {L, false, "", 0}, // the link bit has no letter
        {H | L, false, "H", 4},
        {Sy, false, "S", 16},
        {0, true, "C", 2},
    };
    for (const auto& c : cases) {
        // Compression is passed apart from the bits because the item keeps it outside
        // m_Attributes.
        const CItemFile* f = AddFile(top, "f", 1, {.attributes = c.bits, .compressed = c.compressed});
        EXPECT_EQ(S(GetAttributeText(*f)), c.letters) << c.bits;
        EXPECT_EQ(GetAttributeSortKey(*f), c.sortKey) << c.bits;
    }

    // "+" marks what is set now but was not before, "-" the reverse, in the letter order R, H, S,
    // A, C. R now against A before gives "+R-A".
    const struct {
        int now;
        bool nowCompressed;
        int before;
        bool beforeCompressed;
        const char* diff;
    } changes[] = {
        {R | A, false, R | A, false, "変化なし"},
        {A, true, A, false, "+C"},
        {A, false, A, true, "-C"},
        {R, false, A, false, "+R-A"},
        {R | H | Sy | A, true, 0, false, "+R+H+S+A+C"},
        {0, false, R | H | Sy | A, true, "-R-H-S-A-C"},
        {L, false, 0, false, "変化なし"}, // the link bit is not an attribute change
    };
    for (const auto& c : changes) {
        const CItemFile* now = AddFile(top, "now", 1, {.attributes = c.now, .compressed = c.nowCompressed});
        const CItemFile* before =
            AddFile(top, "before", 1, {.attributes = c.before, .compressed = c.beforeCompressed});
        // The current state comes first; swapping the arguments would flip every sign.
        EXPECT_EQ(S(GetAttributeDiffText(*now, *before)), c.diff);
    }
}

TEST(TreeQueries, ToolTipsAndSizeTexts) {
    CItemRoot root("/data");
    CItemFolder* top = root.m_RootFolder;
    top->SetTime(model::TIMEKIND_CREATION, kStamp);
    // Size and disk size differ on purpose, so a mix-up of the two shows in the text. The totals
    // for top are 1024 + 512 + 1,048,576 = 1,050,112 bytes and 4096 + 4096 + 1,048,576 = 1,056,768
    // on disk, or 1.00 MB and 1.01 MB.
    CItemFile* kb = AddFile(top, "kb", 1024, {.disk = 4096});
    kb->SetTime(model::TIMEKIND_LAST_WRITE, kStamp);
    AddFile(top, "half", 512, {.disk = 4096});
    // The file in the subfolder makes the two counts differ: 2 files directly in top, 3 in the
    // whole subtree.
    AddFile(AddFolder(top, "sub"), "mb", M, {.disk = M});

    EXPECT_EQ(S(GetToolTipText(*top, SIZEDISP_AUTO, 1)),
              "サイズ: 1.00 MB\nディスク上サイズ: 1.01 MB\nファイル数: 2\n全ファイル数: 3\n作成日時: "
              "2014/01/03 15:30:00");
    EXPECT_EQ(S(GetToolTipText(*top, SIZEDISP_BYTE, 1)),
              "サイズ: 1,050,112 Bytes\nディスク上サイズ: 1,056,768 Bytes\nファイル数: 2\n全ファイル数: 3\n"
              "作成日時: 2014/01/03 15:30:00");
    // Covers top's own files only: 1536 bytes are 1.50 KB and 8192 are 8.00 KB. There is no
    // subtree count and no date line.
    EXPECT_EQ(S(GetFilesToolTipText(*top, SIZEDISP_AUTO, 1)),
              "サイズ: 1.50 KB\nディスク上サイズ: 8.00 KB\nファイル数: 2");
    EXPECT_EQ(S(GetFilesToolTipText(*top, SIZEDISP_KB, 0)),
              "サイズ: 1.50 KB\nディスク上サイズ: 8.00 KB\nファイル数: 2");
    // A file's tooltip ends with its last write time, where a folder's ends with its creation
    // time.
    EXPECT_EQ(S(GetToolTipText(*kb, SIZEDISP_AUTO, 1)),
              "サイズ: 1.00 KB\nディスク上サイズ: 4.00 KB\n更新日時: 2014/01/03 15:30:00");
    // An empty file and a folder without a creation date.
    CItemFile* empty = AddFile(top, "empty", 0);
    empty->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime::Null());
    // A size of zero is shown as a bare "0" without a unit, even with a fixed unit chosen. The
    // null date leaves its label with nothing after it.
    EXPECT_EQ(S(GetToolTipText(*empty, SIZEDISP_MB, 1)), "サイズ: 0\nディスク上サイズ: 0\n更新日時: ");

    // 1,050,112 / 1024 = 1025.5. The last argument turns the thousands separator on or off, and
    // the text carries no unit.
    EXPECT_EQ(S(GetSizeText(*top, SIZEDISP_KB, 1)), "1,025.50");
    EXPECT_EQ(S(GetSizeText(*top, SIZEDISP_KB, 0)), "1025.50");
    EXPECT_EQ(S(GetDiskSizeText(*top, SIZEDISP_BYTE, 1)), "1,056,768");
    // 9 is not a known size display, so the text is empty.
    EXPECT_EQ(S(GetSizeText(*top, 9, 1)), "");

    // Counts group with the separator flag.
    CItemRoot many("/many");
    // 1000 is the smallest count that needs a separator. The repeated name does no harm, as
    // nothing here looks a file up by name.
    for (int i = 0; i < 1000; ++i)
        AddFile(many.m_RootFolder, "f", 1);
    EXPECT_NE(S(GetFilesToolTipText(*many.m_RootFolder, SIZEDISP_AUTO, 1)).find("ファイル数: 1,000"),
              std::string::npos);
    EXPECT_NE(S(GetToolTipText(*many.m_RootFolder, SIZEDISP_AUTO, 0)).find("全ファイル数: 1000\n"),
              std::string::npos);
}

namespace {

// closed and open are the answers FakeLookup will give; calls and name record how it was asked.
struct LookupLog {
    int calls = 0;
    QString name;
    int closed = -1, open = -1;
};
// Global because FakeLookup is a plain function that receives no context. The test resets it
// before each stage, so calls counts that stage alone.
LookupLog g_Lookup;

int FakeLookup(const QString& name, int* closed, int* open) {
    ++g_Lookup.calls;
    g_Lookup.name = name;
    *closed = g_Lookup.closed;
    *open = g_Lookup.open;
    // Success depends on the closed icon alone, so a lookup can succeed and still leave open at
    // -1.
    return g_Lookup.closed >= 0;
}

} // namespace

TEST(TreeQueries, FolderIconsAreLookedUpOnceAndFailuresRemembered) {
    CItemRoot root("/media/usb");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* sub = AddFolder(top, "DCIM");
    // The top folder asks with its path (a mount point shows as a drive); the
    // folders below it ask for the standard folder icons.
    EXPECT_EQ(S(GetIconLookupName(*top)), "/media/usb");
    EXPECT_TRUE(GetIconLookupName(*sub).isEmpty());

    // Resets the count and the name and sets the next answer to closed 5, open 6.
    g_Lookup = {0, QString(), 5, 6};
    EXPECT_EQ(GetOpenIconIndex(*top, FakeLookup), 6); // either call looks both up
    EXPECT_EQ(GetIconIndex(*top, FakeLookup), 5);
    EXPECT_EQ(g_Lookup.calls, 1);
    EXPECT_EQ(S(g_Lookup.name), "/media/usb");

    g_Lookup = {0, QString(), -1, -1};
    // The lookup reports -1, but the folder answers -2, the value that marks a failed lookup.
    EXPECT_EQ(GetIconIndex(*sub, FakeLookup), -2);
    EXPECT_EQ(GetOpenIconIndex(*sub, FakeLookup), -2);
    EXPECT_EQ(GetIconIndex(*sub, FakeLookup), -2);
    EXPECT_EQ(g_Lookup.calls, 1); // a failure is never looked up again
    // The fake was called once, so this is the name it received: the empty one that
    // GetIconLookupName gives for sub.
    EXPECT_TRUE(g_Lookup.name.isEmpty());

    // Needs a fresh folder, since sub already remembers its failure and would not ask again.
    CItemFolder* half = AddFolder(top, "half");
    g_Lookup = {0, QString(), 7, -1};
    EXPECT_EQ(GetIconIndex(*half, FakeLookup), 7);
    // The two icons are remembered separately: the missing open icon becomes -2 while the closed
    // one keeps 7, still after a single lookup.
    EXPECT_EQ(GetOpenIconIndex(*half, FakeLookup), -2);
    EXPECT_EQ(g_Lookup.calls, 1);
}
