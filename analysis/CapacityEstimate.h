#pragma once
// The capacity estimate: would a chosen set of files fit on a disk of a given
// size whose file system uses a given cluster size? One row per file of the
// analysis (CItemFileCapacity: the file, its size rounded up to whole
// clusters, and whether it counts), the totals over all rows and over the
// included ones, and the settings bar's arithmetic (cluster sizes, the disk's
// capacity from its digits and unit).
//
//   CCapacityEstimate estimate(4096);
//   estimate.BeginAdd();
//   estimate.AddFolderFiles(*folder, true);
//   estimate.AddFile(*file);
//   estimate.EndAdd(sort);            // totals, rows sorted
//   estimate.AddedFiles();            // what the add named, new or listed
//
// Files are added only between BeginAdd and EndAdd. A file is listed once:
// naming it again (in this add or a later one) adds no row, and the file
// still counts as one of the add's. The duplicate test is a lookup in an
// index of the rows that lives only during an add and is made only for the
// rows listed before each walk or file (a walk meets each file once), so the
// first add of a folder looks nothing up, a later one sorts the rows' files
// once, and the rows themselves, kept by value, are all the estimate holds
// between adds (24 bytes a row).
//
// The rows point into the analysis tree, which the caller keeps alive (the
// main frame closes the window before it frees the tree; deleted files leave
// through RemoveFiles while they still exist). No window, no shared state.
#include "model/ItemFileCapacity.h"
#include "model/SortState.h"

#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class CItemFile;
class CItemFolder;

// The slider's cluster sizes: 512 to 10240 bytes in steps of 512.
inline constexpr int kClusterSizeMin = 512;
inline constexpr int kClusterSizeMax = 10240;
inline constexpr int kClusterSizeStep = 512;

// A slider position snapped to the nearest step (halves up) and kept in range:
// 767 -> 512, 768 -> 1024, 0 -> 512, 20000 -> 10240.
int SnapClusterSize(int position);

// The disk's capacity in bytes from the disk-size edit's text (its leading
// decimal digits; none is 0) and the unit (CAPACITYUNIT_KB .. _TB: shifted
// left by 10, 20, 30 or 40 bits); nullopt for another unit. A number too
// large for 64 bits in that unit saturates at the largest value, so a long
// text from a pattern or the settings file gives a huge disk, never a
// small one.
std::optional<uint64_t> DiskCapacity(QStringView digits, int unit);

// The sums over a set of rows.
struct CCapacityTotals {
    uint64_t m_Size = 0;     // the files' sizes
    uint64_t m_DiskSize = 0; // the rows' sizes on disk
    int m_Count = 0;

    void Add(const CItemFileCapacity& row);
    void Subtract(const CItemFileCapacity& row);
};

// Sorts rows by the capacity list's columns (CompareCapacityItems' order),
// fast for a million rows (model/NodeSort.h).
void SortCapacityRows(std::vector<CItemFileCapacity*>& rows, const CSortState& sort);

// The rows of an estimate as pointers, in display order, without a vector of
// them: for (const CItemFileCapacity* r : estimate.Rows()).
class CCapacityRows {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CItemFileCapacity*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CItemFileCapacity*;
        explicit iterator(CItemFileCapacity* at = nullptr) : m_At(at) {}
        CItemFileCapacity* operator*() const { return m_At; }
        iterator& operator++() {
            ++m_At;
            return *this;
        }
        bool operator==(const iterator& o) const { return m_At == o.m_At; }

    private:
        CItemFileCapacity* m_At;
    };
    CCapacityRows(CItemFileCapacity* first, size_t count) : m_First(first), m_Count(count) {}
    iterator begin() const { return iterator(m_First); }
    iterator end() const { return iterator(m_First + m_Count); }
    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    CItemFileCapacity* operator[](size_t i) const { return m_First + i; }
    // A vector of them, for the exports.
    std::vector<CItemFileCapacity*> Pointers() const;

