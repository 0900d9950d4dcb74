#include "CompareFile.h"

#include "CompareItemFile.h"
#include "CompareItemFolder.h"
#include "CompareItemRoot.h"
#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"
#include "model/AtomicFile.h"
#include "model/HistoryFolder.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/OwnerTexts.h"
#include "model/ResultFile.h"
#include "platform/NameBytes.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace compare {

namespace {

constexpr char16_t kTag[] = u"Velmorak Version";
constexpr size_t kTagLength = sizeof kTag / sizeof kTag[0] - 1;
constexpr char16_t kPartialMark[] = u"Velmorak Partial";
constexpr size_t kPartialMarkLength = sizeof kPartialMark / sizeof kPartialMark[0] - 1;

// As deep as a tree's level field can reach (and the result files allow).
constexpr size_t kMaxDepth = size_t(FOLDERFLAG_LEVEL_MASK) + 1;

// Smallest possible records (a string takes at least its length byte, a date
// 12 bytes), to refuse counts that the rest of the file cannot hold.
constexpr uint64_t kMinFolderSide = 1 + 4 + 8 + 8 + 4 + 4 + 12 + 1 + 12 + 12;
constexpr uint64_t kMinFileSide = 1 + 8 + 8 + 12 + 1 + 4 + 1 + 12 + 12;
constexpr uint64_t kMinFolderRecord = 4 + kMinFolderSide + 4 + 4 + 4; // one side, no children
constexpr uint64_t kMinFileRecord = 4 + kMinFileSide + 4;

const std::string& PartialMarkBytes() {
    static const std::string bytes = [] {
        model::CArchiveWriter ar;
        ar.WriteString(kPartialMark, kPartialMarkLength);
        return std::string(ar.Data());
    }();
    return bytes;
}

uint64_t Load64(const std::atomic<uint64_t>& v) {
    return v.load(std::memory_order_relaxed);
}

using model::COwnerTexts;

void WriteOwner(model::CArchiveWriter& ar, COwnerTexts& owners, uint32_t id) {
    const std::string_view bytes = owners.BytesOf(id);
    ar.WriteBytes(bytes.data(), bytes.size());
}

void WriteFolderSide(model::CArchiveWriter& ar, const CItemFolder* f, bool top, COwnerTexts& owners) {
    if (!f) {
        ar.WriteI32(0);
        return;
    }
    ar.WriteI32(1);
    if (top)
        ar.WriteNameString(f->GetFullPathBytes());
    else
        ar.WriteNameString(f->GetNameBytes());
    // Only the level: the link mark is not kept in comparison files.
    ar.WriteI32(f->m_Flags & FOLDERFLAG_LEVEL_MASK);
    ar.WriteU64(Load64(f->m_Size));
    ar.WriteU64(Load64(f->m_DiskSize));
    ar.WriteI32(f->m_FolderCount.load(std::memory_order_relaxed));
    ar.WriteU32(f->m_FileCount.load(std::memory_order_relaxed));
    ar.WriteDate(f->GetLastWriteTime());
    WriteOwner(ar, owners, f->GetOwnerId());
    ar.WriteDate(f->GetCreationTime());
    ar.WriteDate(f->GetLastAccessTime());
}

void WriteFileSide(model::CArchiveWriter& ar, const CItemFile* f, COwnerTexts& owners) {
    if (!f) {
        ar.WriteI32(0);
        return;
    }
    ar.WriteI32(1);
    ar.WriteNameString(f->GetNameBytes());
    ar.WriteU64(f->m_Size);
    ar.WriteU64(f->m_DiskSize);
    ar.WriteDate(f->GetLastWriteTime());
    ar.WriteU8(f->m_Attributes);
    ar.WriteI32(f->GetCompressed());
    WriteOwner(ar, owners, f->GetOwnerId());
    ar.WriteDate(f->GetCreationTime());
    ar.WriteDate(f->GetLastAccessTime());
}

void WriteFilePair(model::CArchiveWriter& ar, const CCompareItemFile& pair, COwnerTexts& owners) {
    WriteFileSide(ar, pair.m_Source, owners);
    WriteFileSide(ar, pair.m_Target, owners);
}

// The sides, the file records and the count of child pairs (their records follow).
void WriteFolderHead(model::CArchiveWriter& ar, const CCompareItemFolder& pair, bool top,
                     COwnerTexts& owners) {
    WriteFolderSide(ar, pair.m_Source, top, owners);
    WriteFolderSide(ar, pair.m_Target, top, owners);
    ar.WriteU32(uint32_t(pair.m_Files.size()));
    for (const CCompareItemFile* file : pair.m_Files)
        WriteFilePair(ar, *file, owners);
    ar.WriteU32(uint32_t(pair.m_Folders.size()));
}

// Owners repeat from record to record: the interned id of every text seen,
// keyed by the stored bytes.
class COwnerIds {
public:
    uint32_t IdOf(const model::CRawString& s) {
        if (s.IsEmpty())
            return 0;
        m_Key.assign(1, s.wide ? 'w' : 'n');
        m_Key.append(s.Bytes());
        auto it = m_Ids.find(m_Key);
        if (it != m_Ids.end())
            return it->second;
        const uint32_t id = model::InternOwner(model::CArchiveReader::ToQString(s));
        m_Ids.emplace(m_Key, id);
        return id;
    }

private:
    std::string m_Key;
    std::unordered_map<std::string, uint32_t> m_Ids;
};

class CComparisonLoader {
public:
    CComparisonLoader(model::CArchiveReader& archive, CItemRoot* source, CItemRoot* target)
        : m_Ar(archive), m_SourceRoot(source), m_TargetRoot(target) {}

