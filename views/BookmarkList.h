#pragma once
// The list handling both kinds of bookmark share: a std::list kept in the
// kind's order, setting and clearing one, the next and the previous one
// wrapping round, and the list dialog's snapshot (CBookmarkKind).
//
// The order is given, for the item asked about, by after(bookmark): whether
// the bookmark sorts after that item. makeAfter() makes that test once per
// call, so that what it needs of the item is computed once.
#include "views/Bookmark.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

namespace bookmarks {

// The order of two full paths in the user's locale, ties by their code
// units: -1, 0 or 1.
int ComparePaths(const QString& a, const QString& b);

// Removes item when it is in the list, else inserts it behind every bookmark
// that sorts before it or alike (equal ones keep the order they were set in).
// Whether item is bookmarked now.
template <class T, class MakeAfter> bool Toggle(std::list<T*>& list, T* item, MakeAfter makeAfter) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
        return false;
    }
    const auto after = makeAfter();
    list.insert(std::find_if(list.begin(), list.end(), after), item);
    return true;
}

template <class T> bool Contains(const std::list<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The bookmark after current, wrapping round; for an item that has no
// bookmark, the first one that sorts after it. Null when there are none.
template <class T, class MakeAfter>
T* Next(const std::list<T*>& list, const T* current, MakeAfter makeAfter) {
    if (list.empty())
        return nullptr;
    if (!current)
        return list.front();
    auto it = std::find(list.begin(), list.end(), current);
    if (it != list.end()) {
        ++it;
        return it != list.end() ? *it : list.front();
    }
    // Where current would stand among them: after every one that sorts
    // before it or alike.
    const auto after = makeAfter();
    for (T* item : list)
        if (after(item))
            return item;
    return list.front();
}

// The bookmark before current, wrapping round; for an item that has no
// bookmark, the last one that sorts before it or alike.
template <class T, class MakeAfter>
T* Prev(const std::list<T*>& list, const T* current, MakeAfter makeAfter) {
    if (list.empty())
        return nullptr;
    if (!current)
        return list.back();
    auto it = std::find(list.begin(), list.end(), current);
    if (it != list.end())
        return it != list.begin() ? *std::prev(it) : list.back();
    const auto after = makeAfter();
    for (auto r = list.rbegin(); r != list.rend(); ++r)
        if (!after(*r))
            return *r;
    return list.back();
}

// The list dialog's snapshot of one kind: the bookmarks and their full paths
// when it was made. A kind adds its order and how it sets its bookmarks.
template <class T> class CSnapshot : public CBookmarkKind {
public:
    explicit CSnapshot(const std::list<T*>& list) : m_Items(list.begin(), list.end()) {
        m_Paths.reserve(m_Items.size());
        for (const T* item : m_Items)
            m_Paths.push_back(item->GetFullPath());
    }

    int GetCount() const override { return int(m_Items.size()); }
    QString GetPath(int index) const override { return Valid(index) ? m_Paths[size_t(index)] : QString(); }
    int Compare(int a, int b) const override {
        return Valid(a) && Valid(b) ? CompareItems(size_t(a), size_t(b)) : 0;
    }
    LPARAM GetParam(int index) const override { return Valid(index) ? ToLParam(m_Items[size_t(index)]) : 0; }
    void Replace(const std::vector<int>& keep) override {
        ClearAll();
        for (int index : keep)
            if (Valid(index) && !IsBookmarked(m_Items[size_t(index)]))
                Toggle(m_Items[size_t(index)]);
    }

protected:
    // The kind's order of the entries a and b (both valid): -1, 0 or 1.
    virtual int CompareItems(size_t a, size_t b) const = 0;
    virtual void ClearAll() = 0;
    virtual bool IsBookmarked(const T* item) const = 0;
    virtual void Toggle(T* item) = 0;

    std::vector<T*> m_Items;
    std::vector<QString> m_Paths;

private:
    bool Valid(int index) const { return index >= 0 && size_t(index) < m_Items.size(); }
};

} // namespace bookmarks
