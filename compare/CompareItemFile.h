#pragma once
// A pair of files of a comparison: the file in the source analysis and the
// file of the same name in the target analysis, either of which may be
// missing, held by the folder pair whose sides hold them.
//
// Layout on LP64, 32 bytes (a static_assert keeps it so): m_Parent 8 |
// m_Source 8 | m_Target 8 | m_ListState 1 | padding 3 | m_NameRank 4; no vtable.
#include "compare/CompareDiff.h"

#include <QString>
#include <cstdint>

class CItemFile;
class CItemFolder;
class CCompareItemFolder;
namespace model {
class CArchiveWriter;
} // namespace model

class CCompareItemFile final {
public:
    CCompareItemFile(CCompareItemFolder* parent, CItemFile* source, CItemFile* target)
        : m_Parent(parent), m_Source(source), m_Target(target) {}
    ~CCompareItemFile() = default;
    CCompareItemFile(const CCompareItemFile&) = delete;
    CCompareItemFile& operator=(const CCompareItemFile&) = delete;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    const CItemFile* GetSide() const { return m_Source ? m_Source : m_Target; }
    bool HasBothSides() const { return m_Source && m_Target; }

    // --- Values of one side (the source, else the target) ---
    QString GetName() const;
    QString GetFullPath() const;
    QString GetLastWriteTimeText() const;
    QString GetCreationTimeText() const;
    QString GetLastAccessTimeText() const;

    // --- Differences, source minus target ---
    // Each side's share of its own base; for PERDISP_FOLDER_SIZE (and any
    // basis that is not a drive or the analysed folder) the base is the sum of
    // the sizes of the files directly in that side's folder.
    double GetPercentDiff(int basis) const;
    // The same with those two sums given (a list computes them once for all
    // its rows, which share one folder pair).
    double GetPercentDiff(int basis, uint64_t sourceBase, uint64_t targetBase) const;
    QString GetPercentDiffText(int basis) const;

    COleDateTimeSpan GetLastWriteTimeDiff() const;
    COleDateTimeSpan GetCreationTimeDiff() const;
    COleDateTimeSpan GetLastAccessTimeDiff() const;
    QString GetLastWriteTimeDiffText() const;
    QString GetCreationTimeDiffText() const;
    QString GetLastAccessTimeDiffText() const;

    // Attribute codes (archive 1, compressed 2, hidden 4, read-only 8, system
    // 16): source minus target; with one side, that side's code.
    int GetAttributeDiff() const;
    // The changes ("+R-A+C"); empty unless both sides exist and differ.
    QString GetAttributeDiffText() const;

    uint64_t GetSizeDiff(int& increase) const;
    uint64_t GetDiskSizeDiff(int& increase) const;
    QString GetSizeDiffText(int unit, int separators) const;
    QString GetDiskSizeDiffText(int unit, int separators) const;
    QString GetSizeDiffUnitText(int unit, int separators) const;
    QString GetDiskSizeDiffUnitText(int unit, int separators) const;

    // Writes the file pair's record (.cmp layout).
    void Save(model::CArchiveWriter& archive) const;

    CCompareItemFolder* m_Parent = nullptr;
    CItemFile* m_Source = nullptr; // null: only the target analysis has it
    CItemFile* m_Target = nullptr; // null: only the source analysis has it
    uint8_t m_ListState = 0;       // saved list selection state; view state
    // The rank of the name among the pairs of m_Parent plus one, 0 until a
    // sort needed it: a comparison never changes, so it is made once
    // (compare/CompareSort.h).
    uint32_t m_NameRank = 0;
};

// The percentage base of a file side for basis: the sum of the sizes of the
// files directly in its folder where the basis needs it, else 0 (unused).
uint64_t FilePercentBase(const CItemFolder* folder, int basis);
