/*
 * Computes the figures and texts of one file pair on demand and stores no result in the pair.
 * Single-side values come from the side GetSide picks; a pair with neither side gives empty text.
 * Size and time differences hand both sides' values to the helpers in namespace compare, and the
 * size texts format what the numeric methods return. The percentage path finds a base for each
 * side with FilePercentBase, then subtracts the two shares.
 */
#include "CompareItemFile.h"

#include "model/Format.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/NodePool.h"
#include "model/TreeQueries.h"
#include "model/Units.h"

#if defined(__x86_64__) || defined(__aarch64__)
// Tested on 64-bit targets only, because the sum counts 8-byte pointers: 3 * 8 + 1 + 3 + 4 = 32.
static_assert(sizeof(CCompareItemFile) == 32,
              "a file pair grew: see the layout comment in CompareItemFile.h");
#endif

namespace {

using TimeGetter = COleDateTime (CItemFile::*)() const;

bool NeedsFolderBase(int basis) {
    return basis != PERDISP_DRIVE_CAPACITY && basis != PERDISP_DRIVE_USED && basis != PERDISP_ANALYZED_SIZE;
}

double SideShare(const CItemFile* file, int basis, uint64_t base) {
    return file ? GetPercent(*file, basis, base) : 0.0;
}

} // namespace

// GetPercentDiff passes a null folder for a missing file; the 0 then goes unused, as SideShare
// answers 0.0 without it.
uint64_t FilePercentBase(const CItemFolder* folder, int basis) {
    return folder && NeedsFolderBase(basis) ? GetFilesSize(*folder) : 0;
}

// Blocks from the pool must go back through PoolFree with their size. The class is final, so the
// size delete passes is the one allocated.
void* CCompareItemFile::operator new(std::size_t bytes) {
    return model::PoolAllocate(bytes);
}
void CCompareItemFile::operator delete(void* block, std::size_t bytes) noexcept {
    model::PoolFree(block, bytes);
}

QString CCompareItemFile::GetName() const {
    const CItemFile* side = GetSide();
    return side ? side->GetName() : QString();
}
QString CCompareItemFile::GetFullPath() const {
    const CItemFile* side = GetSide();
    return side ? side->GetFullPath() : QString();
}
QString CCompareItemFile::GetLastWriteTimeText() const {
    const CItemFile* side = GetSide();
    return side ? ::GetLastWriteTimeText(*side) : QString();
}
QString CCompareItemFile::GetCreationTimeText() const {
    const CItemFile* side = GetSide();
    return side ? ::GetCreationTimeText(*side) : QString();
}
QString CCompareItemFile::GetLastAccessTimeText() const {
    const CItemFile* side = GetSide();
    return side ? ::GetLastAccessTimeText(*side) : QString();
}

// Works out both folder sums on each call; for many rows of one folder pair, use the overload that
// takes them.
double CCompareItemFile::GetPercentDiff(int basis) const {
    return GetPercentDiff(basis, FilePercentBase(m_Source ? m_Source->m_Parent : nullptr, basis),
                          FilePercentBase(m_Target ? m_Target->m_Parent : nullptr, basis));
}

// Shares of 25 and 15 give 10 percentage points; with no target file the result is 25 - 0.
double CCompareItemFile::GetPercentDiff(int basis, uint64_t sourceBase, uint64_t targetBase) const {
    return SideShare(m_Source, basis, sourceBase) - SideShare(m_Target, basis, targetBase);
}

QString CCompareItemFile::GetPercentDiffText(int basis) const {
    return compare::PercentDiffText(GetPercentDiff(basis));
}

namespace {

COleDateTimeSpan SpanOf(const CItemFile* s, const CItemFile* t, TimeGetter get) {
    if (!s || !t)
        return COleDateTimeSpan();
    return compare::TimeSpanOf((s->*get)(), (t->*get)());
}

QString SpanTextOf(const CItemFile* s, const CItemFile* t, TimeGetter get) {
    if (!s || !t)
        return QString();
    return compare::TimeDiffText((s->*get)(), (t->*get)());
}

} // namespace

COleDateTimeSpan CCompareItemFile::GetLastWriteTimeDiff() const {
    return SpanOf(m_Source, m_Target, &CItemFile::GetLastWriteTime);
}
COleDateTimeSpan CCompareItemFile::GetCreationTimeDiff() const {
    return SpanOf(m_Source, m_Target, &CItemFile::GetCreationTime);
}
COleDateTimeSpan CCompareItemFile::GetLastAccessTimeDiff() const {
    return SpanOf(m_Source, m_Target, &CItemFile::GetLastAccessTime);
}
QString CCompareItemFile::GetLastWriteTimeDiffText() const {
    return SpanTextOf(m_Source, m_Target, &CItemFile::GetLastWriteTime);
}
QString CCompareItemFile::GetCreationTimeDiffText() const {
    return SpanTextOf(m_Source, m_Target, &CItemFile::GetCreationTime);
}
QString CCompareItemFile::GetLastAccessTimeDiffText() const {
    return SpanTextOf(m_Source, m_Target, &CItemFile::GetLastAccessTime);
}

// A one-sided pair gives a positive code even when only the target exists: source 9 against target
// 1 gives 8, but a lone target of 9 gives 9, not -9.
int CCompareItemFile::GetAttributeDiff() const {
    // The code's weights are those of the attribute sort key.
    const int s = m_Source ? GetAttributeSortKey(*m_Source) : 0;
    const int t = m_Target ? GetAttributeSortKey(*m_Target) : 0;
    if (m_Source && m_Target)
        return s - t;
    return m_Source ? s : t;
}

QString CCompareItemFile::GetAttributeDiffText() const {
    // Equal codes mean equal attributes, since the weights are distinct powers of two. Both sides
    // must exist for the dereferences below.
    if (!m_Source || !m_Target || GetAttributeDiff() == 0)
        return QString();
    return ::GetAttributeDiffText(*m_Source, *m_Target);
}

// Presence is passed apart from the size, so an empty file and a missing one, both 0 here, stay
// distinguishable.
uint64_t CCompareItemFile::GetSizeDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? m_Source->m_Size : 0, m_Target != nullptr,
                                 m_Target ? m_Target->m_Size : 0, increase);
}
uint64_t CCompareItemFile::GetDiskSizeDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? m_Source->m_DiskSize : 0,
                                 m_Target != nullptr, m_Target ? m_Target->m_DiskSize : 0, increase);
}

QString CCompareItemFile::GetSizeDiffText(int unit, int separators) const {
    int increase;
    // Keep this a separate statement: C++ leaves argument order open, so nested in the call below,
    // increase could be read before it is set.
    const uint64_t d = GetSizeDiff(increase);
    return compare::SignedText(increase, FormatSize(unit, separators, d));
}
QString CCompareItemFile::GetDiskSizeDiffText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetDiskSizeDiff(increase);
    return compare::SignedText(increase, FormatSize(unit, separators, d));
}
QString CCompareItemFile::GetSizeDiffUnitText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetSizeDiff(increase);
    return compare::SignedText(increase, FormatSizeWithUnit(unit, separators, d));
}
QString CCompareItemFile::GetDiskSizeDiffUnitText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetDiskSizeDiff(increase);
    return compare::SignedText(increase, FormatSizeWithUnit(unit, separators, d));
}
