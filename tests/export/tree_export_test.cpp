// The main window's two text exports over a tree built in memory: which
// folders and files, in which order, down to how many levels, and every
// column of the default column sets.
#include "export/Text.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/CodePage.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr uint64_t MiB = 1024 * 1024;

// The example tree: R holds r.txt and the folders A and B; A holds a.txt and
// A1; A1 holds x.txt and A2; B holds b.txt. Sizes, times, owners and
// attributes are fixed so that every column has a known text.
struct ExampleTree {
    ExampleTree() : root("/data/R") {
        using testtree::AddFile;
        using testtree::AddFolder;
        // Clusters of 1 MiB, so that sizes on disk differ from sizes.
        const uint32_t cluster = uint32_t(MiB);
        R = root.m_RootFolder;
        A = AddFolder(R, "A",
                      {.times = model::CFolderTimes{
                           {2014, 1, 3, 12, 34, 56}, {2013, 12, 31, 23, 59, 59}, {2014, 2, 1, 0, 0, 0}}});
        B = AddFolder(R, "B");
        A1 = AddFolder(A, "A1");
        A2 = AddFolder(A1, "A2");
        A->SetOwner(QStringLiteral("alice"));
        AddFile(R, "r.txt", 1, {.cluster = cluster});
        a = AddFile(A, "a.txt", 3 * MiB / 2,
                    {.cluster = cluster, .attributes = ITEMATTR_READONLY | ITEMATTR_HIDDEN, .owner = "bob"});
        a->SetTimes({{2020, 5, 6, 7, 8, 9}, {2019, 1, 2, 3, 4, 5}, {2021, 10, 11, 12, 13, 14}});
        AddFile(A1, "x.txt", MiB / 2, {.cluster = cluster});
        AddFile(B, "b.txt", 2, {.cluster = cluster});
    }

    CItemRoot root;
    CItemFolder *R, *A, *B, *A1, *A2;
    CItemFile* a;
};

// Only the name column (id 0) of a set.
void OnlyNames(std::vector<CExportData>& set) {
    for (CExportData& c : set)
        c.m_Enable = c.m_Id == 0;
}

struct Exporter {
    Exporter() {
        ini.SetDefaults();
        ini.m_TEXTCODE = TEXTENC_UTF8N | TEXTNL_LF << 4;
    }
    std::string Folders(const CItemFolder* start, int levels) {
        CText text(&ini);
        EXPECT_TRUE(text.ExportFolderTree(start, platform::NameToQString(dir / "f.csv"), 0, levels));
        return exporttest::ReadAll(dir / "f.csv");
    }
    std::string Files(const CItemFolder* start, int levels) {
        CText text(&ini);
        EXPECT_TRUE(text.ExportFileTree(start, platform::NameToQString(dir / "g.csv"), 0, levels));
        return exporttest::ReadAll(dir / "g.csv");
    }
    CIniData ini{nullptr};
    TempDir dir;
};

} // namespace

