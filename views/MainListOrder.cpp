/*
 * Orders the rows of the main folder and file lists in two ways that have to agree: predicates for
 * two nodes and sorts for whole vectors. The predicates choose the comparison by column in
 * FolderLess or FileLess and leave the direction to Directed. The file sort maps the column to an
 * EFileOrder for SortFiles; the folder sort makes one numeric key per row, sorts the keyed rows
 * and rearranges the vector by their indexes. A change to a column's order therefore belongs in
 * both paths.
 */
#include "views/MainListOrder.h"

#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/KeyedSort.h"
#include "model/NameRankCache.h"
#include "model/NodeSort.h"
#include "model/OwnerTable.h"
#include "model/ParallelSort.h"
#include "model/SortKeys.h"
#include "model/TextRanks.h"

#include <algorithm>
#include <atomic>

using model::CompareDate;
using model::CompareNumber;
using model::CompareText;
using model::Directed;
using model::LessThen;

namespace {

// A relaxed load gives a whole value of this one counter but no ordering with the others, so two
// counters read in a row need not belong to the same moment.
uint64_t SizeOf(const CItemFolder* f) {
    return f->m_Size.load(std::memory_order_relaxed);
}
uint64_t DiskSizeOf(const CItemFolder* f) {
    return f->m_DiskSize.load(std::memory_order_relaxed);
}
uint32_t AllFilesOf(const CItemFolder* f) {
    return f->m_FileCount.load(std::memory_order_relaxed);
}
uint32_t AllFoldersOf(const CItemFolder* f) {
    return uint32_t(f->m_FolderCount.load(std::memory_order_relaxed));
}

// The folder-list columns ordered by a number (then by name).
bool IsFolderNumberColumn(int column) {
    // Relies on the ids in this range being consecutive. A column put between them counts as a
    // number and, without a case of its own in FolderNumber, sorts by subtree size.
    return column >= COL_DIR_GRAPH && column <= COL_DIR_ALLFOLDERS;
}
uint64_t FolderNumber(int column, const CItemFolder* f) {
    switch (column) {
    case COL_DIR_DISKSIZE:
        return DiskSizeOf(f);
    case COL_DIR_FILES:
        return f->m_Files.size();
    case COL_DIR_ALLFILES:
        return AllFilesOf(f);
    case COL_DIR_FOLDERS:
        return f->m_Folders.size();
    case COL_DIR_ALLFOLDERS:
        return AllFoldersOf(f);
    default: // graph, %, size
        return SizeOf(f);
    }
}

int FolderDateKind(int column) {
    switch (column) {
    case COL_DIR_MODIFIED:
        return model::TIMEKIND_LAST_WRITE;
    case COL_DIR_CREATED:
        return model::TIMEKIND_CREATION;
    case COL_DIR_ACCESSED:
        return model::TIMEKIND_LAST_ACCESS;
    default:
        // SortFolderItems takes a kind of 0 or more as a date column, so this value means no date.
        return -1;
    }
}

bool FolderLess(int column, const CItemFolder* a, const CItemFolder* b) {
    auto byName = [&] { return a->LessByName(b); };
    if (column == COL_DIR_NAME)
        return byName();
    if (IsFolderNumberColumn(column))
        return LessThen(CompareNumber(FolderNumber(column, a), FolderNumber(column, b)), byName);
    switch (column) {
    case COL_DIR_MODIFIED:
        return a->LessByLastWrite(b);
    case COL_DIR_CREATED:
        return a->LessByCreation(b);
    case COL_DIR_ACCESSED:
        return a->LessByAccess(b);
    case COL_DIR_OWNER:
        // Compares the owner's text, whereas SortFolderItems starts from owner ids and has them
        // ranked.
        return LessThen(CompareText(a->GetOwner(), b->GetOwner()), byName);
    default:
        return false;
    }
}

bool FileLess(int column, const CItemFile* a, const CItemFile* b) {
    switch (column) {
    case COL_FILE_NAME:
        return a->LessByName(b);
    case COL_FILE_GRAPH:
    case COL_FILE_PERCENT:
    case COL_FILE_SIZE:
        return a->LessBySize(b);
    case COL_FILE_DISKSIZE:
        return a->LessByDiskSize(b);
    case COL_FILE_MODIFIED:
        return a->LessByLastWrite(b);
    case COL_FILE_ATTRIBUTE:
        return a->LessByAttribute(b);
    case COL_FILE_OWNER:
        return a->LessByOwner(b);
    case COL_FILE_CREATED:
        return a->LessByCreation(b);
    case COL_FILE_ACCESSED:
        return a->LessByAccess(b);
    default:
        return false;
    }
}

} // namespace

