/*
 * Reads and writes result files: a header, then the folder tree depth first, each folder's files
 * before its subfolders. Loading opens the path, lets ReadHeader find the version that picks the
 * record layout, and hands over to CTreeLoader, which keeps its own stack instead of recursing.
 * ReadHeader must come first, as it also consumes the top folder's name. Counts are held against
 * the rest of the file before memory is reserved for them, and a failed read frees the whole tree
 * and gives null. Saving sends WriteHeader and SaveFolder through one archive.
 */
#include "ResultFile.h"

#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "AtomicFile.h"
#include "HistoryFolder.h"
#include "ItemFile.h"
#include "ItemFolder.h"
#include "ItemRoot.h"
#include "OwnerTable.h"
#include "RegularFile.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace model {

namespace {

constexpr char16_t kTag[] = u"Velmorak Version";
// The closing zero of the literal is not part of the stored tag: 17 units less one are 16.
constexpr size_t kTagLength = sizeof kTag / sizeof kTag[0] - 1;

// The deepest nesting a tree can have: a folder's level has 16 bits, and the
// scan stops there too. A file that nests deeper is damaged.
constexpr size_t kMaxDepth = size_t(FOLDERFLAG_LEVEL_MASK) + 1;

// Smallest possible records per layout (a string takes at least its one
// length byte), to refuse counts that the rest of the file cannot hold.
constexpr uint64_t kMinString = 1, kMinDate = 12, kMinOldTime = 4;
// Name, flags, size, size on disk, folder count and file count: 1 + 4 + 8 + 8 + 4 + 4 = 29 bytes.
constexpr uint64_t kMinFolderHead = kMinString + 4 + 8 + 8 + 4 + 4; // fields 1 to 6
constexpr uint64_t kMinFileHead = kMinString + 8 + 8;               // name, size, size on disk
constexpr uint64_t kMinFileTail = 1 + 4;                            // attributes, compressed

// The size of a folder record with empty strings, no files and no subfolders, its two 4-byte
// counts included: 29 + 3 * 12 + 1 + 8 = 74 for Current. It must stay a lower bound of what
// ReadFolderBody reads, because a value too high would refuse good files.
uint64_t MinFolderBytes(ResultLayout layout) {
    switch (layout) {
    case ResultLayout::V0:
        return kMinFolderHead + kMinOldTime + 8 + 8; // two counts, two trailing lists
    case ResultLayout::V1:
        return kMinFolderHead + kMinOldTime + 8;
    case ResultLayout::V2:
        return kMinFolderHead + kMinDate + 8;
    case ResultLayout::V3:
        return kMinFolderHead + kMinDate + kMinString + 8;
    case ResultLayout::Current:
        break;
    }
    return kMinFolderHead + 3 * kMinDate + kMinString + 8;
}

// The same bound for the fields ReadFile takes: 17 + 4 + 5 = 26 bytes in V0 and V1, 17 + 36 + 5 +
// 1 = 59 in Current.
uint64_t MinFileBytes(ResultLayout layout) {
    switch (layout) {
    case ResultLayout::V0:
    case ResultLayout::V1:
        return kMinFileHead + kMinOldTime + kMinFileTail;
    case ResultLayout::V2:
        return kMinFileHead + kMinDate + kMinFileTail;
    case ResultLayout::V3:
        return kMinFileHead + kMinDate + kMinFileTail + kMinString;
    case ResultLayout::Current:
        break;
    }
    return kMinFileHead + 3 * kMinDate + kMinFileTail + kMinString;
}

// Owners repeat from record to record: the interned id of the last text and of
// every text seen before, keyed by the stored bytes, so that the shared table
// (and a QString) is touched once per distinct owner.
class COwnerCache {
public:
    uint32_t IdOf(const CRawString& s) {
        if (s.IsEmpty())
            return 0;
        // The same bytes can mean different texts in the wide and the single-byte form, so the
        // form is part of the key. This also keeps the key from being empty, so the empty
        // m_LastKey of a new cache matches nothing.
        m_Key.assign(1, s.wide ? 'w' : 'n');
        m_Key.append(s.Bytes());
        if (m_Key == m_LastKey)
            return m_LastId;
        auto it = m_Ids.find(m_Key);
        uint32_t id;
        if (it != m_Ids.end()) {
            id = it->second;
        } else {
            id = InternOwner(CArchiveReader::ToQString(s));
            m_Ids.emplace(m_Key, id);
        }
        m_LastKey = m_Key;
        m_LastId = id;
        return id;
    }

private:
    std::string m_Key, m_LastKey;
    uint32_t m_LastId = 0;
    std::unordered_map<std::string, uint32_t> m_Ids;
};

// One object serves one Run: m_PendingFolders has to be 0 while the top folder's own record is
// read.
class CTreeLoader {
public:
    CTreeLoader(CArchiveReader& archive, ResultLayout layout, CItemRoot* root)
        : m_Ar(archive), m_Layout(layout), m_Root(root), m_MinFolder(MinFolderBytes(layout)),
          m_MinFile(MinFileBytes(layout)) {}

