#include "NodeSort.h"

#include "ItemFile.h"
#include "ItemFolder.h"
#include "ParallelSort.h"
#include "SortKeys.h"
#include "TreeQueries.h"
#include "platform/Collation.h"
#include "platform/NameBytes.h"

#include <QHash>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <thread>

namespace {

// Rows per key arena of RankTexts; every chunk of ForChunks is a whole number
// of these, so that no two threads ever append to one arena.
constexpr size_t kArenaRows = 8192;

// Runs work(begin, end) over [0, n) in chunks on all cores; each chunk but the
// last is a multiple of kArenaRows long.
template <class Work> void ForChunks(size_t n, Work work) {
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    const size_t share = (n + threads - 1) / threads;
    const size_t chunk = std::max<size_t>(1, (share + kArenaRows - 1) / kArenaRows) * kArenaRows;
    std::vector<std::thread> pool;
    for (size_t begin = chunk; begin < n; begin += chunk)
        pool.emplace_back(work, begin, std::min(n, begin + chunk));
    work(0, std::min(n, chunk));
    for (std::thread& t : pool)
        t.join();
}

// Dense ranks of texts in CompareText order (collation, then code units), so
// that two texts have the same rank exactly when they are equal. Sort keys are
// made on all cores into one arena per chunk; the first eight bytes of each key
// sit in the row itself, so most comparisons touch no other memory.
std::vector<uint32_t> RankTexts(const std::vector<QString>& texts) {
    struct Key {
        uint64_t prefix;  // the key's first 8 bytes, big-endian, zero-padded
        const char* rest; // the bytes after those 8
        uint32_t length;  // of the whole key
        uint32_t index;
    };
    std::vector<Key> keys(texts.size());
    std::vector<std::string> arenas((texts.size() + kArenaRows - 1) / kArenaRows);
    ForChunks(texts.size(), [&](size_t begin, size_t end) {
        const platform::CCollator& collator = platform::ThreadCollator();
        std::string key;
        for (size_t i = begin; i < end; ++i) {
            key.clear();
            collator.AppendSortKey(texts[i], key);
            uint64_t prefix = 0;
            for (size_t b = 0; b < 8; ++b)
                prefix = (prefix << 8) | (b < key.size() ? uint8_t(key[b]) : 0);
            std::string& arena = arenas[i / kArenaRows];
            keys[i] = {prefix, nullptr, uint32_t(key.size()), uint32_t(arena.size())};
            if (key.size() > 8)
                arena.append(key, 8);
        }
    });
    // The arenas are complete: turn the offsets (kept in index) into pointers.
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].rest = arenas[i / kArenaRows].data() + keys[i].index;
        keys[i].index = uint32_t(i);
    }
    auto compare = [&](const Key& a, const Key& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        const int c = std::string_view(a.rest, a.length > 8 ? a.length - 8 : 0)
                          .compare(std::string_view(b.rest, b.length > 8 ? b.length - 8 : 0));
        if (c != 0)
            return c;
        if (a.length != b.length) // one key a prefix of the other, padded alike
            return a.length < b.length ? -1 : 1;
        // Equal keys collate alike: the code units decide.
        return QString::compare(texts[a.index], texts[b.index], Qt::CaseSensitive);
    };
    model::ParallelSort(keys.begin(), keys.end(),
                        [&](const Key& a, const Key& b) { return compare(a, b) < 0; });
    std::vector<uint8_t> step(keys.size(), 0);
    ForChunks(keys.size(), [&](size_t begin, size_t end) {
        for (size_t i = std::max<size_t>(begin, 1); i < end; ++i)
            step[i] = texts[keys[i].index] != texts[keys[i - 1].index];
    });
    std::vector<uint32_t> rank(texts.size());
    uint32_t r = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        r += step[i];
        rank[keys[i].index] = r;
    }
    return rank;
}

// Distinct texts (folder paths, owners: few of them) with an id each.
class TextIds {
public:
    uint32_t Id(const QString& text) {
        auto it = m_Ids.constFind(text);
        if (it != m_Ids.constEnd())
            return it.value();
        const uint32_t id = uint32_t(m_Texts.size());
        m_Ids.insert(text, id);
        m_Texts.push_back(text);
        return id;
    }
    std::vector<uint32_t> Ranks() const { return RankTexts(m_Texts); }

private:
    QHash<QString, uint32_t> m_Ids;
    std::vector<QString> m_Texts;
};

struct DateKey {
    int rank = 0; // 0 valid, 1 invalid, 2 null: the place CompareDate gives them
    double key = 0;
};

DateKey KeyOf(const COleDateTime& t) {
    DateKey k;
    k.rank = model::DateRank(t);
    if (k.rank == COleDateTime::valid)
        k.key = t.SortKey();
    return k;
}

struct Row {
    CItemFile* file;
    uint64_t number; // size, disk size or attribute key
    DateKey date;
    uint32_t name, folder, owner;
};

template <class T> int Cmp(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
int CmpDate(const DateKey& a, const DateKey& b) {
    const int c = Cmp(a.rank, b.rank);
    return c != 0 ? c : (a.rank == 0 ? Cmp(a.key, b.key) : 0);
}

} // namespace