    // The top pair with everything below it; null when the data is damaged
    // (the pairs read are freed; the side folders read stay in the two
    // analyses, which the caller frees).
    CCompareItemFolder* Run();

private:
    struct Frame {
        CCompareItemFolder* pair;
        std::vector<CCompareItemFolder*> children;
        uint32_t left;
    };

    // The int32 presence flag: 0 or 1; anything else is damage.
    bool ReadPresent(bool& present) {
        const int32_t flag = m_Ar.ReadI32();
        present = flag == 1;
        if (flag != 0 && flag != 1)
            m_Ar.Fail();
        return !m_Ar.Failed();
    }
    uint32_t ReadOwner() {
        model::CRawString s;
        return m_Ar.ReadRawString(s) ? m_Owners.IdOf(s) : 0;
    }
    bool ReadFolderFields(CItemFolder* folder);
    bool ReadFileFields(CItemFile* file);
    // A folder side below parent (null: the same side of the parent pair is
    // missing, so a present side is damage). parentRoot names the analysis
    // of a top side.
    bool ReadFolderSide(CItemFolder* parent, CItemRoot* topRoot, CItemFolder*& side);
    bool ReadFileSide(CItemFolder* folder, CItemFile*& side);
    // The file records and the count of child pairs.
    bool ReadPairBody(CCompareItemFolder* pair, uint32_t& children);

