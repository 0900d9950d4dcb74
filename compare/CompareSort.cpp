/*
 * Orders the pairs of the comparison lists, either through predicates that compare two pairs or
 * through faster sorts that compute numeric keys once per pair, sort the keyed rows and then
 * rearrange the pointers. Both ways follow the same two modes. Side by side, pairs without a
 * source form a group of their own and the value of the source, or else of the target, is
 * compared; in difference mode the signed difference between the sides is compared. Equal values
 * fall back to names. A change to a column's order has to be made in both ways. Sorting also
 * leaves state behind: name ranks in the pairs and folder sizes cached in the sort order.
 */
#include "CompareSort.h"

#include "CompareItemFile.h"
#include "CompareItemFolder.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/KeyedSort.h"
#include "model/ParallelSort.h"
#include "model/SortKeys.h"
#include "model/TextRanks.h"
#include "model/TreeQueries.h"

#include <QString>
#include <cmath>
#include <string_view>

namespace {

using model::CompareDate;
using model::CompareNumber;
using model::CompareText;

// Signed differences of unsigned 64-bit values need 65 bits.
using Diff = __int128;

// Doubles in a total order: NaN (which no base should give) after all numbers.
int CompareDouble(double a, double b) {
    // A NaN compares false with everything and would look equal to every number, which breaks the
    // consistent order a sort needs. Here two NaNs are equal, and a single one gives 1 or -1 so
    // that it counts as the larger.
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb)
        return int(na) - int(nb);
    return CompareNumber(a, b);
}

// Valid spans by value, then the others (all alike).
int CompareSpan(const COleDateTimeSpan& a, const COleDateTimeSpan& b) {
    // Invalid spans count as larger than every valid one. The direction is applied later by the
    // caller, so they come last in ascending order and first in descending order.
    if (a.IsValid() != b.IsValid())
        return a.IsValid() ? -1 : 1;
    return a.IsValid() ? CompareDouble(a.m_span, b.m_span) : 0;
}

template <class Pair> int CompareNames(const Pair* a, const Pair* b) {
    return CompareText(a->GetName(), b->GetName());
}

// A three-way comparison as the predicate of a direction; 0 falls to the name.
template <class Pair> bool Ordered(int c, const Pair* a, const Pair* b, const CCompareSortOrder& order) {
    // The name replaces a tie before the direction is applied, so a descending sort also lists
    // equal values by descending name. If the names tie too, the result is false both ways, as a
    // strict ordering requires.
    if (c == 0)
        c = CompareNames(a, b);
    return order.ascending ? c < 0 : c > 0;
}

template <class Pair> Diff SignedDiff(const Pair* p, uint64_t (Pair::*diff)(int&) const) {
    // The method returns the size of the difference and reports its direction through the
    // reference, so the call must come before increase is read. A magnitude of 5 with increase 0
    // becomes -5.
    int increase;
    const uint64_t magnitude = (p->*diff)(increase);
    return increase ? Diff(magnitude) : -Diff(magnitude);
}

// --- Side by side ---

// The fixed place of a pair among the others for the key columns: target-only
// pairs first, then the pairs with a source side.
template <class Pair> int PlaceOf(const Pair* p) {
    // The place is compared before the value, and SideBySide applies the direction to the result
    // as a whole. Target-only pairs therefore come first in ascending order and last in descending
    // order.
    return p->m_Source ? 1 : 0;
}

