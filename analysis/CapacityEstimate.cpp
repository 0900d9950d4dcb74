#include "analysis/CapacityEstimate.h"

#include "analysis/AnalysisListOrder.h"
#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ParallelSort.h"
#include "model/SettingsRecords.h"

#include <algorithm>
#include <bit>
#include <limits>

// --- The settings bar's arithmetic ---

int SnapClusterSize(int position) {
    const int clamped = std::clamp(position, 0, kClusterSizeMax);
    const int snapped = (clamped + kClusterSizeStep / 2) / kClusterSizeStep * kClusterSizeStep;
    return std::clamp(snapped, kClusterSizeMin, kClusterSizeMax);
}

std::optional<uint64_t> DiskCapacity(QStringView digits, int unit) {
    if (unit < CAPACITYUNIT_KB || unit > CAPACITYUNIT_TB)
        return std::nullopt;
    const int shift = 10 * (unit + 1);
    const uint64_t most = std::numeric_limits<uint64_t>::max() >> shift;
    uint64_t number = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            break;
        const unsigned digit = unsigned(c.unicode() - u'0');
        if (number > (most - digit) / 10)
            return std::numeric_limits<uint64_t>::max();
        number = number * 10 + digit;
    }
    return number << shift;
}

// --- Totals ---

void CCapacityTotals::Add(const CItemFileCapacity& row) {
    m_Size += row.m_File->m_Size;
    m_DiskSize += row.m_DiskSize;
    ++m_Count;
}

void CCapacityTotals::Subtract(const CItemFileCapacity& row) {
    m_Size -= std::min(m_Size, row.m_File->m_Size);
    m_DiskSize -= std::min(m_DiskSize, row.m_DiskSize);
    m_Count = std::max(0, m_Count - 1);
}

// --- Sorting ---

namespace {

// The rows' files in the order of the column, the size on disk being the
// row's own (rounded to the estimate's clusters): indexes of the rows.
template <class RowAt>
std::vector<uint32_t> CapacityOrder(size_t count, RowAt rowAt, EFileOrder order, bool descending) {
    std::vector<CItemFile*> files(count);
    std::vector<uint64_t> diskSizes(count);
    for (size_t i = 0; i < count; ++i) {
        files[i] = rowAt(i).m_File;
        diskSizes[i] = rowAt(i).m_DiskSize;
    }
    return SortedOrder(files, order, descending, diskSizes.data());
}

} // namespace

