/*
 * Supplies icons for numeric ids, from the desktop theme where it has them and otherwise as small
 * vector pictures painted here. LoadIconRes asks for the id's theme name and passes the picture of
 * FallbackIconRes as the substitute; that function finds the id in kPictures and has Render paint
 * the entry's shape and colour through Draw at four sizes. GetCommandIcon puts a step in front
 * that turns a command id into an icon id. The two loaders keep results in static hashes without a
 * lock, so call them from the GUI thread, once a QGuiApplication exists for QPixmap.
 */
#include "IconRes.h"

#include "res/Commands.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A value stands for a way of drawing, not for one icon: several ids share a shape and differ in
// colour. A new value needs its own case in Draw, whose switch has no default and would leave the
// picture empty.
enum class Shape {
    Folder,
    Document,
    Sheet,
    Magnifier,
    Copy,
    Cross,
    Bookmark,
    Star,
    ArrowUp,
    ArrowLeft,
    ArrowRight,
    Plus,
    Minus,
    Refresh,
    Drive,
    Save,
    Open,
    Compare,
    Terminal,
    Trash,
    Gear,
    Info,
    Home,
    Update,
    Calendar,
    Bars,
    Check,
    Pin,
    Clear,
    List,
};

// One table row: the icon id, how to draw it and its main colour, from which Draw derives the
// darker and lighter tones.
struct Picture {
    unsigned icon;
    Shape shape;
    QRgb color;
};

// Colours by family: folders yellow, documents white/blue, tools grey, data
// green, navigation blue, removal red.
constexpr QRgb kYellow = 0xffe8b02a;
// The leading ff is the alpha byte. Render carries it over with fromRgba, so a lower value would
// make the picture translucent.
constexpr QRgb kBlue = 0xff2f6fc7;
constexpr QRgb kGreen = 0xff2e8b4e;
constexpr QRgb kRed = 0xffc8372d;
constexpr QRgb kGrey = 0xff5f6b76;
constexpr QRgb kPurple = 0xff7d4cb3;

// Rows need not be sorted by id, and the last ones are not. Should an id appear twice, the first
// row wins. Ids may share a shape: 401 and 402 are the same trash can in red and in grey.
constexpr Picture kPictures[] = {
    {171, Shape::Document, kBlue},  {367, Shape::Info, kGrey},       {368, Shape::Copy, kBlue},
    {369, Shape::Copy, kGreen},     {370, Shape::Copy, kGrey},       {371, Shape::Cross, kRed},
    {372, Shape::Folder, kYellow},  {373, Shape::Star, kYellow},     {374, Shape::Refresh, kGreen},
    {375, Shape::Magnifier, kBlue}, {376, Shape::Sheet, kGreen},     {377, Shape::Calendar, kGreen},
    {378, Shape::Bars, kBlue},      {379, Shape::Bars, kYellow},     {380, Shape::Terminal, kGrey},
    {381, Shape::Sheet, kGreen},    {382, Shape::Document, kGrey},   {383, Shape::Bookmark, kBlue},
    {384, Shape::Plus, kGrey},      {385, Shape::Minus, kGrey},      {386, Shape::Folder, kYellow},
    {387, Shape::Open, kYellow},    {388, Shape::Drive, kGrey},      {389, Shape::Save, kBlue},
    {390, Shape::Compare, kPurple}, {391, Shape::Open, kPurple},     {392, Shape::Save, kPurple},
    {393, Shape::Terminal, kBlue},  {394, Shape::Cross, kPurple},    {395, Shape::Check, kBlue},
    {396, Shape::List, kBlue},      {397, Shape::ArrowRight, kBlue}, {398, Shape::ArrowLeft, kBlue},
    {399, Shape::Clear, kBlue},     {400, Shape::ArrowUp, kYellow},  {401, Shape::Trash, kRed},
    {402, Shape::Trash, kGrey},     {403, Shape::Gear, kGrey},       {404, Shape::Drive, kGreen},
    {405, Shape::List, kYellow},    {406, Shape::Home, kBlue},       {407, Shape::Info, kBlue},
    {408, Shape::Update, kGreen},   {409, Shape::Folder, kYellow},   {410, Shape::Pin, kRed},
    {411, Shape::Calendar, kBlue},  {412, Shape::Calendar, kGreen},  {413, Shape::Calendar, kPurple},
    {414, Shape::Document, kGreen}, {415, Shape::Document, kYellow}, {416, Shape::Document, kPurple},
    {417, Shape::Bars, kGreen},     {418, Shape::Bars, kPurple},     {423, Shape::ArrowRight, kGreen},
    {424, Shape::Check, kGreen},    {425, Shape::Cross, kGrey},      {427, Shape::Folder, kGrey},
    {187, Shape::Copy, kBlue},      {340, Shape::Open, kYellow},     {420, Shape::ArrowRight, kBlue},
    {419, Shape::ArrowLeft, kBlue}, {362, Shape::Save, kGreen},      {363, Shape::Cross, kRed},
};

