#include "views/SortComparators.h"

#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/NodeSort.h"
#include "model/OwnerTable.h"
#include "model/ParallelSort.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "views/ColumnSets.h"

#include <QHash>
#include <algorithm>
#include <optional>

using model::CompareDate;
using model::CompareNumber;
using model::CompareText;

int g_SortColumn = 0;
int g_SortAscending = 1;
int g_SortPercentBase = 0;

namespace {

// "first key, then tie-break": a decided comparison wins, a tie asks the next.
template <class Next> bool LessThen(int c, Next next) {
    return c != 0 ? c < 0 : next();
}

// The direction: descending asks the ascending order with the rows exchanged,
// so that it is its exact reverse.
template <class T, class Less> bool Directed(const T* a, const T* b, Less less) {
    return g_SortAscending ? less(a, b) : less(b, a);
}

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

// The node order of a files-from-many-folders column whose key is not a size.
std::optional<EFileOrder> FileXOrder(int column) {
    switch (column) {
    case COL_FILEX_NAME:
        return EFileOrder::NameFolder;
    case COL_FILEX_FOLDER:
        return EFileOrder::FolderName;
    case COL_FILEX_MODIFIED:
        return EFileOrder::LastWriteFolder;
    case COL_FILEX_ATTRIBUTE:
        return EFileOrder::AttributeFolder;
    case COL_FILEX_OWNER:
        return EFileOrder::OwnerFolder;
    case COL_FILEX_CREATED:
        return EFileOrder::CreationFolder;
    case COL_FILEX_ACCESSED:
        return EFileOrder::AccessFolder;
    default:
        return std::nullopt;
    }
}

// The size columns of the files from many folders (ties: name, folder).
bool IsFileXSizeColumn(int column) {
    return column >= COL_FILEX_GRAPH && column <= COL_FILEX_DISKSIZE;
}
uint64_t FileXSize(int column, const CItemFile* f) {
    return column == COL_FILEX_DISKSIZE ? f->m_DiskSize : f->m_Size;
}

bool FileXLess(int column, const CItemFile* a, const CItemFile* b) {
    if (const auto order = FileXOrder(column))
        return ::FileLess(*order, a, b);
    if (IsFileXSizeColumn(column))
        return LessThen(CompareNumber(FileXSize(column, a), FileXSize(column, b)),
                        [&] { return a->LessByNameFolder(b); });
    return false;
}

bool DirRankLess(int column, const CItemFolder* a, const CItemFolder* b) {
    switch (column) {
    case COL_DIRRNK_NAME:
        return a->LessByPath(b);
    case COL_DIRRNK_GRAPH:
    case COL_DIRRNK_PERCENT:
    case COL_DIRRNK_SIZE:
        return a->LessByFilesSize(b);
    case COL_DIRRNK_DISKSIZE:
        return a->LessByFilesDiskSize(b);
    case COL_DIRRNK_FILES:
        return LessThen(CompareNumber(a->m_Files.size(), b->m_Files.size()),
                        [&] { return a->LessByPath(b); });
    case COL_DIRRNK_MODIFIED:
        return a->LessByLastWritePath(b);
    case COL_DIRRNK_OWNER:
        return a->LessByOwner(b);
    case COL_DIRRNK_CREATED:
        return a->LessByCreationPath(b);
    case COL_DIRRNK_ACCESSED:
        return a->LessByAccessPath(b);
    default:
        return false;
    }
}

// The empty-folder columns are the ranking's path, time and owner columns.
int EmptyToDirRank(int column) {
    switch (column) {
    case COL_EMPTY_NAME:
        return COL_DIRRNK_NAME;
    case COL_EMPTY_MODIFIED:
        return COL_DIRRNK_MODIFIED;
    case COL_EMPTY_OWNER:
        return COL_DIRRNK_OWNER;
    case COL_EMPTY_CREATED:
        return COL_DIRRNK_CREATED;
    case COL_EMPTY_ACCESSED:
        return COL_DIRRNK_ACCESSED;
    default:
        return -1;
    }
}

// Rows of the totals lists (extension, period): key text, sizes, count.
template <class Row>
bool TotalsLess(int column, const Row* a, const Row* b, const QString& keyA, const QString& keyB) {
    auto byKey = [&] { return CompareText(keyA, keyB) < 0; };
    switch (column) {
    case 0:
        return byKey();
    case 1:
    case 2:
    case 3:
        return LessThen(CompareNumber(a->m_Size, b->m_Size), byKey);
    case 4:
        return LessThen(CompareNumber(a->m_DiskSize, b->m_DiskSize), byKey);
    case 5:
        return LessThen(CompareNumber(uint32_t(a->m_FileCount), uint32_t(b->m_FileCount)), byKey);
    default:
        return false;
    }
}

// Sorts rows by a number, keeping the order they already have among equal
// numbers (the tie-break the caller sorted by first).
template <class T, class Key> void StableSortByNumber(std::vector<T*>& rows, Key key, bool descending) {
    std::vector<std::pair<uint64_t, T*>> keyed;
    keyed.reserve(rows.size());
    for (T* r : rows)
        keyed.emplace_back(key(r), r);
    if (descending)
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
    else
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].second;
}

} // namespace

