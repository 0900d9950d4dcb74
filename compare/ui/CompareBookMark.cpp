#include "compare/ui/CompareBookMark.h"

#include "compare/CompareItemFolder.h"
#include "compare/ui/CompDirTreeModel.h"
#include "compare/ui/CompDirTreeView.h"
#include "model/ItemFolder.h"
#include "platform/Collation.h"

#include <algorithm>
#include <vector>

namespace {

int ComparePaths(const QString& a, const QString& b) {
    if (const int c = platform::ThreadCollator().Compare(a, b))
        return c < 0 ? -1 : 1;
    const int c = QStringView(a).compare(QStringView(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

class CPairBookmarks : public CBookmarkKind {
public:
    explicit CPairBookmarks(CCompareBookMark& set)
        : m_Set(set), m_Pairs(set.m_CompareFolders.begin(), set.m_CompareFolders.end()) {
        for (const CCompareItemFolder* p : m_Pairs)
            m_Paths.push_back(p->GetFullPath());
    }

    int GetCount() const override { return int(m_Pairs.size()); }
    QString GetPath(int index) const override { return Valid(index) ? m_Paths[size_t(index)] : QString(); }
    int Compare(int a, int b) const override {
        return Valid(a) && Valid(b)
                   ? CCompareBookMark::CompareBookmarkCompareFolders(*m_Pairs[size_t(a)], *m_Pairs[size_t(b)])
                   : 0;
    }
    LPARAM GetParam(int index) const override { return Valid(index) ? ToLParam(m_Pairs[size_t(index)]) : 0; }
    void Replace(const std::vector<int>& keep) override {
        m_Set.ClearAllCompare();
        for (int index : keep)
            if (Valid(index) && !m_Set.IsBookmarked(m_Pairs[size_t(index)]))
                m_Set.ToggleCompare(m_Pairs[size_t(index)]);
    }

private:
    bool Valid(int index) const { return index >= 0 && size_t(index) < m_Pairs.size(); }

    CCompareBookMark& m_Set;
    std::vector<CCompareItemFolder*> m_Pairs;
    std::vector<QString> m_Paths;
};

} // namespace

int CCompareBookMark::CompareBookmarkCompareFolders(const CCompareItemFolder& a,
                                                    const CCompareItemFolder& b) {
    if (a.m_Source && b.m_Source)
        return ComparePaths(a.m_Source->GetFullPath(), b.m_Source->GetFullPath());
    if (a.m_Target && b.m_Target)
        return ComparePaths(a.m_Target->GetFullPath(), b.m_Target->GetFullPath());
    return ComparePaths(a.GetFullPath(), b.GetFullPath());
}

void CCompareBookMark::SetBold(const CCompareItemFolder* pair, bool bold) {
    if (m_CompareTree)
        m_CompareTree->Model()->SetPairBold(pair, bold);
}

bool CCompareBookMark::IsBookmarked(const CCompareItemFolder* pair) const {
    return std::find(m_CompareFolders.begin(), m_CompareFolders.end(), pair) != m_CompareFolders.end();
}

void CCompareBookMark::ToggleCompare(CCompareItemFolder* pair) {
    if (!pair)
        return;
    const auto found = std::find(m_CompareFolders.begin(), m_CompareFolders.end(), pair);
    if (found != m_CompareFolders.end()) {
        m_CompareFolders.erase(found);
        SetBold(pair, false);
        return;
    }
    // Behind every bookmark that sorts before it or alike.
    const auto at =
        std::find_if(m_CompareFolders.begin(), m_CompareFolders.end(), [pair](const CCompareItemFolder* p) {
            return CompareBookmarkCompareFolders(*p, *pair) > 0;
        });
    m_CompareFolders.insert(at, pair);
    SetBold(pair, true);
}

CCompareItemFolder* CCompareBookMark::GetNextCompare(const CCompareItemFolder* current) const {
    if (m_CompareFolders.empty())
        return nullptr;
    if (!current)
        return m_CompareFolders.front();
    auto it = std::find(m_CompareFolders.begin(), m_CompareFolders.end(), current);
    if (it != m_CompareFolders.end()) {
        ++it;
        return it != m_CompareFolders.end() ? *it : m_CompareFolders.front();
    }
    for (CCompareItemFolder* p : m_CompareFolders)
        if (CompareBookmarkCompareFolders(*p, *current) > 0)
            return p;
    return m_CompareFolders.front();
}

CCompareItemFolder* CCompareBookMark::GetPrevCompare(const CCompareItemFolder* current) const {
    if (m_CompareFolders.empty())
        return nullptr;
    if (!current)
        return m_CompareFolders.back();
    auto it = std::find(m_CompareFolders.begin(), m_CompareFolders.end(), current);
    if (it != m_CompareFolders.end())
        return it != m_CompareFolders.begin() ? *std::prev(it) : m_CompareFolders.back();
    for (auto r = m_CompareFolders.rbegin(); r != m_CompareFolders.rend(); ++r)
        if (CompareBookmarkCompareFolders(**r, *current) <= 0)
            return *r;
    return m_CompareFolders.back();
}

void CCompareBookMark::ClearAllCompare() {
    for (const CCompareItemFolder* p : m_CompareFolders)
        SetBold(p, false);
    m_CompareFolders.clear();
}

void CCompareBookMark::Reset() {
    m_CompareFolders.clear();
    if (m_CompareTree)
        m_CompareTree->Model()->ClearBold();
}

std::unique_ptr<CBookmarkKind> CCompareBookMark::MakeKind() {
    return std::make_unique<CPairBookmarks>(*this);
}
