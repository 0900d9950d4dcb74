// The text writer: byte-order marks, the six encodings and three newline
// kinds, how fields make a line (quoting, empty fields at the end), and what
// happens to the file when an export succeeds or fails.
#include "export/Text.h"
#include "model/IniData.h"
#include "platform/CodePage.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"

#include "ExportTestSupport.h"

#include "support/FileSizeLimit.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace exporttest;

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<CExportData> Columns(std::initializer_list<const char*> titles) {
    std::vector<CExportData> set;
    int id = 0;
    for (const char* t : titles)
        set.push_back({id++, 1, QString::fromUtf8(t)});
    return set;
}

CTextField P(const std::string& text) {
    return {platform::NameToQString(text), CTextField::kPlain};
}
CTextField Q(const std::string& text) {
    return {platform::NameToQString(text), CTextField::kQuoted};
}

using Row = std::vector<CTextField>;

// Writes a header of columns and the rows (the field of column id i is
// row[i]; beyond the row an empty field) to path.
bool Export(CText& text, const std::string& path, const std::vector<CExportData>& columns,
            const std::vector<Row>& rows, int separatorKind = 0) {
    if (!text.Begin(columns, platform::NameToQString(path), separatorKind))
        return false;
    for (const Row& row : rows)
        if (!text.WriteRow(
                [&row](int id) { return size_t(id) < row.size() ? row[size_t(id)] : CTextField{}; }))
            return false;
    return text.End();
}

// UTF-8 without a mark and LF, so that files read as plain strings.
struct Utf8Lines {
    Utf8Lines() { ini.m_TEXTCODE = TEXTENC_UTF8N | TEXTNL_LF << 4; }
    std::string Write(const std::vector<CExportData>& columns, const std::vector<Row>& rows,
                      int separatorKind = 0) {
        CText text(&ini);
        EXPECT_TRUE(Export(text, dir / "out.csv", columns, rows, separatorKind));
        return ReadAll(dir / "out.csv");
    }
    CIniData ini{nullptr};
    TempDir dir;
};

// bytes decoded strictly by iconv from charset: false at the first sequence
// that is not valid there, as a strict reader would refuse the file.
bool StrictDecode(const std::string& bytes, const char* charset, std::string& utf8) {
    iconv_t cd = ::iconv_open("UTF-8", charset);
    if (cd == iconv_t(-1))
        return false;
    std::string in = bytes;
    std::string out(bytes.size() * 4 + 16, '\0');
    char* inp = in.data();
    char* outp = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    const bool ok = ::iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && inLeft == 0;
    ::iconv_close(cd);
    utf8.assign(out.data(), out.size() - outLeft);
    return ok;
}

} // namespace

