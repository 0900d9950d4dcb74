#include "CompareSort.h"

#include "CompareItemFile.h"
#include "CompareItemFolder.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"

#include <cmath>

namespace {

using model::CompareDate;
using model::CompareNumber;
using model::CompareText;

// Signed differences of unsigned 64-bit values need 65 bits.
using Diff = __int128;

// Doubles in a total order: NaN (which no base should give) after all numbers.
int CompareDouble(double a, double b) {
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb)
        return int(na) - int(nb);
    return CompareNumber(a, b);
}

// Valid spans by value, then the others (all alike).
int CompareSpan(const COleDateTimeSpan& a, const COleDateTimeSpan& b) {
    if (a.IsValid() != b.IsValid())
        return a.IsValid() ? -1 : 1;
    return a.IsValid() ? CompareDouble(a.m_span, b.m_span) : 0;
}

template <class Pair> int CompareNames(const Pair* a, const Pair* b) {
    return CompareText(a->GetName(), b->GetName());
}

// A three-way comparison as the predicate of a direction; 0 falls to the name.
template <class Pair> bool Ordered(int c, const Pair* a, const Pair* b, const CCompareSortOrder& order) {
    if (c == 0)
        c = CompareNames(a, b);
    return order.ascending ? c < 0 : c > 0;
}

template <class Pair> Diff SignedDiff(const Pair* p, uint64_t (Pair::*diff)(int&) const) {
    int increase;
    const uint64_t magnitude = (p->*diff)(increase);
    return increase ? Diff(magnitude) : -Diff(magnitude);
}

// --- Side by side ---

// The fixed place of a pair among the others for the key columns: target-only
// pairs first, then the pairs with a source side.
template <class Pair> int PlaceOf(const Pair* p) {
    return p->m_Source ? 1 : 0;
}

int CompareFolderSides(const CItemFolder* a, const CItemFolder* b, int column) {
    switch (column) {
    case 1:
    case 2:
    case 3:
        return CompareNumber(a->m_Size.load(std::memory_order_relaxed),
                             b->m_Size.load(std::memory_order_relaxed));
    case 4:
        return CompareNumber(a->m_DiskSize.load(std::memory_order_relaxed),
                             b->m_DiskSize.load(std::memory_order_relaxed));
    case 5:
        return CompareNumber(a->m_Files.size(), b->m_Files.size());
    case 6:
        return CompareNumber(a->m_FileCount.load(std::memory_order_relaxed),
                             b->m_FileCount.load(std::memory_order_relaxed));
    case 7:
        return CompareNumber(a->m_Folders.size(), b->m_Folders.size());
    case 8:
        return CompareNumber(a->m_FolderCount.load(std::memory_order_relaxed),
                             b->m_FolderCount.load(std::memory_order_relaxed));
    case 9:
        return CompareDate(a->GetLastWriteTime(), b->GetLastWriteTime());
    case 10:
        return CompareDate(a->GetCreationTime(), b->GetCreationTime());
    case 11:
        return CompareDate(a->GetLastAccessTime(), b->GetLastAccessTime());
    }
    return 0;
}

// The file columns of the two side-by-side lists, by their keys.
enum class FileKey { None, Size, DiskSize, Folder, LastWrite, Attributes, Creation, LastAccess };