    CItemFolder* Run(const QString& rootName);

private:
    // A folder whose files are read and whose subfolders are still being worked through;
    // subfoldersLeft counts the records not yet begun.
    struct Frame {
        CItemFolder* folder;
        uint32_t subfoldersLeft;
    };

    bool OldTimes() const { return m_Layout == ResultLayout::V0 || m_Layout == ResultLayout::V1; }
    bool HasOwner() const { return m_Layout == ResultLayout::V3 || m_Layout == ResultLayout::Current; }

    // A failed read gives id 0 like an empty owner; the callers tell the two apart by asking the
    // archive for Failed() at the end of the record.
    uint32_t ReadOwner() {
        CRawString s;
        if (!m_Ar.ReadRawString(s))
            return 0;
        return m_Owners.IdOf(s);
    }
    // Fields 2 onwards of a folder record, up to and with the count of its
    // subfolders (the records that follow are read by Run).
    bool ReadFolderBody(CItemFolder* folder, uint32_t& subfolders);
    bool ReadFile(CItemFolder* folder);
    bool DropTrailingLists();

    CArchiveReader& m_Ar;
    const ResultLayout m_Layout;
    CItemRoot* const m_Root;
    const uint64_t m_MinFolder, m_MinFile;
    // The sum of subfoldersLeft over Run's stack. It has 64 bits, so adding a 32-bit count from a
    // damaged file cannot wrap it before CanHold has judged it.
    uint64_t m_PendingFolders = 0; // announced subfolder records not yet read
    COwnerCache m_Owners;
    std::string m_Name;
};

// The order of the reads is the record's layout and must not change: the last write comes before
// the attributes, while creation and last access, in Current only, follow the owner.
bool CTreeLoader::ReadFile(CItemFolder* folder) {
    CRawString name;
    if (!m_Ar.ReadRawString(name))
        return false;
    auto* file = new CItemFile();
    file->m_Parent = folder;
    folder->m_Files.push_back(file); // at once, so that a failure frees it with the tree
    m_Name.clear();
    CArchiveReader::AppendNameBytes(name, m_Name);
    file->SetName(m_Name);
    file->m_Size = m_Ar.ReadU64();
    file->m_DiskSize = m_Ar.ReadU64();
    CFolderTimes t;
    t.lastWrite = OldTimes() ? m_Ar.ReadOldTime() : m_Ar.ReadDate();
    file->m_Attributes = m_Ar.ReadU8();
    file->SetCompressed(m_Ar.ReadI32());
    if (HasOwner())
        file->SetOwnerId(ReadOwner());
    if (m_Layout == ResultLayout::Current) {
        t.creation = m_Ar.ReadDate();
        t.lastAccess = m_Ar.ReadDate();
    } else {
        t.creation = t.lastAccess = t.lastWrite; // the layout keeps one time for all three
    }
    file->SetTimes(t);
    return !m_Ar.Failed();
}

// The name is already read when this is called, by ReadHeader for the top folder and by Run for
// the others. In Current the owner stands between the last write and the creation time, in V3
// after the single time.
bool CTreeLoader::ReadFolderBody(CItemFolder* folder, uint32_t& subfolders) {
    subfolders = 0;
    folder->m_Flags = m_Ar.ReadI32();
    folder->m_Size.store(m_Ar.ReadU64(), std::memory_order_relaxed);
    folder->m_DiskSize.store(m_Ar.ReadU64(), std::memory_order_relaxed);
    folder->m_FolderCount.store(m_Ar.ReadI32(), std::memory_order_relaxed);
    folder->m_FileCount.store(m_Ar.ReadU32(), std::memory_order_relaxed);
    CFolderTimes t;
    if (m_Layout == ResultLayout::Current) {
        t.lastWrite = m_Ar.ReadDate();
        folder->SetOwnerId(ReadOwner());
        t.creation = m_Ar.ReadDate();
        t.lastAccess = m_Ar.ReadDate();
    } else {
        t.lastWrite = OldTimes() ? m_Ar.ReadOldTime() : m_Ar.ReadDate();
        if (m_Layout == ResultLayout::V3)
            folder->SetOwnerId(ReadOwner());
        t.creation = t.lastAccess = t.lastWrite;
    }
    folder->SetTimes(t);

    // For example, 10 files in Current with 2 folders still pending need 10 * 59 + 2 * 74 = 738
    // more bytes at least.
    const uint32_t files = m_Ar.ReadU32();
    // The records still announced by the folders above must fit as well.
    if (!m_Ar.CanHold(files, m_MinFile, m_PendingFolders * m_MinFolder))
        return false;
    folder->m_Files.reserve(files);
    for (uint32_t i = 0; i < files; ++i)
        if (!ReadFile(folder))
            return false;

    // This folder is no longer among the pending ones, so only its subfolders are added to the
    // records still to come. Run raises m_PendingFolders itself once the body has been read.
    subfolders = m_Ar.ReadU32();
    if (!m_Ar.CanHold(m_PendingFolders + subfolders, m_MinFolder))
        return false;
    folder->m_Folders.reserve(subfolders);
    return !m_Ar.Failed();
}

// Layout 0 ends every folder record with two lists of {string, 4, 8, 8 bytes}
// that nothing uses any more.
bool CTreeLoader::DropTrailingLists() {
    for (int list = 0; list < 2; ++list) {
        const uint32_t count = m_Ar.ReadU32();
        // An entry takes at least 21 bytes: the string's length byte and the 20 fixed ones.
        if (!m_Ar.CanHold(count, kMinString + 20, m_PendingFolders * m_MinFolder))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            CRawString s;
            if (!m_Ar.ReadRawString(s) || !m_Ar.Skip(20))
                return false;
        }
    }
    return !m_Ar.Failed();
}

