#pragma once
// The compare find: the file pairs below one folder pair of a comparison that
// meet one of eleven criteria (added, deleted, updated, newer, older, created
// or accessed at another time, size changed, grown or shrunk by at least a
// threshold, attributes changed), searched on a worker thread of its own
// (compare/CompFindWorker.h).
#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

class CCompareItemFile;
class CCompareItemFolder;

// The criteria, in the order of the criteria dialog (the [CompFind] Command
// setting keeps the index).
enum : int {
    COMPFIND_ADDED = 0,
    COMPFIND_DELETED = 1,
    COMPFIND_UPDATED = 2,
    COMPFIND_NEWER = 3,
    COMPFIND_OLDER = 4,
    COMPFIND_CREATED = 5,
    COMPFIND_ACCESSED = 6,
    COMPFIND_SIZE_CHANGED = 7,
    COMPFIND_SIZE_INCREASED = 8,
    COMPFIND_SIZE_DECREASED = 9,
    COMPFIND_ATTRIBUTES = 10,
    COMPFIND_COUNT = 11,
};

// What a results list shows of its pairs: both sides, or one.
enum : int {
    CFIND_SHOW_NONE = -1, // before the first search
    CFIND_SHOW_BOTH = 0,
    CFIND_SHOW_SOURCE = 1, // added files: only the source side exists
    CFIND_SHOW_TARGET = 2, // deleted files: only the target side exists
};

namespace compare {

// Whether criterion is one of the three size criteria (those with a threshold).
constexpr bool IsSizeCriterion(int criterion) {
    return criterion >= COMPFIND_SIZE_CHANGED && criterion <= COMPFIND_SIZE_DECREASED;
}
// The display mode of a search's results.
int CompFindDisplayMode(int criterion);

// Whether the pair meets the criterion (threshold in bytes for the size
// criteria); a criterion outside 0..10 matches nothing.
bool CompFindMatches(const CCompareItemFile& pair, int criterion, uint64_t threshold);

// Appends to results every pair below folder (its own file pairs first, then
// its child pairs in vector order, depth first) that meets the criterion.
// Folder pairs that lack the side every match needs are not walked. The
// cancel flag is tested after each child folder pair; a cancelled walk keeps
// what it found.
void SearchCompFolder(const CCompareItemFolder* folder, int criterion, uint64_t threshold,
                      const std::atomic<bool>& cancel, std::vector<CCompareItemFile*>& results);

// A threshold text as the dialog reads it: leading blanks, one sign, the
// digits up to the first other character (none: 0), clamped to 64 bits.
int64_t ReadThresholdNumber(const QString& text);
// The threshold in bytes: the number shifted by 10 bits per unit step
// (SIZEUNIT_BYTE 0 .. SIZEUNIT_TB 4; others count as bytes), taken as an
// unsigned value (a negative number matches no difference).
uint64_t CompFindThreshold(const QString& text, int unit);
// What an edit shows after it loses the focus: the number in plain digits,
// "1" for 0.
QString NormalizeThresholdText(const QString& text);

// The description of a finished search ("100MB以上サイズが増加したファイル"):
// thresholdText (the edit's text, the unit name and "以上") before the three
// size criteria' names; empty for a criterion outside 0..10.
QString CompFindCriterionText(int criterion, const QString& thresholdText);
// The criterion's name as the dialog's radio shows it.
QString CompFindCriterionName(int criterion);

} // namespace compare