bool CompareFolderItems(const CItemFolder* a, const CItemFolder* b) {
    const int column = g_SortColumn;
    return Directed(
        a, b, [column](const CItemFolder* x, const CItemFolder* y) { return FolderLess(column, x, y); });
}

bool CompareFileItems(const CItemFile* a, const CItemFile* b) {
    const int column = g_SortColumn;
    return Directed(a, b,
                    [column](const CItemFile* x, const CItemFile* y) { return FileLess(column, x, y); });
}

bool CompareFileXItems(const CItemFile* a, const CItemFile* b) {
    const int column = g_SortColumn;
    return Directed(a, b,
                    [column](const CItemFile* x, const CItemFile* y) { return FileXLess(column, x, y); });
}

bool ComparePeriodFileItems(const CItemFile* a, const CItemFile* b) {
    return CompareFileXItems(a, b);
}

bool CompareCapacityItems(const CItemFileCapacity* a, const CItemFileCapacity* b) {
    const int column = g_SortColumn;
    return Directed(a, b, [column](const CItemFileCapacity* x, const CItemFileCapacity* y) {
        if (column == COL_FILEX_DISKSIZE)
            return LessThen(CompareNumber(x->m_DiskSize, y->m_DiskSize),
                            [&] { return x->m_File->LessByNameFolder(y->m_File); });
        return FileXLess(column, x->m_File, y->m_File);
    });
}

bool CompareExtItems(const CItemExt* a, const CItemExt* b) {
    const int column = g_SortColumn;
    return Directed(a, b, [column](const CItemExt* x, const CItemExt* y) {
        if (column == COL_EXT_TYPE)
            return LessThen(CompareText(x->m_TypeName, y->m_TypeName), [&] { return x->LessByExt(y); });
        return TotalsLess(column, x, y, x->m_Ext, y->m_Ext);
    });
}

bool ComparePeriodItems(const CItemPeriod* a, const CItemPeriod* b) {
    const int column = g_SortColumn;
    return Directed(a, b, [column](const CItemPeriod* x, const CItemPeriod* y) {
        return TotalsLess(column, x, y, x->m_Period, y->m_Period);
    });
}

bool CompareDirRankItems(const CItemFolder* a, const CItemFolder* b) {
    const int column = g_SortColumn;
    return Directed(
        a, b, [column](const CItemFolder* x, const CItemFolder* y) { return DirRankLess(column, x, y); });
}

bool CompareEmptyFolderItems(const CItemFolder* a, const CItemFolder* b) {
    const int column = EmptyToDirRank(g_SortColumn);
    return Directed(
        a, b, [column](const CItemFolder* x, const CItemFolder* y) { return DirRankLess(column, x, y); });
}

bool CompareFileRankKeys(const CItemFile* a, const CItemFile* b) {
    if (a->m_Size != b->m_Size)
        return a->m_Size > b->m_Size;
    return CompareText(a->GetName(), b->GetName()) > 0;
}

bool CompareDirRankKeys(const CItemFolder* a, const CItemFolder* b) {
    const uint64_t sa = GetFilesSize(*a), sb = GetFilesSize(*b);
    if (sa != sb)
        return sa > sb;
    return CompareText(a->GetFullPath(), b->GetFullPath()) > 0;
}

void SortFileItems(std::vector<CItemFile*>& files) {
    static constexpr EFileOrder kOrders[COL_FILE_COUNT] = {
        EFileOrder::Name,     EFileOrder::Size,      EFileOrder::Size,      EFileOrder::Size,
        EFileOrder::DiskSize, EFileOrder::LastWrite, EFileOrder::Attribute, EFileOrder::Owner,
        EFileOrder::Creation, EFileOrder::Access,
    };
    const int column = g_SortColumn;
    if (column < 0 || column >= COL_FILE_COUNT)
        return;
    SortFiles(files, kOrders[column], !g_SortAscending);
}

void SortFileXItems(std::vector<CItemFile*>& files) {
    const int column = g_SortColumn;
    const bool descending = !g_SortAscending;
    if (const auto order = FileXOrder(column)) {
        SortFiles(files, *order, descending);
    } else if (IsFileXSizeColumn(column)) {
        // Size, then name and folder: the tie-break order first, the size over it.
        SortFiles(files, EFileOrder::NameFolder, descending);
        StableSortByNumber(
            files, [column](const CItemFile* f) { return FileXSize(column, f); }, descending);
    }
}

void SortFolderItems(std::vector<CItemFolder*>& folders) {
    const int column = g_SortColumn;
    const bool descending = !g_SortAscending;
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
        return c != 0 ? c : CompareText(a.name, b.name);
    };
    // Descending is the ascending order with the rows exchanged.
    model::ParallelSort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return (descending ? compare(b, a) : compare(a, b)) < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        folders[i] = rows[i].folder;
}