int CompareFolderSides(const CItemFolder* a, const CItemFolder* b, int column) {
    // Graph and percent are ordered by the folder's size. A column without a case gives 0, which
    // leaves the decision to the names in SideBySide.
    switch (column) {
    case COL_CDIR_GRAPH:
    case COL_CDIR_PERCENT:
    case COL_CDIR_SIZE:
        return CompareNumber(a->m_Size.load(std::memory_order_relaxed),
                             b->m_Size.load(std::memory_order_relaxed));
    case COL_CDIR_DISKSIZE:
        return CompareNumber(a->m_DiskSize.load(std::memory_order_relaxed),
                             b->m_DiskSize.load(std::memory_order_relaxed));
    case COL_CDIR_FILES:
        return CompareNumber(a->m_Files.size(), b->m_Files.size());
    case COL_CDIR_ALLFILES:
        return CompareNumber(a->m_FileCount.load(std::memory_order_relaxed),
                             b->m_FileCount.load(std::memory_order_relaxed));
    case COL_CDIR_FOLDERS:
        return CompareNumber(a->m_Folders.size(), b->m_Folders.size());
    case COL_CDIR_ALLFOLDERS:
        return CompareNumber(a->m_FolderCount.load(std::memory_order_relaxed),
                             b->m_FolderCount.load(std::memory_order_relaxed));
    case COL_CDIR_MODIFIED:
        return CompareDate(a->GetLastWriteTime(), b->GetLastWriteTime());
    case COL_CDIR_CREATED:
        return CompareDate(a->GetCreationTime(), b->GetCreationTime());
    case COL_CDIR_ACCESSED:
        return CompareDate(a->GetLastAccessTime(), b->GetLastAccessTime());
    }
    return 0;
}

// The file columns of the two side-by-side lists, by their keys.
enum class FileKey { None, Size, DiskSize, Folder, LastWrite, Attributes, Creation, LastAccess };

int CompareFileSides(const CItemFile* a, const CItemFile* b, FileKey key) {
    // Only one side of each pair is compared here; SideBySide has already made sure that both
    // files come from the same kind of side.
    switch (key) {
    case FileKey::Size:
        return CompareNumber(a->m_Size, b->m_Size);
    case FileKey::DiskSize:
        return CompareNumber(a->m_DiskSize, b->m_DiskSize);
    case FileKey::Folder:
        return CompareText(a->GetFolderPath(), b->GetFolderPath());
    case FileKey::LastWrite:
        return CompareDate(a->GetLastWriteTime(), b->GetLastWriteTime());
    case FileKey::Attributes:
        return CompareNumber(GetAttributeSortKey(*a), GetAttributeSortKey(*b));
    case FileKey::Creation:
        return CompareDate(a->GetCreationTime(), b->GetCreationTime());
    case FileKey::LastAccess:
        return CompareDate(a->GetLastAccessTime(), b->GetLastAccessTime());
    case FileKey::None:
        break;
    }
    return 0;
}

// The keys of the compare file list's and the compare-find list's columns, by id.
constexpr FileKey kFileKeys[COL_CFILE_COUNT] = {FileKey::None,       FileKey::Size,     FileKey::Size,
                                                FileKey::Size,       FileKey::DiskSize, FileKey::LastWrite,
                                                FileKey::Attributes, FileKey::Creation, FileKey::LastAccess};
// Both tables are indexed directly with a column id, so an entry has to move when its id does. The
// functions that use them check the column's range first.
constexpr FileKey kFindKeys[COL_CFIND_COUNT] = {FileKey::None,     FileKey::Size,      FileKey::DiskSize,
                                                FileKey::Folder,   FileKey::LastWrite, FileKey::Attributes,
                                                FileKey::Creation, FileKey::LastAccess};

// Side by side, for a key column: the place, then the key of the sides that
// place compares, then those sides' names.
template <class Pair, class CompareKeys>
bool SideBySide(const Pair* a, const Pair* b, const CCompareSortOrder& order, CompareKeys compareKeys) {
    // Ascending by size, a target-only pair of size 900 comes before a pair with a source of size
    // 10, because the places 0 and 1 already decide. Sizes matter only within the same place.
    int c = CompareNumber(PlaceOf(a), PlaceOf(b));
    if (c == 0) {
        // The places are equal here, so either both pairs have a source or neither has. Source
        // values are thus never compared with target values. Each pair must have at least one
        // side, since the chosen pointer is used without a test.
        const auto* sa = a->m_Source ? a->m_Source : a->m_Target;
        const auto* sb = b->m_Source ? b->m_Source : b->m_Target;
        c = compareKeys(sa, sb);
        if (c == 0)
            c = CompareText(sa->GetName(), sb->GetName());
    }
    return order.ascending ? c < 0 : c > 0;
}

