// The unattended run, serial and parallel over the same table: what it scans
// with which switches, the result file and the two CSV files it writes, where
// they go, and the outcome it reports when the target, the save or the export
// fails.
#include "ScanTestSupport.h"
#include "support/TempDir.h"

#include "export/ExportTestSupport.h"

#include "export/Text.h"
#include "model/IniData.h"
#include "scan/BackgroundAnalysis.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <unistd.h>

using namespace scantest;
using namespace exporttest;

namespace {

using RunFn = CBackgroundOutcome (*)(const CBackgroundRequest&);
const struct Variant {
    const char* name;
    RunFn run;
} kVariants[] = {{"serial", RunBackgroundAnalysis}, {"parallel", RunBackgroundAnalysisParallel}};

QString Q(const std::string& s) {
    return platform::NameToQString(s);
}

bool IsStamp(const QString& s) {
    if (s.size() != 14)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// data/ holds f0 (10 bytes), a/f1 (100), a/b/f2 (1000), skip/f3 (7) and the
// empty folders e/ and e/e2/; out/ and saved/ receive what the run writes.
// The settings (UTF-8 without a mark, LF) are the process's while it lives.
struct Fixture {
    Fixture() {
        t.write("data/f0", std::string(10, 'x'));
        t.write("data/a/f1", std::string(100, 'x'));
        t.write("data/a/b/f2", std::string(1000, 'x'));
        t.write("data/skip/f3", std::string(7, 'x'));
        t.mkdir("data/e/e2");
        t.mkdir("out");
        ini.SetDefaults();
        ini.m_TEXTCODE = TEXTENC_UTF8N | TEXTNL_LF << 4;
        ini.m_SavePath = Q(t / "history");
        SetIniData(&ini);
    }
    ~Fixture() { SetIniData(nullptr); }

    CBackgroundRequest Request() const {
        CBackgroundRequest r;
        r.m_Target = Q(t / "data");
        r.m_Save = true;
        r.m_Export = true;
        r.m_ExportFolder = Q(t / "out");
        return r;
    }

    TempDir t;
    CIniData ini{nullptr};
};

} // namespace

// Scan, save into the history folder, export; then the result file loaded
// back exports exactly the two files the run wrote.
TEST(BackgroundAnalysis, ScansSavesAndExports) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Fixture f;
        CBackgroundRequest request = f.Request();
        request.m_Comment = QStringLiteral("夜間の解析");
        const CBackgroundOutcome o = v.run(request);
        EXPECT_TRUE(o.Succeeded()) << o.ReportLine().toStdString();
        EXPECT_EQ(o.ExitStatus(), 0);
        EXPECT_TRUE(o.ReportLine().isEmpty());
        EXPECT_EQ(o.m_Files, 4u);
        EXPECT_EQ(o.m_Folders, 5);
        EXPECT_EQ(o.m_Size, 1117u);
        ASSERT_TRUE(IsStamp(o.m_SavedName)) << o.m_SavedName.toStdString();

        const std::string base = o.m_SavedName.toStdString();
        EXPECT_EQ(Names(f.t / "history"), std::vector<std::string>{base + ".dat"});
        EXPECT_EQ(Names(f.t / "out"), (std::vector<std::string>{base + "_file.csv", base + "_folder.csv"}));
        EXPECT_EQ(o.m_FolderCsv, Q(f.t / "out/" + base + "_folder.csv"));

