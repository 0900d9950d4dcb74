/*
 * Paints a bar chart of sizes and answers clicks and tooltips on its bars. Values are collected
 * first; once the owner sets the ready flag, a paint goes through Draw to DrawChart, which derives
 * the axis from the largest value and places the bars. The first such drawing also stores the hit
 * rectangles, and until then the mouse and tooltip handlers find no bar. The current bar decides
 * the colour, while the selected bar only has its number highlighted.
 */
#include "options/NSChartCtrl.h"

#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "model/Format.h"
#include "model/globalhelper.h"
#include "res/StringTable.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr unsigned IDS_SIZE = 270; // "サイズ"
const QColor kBackground(255, 255, 255);
const QColor kSelectedNumber(128, 128, 255);

// Rectangles as the chart computes them: left and top inside, right and
// bottom just outside (the edges of a GDI rectangle).
QRect Edges(int left, int top, int right, int bottom) {
    // QRect's corner constructor includes the bottom right point, hence the - 1: Edges(5, 25, 10,
    // 40) covers x 5 to 9 and y 25 to 39.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QFont TitleFont(const QFont& normal) {
    QFont f(normal);
    f.setBold(true);
    f.setPixelSize(15);
    return f;
}

} // namespace

// 1536 bytes are 1.5 in unit 1, so step is 1024 and the result (1 + 1) * 1024 = 2048. The added
// one leaves room above a value that is a whole number of units: exactly 1024 also gives 2048.
uint64_t ChartScale(uint64_t maxValue) {
    int unit = 0;
    const double v = GetSizeInLargestUnit(maxValue, &unit);
    uint64_t step = 1;
    for (int i = 0; i < unit; ++i)
        step *= 1024;
    return (uint64_t(v) + 1) * step;
}

CNSChartCtrl::CNSChartCtrl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // the paint fills every pixel
    setMouseTracking(false);
    // The order matters, as DrawChart picks brush 1 for the current bar and brush 0 for the
    // others. After RemoveAllBrushes two colours have to be added again before the chart is drawn.
    AddBrush(QColor(0, 204, 0)); // the bars
    AddBrush(QColor(255, 0, 0)); // the current bar
}

CNSChartCtrl::~CNSChartCtrl() = default;

bool CNSChartCtrl::AddValue(uint64_t value, const QString& label, bool current) {
    m_Values.emplace_back(value, label);
    m_MaxValue = std::max(m_MaxValue, value);
    if (current) {
        m_nCurrent = int(m_Values.size()) - 1;
        m_nSelected = m_nCurrent;
    }
    return true;
}

bool CNSChartCtrl::AddBrush(const QColor& colour) {
    m_Brushes.push_back(colour);
    return true;
}

void CNSChartCtrl::SelectBar(int i) {
    // An index outside the bars clears the selection.
    m_nSelected = i >= 0 && i < GetCount() ? i : -1;
    update();
}

// Checked against the stored rectangles and not the values, because there are none before the
// first full drawing.
QRect CNSChartCtrl::GetBarRect(int i) const {
    return i >= 0 && size_t(i) < m_BarRects.size() ? m_BarRects[size_t(i)] : QRect();
}

QRect CNSChartCtrl::GetBarBody(int i) const {
    return i >= 0 && size_t(i) < m_BarBodies.size() ? m_BarBodies[size_t(i)] : QRect();
}

QString CNSChartCtrl::GetToolTipText(int i) const {
    if (i < 0 || i >= GetCount())
        return QString();
    const CNSChartValue& v = m_Values[size_t(i)];
    // One arg call with all three texts replaces the markers in a single pass, so a label that
    // itself contains "%2" is left intact.
    return QStringLiteral("%1 %2:%3Bytes")
        .arg(v.m_Label, LoadResString(IDS_SIZE), FormatNumberU64(v.m_Value));
}

void CNSChartCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this); // the widget is double-buffered by Qt
    Draw(painter);
}

QString CNSChartCtrl::GetMessageText() const {
    // The test for no values also protects DrawChart, which divides by their number.
    if (m_Values.empty() || !m_bDataReady)
        return QStringLiteral("Data Reading ... %1").arg(m_Values.size());
    // DrawChart indexes brushes 0 and 1 without a check of its own.
    if (m_Brushes.size() < 2)
        return QStringLiteral("Color Nothing");
    return QString();
}

void CNSChartCtrl::Draw(QPainter& painter) {
    const QRect client = rect();
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (const QString message = GetMessageText(); !message.isEmpty()) {
        DrawMessage(painter, client, message);
        return;
    }
    // Qt does not erase an opaque widget before a paint, so without this fill old bars would show
    // through.
    painter.fillRect(client, kBackground);
    DrawChart(painter, client);
    // Set only after DrawChart, which measures and draws its labels in the painter's current font.
    painter.setFont(TitleFont(font()));
    painter.setPen(Qt::black);
    painter.drawText(client, Qt::AlignHCenter | Qt::AlignTop, windowTitle());
}