// Builds the tree with the folder being filled at the back of the stack: each turn either finishes
// that folder or reads its next subfolder and makes that the new back. The caller owns the folder
// returned.
CItemFolder* CTreeLoader::Run(const QString& rootName) {
    auto* top = new CItemFolder(m_Root);
    top->SetName(platform::QStringToName(rootName));
    std::vector<Frame> stack;
    uint32_t subfolders = 0;
    bool ok = ReadFolderBody(top, subfolders);
    if (ok) {
        stack.push_back({top, subfolders});
        m_PendingFolders = subfolders;
    }
    while (ok && !stack.empty()) {
        Frame& frame = stack.back();
        // In layout 0 the two lists stand behind all the subfolder records, so they can be read
        // only when the folder is finished, not in ReadFolderBody.
        if (frame.subfoldersLeft == 0) {
            stack.pop_back();
            ok = m_Layout != ResultLayout::V0 || DropTrailingLists();
            continue;
        }
        // Both counts go down before the body is read, so that the record in hand is not also
        // reserved for as one to come.
        --frame.subfoldersLeft;
        --m_PendingFolders;
        CItemFolder* parent = frame.folder;
        // The stack holds exactly the ancestors of the next folder, so its size is that folder's
        // level with the top at 0; the highest level let through is FOLDERFLAG_LEVEL_MASK.
        if (stack.size() >= kMaxDepth) {
            m_Ar.Fail();
            ok = false;
            break;
        }
        auto* folder = new CItemFolder(m_Root);
        folder->m_Parent = parent;
        // Linked to its parent before anything else is read, so that deleting top also frees a
        // folder whose record breaks off.
        parent->m_Folders.push_back(folder);
        if (!m_Ar.ReadNameBytes(m_Name)) {
            ok = false;
            break;
        }
        folder->SetName(m_Name);
        ok = ReadFolderBody(folder, subfolders);
        if (ok) {
            stack.push_back({folder, subfolders}); // frame is not used after this
            m_PendingFolders += subfolders;
        }
    }
    if (!ok || m_Ar.Failed()) {
        delete top; // frees everything read so far, without recursion
        return nullptr;
    }
    return top;
}