// Every encoding and newline kind, on the header "a,b" and the line "あｱ,表":
// hiragana, half-width katakana, and a kanji whose Shift JIS trail byte is
// the backslash byte.
TEST(TextWriter, EncodingsMarksAndNewlines) {
    const struct Case {
        int code;
        const char* header; // the file's first line, mark included
        const char* line;   // its second line
    } cases[] = {
        {0x00, "61 2C 62 0D 0A", "82 A0 B1 2C 95 5C 0D 0A"},
        {0x01, "FF FE 61 00 2C 00 62 00 0D 00 0A 00", "42 30 71 FF 2C 00 68 88 0D 00 0A 00"},
        {0x02, "EF BB BF 61 2C 62 0D 0A", "E3 81 82 EF BD B1 2C E8 A1 A8 0D 0A"},
        {0x03, "61 2C 62 0D 0A", "A4 A2 8E B1 2C C9 BD 0D 0A"},
        {0x04, "61 2C 62 0D 0A", "E3 81 82 EF BD B1 2C E8 A1 A8 0D 0A"},
        {0x05, "FE FF 00 61 00 2C 00 62 00 0D 00 0A", "30 42 FF 71 00 2C 88 68 00 0D 00 0A"},
        {0x06, "61 2C 62 0D 0A", "82 A0 B1 2C 95 5C 0D 0A"}, // 6 to 15: as Shift JIS
        {0x0F, "61 2C 62 0D 0A", "82 A0 B1 2C 95 5C 0D 0A"},
        {0x10, "61 2C 62 0A", "82 A0 B1 2C 95 5C 0A"},       // LF
        {0x20, "61 2C 62 0D", "82 A0 B1 2C 95 5C 0D"},       // CR
        {0x30, "61 2C 62 0D 0A", "82 A0 B1 2C 95 5C 0D 0A"}, // 3 to 15: CR LF
        {0xF0, "61 2C 62 0D 0A", "82 A0 B1 2C 95 5C 0D 0A"},
        {0x11, "FF FE 61 00 2C 00 62 00 0A 00", "42 30 71 FF 2C 00 68 88 0A 00"},
        {0x25, "FE FF 00 61 00 2C 00 62 00 0D", "30 42 FF 71 00 2C 88 68 00 0D"},
        {0x12, "EF BB BF 61 2C 62 0A", "E3 81 82 EF BD B1 2C E8 A1 A8 0A"},
        {0x23, "61 2C 62 0D", "A4 A2 8E B1 2C C9 BD 0D"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CIniData ini(nullptr);
        ini.m_TEXTCODE = c.code;
        CText text(&ini);
        ASSERT_TRUE(Export(text, dir / "out.csv", Columns({"a", "b"}), {{P("あｱ"), P("表")}}));
        EXPECT_EQ(HexOf(ReadAll(dir / "out.csv")), std::string(c.header) + " " + c.line);
    }
}

// A byte of a name that is not UTF-8 is U+FFFD, as the lists show it, in the
// Unicode encodings, and "?" in the legacy ones: never the raw byte, never a
// lone surrogate, which would make the whole file invalid to a strict reader.
TEST(TextWriter, BytesOfNamesThatAreNotUtf8) {
    const struct {
        int code;
        const char* line;
    } cases[] = {
        {TEXTENC_UTF8N, "62 EF BF BD 0D 0A"},
        {TEXTENC_UTF8, "62 EF BF BD 0D 0A"},
        {TEXTENC_UTF16LE, "62 00 FD FF 0D 00 0A 00"},
        {TEXTENC_UTF16BE, "00 62 FF FD 00 0D 00 0A"},
        {TEXTENC_SJIS, "62 3F 0D 0A"}, // what Shift JIS cannot hold becomes "?"
        {TEXTENC_EUC, "62 3F 0D 0A"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CIniData ini(nullptr);
        ini.m_TEXTCODE = c.code;
        CText text(&ini);
        ASSERT_TRUE(Export(text, dir / "x.csv", Columns({"n"}), {{P("b\xFF")}}));
        const std::string file = HexOf(ReadAll(dir / "x.csv"));
        EXPECT_EQ(file.substr(file.size() - std::string(c.line).size()), c.line);
    }
}

// The main window's two forms and an analysis list over names and a folder
// that are not UTF-8: every file reads back with a strict decoder of its
// encoding, and shows each such byte as the lists do.
TEST(TextWriter, EveryExportIsValidInItsEncoding) {
    CItemRoot root("/data/R");
    CItemFolder* bad = testtree::AddFolder(root.m_RootFolder, "d\xFF");
    CItemFile* inv = testtree::AddFile(bad, "inv\xC3", 10);
    CItemFile* jp = testtree::AddFile(bad, "日本.txt", 20);
    const struct {
        int code;
        const char* charset; // what the file is after its byte-order mark
        size_t mark;
        const char* name;   // the name as the file holds it, in UTF-8
        const char* folder; // the folder path
    } cases[] = {
        {TEXTENC_UTF8N, "UTF-8", 0, "inv\uFFFD", "/data/R/d\uFFFD"},
        {TEXTENC_UTF8, "UTF-8", 3, "inv\uFFFD", "/data/R/d\uFFFD"},
        {TEXTENC_UTF16LE, "UTF-16LE", 2, "inv\uFFFD", "/data/R/d\uFFFD"},
        {TEXTENC_UTF16BE, "UTF-16BE", 2, "inv\uFFFD", "/data/R/d\uFFFD"},
        {TEXTENC_SJIS, "CP932", 0, "inv?", "/data/R/d?"},
        {TEXTENC_EUC, "EUC-JP-MS", 0, "inv?", "/data/R/d?"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        CIniData ini(nullptr);
        ini.SetDefaults();
        ini.m_TEXTCODE = c.code;
        const struct {
            const char* what;
            std::function<bool(CText&, const QString&)> run;
        } exports[] = {
            {"files",
             [&](CText& t, const QString& p) { return t.ExportFileTree(root.m_RootFolder, p, 0, 0); }},
            {"folders",
             [&](CText& t, const QString& p) { return t.ExportFolderTree(root.m_RootFolder, p, 0, 0); }},
            {"list",
             [&](CText& t, const QString& p) {
                 return t.ExportFind({inv, jp}, p, 0);
             }},
        };
        for (const auto& e : exports) {
            SCOPED_TRACE(testing::Message() << c.charset << " " << e.what);
            CText text(&ini);
            ASSERT_TRUE(e.run(text, platform::NameToQString(dir / "out.csv")));
            const std::string file = ReadAll(dir / "out.csv");
            std::string utf8;
            ASSERT_TRUE(StrictDecode(file.substr(c.mark), c.charset, utf8)) << HexOf(file);
            EXPECT_NE(utf8.find(c.folder), std::string::npos) << utf8;
            if (std::string_view(e.what) != "folders") {
                EXPECT_NE(utf8.find(std::string("\"") + c.name + "\""), std::string::npos) << utf8;
                EXPECT_NE(utf8.find("\"日本.txt\""), std::string::npos) << utf8;
            }
        }
    }
}

TEST(TextWriter, FieldsOfALine) {
    const struct Case {
        const char* name;
        Row row;
        std::string want;
        int separatorKind = 0;
    } cases[] = {
        {"empty fields at the end go", {P("x"), P(""), P("")}, "x"},
        {"empty fields inside stay", {P(""), P("y"), P(""), P("z")}, ",y,,z"},
        {"a line of empty fields is empty", {P(""), P("")}, ""},
        {"an empty quoted field is two quotes", {P("x"), Q("")}, "x,\"\""},
        {"quoted text doubles its quotes", {Q("say \"hi\"")}, "\"say \"\"hi\"\"\""},
        {"plain text with the separator is quoted", {P("a,b"), P("c")}, "\"a,b\",c"},
        {"a separator at the end of a field stays", {P("ends,")}, "\"ends,\""},
        {"a quote in plain text", {P("5\" disk")}, "\"5\"\" disk\""},
        {"line breaks stay inside quotes", {P("one\ntwo"), P("cr\rlf\r\n")}, "\"one\ntwo\",\"cr\rlf\r\n\""},
        {"quoted text keeps its commas", {Q("/data/a,b"), P("1")}, "\"/data/a,b\",1"},
        {"tab: commas stand as they are", {P("a,b"), P("c")}, "a,b\tc", TEXTSEP_TAB},
        {"tab: a tab is quoted", {P("a\tb"), P("")}, "\"a\tb\"", TEXTSEP_TAB},
        {"tab: trailing empty fields go", {P("x"), P(""), P("")}, "x", TEXTSEP_TAB},
        {"kind 1 is a comma too", {P("a"), P("b")}, "a,b", 1},
    };
    Utf8Lines out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sep = c.separatorKind == TEXTSEP_TAB ? "\t" : ",";
        EXPECT_EQ(out.Write(Columns({"h0", "h1", "h2", "h3"}), {c.row}, c.separatorKind),
                  "h0" + sep + "h1" + sep + "h2" + sep + "h3\n" + c.want + "\n");
    }
}

TEST(TextWriter, HeaderAndColumnOrderComeFromTheColumnSet) {
    Utf8Lines out;
    // Ids in a new order, one column off, titles that need quotes or are empty.
    std::vector<CExportData> set = {
        {2, 1, QStringLiteral("C")},
        {0, 0, QStringLiteral("A")},
        {1, 1, QStringLiteral("B, bytes")},
        {7, 1, QStringLiteral("undefined")}, // an id the list does not define
        {3, 1, QString()},
    };
    EXPECT_EQ(out.Write(set, {{P("a"), P("b"), P("c")}}), "C,\"B, bytes\",undefined\nc,b\n");

    for (CExportData& column : set)
        column.m_Enable = 0;
    EXPECT_EQ(out.Write(set, {{P("a")}, {P("b")}}), "\n\n\n") << "no column: empty lines";
    EXPECT_EQ(out.Write(Columns({"only"}), {}), "only\n") << "no rows: the header alone";
}

TEST(TextWriter, LongExportsAreWrittenWhole) {
    Utf8Lines out;
    std::vector<Row> rows;
    std::string want = "n,text\n";
    for (int i = 0; i < 30000; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({P(n), Q("row " + n)});
        want += n + ",\"row " + n + "\"\n";
    }
    EXPECT_EQ(out.Write(Columns({"n", "text"}), rows), want);
}

TEST(TextWriter, ReplacesTheFileOnlyWhenComplete) {
    TempDir dir;
    CIniData ini(nullptr);
    const std::string path = dir / "out.csv";
    dir.write("out.csv", "an older export that is longer than the new one\r\n");
    ::chmod(path.c_str(), 0640);
    {
        CText text(&ini);
        ASSERT_TRUE(Export(text, path, Columns({"a"}), {{P("1")}}));
        EXPECT_EQ(ReadAll(path), "a\r\n1\r\n");
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced export keeps its permissions";
    }
    {
        // A write that fails half-way leaves the old file as it was.
        std::vector<Row> rows(40000, Row{P("a fairly long line of text to fill the buffer")});
        CText text(&ini);
        FileSizeLimit limit(300 * 1024);
        EXPECT_FALSE(Export(text, path, Columns({"a"}), rows));
        EXPECT_EQ(text.GetErrorText(), QStringLiteral("テキストへのエクスポートに失敗しました"));
        EXPECT_FALSE(text.GetErrorDetail().isEmpty());
    }
    EXPECT_EQ(ReadAll(path), "a\r\n1\r\n");
    EXPECT_EQ(Names(dir.path(), true), std::vector<std::string>{"out.csv"}) << "no temporary file is left";
}

TEST(TextWriter, PathsThatCannotBeWritten) {
    TempDir dir;
    dir.mkdir("folder");
    CIniData ini(nullptr);
    for (const std::string& path : {dir / "missing/out.csv", dir / "folder", dir / "folder/"}) {
        SCOPED_TRACE(path);
        CText text(&ini);
        EXPECT_TRUE(text.GetErrorText().isEmpty());
        EXPECT_FALSE(Export(text, path, Columns({"a"}), {{P("1")}}));
        EXPECT_EQ(text.GetErrorText(), QStringLiteral("テキストへのエクスポートに失敗しました"));
    }
    EXPECT_FALSE(Exists(dir / "missing"));
    EXPECT_TRUE(Names(dir / "folder", true).empty());
}

// The writer encodes field by field, from QStrings and from the bytes of
// names; every encoding must come out as the conversion of the whole line
// gives it: characters CP932 maps one way (yen sign, minus sign, wave dash),
// NEC and IBM extensions (the latter "?" in EUC-JP), half-width katakana, a
// character beyond the BMP, a lone surrogate, bytes that are not UTF-8, and
// quotes doubled inside a quoted field.
TEST(TextWriter, FieldsAreEncodedAsTheirWholeLineConverts) {
    const std::string awkward = "¥−～①髙ｱ😀\"q\"," // a quote and the separator make it quoted
                                "a\xFF\xE3\x81";  // a byte that is no UTF-8, a sequence cut short
    const QString text = platform::NameToQString(awkward) + QChar(0xD800) + QStringLiteral("z");
    // The same line as one text: quoted, its quotes doubled, what the lists
    // show (U+FFFD for what no character is) in place of the name's bytes.
    QString expected = platform::DisplayText(text);
    expected.replace(u'"', QStringLiteral("\"\""));
    expected = u'"' + expected + u'"';
    QString expectedName = platform::DisplayText(platform::NameToQString(awkward));
    expectedName.replace(u'"', QStringLiteral("\"\""));
    expectedName = u'"' + expectedName + u'"';
    const struct {
        int code;
        platform::CodePage cp;
    } cases[] = {
        {TEXTENC_SJIS, platform::CodePage::Cp932},      {TEXTENC_EUC, platform::CodePage::EucJp},
        {TEXTENC_UTF8N, platform::CodePage::Utf8},      {TEXTENC_UTF16LE, platform::CodePage::Utf16Le},
        {TEXTENC_UTF16BE, platform::CodePage::Utf16Be},
    };
    TempDir dir;
    CItemRoot root("/data/R");
    testtree::AddFile(root.m_RootFolder, awkward, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CIniData ini(nullptr);
        ini.SetDefaults();
        ini.m_TEXTCODE = c.code | TEXTNL_LF << 4;
        {
            CText out(&ini);
            ASSERT_TRUE(
                Export(out, dir / "t.csv", Columns({"n", "m"}), {{{text, CTextField::kPlain}, P("x")}}));
            const std::string want =
                (out.ByteOrderMark() +
                 platform::EncodeText(QStringLiteral("n,m\n") + expected + QStringLiteral(",x\n"), c.cp))
                    .toStdString();
            EXPECT_EQ(HexOf(ReadAll(dir / "t.csv")), HexOf(want));
        }
        {
            for (CExportData& column : ini.m_Option3TFile)
                column.m_Enable = column.m_Id == 0;
            CText out(&ini);
            ASSERT_TRUE(out.ExportFileTree(root.m_RootFolder, platform::NameToQString(dir / "n.csv"), 0, 0));
            const std::string file = ReadAll(dir / "n.csv");
            const std::string line = platform::EncodeText(expectedName + u'\n', c.cp).toStdString();
            ASSERT_GE(file.size(), line.size());
            EXPECT_EQ(HexOf(file.substr(file.size() - line.size())), HexOf(line));
        }
    }
}
