#include "analysis/CapacityEstimate.h"

#include "analysis/AnalysisListOrder.h"
#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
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

// The row of each listed file, by open addressing: a slot holds the row
// (plus one; 0 is free) and 32 bits of the file's hash, so that a probe
// compares the hash before it reads the row. Half empty at most.
class CCapacityEstimate::CIndex {
public:
    explicit CIndex(const std::vector<CItemFileCapacity>& rows) : m_Rows(rows) {
        Resize(std::max<size_t>(64, std::bit_ceil(rows.size() * 2 + 2)));
    }

    int64_t Find(const CItemFile* file) const {
        const uint64_t h = Hash(file);
        for (size_t s = h & m_Mask;; s = (s + 1) & m_Mask) {
            const uint64_t slot = m_Slots[s];
            if (slot == 0)
                return -1;
            if ((slot >> 32) == (h >> 32) && m_Rows[uint32_t(slot) - 1].m_File == file)
                return int64_t(uint32_t(slot) - 1);
        }
    }
    // Room for rows rows without growing again.
    void Reserve(size_t rows) {
        if ((rows + 1) * 2 > m_Slots.size())
            Resize(std::bit_ceil((rows + 1) * 2));
    }
    // The rows' last one was appended.
    void AddLast() {
        if ((m_Rows.size() + 1) * 2 > m_Slots.size())
            Resize(m_Slots.size() * 2);
        else
            Insert(m_Rows.size() - 1);
    }

private:
    static uint64_t Hash(const CItemFile* file) {
        const uint64_t p = uint64_t(reinterpret_cast<uintptr_t>(file));
        return (p ^ (p >> 31)) * 0x9E3779B97F4A7C15ull;
    }
    void Insert(size_t row) {
        const uint64_t h = Hash(m_Rows[row].m_File);
        size_t s = h & m_Mask;
        while (m_Slots[s] != 0)
            s = (s + 1) & m_Mask;
        m_Slots[s] = (h >> 32 << 32) | uint64_t(row + 1);
    }
    void Resize(size_t count) {
        m_Slots.assign(count, 0);
        m_Mask = count - 1;
        for (size_t row = 0; row < m_Rows.size(); ++row)
            Insert(row);
    }

    const std::vector<CItemFileCapacity>& m_Rows;
    std::vector<uint64_t> m_Slots;
    size_t m_Mask = 0;
};

// --- The estimate ---

CCapacityEstimate::CCapacityEstimate(uint32_t clusterSize) : m_ClusterSize(clusterSize) {}

CCapacityEstimate::~CCapacityEstimate() {
    Clear();
}

void CCapacityEstimate::BeginAdd() {
    m_Adding = true;
    ++m_AddNumber;
    m_Index = std::make_unique<CIndex>(m_Rows);
}

bool CCapacityEstimate::Append(CItemFile& file, const Tick& tick) {
    const int64_t row = m_Index->Find(&file);
    if (row < 0) {
        CItemFileCapacity& added = m_Rows.emplace_back(&file, m_ClusterSize);
        added.m_AddNumber = m_AddNumber;
        m_Index->AddLast();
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
    // The first add gets room for every file at once, so that its rows and
    // its index never grow by doubling (which leaves up to twice the memory
    // they need); a later one, which may find few new files, grows as it
    // finds them, and EndAdd gives back what is left over.
    if (m_Rows.empty()) {
        const size_t more =
            withSubfolders ? folder.m_FileCount.load(std::memory_order_relaxed) : folder.m_Files.size();
        m_Rows.reserve(more);
        m_Index->Reserve(more);
    }
    // Depth first with a stack of our own: a deep tree must not exhaust ours.
    std::vector<CItemFolder*> pending{&folder};
    while (!pending.empty()) {
        CItemFolder* f = pending.back();
        pending.pop_back();
        for (CItemFile* file : f->m_Files)
            if (!Append(*file, tick))
                return false;
        if (withSubfolders)
            pending.insert(pending.end(), f->m_Folders.rbegin(), f->m_Folders.rend());
    }
    return true;
}

bool CCapacityEstimate::AddFile(CItemFile& file, const Tick& tick) {
    return m_Adding && Append(file, tick);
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
    if (m_Index)
        return int(m_Index->Find(file));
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
    if (m_Index)
        m_Index = std::make_unique<CIndex>(m_Rows);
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
    if (m_Index)
        m_Index = std::make_unique<CIndex>(m_Rows);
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
    if (m_Index)
        m_Index = std::make_unique<CIndex>(m_Rows);
}

CCapacityTotals CCapacityEstimate::IncludedOf(const std::vector<int>& rows) const {
    CCapacityTotals totals;
    for (int row : rows)
        if (const CItemFileCapacity* r = row >= 0 ? Row(size_t(row)) : nullptr; r && r->m_Included)
            totals.Add(*r);
    return totals;
}