// QString::toInt alone would also take a sign or blanks, such as "+1", as a number.
bool IsAsciiDigits(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool WriteResult(const CItemRoot& root, const QString& comment, int fd) {
    CArchiveWriter ar(fd);
    root.WriteHeader(ar, comment);
    const bool written = SaveFolder(ar, *root.m_RootFolder);
    // Flush stands first so that it runs even when SaveFolder failed; only both together count as
    // success.
    return ar.Flush() && written;
}

} // namespace

// The bounds are inclusive: 10603 is still V1, 10604 already V2. A damaged header whose sum
// wrapped to a negative number ends up in V0.
ResultLayout LayoutOfVersion(int32_t version) {
    if (version <= 0)
        return ResultLayout::V0;
    if (version <= 10603)
        return ResultLayout::V1;
    if (version <= 20102)
        return ResultLayout::V2;
    if (version <= 20104)
        return ResultLayout::V3;
    return ResultLayout::Current;
}

// The root is only handed to the new folders here; storing the returned tree in m_RootFolder is
// left to the caller.
CItemFolder* LoadFolderTree(CArchiveReader& archive, ResultLayout layout, const QString& rootName,
                            CItemRoot* root) {
    if (archive.Failed())
        return nullptr;
    return CTreeLoader(archive, layout, root).Run(rootName);
}

// Takes the first 14 characters after the last slash as year (4), month, day, hour, minute and
// second (2 each) and ignores what follows, such as the extension. A shorter name gives an empty
// part, which is no number, so the date comes back invalid, as it does for values SetDateTime
// refuses.
COleDateTime AnalysisDateOfFileName(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    static constexpr int kStart[6] = {0, 4, 6, 8, 10, 12}, kLength[6] = {4, 2, 2, 2, 2, 2};
    int value[6];
    for (int i = 0; i < 6; ++i) {
        const QString part = name.mid(kStart[i], kLength[i]);
        if (!IsAsciiDigits(part))
            return COleDateTime(0.0, COleDateTime::invalid);
        value[i] = part.toInt();
    }
    COleDateTime t;
    if (t.SetDateTime(value[0], value[1], value[2], value[3], value[4], value[5]) != 0)
        return COleDateTime(0.0, COleDateTime::invalid);
    return t;
}

CItemRoot* LoadResult(CArchiveReader& archive, const QString& fileName) {
    CAnalyFileHeader header;
    if (!CItemRoot::ReadHeader(archive, header))
        return nullptr;
    auto* root = new CItemRoot();
    root->m_Version = header.m_Version;
    root->m_Major = header.m_Major;
    root->m_Minor = header.m_Minor;
    root->m_Revision = header.m_Revision;
    root->m_DiskTotal = header.m_DiskTotal;
    root->m_DiskUsed = header.m_DiskUsed;
    // The header stores no time, so the analysis date lives in the file name alone and a renamed
    // file may load with an invalid one.
    root->m_Time = AnalysisDateOfFileName(fileName);
    root->m_RootFolder = LoadFolderTree(archive, LayoutOfVersion(header.m_Version), header.m_RootName, root);
    if (!root->m_RootFolder) {
        delete root;
        return nullptr;
    }
    return root;
}

