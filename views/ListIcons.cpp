/*
 * Builds the row icons from the shared icon cache or from icon resources, each with a normal and a
 * faded selected pixmap. The public getters reduce a node to an integer key and a link flag;
 * CachedRowIcon looks that pair up in one static table, and only a miss goes on to RowIcon, which
 * paints the pixmaps. Folder, file and special rows share the table, so the keys of the two icon
 * sources must not overlap. It has no lock.
 */
#include "views/ListIcons.h"

#include "framework/FileIcons.h"
#include "framework/IconCache.h"
#include "framework/IconRes.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr unsigned kDefaultFileIcon = 171;
constexpr unsigned kFilesRowIcon = 187;
constexpr unsigned kCurrentFolderIcon = 340;

// The normal and the half-strength selected form of icon, with the link mark.
QIcon RowIcon(const QIcon& icon, bool link) {
    QIcon row;
    for (int size : {16, 24, 32}) {
        QPixmap normal = icon.pixmap(size, size);
        if (normal.isNull())
            continue;
        // The mark goes on before the faded copy is made, so the selected form shows it too.
        if (link)
            normal = WithLinkOverlay(normal);
        QPixmap selected(normal.size());
        // Without the same ratio, a pixmap of ratio 2 would fill only a quarter of the copy.
        selected.setDevicePixelRatio(normal.devicePixelRatio());
        selected.fill(Qt::transparent);
        QPainter p(&selected);
        p.setOpacity(0.5);
        p.drawPixmap(0, 0, normal);
        p.end();
        row.addPixmap(normal, QIcon::Normal);
        row.addPixmap(selected, QIcon::Selected);
    }
    return row;
}

// By the slot in the icon cache (or a resource id, negated) and the link mark.
QIcon CachedRowIcon(int key, bool link, const QIcon& icon) {
    static QHash<qint64, QIcon> cache;
    // The lowest bit holds the link flag: index 5 gives 10, or 11 with the mark. Resource 171
    // comes in as -171 and gives -342 or -341, so it cannot meet a cache index, which the callers
    // pass only from 0 up.
    const qint64 k = (qint64(key) << 1) | (link ? 1 : 0);
    auto it = cache.constFind(k);
    if (it != cache.constEnd())
        return it.value();
    const QIcon row = icon.isNull() ? QIcon() : RowIcon(icon, link);
    cache.insert(k, row);
    return row;
}

QIcon ResourceRowIcon(unsigned id, bool link) {
    return CachedRowIcon(-int(id), link, LoadIconRes(id));
}

} // namespace

QPixmap WithLinkOverlay(QPixmap pixmap) {
    if (pixmap.isNull())
        return pixmap;
    // In logical units, so the mark looks equally large at any pixel ratio: an icon 16 wide gets a
    // side of 8.8, and a tiny one still gets 6.
    const qreal side = std::max<qreal>(6, pixmap.width() / pixmap.devicePixelRatio() * 0.55);
    const qreal height = pixmap.height() / pixmap.devicePixelRatio();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the one-wide outline inside the pixmap at the left and bottom
    // edges.
    const QRectF box(0.5, height - side + 0.5, side - 1, side - 1);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    const QColor arrow(0, 84, 190);
    QPainterPath shaft;
    shaft.moveTo(box.left() + side * 0.22, box.bottom() - side * 0.12);
    shaft.quadTo(box.left() + side * 0.22, box.top() + side * 0.42, box.right() - side * 0.38,
                 box.top() + side * 0.38);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(arrow, std::max<qreal>(1, side / 7)));
    p.drawPath(shaft);
    const QPointF tip(box.right() - side * 0.12, box.top() + side * 0.38);
    const QPolygonF head{tip, tip + QPointF(-side * 0.34, -side * 0.24),
                         tip + QPointF(-side * 0.34, side * 0.24)};
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawPolygon(head);
    return pixmap;
}

QIcon GetFolderRowIcon(CItemFolder& folder) {
    const int index = GetIconIndex(folder, GetFolderIconIndexes);
    if (index < 0)
        return QIcon();
    // The mirror of a name filter has no link mark of its own.
    const bool link = folder.GetRealFolder()->IsReparse();
    return CachedRowIcon(index, link, CIconCache::Instance().Icon(index));
}

QIcon GetFileRowIcon(const CItemFile& file, bool defaultIcon) {
    const bool link = (file.m_Attributes & ITEMATTR_REPARSE) != 0;
    if (defaultIcon)
        return ResourceRowIcon(kDefaultFileIcon, link);
    const int index = GetExtIconIndex(file.GetName());
    if (index < 0)
        return ResourceRowIcon(kDefaultFileIcon, link);
    return CachedRowIcon(index, link, CIconCache::Instance().Icon(index));
}

QIcon GetFilesRowIcon() {
    return ResourceRowIcon(kFilesRowIcon, false);
}

QIcon GetCurrentFolderRowIcon() {
    return ResourceRowIcon(kCurrentFolderIcon, false);
}
