#include "FilterItemFolder.h"

#include "ItemFile.h"
#include "ItemRoot.h"
#include "PathMatch.h"

#include <utility>
#include <vector>

CFilterItemFolder::CFilterItemFolder(CItemRoot* root, CItemFolder* realFolder) : m_RealFolder(realFolder) {
    m_Root = root;
}

CFilterItemFolder::~CFilterItemFolder() {
    m_Files.clear(); // the files belong to the real tree; the base deletes the subfolders
}

void CItemFolder::CopyInfoFrom(const CItemFolder& real) {
    m_Flags = real.m_Flags & FOLDERFLAG_LEVEL_MASK;
    m_Name.Assign(real.GetNameBytes());
    m_FolderCount = real.m_FolderCount.load();
    m_Times = real.m_Times;
    m_TimeStatus = real.m_TimeStatus;
    m_OwnerId = real.m_OwnerId;
    // The view computes icons lazily from the same name and level, so taking
    // the real folder's indexes as they stand (maybe not yet computed) is enough.
    m_IconIndex = real.m_IconIndex;
    m_OpenIconIndex = real.m_OpenIconIndex;
}

CItemRoot* BuildFilterMirror(const CItemRoot& real, const QString& patterns) {
    auto* mirror = new CItemRoot();
    mirror->m_Version = real.m_Version;
    mirror->m_Major = real.m_Major;
    mirror->m_Minor = real.m_Minor;
    mirror->m_Revision = real.m_Revision;
    mirror->m_DiskTotal = real.m_DiskTotal;
    mirror->m_DiskUsed = real.m_DiskUsed;
    mirror->m_Time = real.m_Time;
    if (!real.m_RootFolder)
        return mirror;

    const model::CPathMatcher matcher(patterns);
    auto* top = new CFilterItemFolder(mirror, real.m_RootFolder);
    mirror->m_RootFolder = top;
    // Depth first with an explicit stack: no depth of tree can exhaust the stack.
    std::vector<std::pair<CItemFolder*, CFilterItemFolder*>> pending{{real.m_RootFolder, top}};
    while (!pending.empty()) {
        auto [r, m] = pending.back();
        pending.pop_back();
        m->CopyInfoFrom(*r);
        for (CItemFile* f : r->m_Files) {
            if (!matcher.Matches(f->GetNameBytes())) {
                f->m_FilterParent = nullptr; // not left pointing into an earlier mirror
                continue;
            }
            f->m_FilterParent = m;
            m->AddFileTotals(0, f); // this mirror folder and its mirror ancestors
            m->m_Files.push_back(f);
        }
        m->m_Folders.reserve(r->m_Folders.size());
        for (CItemFolder* s : r->m_Folders) {
            auto* ms = new CFilterItemFolder(mirror, s);
            ms->m_Parent = m;
            m->m_Folders.push_back(ms);
        }
        for (size_t i = r->m_Folders.size(); i-- > 0;)
            pending.emplace_back(r->m_Folders[i], static_cast<CFilterItemFolder*>(m->m_Folders[i]));
    }
    return mirror;
}
