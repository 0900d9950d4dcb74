/*
 * Keeps the bookmarked folders in one sorted list and carries each change over to the bold marks
 * of the folder tree. The templates of BookmarkList.h do the searching and inserting and get the
 * path order from AfterFolder. The list dialog's adapter calls back into CBookMark, so its OK runs
 * through the same ClearAll and Toggle as the main window's commands.
 */
#include "views/Bookmark.h"

#include "model/ItemFolder.h"
#include "platform/Collation.h"
#include "views/BookmarkList.h"
#include "views/DirTreeModel.h"
#include "views/DirTreeView.h"

int bookmarks::ComparePaths(const QString& a, const QString& b) {
    if (const int c = platform::ThreadCollator().Compare(a, b))
        return c < 0 ? -1 : 1;
    // Texts the locale deems alike still keep one order.
    const int c = QStringView(a).compare(QStringView(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

using bookmarks::ComparePaths;

class CFolderBookmarks : public bookmarks::CSnapshot<CItemFolder> {
public:
    // The base copies folders and paths here; m_Set stays a reference, so the set must outlive the
    // adapter.
    explicit CFolderBookmarks(CBookMark& set) : CSnapshot(set.m_Folders), m_Set(set) {}

protected:
    int CompareItems(size_t a, size_t b) const override { return ComparePaths(m_Paths[a], m_Paths[b]); }
    void ClearAll() override { m_Set.ClearAll(); }
    bool IsBookmarked(const CItemFolder* folder) const override { return m_Set.IsBookmarked(folder); }
    void Toggle(CItemFolder* folder) override { m_Set.Toggle(folder); }

private:
    CBookMark& m_Set;
};

// The order test for folder: whether a bookmark's path sorts after its path.
auto AfterFolder(const CItemFolder* folder) {
    // The outer lambda runs only when a template needs the order. Next and Prev return earlier for
    // a null folder, so GetFullPath is not reached with null.
    return [folder] {
        return [path = folder->GetFullPath()](const CItemFolder* f) {
            return ComparePaths(f->GetFullPath(), path) > 0;
        };
    };
}

} // namespace

int CBookMark::CompareBookmarkFolders(const CItemFolder& a, const CItemFolder& b) {
    return ComparePaths(a.GetFullPath(), b.GetFullPath());
}

void CBookMark::SetBold(const CItemFolder* folder, bool bold) {
    if (m_Tree)
        m_Tree->Model()->SetFolderBold(folder, bold);
}

bool CBookMark::IsBookmarked(const CItemFolder* folder) const {
    return bookmarks::Contains(m_Folders, folder);
}

void CBookMark::Toggle(CItemFolder* folder) {
    // The template returns the new state, true after inserting and false after removing, which is
    // just the bold value.
    if (folder)
        SetBold(folder, bookmarks::Toggle(m_Folders, folder, AfterFolder(folder)));
}

CItemFolder* CBookMark::GetNext(const CItemFolder* current) const {
    return bookmarks::Next(m_Folders, current, AfterFolder(current));
}

CItemFolder* CBookMark::GetPrev(const CItemFolder* current) const {
    return bookmarks::Prev(m_Folders, current, AfterFolder(current));
}

void CBookMark::ClearAll() {
    for (const CItemFolder* f : m_Folders)
        SetBold(f, false);
    m_Folders.clear();
}

void CBookMark::Reset() {
    m_Folders.clear();
    if (m_Tree)
        m_Tree->Model()->ClearBold();
}

void CBookMark::RemoveFolderTree(const CItemFolder* folder) {
    if (!folder)
        return;
    for (auto it = m_Folders.begin(); it != m_Folders.end();) {
        bool below = false;
        // Climbs from the bookmark towards the root, the bookmark itself included. With folder
        // C:\a, a bookmark on C:\a\b matches at its second step.
        for (const CItemFolder* f = *it; f && !below; f = f->m_Parent)
            below = f == folder;
        if (below) {
            SetBold(*it, false);
            // erase gives the next element, so only the other branch advances.
            it = m_Folders.erase(it);
        } else {
            ++it;
        }
    }
}

std::unique_ptr<CBookmarkKind> CBookMark::MakeFolderKind() {
    return std::make_unique<CFolderBookmarks>(*this);
}