void SortCapacityRows(std::vector<CItemFileCapacity*>& rows, const CSortState& sort) {
    const auto order = FileXSortOrder(sort.column);
    if (rows.size() < 2 || !order)
        return;
    const std::vector<uint32_t> sorted = CapacityOrder(
        rows.size(), [&](size_t i) -> const CItemFileCapacity& { return *rows[i]; }, *order, !sort.ascending);
    std::vector<CItemFileCapacity*> out(rows.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        out[i] = rows[sorted[i]];
    rows.swap(out);
}

std::vector<CItemFileCapacity*> CCapacityRows::Pointers() const {
    std::vector<CItemFileCapacity*> out(m_Count);
    for (size_t i = 0; i < m_Count; ++i)
        out[i] = m_First + i;
    return out;
}

// --- The index of an add ---

// The row of each listed file, made only as far as an add needs it: the
// rows before the walk or file being added (a walk of one folder or subtree
// meets each of its files once, so its own rows need no lookup), and not at
// all when the estimate was empty. Most rows stand in an array sorted by the
// files' addresses: made by one sort, and looked up from where the last
// lookup ended, since a walk meets the files of a folder about in the order
// they were allocated. The rows that come after the array was made (a few
// files added one by one) stand in a small hash table of their own, until
// they are many enough for the array to be made again.
class CCapacityEstimate::CIndex {
public:
    explicit CIndex(const std::vector<CItemFileCapacity>& rows) : m_Rows(rows) {}

    // Rows [0, end) are found from now on.
    void Cover(size_t end) {
        if (end <= m_Covered)
            return;
        if (end - m_Sorted.size() > std::max<size_t>(kHashRows, m_Sorted.size() / 2))
            SortUpTo(end);
        else
            for (; m_Covered < end; ++m_Covered)
                HashInsert(m_Covered);
    }

    int64_t Find(const CItemFile* file) const {
        const uintptr_t key = reinterpret_cast<uintptr_t>(file);
        if (m_HashCount != 0) {
            const uint64_t h = Hash(key);
            for (size_t s = h & m_Mask;; s = (s + 1) & m_Mask) {
                const uint64_t slot = m_Slots[s];
                if (slot == 0)
                    break;
                if ((slot >> 32) == (h >> 32) && m_Rows[uint32_t(slot) - 1].m_File == file)
                    return int64_t(uint32_t(slot) - 1);
            }
        }
        const size_t at = SortedPosition(key);
        if (at >= m_Sorted.size() || m_Sorted[at] != key)
            return -1;
        return int64_t(m_SortedRows.empty() ? at : m_SortedRows[at]);
    }

private:
    // Rows past the array that the hash table takes before the array is made again.
    static constexpr size_t kHashRows = 4096;

    static uint64_t Hash(uintptr_t p) { return (uint64_t(p) ^ (uint64_t(p) >> 31)) * 0x9E3779B97F4A7C15ull; }

    void SortUpTo(size_t end) {
        auto address = [this](size_t row) { return reinterpret_cast<uintptr_t>(m_Rows[row].m_File); };
        // Rows in the order of their files' addresses (an add's, unsorted
        // since) are the array as they stand: each row its own place.
        size_t row = 1;
        while (row < end && address(row - 1) < address(row))
            ++row;
        m_Sorted.resize(end);
        if (row >= end) {
            for (size_t i = 0; i < end; ++i)
                m_Sorted[i] = address(i);
            m_SortedRows.clear();
        } else {
            std::vector<std::pair<uintptr_t, uint32_t>> entries(end);
            model::ParallelChunks(end, 4096, [&](size_t begin, size_t stop) {
                for (size_t i = begin; i < stop; ++i)
                    entries[i] = {address(i), uint32_t(i)};
            });
            model::ParallelSort(entries.begin(), entries.end(), std::less<>());
            m_SortedRows.resize(end);
            for (size_t i = 0; i < end; ++i) {
                m_Sorted[i] = entries[i].first;
                m_SortedRows[i] = entries[i].second;
            }
        }
        m_Finger = 0;
        m_Slots.clear();
        m_HashCount = 0;
        m_Covered = end;
    }

    void HashInsert(size_t row) {
        if ((m_HashCount + 1) * 2 > m_Slots.size()) {
            m_Slots.assign(std::max<size_t>(64, m_Slots.size() * 2), 0);
            m_Mask = m_Slots.size() - 1;
            for (size_t r = m_Sorted.size(); r < row; ++r)
                HashPlace(r);
        }
        HashPlace(row);
        m_HashCount = row + 1 - m_Sorted.size();
    }
    void HashPlace(size_t row) {
        const uint64_t h = Hash(reinterpret_cast<uintptr_t>(m_Rows[row].m_File));
        size_t s = h & m_Mask;
        while (m_Slots[s] != 0)
            s = (s + 1) & m_Mask;
        m_Slots[s] = (h >> 32 << 32) | uint64_t(row + 1);
    }

    // The first place of the array whose key is not below key, searched
    // outwards from the last one found in steps that double.
    size_t SortedPosition(uintptr_t key) const {
        const size_t n = m_Sorted.size();
        if (n == 0)
            return 0;
        const uintptr_t* a = m_Sorted.data();
        const size_t f = std::min(m_Finger, n - 1);
        size_t lo, hi; // the place lies in [lo, hi]
        if (a[f] < key) {
            size_t step = 1;
            while (f + step < n && a[f + step] < key)
                step *= 2;
            lo = f + step / 2 + 1;
            hi = std::min(n, f + step);
        } else {
            size_t step = 1;
            while (step <= f && a[f - step] >= key)
                step *= 2;
            lo = step <= f ? f - step + 1 : 0;
            hi = f - step / 2;
        }
        const size_t at = size_t(std::lower_bound(a + lo, a + hi, key) - a);
        m_Finger = at;
        return at;
    }

    const std::vector<CItemFileCapacity>& m_Rows;
    std::vector<uintptr_t> m_Sorted;    // the files of rows [0, m_Sorted.size()), ascending
    std::vector<uint32_t> m_SortedRows; // their rows; empty: each its own
    mutable size_t m_Finger = 0;        // where the last lookup ended
    std::vector<uint64_t> m_Slots;      // rows after the array: row + 1 and 32 bits of hash; 0 free
    size_t m_Mask = 0;
    size_t m_HashCount = 0;
    size_t m_Covered = 0; // rows [0, m_Covered) are found
};

// --- The estimate ---

CCapacityEstimate::CCapacityEstimate(uint32_t clusterSize) : m_ClusterSize(clusterSize) {}

CCapacityEstimate::~CCapacityEstimate() {
    Clear();
}

void CCapacityEstimate::BeginAdd() {
    m_Adding = true;
    ++m_AddNumber;
    m_Index.reset();
}

CCapacityEstimate::CIndex& CCapacityEstimate::IndexUpTo(size_t end) const {
    if (!m_Index)
        m_Index = std::make_unique<CIndex>(m_Rows);
    m_Index->Cover(end);
    return *m_Index;
}

bool CCapacityEstimate::Append(CItemFile& file, const CIndex* listed, const Tick& tick) {
    const int64_t row = listed ? listed->Find(&file) : -1;
    if (row < 0) {
        CItemFileCapacity& added = m_Rows.emplace_back(&file, m_ClusterSize);
        added.m_AddNumber = m_AddNumber;
    } else {
        // Listed before: it stays where it is, as one of this add's.
        m_Rows[size_t(row)].m_AddNumber = m_AddNumber;
    }
    return !tick || tick();
}

std::vector<CItemFile*> CCapacityEstimate::AddedFiles() const {
    std::vector<CItemFile*> files;
    for (const CItemFileCapacity& r : m_Rows)
        if (r.m_AddNumber == m_AddNumber)
            files.push_back(r.m_File);
    return files;
}

bool CCapacityEstimate::AddFolderFiles(CItemFolder& folder, bool withSubfolders, const Tick& tick) {
    if (!m_Adding)
        return false;
    // The first add gets room for every file at once, so that its rows
    // never grow by doubling (which leaves up to twice the memory they need);
    // a later one, which may find few new files, grows as it finds them, and
    // EndAdd gives back what is left over.
    if (m_Rows.empty()) {
        const size_t more =
            withSubfolders ? folder.m_FileCount.load(std::memory_order_relaxed) : folder.m_Files.size();
        m_Rows.reserve(more);
    }
    // The walk meets each of its files once: only the rows listed before it
    // are looked up, and none when there are none.
    const CIndex* listed = m_Rows.empty() ? nullptr : &IndexUpTo(m_Rows.size());
    // Depth first with a stack of our own: a deep tree must not exhaust ours.
    std::vector<CItemFolder*> pending{&folder};
    while (!pending.empty()) {
        CItemFolder* f = pending.back();
        pending.pop_back();
        for (CItemFile* file : f->m_Files)
            if (!Append(*file, listed, tick))
                return false;
        if (withSubfolders)
            pending.insert(pending.end(), f->m_Folders.rbegin(), f->m_Folders.rend());
    }
    return true;
}

bool CCapacityEstimate::AddFile(CItemFile& file, const Tick& tick) {
    if (!m_Adding)
        return false;
    return Append(file, m_Rows.empty() ? nullptr : &IndexUpTo(m_Rows.size()), tick);
}

bool CCapacityEstimate::Recount(const Tick& tick) {
    m_TotalSize = 0;
    m_Target = {};
    for (const CItemFileCapacity& row : m_Rows) {
        m_TotalSize += row.m_File->m_Size;
        if (row.m_Included)
            m_Target.Add(row);
        if (tick && !tick())
            return false;
    }
    return true;
}

bool CCapacityEstimate::EndAdd(const CSortState& sort, const Tick& tick) {
    if (!m_Adding)
        return false;
    m_Adding = false;
    m_Index.reset();
    // A small add to a big estimate leaves room over: given back.
    if (m_Rows.capacity() > m_Rows.size() + m_Rows.size() / 8 + 1024)
        m_Rows.shrink_to_fit();
    if (!Recount(tick))
        return false;
    Sort(sort);
    return true;
}

int CCapacityEstimate::RowOf(const CItemFile* file) const {
    if (m_Adding)
        return int(IndexUpTo(m_Rows.size()).Find(file));
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].m_File == file)
            return int(i);
    return -1;
}

