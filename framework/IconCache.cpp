/*
 * Keeps icons in a growing vector and hands out their positions, with a hash from names to
 * positions so that several keys can share one slot.
 */
#include "framework/IconCache.h"

CIconCache& CIconCache::Instance() {
    static CIconCache cache;
    return cache;
}

int CIconCache::Add(const QIcon& icon) {
    if (icon.isNull())
        return -1;
    m_Icons.push_back(icon);
    return static_cast<int>(m_Icons.size()) - 1;
}

int CIconCache::AddKeyed(const QString& key, const QIcon& icon) {
    const int known = Find(key);
    if (known >= 0)
        return known;
    const int index = Add(icon);
    // A null icon leaves the key unset, so a later call can still fill it.
    if (index >= 0)
        m_Keys.insert(key, index);
    return index;
}

int CIconCache::Find(const QString& key) const {
    return m_Keys.value(key, -1);
}

void CIconCache::Alias(const QString& key, int index) {
    if (index >= 0 && index < Count())
        m_Keys.insert(key, index);
}

QIcon CIconCache::Icon(int index) const {
    if (index < 0 || index >= Count())
        return QIcon();
    return m_Icons[static_cast<size_t>(index)];
}
