#pragma once
// The bookmarks of a comparison's pairs (Ctrl+F2 in the compare tree), kept
// apart from the folder bookmarks (views/Bookmark.h) as the two trees are:
// sorted by the sources' full paths when both pairs have a source, else by
// the targets' when both have a target, else by the pairs' own paths (the
// source's, else the target's), each in the user's locale; F2 and Shift+F2
// jump round them. A bookmarked pair is bold in the compare tree, also when
// its item is made later.
//
// The main frame forgets them (Reset) every time the compare side is shown
// and before a comparison is freed. The list dialog (views/BookListDlg.h)
// edits them through MakeKind.
//
// UI thread only.
#include "views/Bookmark.h"

#include <list>
#include <memory>

class CCompareItemFolder;
class CCompDirTreeView;

class CCompareBookMark {
public:
    CCompareBookMark() = default;
    CCompareBookMark(const CCompareBookMark&) = delete;
    CCompareBookMark& operator=(const CCompareBookMark&) = delete;

    // Sets or clears the pair's bookmark.
    void ToggleCompare(CCompareItemFolder* pair);
    bool IsBookmarked(const CCompareItemFolder* pair) const;
    // After (before) current in their order, wrapping round; for a pair that
    // has no bookmark, the first that sorts after (the last that sorts before)
    // it. Null when there are none.
    CCompareItemFolder* GetNextCompare(const CCompareItemFolder* current) const;
    CCompareItemFolder* GetPrevCompare(const CCompareItemFolder* current) const;
    // Removes every bookmark with its bold state.
    void ClearAllCompare();
    // Forgets every bookmark without reading the pairs (they may go next).
    void Reset();
    int GetCount() const { return int(m_CompareFolders.size()); }

    // The bookmarks as the list dialog edits them.
    std::unique_ptr<CBookmarkKind> MakeKind();

    // The order of two pairs: -1, 0 or 1.
    static int CompareBookmarkCompareFolders(const CCompareItemFolder& a, const CCompareItemFolder& b);

    std::list<CCompareItemFolder*> m_CompareFolders;
    // The tree that shows the bold state; set by the main frame (may be null).
    CCompDirTreeView* m_CompareTree = nullptr;

private:
    void SetBold(const CCompareItemFolder* pair, bool bold);
};
