#pragma once
// Sorting the rows of the totals lists (extension and period rows) in the
// order of their predicates (CompareExtItems, ComparePeriodItems,
// analysis/AnalysisListOrder.h) with the texts ranked once (model/KeyedSort.h),
// not once per comparison: a folder can hold many thousand extensions.
//
// No window and no shared state.
#include "model/SortState.h"

#include <vector>

class CItemExt;
class CItemPeriod;

// A column outside the predicate's range leaves the rows as they are.
void SortExtItems(std::vector<CItemExt*>& rows, const CSortState& sort);
void SortPeriodItems(std::vector<CItemPeriod*>& rows, const CSortState& sort);
