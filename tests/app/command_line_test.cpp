// The command line, as one table: every argument list with the flags, values
// and target it leaves, and whether it asks for the unattended run.
#include "app/CommandLineInfoEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The letters of the flags that are set, in the order S C E R A P L O F D V X.
std::string Flags(const CCommandLineInfoEx& c) {
    std::string s;
    const std::pair<char, bool> flags[] = {
        {'S', c.m_Save},          {'C', c.m_HasComment}, {'E', c.m_Export},       {'R', c.m_ReportMissing},
        {'A', c.m_Analy},         {'P', c.m_Parallel},   {'L', c.m_NoJunkPoint},  {'O', c.m_Owner},
        {'F', c.m_NoEmptyFolder}, {'D', c.m_Log},        {'V', c.m_SaveToFolder}, {'X', c.m_Exclude},
    };
    for (const auto& [letter, on] : flags)
        if (on)
            s += letter;
    return s;
}

std::string S(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST(CommandLine, Table) {
    const struct Case {
        std::vector<std::string> args; // after the program name
        std::string flags;
        std::string target;
        bool unattended = false;
        std::string exportFolder = "";
        std::string comment = ""; // GetComment
        std::vector<std::string> exclude = {};
        bool excludeFromSettings = true;
        int count = 0, sum = 0;
        std::string saveFolder = "";
        std::string lastSwitch = "";
    } cases[] = {
        // clang-format off
        {{}, "", ""},
        {{"/home/user"}, "", "/home/user"}, // a path, not a switch
        {{"/"}, "", "/"},
        {{"/data", "/S", "/E", "/out", "/C", "a comment"}, "SCE", "/data", true, "/out", "a comment", {}, true, 0, 0, "", "C"},
        {{"/data", "-S", "-e", "/out"}, "SE", "/data", true, "/out", "", {}, true, 0, 0, "", "e"},
        // A path after a switch is that switch's value: no target, so /S goes too.
        {{"/S", "/data"}, "", "", false, "", "", {}, true, 0, 0, "", "S"},
        {{"/data", "/X"}, "X", "/data", true, "", "", {}, true, 0, 0, "", "X"},
        {{"/data", "/X", "/a;/b"}, "X", "/data", true, "", "", {"1/a", "1/b"}, false, 0, 0, "", "X"},
        {{"/data", "/X", "/a;"}, "X", "/data", true, "", "", {"1/a", "1"}, false, 0, 0, "", "X"},
        // "/a" alone would be a switch: one character after the "/".
        {{"/data", "/X", "/src", "/b;/c"}, "X", "/data", true, "", "", {"1/src", "1/b", "1/c"}, false, 0, 0, "", "X"},
        {{"/data", "/X", "/a"}, "AX", "/data", true, "", "", {}, true, 0, 0, "", "a"},
        {{"/data", "/E"}, "", "/data", false, "", "", {}, true, 0, 0, "", "E"}, // no value: no /E
        {{"/data", "/E", "/one", "/two"}, "E", "/data", true, "/two", "", {}, true, 0, 0, "", "E"},
        {{"/data", "/A", "2"}, "A", "/data", false, "", "", {}, true, 2, 0, "", "A"},
        {{"/data", "/A", "2:1:7"}, "A", "/data", false, "", "", {}, true, 2, 1, "", "A"},
        {{"/data", "/A", " 12abc:x"}, "A", "/data", false, "", "", {}, true, 12, 0, "", "A"},
        {{"/data", "/A", "99999999999"}, "A", "/data", false, "", "", {}, true, 2147483647, 0, "", "A"},
        {{"/data", "/a", "2:1", "/o"}, "AO", "/data", false, "", "", {}, true, 2, 1, "", "o"},
        // "-1" is a switch on Linux, so a negative value cannot be given.
        {{"/data", "/A", "-1"}, "A", "/data", false, "", "", {}, true, 0, 0, "", "1"},
        {{"/data", "/P", "/L", "/O", "/F", "/D", "/R"}, "RPLOFD", "/data", false, "", "", {}, true, 0, 0, "", "R"},
        {{"/data", "/V", "/saved", "/S"}, "SV", "/data", true, "", "", {}, true, 0, 0, "/saved", "S"},
        {{"/data", "/V", "/S"}, "S", "/data", true, "", "", {}, true, 0, 0, "", "S"}, // /V without value
        // Without a target only /A, /D and /X (with their values) stay.
        {{"/X", "/D", "/S", "/P", "/A", "3", "/C", "text", "/V", "/vv"}, "ADX", "", true, "", "", {}, true, 3, 0, "/vv", "V"},
        {{"/X"}, "X", "", true, "", "", {}, true, 0, 0, "", "X"},
        {{"/E", "/out"}, "", "", false, "", "", {}, true, 0, 0, "", "E"},
        // Switches are one letter: longer ones match nothing but still take values.
        {{"/data", "-Save", "/S"}, "S", "/data", true, "", "", {}, true, 0, 0, "", "S"},
        {{"/data", "-Efolder", "/xx"}, "", "/data", false, "", "", {}, true, 0, 0, "", "Efolder"},
        {{"/data", "--", "/S"}, "S", "/data", true, "", "", {}, true, 0, 0, "", "S"},
        {{"/data", "/Save"}, "", "/Save"}, // "/Save" is a path: it replaces the target
        // Linux hands a quoted path over whole: a final double quote is part of the name.
        {{"/data\""}, "", "/data\""},
        {{"/mnt/a b/", "-S"}, "S", "/mnt/a b/", true, "", "", {}, true, 0, 0, "", "S"},
        // clang-format on
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args)
            trace += "[" + a + "] ";
        SCOPED_TRACE(trace);
        QStringList args{QStringLiteral("velmorak")};
        for (const std::string& a : c.args)
            args << QString::fromStdString(a);
        CCommandLineInfoEx info;
        info.Parse(args);
        EXPECT_EQ(Flags(info), c.flags);
        EXPECT_EQ(S(info.GetTargetPath()), c.target);
        EXPECT_EQ(info.AsksUnattendedRun(), c.unattended);
        EXPECT_EQ(S(info.GetExportFolder()), c.exportFolder);
        EXPECT_EQ(S(info.GetComment()), c.comment);
        std::vector<std::string> exclude;
        for (const QString& e : info.m_ExcludeList)
            exclude.push_back(S(e));
        EXPECT_EQ(exclude, c.exclude);
        EXPECT_EQ(info.m_ExcludeFromSettings, c.excludeFromSettings);
        EXPECT_EQ(info.m_AnalyCount, c.count);
        EXPECT_EQ(info.m_AnalySum, c.sum);
        EXPECT_EQ(S(info.GetSaveFolder()), c.saveFolder);
        EXPECT_EQ(S(info.m_Switch), c.lastSwitch);
    }
}

