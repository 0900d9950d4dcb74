#pragma once
// The bookmarks of the analysis shown in the main window: folders the user
// marked (Ctrl+F2), kept in the order of their full paths (the user's locale,
// as every list orders names), so that F2 and Shift+F2 jump to the next and
// the previous one, wrapping round. A bookmarked folder is bold in the folder
// tree, also when its item is made later (the bold state belongs to the
// folder, views/DirTreeModel.h).
//
// Bookmarks are not saved anywhere: they point into the tree shown, and the
// main frame forgets them (Reset, RemoveFolderTree) before any of those
// folders is freed: a new or opened analysis, the name filter switched, a
// re-analysed or deleted folder.
//
// A comparison's pairs have bookmarks of their own in the compare tree; the
// list dialog (views/BookListDlg.h) edits either kind through CBookmarkKind,
// and MakeFolderKind gives the folder kind.
//
// UI thread only.
#include "framework/WindowMessage.h"

#include <QString>
#include <list>
#include <memory>
#include <vector>

class CDirTreeView;
class CItemFolder;

// One kind of bookmark as the list dialog edits it: a snapshot of the
// bookmarks when it was made, by index.
class CBookmarkKind {
public:
    virtual ~CBookmarkKind() = default;
    virtual int GetCount() const = 0;
    // The full path a row shows.
    virtual QString GetPath(int index) const = 0;
    // The kind's order of two entries: -1, 0 or 1.
    virtual int Compare(int a, int b) const = 0;
    // What UWM_SHOW_FOLDER carries to the main frame for "開く".
    virtual LPARAM GetParam(int index) const = 0;
    // OK: every bookmark of the kind is cleared with its bold state, then the
    // entries kept are bookmarked again in the order given.
    virtual void Replace(const std::vector<int>& keep) = 0;
};

class CBookMark {
public:
    CBookMark() = default;
    virtual ~CBookMark() = default;
    CBookMark(const CBookMark&) = delete;
    CBookMark& operator=(const CBookMark&) = delete;

    // Bookmarks the folder, or removes its bookmark when it has one.
    void Toggle(CItemFolder* folder);
    bool IsBookmarked(const CItemFolder* folder) const;
    // The bookmark after (before) current in path order, wrapping round; for
    // a folder that has no bookmark, the first one whose path sorts after
    // (the last one that sorts before) its path. A single bookmark gives
    // itself; null when there are none.
    CItemFolder* GetNext(const CItemFolder* current) const;
    CItemFolder* GetPrev(const CItemFolder* current) const;
    // Removes every bookmark with its bold state.
    void ClearAll();
    // Forgets every bookmark: the folders may be freed next (the bold marks
    // are dropped without reading them).
    void Reset();
    // Forgets the bookmarks of folder and of every folder below it, before
    // they are freed or rebuilt.
    void RemoveFolderTree(const CItemFolder* folder);
    int GetCount() const { return int(m_Folders.size()); }

    // The folder bookmarks as the list dialog edits them.
    std::unique_ptr<CBookmarkKind> MakeFolderKind();

    // The order of the bookmarks: full paths in the user's locale (ties by
    // their code units), -1, 0 or 1.
    static int CompareBookmarkFolders(const CItemFolder& a, const CItemFolder& b);

    std::list<CItemFolder*> m_Folders; // sorted by CompareBookmarkFolders
    // The tree that shows the bold state; set by the main frame (may be null).
    CDirTreeView* m_Tree = nullptr;

private:
    void SetBold(const CItemFolder* folder, bool bold);
};
