#pragma once
// The table of the property dialog of a compared item: one row per property
// of a folder pair (sizes, direct and all files, direct and all folders, the
// three times) or a file pair (sizes, last write, attributes, creation, last
// access), with the source's value, the target's and their difference
// (source minus target: "+" when the source is larger or later, "-" when
// smaller or earlier, "変化なし" when equal).
//
// A missing side shows "-" throughout; the difference of a one-sided pair is
// "+" (added) or "-" (deleted) with that side's sizes and counts, "-" for a
// value of 0 and for the times and attributes. A top folder of its analysis
// has no times of its own to compare: "-" in its time rows. Times compare
// exactly (no tolerance); the span reads "%d日%d時間%d分%d秒", truncated
// after half a second is added. Sizes are in the unit chosen (SIZEDISP_*),
// always with digit groups.
#include "platform/OleDateTime.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class CCompareItemFile;
class CCompareItemFolder;

namespace compare {

using PropertyRow = std::array<QString, 4>; // label, source, target, difference

std::vector<PropertyRow> FolderPropertyRows(const CCompareItemFolder& pair, int unit);
std::vector<PropertyRow> FilePropertyRows(const CCompareItemFile& pair, int unit);
// The four column titles: "項目", "比較元", "比較先", "差".
QStringList PropertyColumnTitles();
// The table as the copy button gives it: the titles, then every row, cells
// joined by tabs, each line ending in "\n".
QString PropertyTableText(const std::vector<PropertyRow>& rows);
// The span text of two valid dates (source minus target), with its sign;
// "変化なし" when they are equal or either is not valid.
QString PropertyTimeDiff(const COleDateTime& source, const COleDateTime& target);

} // namespace compare
