#include "Favorite.h"

#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "AtomicFile.h"
#include "IniData.h"
#include "RegularFile.h"
#include "globalhelper.h"
#include "platform/NameBytes.h"

#include <QStringList>
#include <algorithm>
#include <unistd.h>

namespace {

const QString& DefaultGroupName() {
    static const QString name = QStringLiteral("無名");
    return name;
}

// The smallest records the data can hold: an empty narrow string is one byte.
constexpr uint64_t kMinItemBytes = 4;
constexpr uint64_t kMinGroupBytes = 1 + 4;

// The whole groups of favorite.dat; an empty list for a file that is missing,
// not a regular file, or damaged before its first whole group. status: whether
// the file was read whole.
CFavoriteGroups ReadFile(model::StoredFileStatus& status) {
    CFavoriteGroups groups;
    int error = 0;
    const int fd = model::OpenRegularFile(platform::QStringToName(CFavorite::GetFilePath()), error);
    if (fd < 0) {
        status = model::StatusOfOpenError(error);
        return groups;
    }
    {
        model::CArchiveReader ar(fd);
        status = model::ReadFavoriteGroups(ar, groups) ? model::StoredFileStatus::Read
                                                       : model::StoredFileStatus::Failed;
    }
    ::close(fd);
    return groups;
}

CFavoriteGroups ReadFile() {
    model::StoredFileStatus status;
    return ReadFile(status);
}

// substitute in place of the group at its index in groups, or at the end
// (its index set to that place) when there is none there.
void PutInPlace(CFavoriteGroups& groups, std::unique_ptr<CFavorite> substitute) {
    const int32_t at = substitute->m_Index;
    if (at >= 0 && size_t(at) < groups.size()) {
        groups[size_t(at)] = std::move(substitute);
    } else {
        // Not dropped: a group without a place in the file goes after the others.
        substitute->m_Index = int32_t(groups.size());
        groups.push_back(std::move(substitute));
    }
}

// The whole file for groups, over a file that was read with status.
bool WriteGroups(const std::vector<CFavorite*>& groups, model::StoredFileStatus status, QString* keptAs) {
    const model::FileWriter write = [&groups](int fd) {
        model::CArchiveWriter ar(fd);
        model::WriteFavoriteGroups(ar, groups);
        return ar.Flush();
    };
    if (status == model::StoredFileStatus::Failed)
        return model::WriteFileInPlaceKeepingOld(CFavorite::GetFilePath(), write, keptAs);
    if (keptAs)
        keptAs->clear();
    return model::WriteFileInPlace(CFavorite::GetFilePath(), write);
}

} // namespace

CFavorite::CFavorite() : m_Name(DefaultGroupName()) {}

CFavorite::~CFavorite() = default;

CFavorite::CFavorite(const CFavorite& other) : m_Index(other.m_Index), m_Name(other.m_Name) {
    m_Items.reserve(other.m_Items.size());
    for (const auto& item : other.m_Items)
        m_Items.push_back(std::make_unique<CFavoriteData>(*item));
}

CFavorite& CFavorite::operator=(const CFavorite& other) {
    if (this == &other)
        return *this;
    Clear();
    m_Index = other.m_Index;
    m_Name = other.m_Name;
    for (const auto& item : other.m_Items)
        m_Items.push_back(std::make_unique<CFavoriteData>(*item));
    return *this;
}

void CFavorite::Clear() {
    m_Items.clear();
    m_Index = 0;
    m_Name = DefaultGroupName();
}

CFavoriteData* CFavorite::AddItem(const QString& name, const QString& path, const QString& folderPath,
                                  const QString& fileName) {
    m_Items.push_back(std::make_unique<CFavoriteData>(name, path, folderPath, fileName));
    return m_Items.back().get();
}

void CFavorite::AttachItem(std::unique_ptr<CFavoriteData> item) {
    if (item)
        m_Items.push_back(std::move(item));
}

std::unique_ptr<CFavoriteData> CFavorite::TakeItem(const CFavoriteData* item) {
    const auto it = std::find_if(m_Items.begin(), m_Items.end(),
                                 [item](const std::unique_ptr<CFavoriteData>& p) { return p.get() == item; });
    if (it == m_Items.end())
        return nullptr;
    std::unique_ptr<CFavoriteData> taken = std::move(*it);
    m_Items.erase(it);
    return taken;
}

void CFavorite::RemoveItem(const CFavoriteData* item) {
    TakeItem(item);
}

QString CFavorite::GetItemPath(int n) const {
    const CFavoriteData* item = GetItem(n);
    return item ? item->m_Path : QString();
}

CFavoriteData* CFavorite::GetItem(int n) const {
    return n >= 0 && n < GetCount() ? m_Items[size_t(n)].get() : nullptr;
}

// --- favorite.dat ---

QString CFavorite::GetFilePath() {
    return QStringLiteral("%1%2").arg(GetExeFolder(), QStringLiteral("favorite.dat"));
}

std::unique_ptr<CFavorite> CFavorite::LoadGroup(int n) {
    CFavoriteGroups groups = ReadFile();
    if (groups.empty())
        return std::make_unique<CFavorite>();
    // A saved index the file does not hold starts on the first group, which
    // is then written back in its own place.
    const size_t at = n >= 0 && size_t(n) < groups.size() ? size_t(n) : 0;
    return std::move(groups[at]);
}

