#pragma once
// A folder node of the analysis tree.
//
// Layout on LP64, 160 bytes in declaration order (a static_assert keeps it so;
// a tree has millions of them):
//   vptr 8 | m_Lock 4 | m_Flags 4 | m_Parent 8 | m_Size 8 | m_DiskSize 8 |
//   m_FolderCount 4 | m_FileCount 4 | m_Folders 24 | m_Files 24 |
//   m_IconIndex 4 | m_OpenIconIndex 4 | m_TreeItem 8 | m_Root 8 |
//   m_ListState 1 | time statuses 1 | padding 2 | owner id 4 | name 8 | times 24
// The name is pooled apart (a 20-byte name takes 24 bytes), owners are interned.
//
// Totals are atomics: the parallel scan adds to the same ancestors from many
// workers (lock flag 1: atomic read-modify-write), everyone else passes lock
// flag 0 and gets plain relaxed loads and stores. m_Lock guards only the child
// vectors while workers append to them.
#include "FolderLock.h"
#include "NodeName.h"
#include "PackedTimes.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CItemRoot;
class CItemFile;

constexpr int FOLDERFLAG_LEVEL_MASK = 0xFFFF;
constexpr int FOLDERFLAG_REPARSE = 0x10000; // the folder itself is a link or a mount point
// The walk did not list the folder, or not all of it (it could not be opened
// or read, a link or mount point it did not enter, below the level limit, a
// cancel): what the node holds is not all the folder holds. Result files keep
// the whole flags word, so an opened analysis keeps the mark; readers that
// know only the level and the reparse mark pass over it.
constexpr int FOLDERFLAG_UNLISTED = 0x20000;

class CItemFolder {
public:
    // Used by the mirror folder, which sets its own fields.
    CItemFolder();
    // The empty folder of a root that the result-file readers fill.
    explicit CItemFolder(CItemRoot* root);
    // The scan's constructor. path: the folder's full path (bytes); a level-0
    // folder (flags & FOLDERFLAG_LEVEL_MASK == 0) is named by the whole path,
    // any other by its last component. times may be null (a level-0 folder's
    // times are read by ReadTimes). Adds itself to parent when given.
    CItemFolder(int lockFlag, std::string_view path, CItemRoot* root, int flags,
                const model::CFolderTimes* times, CItemFolder* parent);
    // The same with the owner looked up (GetFileOwner of the full path).
    CItemFolder(int lockFlag, const QString& server, std::string_view path, CItemRoot* root, int flags,
                const model::CFolderTimes* times, CItemFolder* parent);
    virtual ~CItemFolder();
    CItemFolder(const CItemFolder&) = delete;
    CItemFolder& operator=(const CItemFolder&) = delete;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    // The folder that holds the real data (the mirror folder overrides it).
    virtual CItemFolder* GetRealFolder() { return this; }
    const CItemFolder* GetRealFolder() const { return const_cast<CItemFolder*>(this)->GetRealFolder(); }
    bool IsMirror() const { return GetRealFolder() != this; }

    QString GetName() const { return m_Name.ToQString(); }
    std::string_view GetNameBytes() const { return m_Name.View(); }
    // The readers, and the compare window naming a saved analysis's top
    // folder; every path below changes, so the tree's ranks go.
    void SetName(std::string_view bytes);
    QString GetOwner() const;
    void SetOwner(const QString& owner);
    void SetOwnerId(uint32_t id) { m_OwnerId = id; }
    uint32_t GetOwnerId() const { return m_OwnerId; }

    int GetLevel() const { return m_Flags & FOLDERFLAG_LEVEL_MASK; }
    bool IsReparse() const { return (m_Flags & FOLDERFLAG_REPARSE) != 0; }
    // Whether the walk listed the whole folder (the mark of the real folder
    // for a mirror of the name filter).
    bool IsListed() const { return (GetRealFolder()->m_Flags & FOLDERFLAG_UNLISTED) == 0; }