    model::CArchiveReader& m_Ar;
    CItemRoot* const m_SourceRoot;
    CItemRoot* const m_TargetRoot;
    uint64_t m_PendingFolders = 0; // announced child records not yet read
    COwnerIds m_Owners;
    std::string m_Name;
    std::vector<CCompareItemFile*> m_Files;
};

bool CComparisonLoader::ReadFolderFields(CItemFolder* folder) {
    if (!m_Ar.ReadNameBytes(m_Name))
        return false;
    folder->SetName(m_Name);
    folder->m_Flags = m_Ar.ReadI32();
    folder->m_Size.store(m_Ar.ReadU64(), std::memory_order_relaxed);
    folder->m_DiskSize.store(m_Ar.ReadU64(), std::memory_order_relaxed);
    folder->m_FolderCount.store(m_Ar.ReadI32(), std::memory_order_relaxed);
    folder->m_FileCount.store(m_Ar.ReadU32(), std::memory_order_relaxed);
    model::CFolderTimes t;
    t.lastWrite = m_Ar.ReadDate();
    folder->SetOwnerId(ReadOwner());
    t.creation = m_Ar.ReadDate();
    t.lastAccess = m_Ar.ReadDate();
    folder->SetTimes(t);
    return !m_Ar.Failed();
}

bool CComparisonLoader::ReadFileFields(CItemFile* file) {
    if (!m_Ar.ReadNameBytes(m_Name))
        return false;
    file->SetName(m_Name);
    file->m_Size = m_Ar.ReadU64();
    file->m_DiskSize = m_Ar.ReadU64();
    model::CFolderTimes t;
    t.lastWrite = m_Ar.ReadDate();
    file->m_Attributes = m_Ar.ReadU8();
    file->SetCompressed(m_Ar.ReadI32());
    file->SetOwnerId(ReadOwner());
    t.creation = m_Ar.ReadDate();
    t.lastAccess = m_Ar.ReadDate();
    file->SetTimes(t);
    return !m_Ar.Failed();
}

bool CComparisonLoader::ReadFolderSide(CItemFolder* parent, CItemRoot* topRoot, CItemFolder*& side) {
    side = nullptr;
    bool present;
    if (!ReadPresent(present))
        return false;
    if (!present)
        return true;
    if (!topRoot && !parent) {
        m_Ar.Fail(); // a side that its parent pair does not have
        return false;
    }
    // Linked at once, so that the analysis frees it whatever happens next.
    if (topRoot) {
        side = new CItemFolder(topRoot);
        topRoot->m_RootFolder = side;
    } else {
        side = new CItemFolder(parent->m_Root);
        side->m_Parent = parent;
        parent->m_Folders.push_back(side);
    }
    return ReadFolderFields(side);
}

bool CComparisonLoader::ReadFileSide(CItemFolder* folder, CItemFile*& side) {
    side = nullptr;
    bool present;
    if (!ReadPresent(present))
        return false;
    if (!present)
        return true;
    if (!folder) {
        m_Ar.Fail();
        return false;
    }
    // Attached without adding to the totals: every folder keeps its record's.
    side = new CItemFile();
    side->m_Parent = folder;
    folder->m_Files.push_back(side);
    return ReadFileFields(side);
}

bool CComparisonLoader::ReadPairBody(CCompareItemFolder* pair, uint32_t& children) {
    children = 0;
    const uint32_t files = m_Ar.ReadU32();
    // The records still announced by the pairs above must fit as well.
    if (!m_Ar.CanHold(files, kMinFileRecord, m_PendingFolders * kMinFolderRecord))
        return false;
    m_Files.clear();
    m_Files.reserve(files);
    bool ok = true;
    for (uint32_t i = 0; ok && i < files; ++i) {
        CItemFile *s = nullptr, *t = nullptr;
        ok = ReadFileSide(pair->m_Source, s) && ReadFileSide(pair->m_Target, t);
        if (ok && !s && !t) {
            m_Ar.Fail(); // a pair of nothing
            ok = false;
        }
        if (ok)
            m_Files.push_back(new CCompareItemFile(pair, s, t));
    }
    pair->m_Files.Assign(m_Files); // also after a failure, so that the pair frees them
    if (!ok)
        return false;
    children = m_Ar.ReadU32();
    return m_Ar.CanHold(m_PendingFolders + children, kMinFolderRecord) && !m_Ar.Failed();
}

CCompareItemFolder* CComparisonLoader::Run() {
    CItemFolder *s = nullptr, *t = nullptr;
    if (!ReadFolderSide(nullptr, m_SourceRoot, s) || !ReadFolderSide(nullptr, m_TargetRoot, t))
        return nullptr;
    if (!s || !t) {
        m_Ar.Fail(); // the top pair holds both compared folders
        return nullptr;
    }
    auto* top = new CCompareItemFolder(nullptr, s, t);
    std::vector<Frame> stack;
    uint32_t children = 0;
    bool ok = ReadPairBody(top, children);
    if (ok) {
        stack.push_back({top, {}, children});
        m_PendingFolders = children;
    }
    while (ok && !stack.empty()) {
        Frame& frame = stack.back();
        if (frame.left == 0) {
            frame.pair->m_Folders.Assign(frame.children);
            stack.pop_back();
            continue;
        }
        --frame.left;
        --m_PendingFolders;
        if (stack.size() >= kMaxDepth) {
            m_Ar.Fail();
            ok = false;
            break;
        }
        CCompareItemFolder* parent = frame.pair;
        CItemFolder *cs = nullptr, *ct = nullptr;
        ok = ReadFolderSide(parent->m_Source, nullptr, cs) && ReadFolderSide(parent->m_Target, nullptr, ct);
        if (ok && !cs && !ct) {
            m_Ar.Fail();
            ok = false;
        }
        if (!ok)
            break;
        auto* child = new CCompareItemFolder(parent, cs, ct);
        frame.children.push_back(child);
        ok = ReadPairBody(child, children);
        if (ok) {
            stack.push_back({child, {}, children}); // frame is not used after this
            m_PendingFolders += children;
        }
    }
    if (!ok || m_Ar.Failed()) {
        // Every pair read hangs from the top once the open frames hand over
        // their children; deleting the top frees them without recursion.
        for (Frame& frame : stack)
            frame.pair->m_Folders.Assign(frame.children);
        delete top;
        return nullptr;
    }
    return top;
}

bool WriteFile(const CCompareItemRoot& root, const QString& comment, int fd) {
    model::CArchiveWriter ar(fd);
    return WriteComparison(ar, root, comment) && ar.Flush();
}

} // namespace

