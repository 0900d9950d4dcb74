#pragma once
// The size-history chart of the property dialogs: one bar per value on a size
// axis scaled to the next whole unit of 1024 above the largest value, the bar's
// number under each bar, a tooltip per bar with its label and exact size, the
// current bar in the second colour, and a click that selects a bar and tells
// the parent (UWM_CHART_BAR_CLICKED, sent, wParam the bar's index). The
// widget's window title ("履歴") is drawn as the chart's title.
//
//   chart->AddValue(bytes, label, current);   // UI thread, before it is ready
//   chart->m_bDataReady = true; chart->update();
//
// Until m_bDataReady is set the chart paints only "Data Reading ... n", n the
// number of values. The hit rectangles and tooltips are built by the first
// full drawing and kept: values are only added before the chart is ready.
// UI thread only: the property dialogs add the values a worker found when its
// report arrives, so nothing writes the chart while it paints.
#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class CNSChartValue {
public:
    CNSChartValue(uint64_t value, const QString& label) : m_Value(value), m_Label(label) {}
    uint64_t m_Value;
    QString m_Label;
};

// The top of the axis for the largest value: the whole part of the value in
// the largest unit it reaches, plus one, in that unit (500 bytes give 501
// bytes, 3.5 MB gives 4 MB, nothing but zeros (maximum 1) gives 2 bytes).
uint64_t ChartScale(uint64_t maxValue);

class CNSChartCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CNSChartCtrl(QWidget* parent = nullptr);
    ~CNSChartCtrl() override;

    // Appends a bar; a current one becomes both the current and the selected bar.
    bool AddValue(uint64_t value, const QString& label, bool current);
    bool AddBrush(const QColor& colour);
    void RemoveAllBrushes() { m_Brushes.clear(); }
    // Selects bar i (-1: none) without telling the parent.
    void SelectBar(int i);

    int GetCount() const { return int(m_Values.size()); }
    uint64_t GetMaxValue() const { return m_MaxValue; }
    int GetCurrent() const { return m_nCurrent; }
    int GetSelected() const { return m_nSelected; }
    const CNSChartValue& GetValue(int i) const { return m_Values[size_t(i)]; }
    // The hit rectangle of bar i (bar and number); empty before the first full drawing.
    QRect GetBarRect(int i) const;
    // The bar itself, as the last full drawing placed it.
    QRect GetBarBody(int i) const;
    // What the tooltip of bar i says: "<label> サイズ:<bytes>Bytes".
    QString GetToolTipText(int i) const;
    // The axis as the last full drawing made it: its top and half labels, and
    // the plot rectangle (left w + 17, top 30, right width - 10, bottom
    // height - 20; right and bottom as the edges the bars and axes stand on).
    QString GetTopLabel() const { return m_TopLabel; }
    QString GetHalfLabel() const { return m_HalfLabel; }
    int PlotLeft() const { return m_Plot[0]; }
    int PlotTop() const { return m_Plot[1]; }
    int PlotRight() const { return m_Plot[2]; }
    int PlotBottom() const { return m_Plot[3]; }
    // The text painted instead of the chart ("Data Reading ... 3", "Color
    // Nothing"); empty when the chart itself is painted.
    QString GetMessageText() const;
    // Draws the whole control on painter (what a paint does).
    void Draw(QPainter& painter);

    bool m_bDataReady = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void DrawChart(QPainter& painter, const QRect& client);
    void DrawMessage(QPainter& painter, const QRect& client, const QString& text);

    bool m_bToolsAdded = false;
    std::vector<QRect> m_BarRects;  // hit rectangles, built once
    std::vector<QRect> m_BarBodies; // the bars of the last drawing
    std::vector<CNSChartValue> m_Values;
    std::vector<QColor> m_Brushes; // 0 the bars, 1 the current bar
    int m_nCurrent = -1;
    int m_nSelected = -1;
    uint64_t m_MaxValue = 1;
    QString m_TopLabel, m_HalfLabel;
    int m_Plot[4] = {0, 0, 0, 0};
};
