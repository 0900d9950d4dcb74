#include "analysis/CapacityEstimate.h"

#include "analysis/SortComparators.h"
#include "model/ColumnIds.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/SettingsRecords.h"

#include <algorithm>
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

void SortCapacityRows(std::vector<CItemFileCapacity*>& rows, const CSortState& sort) {
    if (rows.size() < 2 || sort.column < COL_FILEX_NAME || sort.column >= COL_FILEX_COUNT)
        return;
    // The files in the order of their column (names, paths and owners ranked
    // once), then the rows after their files.
    std::vector<CItemFile*> files;
    files.reserve(rows.size());
    std::unordered_map<const CItemFile*, CItemFileCapacity*> rowOf;
    rowOf.reserve(rows.size());
    for (CItemFileCapacity* row : rows) {
        files.push_back(row->m_File);
        rowOf.emplace(row->m_File, row);
    }
    if (sort.column != COL_FILEX_DISKSIZE) {
        SortFileXItems(files, sort);
        for (size_t i = 0; i < files.size(); ++i)
            rows[i] = rowOf.at(files[i]);
        return;
    }
    // The rows' own rounded size, ties by name and folder: the tie-break
    // order first, a stable sort by size over it (both in the direction asked).
    SortFileXItems(files, CSortState{COL_FILEX_NAME, sort.ascending});
    for (size_t i = 0; i < files.size(); ++i)
        rows[i] = rowOf.at(files[i]);
    if (sort.ascending)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const CItemFileCapacity* a, const CItemFileCapacity* b) {
                             return a->m_DiskSize < b->m_DiskSize;
                         });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const CItemFileCapacity* a, const CItemFileCapacity* b) {
                             return a->m_DiskSize > b->m_DiskSize;
                         });
}

// --- The estimate ---

CCapacityEstimate::CCapacityEstimate(uint32_t clusterSize) : m_ClusterSize(clusterSize) {}

CCapacityEstimate::~CCapacityEstimate() {
    Clear();
}

void CCapacityEstimate::BeginAdd() {
    m_Adding = true;
    m_Added.clear();
    ++m_AddNumber;
}

bool CCapacityEstimate::Append(CItemFile& file, const Tick& tick) {
    const auto [it, inserted] = m_Index.try_emplace(&file, m_AddNumber);
    if (inserted) {
        m_Rows.push_back(new CItemFileCapacity(&file, m_ClusterSize));
        m_Added.push_back(&file);
    } else if (it->second != m_AddNumber) {
        // Listed before: it stays where it is, as one of this add's.
        it->second = m_AddNumber;
        m_Added.push_back(&file);
    }
    return !tick || tick();
}

bool CCapacityEstimate::AddFolderFiles(CItemFolder& folder, bool withSubfolders, const Tick& tick) {
    if (!m_Adding)
        return false;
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
    for (const CItemFileCapacity* row : m_Rows) {
        m_TotalSize += row->m_File->m_Size;
        if (row->m_Included)
            m_Target.Add(*row);
        if (tick && !tick())
            return false;
    }
    return true;
}

bool CCapacityEstimate::EndAdd(const CSortState& sort, const Tick& tick) {
    if (!m_Adding)
        return false;
    m_Adding = false;
    if (!Recount(tick))
        return false;
    Sort(sort);
    return true;
}

int CCapacityEstimate::RowOf(const CItemFile* file) const {
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i]->m_File == file)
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
    std::erase_if(m_Rows, [&](CItemFileCapacity* r) {
        if (!drop[i++])
            return false;
        m_TotalSize -= std::min(m_TotalSize, r->m_File->m_Size);
        if (r->m_Included)
            m_Target.Subtract(*r);
        m_Index.erase(r->m_File);
        delete r;
        return true;
    });
}

size_t CCapacityEstimate::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    if (files.empty() || m_Rows.empty())
        return 0;
    std::vector<size_t> rows;
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (files.count(m_Rows[i]->m_File))
            rows.push_back(i);
    RemoveRows(rows);
    return rows.size();
}

void CCapacityEstimate::Clear() {
    for (CItemFileCapacity* r : m_Rows)
        delete r;
    m_Rows.clear();
    m_Index.clear();
    m_Added.clear();
    m_TotalSize = 0;
    m_Target = {};
}

uint64_t CCapacityEstimate::ChangeClusterSize(uint32_t clusterSize) {
    m_ClusterSize = clusterSize;
    m_Target.m_DiskSize = 0;
    for (CItemFileCapacity* r : m_Rows) {
        r->m_DiskSize = CItemFileCapacity::DiskSizeFor(r->m_File->m_Size, clusterSize);
        if (r->m_Included)
            m_Target.m_DiskSize += r->m_DiskSize;
    }
    return m_Target.m_DiskSize;
}

void CCapacityEstimate::Sort(const CSortState& sort) {
    SortCapacityRows(m_Rows, sort);
}

CCapacityTotals CCapacityEstimate::IncludedOf(const std::vector<int>& rows) const {
    CCapacityTotals totals;
    for (int row : rows)
        if (const CItemFileCapacity* r = row >= 0 ? Row(size_t(row)) : nullptr; r && r->m_Included)
            totals.Add(*r);
    return totals;
}
