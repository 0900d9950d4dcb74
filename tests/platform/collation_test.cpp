// Collation: Compare and the sort keys must give one order; the C locale
// collates linguistically (ICU's root locale), as every Windows locale does;
// the collation locale comes from LC_ALL, LC_COLLATE and LANG.
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// The three variables collation reads, set for one scope and put back after.
class CollationEnv {
public:
    CollationEnv(const char* all, const char* collate, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_COLLATE", collate);
        Set("LANG", lang);
    }
    ~CollationEnv() {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
        }
    }
    CollationEnv(const CollationEnv&) = delete;
    CollationEnv& operator=(const CollationEnv&) = delete;

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> m_Saved;
};

QStringList Sorted(const platform::CCollator& collator, QStringList texts) {
    std::sort(texts.begin(), texts.end(),
              [&](const QString& a, const QString& b) { return collator.Compare(a, b) < 0; });
    return texts;
}
} // namespace

TEST(Collation, KeysOrderAsCompareDoes) {
    const QStringList texts = {"",       "a",      "A",       "b",  "B", "ab",
                               "a b",    "á",      "a\u0301", "10", "9", "日本",
                               "にほん", "ニホン", "ｱ",       "ア", "😀", QString(QChar(0xDCFF)),
                               "\uFFFD", "z",      "Z",       "é",  "e"};
    for (const char* locale : {"C", "ja_JP", "en_US"}) {
        const platform::CCollator collator{QString::fromLatin1(locale)};
        for (const QString& a : texts) {
            std::string ka;
            collator.AppendSortKey(a, ka);
            EXPECT_EQ(collator.Compare(a, a), 0) << locale;
            for (const QString& b : texts) {
                std::string kb;
                collator.AppendSortKey(b, kb);
                EXPECT_EQ(Sign(collator.Compare(a, b)), Sign(ka.compare(kb)))
                    << locale << ": " << a.toStdString() << " / " << b.toStdString();
                EXPECT_EQ(Sign(collator.Compare(a, b)), -Sign(collator.Compare(b, a))) << locale;
            }
        }
    }
}

// The keys of ASCII names, which the collator may make without ICU, are ICU's
// own bytes (AppendSortKey's): in locales with plain settings and in ones
// with contractions of ASCII letters (Czech "ch", Hungarian "dzs") or
// capitals first (Danish); with punctuation, capitals in runs, control
// characters, long runs of one weight and texts too long for the shortcut.
TEST(Collation, SortKeysOfAsciiTextsAreIcusBytes) {
    std::vector<QString> texts = {"",
                                  " ",
                                  "a",
                                  "A",
                                  "aB",
                                  "IMG_0001.JPG",
                                  "f0000000000000123456",
                                  "-_~",
                                  "ch",
                                  "chata",
                                  "dzsungel",
                                  "Aa",
                                  "aA",
                                  "a\x01"
                                  "b",
                                  "\x7F",
                                  "tab\tbed"};
    for (const int n : {32, 33, 34, 66, 97, 98, 195, 255, 256, 300})
        for (const char* run : {"a", "A", "-"})
            texts.push_back(QString::fromLatin1(run).repeated(n) + u'z');
    std::mt19937 random(3);
    for (int i = 0; i < 500; ++i) {
        QString text;
        for (size_t length = 1 + random() % 40; length > 0; --length)
            text += QChar(char16_t(random() % 4 == 0 ? u'A' + random() % 26 : 0x20 + random() % 0x60));
        texts.push_back(text);
    }
    const std::pair<const char*, bool> locales[] = {{"C", true},     {"ja_JP", true},  {"en_US", true},
                                                    {"de_DE", true}, {"cs_CZ", false}, {"hu_HU", false},
                                                    {"da_DK", false}};
    for (const auto& [locale, shortcut] : locales) {
        const platform::CCollator collator{QString::fromLatin1(locale)};
        EXPECT_EQ(collator.MakesAsciiKeys(), shortcut) << locale;
        for (const QString& text : texts) {
            std::string icu;
            collator.AppendSortKey(text, icu);
            std::vector<uint8_t> key(4 * size_t(text.size()) + 16);
            const size_t length = collator.SortKey(text, key.data(), key.size());
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(key.data()), length), icu)
                << locale << ": " << text.toStdString();
            // Too little room: the length alone.
            EXPECT_EQ(collator.SortKey(text, key.data(), 2), icu.size()) << locale;
        }
    }
}

TEST(Collation, TheCLocaleCollatesLinguistically) {
    // The order users saw under LANG=C.UTF-8 in the lists was "GConf,
    // ImageMagick-6, ..., aclocal": code units, capitals first.
    const QStringList names = {"aclocal", "GConf", "ada", "ImageMagick-6", "zsh", "Xorg", "bash"};
    const QStringList expected = {"aclocal", "ada", "bash", "GConf", "ImageMagick-6", "Xorg", "zsh"};
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "C.utf8", "", "root"}) {
        const platform::CCollator c{QString::fromLatin1(locale)};
        EXPECT_EQ(Sorted(c, names), expected) << locale;
        EXPECT_LT(c.Compare(u"a", u"B"), 0) << locale;
        EXPECT_LT(c.Compare(u"readme", u"README"), 0) << locale; // case decides last, small letters first
        EXPECT_LT(c.Compare(u"10", u"9"), 0) << locale;          // digits one by one, as on Windows
    }
    const platform::CCollator ja{QStringLiteral("ja_JP")};
    EXPECT_LT(ja.Compare(u"a", u"B"), 0); // letters before case
    EXPECT_LT(ja.Compare(u"a", u"A"), 0);
    EXPECT_EQ(ja.Compare(u"a\u0301", u"á"), 0); // decomposed and composed forms alike
}

TEST(Collation, TheLocaleComesFromLcAllThenLcCollateThenLang) {
    struct Case {
        const char* all;
        const char* collate;
        const char* lang;
        const char* locale;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "root"},
        {nullptr, nullptr, "C.UTF-8", "root"},
        {nullptr, nullptr, "POSIX", "root"},
        {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP"},
        {nullptr, "de_DE.UTF-8@euro", "ja_JP.UTF-8", "de_DE"},
        {"C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "root"},
        {"", "", "sv_SE.ISO-8859-1", "sv_SE"}, // empty counts as not set
    };
    for (const Case& c : cases) {
        const CollationEnv env(c.all, c.collate, c.lang);
        EXPECT_EQ(platform::SystemCollationLocale(), QString::fromLatin1(c.locale))
            << (c.all ? c.all : "-") << " " << (c.collate ? c.collate : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // The default collator follows it: Swedish puts "ä" after "z", the root locale next to "a".
    {
        const CollationEnv env(nullptr, nullptr, "sv_SE.UTF-8");
        EXPECT_GT(platform::CCollator().Compare(u"ä", u"z"), 0);
    }
    {
        const CollationEnv env("C.UTF-8", nullptr, "sv_SE.UTF-8");
        EXPECT_LT(platform::CCollator().Compare(u"ä", u"z"), 0);
        EXPECT_LT(platform::CCollator().Compare(u"apple", u"Zoo"), 0);
    }
}