bool FileSideBySide(const CCompareItemFile* a, const CCompareItemFile* b, const CCompareSortOrder& order,
                    FileKey key) {
    // The name column skips the place, so target-only pairs are mixed among the others by name.
    if (key == FileKey::None)
        return order.ascending ? CompareNames(a, b) < 0 : CompareNames(a, b) > 0;
    return SideBySide(a, b, order,
                      [key](const CItemFile* x, const CItemFile* y) { return CompareFileSides(x, y, key); });
}

// --- Differences ---

// What a difference-mode column beyond name, graph and percent compares: a
// signed size or count, a time span, or a signed number (attributes). All
// null for a column without one.
template <class Pair> struct CDiffColumn {
    // At most one of the three pointers is set for a column. The int& of signedDiff receives the
    // direction: nonzero means the source side counts as an increase, and the returned value is
    // the size alone.
    uint64_t (Pair::*signedDiff)(int&) const = nullptr;
    COleDateTimeSpan (Pair::*span)() const = nullptr;
    int (Pair::*number)() const = nullptr;
};

CDiffColumn<CCompareItemFolder> FolderDiffColumn(int column) {
    using F = CCompareItemFolder;
    // Name, graph and percent have no entry here. The predicates and key functions that use the
    // result treat graph and percent themselves, and name needs no value beyond the name.
    switch (column) {
    case COL_CDIR_SIZE:
        return {.signedDiff = &F::GetSizeDiff};
    case COL_CDIR_DISKSIZE:
        return {.signedDiff = &F::GetDiskSizeDiff};
    case COL_CDIR_FILES:
        return {.signedDiff = &F::GetFileCountDiff};
    case COL_CDIR_ALLFILES:
        return {.signedDiff = &F::GetAllFileCountDiff};
    case COL_CDIR_FOLDERS:
        return {.signedDiff = &F::GetFolderCountDiff};
    case COL_CDIR_ALLFOLDERS:
        return {.signedDiff = &F::GetAllFolderCountDiff};
    case COL_CDIR_MODIFIED:
        return {.span = &F::GetLastWriteTimeDiff};
    case COL_CDIR_CREATED:
        return {.span = &F::GetCreationTimeDiff};
    case COL_CDIR_ACCESSED:
        return {.span = &F::GetLastAccessTimeDiff};
    }
    return {};
}

CDiffColumn<CCompareItemFile> FileDiffColumn(int column) {
    using F = CCompareItemFile;
    switch (column) {
    case COL_CFILE_SIZE:
        return {.signedDiff = &F::GetSizeDiff};
    case COL_CFILE_DISKSIZE:
        return {.signedDiff = &F::GetDiskSizeDiff};
    case COL_CFILE_MODIFIED:
        return {.span = &F::GetLastWriteTimeDiff};
    case COL_CFILE_ATTRIBUTE:
        return {.number = &F::GetAttributeDiff};
    case COL_CFILE_CREATED:
        return {.span = &F::GetCreationTimeDiff};
    case COL_CFILE_ACCESSED:
        return {.span = &F::GetLastAccessTimeDiff};
    }
    return {};
}

// The three-way comparison of such a column; false in known for a column
// without one.
template <class Pair>
int CompareDiffColumn(const Pair* a, const Pair* b, const CDiffColumn<Pair>& col, bool& known) {
    // The flag is needed because a 0 alone would look like a tie, which the callers settle by
    // name; for an unknown column they return false instead.
    known = true;
    if (col.signedDiff)
        return CompareNumber(SignedDiff(a, col.signedDiff), SignedDiff(b, col.signedDiff));
    if (col.span)
        return CompareSpan((a->*col.span)(), (b->*col.span)());
    if (col.number)
        return CompareNumber((a->*col.number)(), (b->*col.number)());
    known = false;
    return 0;
}