// The comment text stays while /C without a target is cleared; the request
// of the unattended run carries exactly what the run reads.
TEST(CommandLine, RequestOfTheUnattendedRun) {
    CCommandLineInfoEx info;
    info.Parse(QStringList{"velmorak", "/data/x", "/S", "/C", "note", "/E", "/out", "/A", "3:1", "/L", "/F",
                           "/O", "/V", "/keep", "/X", "/a;/b"});
    const CBackgroundRequest r = info.GetBackgroundRequest();
    EXPECT_EQ(r.m_Target, QStringLiteral("/data/x"));
    EXPECT_TRUE(r.m_Save);
    EXPECT_EQ(r.m_Comment, QStringLiteral("note"));
    EXPECT_TRUE(r.m_SaveToFolder);
    EXPECT_EQ(r.m_SaveFolder, QStringLiteral("/keep"));
    EXPECT_TRUE(r.m_Export);
    EXPECT_EQ(r.m_ExportFolder, QStringLiteral("/out"));
    EXPECT_EQ(r.m_AnalyCount, 3);
    EXPECT_EQ(r.m_AnalySum, 1);
    EXPECT_TRUE(r.m_NoJunkPoint);
    EXPECT_TRUE(r.m_NoEmptyFolder);
    EXPECT_TRUE(r.m_Owner);
    EXPECT_TRUE(r.m_Exclude);
    EXPECT_FALSE(r.m_ExcludeFromSettings);
    EXPECT_EQ(r.m_ExcludeList, (QStringList{"1/a", "1/b"}));

    CCommandLineInfoEx noTarget;
    noTarget.Parse(QStringList{"velmorak", "/C", "kept text", "/X"});
    EXPECT_EQ(noTarget.m_CommentText, QStringLiteral("kept text"));
    EXPECT_FALSE(noTarget.m_HasComment);
    EXPECT_TRUE(noTarget.GetComment().isEmpty());
}

// argv bytes that are not UTF-8 survive into the target.
TEST(CommandLine, TargetBytesThatAreNotUtf8) {
    const char* argv[] = {"velmorak", "/data/b\xFF", "-S"};
    CCommandLineInfoEx info;
    info.Parse(3, argv);
    EXPECT_EQ(info.GetTargetPath().size(), 8);
    EXPECT_EQ(info.GetTargetPath().at(7).unicode(), 0xDCFF);
    EXPECT_TRUE(info.m_Save);
}

// What --help prints names every switch the parser knows, each on a line of
// its own, and the two long options.
TEST(CommandLine, UsageNamesEverySwitchOnce) {
    const QString usage = CCommandLineInfoEx::UsageText();
    ASSERT_TRUE(usage.endsWith(u'\n'));
    const QStringList lines = usage.split(u'\n');
    for (const char* option : {"-S", "-E", "-R", "-C", "-A", "-P", "-L", "-O", "-F", "-D", "-V", "-X",
                               "-h, --help", "--version"}) {
        SCOPED_TRACE(option);
        int found = 0;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("  ") + QLatin1String(option) + u' ')) {
                ++found;
                EXPECT_GT(line.size(), 24) << "and says what it does";
            }
        }
        EXPECT_EQ(found, 1);
        CCommandLineInfoEx info;
        if (option[1] != '-' && option[1] != 'h') {
            // The letter is one the parser sets a flag for.
            info.Parse(QStringList{QStringLiteral("velmorak"), QStringLiteral("/data"), QLatin1String(option),
                                   QStringLiteral("value")});
            EXPECT_EQ(info.m_Switch, QLatin1String(option + 1));
        }
    }
}
