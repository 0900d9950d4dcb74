/*
 * Sorts lists of files by reducing each file to a row of integer keys. ShapeOf splits an order
 * into a first key, a name step and a folder tie-break; SortedOrder fills the rows from it in
 * parallel, swaps owners and folders for ranks, and gives SortKeyedRows a callback that supplies
 * name ranks. The result is a list of positions, which SortFiles uses to rearrange the pointers.
 * FileLess takes the same orders but compares just two files, through their own methods.
 */
#include "NodeSort.h"

#include "ItemFile.h"
#include "ItemFolder.h"
#include "ItemRoot.h"
#include "KeyedSort.h"
#include "NameRankCache.h"
#include "OwnerTable.h"
#include "ParallelSort.h"
#include "SortKeys.h"
#include "SortState.h"
#include "TextRanks.h"
#include "TreeQueries.h"

#include <QString>
#include <atomic>

namespace {

// What an order compares: its first key (none for the name orders), whether
// the name comes next, and whether the folder breaks a tie of names.
enum class First { None, Size, DiskSize, Attribute, Date, Owner, Folder };

// dateKind counts only when first is Date; the other orders leave it at its default.
struct Shape {
    First first;
    bool name;
    bool folderLast;
    int dateKind = model::TIMEKIND_LAST_WRITE;
};

Shape ShapeOf(EFileOrder order) {
    using model::TIMEKIND_CREATION;
    using model::TIMEKIND_LAST_ACCESS;
    using model::TIMEKIND_LAST_WRITE;
    // SizeFolder, for example, compares the size, then the name, then the folder's path. Folder
    // and FolderName put the folder first and leave folderLast false, so a row never needs more
    // than one folder key; the ranking in SortedOrder relies on that.
    switch (order) {
    case EFileOrder::Name:
        return {First::None, true, false};
    case EFileOrder::Size:
        return {First::Size, true, false};
    case EFileOrder::DiskSize:
        return {First::DiskSize, true, false};
    case EFileOrder::LastWrite:
        return {First::Date, true, false, TIMEKIND_LAST_WRITE};
    case EFileOrder::Creation:
        return {First::Date, true, false, TIMEKIND_CREATION};
    case EFileOrder::Access:
        return {First::Date, true, false, TIMEKIND_LAST_ACCESS};
    case EFileOrder::Attribute:
        return {First::Attribute, true, false};
    case EFileOrder::Owner:
        return {First::Owner, true, false};
    case EFileOrder::Folder:
        return {First::Folder, false, false};
    case EFileOrder::NameFolder:
        return {First::None, true, true};
    case EFileOrder::FolderName:
        return {First::Folder, true, false};
    case EFileOrder::LastWriteFolder:
        return {First::Date, true, true, TIMEKIND_LAST_WRITE};
    case EFileOrder::CreationFolder:
        return {First::Date, true, true, TIMEKIND_CREATION};
    case EFileOrder::AccessFolder:
        return {First::Date, true, true, TIMEKIND_LAST_ACCESS};
    case EFileOrder::AttributeFolder:
        return {First::Attribute, true, true};
    case EFileOrder::OwnerFolder:
        return {First::Owner, true, true};
    case EFileOrder::SizeFolder:
        return {First::Size, true, true};
    case EFileOrder::DiskSizeFolder:
        return {First::DiskSize, true, true};
    }
    // A value that matches no case sorts by name.
    return {First::None, true, false};
}

// A file's folder as a key of model::CDenseIds, which takes no 0: a file
// without a folder (its folder path empty) is 1.
uint64_t FolderKey(const CItemFolder* folder) {
    return folder ? uint64_t(reinterpret_cast<uintptr_t>(folder)) : 1;
}
QString FolderPathOfKey(uint64_t key) {
    // The key is the folder's address itself, so the folder must stay alive until its path has
    // been read.
    return key == 1 ? QString() : reinterpret_cast<const CItemFolder*>(uintptr_t(key))->GetFullPath();
}

// Ranks of few distinct texts, by id.
template <class TextOf> std::vector<uint32_t> RankIds(const model::CDenseIds& ids, TextOf textOf) {
    // Asks for each distinct key's text once, in the order of ids.Keys(), so that the ranks can be
    // indexed by what ids.Find returns. A million files in 2000 folders cost 2000 paths, not a
    // million.
    std::vector<QString> texts;
    texts.reserve(ids.Size());
    for (uint64_t key : ids.Keys())
        texts.push_back(textOf(key));
    return model::RankTexts(texts);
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
    case EFileOrder::SizeFolder:
        // The size decides, and the lambda supplies the name and folder comparison for a tie.
        return model::LessThen(model::CompareNumber(a->m_Size, b->m_Size),
                               [&] { return a->LessByNameFolder(b); });
    case EFileOrder::DiskSizeFolder:
        // Compares the files' own m_DiskSize; the diskSizes a caller may give SortedOrder have no
        // part here.
        return model::LessThen(model::CompareNumber(a->m_DiskSize, b->m_DiskSize),
                               [&] { return a->LessByNameFolder(b); });
    }
    return false;
}