double FilePercentDiff(const CCompareItemFile* p, const CCompareSortOrder& order) {
    // Each file is measured against the folder on its own side, so one call can ask for the sizes
    // of two different folders. A missing side passes null, for which FilesSizeOf gives 0.
    const CItemFolder* s = p->m_Source ? p->m_Source->m_Parent : nullptr;
    const CItemFolder* t = p->m_Target ? p->m_Target->m_Parent : nullptr;
    return p->GetPercentDiff(order.percentBase, order.FilesSizeOf(s), order.FilesSizeOf(t));
}

} // namespace

uint64_t CCompareSortOrder::FilesSizeOf(const CItemFolder* folder) const {
    // The method writes its cache although it is const, so one order object must not be used by
    // several threads at once. Entries are found by folder alone: percentBase and the folder sizes
    // must not change while the object is in use.
    if (!folder)
        return 0;
    for (int i = 0; i < 2; ++i)
        if (m_CachedFolder[i] == folder)
            return m_CachedSize[i];
    const uint64_t size = FilePercentBase(folder, percentBase);
    // The two entries are overwritten in turn. If folders A and B fill both, a third folder C
    // takes the place of A and B stays, so comparing files within one pair of folders keeps
    // hitting the cache.
    m_CachedFolder[m_Next] = folder;
    m_CachedSize[m_Next] = size;
    m_Next ^= 1;
    return size;
}

bool CompareCompFolderItems(const CCompareItemFolder* a, const CCompareItemFolder* b,
                            const CCompareSortOrder& order) {
    if (order.column == COL_CDIR_NAME)
        return Ordered(CompareNames(a, b), a, b, order);
    // False for both orders of a and b makes all pairs equal to a sort, so an unknown column gives
    // no order at all, not even one by name.
    if (order.column < 0 || order.column > COL_CDIR_ACCESSED)
        return false;
    return SideBySide(a, b, order, [&order](const CItemFolder* x, const CItemFolder* y) {
        return CompareFolderSides(x, y, order.column);
    });
}

bool CompareCompFolderDiffItems(const CCompareItemFolder* a, const CCompareItemFolder* b,
                                const CCompareSortOrder& order) {
    int c = 0;
    // Graph compares the size of the change and percent its signed value. Ascending, changes of
    // -30 and +10 are listed as +10, -30 by graph but as -30, +10 by percent.
    switch (order.column) {
    case COL_CDIR_NAME:
        break;
    case COL_CDIR_GRAPH:
        c = CompareDouble(std::fabs(a->GetPercentDiff(order.percentBase)),
                          std::fabs(b->GetPercentDiff(order.percentBase)));
        break;
    case COL_CDIR_PERCENT:
        c = CompareDouble(a->GetPercentDiff(order.percentBase), b->GetPercentDiff(order.percentBase));
        break;
    default: {
        bool known = false;
        c = CompareDiffColumn(a, b, FolderDiffColumn(order.column), known);
        // Without this test the 0 of an unknown column would pass as a tie and sort the list by
        // name.
        if (!known)
            return false;
        break;
    }
    }
    return Ordered(c, a, b, order);
}

bool CompareCompFileItems(const CCompareItemFile* a, const CCompareItemFile* b,
                          const CCompareSortOrder& order) {
    // The check must come before the table is read, because the column is used as its index.
    if (order.column < 0 || order.column > COL_CFILE_ACCESSED)
        return false;
    return FileSideBySide(a, b, order, kFileKeys[order.column]);
}

bool CompareCompFileDiffItems(const CCompareItemFile* a, const CCompareItemFile* b,
                              const CCompareSortOrder& order) {
    int c = 0;
    switch (order.column) {
    case COL_CFILE_NAME:
        break;
    case COL_CFILE_GRAPH:
        // As in the folder list, graph ignores the sign. Each pair may need two folder sizes,
        // which the order object caches between calls.
        c = CompareDouble(std::fabs(FilePercentDiff(a, order)), std::fabs(FilePercentDiff(b, order)));
        break;
    case COL_CFILE_PERCENT:
        c = CompareDouble(FilePercentDiff(a, order), FilePercentDiff(b, order));
        break;
    default: {
        bool known = false;
        c = CompareDiffColumn(a, b, FileDiffColumn(order.column), known);
        if (!known)
            return false;
        break;
    }
    }
    return Ordered(c, a, b, order);
}

