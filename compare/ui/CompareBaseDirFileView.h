#pragma once
// The base of the two lists the main window shows while a comparison is
// displayed: the compare folder list and the compare file list. Every row is a
// pair, the source side (比較元, the current analysis) and the target side
// (比較先, the saved one), either of which may be missing.
//
// Two display modes, switched together for both lists by the main frame
// (m_DiffMode, then Refresh):
//   two-line (0)    rows 32 pixels high; each cell shows the source's value on
//                   its upper line and the target's on the lower line (a
//                   missing side leaves its line empty); the name, with its
//                   icon, once over both lines; the tooltip gives the difference;
//   difference (1)  one line per row showing the differences, the tooltip both
//                   sides' values.
// A value is drawn in the increase colour ([Option2] ColCompInc) for a
// source-only entry or a larger (later) source value, in the decrease colour
// (ColCompDec) for a target-only entry or a larger target value, and in the
// row's own colour for equal values and on a selected row (the colours would
// be unreadable on the selection); bars keep the bar colours and carry no
// value text. Every unselected odd row has the background ColComp2Back.
//
// What the base adds to the owner-data list base (framework/OwnerDataListView.h,
// which keeps the columns, header sorting, widths, row states, tooltips and
// type-ahead): the display settings, the two modes with their row height and
// the painting of pair cells, which each list describes per cell through
// GetPairCell. The main frame calls ApplyOptions after a settings change.
//
// UI thread only.
#include "compare/CompareDiff.h"
#include "framework/OwnerDataListView.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class CFrameHost;
class QPainter;
class QStyleOptionViewItem;

// One cell of a pair row as the painter draws it.
struct CPairCell {
    enum Kind { Empty, Text, TextRight, Bar };
    Kind kind = Empty;
    // Two lines (upper the source, lower the target) or one: the name and
    // every cell of the difference mode are one line over the whole row.
    bool twoLines = false;
    QString text;  // one line
    QString upper; // two lines: the source's
    QString lower; // two lines: the target's
    // Bars: the share of each line (one line: percent); a line without its
    // side draws no bar.
    double percent = 0, upperPercent = 0, lowerPercent = 0;
    bool hasUpper = false, hasLower = false;
    QIcon icon; // before a one-line text, centred over the row
    // The text's colour; none: the row's own.
    std::optional<QColor> color;
};

class CCompareBaseDirFileView : public COwnerDataListView {
    Q_OBJECT
public:
    enum : int { kTwoLineHeight = 32, kLineInset = 15 };

    // settings: the settings object (null: the process's).
    explicit CCompareBaseDirFileView(QWidget* parent = nullptr, CIniData* settings = nullptr);

    // The size unit, grouping and percentage basis from the settings, then the
    // list base's (image list, columns, saved sort, widths); a derived list has
    // set its record, colours and widths first.
    void OnInitialUpdate() override;

    // The basis of the graph and percent columns (PERDISP_*), repainted.
    virtual void SetPercentBase(int base);
    // Rebuild after m_DiffMode changed: selection cleared, rows sorted by the
    // new mode's comparator, widths stale, rows measured again. Nothing while
    // nothing is shown.
    virtual void Refresh();
    // Forget every pointer into the comparison: no rows from here on.
    virtual void ClearData() = 0;
    // Whether a folder pair is shown (the rows read it).
    virtual bool IsShowing() const = 0;
    // After a settings change: grouping and colours; repainted when any changed.
    virtual void ApplyOptions() = 0;
    // The absolute difference of the selected rows' source and target sizes;
    // sign '+' when the sources are larger, '-' when smaller, ' ' (and 0) when
    // equal or nothing is selected.
    virtual uint64_t GetSelectedSizeDiff(char16_t& sign) const = 0;

