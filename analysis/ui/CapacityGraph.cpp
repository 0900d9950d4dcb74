/*
 * Paints the capacity bar in layers: the coloured parts, the scale, the text box and finally the
 * border, each covering what lies under it. LayoutCapacityGraph works out the parts, the text and
 * the scale's maximum from the stored values and the current width at every paint. Nothing is
 * cached, so a changed value or a resized widget needs no more than a repaint.
 */
#include "analysis/ui/CapacityGraph.h"

#include "analysis/CapacityGraphLayout.h"
#include "framework/DialogControls.h"
#include "model/Format.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Each fill runs from its first colour at the part's left edge to its second
// at the right edge.
struct CGradient {
    QColor left, right;
};
CGradient GradientOf(CCapacityGraphLayout::Fill fill) {
    switch (fill) {
    case CCapacityGraphLayout::Green:
        return {QColor(217, 255, 217), QColor(0, 255, 0)};
    case CCapacityGraphLayout::Red:
        return {QColor(255, 217, 217), QColor(255, 0, 0)};
    default:
        return {QColor(235, 235, 235), QColor(192, 192, 192)};
    }
}

void DrawGradientRect(QPainter& p, const QRect& r, const QColor& left, const QColor& right) {
    // Parts may be empty, for instance when left and right coincide, and then there is nothing to
    // fill.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // QRect::right() is the last pixel inside, so the edge is one further: a part 100 wide at 0
    // has right() 99 and its gradient runs from 0 to 100.
    QLinearGradient gradient(r.left(), 0, r.right() + 1, 0);
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    p.fillRect(r, gradient);
}

} // namespace

CCapacityGraph::CCapacityGraph(QWidget* parent) : QWidget(parent) {
    SetControlId(this, IDC_GRAPH);
    // A monospaced Japanese Gothic at the size of the window font, as the
    // figures line up in the two lines of the box.
    m_Font = QApplication::font();
    m_Font.setFamilies(
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    m_Font.setStyleHint(QFont::Monospace);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    setCursor(Qt::ArrowCursor);
}

QSize CCapacityGraph::sizeHint() const {
    return QSize(400, 52);
}

void CCapacityGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(m_Font);
    const QRect c = rect();
    const CCapacityGraphLayout g = LayoutCapacityGraph(m_UsedSize, m_Capacity, m_Reading, c.width());
    for (const CCapacityGraphLayout::Part& part : g.m_Parts) {
        const CGradient colours = GradientOf(part.fill);
        // A part's right is exclusive: 0 to 120 fills the pixels 0 to 119, and the next part can
        // start at 120.
        DrawGradientRect(p, QRect(c.left() + part.left, c.top(), part.right - part.left, c.height()),
                         colours.left, colours.right);
    }
    // The scale first, so that the text box covers the labels under it.
    if (g.m_ScaleMaximum)
        DrawScale(p, g.m_ScaleMaximum, c);
    if (!g.m_Text.isEmpty()) {
        // Measured against an empty rectangle, the text yields its natural size over all its
        // lines; just the width and height are used.
        const QRect measured = p.fontMetrics().boundingRect(QRect(), Qt::AlignLeft, g.m_Text);
        const int left = (c.width() - measured.width()) / 2 + 1;
        // The reading text is centred vertically: 16 high in 52 gives (52 - 16) / 2 + 1 = 19.
        // Other text starts 5 pixels down, whatever its height.
        const int top = g.m_Reading ? (c.height() - measured.height()) / 2 + 1 : 5;
        const QRect box(c.left() + left, c.top() + top, measured.width(), measured.height());
        p.fillRect(box.adjusted(-2, -2, 2, 2), m_TextBkColor);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, g.m_Text);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom lines would fall outside the widget.
    p.drawRect(c.adjusted(0, 0, -1, -1));
}

void CCapacityGraph::DrawScale(QPainter& p, uint64_t maximum, const QRect& r) const {
    p.save();
    const QFontMetrics fm = p.fontMetrics();
    const int bottom = r.bottom(); // the last row of pixels
    for (uint64_t v : ScaleTicks(maximum)) {
        const int x = ScaleTickX(r.left(), r.right() + 1, v, maximum);
        p.setPen(Qt::black);
        // Both ends are drawn, so a tick is 5 pixels high.
        p.drawLine(x, bottom, x, bottom - 4);
        const QString label = FormatSizeShort(v);
        const int width = fm.horizontalAdvance(label), height = fm.height();
        // The label sits directly on its tick: with bottom 51 and a height of 14 it covers rows 33
        // to 46, and the tick starts at 47.
        QRect box(x - width / 2, bottom - 4 - height, width, height);
        // A label near the right end is pushed left until it fits, so it may no longer be centred
        // on its tick.
        if (box.right() > r.right())
            box.moveRight(r.right());
        p.setPen(QColor(0, 0, 255));
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
    }
    p.restore();
}
