// The text format of the settings file on its own: line classes, the entry
// reader, the writer's line safety, Base64, the two encodings and replacing
// the file on disk.
#include "model/IniFile.h"

#include "support/TempDir.h"

#include "support/FileSizeLimit.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct LineCase {
    const char16_t* line;
    bool section;
    const char16_t* name; // section name
    bool entry;
    const char16_t* key;
    const char16_t* value;
};

TEST(IniFileLines, SectionAndEntryLinesAsClassified) {
    const LineCase cases[] = {
        {u"[Common]", true, u"Common", false, u"", u""},
        {u"[Option3-T]", true, u"Option3-T", false, u"", u""},
        {u"[a b=c]", true, u"a b=c", true, u"[a b", u"c]"}, // a section first, whatever it holds
        {u"[x]", true, u"x", false, u"", u""},
        {u"[]", false, u"", false, u"", u""},
        {u"[", false, u"", false, u"", u""},
        {u"[Common] ", false, u"", false, u"", u""},
        {u" [Common]", false, u"", false, u"", u""},
        {u"Key=1", false, u"", true, u"Key", u"1"},
        {u"Key = 1", false, u"", true, u"Key ", u" 1"},
        {u"SavePath=C:\\a=b", false, u"", true, u"SavePath", u"C:\\a=b"},
        {u"Key=", false, u"", true, u"Key", u""},
        {u"=1", false, u"", false, u"", u""},
        {u"no equals", false, u"", false, u"", u""},
        {u"", false, u"", false, u"", u""},
        {u";comment=1", false, u"", true, u";comment", u"1"}, // comments are the reader's business
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(ParseSectionLine(QStringView(c.line), name), c.section);
        EXPECT_EQ(name, c.section ? QString::fromUtf16(c.name) : QStringLiteral("unchanged"));
        QString key = QStringLiteral("k"), value = QStringLiteral("v");
        EXPECT_EQ(ParseKeyValueLine(QStringView(c.line), key, value), c.entry);
        EXPECT_EQ(key, c.entry ? QString::fromUtf16(c.key) : QStringLiteral("k"));
        EXPECT_EQ(value, c.entry ? QString::fromUtf16(c.value) : QStringLiteral("v"));
    }
}

std::vector<std::string> Entries(const QString& text) {
    std::vector<std::string> out;
    CIniFileReader reader(text);
    QStringView s, k, v;
    for (bool more = reader.ReadFirstEntry(s, k, v); more; more = reader.ReadNextEntry(s, k, v))
        out.push_back((s.toString() + u'|' + k.toString() + u'|' + v.toString()).toStdString());
    return out;
}

TEST(IniFileReader, EntriesWithTheirSections) {
    const QString text = QStringLiteral("Before=1\r\n"
                                        "[A]\r\n"
                                        "x=1\r\n"
                                        "; note=2\r\n"
                                        "\r\n"
                                        "=3\r\n"
                                        "[]\r\n"
                                        "y=4\n"        // LF alone ends a line too
                                        "[A] \r\n"     // not a section line: still in A
                                        "z=a\rb\r\r\n" // only the last CR belongs to the line end
                                        "[B]\n"
                                        "w=5\n"
                                        "[A]\n"
                                        "v==6"); // a last line without a line end
    const std::vector<std::string> want = {"A|x|1", "A|y|4", "A|z|a\rb\r", "B|w|5", "A|v|=6"};
    EXPECT_EQ(Entries(text), want);

    CIniFileReader reader(text);
    EXPECT_EQ(reader.LineCount(), 14);
    // Starting over gives the same first entry.
    QStringView s, k, v;
    ASSERT_TRUE(reader.ReadFirstEntry(s, k, v));
    ASSERT_TRUE(reader.ReadNextEntry(s, k, v));
    ASSERT_TRUE(reader.ReadFirstEntry(s, k, v));
    EXPECT_EQ(k.toString(), QStringLiteral("x"));
}

TEST(IniFileWriter, LayoutAndValuesThatCannotBreakTheirLine) {
    CIniTextWriter w;
    w.Section(u"One");
    w.Entry(u"A", 42);
    w.Entry(u"B", -7);
    w.Entry(u"C", 0);
    w.Entry(u"D", std::numeric_limits<int>::min());
    w.Entry(u"E", std::numeric_limits<int>::max());
    w.Section(u"Two");
    w.Entry(u"Path", u"a\nb\r\nc\rd");
    w.Entry(u"Inject", u"x\n[Tool]\nCount=99");
    EXPECT_EQ(
        w.Text(),
        QStringLiteral(
            "[One]\r\nA=42\r\nB=-7\r\nC=0\r\nD=-2147483648\r\nE=2147483647\r\n\r\n[Two]\r\nPath=a b  c d\r\n"
            "Inject=x [Tool] Count=99\r\n"));
    EXPECT_EQ(Entries(w.Text()).size(), 7u);
}

