#pragma once
// The cell painters of the report lists and the delegate that uses them. A list
// answers for one cell at a time (CListCellSource): its kind (left text,
// right-aligned number, percentage bar), its text or share, and its icon; the
// delegate paints it in the row's colours. Nothing is stored per row: every
// paint asks the list again, so a repaint always shows the nodes' current values.
//
// Row colours: a selected row of the focused list has the highlight behind the
// highlighted text, a selected row of a list without focus the button face
// behind the window text, every other row the base colour behind the text.
//
// Texts are drawn as platform::DisplayName shows them (a name's control
// characters as visible symbols), and measured the same way: TextWidth is the
// width the painters need, so that a column made that wide cuts nothing.
#include <QColor>
#include <QIcon>
#include <QString>
#include <QStyledItemDelegate>

class QFontMetricsF;
class QPainter;

struct CListCell {
    enum Kind { Empty, Text, TextRight, Bar };
    Kind kind = Empty;
    QString text;       // Text, TextRight; Bar: its value text, when the list has its own
                        // (else the share with two decimals, "12.50 %")
    double percent = 0; // Bar: the share in percent
    QIcon icon;         // drawn at the left of a Text cell, when not null
    QColor textColor;   // when valid, the text's colour whatever the row's state
    // Where a Text cell too narrow for its text cuts it: a path keeps its
    // start and its last names (ElideMiddle), anything else its start.
    Qt::TextElideMode elide = Qt::ElideRight;
    bool barText = false; // Bar: also draw the share as text ("12.50 %")
    QColor barFrame = Qt::black;
    QColor barFill = Qt::green;
};

// What the delegate asks of its list.
class CListCellSource {
public:
    virtual ~CListCellSource() = default;
    // The cell of row in the column with id columnId.
    virtual void GetCell(int row, int columnId, CListCell& cell) const = 0;
};

// A settings colour (0x00BBGGRR) as a QColor.
QColor ColorFromRef(int colorRef);

class CPercentBarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // source: the list whose cells this paints (not owned; it owns the delegate).
    CPercentBarDelegate(const CListCellSource* source, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The painters, in the painter's current font and pen, each filling its
    // whole cell with background first; a cell outside the painter's clip is
    // not painted.
    // Left-aligned text, 2 pixels in from each side, cut with "..." when too
    // long (at the end, or in the middle with ElideMiddle).
    static void DrawCellText(QPainter& p, const QString& text, const QRect& cell, const QColor& background,
                             Qt::TextElideMode elide = Qt::ElideRight);
    // Right-aligned text (2 pixels in on the left, 3 on the right); a text
    // wider than that is drawn as DrawCellText draws it.
    static void DrawCellTextRight(QPainter& p, const QString& text, const QRect& cell,
                                  const QColor& background);
    // The bar: a frame 2 pixels in from the cell's edges, white inside, filled
    // from the left to the share; with valueText the share as "12.50 %" (or
    // label, when given) centred, in the fill's inverse colour over the fill
    // and windowText beyond it. A cell narrower than 5 pixels shows only its
    // background.
    static void DrawPercentBar(QPainter& p, double percent, const QRect& cell, const QColor& background,
                               const QColor& frame, const QColor& fill, bool valueText,
                               const QColor& windowText, const QString& label = QString());
    // The x just past the fill of a bar whose inside runs from left to right
    // (exclusive): left + (right - left) x percent / 100 + 0.5, truncated; the
    // share is taken as 0 to 100 so that the fill never leaves its frame.
    static int BarFillRight(int left, int right, double percent);
    // The width text takes as the painters draw it in a font of metrics
    // (its display form, with the font's fallbacks, a part of a pixel
    // counted whole), without the cell's margins.
    static int TextWidth(const QFontMetricsF& metrics, const QString& text);

private:
    const CListCellSource* m_Source;
};