bool CCapacityEstimate::SetIncluded(size_t row, bool included) {
    CItemFileCapacity* r = Row(row);
    if (!r || (r->m_Included != 0) == included)
        return false;
    r->m_Included = included ? 1 : 0;
    if (included)
        m_Target.Add(*r);
    else
        m_Target.Subtract(*r);
    return true;
}

void CCapacityEstimate::RemoveRows(const std::vector<size_t>& rows) {
    if (rows.empty())
        return;
    std::vector<bool> drop(m_Rows.size(), false);
    for (size_t row : rows)
        if (row < m_Rows.size())
            drop[row] = true;
    size_t i = 0;
    std::erase_if(m_Rows, [&](const CItemFileCapacity& r) {
        if (!drop[i++])
            return false;
        m_TotalSize -= std::min(m_TotalSize, r.m_File->m_Size);
        if (r.m_Included)
            m_Target.Subtract(r);
        return true;
    });
    m_Index.reset(); // made again when an add needs it
}

size_t CCapacityEstimate::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    if (files.empty() || m_Rows.empty())
        return 0;
    std::vector<size_t> rows;
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (files.count(m_Rows[i].m_File))
            rows.push_back(i);
    RemoveRows(rows);
    return rows.size();
}

void CCapacityEstimate::Clear() {
    m_Rows.clear();
    m_Rows.shrink_to_fit();
    m_Index.reset(); // made again when an add needs it
    m_TotalSize = 0;
    m_Target = {};
}