int CompareFileSides(const CItemFile* a, const CItemFile* b, FileKey key) {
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

// Side by side, for a key column: the place, then the key of the sides that
// place compares, then those sides' names.
template <class Pair, class CompareKeys>
bool SideBySide(const Pair* a, const Pair* b, const CCompareSortOrder& order, CompareKeys compareKeys) {
    int c = CompareNumber(PlaceOf(a), PlaceOf(b));
    if (c == 0) {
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
    if (key == FileKey::None)
        return order.ascending ? CompareNames(a, b) < 0 : CompareNames(a, b) > 0;
    return SideBySide(a, b, order,
                      [key](const CItemFile* x, const CItemFile* y) { return CompareFileSides(x, y, key); });
}

// --- Differences ---

double FilePercentDiff(const CCompareItemFile* p, const CCompareSortOrder& order) {
    const CItemFolder* s = p->m_Source ? p->m_Source->m_Parent : nullptr;
    const CItemFolder* t = p->m_Target ? p->m_Target->m_Parent : nullptr;
    return p->GetPercentDiff(order.percentBase, order.FilesSizeOf(s), order.FilesSizeOf(t));
}

} // namespace

uint64_t CCompareSortOrder::FilesSizeOf(const CItemFolder* folder) const {
    if (!folder)
        return 0;
    for (int i = 0; i < 2; ++i)
        if (m_CachedFolder[i] == folder)
            return m_CachedSize[i];
    const uint64_t size = FilePercentBase(folder, percentBase);
    m_CachedFolder[m_Next] = folder;
    m_CachedSize[m_Next] = size;
    m_Next ^= 1;
    return size;
}

bool CompareCompFolderItems(const CCompareItemFolder* a, const CCompareItemFolder* b,
                            const CCompareSortOrder& order) {
    if (order.column == COL_CDIR_NAME)
        return Ordered(CompareNames(a, b), a, b, order);
    if (order.column < 0 || order.column > COL_CDIR_ACCESSED)
        return false;
    return SideBySide(a, b, order, [&order](const CItemFolder* x, const CItemFolder* y) {
        return CompareFolderSides(x, y, order.column);
    });
}

bool CompareCompFolderDiffItems(const CCompareItemFolder* a, const CCompareItemFolder* b,
                                const CCompareSortOrder& order) {
    int c = 0;
    switch (order.column) {
    case 0:
        break;
    case 1:
        c = CompareDouble(std::fabs(a->GetPercentDiff(order.percentBase)),
                          std::fabs(b->GetPercentDiff(order.percentBase)));
        break;
    case 2:
        c = CompareDouble(a->GetPercentDiff(order.percentBase), b->GetPercentDiff(order.percentBase));
        break;
    case 3:
        c = CompareNumber(SignedDiff(a, &CCompareItemFolder::GetSizeDiff),
                          SignedDiff(b, &CCompareItemFolder::GetSizeDiff));
        break;
    case 4:
        c = CompareNumber(SignedDiff(a, &CCompareItemFolder::GetDiskSizeDiff),
                          SignedDiff(b, &CCompareItemFolder::GetDiskSizeDiff));
        break;
    case 5:
        c = CompareNumber(SignedDiff(a, &CCompareItemFolder::GetFileCountDiff),
                          SignedDiff(b, &CCompareItemFolder::GetFileCountDiff));
        break;
    case 6:
        c = CompareNumber(SignedDiff(a, &CCompareItemFolder::GetAllFileCountDiff),
                          SignedDiff(b, &CCompareItemFolder::GetAllFileCountDiff));
        break;
    case 7:
        c = CompareNumber(SignedDiff(a, &CCompareItemFolder::GetFolderCountDiff),
                          SignedDiff(b, &CCompareItemFolder::GetFolderCountDiff));
        break;
    case 8:
        c = CompareNumber(SignedDiff(a, &CCompareItemFolder::GetAllFolderCountDiff),
                          SignedDiff(b, &CCompareItemFolder::GetAllFolderCountDiff));
        break;
    case 9:
        c = CompareSpan(a->GetLastWriteTimeDiff(), b->GetLastWriteTimeDiff());
        break;
    case 10:
        c = CompareSpan(a->GetCreationTimeDiff(), b->GetCreationTimeDiff());
        break;
    case 11:
        c = CompareSpan(a->GetLastAccessTimeDiff(), b->GetLastAccessTimeDiff());
        break;
    default:
        return false;
    }
    return Ordered(c, a, b, order);
}

bool CompareCompFileItems(const CCompareItemFile* a, const CCompareItemFile* b,
                          const CCompareSortOrder& order) {
    static constexpr FileKey kKeys[] = {FileKey::None,       FileKey::Size,     FileKey::Size,
                                        FileKey::Size,       FileKey::DiskSize, FileKey::LastWrite,
                                        FileKey::Attributes, FileKey::Creation, FileKey::LastAccess};
    if (order.column < 0 || order.column > COL_CFILE_ACCESSED)
        return false;
    return FileSideBySide(a, b, order, kKeys[order.column]);
}

bool CompareCompFileDiffItems(const CCompareItemFile* a, const CCompareItemFile* b,
                              const CCompareSortOrder& order) {
    int c = 0;
    switch (order.column) {
    case 0:
        break;
    case 1:
        c = CompareDouble(std::fabs(FilePercentDiff(a, order)), std::fabs(FilePercentDiff(b, order)));
        break;
    case 2:
        c = CompareDouble(FilePercentDiff(a, order), FilePercentDiff(b, order));
        break;
    case 3:
        c = CompareNumber(SignedDiff(a, &CCompareItemFile::GetSizeDiff),
                          SignedDiff(b, &CCompareItemFile::GetSizeDiff));
        break;
    case 4:
        c = CompareNumber(SignedDiff(a, &CCompareItemFile::GetDiskSizeDiff),
                          SignedDiff(b, &CCompareItemFile::GetDiskSizeDiff));
        break;
    case 5:
        c = CompareSpan(a->GetLastWriteTimeDiff(), b->GetLastWriteTimeDiff());
        break;
    case 6:
        c = CompareNumber(a->GetAttributeDiff(), b->GetAttributeDiff());
        break;
    case 7:
        c = CompareSpan(a->GetCreationTimeDiff(), b->GetCreationTimeDiff());
        break;
    case 8:
        c = CompareSpan(a->GetLastAccessTimeDiff(), b->GetLastAccessTimeDiff());
        break;
    default:
        return false;
    }
    return Ordered(c, a, b, order);
}

bool CompareCompFindItems(const CCompareItemFile* a, const CCompareItemFile* b,
                          const CCompareSortOrder& order) {
    static constexpr FileKey kKeys[] = {FileKey::None,     FileKey::Size,      FileKey::DiskSize,
                                        FileKey::Folder,   FileKey::LastWrite, FileKey::Attributes,
                                        FileKey::Creation, FileKey::LastAccess};
    if (order.column < 0 || order.column > COL_CFIND_ACCESSED)
        return false;
    return FileSideBySide(a, b, order, kKeys[order.column]);
}
