#pragma once
// What a spreadsheet makes of a text put into a cell whose format is not
// text ("@"), as it does with typed input, and how a value shows in a number
// format (for fitting the columns). Only the forms below become values; every
// other text stays a text, and a text is never a formula ("=1+2" is the text
// "=1+2").
//
//   text (blanks around it ignored)   value            format given to a General cell
//   "123", "-4", "+5", "007", ".5"    the number       -
//   "1,234", "1,234.5"                1234, 1234.5     "#,##0", "#,##0.00"
//   "1.5E3", "2e-2"                   1500, 0.02       "0.00E+00"
//   "12%", "12.34%", "1,234.5%"       0.12, 0.1234     "0%", "0.00%"
//   "2024/01/02", "2024-1-2"          date serial      "yyyy/m/d"
//   "2024/01/02 03:04", "... 3:04:05" date and time    "yyyy/m/d h:mm"
//   "03:04", "3:04:05"                time (fraction)  "h:mm", "h:mm:ss"
//
// Groups of "," must be whole (1-3 digits, then groups of 3, none after the
// point). Dates run from 1900/1/1 to 9999/12/31 and must exist; serials count
// days from 1899/12/30 as the spreadsheet does from 1900/3/1 on (its days
// before that are one less, for the 1900/2/29 it believes in). Hours are
// 0-23, minutes and seconds 0-59.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace excel {

// Formats a General cell takes on from its input.
enum AutoFormat : uint8_t {
    AUTOFMT_NONE = 0,
    AUTOFMT_GROUPED,         // "#,##0"
    AUTOFMT_GROUPED_DECIMAL, // "#,##0.00"
    AUTOFMT_SCIENTIFIC,      // "0.00E+00"
    AUTOFMT_PERCENT,         // "0%"
    AUTOFMT_PERCENT_DECIMAL, // "0.00%"
    AUTOFMT_DATE,            // "yyyy/m/d"
    AUTOFMT_DATETIME,        // "yyyy/m/d h:mm"
    AUTOFMT_TIME,            // "h:mm"
    AUTOFMT_TIME_SECONDS,    // "h:mm:ss"
};
// The format text of an AutoFormat; empty for AUTOFMT_NONE.
const char* AutoFormatText(AutoFormat format);

struct CCellInput {
    bool number = false; // false: the text stays a text
    double value = 0;
    AutoFormat format = AUTOFMT_NONE;
};

// The value of a UTF-8 text typed into a cell that is not formatted as text.
CCellInput ParseCellInput(std::string_view text);

// The text a number shows in format (UTF-8), for the widths of fitted
// columns: "#,##0" and "#,##0.00" group, "0%" and "0.00%" multiply by 100,
// "0.00E+00" is scientific, a date or time format shows its own length of
// digits, and every other format (General included) shows up to 11
// characters as General does.
std::string DisplayText(double value, std::string_view format);

// The width of every date that format shows when it shows each part with a
// fixed number of digits ("yyyy/mm/dd hh:mm:ss"); -1 for any other format.
double ConstantDisplayWidth(std::string_view format);

// TextWidth(DisplayText(value, format)), without the text for the grouped
// and percent formats.
double NumberWidth(double value, std::string_view format);

// The width of a UTF-8 text in the spreadsheet's column units, as the
// default font draws it: one for a narrow character, two for a wide one
// (CJK, kana, full-width forms).
double TextWidth(std::string_view utf8);

} // namespace excel
