#pragma once
// A small preview of a colour choice on the display and compare pages, inside
// a light grey outline on white: a percentage bar (its frame colour, and the
// left half, rounded up, filled), the text "AB12" in the colour, or a box
// filled with it. The owning page sets the fields and calls update(); the
// control never changes them itself. Colours are 0x00BBGGRR.
#include <QWidget>

enum : int {
    COLORSAMPLE_BAR = 0,
    COLORSAMPLE_TEXT = 1,
    COLORSAMPLE_BOX = 2,
};

class CColorSample : public QWidget {
    Q_OBJECT
public:
    explicit CColorSample(QWidget* parent = nullptr);

    int m_Color = 0xFFFFFF;      // fill (bar, box) or text colour
    int m_FrameColor = 0xFFFFFF; // frame of the bar
    int m_Mode = COLORSAMPLE_BAR;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A colour as 0x00BBGGRR (framework/PercentBarDelegate.h: ColorFromRef).
int ColorToRef(const QColor& color);

// The colour dialog opened at colorRef; on OK the choice is in colorRef and
// true is returned, on Cancel it is left as it was.
bool PickColorRef(QWidget* parent, int& colorRef);
// Three successive values of the C library's rand(), each modulo 256, as
// red, green and blue: the random-colour buttons' draw.
int RandomColorRef();