CItemRoot* LoadResultFile(const QString& path, LoadStatus* status) {
    auto report = [status](LoadStatus s) {
        if (status)
            *status = s;
    };
    // A FIFO that happens to carry the name must not hang the caller; the
    // reader accepts regular files only.
    int error = 0;
    const int fd = OpenRegularFile(platform::QStringToName(path), error);
    if (fd < 0) {
        report(LoadStatus::CannotOpen);
        return nullptr;
    }
    CItemRoot* root = nullptr;
    {
        // The block ends the reader's life before the descriptor it reads from is closed.
        CArchiveReader archive(fd);
        root = LoadResult(archive, path);
    }
    ::close(fd);
    // A header that cannot be read and a broken tree are both reported as Damaged.
    report(root ? LoadStatus::Loaded : LoadStatus::Damaged);
    return root;
}

QString SaveResultToFolder(const CItemRoot& root, const QString& comment, const QString& folder,
                           int64_t unixTime) {
    // An empty string tells the caller that there was no tree to save.
    if (!root.m_RootFolder)
        return QString();
    return WriteFileAtFreeSecond(folder, ".dat", unixTime,
                                 [&](int fd) { return WriteResult(root, comment, fd); });
}

} // namespace model

QString CItemRoot::Save(const QString& comment) const {
    return SaveToFolder(comment, GetHistoryFolder());
}

QString CItemRoot::SaveToFolder(const QString& comment, const QString& folder) const {
    return model::SaveResultToFolder(*this, comment, folder, int64_t(std::time(nullptr)));
}

// Without a tree this is false before the path is touched.
bool CItemRoot::SaveAs(const QString& comment, const QString& path) const {
    return m_RootFolder &&
           model::WriteFileInPlace(path, [&](int fd) { return model::WriteResult(*this, comment, fd); });
}

// The order must match ReadHeader. The root's name is not written here although ReadHeader expects
// it right after the totals: it is the first field of the top folder's record.
void CItemRoot::WriteHeader(model::CArchiveWriter& archive, const QString& comment) const {
    archive.WriteString(model::kTag, model::kTagLength);
    archive.WriteI32(model::kResultFileMajor);
    archive.WriteI32(model::kResultFileMinor);
    archive.WriteI32(model::kResultFileRevision);
    archive.WriteString(comment);
    archive.WriteU64(m_DiskTotal);
    archive.WriteU64(m_DiskUsed);
}

CItemRoot* CItemRoot::Load(const QString& path) {
    return model::LoadResultFile(path, nullptr);
}

bool CItemRoot::ReadHeader(model::CArchiveReader& archive, CAnalyFileHeader& header) {
    header = CAnalyFileHeader();
    model::CRawString first;
    if (!archive.ReadRawString(first))
        return false;
    // The tag compares as text: a writer without the wide form stored it in
    // single bytes, which the plain ASCII letters make easy to recognise.
    bool tagged = first.length == model::kTagLength;
    for (size_t i = 0; tagged && i < model::kTagLength; ++i) {
        // A wide unit is stored low byte first: "V" is 0x56 0x00 there and a single 0x56 in the
        // narrow form, and both give 0x56.
        const unsigned unit =
            first.wide ? unsigned(first.data[2 * i] | (first.data[2 * i + 1] << 8)) : unsigned(first.data[i]);
        tagged = unit == unsigned(model::kTag[i]);
    }
    if (!tagged) {
        // No header: the oldest layout, whose first string is the root's name.
        header.m_RootName = model::CArchiveReader::ToQString(first);
        return true;
    }
    // Major 2, minor 7, revision 2 make 20702.
    header.m_Major = archive.ReadI32();
    header.m_Minor = archive.ReadI32();
    header.m_Revision = archive.ReadI32();
    // Wrapping arithmetic: a damaged header must not be undefined behaviour.
    header.m_Version = int32_t(uint32_t(header.m_Major) * 10000u + uint32_t(header.m_Minor) * 100u +
                               uint32_t(header.m_Revision));
    // Older files lack these fields, which then keep the header's initial values; reading them
    // anyway would eat into the root's name and shift everything after it.
    if (header.m_Version >= 10706)
        header.m_Comment = archive.ReadString();
    if (header.m_Version >= 20702) {
        header.m_DiskTotal = archive.ReadU64();
        header.m_DiskUsed = archive.ReadU64();
    }
    header.m_RootName = archive.ReadString();
    return !archive.Failed();
}
