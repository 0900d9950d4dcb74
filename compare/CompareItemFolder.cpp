/*
 * Computes the values of a folder pair from its two sides on demand, and also frees and searches
 * the tree of pairs below it. Each difference or maximum reads the source and target folders
 * afresh, with 0 standing in for a missing side's number; the size and count texts then format the
 * magnitude and sign that the numeric methods return. Lookups walk the pairs from this one down,
 * first for an exact match and then ignoring case. Both the walk and the destructor use an
 * explicit stack, so a deep tree does not use up the call stack.
 */
#include "CompareItemFolder.h"

#include "CompareItemFile.h"
#include "model/Format.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/NodePool.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__aarch64__)
// Six 8-byte members (four pointers and two child lists) take 48 bytes, and the state byte, its
// padding and the rank take 8 more, which makes 56.
static_assert(sizeof(CCompareItemFolder) == 56,
              "a folder pair grew: see the layout comment in CompareItemFolder.h");
#endif

namespace {

// The relaxed load reads this one total atomically but sets no order with other fields, so a size
// and a disk size read one after the other are not a joint snapshot.
uint64_t SizeOf(const CItemFolder* f) {
    return f->m_Size.load(std::memory_order_relaxed);
}
uint64_t DiskSizeOf(const CItemFolder* f) {
    return f->m_DiskSize.load(std::memory_order_relaxed);
}

// Anything not above zero, NaN included, takes the fixed text and does not reach FormatShare.
QString PercentMaxText(double value) {
    return value > 0 ? FormatShare(value) + QLatin1String(" %") : QStringLiteral("0.00 %");
}

// Any non-zero separators value turns digit grouping on.
QString CountText(int separators, uint64_t n) {
    return separators ? FormatNumberU64(n) : FormatNumberU64NoSep(n);
}

using TimeGetter = COleDateTime (CItemFolder::*)() const;

// One body serves all three timestamps through the member pointer. With a side missing, neither
// time is read and the span is a default-constructed one.
COleDateTimeSpan SpanOf(const CItemFolder* s, const CItemFolder* t, TimeGetter get) {
    if (!s || !t)
        return COleDateTimeSpan();
    return compare::TimeSpanOf((s->*get)(), (t->*get)());
}

QString SpanTextOf(const CItemFolder* s, const CItemFolder* t, TimeGetter get) {
    if (!s || !t)
        return QString();
    return compare::TimeDiffText((s->*get)(), (t->*get)());
}

// Depth first from top, parent before children, children in m_Folders order.
template <class Match> CCompareItemFolder* FindPair(CCompareItemFolder* top, Match matches) {
    // Starts with top itself, so a search can return the pair it was called on.
    std::vector<CCompareItemFolder*> pending{top};
    while (!pending.empty()) {
        CCompareItemFolder* pair = pending.back();
        pending.pop_back();
        if (matches(*pair))
            return pair;
        // Pushed last to first because the stack pops from the back: children A, B, C go in as C,
        // B, A, so A and everything below it are visited before B. The test i-- > 0 also ends
        // correctly for an empty list, where the unsigned i starts at 0.
        for (size_t i = pair->m_Folders.size(); i-- > 0;)
            pending.push_back(pair->m_Folders[i]);
    }
    return nullptr;
}

} // namespace

// The parent's m_Folders is not touched, so a pair still listed there should be freed through its
// parent; otherwise the parent would delete it again.
CCompareItemFolder::~CCompareItemFolder() {
    for (CCompareItemFile* file : m_Files)
        delete file;
    // Every pair deleted by the loop below leaves here, its children having been taken out
    // already.
    if (m_Folders.empty())
        return;
    // Each pair's children are taken out before it is deleted, so that the
    // nested destructors never recurse.
    std::vector<CCompareItemFolder*> pending;
    m_Folders.MoveTo(pending);
    while (!pending.empty()) {
        CCompareItemFolder* pair = pending.back();
        pending.pop_back();
        // This must come before the delete. In a chain A > B > C, deleting A puts B on the stack;
        // B then hands over C and is deleted with an empty list, so its destructor frees only its
        // file pairs. Siblings still waiting in pending have to survive the call.
        pair->m_Folders.MoveTo(pending);
        delete pair;
    }
}

