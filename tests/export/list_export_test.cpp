// The text exports of the analysis windows' lists over one fixture tree,
// against golden files (tests/export/data/list_*.csv): every column of the
// default column sets, the shares against the total of the rows given, the
// quoting of names and paths, ranked folders counting their own files only,
// capacity rows with their own rounded size; and the rules every list shares
// (the header alone for no rows, the column order of the set, a tab file).
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr uint64_t KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB;

// R holds readme.txt and a "quoted" name, the folders "A,B" (a comma in its
// name), C and 空 (empty). "A,B" holds a photo and a file of size 0; C a
// compressed image of 3 GiB and a Makefile without an extension.
struct ListFixture {
    ListFixture() : root("/data/R") {
        using testtree::AddFile;
        using testtree::AddFolder;
        R = root.m_RootFolder;
        AB = AddFolder(R, "A,B",
                       {.times = model::CFolderTimes{{2014, 1, 3, 12, 34, 56},
                                                     {2013, 12, 31, 23, 59, 59},
                                                     {2014, 2, 1, 0, 0, 0}},
                        .owner = QStringLiteral("alice")});
        C = AddFolder(R, "C");
        empty = AddFolder(R, "空", {.times = testtree::AllTimes(COleDateTime(2001, 2, 3, 4, 5, 6))});
        readme = AddFile(R, "readme.txt", 1000,
                         {.disk = 4 * KiB,
                          .attributes = ITEMATTR_READONLY,
                          .times = {{2020, 5, 6, 7, 8, 9}, {2019, 1, 2, 3, 4, 5}, {2021, 10, 11, 12, 13, 14}},
                          .owner = QStringLiteral("alice")});
        quoted = AddFile(R, "a \"q\".txt", 3000, {.disk = 4 * KiB});
        photo = AddFile(AB, "photo.jpg", 2 * MiB + 1,
                        {.disk = 2 * MiB + 4 * KiB,
                         .attributes = ITEMATTR_HIDDEN,
                         .times = testtree::AllTimes(COleDateTime(2019, 1, 15, 8, 0, 0)),
                         .owner = QStringLiteral("bob")});
        zero = AddFile(AB, "zero.dat", 0);
        iso = AddFile(C, "disc.iso", 3 * GiB, {.disk = 2 * GiB, .compressed = true});
        make = AddFile(C, "Makefile", 10, {.disk = 4 * KiB});
    }

    // The file rows as a ranking would list them.
    std::vector<CItemFile*> Files() const { return {iso, photo, quoted, readme, make, zero}; }

    CItemRoot root;
    CItemFolder *R, *AB, *C, *empty;
    CItemFile *readme, *quoted, *photo, *zero, *iso, *make;
};

struct Exporter {
    Exporter() {
        ini.SetDefaults();
        ini.m_TEXTCODE = TEXTENC_UTF8N | TEXTNL_CRLF << 4;
    }
    // Runs export into a file of the temporary folder and returns what it wrote.
    std::string Run(const std::function<bool(CText&, const QString&)>& exportTo) {
        CText text(&ini);
        const QString path = platform::NameToQString(dir / "out.csv");
        EXPECT_TRUE(exportTo(text, path)) << text.GetErrorText().toStdString();
        return exporttest::ReadAll(dir / "out.csv");
    }
    CIniData ini{nullptr};
    TempDir dir;
};

std::string Golden(const std::string& name) {
    return exporttest::ReadAll(std::string(VELMORAK_SOURCE_DIR) + "/tests/export/data/" + name);
}

