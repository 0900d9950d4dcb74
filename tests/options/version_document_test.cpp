// The update check's version document: what is read from the newest block and
// the past versions, which missing pieces fail the check, the order of the
// past versions, the body's framing, and the version comparison.
#include "options/VerCheck.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// Builds a body in the form ParseBody reads: the mark bytes FF FE, then each UTF-16 code unit with
// its low byte first. 速 (U+901F), for example, becomes 1F 90.
QByteArray Body(const QString& text) {
    QByteArray body("\xFF\xFE", 2);
    for (QChar c : text) {
        body.append(char(c.unicode() & 0xFF));
        body.append(char(c.unicode() >> 8));
    }
    return body;
}

// A complete newest block that the tests below extend. The closing tag has to stay last: the zero
// character test cuts off the final five characters to leave the block open.
const QString kNewest =
    QStringLiteral("<MostRecent Major='2' Minor='10' Revision='0'>"
                   "<Date>2024/05/01</Date><Size>3.2MB</Size>"
                   "<Data>速度を改善しました</Data><Data>https://velmorak.example.org/</Data>"
                   "</MostRecent>");

// Each single arg() fills the lowest numbered marker still left, so the three numbers go in by
// position. Date and inner share one call, so a marker inside the date would not be replaced by
// inner.
QString Past(int major, int minor, int revision, const QString& date, const QString& inner = QString()) {
    return QStringLiteral(
               "<Recent Major='%1' Minor='%2' Revision='%3'><Date>%4</Date><Size>1MB</Size>%5</Recent>")
        .arg(major)
        .arg(minor)
        .arg(revision)
        .arg(date, inner);
}

} // namespace

TEST(VersionDocument, ReadsTheNewestVersionAndItsNotes) {
    CVerCheck check;
    // The enclosing element is optional: the tests that pass kNewest on its own get 1 as well.
    ASSERT_EQ(check.ParseBody(Body(QStringLiteral("<Velmorak>") + kNewest + QStringLiteral("</Velmorak>"))),
              1);
    EXPECT_EQ(check.GetVersionText(), QStringLiteral("2.10.0"));
    EXPECT_EQ(check.GetDate(), QStringLiteral("2024/05/01"));
    EXPECT_EQ(check.GetSizeText(), QStringLiteral("3.2MB"));
    EXPECT_EQ(check.m_Notes, (QStringList{QStringLiteral("速度を改善しました"),
                                          QStringLiteral("https://velmorak.example.org/")}));
    EXPECT_TRUE(check.m_HistoryKeys.isEmpty()); // no <Recent at all

    // Attributes in any order, a block without notes, values read as atoi does,
    // texts as they stand.
    CVerCheck other;
    // Leading blanks and a plus sign are skipped and reading stops at the first non-digit, so '
    // +7x' gives 7, the empty Minor gives 0 and '-3' stays negative. An empty attribute is
    // accepted, while an absent one fails the parse, as the next test shows.
    ASSERT_EQ(other.Parse(QStringLiteral("<MostRecent Revision=' +7x' Minor='' Major='-3'>"
                                         "<Size></Size><Date> 2024/1/2 &amp; </Date></MostRecent>")),
              1);
    EXPECT_EQ(other.GetVersionText(), QStringLiteral("-3.0.7"));
    EXPECT_EQ(other.GetDate(), QStringLiteral(" 2024/1/2 &amp; "));
    // A Size element that is present but empty passes the parse; the getter then returns the
    // placeholder 不明 ("unknown") instead of an empty text.
    EXPECT_EQ(other.GetSizeText(), QStringLiteral("不明"));
    EXPECT_TRUE(other.m_Notes.isEmpty());
}

