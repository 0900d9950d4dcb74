/*
 * Checks text conversion byte by byte for CP932, EUC-JP, UTF-8 and both UTF-16 byte orders.
 * SjisToEuc rewrites a byte string in place by arithmetic, and its results are compared with fixed
 * tables and with glibc's iconv. EncodeText and DecodeText convert between QString and bytes and
 * can report through an optional flag whether anything was lost. Most tests walk a table of named
 * cases, with SCOPED_TRACE telling which one failed. The tests share no state and can run in any
 * order.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>

using platform::CodePage;
using platform::DecodeText;
using platform::EncodeText;
using platform::SjisToEuc;

namespace {

// Takes ints so that values from 80 up need no cast, zero bytes can be listed, and loop variables
// such as lead and trail can be passed directly.
QByteArray Bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

std::string Hex(const QByteArray& s) {
    return s.toHex(' ').toStdString();
}

// Reads up to the terminating zero and copies code units without checking them, which lets the
// cases below build strings with lone surrogates.
QString Text(const char16_t* s) {
    return QString::fromUtf16(s);
}

// A direct glibc conversion, as an independent reference; empty on failure.
QByteArray IconvReference(const char* to, const char* from, const QByteArray& in) {
    // iconv_open takes the target encoding first and the source second, the same order as this
    // function's parameters.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Four output bytes per input byte plus 8 is ample here: a double byte gets 16 bytes of room
    // and needs 2.
    QByteArray out(in.size() * 4 + 8, '\0');
    // iconv takes a non-const pointer to its input although it does not modify the bytes.
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    // iconv advances dst and lowers dstLeft by what it wrote. It returns the number of
    // irreversible conversions, or size_t(-1) on an error, so the one test against 0 catches both.
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r != 0) // also refuses conversions that glibc counts as irreversible
        return {};
    out.truncate(out.size() - qsizetype(dstLeft));
    return out;
}

} // namespace

TEST(SjisToEuc, ConvertsByTheArithmetic) {
    struct Case {
        const char* what;
        QByteArray sjis;
        QByteArray euc;
    };
    // One lead byte covers two EUC rows: trails up to 9E go to the odd row and trails from 9F to
    // the even one, so 81 9E gives A1 FE and 81 9F gives A2 A1. Since 7F is no trail byte, the
    // offset drops by one after it: 7E + 61 = DF, but 80 + 60 = E0. Leads E0 to EF continue where
    // 9F ends, DE being followed by DF. A half-width katakana byte gains the prefix 8E, so the
    // result can be longer than the input.
    const std::vector<Case> cases = {
        {"hiragana a", Bytes({0x82, 0xA0}), Bytes({0xA4, 0xA2})},
        {"ideographic space", Bytes({0x81, 0x40}), Bytes({0xA1, 0xA1})},
        {"lead E0", Bytes({0xE0, 0x40}), Bytes({0xDF, 0xA1})},
        {"trail byte is the backslash byte", Bytes({0x95, 0x5C}), Bytes({0xC9, 0xBD})},
        {"half-width katakana", Bytes({0xB1}), Bytes({0x8E, 0xB1})},
        {"NEC row 13 circled one", Bytes({0x87, 0x40}), Bytes({0xAD, 0xA1})},
        {"mixed", Bytes({0x41, 0x82, 0xA0, 0xB1}), Bytes({0x41, 0xA4, 0xA2, 0x8E, 0xB1})},
        // Edges of the two trail-byte branches and of the lead ranges.
        {"trail 7E", Bytes({0x81, 0x7E}), Bytes({0xA1, 0xDF})},
        {"trail 80", Bytes({0x81, 0x80}), Bytes({0xA1, 0xE0})},
        {"trail 9E", Bytes({0x81, 0x9E}), Bytes({0xA1, 0xFE})},
        {"trail 9F starts an even row", Bytes({0x81, 0x9F}), Bytes({0xA2, 0xA1})},
        {"lead 9F trail FC", Bytes({0x9F, 0xFC}), Bytes({0xDE, 0xFE})},
        {"lead EF trail FC", Bytes({0xEF, 0xFC}), Bytes({0xFE, 0xFE})},
        {"katakana edges", Bytes({0xA1, 0xDF}), Bytes({0x8E, 0xA1, 0x8E, 0xDF})},
        {"ascii kept, backslash and tilde too", QByteArray("a\\~"), QByteArray("a\\~")},
        // What EUC-JP cannot hold becomes one "?" for both bytes.
        {"user-defined F0 40", Bytes({0xF0, 0x40}), QByteArray("?")},
        {"IBM extension FA 40", Bytes({0xFA, 0x40, 0x41}), QByteArray("?A")},
        {"lead FC FC", Bytes({0xFC, 0xFC}), QByteArray("?")},
        // The string ends at a zero byte; a lead byte without its trail is dropped.
        {"lead at the end", Bytes({0x41, 0x82}), QByteArray("A")},
        {"lead before zero", Bytes({0x41, 0x82, 0x00, 0x42}), QByteArray("A")},
        {"user-defined lead at the end", Bytes({0xF0}), QByteArray("")},
        {"zero in the middle", Bytes({0x41, 0x00, 0x42}), QByteArray("A")},
        {"zero first", Bytes({0x00, 0x42}), QByteArray("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The conversion overwrites its argument, so it works on a copy and the case stays intact.
        QByteArray bytes = c.sjis;
        EXPECT_TRUE(SjisToEuc(bytes));
        EXPECT_EQ(bytes, c.euc) << Hex(bytes);
    }

    QByteArray empty;
    // False means that there was nothing to convert. A string that becomes empty through
    // conversion, such as one starting with a zero byte, still returns true.
    EXPECT_FALSE(SjisToEuc(empty));
    EXPECT_TRUE(empty.isEmpty());
}

// Every JIS X 0208 double byte that glibc converts from Shift JIS to EUC-JP
// must come out of the arithmetic the same way.
TEST(SjisToEuc, AgreesWithGlibcOnEveryJisX0208Character) {
    // Guards against an empty pass: if iconv_open failed, each reference would be empty, each pair
    // would be skipped and no comparison would ever fail.
    int compared = 0;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        // A0 to DF do not start a double byte; the half-width katakana are single bytes in this
        // range.
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray sjis = Bytes({lead, trail});
            const QByteArray expected = IconvReference("EUC-JP", "SHIFT_JIS", sjis);
            if (expected.size() != 2)
                continue; // unassigned in the reference
            QByteArray bytes = sjis;
            ASSERT_TRUE(SjisToEuc(bytes));
            ASSERT_EQ(bytes, expected) << Hex(sjis);
            ++compared;
        }
    }
    EXPECT_GT(compared, 6000); // JIS X 0208 has 6879 characters
}

TEST(CodePage, EncodesCp932ByTheMicrosoftTable) {
    struct Case {
        const char* what;
        QString text;
        QByteArray bytes;
        bool lossless;
    };
    // Loss cannot be detected by looking for "?" in the output: a literal "?" is lossless, while
    // U+2212 becomes 81 7C without any "?" and reads back as U+FF0D. An emoji is two code units in
    // the QString but must give a single "?".
    const std::vector<Case> cases = {
        {"empty", QString(), QByteArray(), true},
        {"ascii", "C:/log.txt", "C:/log.txt", true},
        {"a literal question mark", "?", "?", true},
        {"kana and kanji", Text(u"あ表ｱ"), Bytes({0x82, 0xA0, 0x95, 0x5C, 0xB1}), true},
        {"fullwidth tilde U+FF5E", Text(u"～"), Bytes({0x81, 0x60}), true},
        {"fullwidth hyphen-minus U+FF0D", Text(u"－"), Bytes({0x81, 0x7C}), true},
        {"circled one, NEC row 13", Text(u"①"), Bytes({0x87, 0x40}), true},
        {"IBM extension 髙", Text(u"髙"), Bytes({0xFB, 0xFC}), true},
        // glibc maps these one way: they read back as another character.
        {"minus sign U+2212", Text(u"−"), Bytes({0x81, 0x7C}), false},
        {"wave dash U+301C", Text(u"〜"), Bytes({0x81, 0x60}), false},
        {"yen sign U+00A5", Text(u"¥"), QByteArray("\\"), false},
        // Not in the table at all: one "?" per character.
        {"emoji", Text(u"a😀b"), "a?b", false},
        {"two emoji", Text(u"😀😀"), "??", false},
        {"hangul", Text(u"한"), "?", false},
        {"escaped name byte", Text(u"x\xDC80y"), "x?y", false},
        {"lone high surrogate at the end", Text(u"a\xD800"), "a?", false},
        {"lone high surrogate before text", Text(u"\xD800\x62"), "?b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check fails if EncodeText leaves
        // the flag unwritten.
        bool lossless = !c.lossless;
        const QByteArray out = EncodeText(c.text, CodePage::Cp932, &lossless);
        EXPECT_EQ(out, c.bytes) << Hex(out);
        EXPECT_EQ(lossless, c.lossless);
        EXPECT_EQ(EncodeText(c.text, CodePage::Cp932), c.bytes); // without the flag
    }
}

TEST(CodePage, EncodesEucJpFromTheCp932Bytes) {
    struct Case {
        const char* what;
        QString text;
        QByteArray bytes;
        bool lossless;
    };
    // The text passes through CP932 before the arithmetic: ～ becomes 81 60 and then A1 C1. 髙
    // survives the first step as FB FC and turns into "?" in the second, so the flag has to cover
    // losses in both steps.
    const std::vector<Case> cases = {
        {"mixed", Text(u"Aあｱ"), Bytes({0x41, 0xA4, 0xA2, 0x8E, 0xB1}), true},
        {"circled one", Text(u"①"), Bytes({0xAD, 0xA1}), true},
        {"fullwidth tilde", Text(u"～"), Bytes({0xA1, 0xC1}), true},
        {"IBM extension EUC-JP lacks", Text(u"a髙b"), "a?b", false},
        {"user-defined area", Text(u"\uE000"), "?", false},
        {"emoji", Text(u"😀"), "?", false},
        {"empty", QString(), QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool lossless = !c.lossless;
        const QByteArray out = EncodeText(c.text, CodePage::EucJp, &lossless);
        EXPECT_EQ(out, c.bytes) << Hex(out);
        EXPECT_EQ(lossless, c.lossless);
    }
}

TEST(CodePage, EncodesUnicodeFormsWithoutByteOrderMark) {
    // One character for each UTF-8 length from 1 to 4 bytes. The last, U+1F600, is the surrogate
    // pair D83D DE00 in UTF-16.
    const QString text = Text(u"aé日😀");
    struct Case {
        CodePage cp;
        QByteArray bytes;
        QByteArray question;
    };
    const std::vector<Case> cases = {
        {CodePage::Utf8, Bytes({0x61, 0xC3, 0xA9, 0xE6, 0x97, 0xA5, 0xF0, 0x9F, 0x98, 0x80}), "?"},
        {CodePage::Utf16Le, Bytes({0x61, 0, 0xE9, 0, 0xE5, 0x65, 0x3D, 0xD8, 0x00, 0xDE}),
         QByteArray("?\0", 2)},
        {CodePage::Utf16Be, Bytes({0, 0x61, 0, 0xE9, 0x65, 0xE5, 0xD8, 0x3D, 0xDE, 0x00}),
         QByteArray("\0?", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cp));
        bool lossless = false;
        EXPECT_EQ(EncodeText(text, c.cp, &lossless), c.bytes);
        EXPECT_TRUE(lossless);
        EXPECT_EQ(DecodeText(c.bytes, c.cp), text);

        // A lone surrogate is no character: "?" in the code page's own form.
        const QByteArray a = EncodeText("a", c.cp);
        // The flag is true from the check above, so a false here proves that this call wrote it.
        EXPECT_EQ(EncodeText(Text(u"a\xDC80"), c.cp, &lossless), a + c.question);
        EXPECT_FALSE(lossless);
        // The letter after the unpaired high surrogate must survive and not be swallowed as the
        // second half of a pair.
        EXPECT_EQ(EncodeText(Text(u"\xD800\x61"), c.cp, &lossless), c.question + a);
        EXPECT_FALSE(lossless);
    }
}

TEST(CodePage, DecodesAndMarksWhatCannotBeDecoded) {
    struct Case {
        const char* what;
        CodePage cp;
        QByteArray bytes;
        QString text;
    };
    // How much one U+FFFD stands for depends on the error. In 81 20 the lead byte alone is
    // replaced and the space is kept. The encoded surrogate ED A0 80 gives one mark per byte,
    // while the truncated E3 81 gives a single mark for both bytes.
    const std::vector<Case> cases = {
        {"cp932 text", CodePage::Cp932, Bytes({0x82, 0xA0, 0xB1, 0x5C, 0x7E, 0x81, 0x60, 0x81, 0x7C}),
         Text(u"あｱ\\~～－")},
        {"cp932 bad trail byte", CodePage::Cp932, Bytes({0x81, 0x20, 0x41}), Text(u"\uFFFD A")},
        {"cp932 lead at the end", CodePage::Cp932, Bytes({0x41, 0x82}), Text(u"A\uFFFD")},
        {"euc-jp text", CodePage::EucJp, Bytes({0xA4, 0xA2, 0x8E, 0xB1, 0xAD, 0xA1, 0xA1, 0xC1}),
         Text(u"あｱ①～")},
        {"euc-jp stray byte", CodePage::EucJp, Bytes({0x41, 0xFF, 0x42}), Text(u"A\uFFFDB")},
        {"utf-8 bad byte", CodePage::Utf8, Bytes({0x61, 0xFF, 0x62}), Text(u"a\uFFFDb")},
        {"utf-8 encoded surrogate", CodePage::Utf8, Bytes({0xED, 0xA0, 0x80}), Text(u"\uFFFD\uFFFD\uFFFD")},
        {"utf-8 truncated at the end", CodePage::Utf8, Bytes({0x61, 0xE3, 0x81}), Text(u"a\uFFFD")},
        {"utf-16le odd length", CodePage::Utf16Le, Bytes({0x61, 0x00, 0x62}), Text(u"a\uFFFD")},
        {"utf-16le lone low surrogate", CodePage::Utf16Le, Bytes({0x00, 0xDC, 0x61, 0x00}), Text(u"\uFFFDa")},
        {"utf-16be", CodePage::Utf16Be, Bytes({0x00, 0x61, 0x30, 0x42}), Text(u"aあ")},
        {"empty", CodePage::Utf8, QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeText(c.bytes, c.cp), c.text);
        bool lossless = c.text.contains(QChar::ReplacementCharacter); // the wrong answer until told
        DecodeText(c.bytes, c.cp, &lossless);
        // U+FFFD can serve as the sign of loss because no case contains a genuinely encoded one.
        EXPECT_EQ(lossless, !c.text.contains(QChar::ReplacementCharacter))
            << "told whether anything was lost";
    }
}

// Long mixed text: the buffers must grow and every piece keep its place.
TEST(CodePage, RoundTripsLongText) {
    QString text;
    QString expectedCp932;
    // Each piece has 8 code units, 24000 in total, and takes 12 bytes in CP932 and 20 in UTF-8.
    for (int i = 0; i < 3000; ++i) {
        text += Text(u"ファイルa😀表");
        expectedCp932 += Text(u"ファイルa?表");
    }
    for (CodePage cp : {CodePage::Cp932, CodePage::EucJp}) {
        bool lossless = true;
        const QByteArray bytes = EncodeText(text, cp, &lossless);
        EXPECT_FALSE(lossless);
        // One expected text serves both code pages, since the kana, the letter and the kanji exist
        // in each and the emoji in neither.
        EXPECT_EQ(DecodeText(bytes, cp), expectedCp932);
    }
    // The Unicode forms can hold the emoji, so here the text must come back unchanged.
    for (CodePage cp : {CodePage::Utf8, CodePage::Utf16Le, CodePage::Utf16Be}) {
        bool lossless = false;
        EXPECT_EQ(DecodeText(EncodeText(text, cp, &lossless), cp), text);
        EXPECT_TRUE(lossless);
    }
}