// The lines of a text with CR LF line ends; the fields of a CSV line without quotes.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(ListExport, EveryListAgainstItsGoldenFile) {
    ListFixture t;
    Exporter out;
    const std::vector<CItemFile*> files = t.Files();

    CItemExt iso(QStringLiteral(".ISO")), jpg(QStringLiteral(".JPG")), txt(QStringLiteral(".TXT")),
        none{QString()}, dat(QStringLiteral(".DAT"));
    for (CItemExt* e : {&iso, &jpg, &txt, &none, &dat})
        for (CItemFile* f : files)
            if (GetExtension(*f) == e->m_Ext)
                e->Add(*f);
    iso.m_TypeName = QStringLiteral("ディスク イメージ");
    jpg.m_TypeName = QStringLiteral("JPEG 画像");
    txt.m_TypeName = QStringLiteral("テキスト, ドキュメント");
    none.m_TypeName = QStringLiteral("ファイル");
    const std::vector<CItemExt*> exts{&iso, &jpg, &txt, &none, &dat};

    CItemPeriod p2019(QStringLiteral("2019/01")), p2020(QStringLiteral("2020/05")),
        invalid(QStringLiteral("Invalid DateTime"));
    p2019.Add(*t.photo);
    p2020.Add(*t.readme);
    for (CItemFile* f : {t.quoted, t.zero, t.iso, t.make})
        invalid.Add(*f);
    const std::vector<CItemPeriod*> periods{&invalid, &p2019, &p2020};

    // Rounded to 32 KiB, to 64 KiB (excluded from the estimate: still written),
    // and a file of size 0.
    CItemFileCapacity c1(t.photo, 32 * KiB), c2(t.iso, 64 * KiB), c3(t.zero, 4 * KiB), c4(t.make, 4 * KiB);
    c2.m_Included = 0;
    const std::vector<CItemFileCapacity*> capacity{&c1, &c2, &c3, &c4};

    const struct {
        const char* golden;
        std::function<bool(CText&, const QString&)> run;
    } cases[] = {
        {"list_ext.csv", [&](CText& x, const QString& p) { return x.ExportExt(exts, p, 1); }},
        {"list_period.csv", [&](CText& x, const QString& p) { return x.ExportPeriod(periods, p, 1); }},
        {"list_files.csv", [&](CText& x, const QString& p) { return x.ExportRnk(files, p, 1); }},
        {"list_files.csv", [&](CText& x, const QString& p) { return x.ExportExtFile(files, p, 1); }},
        {"list_files.csv", [&](CText& x, const QString& p) { return x.ExportPeriodFile(files, p, 1); }},
        {"list_files.csv", [&](CText& x, const QString& p) { return x.ExportDirRnkFile(files, p, 1); }},
        {"list_files.csv", [&](CText& x, const QString& p) { return x.ExportFind(files, p, 1); }},
        {"list_dirrnk.csv",
         [&](CText& x, const QString& p) {
             return x.ExportDirRnk({t.C, t.AB, t.R, t.empty}, p, 1);
         }},
        {"list_dirempty.csv",
         [&](CText& x, const QString& p) {
             return x.ExportDirEmpty({t.empty, t.AB}, p, 1);
         }},
        {"list_capacity.csv", [&](CText& x, const QString& p) { return x.ExportCapacity(capacity, p, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(out.Run(c.run), Golden(c.golden));
    }
}

TEST(ListExport, SharesAddUpOverTheRowsWritten) {
    ListFixture t;
    Exporter out;
    for (std::vector<CExportData>* set : {&out.ini.m_Option3TRnk, &out.ini.m_Option3TDirRnk})
        for (CExportData& c : *set)
            c.m_Enable = c.m_Id == 1;
    // Any part of a ranking: the shares are of the rows given, not of the folder.
    const std::vector<CItemFile*> cut{t.photo, t.readme, t.quoted};
    const std::vector<std::string> lines =
        Lines(out.Run([&](CText& x, const QString& p) { return x.ExportRnk(cut, p, 1); }));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "%");
    double sum = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].back(), '%') << lines[i];
        sum += std::stod(lines[i]);
    }
    EXPECT_NEAR(sum, 100.0, 0.02);
    // One file of non-zero size alone is the whole; size 0 never divides.
    EXPECT_EQ(out.Run([&](CText& x, const QString& p) { return x.ExportRnk({t.readme}, p, 1); }),
              "%\r\n100.00%\r\n");
    EXPECT_EQ(out.Run([&](CText& x, const QString& p) { return x.ExportRnk({t.zero}, p, 1); }),
              "%\r\n0.00%\r\n");
    // A folder without own files in a ranking of such folders only.
    EXPECT_EQ(out.Run([&](CText& x, const QString& p) { return x.ExportDirRnk({t.empty}, p, 1); }),
              "%\r\n0.00%\r\n");
}

TEST(ListExport, EmptyListsColumnOrderAndTabs) {
    ListFixture t;
    Exporter out;
    // No rows: the header line alone, for every list.
    EXPECT_EQ(
        out.Run([](CText& x, const QString& p) { return x.ExportExt({}, p, 1); }),
        "拡張子,%,サイズ,ディスク上サイズ,サイズ(B),ディスク上サイズ(B),サイズ(KB),ディスク上サイズ(KB),"
        "サイズ(MB),ディスク上サイズ(MB),サイズ(GB),ディスク上サイズ(GB),サイズ(TB),"
        "ディスク上サイズ(TB),ファイル数,種類\r\n");
    EXPECT_EQ(out.Run([](CText& x, const QString& p) { return x.ExportDirEmpty({}, p, 1); }),
              "フォルダ,更新日時,所有者,作成日時,アクセス日時\r\n");

    // The fields follow the records' order, disabled ones leave no gap.
    std::vector<CExportData>& set = out.ini.m_Option3TFind;
    set = {{17, 1, QStringLiteral("所有者")},
           {0, 1, QStringLiteral("ファイル")},
           {4, 0, QStringLiteral("サイズ(B)")},
           {14, 1, QStringLiteral("フォルダ")},
           {99, 1, QStringLiteral("なし")}};
    EXPECT_EQ(out.Run([&](CText& x, const QString& p) {
        return x.ExportFind({t.photo, t.iso}, p, 1);
    }),
              "所有者,ファイル,フォルダ,なし\r\n"
              "\"bob\",\"photo.jpg\",\"/data/R/A,B\"\r\n"
              "\"\",\"disc.iso\",\"/data/R/C\"\r\n");

    // A tab file keeps the comma of a path as it stands (the path is quoted anyway).
    EXPECT_EQ(out.Run([&](CText& x, const QString& p) { return x.ExportFind({t.photo}, p, TEXTSEP_TAB); }),
              "所有者\tファイル\tフォルダ\tなし\r\n\"bob\"\t\"photo.jpg\"\t\"/data/R/A,B\"\r\n");
}

TEST(ListExport, AFailedOpenWritesNothing) {
    ListFixture t;
    Exporter out;
    CText text(&out.ini);
    const std::string missing = out.dir / "no/such/folder/x.csv";
    EXPECT_FALSE(text.ExportRnk(t.Files(), platform::NameToQString(missing), 1));
    EXPECT_EQ(text.GetErrorText(), QStringLiteral("テキストへのエクスポートに失敗しました"));
    EXPECT_TRUE(exporttest::Names(out.dir.path()).empty());
}