TEST(VersionDocument, AMissingPieceOfTheNewestBlockFailsTheCheck) {
    // Well-formed Date and Size, shared so that a case using them fails for the reason it names
    // and not for want of these two.
    const QString pieces = QStringLiteral("<Date>d</Date><Size>s</Size>");
    // Several cases check where a search has to stop. The Revision after the end tag and the
    // </Size> after </MostRecent> are both in the text, but outside the tag or block they belong
    // to, so they must not be found.
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"no block",
         QStringLiteral("<Recent Major='1' Minor='0' Revision='0'>") + pieces + QStringLiteral("</Recent>")},
        {"no '>'", QStringLiteral("<MostRecent Major='1' Minor='0' Revision='0'")},
        {"no end", QStringLiteral("<MostRecent Major='1' Minor='0' Revision='0'>") + pieces},
        {"no Minor",
         QStringLiteral("<MostRecent Major='1' Revision='0'>") + pieces + QStringLiteral("</MostRecent>")},
        {"Revision after the end", QStringLiteral("<MostRecent Major='1' Minor='0'>") + pieces +
                                       QStringLiteral("</MostRecent> Revision='0'")},
        {"unclosed quote", QStringLiteral("<MostRecent Major='1' Minor='0' Revision='0>") + pieces +
                               QStringLiteral("</MostRecent>")},
        {"no Date",
         QStringLiteral("<MostRecent Major='1' Minor='0' Revision='0'><Size>s</Size></MostRecent>")},
        {"Size not closed inside",
         QStringLiteral(
             "<MostRecent Major='1' Minor='0' Revision='0'><Date>d</Date><Size>s</MostRecent></Size>")},
        {"unclosed note", QStringLiteral("<MostRecent Major='1' Minor='0' Revision='0'>") + pieces +
                              QStringLiteral("<Data>open</MostRecent>")},
        {"404 page", QStringLiteral("<html><body>Not Found</body></html>")},
    };
    for (const auto& c : cases) {
        // A new object for each case, so that nothing an earlier parse stored can influence the
        // result.
        CVerCheck check;
        EXPECT_EQ(check.Parse(c.text), 0) << c.what;
    }
}

