#pragma once
// A file node of the analysis tree.
//
// Layout on LP64, 72 bytes in declaration order (a static_assert keeps it so;
// a tree has tens of millions of them): m_Parent 8 | m_FilterParent 8 |
// m_Size 8 | m_DiskSize 8 | name 8 | times 24 | owner id 4 | m_Attributes 1 |
// compressed 1 | time statuses 1 | m_ListState 1.
// Files have no subclass, so the node carries no vtable; the icon index is
// view state kept by the views (per extension), not here.
#include "NodeName.h"
#include "PackedTimes.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

class CItemFolder;
class CFilterItemFolder;
namespace platform {
struct CFindData;
struct CFileTime;
} // namespace platform

constexpr int ITEMATTR_READONLY = 0x01;
constexpr int ITEMATTR_HIDDEN = 0x02;
constexpr int ITEMATTR_SYSTEM = 0x04;
constexpr int ITEMATTR_ARCHIVE = 0x20;
constexpr int ITEMATTR_REPARSE = 0x40;

class CItemFile final {
public:
    CItemFile() = default; // the readers fill it
    // Unfiltered scan: keep non-zero appends the file to parent's list (else only
    // its totals are counted); zeroSize non-zero counts it as size 0.
    CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent, uint32_t clusterSize,
              int keep, int zeroSize);
    // The same with the owner; the file is always kept. The owner comes from the
    // listing's uid (server: the network server, which needs no lookup here).
    CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent, uint32_t clusterSize,
              const QString& server, int zeroSize);
    // Filtered scan: the filter step has read the times and the size already.
    CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent,
              const model::CFolderTimes& times, uint64_t size, uint32_t clusterSize);
    CItemFile(int lockFlag, const platform::CFindData& fd, CItemFolder* parent,
              const model::CFolderTimes& times, uint64_t size, uint32_t clusterSize, const QString& server);
    ~CItemFile() = default;
    CItemFile(const CItemFile&) = delete;
    CItemFile& operator=(const CItemFile&) = delete;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    QString GetName() const { return m_Name.ToQString(); }
    std::string_view GetNameBytes() const { return m_Name.View(); }
    void SetName(std::string_view bytes) { m_Name.Assign(bytes); } // readers only
    QString GetOwner() const;
    void SetOwner(const QString& owner);
    void SetOwnerId(uint32_t id) { m_OwnerId = id; }
    uint32_t GetOwnerId() const { return m_OwnerId; }

    COleDateTime GetTime(int kind) const { return m_Times.Get(kind, m_TimeStatus); }
    void SetTime(int kind, const COleDateTime& t) { m_Times.Set(kind, t, m_TimeStatus); }
    COleDateTime GetLastWriteTime() const { return GetTime(model::TIMEKIND_LAST_WRITE); }
    COleDateTime GetCreationTime() const { return GetTime(model::TIMEKIND_CREATION); }
    COleDateTime GetLastAccessTime() const { return GetTime(model::TIMEKIND_LAST_ACCESS); }
    void SetTimes(const model::CFolderTimes& t) { m_Times.SetAll(t, m_TimeStatus); }

    // 0x800 when compressed, else 0 (as the system's attribute bit).
    int GetCompressed() const { return m_Compressed ? 0x800 : 0; }
    void SetCompressed(int compressed) { m_Compressed = compressed != 0; }

    // Size on disk from m_Size: 0 for an empty file; else the space the file
    // system reports as allocated when allocated is given (>= 0), which already
    // covers compression and sparse files; else whole clusters, 0 when the
    // cluster size is 0.
    void ComputeDiskSize(uint32_t clusterSize, int64_t allocated = -1);

    std::string GetFullPathBytes() const;
    QString GetFullPath() const;
    QString GetFolderPath() const;

    // Deletes the file from disk: to the trash when recycle is non-zero, else
    // for good. True when the file no longer exists afterwards. The tree is not
    // changed (the caller removes the node).
    bool Delete(int recycle) const;

    // Sort predicates (see CItemFolder's): files of one folder first, then the
    // Folder forms for lists that mix files from many folders.
    bool LessByName(const CItemFile* other) const;
    bool LessBySize(const CItemFile* other) const;
    bool LessByDiskSize(const CItemFile* other) const;
    bool LessByLastWrite(const CItemFile* other) const;
    bool LessByCreation(const CItemFile* other) const;
    bool LessByAccess(const CItemFile* other) const;
    bool LessByAttribute(const CItemFile* other) const;
    bool LessByOwner(const CItemFile* other) const;
    bool LessByFolder(const CItemFile* other) const;
    bool LessByNameFolder(const CItemFile* other) const;
    bool LessByFolderName(const CItemFile* other) const;
    bool LessByLastWriteFolder(const CItemFile* other) const;
    bool LessByCreationFolder(const CItemFile* other) const;
    bool LessByAccessFolder(const CItemFile* other) const;
    bool LessByAttributeFolder(const CItemFile* other) const;
    bool LessByOwnerFolder(const CItemFile* other) const;

    CItemFolder* m_Parent = nullptr;
    CFilterItemFolder* m_FilterParent = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_DiskSize = 0;

private:
    void Init(int lockFlag, const platform::CFindData& fd, CItemFolder* parent,
              const model::CFolderTimes& times, uint64_t size, uint32_t clusterSize, bool withOwner,
              int keep);

    model::CNodeName m_Name;
    model::CPackedTimes m_Times;
    uint32_t m_OwnerId = 0;

public:
    uint8_t m_Attributes = 0; // ITEMATTR_*
private:
    bool m_Compressed = false;
    uint8_t m_TimeStatus = 0;

public:
    uint8_t m_ListState = 0; // saved list selection state; view state
};

// The attribute byte of a node from listing attribute bits (FILE_ATTRIBUTE_*).
int ItemAttributesOf(uint32_t fileAttributes);
// A listing time as a node time: its local time, or a null date when the file
// system did not report it.
COleDateTime NodeTimeOf(const platform::CFileTime& t);
