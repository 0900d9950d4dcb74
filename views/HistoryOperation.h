#pragma once
// The back/forward history of a folder tree: the items selected, oldest first,
// with a current position, as a browser keeps the pages it showed.
//
// Entries are tree-item handles, never pointers: an entry whose item has been
// deleted is dropped at the start of the next operation (the purge), by asking
// the tree whether it still knows the handle. Of a run of neighbouring equal
// entries only the newest is kept. A current entry that the purge removed
// counts as the newest entry from then on.
//
// Back(n) and Forward(n) only move the position and return the item; the tree
// selects it with its navigating flag set, so that the step is not recorded
// again. UI thread only.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <list>
#include <vector>

// A tree item: 0 for none. The folder tree never hands out a handle twice.
using HTREEITEM = std::uint64_t;

// What the history asks of the tree whose selections it records.
class CHistoryTree {
public:
    virtual ~CHistoryTree() = default;
    // Whether item is still an item of the tree.
    virtual bool IsLiveItem(HTREEITEM item) const = 0;
    // The full path of what a live item shows.
    virtual QString GetItemPath(HTREEITEM item) const = 0;
};

class CHistoryOperation {
public:
    virtual ~CHistoryOperation() = default;

    void Clear();
    void Purge(const CHistoryTree& tree);
    // Records a selection: the entries newer than the current one are dropped,
    // then item becomes the newest and current entry, unless it is current already.
    void Add(HTREEITEM item, const CHistoryTree& tree);
    // Moves n (>= 1) entries older (newer) and returns that entry's item; 0 and
    // no move at the oldest (newest) entry or without a current entry; 0 and no
    // current entry when the walk runs past the end.
    HTREEITEM Back(const CHistoryTree& tree, int n);
    HTREEITEM Forward(const CHistoryTree& tree, int n);
    // The full paths of up to max older (newer) entries, nearest first: entry k
    // is reached by Back(k + 1) (Forward(k + 1)).
    void GetBackList(const CHistoryTree& tree, QStringList& out, int max);
    void GetForwardList(const CHistoryTree& tree, QStringList& out, int max);

    // For enabling the commands: read as the list stands, without a purge.
    bool CanGoBack() const;
    bool CanGoForward() const;

    // The entries, oldest first, and the current one (0 for none).
    std::vector<HTREEITEM> GetEntries() const;
    HTREEITEM GetCurrent() const;

private:
    using List = std::list<HTREEITEM>;

    HTREEITEM Step(const CHistoryTree& tree, int n, bool older);
    void GetList(const CHistoryTree& tree, QStringList& out, int max, bool older);

    List m_List;
    List::iterator m_Current = m_List.end(); // end(): no current entry
};
