// The command lines of the wizard, as one table: what the pages hold, the
// text built from it, and what the program reads back from that text after
// a POSIX shell (/bin/sh) has split it into arguments, so that no comment or
// path can add a switch, end its word early or run anything.
#include "app/CommandLineInfoEx.h"
#include "app/CommandLineWizardText.h"
#include "platform/NameBytes.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <vector>

namespace {

// What the wizard's pages hold, with defaults for an unattended run on /data with nothing else
// chosen. Each case sets only what differs, so a changed default changes the expected line of many
// cases.
struct Choices {
    QString program = QStringLiteral("/usr/bin/velmorak");
    QString target = QStringLiteral("/data");
    bool background = true;
    bool save = false, withComment = false, toFolder = false, exportOn = false;
    QString comment, saveFolder, exportFolder;
    bool exclude = false, listedHere = false;
    QStringList folders;
    int levels = 0;
    bool summary = false, parallel = false, links = false, owner = false, noEmpty = false;
};

// The parts are always built, even for a normal run; JoinCommandLine gets the background flag and
// settles which of them reach the line.
QString Build(const Choices& c) {
    return JoinCommandLine(
        c.program, TargetCommandLinePart(c.target), c.background,
        OutputCommandLinePart(c.save, c.withComment, c.comment, c.toFolder, c.saveFolder, c.exportOn,
                              c.exportFolder),
        OptionCommandLinePart(c.levels, c.summary, c.parallel, c.links, c.owner, c.noEmpty),
        ExclusionCommandLinePart(c.exclude, c.listedHere, c.folders));
}

// The arguments a shell makes of line, as bytes: the program's argv.
std::vector<std::string> ShellSplit(const QString& line) {
    // "set --" makes the words of the line the shell's positional parameters, and printf writes
    // each with a NUL behind it. No argument can contain a NUL, so blanks, quotes and line breaks
    // inside a word cannot be taken for its end.
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("set -- %1; printf '%s\\0' \"$@\"").arg(line)});
    // A line the shell cannot parse, such as one with an open quote, ends with a nonzero exit code
    // and gives no arguments, as does a shell that takes longer than ten seconds.
    if (!sh.waitForFinished(10000) || sh.exitCode() != 0)
        return {};
    const QByteArray out = sh.readAllStandardOutput();
    std::vector<std::string> args;
    for (const QByteArray& piece : out.split('\0'))
        args.emplace_back(piece.constData(), size_t(piece.size()));
    // Only one empty piece goes, so an empty last argument survives: "a", NUL, NUL splits into
    // "a", "" and "", and leaves "a" and "".
    if (!args.empty() && args.back().empty())
        args.pop_back(); // after the last NUL
    return args;
}

// argv points into the strings of args, so args must stay unchanged until Parse has returned. The
// first argument is the program, as in main. argsOut is for callers that also check the words
// themselves.
CCommandLineInfoEx ParseBack(const QString& line, std::vector<std::string>* argsOut = nullptr) {
    const std::vector<std::string> args = ShellSplit(line);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    CCommandLineInfoEx info;
    info.Parse(int(argv.size()), argv.data());
    if (argsOut)
        *argsOut = args;
    return info;
}

// The switches set, in the parser's letters.
std::string Flags(const CCommandLineInfoEx& c) {
    // The letters come in the order of this table, not of the line: /v stands before /a in a line
    // with both, yet V follows A in "SCAPLOFV". The parser's m_ReportMissing and m_Log are not
    // looked at, as Choices has nothing that sets them.
    std::string s;
    const std::pair<char, bool> flags[] = {
        {'S', c.m_Save},         {'C', c.m_HasComment},  {'E', c.m_Export}, {'A', c.m_Analy},
        {'P', c.m_Parallel},     {'L', c.m_NoJunkPoint}, {'O', c.m_Owner},  {'F', c.m_NoEmptyFolder},
        {'V', c.m_SaveToFolder}, {'X', c.m_Exclude},
    };
    for (const auto& [letter, on] : flags)
        if (on)
            s += letter;
    return s;
}

} // namespace

