#include "compare/CompFind.h"

#include "compare/CompareDiff.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "model/Format.h"
#include "model/ItemFile.h"
#include "model/TreeQueries.h"
#include "model/Units.h"
#include "res/StringTable.h"

#include <limits>

namespace compare {

namespace {

// The criteria's names (string ids) in criterion order.
constexpr unsigned kCriterionStrings[COMPFIND_COUNT] = {169, 170, 171, 172, 173, 318,
                                                        317, 174, 175, 176, 177};

// Strictly later on the continuous day scale, both times valid.
bool IsLater(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid &&
           ContinuousDays(a) > ContinuousDays(b);
}

// Whether a folder pair can hold a match: the added files lie below pairs
// with a source, the deleted below pairs with a target, every other match
// below pairs with both (below a one-sided pair every pair has that side only).
bool CanHoldMatch(const CCompareItemFolder& folder, int criterion) {
    if (criterion == COMPFIND_ADDED)
        return folder.m_Source != nullptr;
    if (criterion == COMPFIND_DELETED)
        return folder.m_Target != nullptr;
    if (criterion < 0 || criterion >= COMPFIND_COUNT)
        return true; // nothing matches, and nothing is pruned
    return folder.HasBothSides();
}

} // namespace

int CompFindDisplayMode(int criterion) {
    if (criterion == COMPFIND_ADDED)
        return CFIND_SHOW_SOURCE;
    if (criterion == COMPFIND_DELETED)
        return CFIND_SHOW_TARGET;
    return CFIND_SHOW_BOTH;
}

bool CompFindMatches(const CCompareItemFile& pair, int criterion, uint64_t threshold) {
    const CItemFile* s = pair.m_Source;
    const CItemFile* t = pair.m_Target;
    if (criterion == COMPFIND_ADDED)
        return s && !t;
    if (criterion == COMPFIND_DELETED)
        return !s && t;
    if (!s || !t)
        return false;
    switch (criterion) {
    case COMPFIND_UPDATED:
        return !IsSameTime(s->GetLastWriteTime(), t->GetLastWriteTime());
    case COMPFIND_NEWER:
        return IsLater(s->GetLastWriteTime(), t->GetLastWriteTime());
    case COMPFIND_OLDER:
        return IsLater(t->GetLastWriteTime(), s->GetLastWriteTime());
    case COMPFIND_CREATED:
        return !IsSameTime(s->GetCreationTime(), t->GetCreationTime());
    case COMPFIND_ACCESSED:
        return !IsSameTime(s->GetLastAccessTime(), t->GetLastAccessTime());
    case COMPFIND_SIZE_CHANGED:
        if (s->m_Size == t->m_Size)
            return false;
        return (s->m_Size > t->m_Size ? s->m_Size - t->m_Size : t->m_Size - s->m_Size) >= threshold;
    case COMPFIND_SIZE_INCREASED:
        return s->m_Size > t->m_Size && s->m_Size - t->m_Size >= threshold;
    case COMPFIND_SIZE_DECREASED:
        return s->m_Size < t->m_Size && t->m_Size - s->m_Size >= threshold;
    case COMPFIND_ATTRIBUTES:
        // The compressed flag is a separate field and not compared.
        return s->m_Attributes != t->m_Attributes;
    default:
        return false;
    }
}

void SearchCompFolder(const CCompareItemFolder* start, int criterion, uint64_t threshold,
                      const std::atomic<bool>& cancel, std::vector<CCompareItemFile*>& results) {
    if (!start)
        return;
    // Depth first with an explicit stack (no tree depth exhausts the worker's
    // stack): a folder's own file pairs, then its children in vector order.
    struct Frame {
        const CCompareItemFolder* folder;
        size_t next; // the next child to walk
    };
    std::vector<Frame> stack;
    auto enter = [&](const CCompareItemFolder* folder) {
        if (!CanHoldMatch(*folder, criterion))
            return false;
        for (CCompareItemFile* pair : folder->m_Files)
            if (CompFindMatches(*pair, criterion, threshold))
                results.push_back(pair);
        stack.push_back({folder, 0});
        return true;
    };
    enter(start);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.folder->m_Folders.size()) {
            stack.pop_back();
            // Tested once a child folder's walk has returned.
            if (!stack.empty() && cancel.load(std::memory_order_relaxed))
                return;
            continue;
        }
        const CCompareItemFolder* child = top.folder->m_Folders[top.next++];
        // A pruned child's walk has returned at once.
        if (!enter(child) && cancel.load(std::memory_order_relaxed))
            return;
    }
}

int64_t ReadThresholdNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulated as a magnitude, clamped to the limits of its sign.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t value = 0;
    bool clamped = false;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const unsigned digit = unsigned(text[i].unicode() - u'0');
        if (clamped || value > (limit - digit) / 10) {
            clamped = true;
            continue;
        }
        value = value * 10 + digit;
    }
    if (clamped)
        value = limit;
    if (negative)
        return value == uint64_t(std::numeric_limits<int64_t>::max()) + 1
                   ? std::numeric_limits<int64_t>::min()
                   : -int64_t(value);
    return int64_t(value);
}

uint64_t CompFindThreshold(const QString& text, int unit) {
    const uint64_t value = uint64_t(ReadThresholdNumber(text));
    const int shift = unit >= SIZEUNIT_KB && unit <= SIZEUNIT_TB ? unit * 10 : 0;
    return value << shift;
}

QString NormalizeThresholdText(const QString& text) {
    const int64_t value = ReadThresholdNumber(text);
    return value == 0 ? QStringLiteral("1") : QString::number(value);
}

QString CompFindCriterionName(int criterion) {
    if (criterion < 0 || criterion >= COMPFIND_COUNT)
        return {};
    return LoadResString(kCriterionStrings[criterion]);
}

QString CompFindCriterionText(int criterion, const QString& thresholdText) {
    if (criterion < 0 || criterion >= COMPFIND_COUNT)
        return {};
    const QString name = CompFindCriterionName(criterion);
    return IsSizeCriterion(criterion) ? thresholdText + name : name;
}

} // namespace compare