// As for file pairs, the size given to PoolFree matches the allocation because the class is final.
void* CCompareItemFolder::operator new(std::size_t bytes) {
    return model::PoolAllocate(bytes);
}
void CCompareItemFolder::operator delete(void* block, std::size_t bytes) noexcept {
    model::PoolFree(block, bytes);
}

// Pairing ignores case, so the two names may differ in spelling; the source's spelling is the one
// shown.
QString CCompareItemFolder::GetName() const {
    const CItemFolder* side = GetSide();
    return side ? side->GetName() : QString();
}

QString CCompareItemFolder::GetFullPath() const {
    const CItemFolder* side = GetSide();
    return side ? side->GetFullPath() : QString();
}

QString CCompareItemFolder::GetLastWriteTimeText() const {
    const CItemFolder* side = GetSide();
    return side ? ::GetLastWriteTimeText(*side) : QString();
}
QString CCompareItemFolder::GetCreationTimeText() const {
    const CItemFolder* side = GetSide();
    return side ? ::GetCreationTimeText(*side) : QString();
}
QString CCompareItemFolder::GetLastAccessTimeText() const {
    const CItemFolder* side = GetSide();
    return side ? ::GetLastAccessTimeText(*side) : QString();
}

// Each side is measured against its own base, so the result is in percentage points: 40 in the
// source and 25 in the target give 15. A folder only in the target gives its share negated.
double CCompareItemFolder::GetPercentDiff(int basis) const {
    const double s = m_Source ? GetPercent(*m_Source, basis) : 0.0;
    const double t = m_Target ? GetPercent(*m_Target, basis) : 0.0;
    return s - t;
}

double CCompareItemFolder::GetFilesPercentDiff(int basis) const {
    const double s = m_Source ? GetFilesPercent(*m_Source, basis) : 0.0;
    const double t = m_Target ? GetFilesPercent(*m_Target, basis) : 0.0;
    return s - t;
}

QString CCompareItemFolder::GetPercentDiffText(int basis) const {
    return compare::PercentDiffText(GetPercentDiff(basis));
}
QString CCompareItemFolder::GetFilesPercentDiffText(int basis) const {
    return compare::PercentDiffText(GetFilesPercentDiff(basis));
}

COleDateTimeSpan CCompareItemFolder::GetLastWriteTimeDiff() const {
    return SpanOf(m_Source, m_Target, &CItemFolder::GetLastWriteTime);
}
COleDateTimeSpan CCompareItemFolder::GetCreationTimeDiff() const {
    return SpanOf(m_Source, m_Target, &CItemFolder::GetCreationTime);
}
COleDateTimeSpan CCompareItemFolder::GetLastAccessTimeDiff() const {
    return SpanOf(m_Source, m_Target, &CItemFolder::GetLastAccessTime);
}
QString CCompareItemFolder::GetLastWriteTimeDiffText() const {
    return SpanTextOf(m_Source, m_Target, &CItemFolder::GetLastWriteTime);
}
QString CCompareItemFolder::GetCreationTimeDiffText() const {
    return SpanTextOf(m_Source, m_Target, &CItemFolder::GetCreationTime);
}
QString CCompareItemFolder::GetLastAccessTimeDiffText() const {
    return SpanTextOf(m_Source, m_Target, &CItemFolder::GetLastAccessTime);
}

