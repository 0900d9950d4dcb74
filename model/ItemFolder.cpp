#include "ItemFolder.h"

#include "ItemFile.h"
#include "ItemRoot.h"
#include "NodePool.h"
#include "OwnerTable.h"
#include "globalhelper.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <mutex>

#if defined(__x86_64__) || defined(__aarch64__)
static_assert(sizeof(CItemFolder) == 160, "a folder node grew: see the layout comment in ItemFolder.h");
#endif

namespace {

// With the lock flag set, workers may add to the same folder at once: atomic
// read-modify-write. Without it nobody else touches the tree: plain updates.
template <class T> inline void Add(std::atomic<T>& total, T amount, int lockFlag) {
    if (lockFlag)
        total.fetch_add(amount, std::memory_order_relaxed);
    else
        total.store(total.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}
template <class T> inline void Sub(std::atomic<T>& total, T amount, int lockFlag) {
    if (lockFlag)
        total.fetch_sub(amount, std::memory_order_relaxed);
    else
        total.store(total.load(std::memory_order_relaxed) - amount, std::memory_order_relaxed);
}

// Deletes subfolders without recursion, so that no depth of tree can exhaust
// the stack: each folder's subfolders are taken out before it is deleted.
void DeleteFolders(std::vector<CItemFolder*>& folders) {
    std::vector<CItemFolder*> pending;
    pending.swap(folders);
    while (!pending.empty()) {
        CItemFolder* f = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), f->m_Folders.begin(), f->m_Folders.end());
        f->m_Folders.clear();
        delete f;
    }
}

} // namespace

CItemFolder::CItemFolder() = default;

CItemFolder::CItemFolder(CItemRoot* root) : m_Root(root) {}

CItemFolder::CItemFolder(int lockFlag, std::string_view path, CItemRoot* root, int flags,
                         const model::CFolderTimes* times, CItemFolder* parent) {
    Init(lockFlag, path, root, flags, times, parent, nullptr);
}

CItemFolder::CItemFolder(int lockFlag, const QString& server, std::string_view path, CItemRoot* root,
                         int flags, const model::CFolderTimes* times, CItemFolder* parent) {
    Init(lockFlag, path, root, flags, times, parent, &server);
}

void CItemFolder::Init(int lockFlag, std::string_view path, CItemRoot* root, int flags,
                       const model::CFolderTimes* times, CItemFolder* parent, const QString* server) {
    m_Flags = flags;
    if (flags & FOLDERFLAG_LEVEL_MASK) {
        const auto slash = path.rfind('/');
        m_Name.Assign(slash == std::string_view::npos ? path : path.substr(slash + 1));
    } else {
        m_Name.Assign(path);
    }
    m_Parent = parent;
    m_Root = root;
    if ((flags & FOLDERFLAG_LEVEL_MASK) && times)
        SetTimes(*times);
    // The parent chain is set, so the full path is known; the folder is not yet
    // published to its parent, so no other thread sees it half-made.
    if (server)
        SetOwner(GetFileOwner(GetFullPath(), *server));
    if (parent)
        parent->AddChildFolder(lockFlag, this);
}

CItemFolder::~CItemFolder() {
    DeleteFolders(m_Folders);
    for (CItemFile* f : m_Files)
        delete f;
}

void* CItemFolder::operator new(std::size_t bytes) {
    return model::PoolAllocate(bytes);
}
void CItemFolder::operator delete(void* block, std::size_t bytes) noexcept {
    model::PoolFree(block, bytes);
}

QString CItemFolder::GetOwner() const {
    return model::OwnerText(m_OwnerId);
}
void CItemFolder::SetOwner(const QString& owner) {
    m_OwnerId = model::InternOwner(owner);
}

void CItemFolder::SetName(std::string_view bytes) {
    m_Name.Assign(bytes);
    if (m_Root)
        m_Root->m_NameRanks.Invalidate();
}

void CItemFolder::AddChildFolder(int lockFlag, CItemFolder* child) {
    if (m_Root)
        m_Root->m_NameRanks.Invalidate(); // a new folder has no rank, and may sit where a freed one had one
    Add(m_FolderCount, 1, lockFlag);
    if (m_Parent)
        m_Parent->IncrementFolderCount(lockFlag);
    if (lockFlag) {
        std::lock_guard<model::CFolderLock> guard(m_Lock);
        m_Folders.push_back(child);
    } else {
        m_Folders.push_back(child);
    }
}

void CItemFolder::IncrementFolderCount(int lockFlag) {
    for (CItemFolder* f = this; f; f = f->m_Parent)
        Add(f->m_FolderCount, 1, lockFlag);
}