// A linear scan is enough, since FallbackIconRes remembers misses as well as hits and so asks once
// per id. The pointer leads into the constant table and stays valid.
const Picture* FindPicture(unsigned icon) {
    for (const Picture& p : kPictures)
        if (p.icon == icon)
            return &p;
    return nullptr;
}

// Everything is drawn on a 16x16 grid and scaled.
void Draw(QPainter& p, Shape shape, const QColor& c) {
    // The starting state for each shape: a thin edge in a darker tone and a solid fill in c.
    // darker(160) divides the brightness by 1.6, so 240 becomes 150. Cases that need another pen
    // or brush replace these and do not put them back.
    const QColor dark = c.darker(160);
    const QPen outline(dark, 1.0);
    p.setPen(outline);
    p.setBrush(c);
    switch (shape) {
    case Shape::Folder: {
        QPainterPath path;
        // Corners lie on halves because a line one unit wide is centred on its coordinates: at 1.5
        // it covers 1 to 2, a whole pixel at size 16.
        path.moveTo(1.5, 4.5);
        path.lineTo(6, 4.5);
        path.lineTo(7.5, 6);
        path.lineTo(14.5, 6);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Shape::Document:
    case Shape::Sheet: {
        p.setBrush(Qt::white);
        QPainterPath path;
        path.moveTo(3.5, 1.5);
        path.lineTo(10, 1.5);
        path.lineTo(12.5, 4);
        path.lineTo(12.5, 14.5);
        path.lineTo(3.5, 14.5);
        path.closeSubpath();
        p.drawPath(path);
        p.setPen(QPen(c, 1.0));
        // Both shapes share the page with its cut corner. A document gets four text lines, at y
        // 6.5, 8.5, 10.5 and 12.5; a sheet gets a filled 6x6 block that two white lines through
        // its centre (8, 9) divide into four cells.
        if (shape == Shape::Document) {
            for (int y = 6; y <= 12; y += 2)
                p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
        } else {
            p.setBrush(c);
            p.drawRect(QRectF(5, 6, 6, 6));
            p.setPen(QPen(Qt::white, 1.0));
            p.drawLine(QPointF(8, 6), QPointF(8, 12));
            p.drawLine(QPointF(5, 9), QPointF(11, 9));
        }
        break;
    }
    case Shape::Magnifier:
        p.setBrush(Qt::white);
        p.setPen(QPen(c, 2.0));
        p.drawEllipse(QPointF(6.5, 6.5), 4, 4);
        // The lens has radius 4, so its rim on the diagonal is at about 9.3; the handle starts
        // just outside it.
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    case Shape::Copy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        // The second page is painted later and hides the corner of the first, which makes them
        // look stacked.
        p.setBrush(c.lighter(170));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        break;
    case Shape::Cross:
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Shape::Bookmark: {
        QPainterPath path;
        path.moveTo(4.5, 1.5);
        path.lineTo(11.5, 1.5);
        path.lineTo(11.5, 14.5);
        path.lineTo(8, 11);
        path.lineTo(4.5, 14.5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Shape::Star: {
        QPainterPath path;
        // Outer tips and inner corners alternate, clockwise from the top tip at (8, 1).
        const QPointF pts[] = {{8, 1},  {10, 6},   {15, 6},  {11, 9.5}, {12.5, 15},
                               {8, 12}, {3.5, 15}, {5, 9.5}, {1, 6},    {6, 6}};
        path.moveTo(pts[0]);
        for (const QPointF& pt : pts)
            path.lineTo(pt);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Shape::ArrowUp:
    case Shape::ArrowLeft:
    case Shape::ArrowRight: {
        // One arrow pointing up is drawn around the origin and turned. With y growing downwards a
        // positive angle turns clockwise, so 90 takes the tip from (0, -7) to (7, 0), which is
        // right. The save and restore keep this transform from shifting whatever is drawn next.
        p.save();
        p.translate(8, 8);
        p.rotate(shape == Shape::ArrowUp ? 0 : shape == Shape::ArrowRight ? 90 : -90);
        QPainterPath path;
        path.moveTo(0, -7);
        path.lineTo(6, -1);
        path.lineTo(2.5, -1);
        path.lineTo(2.5, 6.5);
        path.lineTo(-2.5, 6.5);
        path.lineTo(-2.5, -1);
        path.lineTo(-6, -1);
        path.closeSubpath();
        p.drawPath(path);
        p.restore();
        break;
    }
    case Shape::Plus:
    case Shape::Minus:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setPen(QPen(c.darker(130), 2.0));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        if (shape == Shape::Plus)
            p.drawLine(QPointF(8, 5), QPointF(8, 11));
        break;
    case Shape::Refresh:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 2.0));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at 40 degrees and runs 280 to end at 320, which leaves a gap of 80 degrees on the
        // right.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 40 * 16, 280 * 16);
        // The arrowhead covers the arc's upper end and needs the thin edge and solid fill again,
        // which the arc's own pen and brush replaced.
        p.setPen(outline);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(14.5, 4.5), QPointF(9.5, 6.5)}));
        break;
    case Shape::Drive:
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
        // A fixed colour, so the grey and the green drive show the same light.
        p.setBrush(QColor(0x7c, 0xe0, 0x5a));
        p.drawEllipse(QPointF(12, 8.5), 1, 1);
        break;
    case Shape::Save:
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 2.5, 7, 4));
        p.drawRect(QRectF(4.5, 9.5, 7, 4));
        break;
    case Shape::Open:
        // The nested call paints a whole folder, and the slanted front goes over its lower part.
        // Draw leaves the pen and brush as its last step set them, so both are set again here.
        Draw(p, Shape::Folder, c);
        p.setPen(outline);
        p.setBrush(c.lighter(130));
        p.drawPolygon(
            QPolygonF({QPointF(3.5, 8.5), QPointF(15.5, 8.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
        break;
    case Shape::Compare:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 5.5, 11));
        p.drawRect(QRectF(9, 2.5, 5.5, 11));
        p.setPen(QPen(c, 1.5));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    case Shape::Terminal:
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(QPen(c.lighter(150), 1.5));
        p.drawPolyline(QPolygonF({QPointF(4, 5.5), QPointF(7, 8), QPointF(4, 10.5)}));
        p.drawLine(QPointF(8, 11), QPointF(12, 11));
        break;
    case Shape::Trash:
        p.drawRect(QRectF(3.5, 4.5, 9, 10));
        p.drawRect(QRectF(2.5, 2.5, 11, 2));
        p.setPen(QPen(Qt::white, 1.0));
        p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 12.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
        break;
    case Shape::Gear:
        // Eight teeth, 45 degrees apart. Each has its own save and restore, or the shifts and
        // turns would add up. The teeth reach from radius 4.5 to 7.5, and the disc of radius 5
        // drawn afterwards covers their inner ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(45.0 * i);
            p.drawRect(QRectF(-1.5, -7.5, 3, 3));
            p.restore();
        }
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    case Shape::Info:
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(QPen(Qt::white, 2.0));
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
        p.drawPoint(QPointF(8, 4.5));
        break;
    case Shape::Home:
        p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(15, 8), QPointF(13, 8), QPointF(13, 14.5),
                                 QPointF(3, 14.5), QPointF(3, 8), QPointF(1, 8)}));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 9.5, 3, 5));
        break;
    case Shape::Update:
        // The ring comes from the nested call; the plus then goes in its middle with a pen of its
        // own.
        Draw(p, Shape::Refresh, c);
        p.setPen(QPen(c.darker(130), 1.5));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        break;
    case Shape::Calendar:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setPen(QPen(c, 1.0));
        // x takes 4, 7 and 10 (13 is past the limit) and y takes 8, 10 and 12, so nine day marks
        // appear.
        for (int y = 8; y <= 12; y += 2)
            for (int x = 4; x <= 12; x += 3)
                p.drawPoint(QPointF(x, y));
        break;
    case Shape::Bars:
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.drawRect(QRectF(1.5, 7, 9, 3));
        p.drawRect(QRectF(1.5, 11.5, 5, 3));
        break;
    case Shape::Check:
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    case Shape::Pin:
        p.drawEllipse(QPointF(8, 5.5), 4, 4);
        p.setPen(QPen(dark, 1.5));
        p.drawLine(QPointF(8, 9.5), QPointF(8, 15));
        break;
    case Shape::Clear:
        Draw(p, Shape::Bookmark, c);
        // The cross is red whatever c is, and lies over the bookmark's lower right corner, centred
        // on (12, 12).
        p.setPen(QPen(QColor(kRed), 2.0));
        p.drawLine(QPointF(9, 9), QPointF(15, 15));
        p.drawLine(QPointF(15, 9), QPointF(9, 15));
        break;
    case Shape::List:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(c, 1.5));
        // Three rows, at y 4, 8 and 12, each a bullet and a line.
        for (int y = 4; y <= 12; y += 4) {
            p.drawPoint(QPointF(4, y));
            p.drawLine(QPointF(6, y), QPointF(12, y));
        }
        break;
    }
}