        std::unique_ptr<CItemRoot> loaded(CItemRoot::Load(Q(f.t / "history/" + base + ".dat")));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->m_RootFolder->GetFullPath(), Q(f.t / "data"));
        EXPECT_GT(loaded->m_DiskTotal, 0u);
        ExpectConsistentTotals(loaded->m_RootFolder);
        CText text(&f.ini);
        ASSERT_TRUE(text.ExportFolderTree(loaded->m_RootFolder, Q(f.t / "folders.csv"), 0, 0));
        ASSERT_TRUE(text.ExportFileTree(loaded->m_RootFolder, Q(f.t / "files.csv"), 0, 0));
        const std::string folders = ReadAll(f.t / "out/" + base + "_folder.csv");
        EXPECT_EQ(folders, ReadAll(f.t / "folders.csv"));
        EXPECT_EQ(ReadAll(f.t / "out/" + base + "_file.csv"), ReadAll(f.t / "files.csv"));
        EXPECT_EQ(std::count(folders.begin(), folders.end(), '\n'), 6); // the header and 5 folders
    }
}

// Which switches reach the walk: exclusions from the list or the settings,
// the level limit with the summary, empty-folder removal, and none of the
// settings' own scan options.
TEST(BackgroundAnalysis, OptionsComeFromTheSwitches) {
    struct Case {
        const char* name;
        std::function<void(CBackgroundRequest&, CIniData&, const TempDir&)> set;
        uint32_t files;
        int32_t folders;
        std::vector<std::string> top;
    };
    const Case cases[] = {
        {"no switches: nothing excluded, whatever the settings hold",
         [](CBackgroundRequest&, CIniData& ini, const TempDir& t) {
             ini.m_ExcludeFolder = {Q("1" + t / "data/skip")};
             ini.m_NoEmptyFolder = 1;
             ini.m_AnalyCount = 1;
         },
         4,
         5,
         {"a", "e", "skip"}},
        {"-X with a list",
         [](CBackgroundRequest& r, CIniData&, const TempDir& t) {
             r.m_Exclude = true;
             r.m_ExcludeFromSettings = false;
             r.m_ExcludeList = {Q("1" + t / "data/skip"), Q("1/elsewhere")};
         },
         3,
         4,
         {"a", "e"}},
        {"-X without a list takes the settings' folders",
         [](CBackgroundRequest& r, CIniData& ini, const TempDir& t) {
             r.m_Exclude = true;
             ini.m_ExcludeFolder = {Q("1" + t / "data/a")};
         },
         2,
         3,
         {"e", "skip"}},
        {"-F drops folders without files",
         [](CBackgroundRequest& r, CIniData&, const TempDir&) { r.m_NoEmptyFolder = true; },
         4,
         3,
         {"a", "skip"}},
        {"-A 1:1 totals below the limit",
         [](CBackgroundRequest& r, CIniData&, const TempDir&) {
             r.m_AnalyCount = 1;
             r.m_AnalySum = 1;
         },
         4,
         5,
         {"a", "e", "skip"}},
    };
    for (const Variant& v : kVariants) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ": " + c.name);
            Fixture f;
            CBackgroundRequest request = f.Request();
            c.set(request, f.ini, f.t);
            const CBackgroundOutcome o = v.run(request);
            EXPECT_EQ(o.ExitStatus(), 0);
            EXPECT_EQ(o.m_Files, c.files);
            EXPECT_EQ(o.m_Folders, c.folders);
            std::unique_ptr<CItemRoot> loaded(
                CItemRoot::Load(Q(f.t / "history/" + o.m_SavedName.toStdString() + ".dat")));
            ASSERT_TRUE(loaded);
            EXPECT_EQ(FolderNames(loaded->m_RootFolder), c.top);
        }
    }
}

