#pragma once
// The picture at the bottom of the capacity window's settings bar: one bar
// that compares the estimate's used size with the disk's capacity (free space
// grey, used space green, what does not fit red), a size scale along its
// bottom edge and a two-line text box with the used size, the share and the
// free space or the shortage; "Data Reading ..." while files are being added.
// It has no input: it paints what the settings bar (and, for the reading
// state, the list) stores in it; analysis/CapacityGraphLayout.h says what.
//
// Control id 1176 (objectName "id1176"). UI thread only.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <cstdint>

class QPainter;

class CCapacityGraph : public QWidget {
    Q_OBJECT
public:
    enum : int { IDC_GRAPH = 1176 };

    explicit CCapacityGraph(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    uint64_t m_UsedSize = 0;
    uint64_t m_Capacity = 0;
    QFont m_Font;                                 // every text of the graph
    QColor m_TextBkColor = QColor(255, 255, 215); // behind the text box
    bool m_Reading = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawScale(QPainter& p, uint64_t maximum, const QRect& r) const;
};
