/*
 * Keeps the visited tree items in a linked list with an iterator as the current position; end()
 * stands for no position. Add, Step and GetList purge first, so they work only on handles the tree
 * still knows. Back and Forward share Step, and the two path lists share GetList, each pair
 * differing only in direction. The list type matters: erasing one entry leaves the iterators to
 * the others valid, m_Current included.
 */
#include "views/HistoryOperation.h"

#include <iterator>

void CHistoryOperation::Clear() {
    m_List.clear();
    m_Current = m_List.end();
}

void CHistoryOperation::Purge(const CHistoryTree& tree) {
    bool lostCurrent = false;
    auto drop = [&](List::iterator it) {
        // m_Current has to leave the entry before the erase, which would make it dangle. It is
        // parked at end() until both passes are done.
        if (it == m_Current) {
            lostCurrent = true;
            m_Current = m_List.end();
        }
        m_List.erase(it);
    };
    // Newest to oldest: first the entries of deleted items.
    for (auto it = m_List.end(); it != m_List.begin();) {
        --it;
        if (!tree.IsLiveItem(*it)) {
            const auto dead = it;
            it = std::next(it); // stays valid: only dead is erased
            drop(dead);
        }
    }
    // Then the older ones of neighbouring equal entries.
    HTREEITEM kept = 0;
    // This has to be a second pass, because dropping dead entries can bring equal ones together:
    // A, B, A with B deleted becomes A, A, and the older A goes. Walking from the newest end is
    // what makes the newer twin the one that stays.
    for (auto it = m_List.end(); it != m_List.begin();) {
        --it;
        if (*it == kept) {
            const auto twin = it;
            it = std::next(it);
            drop(twin);
        } else {
            kept = *it;
        }
    }
    // A current entry that went away counts as the newest one from now on.
    if (lostCurrent)
        m_Current = m_List.empty() ? m_List.end() : std::prev(m_List.end());
}

void CHistoryOperation::Add(HTREEITEM item, const CHistoryTree& tree) {
    Purge(tree);
    // Without a current entry nothing is cut off and item goes after everything. That may repeat
    // the last entry; the next purge drops the older twin.
    if (m_Current != m_List.end()) {
        m_List.erase(std::next(m_Current), m_List.end()); // the forward entries are lost
        if (*m_Current == item)
            return;
    }
    m_List.push_back(item);
    m_Current = std::prev(m_List.end());
}

HTREEITEM CHistoryOperation::Step(const CHistoryTree& tree, int n, bool older) {
    Purge(tree);
    if (m_Current == m_List.end() || n < 1)
        return 0;
    // Already at the end asked for: the position stays, unlike in the loop below, where running
    // past the end clears it.
    if (older ? m_Current == m_List.begin() : std::next(m_Current) == m_List.end())
        return 0;
    // With A, B, C and C current, two steps older return A; three steps reach A, find no older
    // entry and leave no position.
    for (int i = 0; i < n; ++i) {
        if (older) {
            if (m_Current == m_List.begin()) {
                m_Current = m_List.end(); // ran past the oldest entry
                return 0;
            }
            --m_Current;
        } else {
            ++m_Current;
            if (m_Current == m_List.end())
                return 0; // ran past the newest entry
        }
    }
    return *m_Current;
}

HTREEITEM CHistoryOperation::Back(const CHistoryTree& tree, int n) {
    return Step(tree, n, true);
}

HTREEITEM CHistoryOperation::Forward(const CHistoryTree& tree, int n) {
    return Step(tree, n, false);
}

void CHistoryOperation::GetList(const CHistoryTree& tree, QStringList& out, int max, bool older) {
    out.clear();
    Purge(tree);
    if (m_Current == m_List.end())
        return;
    if (older) {
        // The iterator is decremented before it is read, so the current entry itself is left out.
        for (auto it = m_Current; it != m_List.begin() && out.size() < max;)
            out.push_back(tree.GetItemPath(*--it));
    } else {
        for (auto it = std::next(m_Current); it != m_List.end() && out.size() < max; ++it)
            out.push_back(tree.GetItemPath(*it));
    }
}

void CHistoryOperation::GetBackList(const CHistoryTree& tree, QStringList& out, int max) {
    GetList(tree, out, max, true);
}

void CHistoryOperation::GetForwardList(const CHistoryTree& tree, QStringList& out, int max) {
    GetList(tree, out, max, false);
}

// With no purge here, an older entry whose item was deleted still counts; Back may then return 0
// although this said true.
bool CHistoryOperation::CanGoBack() const {
    return m_Current != m_List.end() && m_Current != m_List.begin();
}

bool CHistoryOperation::CanGoForward() const {
    return m_Current != m_List.end() && std::next(m_Current) != m_List.end();
}

std::vector<HTREEITEM> CHistoryOperation::GetEntries() const {
    return {m_List.begin(), m_List.end()};
}

HTREEITEM CHistoryOperation::GetCurrent() const {
    return m_Current == m_List.end() ? 0 : *m_Current;
}