// The two flags tell SignRuleDiff whether a 0 is an existing empty folder or a missing one; the
// magnitude is unsigned and the direction comes back in increase.
uint64_t CCompareItemFolder::GetSizeDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? SizeOf(m_Source) : 0, m_Target != nullptr,
                                 m_Target ? SizeOf(m_Target) : 0, increase);
}
uint64_t CCompareItemFolder::GetDiskSizeDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? DiskSizeOf(m_Source) : 0,
                                 m_Target != nullptr, m_Target ? DiskSizeOf(m_Target) : 0, increase);
}
// Counts direct files only: with 3 files here and 10 in a subfolder, this side contributes 3.
// GetAllFileCountDiff reads the folder's stored m_FileCount instead.
uint64_t CCompareItemFolder::GetFileCountDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? m_Source->m_Files.size() : 0,
                                 m_Target != nullptr, m_Target ? m_Target->m_Files.size() : 0, increase);
}
uint64_t CCompareItemFolder::GetFolderCountDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? m_Source->m_Folders.size() : 0,
                                 m_Target != nullptr, m_Target ? m_Target->m_Folders.size() : 0, increase);
}
uint64_t CCompareItemFolder::GetAllFileCountDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? m_Source->m_FileCount.load() : 0,
                                 m_Target != nullptr, m_Target ? m_Target->m_FileCount.load() : 0, increase);
}
// The clamp has to happen before the conversion to uint64_t, where -1 would turn into
// 18446744073709551615 and swamp the difference.
uint64_t CCompareItemFolder::GetAllFolderCountDiff(int& increase) const {
    // A damaged file could store a negative count: it counts as 0.
    const auto count = [](const CItemFolder* f) { return uint64_t(std::max(0, f->m_FolderCount.load())); };
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? count(m_Source) : 0, m_Target != nullptr,
                                 m_Target ? count(m_Target) : 0, increase);
}
uint64_t CCompareItemFolder::GetFilesSizeDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? GetFilesSize(*m_Source) : 0,
                                 m_Target != nullptr, m_Target ? GetFilesSize(*m_Target) : 0, increase);
}
uint64_t CCompareItemFolder::GetFilesDiskSizeDiff(int& increase) const {
    return compare::SignRuleDiff(m_Source != nullptr, m_Source ? GetFilesDiskSize(*m_Source) : 0,
                                 m_Target != nullptr, m_Target ? GetFilesDiskSize(*m_Target) : 0, increase);
}

QString CCompareItemFolder::GetSizeDiffText(int unit, int separators) const {
    int increase;
    // Fills increase, which has no value before this call, so it must run before SignedText.
    const uint64_t d = GetSizeDiff(increase);
    return compare::SignedText(increase, FormatSize(unit, separators, d));
}
QString CCompareItemFolder::GetDiskSizeDiffText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetDiskSizeDiff(increase);
    return compare::SignedText(increase, FormatSize(unit, separators, d));
}
QString CCompareItemFolder::GetSizeDiffUnitText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetSizeDiff(increase);
    return compare::SignedText(increase, FormatSizeWithUnit(unit, separators, d));
}
QString CCompareItemFolder::GetDiskSizeDiffUnitText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetDiskSizeDiff(increase);
    return compare::SignedText(increase, FormatSizeWithUnit(unit, separators, d));
}
QString CCompareItemFolder::GetFilesSizeDiffText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetFilesSizeDiff(increase);
    return compare::SignedText(increase, FormatSize(unit, separators, d));
}
QString CCompareItemFolder::GetFilesDiskSizeDiffText(int unit, int separators) const {
    int increase;
    const uint64_t d = GetFilesDiskSizeDiff(increase);
    return compare::SignedText(increase, FormatSize(unit, separators, d));
}
QString CCompareItemFolder::GetFileCountDiffText(int separators) const {
    int increase;
    const uint64_t d = GetFileCountDiff(increase);
    return compare::SignedText(increase, CountText(separators, d));
}
QString CCompareItemFolder::GetFolderCountDiffText(int separators) const {
    int increase;
    const uint64_t d = GetFolderCountDiff(increase);
    return compare::SignedText(increase, CountText(separators, d));
}
QString CCompareItemFolder::GetAllFileCountDiffText(int separators) const {
    int increase;
    const uint64_t d = GetAllFileCountDiff(increase);
    return compare::SignedText(increase, CountText(separators, d));
}
QString CCompareItemFolder::GetAllFolderCountDiffText(int separators) const {
    int increase;
    const uint64_t d = GetAllFolderCountDiff(increase);
    return compare::SignedText(increase, CountText(separators, d));
}