TEST(IniFileBase64, OneLineAndStrictDecoding) {
    QByteArray bytes(44, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 37);
    const QString text = EncodeBase64(bytes);
    EXPECT_EQ(text.size(), 60);
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_EQ(DecodeBase64(text), bytes);
    EXPECT_EQ(EncodeBase64(QByteArray(200, 'x')).count(u'\n'), 0);

    EXPECT_EQ(DecodeBase64(u"AAEC"), QByteArray("\x00\x01\x02", 3));
    for (const char16_t* bad : {u"AA!C", u"AAEC AAEC", u"ＡＡＥＣ", u"AA\nEC"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(DecodeBase64(bad).has_value());
    }
}

TEST(IniFileEncoding, Cp932WhileItHoldsEverythingElseUtf8WithMark) {
    const QString japanese = QStringLiteral("[Save]\r\nTEXT=/home/user/書き出し/\r\n");
    const QByteArray cp932 = EncodeIniFile(japanese);
    EXPECT_FALSE(cp932.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(cp932.contains("\x8F\x91\x82\xAB")); // 書き in Shift JIS
    EXPECT_EQ(DecodeIniFile(cp932), japanese);

    // Latin accents, Hangul, emoji, U+00A5 (which CP932 would turn into a
    // backslash), a name byte that is not UTF-8 (kept as an escape), and
    // half-width katakana whose CP932 bytes C3 BD are also UTF-8 ("ý").
    for (const QString& text :
         {QStringLiteral("P=/home/Café\r\n"), QStringLiteral("P=/음악\r\n"), QStringLiteral("P=/ﾃｽ\r\n"),
          QStringLiteral("P=😀\r\n"), QStringLiteral("P=\u00A5100\r\n"),
          QStringLiteral("P=/data/") + QChar(0xDCFF) + QStringLiteral("x\r\n")}) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray utf8 = EncodeIniFile(text);
        EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(DecodeIniFile(utf8), text);
    }
    EXPECT_TRUE(EncodeIniFile(QStringLiteral("P=/data/") + QChar(0xDCFF)).endsWith("/data/\xFF"));
}

// Each form an editor may save the file in reads as what it is; bytes that
// are no settings text in any of them read as nothing at all.
TEST(IniFileEncoding, EveryFormAnEditorSavesReadsAsWhatItIs) {
    const QString text = QStringLiteral("[Option1]\r\nSavePath=/home/ユーザー/解析 😀\r\n");
    const auto utf16 = [](const QString& t, bool bigEndian, bool mark = true) {
        QByteArray out = mark ? QByteArray(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2) : QByteArray();
        for (QChar c : t) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            out += bigEndian ? high : low;
            out += bigEndian ? low : high;
        }
        return out;
    };
    const QString cp932Text = QStringLiteral("[Save]\r\nTEXT=/home/書き出し/ｶﾅ\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<QString> want;
    } cases[] = {
        {"code page 932", EncodeIniFile(cp932Text), cp932Text},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), text},
        {"UTF-8 without a mark", text.toUtf8(), text},
        {"UTF-16LE with its mark", utf16(text, false), text},
        {"UTF-16BE with its mark", utf16(text, true), text},
        {"ASCII", "[Bar]\nTool=0\n", QStringLiteral("[Bar]\nTool=0\n")},
        {"empty", QByteArray(), QString()},
        {"the writer's bytes that are not UTF-8", "\xEF\xBB\xBFP=/d/\xE9t",
         QStringLiteral("P=/d/") + QChar(0xDC80 + 0xE9 - 0x80) + u't'},
        {"UTF-16LE without a mark", utf16(text, false, false), std::nullopt},
        {"UTF-16 of an odd length", utf16(text, false) + 'x', std::nullopt},
        {"UTF-16 with a lone surrogate", utf16(QStringLiteral("[A]\r\nx=") + QChar(0xD800) + u'y', false),
         std::nullopt},
        {"neither UTF-8 nor code page 932", "[Bar]\r\nTool=\x80\xFD\r\n", std::nullopt},
        {"a lead byte at the end", "[Bar]\r\nTool=\x82", std::nullopt},
        {"a NUL", QByteArray("[Bar]\r\nTool=0\0\r\n", 15), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeIniFile(c.bytes), c.want);
    }
}

