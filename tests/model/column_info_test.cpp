// Column layouts: the per-column settings text, moving a dragged header, and
// the order array handed to the list control.
#include "model/ColumnInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>

namespace {

std::string S(const QString& s) {
    return s.toStdString();
}

// n shown columns with order values 0..n-1.
CColumnInfo Layout(int n) {
    // SetCount comes first because it replaces all columns with zeroed ones and would wipe values
    // set before it. The flags are left at that zero.
    CColumnInfo info;
    info.SetCount(n);
    for (int i = 0; i < n; ++i) {
        info.m_Order[size_t(i)] = i;
        info.m_Width[size_t(i)] = 100;
        info.m_Visible[size_t(i)] = 1;
    }
    return info;
}

// The shown column ids from left to right.
std::vector<int> DisplayedIds(const CColumnInfo& info) {
    // GetOrderArray returns positions among the shown columns, not ids, so they are mapped back
    // through the list of shown ids. With column 2 of five hidden, shown is 0 1 3 4, and an order
    // array of 0 3 1 2 means the ids 0 4 1 3.
    std::vector<int> shown;
    for (int id = 0; id < info.m_Count; ++id) {
        if (info.m_Visible[size_t(id)])
            shown.push_back(id);
    }
    std::vector<int> order;
    info.GetOrderArray(order);
    std::vector<int> ids;
    for (int index : order)
        ids.push_back(shown[size_t(index)]);
    return ids;
}

} // namespace

TEST(ColumnInfo, ColumnTextsReadAndWrite) {
    CColumnInfo info;
    info.SetCount(3);
    const struct {
        const char* text;
        int width, order, visible, flags;
        const char* written;
    } cases[] = {
        {"120,2,1", 120, 2, 1, 0, "120,2,1,0"}, // the three-field text of older files
        {"", 0, 0, 0, 0, "0,0,0,0"},
        {"80,1,0,1", 80, 1, 0, 1, "80,1,0,1"},
        {"150,0,1,1", 150, 0, 1, 1, "150,0,1,1"},
        {" 7 ,x,-3", 7, 0, -3, 0, "7,0,-3,0"},
        {"90", 90, 0, 0, 0, "90,0,0,0"},
        {"1,2,3,4,5", 1, 2, 3, 4, "1,2,3,4"},
        {"99999999999,-99999999999,1,0", INT_MAX, INT_MIN, 1, 0, "2147483647,-2147483648,1,0"},
    };
    // Every text is parsed into the same column, so values of the case before are still there. The
    // empty text after "120,2,1" thus shows that missing fields are set to 0 and not left alone.
    // Text that is no number also gives 0, and numbers too large stop at the limits of int.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        info.Parse(1, QString::fromLatin1(c.text));
        EXPECT_EQ(info.m_Width[1], c.width);
        EXPECT_EQ(info.m_Order[1], c.order);
        EXPECT_EQ(info.m_Visible[1], c.visible);
        EXPECT_EQ(info.m_Flags[1], c.flags);
        EXPECT_EQ(S(info.Format(1)), c.written);
    }
    // Out-of-range ids are ignored and format as nothing.
    info.Parse(3, QStringLiteral("5,5,5,5"));
    // With three columns the valid ids are 0 to 2, so 3 and -1 are the nearest ones outside on
    // either side.
    info.Parse(-1, QStringLiteral("5,5,5,5"));
    EXPECT_TRUE(info.Format(3).isEmpty());
    EXPECT_TRUE(info.Format(-1).isEmpty());
    // Column 0 was not parsed at all; its zeros show that neither the cases nor the bad ids wrote
    // to a neighbour.
    EXPECT_EQ(S(info.Format(0)), "0,0,0,0");

    // SetCount starts over with fresh zeroed columns.
    info.SetCount(5);
    EXPECT_EQ(info.m_Count, 5);
    EXPECT_EQ(S(info.Format(1)), "0,0,0,0");
    EXPECT_EQ(S(info.Format(4)), "0,0,0,0");
    // A negative count is taken as 0, after which even id 0 is out of range.
    info.SetCount(-2);
    EXPECT_EQ(info.m_Count, 0);
    EXPECT_TRUE(info.Format(0).isEmpty());
}