bool CompareCompFindItems(const CCompareItemFile* a, const CCompareItemFile* b,
                          const CCompareSortOrder& order) {
    // The find list has column ids and a key table of its own, so a column of the compare file
    // list must not be passed here.
    if (order.column < 0 || order.column > COL_CFIND_ACCESSED)
        return false;
    return FileSideBySide(a, b, order, kFindKeys[order.column]);
}

// --- Fast sorts ---

namespace {

using model::CKeyedRow;

// The name of a pair as the tree keeps it: the source's, else the target's.
template <class Pair> std::string_view NameBytesOf(const Pair* p) {
    // The view does not own the bytes it refers to, so the trees must stay alive and unchanged
    // while names are being ranked.
    const auto* side = p->GetSide();
    return side ? side->GetNameBytes() : std::string_view();
}

// The address returned identifies a sibling group and also gives access to all its pairs. A pair
// without a parent has no such list and gives null.
template <class Pair> compare::CPairList<Pair>* SiblingsOf(Pair* p);
template <> compare::CPairList<CCompareItemFile>* SiblingsOf(CCompareItemFile* p) {
    return p->m_Parent ? &p->m_Parent->m_Files : nullptr;
}
template <> compare::CPairList<CCompareItemFolder>* SiblingsOf(CCompareItemFolder* p) {
    return p->m_Parent ? &p->m_Parent->m_Folders : nullptr;
}

// The name ranks of pairs[items[k]], from the pairs' own when they are
// siblings (ranked among all their siblings the first time).
template <class Pair>
std::vector<uint32_t> PairNameRanks(Pair* const* pairs, const std::vector<uint32_t>& items) {
    compare::CPairList<Pair>* siblings = items.empty() ? nullptr : SiblingsOf(pairs[items[0]]);
    // A single pair with another parent is enough to give up the stored ranks, since a rank has
    // meaning only among the siblings it was computed with. Pairs without a parent end the same
    // way, with siblings null.
    for (uint32_t i : items)
        if (SiblingsOf(pairs[i]) != siblings) {
            siblings = nullptr;
            break;
        }
    std::vector<uint32_t> ranks(items.size());
    if (siblings) {
        // A stored rank of 0 means "not ranked yet". One such pair among the items causes the
        // whole sibling list to be ranked again, so that all stored ranks come from the same
        // ranking.
        bool ranked = true;
        for (uint32_t i : items)
            ranked = ranked && pairs[i]->m_NameRank != 0;
        // The pairs lie anywhere in memory: read and written on all cores.
        if (!ranked) {
            Pair* const* all = siblings->data();
            std::vector<std::string_view> names(siblings->size());
            model::ParallelChunks(names.size(), 4096, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    names[i] = NameBytesOf(all[i]);
            });
            const std::vector<uint32_t> allRanks = model::RankNames(names);
            // Each chunk writes to different pairs, so no lock is needed. The 1 added keeps 0 free
            // as the mark of an unranked pair: a rank of 0 is stored as 1.
            model::ParallelChunks(names.size(), 4096, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    all[i]->m_NameRank = allRanks[i] + 1;
            });
            // The pairs being sorted are these siblings: their ranks are at hand.
            if (all == pairs) {
                // When the array being sorted is the sibling list itself, an item's index is also
                // its index in allRanks, so the pairs need not be read again. This holds because
                // SortPairs rearranges the array only after the ranks have been used.
                for (size_t k = 0; k < items.size(); ++k)
                    ranks[k] = allRanks[items[k]] + 1;
                return ranks;
            }
        }
        model::ParallelChunks(items.size(), 4096, [&](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k)
                ranks[k] = pairs[items[k]]->m_NameRank;
        });
        return ranks;
    }
    // These ranks are valid only among the given items. They are therefore not stored in the pairs
    // and need no added 1.
    std::vector<std::string_view> names(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        names[k] = NameBytesOf(pairs[items[k]]);
    return model::RankNames(names);
}