uint64_t CCapacityEstimate::ChangeClusterSize(uint32_t clusterSize) {
    m_ClusterSize = clusterSize;
    m_Target.m_DiskSize = 0;
    for (CItemFileCapacity& r : m_Rows) {
        r.m_DiskSize = CItemFileCapacity::DiskSizeFor(r.m_File->m_Size, clusterSize);
        if (r.m_Included)
            m_Target.m_DiskSize += r.m_DiskSize;
    }
    return m_Target.m_DiskSize;
}

void CCapacityEstimate::Sort(const CSortState& sort) {
    const auto order = FileXSortOrder(sort.column);
    if (m_Rows.size() < 2 || !order)
        return;
    const std::vector<uint32_t> sorted = CapacityOrder(
        m_Rows.size(), [&](size_t i) -> const CItemFileCapacity& { return m_Rows[i]; }, *order,
        !sort.ascending);
    std::vector<CItemFileCapacity> out(m_Rows.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        out[i] = m_Rows[sorted[i]];
    m_Rows.swap(out);
    m_Index.reset(); // made again when an add needs it
}

CCapacityTotals CCapacityEstimate::IncludedOf(const std::vector<int>& rows) const {
    CCapacityTotals totals;
    for (int row : rows)
        if (const CItemFileCapacity* r = row >= 0 ? Row(size_t(row)) : nullptr; r && r->m_Included)
            totals.Add(*r);
    return totals;
}
