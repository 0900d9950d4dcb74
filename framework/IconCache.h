#pragma once
// The program's own image list: the icon "indexes" that the tree and list views
// keep per node are slots in this process-wide vector. Slots are never removed,
// so an index stays valid for the life of the process. UI thread only.
#include <QHash>
#include <QIcon>
#include <QString>
#include <vector>

class CIconCache {
public:
    static CIconCache& Instance();

    // A new slot for icon; -1 for a null icon (nothing added).
    int Add(const QIcon& icon);
    // The slot kept for key, or a new slot for icon remembered under key, so that
    // asking for the same icon again never grows the list. -1 for a null icon.
    int AddKeyed(const QString& key, const QIcon& icon);
    // The slot remembered under key; -1 when none.
    int Find(const QString& key) const;
    // Remember an existing slot under one more key (e.g. an extension -> the
    // slot of its mime type's icon). Ignored for an index out of range.
    void Alias(const QString& key, int index);

    // The icon in slot index; a null icon for -1 or an index out of range.
    QIcon Icon(int index) const;
    int Count() const { return static_cast<int>(m_Icons.size()); }

private:
    std::vector<QIcon> m_Icons;
    QHash<QString, int> m_Keys;
};