private:
    CItemFileCapacity* m_First;
    size_t m_Count;
};

class CCapacityEstimate {
public:
    explicit CCapacityEstimate(uint32_t clusterSize = 4096);
    ~CCapacityEstimate();
    CCapacityEstimate(const CCapacityEstimate&) = delete;
    CCapacityEstimate& operator=(const CCapacityEstimate&) = delete;

    // --- The add protocol ---
    // tick, when given, runs after every row appended or file compared (the
    // window keeps itself painted from it); when it returns false the add
    // stops at once and touches no node again.
    using Tick = std::function<bool()>;

    void BeginAdd();
    // The folder's own files, and with withSubfolders those of every folder
    // below it (its subfolders in order, depth first). false when tick stopped it.
    bool AddFolderFiles(CItemFolder& folder, bool withSubfolders, const Tick& tick = {});
    bool AddFile(CItemFile& file, const Tick& tick = {});
    // The totals over the rows again, and the rows in the order of sort;
    // false when tick stopped it (the rows are then left unsorted).
    bool EndAdd(const CSortState& sort, const Tick& tick = {});
    bool IsAdding() const { return m_Adding; }
    // The files the last add named, each once, listed before or new, in the
    // rows' order.
    std::vector<CItemFile*> AddedFiles() const;
    // Whether the last add named the file of row.
    bool NamedByLastAdd(size_t row) const {
        return row < m_Rows.size() && m_Rows[row].m_AddNumber == m_AddNumber;
    }

    // --- Rows ---
    size_t Count() const { return m_Rows.size(); }
    CItemFileCapacity* Row(size_t row) const {
        return row < m_Rows.size() ? const_cast<CItemFileCapacity*>(&m_Rows[row]) : nullptr;
    }
    // In display order, for the exports.
    CCapacityRows Rows() const { return {const_cast<CItemFileCapacity*>(m_Rows.data()), m_Rows.size()}; }
    bool Contains(const CItemFile* file) const { return RowOf(file) >= 0; }
    // The row of file, -1 when it is not listed (a walk of the rows, or the
    // index during an add).
    int RowOf(const CItemFile* file) const;

    // Counted in the estimate or not; the totals follow. false when the row
    // was so already (or there is no such row).
    bool SetIncluded(size_t row, bool included);
    // Takes the rows out (indexes ascending, each once); nothing on disk or
    // in the tree changes.
    void RemoveRows(const std::vector<size_t>& rows);
    // The rows of these files leave (the files are being deleted); how many did.
    size_t RemoveFiles(const std::unordered_set<const CItemFile*>& files);
    void Clear();

    // Every row's size on disk for the new cluster size; the rows keep their
    // order. Returns the included rows' size on disk.
    uint64_t ChangeClusterSize(uint32_t clusterSize);
    uint32_t ClusterSize() const { return m_ClusterSize; }

    void Sort(const CSortState& sort);

    // The sums over the given rows that are included.
    CCapacityTotals IncludedOf(const std::vector<int>& rows) const;

    // Sums of the file sizes over every row (the base of the shares), and
    // over the included ones with their sizes on disk: the estimate.
    uint64_t TotalSize() const { return m_TotalSize; }
    const CCapacityTotals& Target() const { return m_Target; }

private:
    class CIndex;
    // The index with rows [0, end) in it, made when first asked for in an add.
    CIndex& IndexUpTo(size_t end) const;
    // listed: the rows to look file up in, null when none can hold it.
    bool Append(CItemFile& file, const CIndex* listed, const Tick& tick);
    bool Recount(const Tick& tick);

    std::vector<CItemFileCapacity> m_Rows;
    // The row of every listed file, while an add runs (as far as it needs).
    mutable std::unique_ptr<CIndex> m_Index;
    uint32_t m_AddNumber = 0;
    uint32_t m_ClusterSize;
    bool m_Adding = false;
    uint64_t m_TotalSize = 0;
    CCapacityTotals m_Target;
};
