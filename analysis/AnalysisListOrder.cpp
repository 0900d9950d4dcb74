/*
 * Orders the rows of the analysis lists, both as pairwise predicates and as a whole-vector sort.
 * Most predicates take the column out of the sort request and hand Directed a small ascending
 * comparison, so direction is handled in one place and the comparisons below know only "less".
 * Those comparisons turn a column id into a key plus a tie-break, and the file, capacity and
 * folder lists share them where their columns mean the same. The two ranking predicates stand
 * apart: they take no request and put the larger first. The vector sort goes through node orders
 * instead of the predicates, so the two column mappings have to agree.
 */
#include "analysis/AnalysisListOrder.h"

#include "model/ColumnIds.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/NodeSort.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"

#include <algorithm>
#include <optional>

using model::CompareNumber;
using model::CompareText;
using model::Directed;
using model::LessThen;

namespace {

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
    // A range test, so it holds only while the size column ids stay consecutive, with the graph
    // first and the size on disk last.
    return column >= COL_FILEX_GRAPH && column <= COL_FILEX_DISKSIZE;
}
// The graph and percent columns show shares of the size, so every size column but the last
// compares m_Size.
uint64_t FileXSize(int column, const CItemFile* f) {
    return column == COL_FILEX_DISKSIZE ? f->m_DiskSize : f->m_Size;
}

bool FileXLess(int column, const CItemFile* a, const CItemFile* b) {
    if (const auto order = FileXOrder(column))
        return ::FileLess(*order, a, b);
    if (IsFileXSizeColumn(column))
        return LessThen(CompareNumber(FileXSize(column, a), FileXSize(column, b)),
                        [&] { return a->LessByNameFolder(b); });
    // False for both (a, b) and (b, a): all rows tie, which is still a valid order for a sort.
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
        // The count of the folder's own files, not of its subtree; folders with equal counts fall
        // back to the path.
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
    // Translating the id lets DirRankLess serve both folder lists. The -1 matches none of its
    // cases, so an unknown column makes all rows tie.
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
    // Serves both as the key column's order and as the tie-break, which LessThen needs only when
    // the numbers are equal.
    auto byKey = [&] { return CompareText(keyA, keyB) < 0; };
    // The extension list's ids; the period list has the same first six.
    switch (column) {
    case COL_EXT_EXT:
        return byKey();
    case COL_EXT_GRAPH:
    case COL_EXT_PERCENT:
    case COL_EXT_SIZE:
        return LessThen(CompareNumber(a->m_Size, b->m_Size), byKey);
    case COL_EXT_DISKSIZE:
        return LessThen(CompareNumber(a->m_DiskSize, b->m_DiskSize), byKey);
    case COL_EXT_FILES:
        return LessThen(CompareNumber(uint32_t(a->m_FileCount), uint32_t(b->m_FileCount)), byKey);
    default:
        return false;
    }
}

} // namespace

bool CompareFileXItems(const CSortState& sort, const CItemFile* a, const CItemFile* b) {
    const int column = sort.column;
    // The reversal covers the tie-break too: files a and b of equal size stand as a, b ascending
    // and b, a descending.
    return Directed(sort, a, b,
                    [column](const CItemFile* x, const CItemFile* y) { return FileXLess(column, x, y); });
}

bool ComparePeriodFileItems(const CSortState& sort, const CItemFile* a, const CItemFile* b) {
    return CompareFileXItems(sort, a, b);
}

bool CompareCapacityItems(const CSortState& sort, const CItemFileCapacity* a, const CItemFileCapacity* b) {
    const int column = sort.column;
    return Directed(sort, a, b, [column](const CItemFileCapacity* x, const CItemFileCapacity* y) {
        // Has to come before FileXLess, which would read the file's own m_DiskSize instead of the
        // size rounded for this row.
        if (column == COL_FILEX_DISKSIZE)
            return LessThen(CompareNumber(x->m_DiskSize, y->m_DiskSize),
                            [&] { return x->m_File->LessByNameFolder(y->m_File); });
        return FileXLess(column, x->m_File, y->m_File);
    });
}

bool CompareExtItems(const CSortState& sort, const CItemExt* a, const CItemExt* b) {
    const int column = sort.column;
    return Directed(sort, a, b, [column](const CItemExt* x, const CItemExt* y) {
        // Handled here because TotalsLess has no case for the type and would let all rows tie.
        // Several extensions can share a type name, hence the tie-break by extension.
        if (column == COL_EXT_TYPE)
            return LessThen(CompareText(x->m_TypeName, y->m_TypeName), [&] { return x->LessByExt(y); });
        return TotalsLess(column, x, y, x->m_Ext, y->m_Ext);
    });
}

bool ComparePeriodItems(const CSortState& sort, const CItemPeriod* a, const CItemPeriod* b) {
    const int column = sort.column;
    // By date, the files without one come last either way.
    if (column == COL_PERIOD_PERIOD && a->IsUndated() != b->IsUndated())
        return b->IsUndated();
    // Reached with both rows dated, both undated, or another column. The test above stays outside
    // Directed so that descending does not flip it: dated a against undated b gives true, the
    // swapped pair false, in either direction. Sorted by size or count, the undated row takes its
    // place among the others.
    return Directed(sort, a, b, [column](const CItemPeriod* x, const CItemPeriod* y) {
        return TotalsLess(column, x, y, x->m_Period, y->m_Period);
    });
}

bool CompareDirRankItems(const CSortState& sort, const CItemFolder* a, const CItemFolder* b) {
    const int column = sort.column;
    return Directed(sort, a, b, [column](const CItemFolder* x, const CItemFolder* y) {
        return DirRankLess(column, x, y);
    });
}

bool CompareEmptyFolderItems(const CSortState& sort, const CItemFolder* a, const CItemFolder* b) {
    // Translated once per comparison, before the lambda captures it, so DirRankLess sees only its
    // own ids.
    const int column = EmptyToDirRank(sort.column);
    return Directed(sort, a, b, [column](const CItemFolder* x, const CItemFolder* y) {
        return DirRankLess(column, x, y);
    });
}

// Sizes 10 and 5 put the 10 first; with equal sizes, name "b" goes before "a". The folder is not
// compared, so files of the same name and size in different folders tie, and their relative order
// is up to the caller's algorithm.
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

// The order's own flag is descending, hence the negated ascending.
void SortFileXItems(std::vector<CItemFile*>& files, const CSortState& sort) {
    if (const auto order = FileXSortOrder(sort.column))
        SortFiles(files, *order, !sort.ascending);
}

// Adds the size keys that FileXOrder leaves out. The capacity estimate sorts through this as well,
// supplying its rows' rounded sizes for the size on disk. A size column changed here must also
// change in FileXLess, or the fast sort and CompareFileXItems would disagree.
std::optional<EFileOrder> FileXSortOrder(int column) {
    if (const auto order = FileXOrder(column))
        return order;
    if (IsFileXSizeColumn(column))
        return column == COL_FILEX_DISKSIZE ? EFileOrder::DiskSizeFolder : EFileOrder::SizeFolder;
    return std::nullopt;
}
