// A workbook of the main window's export opened by a real spreadsheet
// program: LibreOffice Calc, headless, turns its first sheet into CSV text of
// what the cells show (one file a sheet), so the values, number formats and
// texts are checked as a user would see them. Skipped where LibreOffice is not
// installed.
#include "export/Excel.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include "ExportTestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString Office() {
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace

TEST(ExcelCalc, CalcShowsTheCellsAsTheFormatsSay) {
    const QString office = Office();
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    CItemRoot root("/data/R");
    CItemFolder* top = root.m_RootFolder;
    CItemFolder* a = testtree::AddFolder(
        top, "写真",
        {.times =
             model::CFolderTimes{{2014, 1, 3, 12, 34, 56}, {2013, 12, 31, 23, 59, 59}, {2014, 2, 1, 0, 0, 0}},
         .owner = "alice"});
    testtree::AddFile(a, "a.jpg", 2'500'000, {.cluster = 4096});
    testtree::AddFile(top, "=1+2", 500'000, {.cluster = 4096});
    CIniData ini(nullptr);
    ini.SetDefaults();
    ini.m_FolderFixed = 2;
    TempDir dir;
    CExcel excel(&ini);
    const std::string xlsx = dir / "一覧.xlsx";
    ASSERT_TRUE(excel.ExportFolderFile(top, platform::NameToQString(xlsx), PERDISP_FOLDER_SIZE))
        << qPrintable(excel.GetErrorText());

    QProcess calc;
    calc.setProgram(office);
    calc.setArguments(
        {QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("-env:UserInstallation=file://") + platform::NameToQString(dir / "profile"),
         QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
         QStringLiteral("--outdir"), platform::NameToQString(dir.path()), platform::NameToQString(xlsx)});
    calc.start();
    ASSERT_TRUE(calc.waitForFinished(180000)) << "LibreOffice did not finish";
    // One file a sheet, named after the workbook and the sheet.
    const std::string csv = exporttest::ReadAll(dir / "一覧-フォルダ.csv");
    ASSERT_FALSE(csv.empty()) << calc.readAllStandardError().constData();
    const QStringList lines = QString::fromUtf8(csv).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << csv;
    EXPECT_EQ(lines[0].trimmed(),
              QStringLiteral(
                  "フォルダ,%,サイズ,ディスク上サイズ,サイズ(B),ディスク上サイズ(B),サイズ(KB),"
                  "ディスク上サイズ(KB),サイズ(MB),ディスク上サイズ(MB),サイズ(GB),ディスク上サイズ(GB),"
                  "サイズ(TB),ディスク上サイズ(TB),ファイル数,全ファイル数,フォルダ数,全フォルダ数,更新日時,"
                  "所有者,作成日時,アクセス日時"));
    // 2,500,000 of 3,000,000 bytes; 611 clusters of 4 KiB on disk.
    EXPECT_EQ(lines[1].trimmed(),
              QStringLiteral("/data/R/写真,83.33%,2.38 MB,2.39 MB,\"2,500,000\",\"2,502,656\","
                             "\"2,441.41\",\"2,444.00\",2.38,2.39,0.00,0.00,0.00,0.00,1,1,0,0,"
                             "2014/01/03 12:34:56,alice,2013/12/31 23:59:59,2014/02/01 00:00:00"));
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("<Files>,16.67%,488.28 KB,492.00 KB,\"500,000\",\"503,808\","
                                                 "488.28,492.00,0.48,0.48,0.00,0.00,0.00,0.00,1,,,,,,,"));
    // The file sheet: a name that reads as a formula stays a text.
    const QStringList files =
        QString::fromUtf8(exporttest::ReadAll(dir / "一覧-ファイル.csv")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].trimmed(),
              QStringLiteral("=1+2,100.00%,488.28 KB,492.00 KB,\"500,000\",\"503,808\",488.28,"
                             "492.00,0.48,0.48,0.00,0.00,0.00,0.00,,,,,,/data/R"));
}