TEST(ColumnInfo, MovingShownColumns) {
    CColumnInfo left = Layout(5);
    // m_Order is indexed by id and holds positions, while DisplayedIds is the reverse. Column 3
    // takes position 1, and columns 1 and 2, which it passes, each go up by one.
    left.MoveColumn(3, 1);
    EXPECT_EQ(left.m_Order, (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_EQ(DisplayedIds(left), (std::vector<int>{0, 3, 1, 2, 4}));

    CColumnInfo right = Layout(5);
    // Moving right, the passed columns 2 and 3 each go down by one. The target is the position the
    // column has after the move.
    right.MoveColumn(1, 3);
    EXPECT_EQ(right.m_Order, (std::vector<int>{0, 3, 1, 2, 4}));
    EXPECT_EQ(DisplayedIds(right), (std::vector<int>{0, 2, 3, 1, 4}));

    CColumnInfo stay = Layout(5);
    stay.MoveColumn(2, 2);
    EXPECT_EQ(stay.m_Order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ColumnInfo, HiddenColumnsMoveWithTheShownOnesAndComeBackInPlace) {
    CColumnInfo info = Layout(5);
    info.m_Visible[2] = 0;
    // Shown from the left: 0 1 3 4; column 4 goes to display position 1.
    info.MoveColumn(4, 1);
    // Column 4 takes order value 1 and the values 1 to 3 go up by one, that of hidden column 2
    // included. Had it been skipped, it would share a value with another column or lose its place
    // between 1 and 3.
    EXPECT_EQ(info.m_Order, (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_EQ(DisplayedIds(info), (std::vector<int>{0, 4, 1, 3}));
    // Shown again, column 2 returns between 1 and 3.
    info.m_Visible[2] = 1;
    EXPECT_EQ(DisplayedIds(info), (std::vector<int>{0, 4, 1, 2, 3}));

    // Requests the list never makes change nothing.
    const std::vector<int> before = info.m_Order;
    // Hiding column 0 leaves four shown, so positions 0 to 3 are valid and the 4 below is the
    // first one past the end.
    info.m_Visible[0] = 0;
    info.MoveColumn(0, 1); // a hidden column
    info.MoveColumn(1, 4); // beyond the four shown columns
    info.MoveColumn(1, -1);
    info.MoveColumn(5, 0); // no such column
    info.MoveColumn(-1, 0);
    EXPECT_EQ(info.m_Order, before);
}

TEST(ColumnInfo, RandomMovesKeepAPermutationAndLandWhereDropped) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20140103);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + int(random() % 9);
        CColumnInfo info = Layout(n);
        std::vector<int> orders(static_cast<size_t>(n));
        std::iota(orders.begin(), orders.end(), 0);
        std::shuffle(orders.begin(), orders.end(), random);
        info.m_Order = orders;
        for (int id = 0; id < n; ++id)
            info.m_Visible[size_t(id)] = random() % 4 != 0;
        // The moves build on each other, so a layout damaged by one of them is carried into the
        // next.
        for (int move = 0; move < 5; ++move) {
            // About a quarter of the columns are hidden, and with few columns that can be all of
            // them. Without the check below, the remainder by shown.size() would divide by zero.
            std::vector<int> shown = DisplayedIds(info);
            if (shown.empty())
                break;
            const int id = shown[random() % shown.size()];
            const int position = int(random() % shown.size());
            info.MoveColumn(id, position);

            // The moved column stands at the drop position; the others keep
            // their relative order.
            const std::vector<int> after = DisplayedIds(info);
            ASSERT_EQ(after.size(), shown.size());
            EXPECT_EQ(after[size_t(position)], id);
            // The expected order is worked out independently: take the id out, then insert it at
            // the drop position. For 0 1 2 3 4 with id 1 dropped at 3, the list becomes 0 2 3 4
            // and then 0 2 3 1 4.
            shown.erase(std::find(shown.begin(), shown.end(), id));
            shown.insert(shown.begin() + position, id);
            EXPECT_EQ(after, shown);
            // Checks the values of hidden columns too, which the displayed order cannot show.
            std::vector<int> values = info.m_Order;
            std::sort(values.begin(), values.end());
            std::vector<int> expected(static_cast<size_t>(n));
            std::iota(expected.begin(), expected.end(), 0);
            ASSERT_EQ(values, expected) << "order values are no longer a permutation";
        }
    }
}

TEST(ColumnInfo, OrderArrayCountsAmongTheShownColumns) {
    CColumnInfo info = Layout(5);
    info.m_Visible[2] = 0;
    // Starts with a stray value to show that the array is replaced, not appended to.
    std::vector<int> order{42};
    EXPECT_EQ(info.GetOrderArray(order), 4);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));

    std::swap(info.m_Order[3], info.m_Order[0]);
    EXPECT_EQ(info.GetOrderArray(order), 4);
    // Column 3 now has value 0 and column 0 has value 3. Among the shown ids 0 1 3 4, column 3 is
    // index 2, so the array begins with 2.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0, 3}));

    // Order values need not be consecutive; equal ones keep id order.
    CColumnInfo sparse = Layout(3);
    sparse.m_Order = {50, -7, 50};
    EXPECT_EQ(sparse.GetOrderArray(order), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));

    CColumnInfo none = Layout(3);
    none.m_Visible = {0, 0, 0};
    EXPECT_EQ(none.GetOrderArray(order), 0);
    EXPECT_TRUE(order.empty());
}

TEST(ColumnInfo, CompareColumnOrderHasNoOverflow) {
    // Subtracting the order values would overflow here: INT_MIN minus INT_MAX wraps to 1 in 32
    // bits, the wrong sign.
    EXPECT_LT(CompareColumnOrder({0, INT_MIN}, {1, INT_MAX}), 0);
    EXPECT_GT(CompareColumnOrder({0, INT_MAX}, {1, INT_MIN}), 0);
    // Equal order values compare as 0 even though the ids differ, so the comparison adds no
    // tie-break of its own.
    EXPECT_EQ(CompareColumnOrder({0, 3}, {1, 3}), 0);
    EXPECT_LT(CompareColumnOrder({0, 2}, {1, 3}), 0);
}
