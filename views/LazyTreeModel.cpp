/*
 * Supplies what the tree models need regardless of node type: the single column, label text
 * prepared for display, and folder icons that are composed once for each key and then served from
 * a hash.
 */
#include "views/LazyTreeModel.h"

#include "framework/IconCache.h"
#include "platform/NameBytes.h"
#include "views/ListIcons.h"

namespace {

constexpr int kMaxLabel = 259;

} // namespace

CLazyTreeModelBase::CLazyTreeModelBase(Qt::ItemFlags flags, QObject* parent)
    : QAbstractItemModel(parent), m_Flags(flags) {}

CLazyTreeModelBase::~CLazyTreeModelBase() = default;

int CLazyTreeModelBase::columnCount(const QModelIndex&) const {
    return 1;
}

QString CLazyTreeModelBase::CutLabel(QString name) {
    name = platform::DisplayName(name);
    // A longer name keeps 259 units, or 258 when the unit at index 258 is the first half of a
    // surrogate pair.
    if (name.size() > kMaxLabel)
        name.truncate(name.at(kMaxLabel - 1).isHighSurrogate() ? kMaxLabel - 1 : kMaxLabel);
    return name;
}

QIcon CLazyTreeModelBase::FolderIcon(int closed, int open, bool link) const {
    if (closed < 0)
        return QIcon();
    // Bit 0 holds link, bits 1 to 32 open + 2, the bits above closed: closed 3, open -1 and link
    // give 3 << 33 | 1 << 1 | 1.
    const quint64 key =
        (quint64(uint32_t(closed)) << 33) | (quint64(uint32_t(open + 2)) << 1) | (link ? 1 : 0);
    auto found = m_Icons.constFind(key);
    if (found != m_Icons.constEnd())
        return found.value();
    // The selected item shows the open folder: it marks the folder the lists show.
    const CIconCache& cache = CIconCache::Instance();
    const QIcon closedIcon = cache.Icon(closed);
    // Without an open icon the selected form repeats the closed one.
    const QIcon openIcon = open >= 0 ? cache.Icon(open) : closedIcon;
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap normal = closedIcon.pixmap(size, size);
        QPixmap selected = openIcon.pixmap(size, size);
        if (link) {
            normal = WithLinkOverlay(normal);
            selected = WithLinkOverlay(selected);
        }
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(selected, QIcon::Selected);
    }
    m_Icons.insert(key, icon);
    return icon;
}
