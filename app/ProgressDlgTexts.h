#pragma once
// The texts of the progress dialogs, as free functions so that they can be
// checked for any figures: the elapsed and remaining times, the summary table
// (this run, the previous run of the same drive, the difference) and the
// title of its size column.
#include <QString>
#include <array>
#include <cstdint>

struct CAnalySummary;
class COleDateTime;

// "HH:MM:SS" of a number of seconds; beyond 24 hours the hours run on
// ("27:00:05"), negative values count as 0.
QString FormatElapsedTime(int64_t seconds);

// The remaining-time line "HH:MM:SS found/counted(percent%)" after
// elapsedSeconds with found of the counted files; empty when found is 0 (the
// line then keeps its last text). The estimate is elapsed x (counted - found)
// / found; found at or above counted (files created after the count pass, or
// a count of 0) gives 0 seconds and 100%. No figure overflows.
QString FormatRemainText(int64_t elapsedSeconds, uint32_t found, uint32_t counted);
// The line once the scan has completed: "00:00:00 found/counted(100%)".
QString FormatRemainDoneText(uint32_t found, uint32_t counted);

// A difference cell: "+" and the formatted growth, "0", or "-" and the
// formatted shrinkage.
QString FormatCountChange(uint32_t now, uint32_t before);
QString FormatSizeChange(int unit, uint64_t now, uint64_t before);

// The figures of one run as the summary table shows them.
struct CSummaryFigures {
    uint32_t folders = 0;
    uint32_t files = 0;
    uint64_t size = 0;
};

// The three rows of the summary table, four cells each (time, folders, files,
// size in unit): this run at time, the previous run (null: none, shown as
// "-"), and the difference.
using CSummaryRows = std::array<std::array<QString, 4>, 3>;
CSummaryRows BuildSummaryRows(const CSummaryFigures& now, const COleDateTime& time,
                              const CAnalySummary* previous, int unit);
