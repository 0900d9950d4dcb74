/*
 * Builds file nodes from directory listing entries, adds their sizes to the folder tree, and turns
 * a node back into a path to delete its file. The four scan constructors differ only in where
 * times and size come from, whether the owner is stored and whether the file is kept; all run
 * through Init, which fills the node and then hands it to the parent. Paths are not stored but
 * rebuilt from the parent chain on request.
 */
#include "ItemFile.h"

#include "ItemFolder.h"
#include "NodePool.h"
#include "OwnerTable.h"
#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"

#if defined(__x86_64__) || defined(__aarch64__)
static_assert(sizeof(CItemFile) == 72, "a file node grew: see the layout comment in ItemFile.h");
#endif

int ItemAttributesOf(uint32_t a) {
    int bits = 0;
    if (a & platform::FILE_ATTRIBUTE_ARCHIVE)
        bits |= ITEMATTR_ARCHIVE;
    if (a & platform::FILE_ATTRIBUTE_SYSTEM)
        bits |= ITEMATTR_SYSTEM;
    if (a & platform::FILE_ATTRIBUTE_HIDDEN)
        bits |= ITEMATTR_HIDDEN;
    if (a & platform::FILE_ATTRIBUTE_READONLY)
        bits |= ITEMATTR_READONLY;
    if (a & platform::FILE_ATTRIBUTE_REPARSE_POINT)
        bits |= ITEMATTR_REPARSE;
    return bits;
}

COleDateTime NodeTimeOf(const platform::CFileTime& t) {
    return t.present ? COleDateTime::FromUnixTime(t.sec) : COleDateTime::Null();
}

static model::CFolderTimes TimesOf(const platform::CFindData& fd) {
    return {NodeTimeOf(fd.lastWrite), NodeTimeOf(fd.creation), NodeTimeOf(fd.lastAccess)};
}

// The order matters: ComputeDiskSize reads m_Size, and AddFile reads both sizes to add them to
// every ancestor. AddFile comes last also because, once in the parent's list, the node can be
// reached by others. With keep 0 the parent does not own the node, though m_Parent is still set.
void CItemFile::Init(int lockFlag, const platform::CFindData& fd, CItemFolder* parent,
                     const model::CFolderTimes& times, uint64_t size, uint32_t clusterSize, bool withOwner,
                     int keep) {
    m_Name.Assign(fd.name);
    m_Parent = parent;
    // Kept apart from m_Attributes because the compressed bit, 0x800, does not fit in a byte.
    m_Compressed = (fd.attributes & platform::FILE_ATTRIBUTE_COMPRESSED) != 0;
    m_Attributes = static_cast<uint8_t>(ItemAttributesOf(fd.attributes));
    m_Size = size;
    ComputeDiskSize(clusterSize, fd.hasAllocated ? static_cast<int64_t>(fd.allocated) : -1);
    SetTimes(times);
    if (withOwner)
        m_OwnerId = model::OwnerIdOfUid(fd.uid); // the listing already holds the uid
    parent->AddFile(lockFlag, this, keep);
}

CItemFile::CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent, uint32_t clusterSize,
                     int keep, int zeroSize) {
    // With zeroSize set, the disk size becomes 0 too, even if the listing reports allocated space,
    // but the file still counts as one.
    Init(lockFlag, fd, parent, TimesOf(fd), zeroSize ? 0 : fd.size, clusterSize, false, keep);
}

CItemFile::CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent, uint32_t clusterSize,
                     const QString& /*server*/, int zeroSize) {
    Init(lockFlag, fd, parent, TimesOf(fd), zeroSize ? 0 : fd.size, clusterSize, true, 1);
}

CItemFile::CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent,
                     const model::CFolderTimes& times, uint64_t size, uint32_t clusterSize) {
    Init(lockFlag, fd, parent, times, size, clusterSize, false, 1);
}

CItemFile::CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent,
                     const model::CFolderTimes& times, uint64_t size, uint32_t clusterSize,
                     const QString& /*server*/) {
    Init(lockFlag, fd, parent, times, size, clusterSize, true, 1);
}

void* CItemFile::operator new(std::size_t bytes) {
    return model::PoolAllocate(bytes);
}
// The size goes back to the pool with the block; the class is final, so it is the size that was
// allocated.
void CItemFile::operator delete(void* block, std::size_t bytes) noexcept {
    model::PoolFree(block, bytes);
}

QString CItemFile::GetOwner() const {
    return model::OwnerText(m_OwnerId);
}
void CItemFile::SetOwner(const QString& owner) {
    m_OwnerId = model::InternOwner(owner);
}

void CItemFile::ComputeDiskSize(uint32_t clusterSize, int64_t allocated) {
    if (m_Size == 0) {
        m_DiskSize = 0;
    } else if (allocated >= 0) {
        m_DiskSize = static_cast<uint64_t>(allocated);
    } else if (clusterSize == 0) {
        m_DiskSize = 0;
    } else {
        // Whole clusters; a size within one cluster of 2^64 would wrap, so cap it.
        const uint64_t c = clusterSize;
        // For example, 4097 bytes with 4096-byte clusters give 8192 / 4096 = 2 clusters, so 8192.
        m_DiskSize = m_Size > UINT64_MAX - (c - 1) ? UINT64_MAX : (m_Size + c - 1) / c * c;
    }
}

std::string CItemFile::GetFullPathBytes() const {
    std::string path = m_Parent ? m_Parent->GetFullPathBytes() : std::string();
    // A root named "/" already ends in a slash, so its file "a" becomes "/a", not "//a".
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += m_Name.View();
    return path;
}

QString CItemFile::GetFullPath() const {
    return platform::NameToQString(GetFullPathBytes());
}

QString CItemFile::GetFolderPath() const {
    return m_Parent ? m_Parent->GetFullPath() : QString();
}

bool CItemFile::Delete(int recycle) const {
    const std::string path = GetFullPathBytes();
    // A file that is already gone counts as deleted.
    if (!platform::PathEntryExists(path))
        return true;
    if (recycle)
        return platform::MoveToTrash(path) && !platform::PathEntryExists(path);
    // Unlike Windows, a read-only file needs no attribute change: removing it
    // depends on the folder's permissions alone.
    return platform::RemoveFile(path) == 0;
}