TEST(TreeExport, FoldersAndFilesByLevels) {
    ExampleTree tree;
    Exporter out;
    OnlyNames(out.ini.m_Option3TFolder);
    OnlyNames(out.ini.m_Option3TFile);
    const std::string A = "\"/data/R/A\"\n", B = "\"/data/R/B\"\n", A1 = "\"/data/R/A/A1\"\n",
                      A2 = "\"/data/R/A/A1/A2\"\n";
    const std::string r = "\"r.txt\"\n", a = "\"a.txt\"\n", x = "\"x.txt\"\n", b = "\"b.txt\"\n";
    const struct {
        int levels;
        std::string folders, files;
    } cases[] = {
        {0, A + B + A1 + A2, r + a + x + b},  {1, A + B, r},
        {2, A + B + A1, r + a + b},           {3, A + B + A1 + A2, r + a + x + b},
        {50, A + B + A1 + A2, r + a + x + b}, // deeper than the tree: as 0
        {-1, A + B + A1 + A2, r + a + x + b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_EQ(out.Folders(tree.R, c.levels), "フォルダ\n" + c.folders);
        EXPECT_EQ(out.Files(tree.R, c.levels), "ファイル\n" + c.files);
    }
    // Below another start folder; a folder without subfolders gives the header alone.
    EXPECT_EQ(out.Folders(tree.A, 0), "フォルダ\n" + A1 + A2);
    EXPECT_EQ(out.Folders(tree.A2, 0), "フォルダ\n");
    EXPECT_EQ(out.Folders(tree.B, 1), "フォルダ\n");
    EXPECT_EQ(out.Files(tree.A, 1), "ファイル\n" + a);
}

TEST(TreeExport, EveryColumnOfTheDefaultSets) {
    ExampleTree tree;
    Exporter out;
    const std::string folders = out.Folders(tree.R, 1);
    EXPECT_EQ(
        folders,
        "フォルダ,サイズ,ディスク上サイズ,サイズ(B),ディスク上サイズ(B),サイズ(KB),ディスク上サイズ(KB),"
        "サイズ(MB),ディスク上サイズ(MB),サイズ(GB),ディスク上サイズ(GB),サイズ(TB),ディスク上サイズ(TB),"
        "ファイル数,全ファイル数,フォルダ数,全フォルダ数,更新日時,所有者,作成日時,アクセス日時\n"
        // A: 1.5 MiB + 0.5 MiB in 2 + 1 clusters; 1 file here, 2 below; 1 folder here, 2 below.
        "\"/data/R/A\",2.00 MB,3.00 MB,2097152,3145728,2048.00,3072.00,2.00,3.00,0.00,0.00,0.00,0.00,"
        "1,2,1,2,2014/01/03 12:34:56,\"alice\",2013/12/31 23:59:59,2014/02/01 00:00:00\n"
        // B: 2 bytes in one cluster, times the zero date, no owner.
        "\"/data/R/B\",2 Bytes,1.00 MB,2,1048576,0.00,1024.00,0.00,1.00,0.00,0.00,0.00,0.00,"
        "1,1,0,0,1899/12/30 00:00:00,\"\",1899/12/30 00:00:00,1899/12/30 00:00:00\n");

    const std::string files = out.Files(tree.A, 1);
    EXPECT_EQ(
        files,
        "ファイル,サイズ,ディスク上サイズ,サイズ(B),ディスク上サイズ(B),サイズ(KB),ディスク上サイズ(KB),"
        "サイズ(MB),ディスク上サイズ(MB),サイズ(GB),ディスク上サイズ(GB),サイズ(TB),ディスク上サイズ(TB),"
        "更新日時,属性,所有者,作成日時,アクセス日時,フォルダ\n"
        "\"a.txt\",1.50 MB,2.00 MB,1572864,2097152,1536.00,2048.00,1.50,2.00,0.00,0.00,0.00,0.00,"
        "2020/05/06 07:08:09,RH,\"bob\",2019/01/02 03:04:05,2021/10/11 12:13:14,\"/data/R/A\"\n");
}

TEST(TreeExport, AnEmptyLastColumnEndsTheLine) {
    ExampleTree tree;
    Exporter out;
    // Name and attributes only: a file without attributes ends after its name.
    for (CExportData& c : out.ini.m_Option3TFile)
        c.m_Enable = c.m_Id == 0 || c.m_Id == 14;
    EXPECT_EQ(out.Files(tree.A, 0), "ファイル,属性\n\"a.txt\",RH\n\"x.txt\"\n");
    // So in every encoding, also for a null date (x.txt has none).
    for (CExportData& c : out.ini.m_Option3TFile)
        c.m_Enable = c.m_Id == 0 || c.m_Id == 13;
    const struct {
        int code;
        platform::CodePage cp;
    } encodings[] = {{TEXTENC_UTF8N, platform::CodePage::Utf8},
                     {TEXTENC_UTF16LE, platform::CodePage::Utf16Le},
                     {TEXTENC_UTF16BE, platform::CodePage::Utf16Be},
                     {TEXTENC_SJIS, platform::CodePage::Cp932},
                     {TEXTENC_EUC, platform::CodePage::EucJp}};
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.code);
        out.ini.m_TEXTCODE = e.code | TEXTNL_LF << 4;
        const std::string file = out.Files(tree.A1, 0);
        const std::string last = platform::EncodeText(QStringLiteral("\"x.txt\"\n"), e.cp).toStdString();
        EXPECT_EQ(exporttest::HexOf(file.substr(file.size() - std::min(file.size(), last.size()))),
                  exporttest::HexOf(last));
    }
}

TEST(TreeExport, AnExportWithoutSettingsOrStartFails) {
    TempDir dir;
    ExampleTree tree;
    CText noSettings(nullptr);
    EXPECT_FALSE(noSettings.ExportFolderTree(tree.R, platform::NameToQString(dir / "x.csv"), 0, 0));
    CIniData ini(nullptr);
    ini.SetDefaults();
    CText noStart(&ini);
    EXPECT_TRUE(noStart.ExportFileTree(nullptr, platform::NameToQString(dir / "y.csv"), 2, 0));
    const std::string file = exporttest::ReadAll(dir / "y.csv");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1) << "the header alone";
}
