#include "platform/NameBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using platform::NameToQString;
using platform::QStringToName;

namespace {

std::string Hex(const std::string& s) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
        out += ' ';
    }
    return out;
}

std::string Units(const QString& s) {
    std::string out;
    for (QChar c : s)
        out += QString::number(c.unicode(), 16).toStdString() + ' ';
    return out;
}

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u16string text;
};

} // namespace

// Each row: the name's bytes, the UTF-16 they must give, and back again.
TEST(NameBytes, DecodesValidUtf8AndEscapesEachInvalidByte) {
    const std::vector<DecodeCase> cases = {
        {"empty", "", u""},
        {"ascii", "report.txt", u"report.txt"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", u"日本語"},
        {"U+0080 lowest two-byte", "\xC2\x80", u"\u0080"},
        {"U+07FF highest two-byte", "\xDF\xBF", u"\u07FF"},
        {"U+0800 lowest three-byte", "\xE0\xA0\x80", u"\u0800"},
        {"U+D7FF below the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"U+E000 above the surrogates", "\xEE\x80\x80", u"\uE000"},
        {"U+FFFF", "\xEF\xBF\xBF", u"\uFFFF"},
        {"U+10000 lowest four-byte", "\xF0\x90\x80\x80", u"\U00010000"},
        {"U+10FFFF highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"emoji between ascii", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
        // The UTF-16 of U+1F480 ends in DC80, which must stay part of the pair.
        {"pair whose low half is DC80", "\xF0\x9F\x92\x80", u"\U0001F480"},
        {"latin-1 name", "caf\xE9", u"caf\xDCE9"},
        {"stray continuation", "\x80", u"\xDC80"},
        {"0xFF", "\xFF", u"\xDCFF"},
        {"overlong slash C0 AF", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"overlong C1 BF", "\xC1\xBF", u"\xDCC1\xDCBF"},
        {"overlong three-byte E0 80 AF", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},
        {"overlong four-byte F0 80 80 AF", "\xF0\x80\x80\xAF", u"\xDCF0\xDC80\xDC80\xDCAF"},
        {"encoded surrogate ED A0 80", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"encoded surrogate ED BF BF", "\xED\xBF\xBF", u"\xDCED\xDCBF\xDCBF"},
        // The UTF-8 form of an escape is itself invalid, so it cannot be confused with one.
        {"UTF-8 of U+DC80", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"F5 lead", "\xF5\x80\x80\x80", u"\xDCF5\xDC80\xDC80\xDC80"},
        {"truncated at the end", "ab\xE3\x81", u"ab\xDCE3\xDC81"},
        {"truncated before ascii", "\xE3\x81\x41", u"\xDCE3\xDC81\x41"},
        {"truncated before a valid sequence", "\xE3\xE3\x81\x82", u"\xDCE3\u3042"},
        {"four-byte cut short", "\xF0\x9F\x98", u"\xDCF0\xDC9F\xDC98"},
        {"two-byte lead then ascii", "\xC3\x41", u"\xDCC3\x41"},
        // Non-ASCII just before, on and after the eight-byte boundary of the fast scan.
        {"non-ascii at 7", "abcdefg\xC3\xA9", u"abcdefgé"},
        {"non-ascii at 8", "abcdefgh\xC3\xA9", u"abcdefghé"},
        {"non-ascii at 9", "abcdefghi\xFF", u"abcdefghi\xDCFF"},
        {"long ascii then escape", std::string(40, 'x') + "\x80", std::u16string(40, u'x') + u"\xDC80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = NameToQString(c.bytes);
        EXPECT_EQ(text, QString::fromStdU16String(c.text)) << Units(text);
        EXPECT_EQ(QStringToName(text), c.bytes) << Hex(QStringToName(text));
    }
}

TEST(NameBytes, EncodesTextThatNoNameProducesAsUtf8) {
    struct Case {
        const char* what;
        std::u16string text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"lone high surrogate at the end", u"a\xD800", "a\xEF\xBF\xBD"},
        {"lone high surrogate before ascii", u"\xD83D\x62", "\xEF\xBF\xBD\x62"},
        {"two high surrogates", u"\xD800\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"low surrogate below the escapes", u"\xDC7F", "\xEF\xBF\xBD"},
        {"low surrogate above the escapes", u"\xDD00", "\xEF\xBF\xBD"},
        {"escape after a pair", u"\U0001F600\xDC80", "\xF0\x9F\x98\x80\x80"},
        {"escape then high surrogate", u"\xDCFF\xD800", "\xFF\xEF\xBF\xBD"},
        {"U+FFFD itself", u"\uFFFD", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QStringToName(QString::fromStdU16String(c.text)), c.bytes);
    }
}

// Every byte string of length 1 and 2, then random ones of every length up to
// 40 drawn from bytes that make both valid and broken sequences likely.
TEST(NameBytes, BytesToTextToBytesIsTheIdentity) {
    std::string s;
    for (int a = 0; a < 256; ++a) {
        s.assign(1, char(a));
        ASSERT_EQ(QStringToName(NameToQString(s)), s) << Hex(s);
        for (int b = 0; b < 256; ++b) {
            s.assign({char(a), char(b)});
            ASSERT_EQ(QStringToName(NameToQString(s)), s) << Hex(s);
        }
    }

    const unsigned char pool[] = {'a',  '/',  0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                  0xC2, 0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFE, 0xFF, 0xB2};
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<size_t> pick(0, sizeof(pool) - 1);
    for (int round = 0; round < 20000; ++round) {
        s.resize(size_t(round % 41));
        for (char& c : s)
            c = char(pool[pick(rng)]);
        ASSERT_EQ(QStringToName(NameToQString(s)), s) << Hex(s);
    }
}

// On valid UTF-8 our decoder must agree with Qt's, and on text without lone
// surrogates our encoder with Qt's.
TEST(NameBytes, AgreesWithQtOnValidText) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> plane(0, 3);
    std::uniform_int_distribution<uint32_t> ascii(0x20, 0x7E), two(0x80, 0x7FF), three(0x800, 0xFFFF),
        four(0x10000, 0x10FFFF);
    for (int round = 0; round < 5000; ++round) {
        std::u32string cps;
        const int len = round % 17;
        while (int(cps.size()) < len) {
            uint32_t cp = 0;
            switch (plane(rng)) {
            case 0:
                cp = ascii(rng);
                break;
            case 1:
                cp = two(rng);
                break;
            case 2:
                cp = three(rng);
                break;
            default:
                cp = four(rng);
                break;
            }
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            cps += char32_t(cp);
        }
        const QString text = QString::fromUcs4(cps.data(), qsizetype(cps.size()));
        const QByteArray utf8 = text.toUtf8();
        const std::string bytes(utf8.constData(), size_t(utf8.size()));
        ASSERT_EQ(QStringToName(text), bytes) << Units(text);
        ASSERT_EQ(NameToQString(bytes), text) << Hex(bytes);
    }
}

// What a view shows of a name: control characters as their symbols, DEL as
// U+2421, every byte that is not UTF-8 as U+FFFD; everything else, surrogate
// pairs included, as it is. keepTab leaves tabs alone.
TEST(DisplayName, ControlCharactersAndForeignBytesBecomeVisible) {
    const struct {
        const char* what;
        std::string bytes;
        std::u16string shown, shownKeepingTabs;
    } cases[] = {
        {"plain", "report.txt", u"report.txt", u"report.txt"},
        {"Japanese and emoji", "写真 😀.jpg", u"写真 😀.jpg", u"写真 😀.jpg"},
        {"tab", "a\tb", u"a\u2409b", u"a\tb"},
        {"new line and return", "x\ny\r", u"x\u240Ay\u240D", u"x\u240Ay\u240D"},
        {"NUL-free C0 ends and DEL", std::string("\x01 \x1f \x7f", 5), u"\u2401 \u241F \u2421",
         u"\u2401 \u241F \u2421"},
        {"bytes that are not UTF-8", "d\xff\xfe.bin", u"d\uFFFD\uFFFD.bin", u"d\uFFFD\uFFFD.bin"},
        {"a tab beside a foreign byte", "\t\x80", u"\u2409\uFFFD", u"\t\uFFFD"},
    };
    for (const auto& c : cases) {
        const QString name = NameToQString(c.bytes);
        EXPECT_EQ(platform::DisplayName(name).toStdU16String(), c.shown) << c.what;
        EXPECT_EQ(platform::DisplayName(name, true).toStdU16String(), c.shownKeepingTabs) << c.what;
    }
    // Lone surrogates that no name gives are shown the same way.
    const QString lone = QString(QChar(0xD800)) + u'x' + QChar(0xDC00);
    EXPECT_EQ(platform::DisplayName(lone).toStdU16String(), std::u16string(u"\uFFFDx\uFFFD"));
}
