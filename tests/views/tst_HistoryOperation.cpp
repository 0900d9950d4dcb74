// The back/forward history on its own, over a tree whose items are numbers:
// recording with truncation, steps and runs past either end, the purge of
// deleted items and of neighbouring twins, a current entry lost to the purge,
// and the drop-down lists.
#include "views/HistoryOperation.h"

#include <QTest>
#include <set>

namespace {

// Items are numbers; "/f<n>" is the path an item shows.
class CNumberTree : public CHistoryTree {
public:
    // An item is live until its number enters m_Dead. The history gets no notice of that and can
    // find out only in a call that is given the tree.
    bool IsLiveItem(HTREEITEM item) const override { return m_Dead.count(item) == 0; }
    QString GetItemPath(HTREEITEM item) const override { return QStringLiteral("/f%1").arg(item); }
    std::set<HTREEITEM> m_Dead;
};

// Gives the space-separated form of the "entries" column; an empty history becomes an empty
// string, which equals the "" of its rows.
QString Join(const std::vector<HTREEITEM>& items) {
    QStringList parts;
    for (HTREEITEM i : items)
        parts << QString::number(i);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestHistoryOperation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls operations_data to build the table, then operations once per row, so each row
    // starts with a fresh tree and history.
    void operations_data();
    void operations();
    void listsAreNearestFirst();
};

// ops: "+n" records item n, "<n" and ">n" step n back and forward (their
// results are collected), "xn" deletes item n from the tree, "p" purges.
void TestHistoryOperation::operations_data() {
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("canBack");
    QTest::addColumn<bool>("canForward");

    // Two steps back from 3 reach 2 and then 1. Recording 4 there cuts off 2 and 3, which leaves 1
    // 4 with nothing ahead.
    QTest::newRow("a new selection after two steps back drops the forward entries")
        << "+1 +2 +3 <1 <1 +4"
        << "1 4" << 4 << "2 1" << true << false;
    QTest::newRow("the current item again adds nothing") << "+1 +1"
                                                         << "1" << 1 << "" << false << false;
    QTest::newRow("a return to an older item is a new entry") << "+1 +2 +1"
                                                              << "1 2 1" << 1 << "" << true << false;
    // The second <1 finds nothing older, yields 0 and keeps the place on 1, which is why the next
    // >1 reaches 2.
    QTest::newRow("no step past the oldest or newest entry") << "+1 +2 <1 <1 >1 >1"
                                                             << "1 2" << 2 << "1 0 2 0" << true << false;
    QTest::newRow("an empty history steps nowhere") << "<1 >1"
                                                    << "" << 0 << "0 0" << false << false;
    // Without 2 the list would read 1 1 3. Merging the two 1s makes one step back from 3 lead to a
    // different item.
    QTest::newRow("a deleted item and the older of two neighbouring twins go")
        << "+1 +2 +1 +3 x2 p"
        << "1 3" << 3 << "" << true << false;
    // <1 makes 2 the current entry. Once 2 is purged, 3 counts as current, so recording 4 finds
    // nothing ahead of it to cut and 3 survives.
    QTest::newRow("a purged current entry counts as the newest, nothing else is dropped")
        << "+1 +2 +3 <1 x2 +4"
        << "1 3 4" << 4 << "2" << true << false;
    // <2 stands on 1, which is then deleted. The last <1 counts from 3 and lands on 2, now the
    // oldest entry, so only the way forward is open.
    QTest::newRow("a step from a purged current entry starts at the newest")
        << "+1 +2 +3 <2 x1 <1"
        << "2 3" << 2 << "1 2" << false << true;
    // Unlike a single step at the end, a run of 5 over three entries gives up the position:
    // current is 0 and neither direction is open, though the entries stay.
    QTest::newRow("running past the oldest entry leaves no current entry")
        << "+1 +2 +3 <5"
        << "1 2 3" << 0 << "0" << false << false;
    QTest::newRow("without a current entry a selection is appended")
        << "+1 +2 +3 <5 +4"
        << "1 2 3 4" << 4 << "0" << true << false;
    QTest::newRow("steps of several entries") << "+1 +2 +3 +4 <3 >2"
                                              << "1 2 3 4" << 3 << "1 3" << true << true;
    QTest::newRow("every item deleted empties it") << "+1 +2 x1 x2 p"
                                                   << "" << 0 << "" << false << false;
}

void TestHistoryOperation::operations() {
    QFETCH(QString, ops);
    QFETCH(QString, entries);
    QFETCH(int, current);
    QFETCH(QString, steps);
    QFETCH(bool, canBack);
    QFETCH(bool, canForward);

    CNumberTree tree;
    CHistoryOperation history;
    QStringList results;
    for (const QString& op : ops.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const HTREEITEM n = op.mid(1).toULongLong();
        switch (op.at(0).toLatin1()) {
        case '+':
            history.Add(n, tree);
            break;
        case '<':
            results << QString::number(history.Back(tree, int(n)));
            break;
        case '>':
            results << QString::number(history.Forward(tree, int(n)));
            break;
        case 'x':
            tree.m_Dead.insert(n);
            break;
        case 'p':
            history.Purge(tree);
            break;
        default:
            QFAIL(qPrintable(op));
        }
    }
    // GetEntries and the CanGo queries take no tree, so they show what the operations left behind.
    // A deletion at the end of a row needs a "p" to become visible here.
    QCOMPARE(Join(history.GetEntries()), entries);
    QCOMPARE(history.GetCurrent(), HTREEITEM(current));
    QCOMPARE(results.join(QLatin1Char(' ')), steps);
    QCOMPARE(history.CanGoBack(), canBack);
    QCOMPARE(history.CanGoForward(), canForward);
}

void TestHistoryOperation::listsAreNearestFirst() {
    CNumberTree tree;
    CHistoryOperation history;
    for (HTREEITEM i = 1; i <= 31; ++i)
        history.Add(i, tree);
    // 30 older entries, 20 asked for: the 20 nearest, nearest first.
    QStringList back{QStringLiteral("stale")};
    history.GetBackList(tree, back, 20);
    QCOMPARE(back.size(), 20);
    QCOMPARE(back.front(), QStringLiteral("/f30"));
    QCOMPARE(back.back(), QStringLiteral("/f11"));
    QStringList forward{QStringLiteral("stale")};
    history.GetForwardList(tree, forward, 20);
    QVERIFY(forward.isEmpty());
    // Entry k of the list is k + 1 steps back; deleted items are not listed.
    QCOMPARE(history.Back(tree, 3), HTREEITEM(28));
    history.GetForwardList(tree, forward, 20);
    QCOMPARE(forward, (QStringList{QStringLiteral("/f29"), QStringLiteral("/f30"), QStringLiteral("/f31")}));
    // With 30 gone and two paths asked for, 31 moves up: a deleted item does not use up one of the
    // places.
    tree.m_Dead.insert(30);
    history.GetForwardList(tree, forward, 2);
    QCOMPARE(forward, (QStringList{QStringLiteral("/f29"), QStringLiteral("/f31")}));
    history.Clear();
    // back still holds the 20 paths of the first call, so an empty list here also shows that old
    // content is removed.
    history.GetBackList(tree, back, 20);
    QVERIFY(back.isEmpty());
    QCOMPARE(history.GetCurrent(), HTREEITEM(0));
}

QTEST_GUILESS_MAIN(TestHistoryOperation)
#include "tst_HistoryOperation.moc"
