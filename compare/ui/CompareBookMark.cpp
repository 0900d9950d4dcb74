/*
 * Keeps bookmarked pairs as a list of pointers it does not own and mirrors changes to that list as
 * bold items in the compare tree. Searching, inserting and stepping are left to the shared
 * bookmarks helpers, which take their order from the one path comparison here. The list dialog's
 * adapter sends its edits back through the set, so the bold state follows them. Comparing reads
 * the pairs' paths, so a pair must stay alive while it is listed.
 */
#include "compare/ui/CompareBookMark.h"

#include "compare/CompareItemFolder.h"
#include "compare/ui/CompDirTreeModel.h"
#include "compare/ui/CompDirTreeView.h"
#include "model/ItemFolder.h"
#include "views/BookmarkList.h"

namespace {

class CPairBookmarks : public bookmarks::CSnapshot<CCompareItemFolder> {
public:
    explicit CPairBookmarks(CCompareBookMark& set) : CSnapshot(set.m_CompareFolders), m_Set(set) {}

protected:
    int CompareItems(size_t a, size_t b) const override {
        return CCompareBookMark::CompareBookmarkCompareFolders(*m_Items[a], *m_Items[b]);
    }
    void ClearAll() override { m_Set.ClearAllCompare(); }
    bool IsBookmarked(const CCompareItemFolder* pair) const override { return m_Set.IsBookmarked(pair); }
    void Toggle(CCompareItemFolder* pair) override { m_Set.ToggleCompare(pair); }

private:
    // A reference, not a copy: the set must outlive the object MakeKind returns.
    CCompareBookMark& m_Set;
};

// The order test for pair: whether a bookmark sorts after it.
auto AfterPair(const CCompareItemFolder* pair) {
    // Building the test only captures the pointer; pair is first read when the inner lambda meets
    // a bookmark.
    return [pair] {
        return [pair](const CCompareItemFolder* p) {
            return CCompareBookMark::CompareBookmarkCompareFolders(*p, *pair) > 0;
        };
    };
}

} // namespace

int CCompareBookMark::CompareBookmarkCompareFolders(const CCompareItemFolder& a,
                                                    const CCompareItemFolder& b) {
    using bookmarks::ComparePaths;
    if (a.m_Source && b.m_Source)
        return ComparePaths(a.m_Source->GetFullPath(), b.m_Source->GetFullPath());
    if (a.m_Target && b.m_Target)
        return ComparePaths(a.m_Target->GetFullPath(), b.m_Target->GetFullPath());
    // Reached when the pairs share no side, such as one with only a source against one with only a
    // target.
    return ComparePaths(a.GetFullPath(), b.GetFullPath());
}

void CCompareBookMark::SetBold(const CCompareItemFolder* pair, bool bold) {
    if (m_CompareTree)
        m_CompareTree->Model()->SetPairBold(pair, bold);
}

bool CCompareBookMark::IsBookmarked(const CCompareItemFolder* pair) const {
    return bookmarks::Contains(m_CompareFolders, pair);
}

void CCompareBookMark::ToggleCompare(CCompareItemFolder* pair) {
    // The helper's result is the pair's new state, passed straight on as its boldness.
    if (pair)
        SetBold(pair, bookmarks::Toggle(m_CompareFolders, pair, AfterPair(pair)));
}

CCompareItemFolder* CCompareBookMark::GetNextCompare(const CCompareItemFolder* current) const {
    return bookmarks::Next(m_CompareFolders, current, AfterPair(current));
}

CCompareItemFolder* CCompareBookMark::GetPrevCompare(const CCompareItemFolder* current) const {
    return bookmarks::Prev(m_CompareFolders, current, AfterPair(current));
}

void CCompareBookMark::ClearAllCompare() {
    // Unbolding needs the pointers, so it comes before the list is emptied.
    for (const CCompareItemFolder* p : m_CompareFolders)
        SetBold(p, false);
    m_CompareFolders.clear();
}

void CCompareBookMark::Reset() {
    m_CompareFolders.clear();
    // The model drops its bold state as a whole, so no pair is passed to it.
    if (m_CompareTree)
        m_CompareTree->Model()->ClearBold();
}

std::unique_ptr<CBookmarkKind> CCompareBookMark::MakeKind() {
    return std::make_unique<CPairBookmarks>(*this);
}