// The keys of the side-by-side key columns: the place (target-only pairs
// first), then the value of the side the place compares.
void PlaceKeys(bool hasSource, uint64_t value, CKeyedRow& r) {
    // This gives the same order as SideBySide: a target-only pair of size 900 gets the keys (0,
    // 900) and sorts before (1, 10).
    r.key[0] = hasSource ? 1 : 0;
    r.key[1] = value;
}

// The keys of a signed difference: diff gives its size and sets its direction.
template <class Pair> void SignedKeys(const Pair* p, uint64_t (Pair::*diff)(int&) const, CKeyedRow& r) {
    // The counterpart of SignedDiff for keyed rows. A sign and a 64-bit magnitude do not fit in
    // one 64-bit key, so both keys are used.
    int increase = 0;
    const uint64_t magnitude = (p->*diff)(increase);
    model::SignedSortKey(magnitude, increase != 0, r.key[0], r.key[1]);
}

void SpanKeys(const COleDateTimeSpan& span, CKeyedRow& r) {
    // Matches CompareSpan: valid spans have 0 in the first key, and all invalid ones get (1, 0),
    // which puts them after the valid ones and makes them equal to each other.
    r.key[0] = span.IsValid() ? 0 : 1;
    r.key[1] = span.IsValid() ? model::DoubleSortKey(span.m_span) : 0;
}

// The value a file key column compares of one side (FileKey::Folder: none;
// the caller ranks the folders).
uint64_t FileSideValue(const CItemFile* f, FileKey key) {
    // The file must not be null; callers pass the side that the pair has. The key table of the
    // compare file list holds no Folder entry, and the find sort handles that key before it would
    // call this.
    switch (key) {
    case FileKey::Size:
        return f->m_Size;
    case FileKey::DiskSize:
        return f->m_DiskSize;
    case FileKey::LastWrite:
        return model::DateSortKey(f->GetLastWriteTime());
    case FileKey::Attributes:
        return uint64_t(GetAttributeSortKey(*f));
    case FileKey::Creation:
        return model::DateSortKey(f->GetCreationTime());
    case FileKey::LastAccess:
        return model::DateSortKey(f->GetLastAccessTime());
    case FileKey::Folder:
    case FileKey::None:
        break;
    }
    return 0;
}

uint64_t FolderSideValue(const CItemFolder* f, int column) {
    // Graph and percent use the size, as in CompareFolderSides, so that the keyed sort and the
    // predicate agree on those columns.
    switch (column) {
    case COL_CDIR_GRAPH:
    case COL_CDIR_PERCENT:
    case COL_CDIR_SIZE:
        return f->m_Size.load(std::memory_order_relaxed);
    case COL_CDIR_DISKSIZE:
        return f->m_DiskSize.load(std::memory_order_relaxed);
    case COL_CDIR_FILES:
        return f->m_Files.size();
    case COL_CDIR_ALLFILES:
        return f->m_FileCount.load(std::memory_order_relaxed);
    case COL_CDIR_FOLDERS:
        return f->m_Folders.size();
    case COL_CDIR_ALLFOLDERS:
        // Converting to 32 bits first keeps a negative count from being extended to 64 bits: -1
        // becomes 4294967295.
        return uint64_t(uint32_t(f->m_FolderCount.load(std::memory_order_relaxed)));
    case COL_CDIR_MODIFIED:
        return model::DateSortKey(f->GetLastWriteTime());
    case COL_CDIR_CREATED:
        return model::DateSortKey(f->GetCreationTime());
    case COL_CDIR_ACCESSED:
        return model::DateSortKey(f->GetLastAccessTime());
    }
    return 0;
}

// The keys of a difference column of the table.
template <class Pair> void DiffColumnKeys(const Pair* p, const CDiffColumn<Pair>& col, CKeyedRow& r) {
    // A plain number has its top bit flipped so that signed values keep their order as unsigned
    // keys: -1 becomes 0x7FFFFFFFFFFFFFFF, 0 becomes 0x8000000000000000 and 1 is one above that. A
    // column with no pointer set leaves the keys untouched, and the name ranks decide.
    if (col.signedDiff)
        SignedKeys(p, col.signedDiff, r);
    else if (col.span)
        SpanKeys((p->*col.span)(), r);
    else if (col.number)
        r.key[0] = uint64_t(int64_t((p->*col.number)())) ^ (uint64_t(1) << 63);
}

