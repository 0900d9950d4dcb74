#pragma once
// The layout of one list's columns as the settings keep it: per column id
// (0 .. m_Count-1, fixed per list) its width, its order value (the shown
// columns stand left to right by increasing order value; a hidden column keeps
// its value so that it comes back to its place), whether it is shown, and a
// flag word (COLUMNFLAG_GRAPH_TEXT on the bar-graph column). One line of text
// per column in the settings file: "width,order,shown,flags".
#include <QString>
#include <QStringView>
#include <vector>

// The bar graph of the column also draws its value as text (two decimals).
constexpr int COLUMNFLAG_GRAPH_TEXT = 0x1;

// One shown column for ordering: its index and its order value.
struct CColumnOrderPair {
    int index;
    int order;
};
// Negative, zero or positive as a's order value is below, equal to or above
// b's (the sign of the difference, without its overflow).
int CompareColumnOrder(const CColumnOrderPair& a, const CColumnOrderPair& b);

class CColumnInfo {
public:
    // n columns, all 0 until the defaults or the settings file fill them. A
    // negative n counts as 0.
    void SetCount(int n);

    // Reads "width,order,shown[,flags]" into column id: each field as a decimal
    // integer (blanks skipped, optional sign, 0 when missing or not a number,
    // saturating at the int range); the flags are 0 when the fourth field is
    // missing, so the three-field texts of older files still read. An id out of
    // range is ignored.
    void Parse(int id, QStringView text);
    // "%d,%d,%d,%d" of column id; empty for an id out of range.
    QString Format(int id) const;

    // Moves the shown column id to display position (0 = leftmost shown
    // column), shifting the order values of every column, shown or hidden,
    // between the old and the new place, so that order values that were a
    // permutation stay one. Nothing happens unless id is shown and position is
    // below the number of shown columns.
    void MoveColumn(int id, int position);
    // The column order array of a list control into which the shown columns
    // were inserted in id order: for each display position from the left, the
    // index of the column there counted among the shown columns. Returns its
    // length, the number of shown columns.
    int GetOrderArray(std::vector<int>& out) const;

    int m_Count = 0;
    std::vector<int> m_Order;
    std::vector<int> m_Width;
    std::vector<int> m_Flags;
    std::vector<int> m_Visible;

private:
    // The shown columns as (id, order value) pairs in display order; equal
    // order values keep their id order.
    std::vector<CColumnOrderPair> ShownInDisplayOrder() const;
    bool IsValidId(int id) const { return id >= 0 && id < m_Count; }
};