QPixmap Render(const Picture& pic, int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents, so it is cleared before painting; what no shape covers
    // stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 16.0 keeps the fraction: at size 24 a grid unit is 1.5 pixels, where integer
    // division would give 1. Line widths scale too, so a 1.0 edge is 3 pixels wide at size 48.
    p.scale(size / 16.0, size / 16.0);
    Draw(p, pic.shape, QColor::fromRgba(pic.color));
    return pixmap;
}

} // namespace

QIcon FallbackIconRes(unsigned iconId) {
    static QHash<unsigned, QIcon> cache;
    // Searching by iterator tells a stored null icon from a missing entry, so an id without a
    // picture is also looked up just once.
    const auto it = cache.constFind(iconId);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    if (const Picture* pic = FindPicture(iconId))
        for (int size : {16, 24, 32, 48})
            icon.addPixmap(Render(*pic, size));
    cache.insert(iconId, icon);
    return icon;
}

QIcon LoadIconRes(unsigned iconId) {
    static QHash<unsigned, QIcon> cache;
    const auto it = cache.constFind(iconId);
    if (it != cache.constEnd())
        return *it;
    const QIcon fallback = FallbackIconRes(iconId);
    const char* name = IconThemeName(iconId);
    // An id without a theme name goes straight to the painted picture; fromTheme returns that same
    // picture when the theme lacks the name. If the id is not in kPictures either, the icon is
    // null.
    const QIcon icon = name ? QIcon::fromTheme(QString::fromLatin1(name), fallback) : fallback;
    cache.insert(iconId, icon);
    return icon;
}

QIcon GetCommandIcon(unsigned commandId) {
    const unsigned icon = CommandIcon(commandId);
    // An icon id of 0 means that the command has no icon, and the caller gets a null QIcon.
    return icon ? LoadIconRes(icon) : QIcon();
}
