#pragma once
// Number, size and date texts as every list cell, tooltip, status pane and
// export shows them. The digit separator is always "," and the decimal point
// always "." whatever the locale, and nothing here reads the settings: the
// caller passes the grouping flag (FigureEnd) and the display unit
// (SIZEDISP_*). Each grouped function has a twin ending in NoSep that differs
// only in the grouping. No state: safe on any thread.
//
// Sizes are split into 10-bit fields (bytes, KB, MB, GB, and TB above them);
// a text shows at most the next lower field as its fraction.
#include "Units.h"
#include "platform/OleDateTime.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>

// --- Size units of the dialogs' size fields (SIZEUNIT_*) ---

// "Byte", "KB", "MB", "GB", "TB"; empty for any other value.
QString GetUnitName(int unit);
// The five names in SIZEUNIT_* order, so that a combo item's index is the unit.
QStringList GetUnitNames();
// Appends the five unit names to a combo box (anything with addItem(QString)),
// so that the item index equals the SIZEUNIT_* value. A template so that the
// model needs no widgets.
template <class Combo> void FillUnitCombo(Combo* combo) {
    for (const QString& name : GetUnitNames())
        combo->addItem(name);
}

// --- Counts with and without "," every three digits ---
// Negative values come out as "-" and the grouped magnitude, for every value of
// the type (the callers pass only counts, but a wrong total must not print
// nonsense).

QString FormatNumber(int32_t value);
QString FormatNumberNoSep(int32_t value);
QString FormatNumberU(uint32_t value);
QString FormatNumberUNoSep(uint32_t value);
QString FormatNumber64(int64_t value);
QString FormatNumber64NoSep(int64_t value);
// The unsigned 64-bit count (sizes above 2^63 do not fit FormatNumber64).
QString FormatNumberU64(uint64_t value);
QString FormatNumberU64NoSep(uint64_t value);

// --- Two decimals ---
// x + 0.005, integer part grouped (or not), ".", the hundredths truncated:
// 12.345 -> "12.35", 0.285 -> "0.28" (0.29 is not reached in double precision).
// Negative values give "-" and the magnitude's text ("0.00" when that rounds to
// zero). A share against a tiny base can be astronomically large: the value is
// clamped to 2,147,483,647.99 (and NaN read as 0) so that the 32-bit integer
// part is always representable.
QString FormatDecimal(double x);
QString FormatDecimalNoSep(double x);

// --- Shares ---
// Every list cell, graph value, tooltip and export shows a share through these
// two, so that one share reads the same figure in every window and every file.

// part's share of total in percent, part / total * 100 in double precision;
// 0 for a total of 0.
double SharePercent(uint64_t part, uint64_t total);
// The share's text without its sign: FormatDecimal's rounded two decimals
// ("66.67" for two thirds, "0.00" for a total of 0). The rows of a list may
// then add up to 100.01 or 99.99, as any rounded figures do.
QString FormatShare(double percent);
QString FormatShare(uint64_t part, uint64_t total);

// --- Sizes ---

// "0", "%d Bytes" below 1 KB, else the largest unit reached with two decimals:
// "1.50 KB", "1,023.50 KB", "1.00 MB" (a value of 1023.5 of a unit or more is
// shown as 1.00 of the next; TB has no such ceiling). The decimals are rounded
// as the fixed units below round them, halves upward ("387.13 KB" for 387.125).
QString FormatSizeAuto(uint64_t bytes);
QString FormatSizeAutoNoSep(uint64_t bytes);
// The bare number in a fixed unit with two decimals (halves round up); the
// column title names the unit.
QString FormatSizeKB(uint64_t bytes);
QString FormatSizeKBNoSep(uint64_t bytes);
QString FormatSizeMB(uint64_t bytes);
QString FormatSizeMBNoSep(uint64_t bytes);
QString FormatSizeGB(uint64_t bytes);
QString FormatSizeGBNoSep(uint64_t bytes);
QString FormatSizeTB(uint64_t bytes);
QString FormatSizeTBNoSep(uint64_t bytes);

// The cell text of a size in unit (SIZEDISP_*): SIZEDISP_AUTO carries its own
// unit, SIZEDISP_BYTE the byte count, KB to TB the bare number; empty for any
// other unit. separators 0 selects the NoSep twins.
QString FormatSize(int unit, int separators, uint64_t bytes);
// A size with its unit for tooltips and status texts ("1.50 KB", "1,536 Bytes");
// 0 bytes gives "0" in every unit; empty for an unknown unit.
QString FormatSizeWithUnit(int unit, int separators, uint64_t bytes);
// The compact label of the capacity graph: "512Bytes", "1KB", "1.5KB", "1.0MB"
// (one decimal, halves up, no blank before the unit; the decimal is left out
// when the next lower field is 0).
QString FormatSizeShort(uint64_t bytes);
QString FormatCount(int separators, int32_t count);
QString FormatCountU(int separators, uint32_t count);

// --- Dates ---
// The value in format (strftime conventions: %Y %m %d %H %M %S ...); "" for a
// null date and "Invalid DateTime" for an invalid one or for a valid status on
// a value outside the years 100 to 9999 (which no calendar date can show).
inline constexpr const char* kDateTimeFormat = "%Y/%m/%d %H:%M:%S";
QString FormatDateTime(const COleDateTime& t, const char* format = kDateTimeFormat);
// The text for a date that cannot be shown.
QString InvalidDateTimeText();

// --- The same texts as bytes ---
// For writers that stream bytes (the text exports): each writes the text its
// QString twin above gives, in ASCII, at out, which has room for
// kFormatChars bytes, and returns the end of what it wrote. The QString
// functions are these, widened, so that both always agree.
inline constexpr size_t kFormatChars = 48;
char* WriteNumberU64(char* out, uint64_t value, bool separators);
char* WriteNumber64(char* out, int64_t value, bool separators);
char* WriteDecimal(char* out, double x, bool separators);
// FormatShare's text.
char* WriteShare(char* out, uint64_t part, uint64_t total);
char* WriteShare(char* out, double percent);
char* WriteSizeAuto(char* out, uint64_t bytes, bool separators);
// unit SIZEUNIT_KB to SIZEUNIT_TB as FormatSizeKB .. FormatSizeTB; any other
// unit the byte count.
char* WriteSizeInUnit(char* out, int unit, uint64_t bytes, bool separators);
// FormatDateTime(t) in its default format (nothing for a null date).
char* WriteDateTime(char* out, const COleDateTime& t);

// --- Reading numbers back from settings texts ---
// As the C runtime's decimal readers: leading blanks skipped, an optional sign,
// the digits up to the first other character; 0 when there are none. Values
// beyond the type saturate at its limits (never undefined). The unsigned
// readers give 0 for a negative number.
int ReadDecimalInt(QStringView text);
uint32_t ReadDecimalU32(QStringView text);
uint64_t ReadDecimalU64(QStringView text);