// Where the files go: -V instead of the history folder, an export folder
// with or without a final "/", a relative target, trailing slashes.
TEST(BackgroundAnalysis, PlacesAndNames) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Fixture f;
        CBackgroundRequest request = f.Request();
        request.m_SaveToFolder = true;
        request.m_SaveFolder = Q(f.t / "saved");
        request.m_ExportFolder = Q(f.t / "out/");
        request.m_Target = Q(f.t / "data//");
        const CBackgroundOutcome o = v.run(request);
        ASSERT_EQ(o.ExitStatus(), 0) << o.ReportLine().toStdString();
        EXPECT_EQ(o.m_Path, Q(f.t / "data"));
        const std::string base = o.m_SavedName.toStdString();
        EXPECT_EQ(Names(f.t / "saved"), std::vector<std::string>{base + ".dat"});
        EXPECT_TRUE(Names(f.t / "history").empty());
        EXPECT_EQ(o.m_FileCsv, Q(f.t / "out/" + base + "_file.csv")) << "no doubled slash";

        // Export alone: named by the time of the export.
        const QString cwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Q(f.t.path())));
        CBackgroundRequest exportOnly = f.Request();
        exportOnly.m_Save = false;
        exportOnly.m_Target = QStringLiteral("data/a");
        const CBackgroundOutcome e = v.run(exportOnly);
        QDir::setCurrent(cwd);
        EXPECT_EQ(e.ExitStatus(), 0);
        EXPECT_EQ(e.m_Path, Q(f.t / "data/a")) << "a relative target is made absolute";
        EXPECT_TRUE(e.m_SavedName.isEmpty());
        const QString stamp = QFileInfo(e.m_FolderCsv).fileName().chopped(11); // "_folder.csv"
        EXPECT_TRUE(IsStamp(stamp)) << e.m_FolderCsv.toStdString();
        EXPECT_EQ(e.m_FileCsv, QFileInfo(e.m_FolderCsv).path() + u'/' + stamp + QStringLiteral("_file.csv"));
        EXPECT_TRUE(QFileInfo::exists(e.m_FolderCsv) && QFileInfo::exists(e.m_FileCsv));
    }
}

// What fails is reported, and what can still be done is done.
TEST(BackgroundAnalysis, Failures) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        {
            Fixture f;
            CBackgroundRequest request = f.Request();
            request.m_Target = Q(f.t / "missing");
            const CBackgroundOutcome o = v.run(request);
            EXPECT_FALSE(o.m_Listed);
            EXPECT_EQ(o.ExitStatus(), 1);
            EXPECT_EQ(o.ReportLine(), Q(f.t / "missing") + QStringLiteral(" が見つかりません。"));
            EXPECT_TRUE(Names(f.t / "out").empty());
            EXPECT_TRUE(Names(f.t / "history").empty());

            request.m_Target = Q(f.t / "data/f0"); // a file is no folder to scan
            EXPECT_EQ(v.run(request).ExitStatus(), 1);
            request.m_Target.clear(); // -X alone
            EXPECT_EQ(v.run(request).ExitStatus(), 1);
        }
        {
            // The save fails: the export still runs, named by the time.
            Fixture f;
            CBackgroundRequest request = f.Request();
            request.m_SaveToFolder = true;
            request.m_SaveFolder = Q(f.t / "no/such/folder");
            const CBackgroundOutcome o = v.run(request);
            EXPECT_EQ(o.ExitStatus(), 1);
            EXPECT_TRUE(o.m_SavedName.isEmpty());
            EXPECT_TRUE(o.m_FolderCsvWritten && o.m_FileCsvWritten);
            EXPECT_EQ(Names(f.t / "out").size(), 2u);
            EXPECT_EQ(o.ReportLine(),
                      QStringLiteral("保存に失敗しました。 (") + Q(f.t / "no/such/folder") + u')');
        }
        {
            // The export folder is missing: both files are tried and reported.
            Fixture f;
            CBackgroundRequest request = f.Request();
            request.m_ExportFolder = Q(f.t / "gone");
            const CBackgroundOutcome o = v.run(request);
            EXPECT_EQ(o.ExitStatus(), 1);
            EXPECT_FALSE(o.m_SavedName.isEmpty()) << "the save is kept";
            EXPECT_FALSE(o.m_FolderCsvWritten || o.m_FileCsvWritten);
            const QString line = o.ReportLine();
            EXPECT_TRUE(line.contains(o.m_FolderCsv) && line.contains(o.m_FileCsv)) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral("テキストへのエクスポートに失敗しました")));
        }
    }
}
