// The unattended run's pair of CSV files: never over another run's files, two
// files of one stamp, and nothing reported as written that is not there;
// also with two real runs exporting into one folder at once.
#include "ExportTestSupport.h"

#include "export/Text.h"
#include "model/AtomicFile.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "scan/BackgroundAnalysis.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace exporttest;

namespace {

QString Q(const std::string& s) {
    return platform::NameToQString(s);
}

struct Settings {
    Settings() {
        ini.SetDefaults();
        ini.m_TEXTCODE = TEXTENC_UTF8N | TEXTNL_LF << 4;
    }
    CIniData ini{nullptr};
};

} // namespace

// Two runs whose base is the same second write four files under two stamps;
// a file that some other run left under the next stamp's names moves the
// pair on, and stays as it was.
TEST(CsvPair, NeverReplacesAndKeepsItsStampTogether) {
    TempDir t;
    t.mkdir("out");
    Settings s;
    std::unique_ptr<CItemRoot> tree(fixtures::MakeTree(2, 1, 2));
    const QString base = QStringLiteral("20140103123456");
    const CTreeCsvFiles first = ExportTreeCsvFiles(&s.ini, tree->m_RootFolder, Q(t / "out"), base);
    const CTreeCsvFiles second = ExportTreeCsvFiles(&s.ini, tree->m_RootFolder, Q(t / "out/"), base);
    ASSERT_TRUE(first.m_FolderWritten && first.m_FileWritten);
    ASSERT_TRUE(second.m_FolderWritten && second.m_FileWritten);
    EXPECT_EQ(first.m_FolderCsv, Q(t / "out/20140103123456_folder.csv"));
    EXPECT_EQ(first.m_FileCsv, Q(t / "out/20140103123456_file.csv"));
    EXPECT_EQ(second.m_FolderCsv, Q(t / "out/20140103123457_folder.csv")) << "no doubled slash either";
    EXPECT_EQ(second.m_FileCsv, Q(t / "out/20140103123457_file.csv"));

    t.write("out/20140103123458_file.csv", "someone else's");
    const CTreeCsvFiles third = ExportTreeCsvFiles(&s.ini, tree->m_RootFolder, Q(t / "out"), base);
    EXPECT_EQ(third.m_FileCsv, Q(t / "out/20140103123459_file.csv"));
    EXPECT_EQ(ReadAll(t / "out/20140103123458_file.csv"), "someone else's");
    EXPECT_EQ(Names(t / "out", true),
              (std::vector<std::string>{"20140103123456_file.csv", "20140103123456_folder.csv",
                                        "20140103123457_file.csv", "20140103123457_folder.csv",
                                        "20140103123458_file.csv", "20140103123459_file.csv",
                                        "20140103123459_folder.csv"}));
    // Each file is the export it names.
    CText text(&s.ini);
    ASSERT_TRUE(text.ExportFolderTree(tree->m_RootFolder, Q(t / "folders.csv"), 0, 0));
    ASSERT_TRUE(text.ExportFileTree(tree->m_RootFolder, Q(t / "files.csv"), 0, 0));
    for (const CTreeCsvFiles* pair : {&first, &second, &third}) {
        EXPECT_EQ(ReadAll(pair->m_FolderCsv.toStdString()), ReadAll(t / "folders.csv"));
        EXPECT_EQ(ReadAll(pair->m_FileCsv.toStdString()), ReadAll(t / "files.csv"));
    }

    // A folder that is not there: both fail with the reason, nothing is named.
    const CTreeCsvFiles gone = ExportTreeCsvFiles(&s.ini, tree->m_RootFolder, Q(t / "gone"), base);
    EXPECT_FALSE(gone.m_FolderWritten || gone.m_FileWritten);
    EXPECT_EQ(gone.m_FolderCsv, Q(t / "gone/20140103123456_folder.csv"));
    EXPECT_FALSE(gone.m_FolderError.isEmpty() || gone.m_FileError.isEmpty());
}

// Two unattended runs exporting into one folder at the same moment: both
// succeed and all four files are there, in two pairs.
TEST(CsvPair, TwoUnattendedRunsAtOnce) {
    TempDir t;
    t.write("data/a/f1", std::string(100, 'x'));
    t.write("data/f0", std::string(10, 'x'));
    t.mkdir("out");
    Settings s;
    SetIniData(&s.ini);
    CBackgroundRequest request;
    request.m_Target = Q(t / "data");
    request.m_Export = true;
    request.m_ExportFolder = Q(t / "out");
    std::vector<CBackgroundOutcome> outcomes(2);
    {
        std::vector<std::jthread> runs;
        for (CBackgroundOutcome& o : outcomes)
            runs.emplace_back([&o, &request] { o = RunBackgroundAnalysis(request); });
    }
    SetIniData(nullptr);
    for (const CBackgroundOutcome& o : outcomes) {
        EXPECT_EQ(o.ExitStatus(), 0) << o.ReportLine().toStdString();
        EXPECT_TRUE(QFileInfo::exists(o.m_FolderCsv) && QFileInfo::exists(o.m_FileCsv));
        EXPECT_EQ(QFileInfo(o.m_FolderCsv).fileName().chopped(11),
                  QFileInfo(o.m_FileCsv).fileName().chopped(9));
    }
    EXPECT_NE(outcomes[0].m_FolderCsv, outcomes[1].m_FolderCsv);
    EXPECT_EQ(Names(t / "out", true).size(), 4u);
}