bool CompareFolderItems(const CSortState& sort, const CItemFolder* a, const CItemFolder* b) {
    const int column = sort.column;
    // FolderLess knows only the ascending order; the direction comes from sort through Directed.
    return Directed(sort, a, b, [column](const CItemFolder* x, const CItemFolder* y) {
        return FolderLess(column, x, y);
    });
}

bool CompareFileItems(const CSortState& sort, const CItemFile* a, const CItemFile* b) {
    const int column = sort.column;
    return Directed(sort, a, b,
                    [column](const CItemFile* x, const CItemFile* y) { return FileLess(column, x, y); });
}

void SortFileItems(std::vector<CItemFile*>& files, const CSortState& sort) {
    // Indexed by column id, so the entries must stand in the order of the COL_FILE_* ids; graph,
    // percent and size share one order, as in FileLess. An entry left out at the end would compile
    // and silently become the enum's zero value.
    static constexpr EFileOrder kOrders[COL_FILE_COUNT] = {
        EFileOrder::Name,     EFileOrder::Size,      EFileOrder::Size,      EFileOrder::Size,
        EFileOrder::DiskSize, EFileOrder::LastWrite, EFileOrder::Attribute, EFileOrder::Owner,
        EFileOrder::Creation, EFileOrder::Access,
    };
    const int column = sort.column;
    if (column < 0 || column >= COL_FILE_COUNT)
        return;
    SortFiles(files, kOrders[column], !sort.ascending);
}

void SortFolderItems(std::vector<CItemFolder*>& folders, const CSortState& sort) {
    const int column = sort.column;
    // The size test also makes sure that folders[0] exists further down.
    if (column < 0 || column >= COL_DIR_COUNT || folders.size() < 2)
        return;
    // Each row's key made once; the names ranked only where the keys tie.
    const int dateKind = FolderDateKind(column);
    std::vector<model::CKeyedRow> rows(folders.size());
    // The analysis all the folders belong to, which keeps their name ranks.
    std::atomic<bool> mixed{false};
    const CItemRoot* const root = folders[0]->m_Root;
    // Chunks may run at the same time: each writes only the rows of its own range, and the shared
    // flag only goes from false to true.
    model::ParallelChunks(folders.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const CItemFolder* f = folders[i];
            if (f->m_Root != root)
                mixed.store(true, std::memory_order_relaxed);
            model::CKeyedRow& r = rows[i];
            // The row remembers its place in folders, which stays untouched until the final swap.
            // For COL_DIR_NAME no key is set, so the names alone decide.
            r.index = uint32_t(i);
            if (IsFolderNumberColumn(column))
                r.key[0] = FolderNumber(column, f);
            else if (dateKind >= 0)
                r.key[0] = model::DateSortKey(f->GetTime(dateKind));
            else if (column == COL_DIR_OWNER)
                r.key[0] = f->GetOwnerId();
        }
    });
    if (column == COL_DIR_OWNER)
        model::RankOwnerKeys(rows);
    // Folders from different roots have no single place for their name ranks, hence null.
    const CItemRoot* common = mixed.load() ? nullptr : root;
    model::SortKeyedRows(rows, !sort.ascending, [&folders, common](const std::vector<uint32_t>& items) {
        return model::FolderTextRanks(model::ERankedText::FolderName, folders, items, common);
    });
    std::vector<CItemFolder*> sorted(folders.size());
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[i] = folders[rows[i].index];
    // Only now may the order change: the ranking callback above reads folders by the old indexes.
    folders.swap(sorted);
}