bool WriteComparison(model::CArchiveWriter& archive, const CCompareItemRoot& root, const QString& comment) {
    if (!root.m_RootFolder || !root.m_RootFolder->m_Source || !root.m_RootFolder->m_Target)
        return false;
    root.WriteHeader(archive, comment);
    if (!root.m_RootFolder->Save(archive, true))
        return false;
    if (root.m_Partial)
        archive.WriteString(kPartialMark, kPartialMarkLength);
    return !archive.Failed();
}

CCompareItemRoot* LoadComparison(model::CArchiveReader& archive) {
    CCompFileHeader header;
    if (!CCompareItemRoot::ReadHeader(archive, header))
        return nullptr;
    auto* source = new CItemRoot();
    source->m_Time = header.m_SourceTime;
    source->m_DiskTotal = header.m_SourceDiskTotal;
    source->m_DiskUsed = header.m_SourceDiskUsed;
    auto* target = new CItemRoot();
    target->m_Time = header.m_TargetTime;
    target->m_DiskTotal = header.m_TargetDiskTotal;
    target->m_DiskUsed = header.m_TargetDiskUsed;
    CCompareItemFolder* top = CComparisonLoader(archive, source, target).Run();
    if (!top) {
        delete source;
        delete target;
        return nullptr;
    }
    auto* root = new CCompareItemRoot(source->m_RootFolder, target->m_RootFolder);
    root->m_Version = header.m_Version;
    root->m_Major = header.m_Major;
    root->m_Minor = header.m_Minor;
    root->m_Revision = header.m_Revision;
    root->m_RootFolder = top;
    // What follows the top record: the partial mark, or (from other writers)
    // nothing; anything else is left unread, as those writers' readers do.
    const std::string& mark = PartialMarkBytes();
    if (archive.Remaining() == mark.size()) {
        std::string tail(mark.size(), '\0');
        root->m_Partial = archive.ReadBytes(tail.data(), tail.size()) && tail == mark;
    }
    return root;
}

CCompareItemRoot* LoadComparisonFile(const QString& path, LoadStatus* status) {
    auto report = [status](LoadStatus s) {
        if (status)
            *status = s;
    };
    // O_NONBLOCK: a FIFO of that name must not hang the caller; only regular
    // files are read.
    const std::string bytes = platform::QStringToName(path);
    const int fd = ::open(bytes.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        report(LoadStatus::CannotOpen);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        report(LoadStatus::CannotOpen);
        return nullptr;
    }
    CCompareItemRoot* root = nullptr;
    {
        model::CArchiveReader archive(fd);
        root = LoadComparison(archive);
    }
    ::close(fd);
    report(root ? LoadStatus::Loaded : LoadStatus::Damaged);
    return root;
}

bool ReadTopPaths(model::CArchiveReader& ar, QString& sourcePath, QString& targetPath) {
    QString* paths[2] = {&sourcePath, &targetPath};
    for (QString* path : paths) {
        if (ar.ReadI32() != 1)
            return false; // the top record has both sides
        *path = ar.ReadString();
        if (path == &targetPath)
            break;
        // The rest of the source side, up to the target's flag.
        ar.ReadI32();
        ar.ReadU64();
        ar.ReadU64();
        ar.ReadI32();
        ar.ReadU32();
        ar.ReadDate();
        model::CRawString owner;
        ar.ReadRawString(owner);
        ar.ReadDate();
        ar.ReadDate();
    }
    return !ar.Failed();
}

bool FileHasPartialMark(const QString& path) {
    const std::string& mark = PartialMarkBytes();
    const std::string bytes = platform::QStringToName(path);
    const int fd = ::open(bytes.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool partial = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) >= mark.size()) {
        std::string tail(mark.size(), '\0');
        partial =
            ::pread(fd, tail.data(), tail.size(), st.st_size - off_t(mark.size())) == ssize_t(tail.size()) &&
            tail == mark;
    }
    ::close(fd);
    return partial;
}