// The column of the table is looked up once a sort (col).
void FileDiffKeys(const CCompareItemFile* p, const CCompareSortOrder& order,
                  const CDiffColumn<CCompareItemFile>& col, CKeyedRow& r) {
    // The name column reaches the default case with an empty col, so it adds no key. The
    // percentages go through the order passed in, whose folder cache belongs to the calling chunk.
    switch (order.column) {
    case COL_CFILE_GRAPH:
        r.key[0] = model::DoubleSortKey(std::fabs(FilePercentDiff(p, order)));
        break;
    case COL_CFILE_PERCENT:
        r.key[0] = model::DoubleSortKey(FilePercentDiff(p, order));
        break;
    default:
        DiffColumnKeys(p, col, r);
        break;
    }
}

void FolderDiffKeys(const CCompareItemFolder* p, const CCompareSortOrder& order,
                    const CDiffColumn<CCompareItemFolder>& col, CKeyedRow& r) {
    // Graph and percent need no folder cache here, unlike for files, because the pair computes its
    // percentage from percentBase alone.
    switch (order.column) {
    case COL_CDIR_GRAPH:
        r.key[0] = model::DoubleSortKey(std::fabs(p->GetPercentDiff(order.percentBase)));
        break;
    case COL_CDIR_PERCENT:
        r.key[0] = model::DoubleSortKey(p->GetPercentDiff(order.percentBase));
        break;
    default:
        DiffColumnKeys(p, col, r);
        break;
    }
}

// Rows keyed by keysOf(pair, order, row) on all cores (each thread with its
// own copy of the order: it caches), sorted, the pairs put in their order.
template <class Pair, class KeysOf>
void SortPairs(Pair** pairs, size_t count, const CCompareSortOrder& order, KeysOf keysOf) {
    // The index of a row is 32 bits wide, so count must fit in that range.
    if (count < 2)
        return;
    std::vector<CKeyedRow> rows(count);
    model::ParallelChunks(count, 4096, [&](size_t begin, size_t end) {
        // FilesSizeOf changes its object, so sharing the caller's order between threads would be a
        // data race. Each chunk starts with a new one and writes only its own rows.
        const CCompareSortOrder own(order.column, order.ascending, order.percentBase);
        for (size_t i = begin; i < end; ++i) {
            rows[i].index = uint32_t(i);
            keysOf(pairs[i], own, rows[i]);
        }
    });
    model::SortKeyedRows(rows, !order.ascending,
                         [pairs](const std::vector<uint32_t>& items) { return PairNameRanks(pairs, items); });
    // The result is gathered in a second array because writing into pairs directly would overwrite
    // pointers still to be read. Row indexes 2, 0, 1 give the old third pair, then the first, then
    // the second.
    std::vector<Pair*> sorted(count);
    for (size_t i = 0; i < count; ++i)
        sorted[i] = pairs[rows[i].index];
    std::copy(sorted.begin(), sorted.end(), pairs);
}

} // namespace

void SortCompFileItems(CCompareItemFile** pairs, size_t count, const CCompareSortOrder& order, bool diff) {
    // An unknown column leaves the array in its present order.
    if (order.column < 0 || order.column > COL_CFILE_ACCESSED)
        return;
    if (diff) {
        // The lambda holds col by reference, which is valid because SortPairs finishes before this
        // block ends.
        const CDiffColumn<CCompareItemFile> col = FileDiffColumn(order.column);
        SortPairs(pairs, count, order,
                  [&col](const CCompareItemFile* p, const CCompareSortOrder& o, CKeyedRow& r) {
                      FileDiffKeys(p, o, col, r);
                  });
        return;
    }
    const FileKey key = kFileKeys[order.column];
    SortPairs(pairs, count, order, [key](const CCompareItemFile* p, const CCompareSortOrder&, CKeyedRow& r) {
        // For the name column no key is set, so all rows tie and the name ranks alone give the
        // order, without grouping target-only pairs.
        if (key != FileKey::None)
            PlaceKeys(p->m_Source != nullptr, FileSideValue(p->GetSide(), key), r);
    });
}

