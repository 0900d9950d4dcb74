#pragma once
// A pair of folders of a comparison: the folder in the source analysis
// (比較元, the current one) and the folder of the same name in the target
// analysis (比較先, the saved one), either of which may be missing. Every value
// the compare views show is computed on demand from the two sides;
// differences are always source minus target, a missing side counting as
// absent.
//
// Layout on LP64, 56 bytes in declaration order (a static_assert keeps it
// so; a comparison of two large analyses has hundreds of thousands):
//   m_Source 8 | m_Target 8 | m_Parent 8 | m_TreeItem 8 |
//   m_Folders 8 | m_Files 8 | m_ListState 1 | padding 3 | m_NameRank 4
// plus 8 bytes for its slot in the parent's m_Folders. The two child lists
// are exact-size pooled arrays (compare/PairList.h), filled once when the
// pair is paired or loaded. There is no vtable: the pair has no subclass.
// A file pair (CompareItemFile.h) takes 32 bytes and its slot 8.
//
// A folder pair owns its child pairs and file pairs, never the CItemFolder
// and CItemFile nodes it points to. Deleting it deletes the pairs below it
// without recursion, so no depth of tree can exhaust the stack.
#include "compare/CompareDiff.h"
#include "compare/PairList.h"

#include <QString>
#include <cstdint>

class CItemFolder;
class CCompareItemFile;
namespace model {
class CArchiveWriter;
} // namespace model

class CCompareItemFolder final {
public:
    CCompareItemFolder(CCompareItemFolder* parent, CItemFolder* source, CItemFolder* target)
        : m_Source(source), m_Target(target), m_Parent(parent) {}
    ~CCompareItemFolder();
    CCompareItemFolder(const CCompareItemFolder&) = delete;
    CCompareItemFolder& operator=(const CCompareItemFolder&) = delete;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    // The side the single-side values come from: the source, else the target.
    const CItemFolder* GetSide() const { return m_Source ? m_Source : m_Target; }
    bool HasBothSides() const { return m_Source && m_Target; }

    // --- Values of one side (empty text when neither exists) ---
    QString GetName() const;
    QString GetFullPath() const;
    QString GetLastWriteTimeText() const;
    QString GetCreationTimeText() const;
    QString GetLastAccessTimeText() const;

    // --- Differences, source minus target ---
    // In percentage points of each side's own base (PERDISP_*).
    double GetPercentDiff(int basis) const;
    // The same for the row of the folder's direct files.
    double GetFilesPercentDiff(int basis) const;
    QString GetPercentDiffText(int basis) const;
    QString GetFilesPercentDiffText(int basis) const;

    COleDateTimeSpan GetLastWriteTimeDiff() const;
    COleDateTimeSpan GetCreationTimeDiff() const;
    COleDateTimeSpan GetLastAccessTimeDiff() const;
    QString GetLastWriteTimeDiffText() const;
    QString GetCreationTimeDiffText() const;
    QString GetLastAccessTimeDiffText() const;

    // Magnitudes by the sign rule (compare/CompareDiff.h: SignRuleDiff).
    uint64_t GetSizeDiff(int& increase) const;           // m_Size, the whole subtree
    uint64_t GetDiskSizeDiff(int& increase) const;       // m_DiskSize
    uint64_t GetFileCountDiff(int& increase) const;      // direct files
    uint64_t GetFolderCountDiff(int& increase) const;    // direct subfolders
    uint64_t GetAllFileCountDiff(int& increase) const;   // m_FileCount
    uint64_t GetAllFolderCountDiff(int& increase) const; // m_FolderCount
    uint64_t GetFilesSizeDiff(int& increase) const;      // sums over the direct files
    uint64_t GetFilesDiskSizeDiff(int& increase) const;

    // Texts (unit SIZEDISP_*, separators as FigureEnd).
    QString GetSizeDiffText(int unit, int separators) const;
    QString GetDiskSizeDiffText(int unit, int separators) const;
    QString GetSizeDiffUnitText(int unit, int separators) const;
    QString GetDiskSizeDiffUnitText(int unit, int separators) const;
    QString GetFilesSizeDiffText(int unit, int separators) const;
    QString GetFilesDiskSizeDiffText(int unit, int separators) const;
    QString GetFileCountDiffText(int separators) const;
    QString GetFolderCountDiffText(int separators) const;
    QString GetAllFileCountDiffText(int separators) const;
    QString GetAllFolderCountDiffText(int separators) const;

    // --- The larger of both sides (column widths) ---
    QString GetPercentTextMax(int basis) const;
    QString GetFilesPercentTextMax(int basis) const;
    uint64_t GetFileCountMax() const;
    uint64_t GetFolderCountMax() const;
    void GetFilesSizeMax(uint64_t& size, uint64_t& diskSize) const;

    // --- Lookup ---
    // The first pair, depth first from this one in m_Folders order, whose full
    // path (GetFullPath) is path; when none has it exactly, the first whose
    // path equals it ignoring letter case. Null when none.
    CCompareItemFolder* FindFolder(const QString& path);
    // In the pair FindFolder finds, the first file pair named name (exactly,
    // else ignoring case); null when the folder or the file is missing.
    CCompareItemFile* FindFile(const QString& folderPath, const QString& name);

    // Writes this pair's folder record with everything below it (.cmp layout,
    // compare/CompareFile.h); top: the name fields are full paths. False when a
    // write failed.
    bool Save(model::CArchiveWriter& archive, bool top) const;

    CItemFolder* m_Source = nullptr; // null: only the target analysis has it
    CItemFolder* m_Target = nullptr; // null: only the source analysis has it
    CCompareItemFolder* m_Parent = nullptr;
    void* m_TreeItem = nullptr; // the compare tree view's item; view state
    compare::CPairList<CCompareItemFolder> m_Folders;
    compare::CPairList<CCompareItemFile> m_Files;
    uint8_t m_ListState = 0; // saved list selection state; view state
    // The rank of the name among the pairs of m_Parent plus one, 0 until a
    // sort needed it (compare/CompareSort.h).
    uint32_t m_NameRank = 0;
};