// The maximum is taken on the numbers, before formatting; as a missing side counts as 0.0, a
// one-sided pair gives the text of the side it has.
QString CCompareItemFolder::GetPercentTextMax(int basis) const {
    const double s = m_Source ? GetPercent(*m_Source, basis) : 0.0;
    const double t = m_Target ? GetPercent(*m_Target, basis) : 0.0;
    return PercentMaxText(std::max(s, t));
}

QString CCompareItemFolder::GetFilesPercentTextMax(int basis) const {
    const double s = m_Source ? GetFilesPercent(*m_Source, basis) : 0.0;
    const double t = m_Target ? GetFilesPercent(*m_Target, basis) : 0.0;
    return PercentMaxText(std::max(s, t));
}

uint64_t CCompareItemFolder::GetFileCountMax() const {
    return std::max(m_Source ? m_Source->m_Files.size() : 0, m_Target ? m_Target->m_Files.size() : 0);
}

uint64_t CCompareItemFolder::GetFolderCountMax() const {
    return std::max(m_Source ? m_Source->m_Folders.size() : 0, m_Target ? m_Target->m_Folders.size() : 0);
}

// The two maxima are independent and may come from different sides: a source of 100 with 400 on
// disk and a target of 300 with 200 on disk give 300 and 400.
void CCompareItemFolder::GetFilesSizeMax(uint64_t& size, uint64_t& diskSize) const {
    size = std::max(m_Source ? GetFilesSize(*m_Source) : 0, m_Target ? GetFilesSize(*m_Target) : 0);
    diskSize =
        std::max(m_Source ? GetFilesDiskSize(*m_Source) : 0, m_Target ? GetFilesDiskSize(*m_Target) : 0);
}

// A miss walks the whole subtree twice. Each pair visited needs at least one side, because the
// exact pass dereferences GetSide without a test.
CCompareItemFolder* CCompareItemFolder::FindFolder(const QString& path) {
    // Paths are case-sensitive here, so an exact match wins over one that
    // differs in case only; the case-blind pass keeps lookups of a path typed
    // or stored in another case working, as pairing ignores case too.
    const std::string bytes = platform::QStringToName(path);
    // With both /a/Docs and /a/docs in the tree, /a/docs finds its own pair even if the other
    // comes first, while /a/DOCS falls through to whichever comes first.
    if (CCompareItemFolder* exact = FindPair(
            this, [&](const CCompareItemFolder& p) { return p.GetSide()->GetFullPathBytes() == bytes; }))
        return exact;
    // Folded once here, since the lambda below runs for each pair visited.
    const QString folded = path.toCaseFolded();
    return FindPair(this,
                    [&](const CCompareItemFolder& p) { return p.GetFullPath().toCaseFolded() == folded; });
}

// Searches the one folder pair FindFolder settles on; a folder whose path differs only in case is
// not tried when the file is missing there.
CCompareItemFile* CCompareItemFolder::FindFile(const QString& folderPath, const QString& name) {
    CCompareItemFolder* folder = FindFolder(folderPath);
    if (!folder)
        return nullptr;
    const std::string bytes = platform::QStringToName(name);
    // The exact pass covers the entire list before case is ignored, so readme is found even when
    // README stands earlier. As in FindFolder, each pair needs a side here.
    for (CCompareItemFile* file : folder->m_Files)
        if (file->GetSide()->GetNameBytes() == bytes)
            return file;
    for (CCompareItemFile* file : folder->m_Files)
        if (file->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return file;
    return nullptr;
}