    COleDateTime GetTime(int kind) const { return m_Times.Get(kind, m_TimeStatus); }
    void SetTime(int kind, const COleDateTime& t) { m_Times.Set(kind, t, m_TimeStatus); }
    COleDateTime GetLastWriteTime() const { return GetTime(model::TIMEKIND_LAST_WRITE); }
    COleDateTime GetCreationTime() const { return GetTime(model::TIMEKIND_CREATION); }
    COleDateTime GetLastAccessTime() const { return GetTime(model::TIMEKIND_LAST_ACCESS); }
    void SetTimes(const model::CFolderTimes& t) { m_Times.SetAll(t, m_TimeStatus); }

    // Totals and structure. A non-zero lock flag makes every change safe against
    // other workers adding below the same ancestors.
    void AddChildFolder(int lockFlag, CItemFolder* child);
    void IncrementFolderCount(int lockFlag);
    void AddFileTotals(int lockFlag, const CItemFile* file);
    void AddFile(int lockFlag, CItemFile* file, int keep);
    void AppendFile(int lockFlag, CItemFile* file); // the vector only, no totals
    void SubtractTotals(int lockFlag, int folders, uint32_t files, uint64_t size, uint64_t diskSize);
    void RemoveFromParentTotals();
    void DeleteContents();
    void RemoveFile(CItemFile* file);

    // Full path: the names of the chain joined by "/", without doubling the
    // slash after a root named "/".
    std::string GetFullPathBytes() const;
    void AppendFullPathBytes(std::string& out) const; // the same, after what out holds
    QString GetFullPath() const;

    void ReadTimes();
    void ReadOwner(const QString& server);

    // The mirror of a name filter takes these over from its real folder: the
    // level (not the reparse mark), name, folder count, times, owner, icons.
    void CopyInfoFrom(const CItemFolder& real);

    // Sort predicates: true when this folder sorts before other, ascending.
    // Texts compare by the locale's collation, then by their code units, so
    // that only equal texts tie; dates that are not valid sort after valid ones
    // (invalid, then null) and tie among themselves. The Path forms serve lists
    // that mix folders from anywhere in the tree.
    bool LessByName(const CItemFolder* other) const;
    bool LessByPath(const CItemFolder* other) const;
    bool LessByFilesSize(const CItemFolder* other) const;
    bool LessByFilesDiskSize(const CItemFolder* other) const;
    bool LessByLastWrite(const CItemFolder* other) const;
    bool LessByLastWritePath(const CItemFolder* other) const;
    bool LessByCreation(const CItemFolder* other) const;
    bool LessByCreationPath(const CItemFolder* other) const;
    bool LessByAccess(const CItemFolder* other) const;
    bool LessByAccessPath(const CItemFolder* other) const;
    bool LessByOwner(const CItemFolder* other) const;

    model::CFolderLock m_Lock;
    int32_t m_Flags = 0;
    CItemFolder* m_Parent = nullptr;
    std::atomic<uint64_t> m_Size{0};
    std::atomic<uint64_t> m_DiskSize{0};
    std::atomic<int32_t> m_FolderCount{0};
    std::atomic<uint32_t> m_FileCount{0};
    std::vector<CItemFolder*> m_Folders;
    std::vector<CItemFile*> m_Files;
    int32_t m_IconIndex = -1;
    int32_t m_OpenIconIndex = -1;
    void* m_TreeItem = nullptr; // the folder tree view's item; view state
    CItemRoot* m_Root = nullptr;
    uint8_t m_ListState = 0; // saved list selection state; view state

private:
    void Init(int lockFlag, std::string_view path, CItemRoot* root, int flags,
              const model::CFolderTimes* times, CItemFolder* parent, const QString* server);

    uint8_t m_TimeStatus = 0;
    uint32_t m_OwnerId = 0;
    model::CNodeName m_Name;
    model::CPackedTimes m_Times;
};

// Reads a folder's last-write, creation and last-access times (in this order);
// true when all three were read.
bool GetFolderTimes(const std::string& path, COleDateTime& lastWrite, COleDateTime& creation,
                    COleDateTime& lastAccess);
