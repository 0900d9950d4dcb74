#pragma once
// The scan filter as the settings keep it ([Filter]: the pattern history, the
// date kind, two date bounds as 14-digit texts, two size bounds as digit
// texts with their units) and its conversion into a CScanFilter, which the
// drive-selection dialog's OK does before every scan. The filter dialog edits
// the settings with the same readings of those texts.
#include "scan/ScanFilter.h"

#include <QString>
#include <cstdint>

class CIniData;

// A stored date: "%Y%m%d%H%M%S", cut by position (year the first four
// characters, then two each). A text that is not exactly 14 digits, or whose
// parts make no calendar date and time, gives an invalid date.
COleDateTime FilterDateFromText(const QString& text);

// A size bound in bytes: the digits at the start of text (as the C runtime
// reads a signed 64-bit number, so at most 2^63 - 1) shifted left by 10 bits
// per unit for units 1 (KB) to 4 (TB); any other unit leaves the number as
// bytes. Bits shifted beyond the 64 are lost: a known limit (an absurd bound
// wraps rather than being refused).
uint64_t FilterSizeFromText(const QString& text, int unit);

// Whether the settings give the filter a condition: a non-empty current
// pattern (the first history entry), or any date or size bound switched on.
// Without one, the drive-selection dialog's "有効" cannot be ticked.
bool FilterHasCondition(const CIniData& ini);

// Everything of filter but m_Enable from the settings: the bound flags, the
// current pattern (empty without history), the date kind, and the bounds whose
// flag is set (the others keep their previous values).
void LoadScanFilterFromSettings(CScanFilter& filter, const CIniData& ini);