void SortFiles(std::vector<CItemFile*>& files, EFileOrder order, bool descending) {
    // sorted[i] is the old position of the file that belongs at i: files a, b, c with sorted 2, 0,
    // 1 become c, a, b. A second vector is needed, as writing in place would overwrite pointers
    // still to be read.
    const std::vector<uint32_t> sorted = SortedOrder(files, order, descending);
    std::vector<CItemFile*> out(files.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        out[i] = files[sorted[i]];
    files.swap(out);
}

// Returns positions into files and leaves files as it was. diskSizes, when not null, must hold one
// value per file at the same index, and replaces m_DiskSize as the key. Positions are 32 bits
// wide, which bounds the length of the list, and no entry may be null.
std::vector<uint32_t> SortedOrder(const std::vector<CItemFile*>& files, EFileOrder order, bool descending,
                                  const uint64_t* diskSizes) {
    const Shape shape = ShapeOf(order);
    // Each row's keys, on all cores; folders and owners as their addresses and
    // ids for now, ranked below.
    std::vector<model::CKeyedRow> rows(files.size());
    // The analysis all the files belong to, which keeps their name ranks.
    const CItemRoot* const root = files.empty() ? nullptr : model::RootOf(files[0]);
    // Set by whichever chunk meets a file of another analysis. Relaxed order is enough for a lone
    // flag that is read after the parallel loop has ended.
    std::atomic<bool> mixed{false};
    model::ParallelChunks(files.size(), 4096, [&](size_t begin, size_t end) {
        bool other = false;
        for (size_t i = begin; i < end; ++i) {
            if (i + 8 < end)
                __builtin_prefetch(files[i + 8]); // files lie anywhere in memory
            const CItemFile* f = files[i];
            // Once a chunk has found a foreign file it stops looking up roots, and it touches the
            // shared flag at most once, at its end.
            other = other || model::RootOf(f) != root;
            // Each chunk writes only the rows of its own range, so the rows need no lock.
            model::CKeyedRow& r = rows[i];
            r.index = uint32_t(i);
            switch (shape.first) {
            case First::None:
                break;
            case First::Size:
                r.key[0] = f->m_Size;
                break;
            case First::DiskSize:
                r.key[0] = diskSizes ? diskSizes[i] : f->m_DiskSize;
                break;
            case First::Attribute:
                r.key[0] = uint64_t(GetAttributeSortKey(*f));
                break;
            case First::Date:
                r.key[0] = model::DateSortKey(f->GetTime(shape.dateKind));
                break;
            case First::Owner:
                r.key[0] = f->GetOwnerId();
                break;
            case First::Folder:
                r.key[0] = FolderKey(f->m_Parent);
                break;
            }
            // key[1] merely carries the folder's address until the ranking below moves its rank
            // into last.
            if (shape.folderLast)
                r.key[1] = FolderKey(f->m_Parent);
        }
        if (other)
            mixed.store(true, std::memory_order_relaxed);
    });
    // One foreign file is enough to give up the shared root: FileNameRanks then gets null and
    // ranks the names without an analysis's cache.
    const CItemRoot* common = mixed.load() ? nullptr : root;
    // The few texts, the owners and the folders' paths, ranked once.
    if (shape.first == First::Owner)
        model::RankOwnerKeys(rows);
    // An address says nothing about the order of paths, so it must be replaced by a rank before
    // the sort. All ids are gathered first, in one loop, and the parallel loop then only looks
    // them up.
    if (shape.first == First::Folder || shape.folderLast) {
        model::CDenseIds ids;
        for (const model::CKeyedRow& r : rows)
            ids.Add(shape.folderLast ? r.key[1] : r.key[0]);
        const std::vector<uint32_t> ranks = RankIds(ids, FolderPathOfKey);
        model::ParallelChunks(rows.size(), 4096, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                model::CKeyedRow& r = rows[i];
                if (shape.folderLast) {
                    r.last = ranks[ids.Find(r.key[1])];
                    // With the address gone, where a folder lies in memory cannot influence the
                    // order.
                    r.key[1] = 0;
                } else {
                    r.key[0] = ranks[ids.Find(r.key[0])];
                }
            }
        });
    }
    // Stays unset for Folder, the one order without a name step. Otherwise the sort calls it with
    // positions in files and gets back one rank for each, in the same order. It holds files by
    // reference, which is fine as the sort runs within this call.
    model::NameRanksFor names;
    if (shape.name)
        names = [&files, common](const std::vector<uint32_t>& items) {
            return model::FileNameRanks(files, items, common);
        };
    model::SortKeyedRows(rows, descending, names);
    std::vector<uint32_t> sorted(rows.size());
    // The rows have moved, but each still carries the position it was filled from.
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[i] = rows[i].index;
    return sorted;
}
