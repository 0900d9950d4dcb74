#include "views/Bookmark.h"

#include "model/ItemFolder.h"
#include "platform/Collation.h"
#include "views/DirTreeView.h"
#include "views/DirTreeViewModel.h"

#include <algorithm>

namespace {

int ComparePaths(const QString& a, const QString& b) {
    if (const int c = platform::ThreadCollator().Compare(a, b))
        return c < 0 ? -1 : 1;
    // Texts the locale deems alike still keep one order.
    const int c = QStringView(a).compare(QStringView(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

class CFolderBookmarks : public CBookmarkKind {
public:
    explicit CFolderBookmarks(CBookMark& set)
        : m_Set(set), m_Folders(set.m_Folders.begin(), set.m_Folders.end()) {
        m_Paths.reserve(m_Folders.size());
        for (const CItemFolder* f : m_Folders)
            m_Paths.push_back(f->GetFullPath());
    }

    int GetCount() const override { return int(m_Folders.size()); }
    QString GetPath(int index) const override { return Valid(index) ? m_Paths[size_t(index)] : QString(); }
    int Compare(int a, int b) const override {
        return Valid(a) && Valid(b) ? ComparePaths(m_Paths[size_t(a)], m_Paths[size_t(b)]) : 0;
    }
    LPARAM GetParam(int index) const override {
        return Valid(index) ? ToLParam(m_Folders[size_t(index)]) : 0;
    }
    void Replace(const std::vector<int>& keep) override {
        m_Set.ClearAll();
        for (int index : keep)
            if (Valid(index) && !m_Set.IsBookmarked(m_Folders[size_t(index)]))
                m_Set.Toggle(m_Folders[size_t(index)]);
    }

private:
    bool Valid(int index) const { return index >= 0 && size_t(index) < m_Folders.size(); }

    CBookMark& m_Set;
    std::vector<CItemFolder*> m_Folders;
    std::vector<QString> m_Paths;
};

} // namespace

int CBookMark::CompareBookmarkFolders(const CItemFolder& a, const CItemFolder& b) {
    return ComparePaths(a.GetFullPath(), b.GetFullPath());
}

void CBookMark::SetBold(const CItemFolder* folder, bool bold) {
    if (m_Tree)
        m_Tree->Model()->SetFolderBold(folder, bold);
}

bool CBookMark::IsBookmarked(const CItemFolder* folder) const {
    return std::find(m_Folders.begin(), m_Folders.end(), folder) != m_Folders.end();
}

void CBookMark::Toggle(CItemFolder* folder) {
    if (!folder)
        return;
    const auto found = std::find(m_Folders.begin(), m_Folders.end(), folder);
    if (found != m_Folders.end()) {
        m_Folders.erase(found);
        SetBold(folder, false);
        return;
    }
    // Behind every bookmark whose path sorts before it or alike: the list
    // stays sorted, and equal paths keep the order they were set in.
    const QString path = folder->GetFullPath();
    const auto at = std::find_if(m_Folders.begin(), m_Folders.end(), [&path](const CItemFolder* f) {
        return ComparePaths(f->GetFullPath(), path) > 0;
    });
    m_Folders.insert(at, folder);
    SetBold(folder, true);
}

CItemFolder* CBookMark::GetNext(const CItemFolder* current) const {
    if (m_Folders.empty())
        return nullptr;
    if (!current)
        return m_Folders.front();
    auto it = std::find(m_Folders.begin(), m_Folders.end(), current);
    if (it != m_Folders.end()) {
        ++it;
        return it != m_Folders.end() ? *it : m_Folders.front();
    }
    // Where current would stand among them: after every path that sorts
    // before it or alike.
    const QString path = current->GetFullPath();
    for (CItemFolder* f : m_Folders)
        if (ComparePaths(f->GetFullPath(), path) > 0)
            return f;
    return m_Folders.front();
}

CItemFolder* CBookMark::GetPrev(const CItemFolder* current) const {
    if (m_Folders.empty())
        return nullptr;
    if (!current)
        return m_Folders.back();
    auto it = std::find(m_Folders.begin(), m_Folders.end(), current);
    if (it != m_Folders.end())
        return it != m_Folders.begin() ? *std::prev(it) : m_Folders.back();
    const QString path = current->GetFullPath();
    for (auto r = m_Folders.rbegin(); r != m_Folders.rend(); ++r)
        if (ComparePaths((*r)->GetFullPath(), path) <= 0)
            return *r;
    return m_Folders.back();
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
        for (const CItemFolder* f = *it; f && !below; f = f->m_Parent)
            below = f == folder;
        if (below) {
            SetBold(*it, false);
            it = m_Folders.erase(it);
        } else {
            ++it;
        }
    }
}

std::unique_ptr<CBookmarkKind> CBookMark::MakeFolderKind() {
    return std::make_unique<CFolderBookmarks>(*this);
}
