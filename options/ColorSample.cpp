/*
 * Paints a colour preview and supplies the colour numbers it shows, taken from a dialog or from
 * rand(). Each repaint reads the mode and colour fields afresh, lays down the grey outline with
 * its white inside, and then draws the content of the mode within it.
 */
#include "options/ColorSample.h"

#include "framework/DialogUnits.h"
#include "framework/PercentBarDelegate.h"

#include <QColorDialog>
#include <QPainter>
#include <cstdlib>

namespace {

// An outline one pixel wide around the pixels of r, its inside white (the
// outline drawn with the white brush).
void Outline(QPainter& p, const QRect& r, const QColor& pen) {
    // Nested outlines shrink the rectangle, so a very small widget can arrive here with no area
    // left.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(r, Qt::white);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A 1-pixel stroked rectangle covers one pixel more than its size.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

// Red is the lowest byte and alpha is dropped: red 255, green 128, blue 0 give 0x0080FF.
int ColorToRef(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

bool PickColorRef(QWidget* parent, int& colorRef) {
    const QColor chosen = QColorDialog::getColor(ColorFromRef(colorRef), parent);
    // Cancel yields an invalid colour, which must be caught before it is converted and overwrites
    // colorRef.
    if (!chosen.isValid())
        return false;
    colorRef = ColorToRef(chosen);
    return true;
}

int RandomColorRef() {
    // Separate statements fix the order of the draws; within one expression it would be
    // unspecified.
    const int red = std::rand() % 256;
    const int green = std::rand() % 256;
    const int blue = std::rand() % 256;
    return red | (green << 8) | (blue << 16);
}

CColorSample::CColorSample(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CColorSample::sizeHint() const {
    return DialogUnitsToPixels(this, 30, 12);
}

void CColorSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    Outline(p, r, QColor(0xC0, 0xC0, 0xC0));
    switch (m_Mode) {
    case COLORSAMPLE_BAR: {
        r.adjust(2, 2, -2, -2);
        Outline(p, r, ColorFromRef(m_FrameColor));
        // Steps inside the frame so that the fill leaves it visible. An inner width of 7 then
        // becomes 7 - 3 = 4.
        r.adjust(1, 1, -1, -1);
        // The left half remains, rounded up.
        r.setWidth(r.width() - r.width() / 2);
        if (r.width() > 0 && r.height() > 0)
            p.fillRect(r, ColorFromRef(m_Color));
        break;
    }
    case COLORSAMPLE_TEXT:
        // Outline left its grey pen in the painter, so the text needs its own.
        p.setPen(ColorFromRef(m_Color));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("AB12"));
        break;
    case COLORSAMPLE_BOX:
        r.adjust(1, 1, -1, -1);
        if (r.width() > 0 && r.height() > 0)
            p.fillRect(r, ColorFromRef(m_Color));
        break;
    default:
        break;
    }
}