void CItemFolder::AddFileTotals(int lockFlag, const CItemFile* file) {
    const uint64_t size = file->m_Size, disk = file->m_DiskSize;
    for (CItemFolder* f = this; f; f = f->m_Parent) {
        Add(f->m_Size, size, lockFlag);
        Add(f->m_DiskSize, disk, lockFlag);
        Add(f->m_FileCount, 1u, lockFlag);
    }
}

void CItemFolder::AppendFile(int lockFlag, CItemFile* file) {
    // A new file has no name rank, and may sit where a freed one had one.
    if (m_Root)
        m_Root->m_NameRanks.Invalidate();
    if (lockFlag) {
        std::lock_guard<model::CFolderLock> guard(m_Lock);
        m_Files.push_back(file);
    } else {
        m_Files.push_back(file);
    }
}

void CItemFolder::AddFile(int lockFlag, CItemFile* file, int keep) {
    AddFileTotals(lockFlag, file);
    if (keep)
        AppendFile(lockFlag, file);
}

void CItemFolder::SubtractTotals(int lockFlag, int folders, uint32_t files, uint64_t size,
                                 uint64_t diskSize) {
    for (CItemFolder* f = this; f; f = f->m_Parent) {
        Sub(f->m_Size, size, lockFlag);
        Sub(f->m_DiskSize, diskSize, lockFlag);
        Sub(f->m_FileCount, files, lockFlag);
        Sub(f->m_FolderCount, folders, lockFlag);
    }
}

void CItemFolder::RemoveFromParentTotals() {
    if (!m_Parent)
        return;
    m_Parent->SubtractTotals(0, m_FolderCount + 1, m_FileCount, m_Size, m_DiskSize);
}

void CItemFolder::DeleteContents() {
    // Emptying is for a re-analysis, which works on the real tree: a mirror
    // folder shares its files with the real one, and must never free them.
    if (IsMirror())
        return;
    if (m_Root)
        m_Root->m_NameRanks.Invalidate(); // before the walk adds files, on its workers
    DeleteFolders(m_Folders);
    for (CItemFile* f : m_Files)
        delete f;
    m_Files.clear();
    m_Files.shrink_to_fit();
    m_Size = 0;
    m_DiskSize = 0;
    m_FolderCount = 0;
    m_FileCount = 0;
}

void CItemFolder::RemoveFile(CItemFile* file) {
    const auto it = std::find(m_Files.begin(), m_Files.end(), file);
    if (it == m_Files.end())
        return; // not ours: taking its totals off would corrupt every ancestor
    SubtractTotals(0, 0, 1, file->m_Size, file->m_DiskSize);
    m_Files.erase(it);
}

std::string CItemFolder::GetFullPathBytes() const {
    std::string path;
    AppendFullPathBytes(path);
    return path;
}

void CItemFolder::AppendFullPathBytes(std::string& out) const {
    // Collect the chain once, then build the path forwards in one allocation.
    const CItemFolder* chain[256];
    std::vector<const CItemFolder*> deep;
    size_t depth = 0, length = 0;
    for (const CItemFolder* f = this; f; f = f->m_Parent) {
        if (depth < 256)
            chain[depth] = f;
        else
            deep.push_back(f);
        ++depth;
        length += f->m_Name.View().size() + 1;
    }
    auto at = [&](size_t i) { return i < 256 ? chain[i] : deep[i - 256]; };
    const size_t start = out.size();
    out.reserve(start + length);
    for (size_t i = depth; i-- > 0;) {
        const std::string_view name = at(i)->m_Name.View();
        if (out.size() > start && out.back() != '/')
            out += '/';
        out += name;
    }
}

QString CItemFolder::GetFullPath() const {
    return platform::NameToQString(GetFullPathBytes());
}

bool GetFolderTimes(const std::string& path, COleDateTime& lastWrite, COleDateTime& creation,
                    COleDateTime& lastAccess) {
    platform::CFileTime w, c, a;
    // A link to a folder shows the times of the folder it leads to.
    if (platform::StatTimes(path, true, w, c, a) != 0)
        return false;
    lastWrite = NodeTimeOf(w);
    creation = NodeTimeOf(c);
    lastAccess = NodeTimeOf(a);
    return true;
}

void CItemFolder::ReadTimes() {
    model::CFolderTimes t;
    GetFolderTimes(GetFullPathBytes(), t.lastWrite, t.creation, t.lastAccess);
    SetTimes(t);
}

void CItemFolder::ReadOwner(const QString& server) {
    SetOwner(GetFileOwner(GetFullPath(), server));
}