TEST(IniFileWriter, NoValueBreaksItsLineOrTheFile) {
    CIniTextWriter w;
    w.Section(u"A");
    w.Entry(u"k", QStringLiteral("a\r\nb") + QChar(0) + u'c');
    EXPECT_EQ(w.Text(), QStringLiteral("[A]\r\nk=a  b c\r\n"));
    EXPECT_TRUE(DecodeIniFile(EncodeIniFile(w.Text())).has_value());
}

class IniFileDisk : public ::testing::Test {
protected:
    TempDir dir;
    QString Path(const char* name) const { return QString::fromStdString(dir / name); }
};

TEST_F(IniFileDisk, ReadTellsMissingFromUnreadable) {
    QByteArray bytes;
    QString error;
    EXPECT_EQ(ReadIniFile(Path("none.ini"), bytes, &error), IniFileStatus::Missing);

    dir.write("a.ini", "[A]\r\nx=1\r\n");
    EXPECT_EQ(ReadIniFile(Path("a.ini"), bytes, &error), IniFileStatus::Read);
    EXPECT_EQ(bytes, QByteArray("[A]\r\nx=1\r\n"));

    dir.mkdir("folder.ini");
    EXPECT_EQ(ReadIniFile(Path("folder.ini"), bytes, &error), IniFileStatus::Failed);
    EXPECT_FALSE(error.isEmpty());

    // Far larger than any settings file: refused, not loaded into memory.
    {
        QFile big(Path("big.ini"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxIniFileSize + 1));
    }
    error.clear();
    EXPECT_EQ(ReadIniFile(Path("big.ini"), bytes, &error), IniFileStatus::Failed);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(error.isEmpty());

    dir.symlink("nowhere", "dangling.ini");
    EXPECT_EQ(ReadIniFile(Path("dangling.ini"), bytes, &error), IniFileStatus::Missing);

    // Nothing but a regular file is read, and nothing waits: a FIFO without a
    // writer would block open() for ever, a device is not even opened.
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    dir.symlink("/dev/zero", "device.ini");
    for (const char* name : {"fifo.ini", "device.ini"}) {
        SCOPED_TRACE(name);
        error.clear();
        EXPECT_EQ(ReadIniFile(Path(name), bytes, &error), IniFileStatus::Failed);
        EXPECT_TRUE(error.contains(QStringLiteral("not a regular file"))) << error.toStdString();
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST_F(IniFileDisk, ReplaceLeavesNoTemporaryAndKeepsTheOldFileOnFailure) {
    dir.write("s.ini", "old");
    QString error;
    ASSERT_TRUE(ReplaceIniFile(Path("s.ini"), "new contents", &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(dir / "s.ini"), QByteArray("new contents"));
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files), QStringList{"s.ini"});

    // A write that the system refuses half-way (file size limit; it holds for
    // root too): the old file stays whole and the failure is told.
    error.clear();
    bool written;
    {
        const FileSizeLimit limit(4096);
        written = ReplaceIniFile(Path("s.ini"), QByteArray(100000, 'x'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(dir / "s.ini"), QByteArray("new contents"));
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files), QStringList{"s.ini"});

    // A folder in the way cannot be replaced by a file.
    dir.mkdir("d.ini/inside");
    EXPECT_FALSE(ReplaceIniFile(Path("d.ini"), "x", &error));
    EXPECT_TRUE(QFileInfo(Path("d.ini/inside")).isDir());
}

// The file keeps its permissions, and a link at its place stays a link to the
// file it names, which is the one replaced.
TEST_F(IniFileDisk, ReplaceKeepsPermissionsAndLinks) {
    dir.write("dotfiles/Velmorak.ini", "old");
    ASSERT_EQ(::chmod((dir / "dotfiles/Velmorak.ini").c_str(), 0600), 0);
    dir.mkdir("home");
    dir.symlink(dir / "dotfiles/Velmorak.ini", "home/Velmorak.ini");
    QString error;
    ASSERT_TRUE(ReplaceIniFile(Path("home/Velmorak.ini"), "new", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Path("home/Velmorak.ini")).isSymLink());
    EXPECT_EQ(ReadAll(dir / "dotfiles/Velmorak.ini"), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "dotfiles/Velmorak.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(Path("dotfiles")).entryList(QDir::Files | QDir::Hidden), QStringList{"Velmorak.ini"});
}

} // namespace
