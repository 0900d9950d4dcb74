#pragma once
// The size by period: the files of a folder (or of its whole subtree)
// grouped by the day, month or year of one of their time stamps, one row per
// period key ("2013/12/24", "2013/12", "2013"; "Invalid DateTime" for a date
// the stamp cannot show, kNoDatePeriod "(日付なし)" for a stamp the file
// system did not report)
// with the count and the sums of the sizes and sizes on disk; and the files
// of one key.
//
//   CPeriodGrouping g = GroupByPeriod(*folder, subDir, PERIODUNIT_MONTH, TIMEKIND_CREATION);
//   CFileSelection files = CollectPeriodFiles(*folder, subDir, unit, kind, row->m_Period);
//
// One pass over the files: each stamp becomes a number (its day, month or
// year), and only each distinct number is made into its text, the same text
// GetDayText, GetMonthText or GetYearText gives (model/TreeQueries.h). A
// unit outside 0 to 2 counts no file; a time kind outside 0 to 2 gives every
// file the key "(日付なし)".
//
// No window and no shared state; reads the tree, which must not change meanwhile.
#include "analysis/SubtreeFiles.h"
#include "model/ItemPeriod.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

enum : int { PERIODUNIT_DAY = 0, PERIODUNIT_MONTH = 1, PERIODUNIT_YEAR = 2 };

// The key of file for unit and kind, as the rows have it; empty for a unit
// outside 0 to 2.
QString GetPeriodKey(const CItemFile& file, int unit, int timeKind);

struct CPeriodGrouping {
    std::vector<std::unique_ptr<CItemPeriod>> m_Rows;
    uint64_t m_TotalSize = 0; // the sizes of every file grouped
};

CPeriodGrouping GroupByPeriod(const CItemFolder& folder, bool subDir, int unit, int timeKind);

// The files whose key equals key exactly, in the walk's order (SubtreeFiles.h):
// as many as the key's row counts, as large together.
CFileSelection CollectPeriodFiles(const CItemFolder& folder, bool subDir, int unit, int timeKind,
                                  const QString& key);