TEST(VersionDocument, PastVersionsComeNewestFirst) {
    CVerCheck check;
    // The entries are deliberately out of order, so the expected list can come only from sorting
    // and not from document order.
    const QString text =
        kNewest + Past(2, 8, 0, QStringLiteral("a")) + Past(2, 9, 9, QStringLiteral("b")) +
        Past(2, 9, 6, QStringLiteral("c"), QStringLiteral("<Data>一</Data><Data>二</Data>")) +
        Past(2, 9, 9, QStringLiteral("d"));
    ASSERT_EQ(check.Parse(text), 1);
    // 2.9.9 twice: listed twice, both to the later entry; 002009009 before 002009006.
    EXPECT_EQ(check.m_HistoryKeys, (QStringList{QStringLiteral("002009009"), QStringLiteral("002009009"),
                                                QStringLiteral("002009006"), QStringLiteral("002008000")}));
    EXPECT_EQ(check.FindHistory(QStringLiteral("002009009"))->m_Date, QStringLiteral("d"));
    const CVerHistory* six = check.FindHistory(QStringLiteral("002009006"));
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->GetVersionText(), QStringLiteral("2.9.6"));
    EXPECT_EQ(six->m_Notes, (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
    // A key that was not read yields a null pointer, so a caller has to test the result before
    // using it.
    EXPECT_EQ(check.FindHistory(QStringLiteral("009009009")), nullptr);

    // 2.10.0 sorts before 2.9.9 as a key too.
    CVerCheck ten;
    // Padding each number to three digits makes text order equal number order: 002010000 is above
    // 002009009, whereas unpadded "2.10.0" would compare below "2.9.9".
    ASSERT_EQ(ten.Parse(kNewest + Past(2, 9, 9, QStringLiteral("x")) + Past(2, 10, 0, QStringLiteral("y"))),
              1);
    EXPECT_EQ(ten.m_HistoryKeys, (QStringList{QStringLiteral("002010000"), QStringLiteral("002009009")}));
}

TEST(VersionDocument, AMalformedPastVersionEndsThemButTheCheckSucceeds) {
    CVerCheck check;
    // Lacks Revision. The well-formed 2.9.2 placed after it must not appear in the list, because
    // reading stops here instead of skipping to the next entry.
    const QString broken =
        QStringLiteral("<Recent Major='2' Minor='9'><Date>x</Date><Size>s</Size></Recent>");
    ASSERT_EQ(check.Parse(kNewest + Past(2, 9, 1, QStringLiteral("a")) + broken +
                          Past(2, 9, 2, QStringLiteral("b"))),
              1);
    EXPECT_EQ(check.m_HistoryKeys, QStringList{QStringLiteral("002009001")});
    // An unclosed note of a past version ends its notes only.
    CVerCheck open;
    // The entry itself is closed, so it stays in the list with n1. The same fault in the newest
    // block fails the whole parse.
    ASSERT_EQ(
        open.Parse(kNewest + Past(2, 9, 1, QStringLiteral("a"), QStringLiteral("<Data>n1</Data><Data>n2"))),
        1);
    ASSERT_EQ(open.m_HistoryKeys.size(), 1);
    EXPECT_EQ(open.FindHistory(open.m_HistoryKeys[0])->m_Notes, QStringList{QStringLiteral("n1")});
}

TEST(VersionDocument, TheBodyIsUtf16AfterItsMarkUpToTheFirstZero) {
    // Two bytes or less, or a first character 0: success with version 0.0.0.
    for (const QByteArray& body : {QByteArray(), QByteArray("\xFF\xFE", 2), QByteArray("\x00\x00\x00\x00", 4),
                                   QByteArray("\xFF\xFE\x00\x00<", 5)}) {
        CVerCheck check;
        EXPECT_EQ(check.ParseBody(body), 1);
        EXPECT_EQ(check.GetVersionText(), QStringLiteral("0.0.0"));
        // Version 0.0.0 is how a successful check without content ends up offering no update.
        EXPECT_FALSE(check.IsNewerThan(QStringLiteral("0.0.1")));
    }
    // Whatever the mark's bytes; a 0 character ends the text (the rest would
    // have completed the block).
    QByteArray body = Body(kNewest);
    body[0] = 'x';
    body[1] = 'y';
    CVerCheck marked;
    EXPECT_EQ(marked.ParseBody(body), 1);
    // The first part ends in "</MostRe". The second part loses its own mark through mid(2), so the
    // zero character is the one thing that separates the two halves of the closing tag.
    QByteArray cut = Body(kNewest.left(kNewest.size() - 5));
    cut.append("\0\0", 2);
    cut.append(Body(kNewest.right(5)).mid(2));
    CVerCheck ended;
    EXPECT_EQ(ended.ParseBody(cut), 0);
    // An odd last byte is no character.
    CVerCheck odd;
    EXPECT_EQ(odd.ParseBody(Body(kNewest) + QByteArray("\x01", 1)), 1);
}

TEST(VersionDocument, NewerComparesTheThreeNumbersInTurn) {
    CVerCheck check;
    // The fields are set directly, so the comparison is tested apart from the parser.
    check.m_Major = 2;
    check.m_Minor = 10;
    check.m_Revision = 0;
    // The first number that differs decides: 2.10.0 beats 1.99.99 on the major number alone.
    // Absent or non-numeric parts count as 0, so "2.10" is equal and "" is older; -1 is below 0,
    // which makes "2.10.-1" older; a fourth part is ignored.
    const struct {
        const char* running;
        int newer;
    } cases[] = {{"2.9.9", 1}, {"2.10.0", 0}, {"2.10", 0},    {"2.9.99", 1}, {"2.11.0", 0},  {"1.99.99", 1},
                 {"3", 0},     {"", 1},       {"2.10.-1", 1}, {"x.y.z", 1},  {"2.10.0.5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(check.IsNewerThan(QString::fromLatin1(c.running)), c.newer) << c.running;
}

TEST(VersionDocument, TheRequestGoesUnderTheHomePage) {
    EXPECT_EQ(VersionCheckAddress(),
              QStringLiteral("https://velmorak.example.org/lime/lime.cgi?velmorak_ver2_64"));
    // No address, or one that is no web address: no request, a failure.
    for (const char* url : {"", "file:///etc/passwd", "ftp://example.org/x", "not a url", "http://"}) {
        CVerCheck check;
        EXPECT_EQ(check.Check(QString::fromLatin1(url)), 0) << url;
        // The address is stored even when it is refused.
        EXPECT_EQ(check.m_URL, QString::fromLatin1(url));
    }
}