    // The cell of row in column id in the display mode in force.
    virtual void GetPairCell(int row, int columnId, CPairCell& cell) const = 0;
    // The painter of one cell (the delegate's paint).
    void PaintPairCell(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The row height of the display mode.
    int RowHeight(int oneLineHeight) const;

    int m_DiffMode = 0; // 0 two-line, 1 differences; set by the main frame, then Refresh
    int m_PercentBase = 0;
    QColor m_IncreaseColor, m_DecreaseColor, m_AltRowBack;
    // The main frame; null for a list on its own.
    CFrameHost* m_FrameHost = nullptr;

protected:
    // The list base's cell from the pair cell (the model's texts, copies):
    // two lines joined by "\n".
    void GetCellData(int row, int columnId, CListCell& cell) const override;

    // Takes grouping and the five colours ([Option2] ColFrame/ColGraph entry
    // barIndex, ColCompInc, ColCompDec, ColComp2Back); true when any changed.
    bool ReadColors(int barIndex);
    // The row's state for a re-sort, the selection cleared first: the
    // display-mode change and a new folder drop the selection.
    void ClearRowStates();
    // Sends UWM_UPDATE_STATUS_PANES with wParam to the window.
    void TellStatusPanes(int pane);
    // Whether the list holds the command focus (framework/CommandRouter.h).
    bool HasFocus() const;

    // The rows of the pair shown (0 while none).
    virtual int RowCount() const = 0;
    // Shows new rows under the wait cursor, without repaints meanwhile: the
    // old rows dropped, take() pointing the list at the new ones, then sorted,
    // widths stale, the first row in view, status pane told.
    void ShowRows(int pane, const std::function<void()>& take);
    // After a settings change (ReadColors): repainted, widths stale, when any
    // colour or grouping changed.
    void ApplyColors(int barIndex);
    // The widest text of each column but the graph over every row; the name
    // column, then those from firstPadded on, with their margins.
    void MeasurePairColumns(int count, int graphId, int nameId, int firstPadded);
    // The absolute difference of two sizes; sign '+' when the source's is
    // larger, '-' when smaller, ' ' when equal.
    static uint64_t SizeDiff(uint64_t source, uint64_t target, char16_t& sign);

    // Colours by the sign of a difference (>0 increase, <0 decrease, 0 none),
    // and by presence (source alone, target alone).
    std::optional<QColor> BySign(double sign) const;
    std::optional<QColor> ByPresence(bool hasSource, bool hasTarget) const;
    // Two-line cells: one side alone gives its colour; both by the values.
    template <class T>
    std::optional<QColor> ByValues(bool hasSource, bool hasTarget, const T& source, const T& target) const {
        if (hasSource != hasTarget)
            return hasSource ? m_IncreaseColor : m_DecreaseColor;
        if (!hasSource || source == target)
            return std::nullopt;
        return source > target ? m_IncreaseColor : m_DecreaseColor;
    }

    // --- Cells both lists build alike ---
    // The name cell: one line with the icon, coloured by presence.
    void NameCell(CPairCell& cell, QString name, const QIcon& icon, bool hasSource, bool hasTarget) const;
    // The graph cell: the difference's size on one line, or each side's
    // share on its own line.
    void DiffBarCell(CPairCell& cell, double percentDiff) const;
    void TwoLineBarCell(CPairCell& cell, bool hasSource, bool hasTarget, double sourcePercent,
                        double targetPercent) const;
    // Difference mode: a size or count, coloured by its direction (diff
    // gives its size and sets the direction); a time span or another signed
    // value, coloured by its sign.
    template <class Pair>
    void SignedDiffCell(CPairCell& cell, QString text, const Pair& pair,
                        uint64_t (Pair::*diff)(int&) const) const {
        cell.text = std::move(text);
        int increase = 1;
        if ((pair.*diff)(increase) != 0)
            cell.color = increase ? m_IncreaseColor : m_DecreaseColor;
    }
    void SpanDiffCell(CPairCell& cell, QString text, const COleDateTimeSpan& span) const;
    void SignDiffCell(CPairCell& cell, QString text, double sign) const;
    // Two lines of a time stamp: a side alone in its colour, else the later
    // time's colour where the two differ.
    template <class Side>
    void TimeLines(CPairCell& cell, const Side* s, const Side* t, COleDateTime (Side::*get)() const,
                   QString (*text)(const Side&)) const {
        cell.twoLines = true;
        if (s)
            cell.upper = text(*s);
        if (t)
            cell.lower = text(*t);
        if (bool(s) != bool(t))
            cell.color = s ? m_IncreaseColor : m_DecreaseColor;
        else if (s)
            cell.color = ByLaterTime((s->*get)(), (t->*get)());
    }
    std::optional<QColor> ByLaterTime(const COleDateTime& source, const COleDateTime& target) const;
};