void SortCompFolderItems(CCompareItemFolder** pairs, size_t count, const CCompareSortOrder& order,
                         bool diff) {
    if (order.column < 0 || order.column > COL_CDIR_ACCESSED)
        return;
    if (diff) {
        const CDiffColumn<CCompareItemFolder> col = FolderDiffColumn(order.column);
        SortPairs(pairs, count, order,
                  [&col](const CCompareItemFolder* p, const CCompareSortOrder& o, CKeyedRow& r) {
                      FolderDiffKeys(p, o, col, r);
                  });
        return;
    }
    SortPairs(pairs, count, order, [](const CCompareItemFolder* p, const CCompareSortOrder& o, CKeyedRow& r) {
        // The name column is left without keys here too, matching the predicate, which compares
        // only names for it.
        if (o.column != COL_CDIR_NAME)
            PlaceKeys(p->m_Source != nullptr, FolderSideValue(p->GetSide(), o.column), r);
    });
}

void SortCompFindItems(std::vector<CCompareItemFile*>& rows, const CCompareSortOrder& order) {
    if (order.column < 0 || order.column > COL_CFIND_ACCESSED || rows.size() < 2)
        return;
    const FileKey key = kFindKeys[order.column];
    std::vector<CKeyedRow> keyed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const CCompareItemFile* p = rows[i];
        CKeyedRow& r = keyed[i];
        // The complement makes up for the reversal of a descending sort: rows 0 and 1 get
        // 4294967295 and 4294967294, so row 0 has the larger value and still comes first.
        r.index = uint32_t(i);
        // Ties keep their order in either direction, as a stable sort's.
        r.last = order.ascending ? uint32_t(i) : ~uint32_t(i);
        // For the folder column the parent's address is only a temporary key that identifies the
        // folder. It is replaced by a rank below, before the rows are sorted, because the order of
        // addresses says nothing about paths.
        if (key == FileKey::Folder)
            PlaceKeys(p->m_Source != nullptr, uint64_t(reinterpret_cast<uintptr_t>(p->GetSide()->m_Parent)),
                      r);
        else if (key != FileKey::None)
            PlaceKeys(p->m_Source != nullptr, FileSideValue(p->GetSide(), key), r);
    }
    if (key == FileKey::Folder) {
        // The sides' folders by their paths, each ranked once.
        model::CDenseIds ids;
        // The 1 added keeps a null parent from having the id 0. The same 1 has to be taken off to
        // get the pointer back and added again for the lookup.
        for (const CKeyedRow& r : keyed)
            ids.Add(r.key[1] + 1); // a file outside a folder: 1
        // Paths are collected in the order of the ids, so the position of an id is also the
        // position of its rank. The full path is built once per folder, however many rows share
        // it.
        std::vector<QString> paths;
        for (uint64_t id : ids.Keys())
            paths.push_back(id == 1 ? QString()
                                    : reinterpret_cast<const CItemFolder*>(uintptr_t(id - 1))->GetFullPath());
        const std::vector<uint32_t> ranks = model::RankTexts(paths);
        for (CKeyedRow& r : keyed)
            r.key[1] = ranks[ids.Find(r.key[1] + 1)];
    }
    // The pointer refers to the storage of rows, so that vector must not change until the sort has
    // finished asking for name ranks.
    CCompareItemFile* const* pairs = rows.data();
    model::SortKeyedRows(keyed, !order.ascending,
                         [pairs](const std::vector<uint32_t>& items) { return PairNameRanks(pairs, items); });
    std::vector<CCompareItemFile*> sorted(rows.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        sorted[i] = rows[keyed[i].index];
    // The caller's vector takes over the storage of sorted, so pointers and iterators obtained
    // from rows earlier no longer refer to its contents.
    rows.swap(sorted);
}