void CFavorite::LoadAll(CFavoriteGroups& groups, std::unique_ptr<CFavorite> substitute) {
    CFavoriteGroups read = ReadFile();
    if (substitute)
        PutInPlace(read, std::move(substitute));
    for (auto& group : read)
        groups.push_back(std::move(group));
}

bool CFavorite::SaveAll(const CFavoriteGroups& groups, QString* keptAs) {
    std::vector<CFavorite*> list;
    for (const auto& group : groups)
        list.push_back(group.get());
    return SaveAll(list, keptAs);
}

bool CFavorite::SaveAll(const std::vector<CFavorite*>& groups, QString* keptAs) {
    // What is there now decides whether it is kept: the caller may have read
    // it long before.
    model::StoredFileStatus status;
    ReadFile(status);
    return WriteGroups(groups, status, keptAs);
}

bool CFavorite::Save(QString* keptAs) {
    if (keptAs)
        keptAs->clear();
    model::StoredFileStatus status;
    CFavoriteGroups groups = ReadFile(status);
    if (status != model::StoredFileStatus::Missing) {
        // The group the file holds at this index, or the empty default where
        // it holds none that could be read (what LoadGroup started with): the
        // same again, this group has nothing to give the file.
        const CFavorite none;
        const bool held = m_Index >= 0 && size_t(m_Index) < groups.size();
        if (HoldsTheSame(held ? *groups[size_t(m_Index)] : none))
            return true;
    }
    auto copy = std::make_unique<CFavorite>(*this);
    const CFavorite* placed = copy.get();
    PutInPlace(groups, std::move(copy));
    std::vector<CFavorite*> list;
    for (const auto& group : groups)
        list.push_back(group.get());
    const bool written = WriteGroups(list, status, keptAs);
    m_Index = placed->m_Index;
    return written;
}

bool CFavorite::HoldsTheSame(const CFavorite& other) const {
    return m_Name == other.m_Name &&
           std::equal(m_Items.begin(), m_Items.end(), other.m_Items.begin(), other.m_Items.end(),
                      [](const auto& a, const auto& b) { return *a == *b; });
}

// --- Steps on an open archive ---

bool CFavorite::SkipVersion(model::CArchiveReader& ar) {
    return ar.Skip(12);
}

bool CFavorite::ReadGroup(model::CArchiveReader& ar) {
    m_Name = ar.ReadString();
    const int32_t count = ar.ReadI32();
    if (ar.Failed() || count < 0 || !ar.CanHold(uint64_t(count), kMinItemBytes))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<CFavoriteData> item = ReadItem(ar);
        if (!item)
            return false;
        m_Items.push_back(std::move(item));
    }
    return true;
}

bool CFavorite::SkipGroup(model::CArchiveReader& ar) {
    CFavorite dropped;
    return dropped.ReadGroup(ar);
}

std::unique_ptr<CFavoriteData> CFavorite::ReadItem(model::CArchiveReader& ar) {
    auto item = std::make_unique<CFavoriteData>();
    item->m_Name = ar.ReadString();
    item->m_Path = ar.ReadString();
    item->m_FolderPath = ar.ReadString();
    item->m_FileName = ar.ReadString();
    if (ar.Failed())
        return nullptr;
    return item;
}

bool CFavorite::SkipItem(model::CArchiveReader& ar) {
    return ReadItem(ar) != nullptr;
}

void CFavorite::WriteVersion(model::CArchiveWriter& ar) {
    // "%d.%d.%d" cut at the dots, each part as atol reads it.
    const QStringList parts = GetFileVersionText().split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i)
        ar.WriteI32(i < parts.size() ? int32_t(parts[i].toLong()) : 0);
}

void CFavorite::WriteGroup(model::CArchiveWriter& ar) const {
    ar.WriteString(m_Name);
    ar.WriteI32(int32_t(m_Items.size()));
    for (const auto& item : m_Items) {
        ar.WriteString(item->m_Name);
        ar.WriteString(item->m_Path);
        ar.WriteString(item->m_FolderPath);
        ar.WriteString(item->m_FileName);
    }
}

namespace model {

bool ReadFavoriteGroups(CArchiveReader& ar, CFavoriteGroups& groups) {
    if (!CFavorite::SkipVersion(ar))
        return false;
    const int32_t count = ar.ReadI32();
    if (ar.Failed() || count < 0 || !ar.CanHold(uint64_t(count), kMinGroupBytes))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto group = std::make_unique<CFavorite>();
        if (!group->ReadGroup(ar))
            return false; // the groups read whole stay
        group->m_Index = i;
        groups.push_back(std::move(group));
    }
    return true;
}

void WriteFavoriteGroups(CArchiveWriter& ar, const std::vector<CFavorite*>& groups) {
    CFavorite::WriteVersion(ar);
    ar.WriteI32(int32_t(groups.size()));
    for (const CFavorite* group : groups)
        group->WriteGroup(ar);
}

void WriteFavoriteGroups(CArchiveWriter& ar, const CFavoriteGroups& groups) {
    std::vector<CFavorite*> list;
    for (const auto& group : groups)
        list.push_back(group.get());
    WriteFavoriteGroups(ar, list);
}

} // namespace model