bool FileLess(EFileOrder order, const CItemFile* a, const CItemFile* b) {
    switch (order) {
    case EFileOrder::Name:
        return a->LessByName(b);
    case EFileOrder::Size:
        return a->LessBySize(b);
    case EFileOrder::DiskSize:
        return a->LessByDiskSize(b);
    case EFileOrder::LastWrite:
        return a->LessByLastWrite(b);
    case EFileOrder::Creation:
        return a->LessByCreation(b);
    case EFileOrder::Access:
        return a->LessByAccess(b);
    case EFileOrder::Attribute:
        return a->LessByAttribute(b);
    case EFileOrder::Owner:
        return a->LessByOwner(b);
    case EFileOrder::Folder:
        return a->LessByFolder(b);
    case EFileOrder::NameFolder:
        return a->LessByNameFolder(b);
    case EFileOrder::FolderName:
        return a->LessByFolderName(b);
    case EFileOrder::LastWriteFolder:
        return a->LessByLastWriteFolder(b);
    case EFileOrder::CreationFolder:
        return a->LessByCreationFolder(b);
    case EFileOrder::AccessFolder:
        return a->LessByAccessFolder(b);
    case EFileOrder::AttributeFolder:
        return a->LessByAttributeFolder(b);
    case EFileOrder::OwnerFolder:
        return a->LessByOwnerFolder(b);
    }
    return false;
}

void SortFiles(std::vector<CItemFile*>& files, EFileOrder order, bool descending) {
    // The keys each order needs, computed once per file.
    const bool needsDate = order == EFileOrder::LastWrite || order == EFileOrder::Creation ||
                           order == EFileOrder::Access || order == EFileOrder::LastWriteFolder ||
                           order == EFileOrder::CreationFolder || order == EFileOrder::AccessFolder;
    const bool needsFolder = order >= EFileOrder::Folder;
    const bool needsOwner = order == EFileOrder::Owner || order == EFileOrder::OwnerFolder;
    const bool needsName = order != EFileOrder::Folder;
    const int dateKind =
        (order == EFileOrder::Creation || order == EFileOrder::CreationFolder) ? model::TIMEKIND_CREATION
        : (order == EFileOrder::Access || order == EFileOrder::AccessFolder)   ? model::TIMEKIND_LAST_ACCESS
                                                                               : model::TIMEKIND_LAST_WRITE;

    TextIds folders, owners;
    QHash<const CItemFolder*, uint32_t> folderIds;
    std::vector<Row> rows;
    rows.reserve(files.size());
    for (CItemFile* f : files) {
        Row r{f, 0, {}, 0, 0, 0};
        if (order == EFileOrder::Size)
            r.number = f->m_Size;
        else if (order == EFileOrder::DiskSize)
            r.number = f->m_DiskSize;
        else if (order == EFileOrder::Attribute || order == EFileOrder::AttributeFolder)
            r.number = uint64_t(GetAttributeSortKey(*f));
        if (needsDate)
            r.date = KeyOf(f->GetTime(dateKind));
        if (needsOwner)
            r.owner = owners.Id(f->GetOwner());
        if (needsFolder) {
            auto it = folderIds.constFind(f->m_Parent);
            if (it == folderIds.constEnd())
                it = folderIds.insert(f->m_Parent, folders.Id(f->GetFolderPath()));
            r.folder = it.value();
        }
        rows.push_back(r);
    }
    // Names are many and mostly distinct: ranked all at once, converted on all cores.
    std::vector<uint32_t> nameRank;
    if (needsName) {
        std::vector<QString> names(files.size());
        ForChunks(files.size(), [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                names[i] = files[i]->GetName();
        });
        nameRank = RankTexts(names);
    }
    const std::vector<uint32_t> folderRank = folders.Ranks(), ownerRank = owners.Ranks();
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        if (needsName)
            r.name = nameRank[i];
        if (needsFolder)
            r.folder = folderRank[r.folder];
        if (needsOwner)
            r.owner = ownerRank[r.owner];
    }

    auto compare = [order](const Row& a, const Row& b) -> int {
        const int name = Cmp(a.name, b.name), folder = Cmp(a.folder, b.folder);
        const int nameFolder = name != 0 ? name : folder;
        switch (order) {
        case EFileOrder::Name:
            return name;
        case EFileOrder::Size:
        case EFileOrder::DiskSize:
        case EFileOrder::Attribute: {
            const int c = Cmp(a.number, b.number);
            return c != 0 ? c : name;
        }
        case EFileOrder::LastWrite:
        case EFileOrder::Creation:
        case EFileOrder::Access: {
            const int c = CmpDate(a.date, b.date);
            return c != 0 ? c : name;
        }
        case EFileOrder::Owner: {
            const int c = Cmp(a.owner, b.owner);
            return c != 0 ? c : name;
        }
        case EFileOrder::Folder:
            return folder;
        case EFileOrder::NameFolder:
            return nameFolder;
        case EFileOrder::FolderName:
            return folder != 0 ? folder : name;
        case EFileOrder::LastWriteFolder:
        case EFileOrder::CreationFolder:
        case EFileOrder::AccessFolder: {
            const int c = CmpDate(a.date, b.date);
            return c != 0 ? c : nameFolder;
        }
        case EFileOrder::AttributeFolder: {
            const int c = Cmp(a.number, b.number);
            return c != 0 ? c : nameFolder;
        }
        case EFileOrder::OwnerFolder: {
            const int c = Cmp(a.owner, b.owner);
            return c != 0 ? c : nameFolder;
        }
        }
        return 0;
    };
    if (descending)
        model::ParallelSort(rows.begin(), rows.end(),
                            [&](const Row& a, const Row& b) { return compare(b, a) < 0; });
    else
        model::ParallelSort(rows.begin(), rows.end(),
                            [&](const Row& a, const Row& b) { return compare(a, b) < 0; });
    for (size_t i = 0; i < rows.size(); ++i)
        files[i] = rows[i].file;
}
