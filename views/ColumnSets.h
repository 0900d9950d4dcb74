#pragma once
// The fifteen column sets of the program's lists: for each the column ids
// (model/ColumnIds.h), the base titles the column chooser shows, the layout
// record in the settings, the chooser's caption and whether its graph-value
// box applies. Column ids are a list's own numbering (the index into its title
// table); every list, sort and layout record speaks of ids, never of header
// positions (framework/ListColumns.h).
#include "framework/ListColumns.h"
#include "model/ColumnIds.h"

#include <QString>
#include <QStringList>

class CColumnInfo;
class CIniData;

// The number of column ids of a set; 0 for a mode out of range.
int GetColumnSetCount(int mode);
// The base titles by column id (half-width katakana, as the chooser shows them).
QStringList GetColumnSetTitles(int mode);
// The string id of the chooser's caption for the set.
unsigned GetColumnSetCaptionId(int mode);
// Whether the set has a graph bar whose value text the chooser switches.
bool ColumnSetHasGraphText(int mode);
// The set's layout record in the settings; null for a mode out of range.
CColumnInfo* GetColumnSetRecord(CIniData& settings, int mode);
