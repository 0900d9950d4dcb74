// Collation: Compare and the sort keys must give one order, in the C locale
// (code units) and in a real one.
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

namespace {
int Sign(int v) {
    return (v > 0) - (v < 0);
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

TEST(Collation, CLocaleIsCodeUnitOrderAndJapaneseIsLinguistic) {
    const platform::CCollator c{QStringLiteral("C")};
    EXPECT_LT(c.Compare(u"B", u"a"), 0); // upper case first, as the code units say
    EXPECT_LT(c.Compare(u"10", u"9"), 0);
    const platform::CCollator ja{QStringLiteral("ja_JP")};
    EXPECT_LT(ja.Compare(u"a", u"B"), 0); // letters before case
    EXPECT_LT(ja.Compare(u"a", u"A"), 0);
    EXPECT_EQ(ja.Compare(u"a\u0301", u"á"), 0); // decomposed and composed forms alike
}