QString SaveComparisonToFolder(const CCompareItemRoot& root, const QString& comment, const QString& folder,
                               int64_t unixTime) {
    if (!root.m_RootFolder)
        return QString();
    return model::WriteFileAtFreeSecond(folder, ".cmp", unixTime,
                                        [&](int fd) { return WriteFile(root, comment, fd); });
}

} // namespace compare

QString CCompareItemRoot::Save(const QString& comment) const {
    return SaveToFolder(comment, GetHistoryFolder());
}

QString CCompareItemRoot::SaveToFolder(const QString& comment, const QString& folder) const {
    return compare::SaveComparisonToFolder(*this, comment, folder, int64_t(std::time(nullptr)));
}

bool CCompareItemRoot::SaveAs(const QString& comment, const QString& path) const {
    return m_RootFolder &&
           model::WriteFileInPlace(path, [&](int fd) { return compare::WriteFile(*this, comment, fd); });
}

void CCompareItemRoot::WriteHeader(model::CArchiveWriter& archive, const QString& comment) const {
    const CItemRoot* source = m_Source ? m_Source->m_Root : nullptr;
    const CItemRoot* target = m_Target ? m_Target->m_Root : nullptr;
    archive.WriteString(compare::kTag, compare::kTagLength);
    // The program's version, which is the result files' writer version.
    archive.WriteI32(model::kResultFileMajor);
    archive.WriteI32(model::kResultFileMinor);
    archive.WriteI32(model::kResultFileRevision);
    archive.WriteDate(source ? source->m_Time : COleDateTime());
    archive.WriteDate(target ? target->m_Time : COleDateTime());
    archive.WriteU64(source ? source->m_DiskTotal : 0);
    archive.WriteU64(source ? source->m_DiskUsed : 0);
    archive.WriteU64(target ? target->m_DiskTotal : 0);
    archive.WriteU64(target ? target->m_DiskUsed : 0);
    archive.WriteString(comment);
}

CCompareItemRoot* CCompareItemRoot::Load(const QString& path) {
    return compare::LoadComparisonFile(path, nullptr);
}

bool CCompareItemRoot::ReadHeader(model::CArchiveReader& archive, CCompFileHeader& header) {
    header = CCompFileHeader();
    model::CRawString tag;
    if (!archive.ReadRawString(tag))
        return false; // the tag itself is not compared with anything
    header.m_Major = archive.ReadI32();
    header.m_Minor = archive.ReadI32();
    header.m_Revision = archive.ReadI32();
    // Wrapping arithmetic: a damaged header must not be undefined behaviour.
    header.m_Version = int32_t(uint32_t(header.m_Major) * 10000u + uint32_t(header.m_Minor) * 100u +
                               uint32_t(header.m_Revision));
    header.m_SourceTime = archive.ReadDate();
    header.m_TargetTime = archive.ReadDate();
    if (header.m_Version >= compare::kDriveValuesVersion) {
        header.m_SourceDiskTotal = archive.ReadU64();
        header.m_SourceDiskUsed = archive.ReadU64();
        header.m_TargetDiskTotal = archive.ReadU64();
        header.m_TargetDiskUsed = archive.ReadU64();
    }
    header.m_Comment = archive.ReadString();
    return !archive.Failed();
}

bool CCompareItemFolder::Save(model::CArchiveWriter& archive, bool top) const {
    // Depth first in vector order with an explicit stack: each pair's head
    // (with its files) is written when it is reached, its children after it.
    struct Frame {
        const CCompareItemFolder* pair;
        size_t next;
    };
    model::COwnerTexts owners;
    std::vector<Frame> stack;
    compare::WriteFolderHead(archive, *this, top, owners);
    stack.push_back({this, 0});
    while (!stack.empty() && !archive.Failed()) {
        Frame& frame = stack.back();
        if (frame.next == frame.pair->m_Folders.size()) {
            stack.pop_back();
            continue;
        }
        const CCompareItemFolder* child = frame.pair->m_Folders[frame.next++];
        compare::WriteFolderHead(archive, *child, false, owners);
        stack.push_back({child, 0});
    }
    return !archive.Failed();
}

void CCompareItemFile::Save(model::CArchiveWriter& archive) const {
    model::COwnerTexts owners;
    compare::WriteFilePair(archive, *this, owners);
}