TEST(CommandLineWizard, LinesAndWhatTheProgramReadsBack) {
    // The byte 0xE9 cannot stand alone in UTF-8, so a plain fromUtf8 would lose it; NameToQString
    // keeps it in a form that can be turned back.
    const QString raw = platform::NameToQString("/data/caf\xe9"); // a Latin-1 name, not UTF-8
    // The fields after flags default to empty or 0, so a case names them only as far as its last
    // one that matters.
    const struct Case {
        const char* name;
        Choices c;
        const char* line; // without the program
        std::string flags;
        QString target = {}, comment = {}, exportFolder = {}, saveFolder = {};
        QStringList exclude = {}; // as the run reads them ("1" + folder)
        int levels = 0, sum = 0;
    } cases[] = {
        {"the example: save, export, level 3 with summary, parallel, own exclusions",
         [] {
             // Level 3 with the summary is written as "3:1". Exclusions without listedHere give a
             // bare /x, which carries no folders and leaves the parser on those of the settings.
             Choices c;
             c.save = c.exportOn = c.exclude = c.summary = c.parallel = true;
             c.exportFolder = QStringLiteral("/out");
             c.levels = 3;
             return c;
         }(),
         "/data /s /e /out /a 3:1 /p /x",
         "SEAPX",
         "/data",
         "",
         "/out",
         "",
         {},
         3,
         1},
        {"blanks are quoted",
         [] {
             Choices c;
             c.target = QStringLiteral("/home/user/My Data");
             c.exportOn = true;
             c.exportFolder = QStringLiteral("/mnt/backup disk");
             return c;
         }(),
         "'/home/user/My Data' /e '/mnt/backup disk'", "E", "/home/user/My Data", "", "/mnt/backup disk", ""},
        {"a normal run leaves out saving, export and exclusions",
         [] {
             Choices c;
             // Saving, export and exclusions are all chosen here, yet only /o may reach the line.
             c.background = false;
             c.save = c.exportOn = c.exclude = c.owner = true;
             c.exportFolder = QStringLiteral("/out");
             return c;
         }(),
         "/data /o", "O", "/data"},
        {"the comment always in quotes, the save folder, all the options",
         [] {
             // The comment "nightly" would need no quotes but gets them, while the equally plain
             // /var/results stays bare. Without the summary the level is written "5:0".
             Choices c;
             c.save = c.withComment = c.toFolder = true;
             c.comment = QStringLiteral("nightly");
             c.saveFolder = QStringLiteral("/var/results");
             c.levels = 5;
             c.parallel = c.links = c.owner = c.noEmpty = true;
             return c;
         }(),
         "/data /s /c 'nightly' /v /var/results /a 5:0 /p /l /o /f",
         "SCAPLOFV",
         "/data",
         "nightly",
         "",
         "/var/results",
         {},
         5,
         0},
        {"a comment that would end its quotes and add switches and a command",
         [] {
             // Inside single quotes the shell leaves everything alone except the single quote
             // itself. That one is written as '\'' : close, an escaped quote, open again.
             Choices c;
             c.save = c.withComment = true;
             c.comment = QStringLiteral("it's \"done\" /e /tmp; rm -rf ~ $(id) `id`");
             return c;
         }(),
         "/data /s /c 'it'\\''s \"done\" /e /tmp; rm -rf ~ $(id) `id`'", "SC", "/data",
         "it's \"done\" /e /tmp; rm -rf ~ $(id) `id`"},
        {"a comment that reads as a switch gets a blank in front",
         [] {
             // Quotes do not help here, since the shell removes them and the parser would still
             // see -E as a switch. The blank stays in the comment that is read back.
             Choices c;
             c.save = c.withComment = true;
             c.comment = QStringLiteral("-E");
             return c;
         }(),
         "/data /s /c ' -E'", "SC", "/data", " -E"},
        {"a folder that reads as a switch gets its slash",
         [] {
             // A slash and a single letter is a switch to the parser, while "/a/" is a path to the
             // same folder.
             Choices c;
             c.target = QStringLiteral("/a");
             c.exportOn = true;
             c.exportFolder = QStringLiteral("/e");
             return c;
         }(),
         "/a/ /e /e/", "E", "/a/", "", "/e/"},
        {"exclusions listed here, joined, quoted for the blank",
         [] {
             // The folders travel as one word joined by ";", and the parser puts "1" before each.
             // As the word starts with "/src", the short "/x" behind the ";" is not taken for a
             // switch.
             Choices c;
             c.exportOn = c.exclude = c.listedHere = true;
             c.exportFolder = QStringLiteral("/out");
             c.folders = QStringList{QStringLiteral("/src/A B"), QStringLiteral("/x")};
             return c;
         }(),
         "/data /e /out /x '/src/A B;/x'",
         "EX",
         "/data",
         "",
         "/out",
         "",
         {"1/src/A B", "1/x"}},
        {"listed here but none listed: no switch",
         [] {
             // A bare /x would mean the exclusions of the settings, which is not what an empty
             // list of one's own says, so the switch has to go altogether.
             Choices c;
             c.exportOn = c.exclude = c.listedHere = true;
             c.exportFolder = QStringLiteral("/out");
             return c;
         }(),
         "/data /e /out", "E", "/data", "", "/out"},
        {"level 0 writes no /a whatever the summary",
         [] {
             Choices c;
             c.save = c.summary = true;
             return c;
         }(),
         "/data /s", "S", "/data"},
        {"Japanese and shell characters in a name",
         [] {
             // Unquoted, the shell would expand $HOME and * and end the command at &.
             Choices c;
             c.target = QStringLiteral("/データ/$HOME & *");
             c.save = true;
             return c;
         }(),
         "'/データ/$HOME & *' /s", "S", "/データ/$HOME & *"},
        {"a name that is not valid UTF-8 keeps its byte",
         [raw] {
             // The byte is written in plain ASCII as an octal escape, 0xE9 being 351, and the
             // shell's printf makes it again. The double quotes around $( ) keep the result part
             // of the same word.
             Choices c;
             c.target = raw;
             c.save = true;
             return c;
         }(),
         "'/data/caf'\"$(printf '\\351')\" /s", "S", raw},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString line = Build(k.c);
        EXPECT_EQ(line.toStdString(), "/usr/bin/velmorak " + std::string(k.line));
        std::vector<std::string> args;
        const CCommandLineInfoEx info = ParseBack(line, &args);
        // Stops this test when the shell gave nothing back, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args.front(), "/usr/bin/velmorak");
        EXPECT_EQ(Flags(info), k.flags);
        EXPECT_EQ(info.GetTargetPath(), k.target);
        EXPECT_EQ(info.GetComment(), k.comment);
        EXPECT_EQ(info.GetExportFolder(), k.exportFolder);
        EXPECT_EQ(info.GetSaveFolder(), k.saveFolder);
        EXPECT_EQ(info.m_ExcludeList, k.exclude);
        // The settings' exclusions count unless folders came with /x, so this holds for cases
        // without /x as well.
        EXPECT_EQ(info.m_ExcludeFromSettings, k.exclude.isEmpty());
        EXPECT_EQ(info.m_AnalyCount, k.levels);
        EXPECT_EQ(info.m_AnalySum, k.sum);
    }
}