void CNSChartCtrl::DrawMessage(QPainter& painter, const QRect& client, const QString& text) {
    painter.fillRect(client, kBackground);
    painter.setPen(Qt::black);
    painter.drawText(client.adjusted(0, 50, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
}

void CNSChartCtrl::DrawChart(QPainter& painter, const QRect& client) {
    const uint64_t scale = ChartScale(m_MaxValue);
    const uint64_t half = scale / 2;
    const QFontMetrics fm(painter.font());
    m_TopLabel = FormatSizeAuto(scale);
    m_HalfLabel = FormatSizeAutoNoSep(half);
    // The top label is drawn with digit groups: it is measured as drawn, so
    // that a scale of thousands of a unit is not cut off at the left.
    const int w = std::max({fm.horizontalAdvance(FormatSizeAutoNoSep(scale)),
                            fm.horizontalAdvance(m_TopLabel), fm.horizontalAdvance(m_HalfLabel)});

    // The left margin grows with the widest label. With w = 40 in a widget of 300 by 200 the plot
    // runs from x 57 to 290 and from y 30 to 180, so h is 150.
    const int left = w + 17, top = 30, right = client.width() - 10, bottom = client.height() - 20;
    const int h = bottom - top;
    m_Plot[0] = left;
    m_Plot[1] = top;
    m_Plot[2] = right;
    m_Plot[3] = bottom;
    painter.setPen(QPen(Qt::black, 0));
    auto tick = [&](int y, int reach) { painter.drawLine(left - reach, y, left + reach, y); };
    tick(top, 7);
    painter.drawText(Edges(5, 25, w + 5, 40), Qt::AlignRight | Qt::AlignTop, m_TopLabel);
    tick(top + h / 4, 5);
    tick(top + h / 2, 7);
    const int labelHeight = fm.height();
    const int halfTop = top + h / 2 - labelHeight / 2;
    painter.drawText(Edges(5, halfTop, w + 5, halfTop + labelHeight), Qt::AlignRight | Qt::AlignTop,
                     m_HalfLabel);
    tick(top + 3 * h / 4, 5);
    painter.drawLine(left - 15, bottom, right + 5, bottom); // x axis
    painter.drawLine(left, top - 15, left, bottom + 15);    // y axis

    const int n = int(m_Values.size());
    // Whole pixels per bar; the remainder stays free at the right. For x 57 to 290 and 4 bars the
    // pitch is 233 / 4 = 58: bar 0 spans 59 to 113 and bar 1 starts at 117, four pixels on.
    const int pitch = (right - left) / n;
    // One below the x axis, so that a bar's lowest pixel row lies on the axis line. With bottom
    // 180 and h 150, half the scale is 152 / 2 = 76 pixels high and starts at 181 - 76 = 105, the
    // height of the middle tick.
    const int base = bottom + 1;
    const uint64_t full = uint64_t(h + 2);
    const bool buildTools = !m_bToolsAdded;
    if (buildTools)
        m_BarRects.assign(size_t(n), QRect());
    m_BarBodies.assign(size_t(n), QRect());
    for (int i = 0; i < n; ++i) {
        const uint64_t v = m_Values[size_t(i)].m_Value;
        const int l = left + i * pitch + 2;
        const int r = left + (i + 1) * pitch - 2;
        // In 128 bits: the product overflows 64 bits for sizes of petabytes.
        const int barTop =
            base - int((static_cast<unsigned __int128>(full) * v) / static_cast<unsigned __int128>(scale));
        const QRect body = Edges(l, barTop, r, base);
        m_BarBodies[size_t(i)] = body;
        // Nothing is painted for a value that rounds down to no height, or when the pitch is 4 or
        // less and leaves no width.
        if (base > barTop && r > l) {
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(m_Brushes[i == m_nCurrent ? 1 : 0]);
            painter.drawRect(body.adjusted(0, 0, -1, -1)); // the outline on the rectangle's own pixels
        }
        const QRect number = Edges(l, base + 2, r, base + 17);
        if (buildTools) {
            // A bar without height still gets one pixel row. Uniting it with the number's
            // rectangle also covers the gap between the two, so that a click there counts.
            const QRect hit = Edges(l, base > barTop ? barTop : barTop - 1, r, base);
            m_BarRects[size_t(i)] = hit.united(number);
        }
        // Painted before the number, which would otherwise be covered.
        if (i == m_nSelected)
            painter.fillRect(Edges(l, base, r, base + 17), kSelectedNumber);
        painter.setPen(Qt::black);
        painter.drawText(number, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral(" %1 ").arg(i + 1));
    }
    painter.setBrush(Qt::NoBrush);
    // From here on clicks and tooltips are answered, and later drawings keep the stored hit
    // rectangles.
    m_bToolsAdded = true;
}

void CNSChartCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_bToolsAdded) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    for (size_t i = 0; i < m_BarRects.size(); ++i) {
        if (!m_BarRects[i].contains(at))
            continue;
        // The selection is already changed when the parent gets the message. A click that hits no
        // bar leaves the loop without changing it or telling the parent.
        m_nSelected = int(i);
        update();
        if (QWidget* parent = parentWidget())
            SendWindowMessage(parent, UWM_CHART_BAR_CLICKED, WPARAM(i), 0);
        return;
    }
}

// Handles tooltip requests itself and passes on all other events. The bar is looked up in widget
// coordinates, while the tip is placed in global ones.
bool CNSChartCtrl::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    if (m_bToolsAdded)
        for (size_t i = 0; i < m_BarRects.size(); ++i)
            if (m_BarRects[i].contains(help->pos())) {
                // Given the bar's rectangle, Qt hides the tip once the mouse leaves it, so the
                // next bar can show its own.
                QToolTip::showText(help->globalPos(), GetToolTipText(int(i)), this, m_BarRects[i]);
                return true;
            }
    QToolTip::hideText();
    event->ignore();
    return true;
}
