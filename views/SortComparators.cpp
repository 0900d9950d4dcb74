/*
 * Orders the rows of the folder list and the file list by the column and direction in a
 * CSortState. CompareFolderItems and CompareFileItems judge one pair, through FolderLess and
 * FileLess; SortFileItems and SortFolderItems reorder a whole vector in place. The pair and
 * whole-list routes hold their column rules separately, apart from the folder numbers they share
 * through FolderNumber, so a changed rule must be made in both or the two orders drift apart.
 */
#include "views/SortComparators.h"

#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/NodeSort.h"
#include "model/OwnerTable.h"
#include "model/ParallelSort.h"
#include "model/SortKeys.h"

#include <QHash>
#include <algorithm>

using model::CompareDate;
using model::CompareNumber;
using model::CompareText;
using model::Directed;
using model::LessThen;

namespace {

// The relaxed loads here and below make each read atomic but set no order between them, so two
// totals read while another thread updates them may belong to different moments.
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
    // Relies on the ids between these two being consecutive and numeric. A column of another kind
    // placed among them would be sorted by size, through the default in FolderNumber.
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
        // Marks a column that is not a date; SortFolderItems tests for >= 0, so the time kinds
        // must not be negative.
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
        return LessThen(CompareText(a->GetOwner(), b->GetOwner()), byName);
    default:
        // An unknown column puts neither folder first, which makes all rows equal.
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
    // The lambda gives the ascending order alone; the direction reaches Directed in sort.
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
    // Indexed by column id, so the entries must stand in the order of the ids and agree with the
    // cases of FileLess: columns 1 to 3 sort by size, column 4 by disk size.
    static constexpr EFileOrder kOrders[COL_FILE_COUNT] = {
        EFileOrder::Name,     EFileOrder::Size,      EFileOrder::Size,      EFileOrder::Size,
        EFileOrder::DiskSize, EFileOrder::LastWrite, EFileOrder::Attribute, EFileOrder::Owner,
        EFileOrder::Creation, EFileOrder::Access,
    };
    const int column = sort.column;
    // Guards the table lookup; a column outside the list leaves the files in their present order.
    if (column < 0 || column >= COL_FILE_COUNT)
        return;
    SortFiles(files, kOrders[column], !sort.ascending);
}

void SortFolderItems(std::vector<CItemFolder*>& folders, const CSortState& sort) {
    const int column = sort.column;
    const bool descending = !sort.ascending;
    if (column < 0 || column >= COL_DIR_COUNT)
        return;
    // Each row's key and name made once, so that the sort compares no node.
    struct Row {
        CItemFolder* folder;
        uint64_t number; // the numeric key, or the owner's rank
        COleDateTime date;
        QString name;
    };
    std::vector<Row> rows;
    rows.reserve(folders.size());
    const int dateKind = FolderDateKind(column);
    QHash<uint32_t, uint64_t> ownerRanks;
    for (CItemFolder* f : folders) {
        // The name is fetched whatever the column, since it settles ties and is the whole key when
        // no number or date applies.
        Row r{f, 0, COleDateTime(), f->GetName()};
        if (IsFolderNumberColumn(column))
            r.number = FolderNumber(column, f);
        else if (dateKind >= 0)
            r.date = f->GetTime(dateKind);
        else if (column == COL_DIR_OWNER)
            ownerRanks.insert(f->GetOwnerId(), 0);
        rows.push_back(std::move(r));
    }
    if (column == COL_DIR_OWNER) {
        // Few owners: ranked by their texts once.
        std::vector<std::pair<QString, uint32_t>> owners;
        for (auto it = ownerRanks.cbegin(); it != ownerRanks.cend(); ++it)
            owners.emplace_back(model::OwnerText(it.key()), it.key());
        std::sort(owners.begin(), owners.end(),
                  [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
        uint64_t rank = 0;
        for (size_t i = 0; i < owners.size(); ++i) {
            // Ids whose texts compare equal share a rank, so the folder name decides between them.
            // Texts A, A, B get ranks 0, 0, 1, whatever order the hash gave the ids in.
            if (i > 0 && CompareText(owners[i - 1].first, owners[i].first) != 0)
                ++rank;
            ownerRanks[owners[i].second] = rank;
        }
        for (Row& r : rows)
            r.number = ownerRanks.value(r.folder->GetOwnerId());
    }
    const bool byNumber = IsFolderNumberColumn(column) || column == COL_DIR_OWNER;
    auto compare = [&](const Row& a, const Row& b) {
        int c = 0;
        if (byNumber)
            c = CompareNumber(a.number, b.number);
        else if (dateKind >= 0)
            c = CompareDate(a.date, b.date);
        // For the name column c is still 0 here, so the names alone decide.
        return c != 0 ? c : CompareText(a.name, b.name);
    };
    // Descending is the ascending order with the rows exchanged.
    model::ParallelSort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // Exchanging the arguments turns the tie-break round as well: two folders of size 5 named
        // a and b come out as b, a when descending. Equal rows still compare as not less either
        // way, as a sort requires.
        return (descending ? compare(b, a) : compare(a, b)) < 0;
    });
    // There is one row per folder, so the write-back only permutes the pointers, and the vector is
    // untouched until the sort is done.
    for (size_t i = 0; i < rows.size(); ++i)
        folders[i] = rows[i].folder;
}