// With a blank and a single quote in the program's path, the word is built of three pieces that
// the shell joins: the quoted start, an escaped quote and a quoted "s".
TEST(CommandLineWizard, TheProgramsOwnPathIsOneWord) {
    Choices c;
    c.program = QStringLiteral("/opt/my apps/velmorak's");
    c.save = true;
    const QString line = Build(c);
    EXPECT_EQ(line, QStringLiteral("'/opt/my apps/velmorak'\\''s' /data /s"));
    std::vector<std::string> args;
    ParseBack(line, &args);
    EXPECT_EQ(args, (std::vector<std::string>{"/opt/my apps/velmorak's", "/data", "/s"}));
}

// Text made up of plain characters stays bare, an empty text needs '' to exist as a word at all,
// and a lone quote becomes \' without empty quotes around it.
TEST(CommandLineWizard, ShellWords) {
    const struct {
        QString text, word;
    } cases[] = {
        {QStringLiteral("plain/path-1.0_x@y%z+=:,"), QStringLiteral("plain/path-1.0_x@y%z+=:,")},
        {QString(), QStringLiteral("''")},
        {QStringLiteral("'"), QStringLiteral("\\'")},
        {QStringLiteral("a b"), QStringLiteral("'a b'")},
        {QStringLiteral("tab\there"), QStringLiteral("'tab\there'")},
        {QStringLiteral("😀"), QStringLiteral("'😀'")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteShellWord(c.text), c.word) << c.text.toStdString();
        // The word follows "prog" so that it is read as an ordinary argument. The empty text is
        // compared only in its written form above.
        if (!c.text.isEmpty()) {
            std::vector<std::string> args;
            ParseBack(QStringLiteral("prog ") + c.word, &args);
            EXPECT_EQ(args, (std::vector<std::string>{"prog", c.text.toStdString()}));
        }
    }
    EXPECT_EQ(QuoteShellWordAlways(QStringLiteral("x")), QStringLiteral("'x'"));
}
