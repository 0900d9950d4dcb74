/*
 * Reads a text the way a spreadsheet reads typed input, and turns values back into the text and
 * width a cell shows. ParseCellInput tries a number, then a date, then a time, and returns the
 * value with the automatic format that goes with it; AutoFormatText names that format, and
 * DisplayText, NumberWidth and TextWidth work from the value and the format string. Dates pass
 * through day numbers counted from kSerialEpoch. The correction for early 1900 is applied in
 * DateSerial and undone in DateText, so the two must change together.
 */
#include "export/ExcelInput.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace excel {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Strips spaces only; a tab stays and keeps the text from being read as a number or date.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Digits from s[pos]; returns how many (at most max) and their value.
int ReadDigits(std::string_view s, size_t& pos, int max, int& value) {
    int n = 0;
    value = 0;
    // Reaching max is no error: with max 2, "123" yields 12 and leaves pos on the "3", which the
    // caller has to reject. The callers ask for at most four digits, so value cannot overflow.
    while (pos < s.size() && IsDigit(s[pos]) && n < max) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    return n;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, which puts the leap day at the very
    // end of the counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Days before the month, counted from March: March gives 2 / 5 = 0, April 155 / 5 = 31, May
    // 308 / 5 = 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days; 719468 moves the start from 0000/3/1 to 1970/1/1.
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
    int64_t y;
    unsigned m, d;
};
// The inverse of DaysFromCivil, with the same years starting in March.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap year is not
    // counted into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Months 10 and 11 counted from March are January and February; they belong to the next civil
    // year, hence the 1 added to the year below.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int64_t(yoe) + era * 400 + (m <= 2), m, d};
}

bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so callers must have checked that it is 1 to 12.
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

// With this start 1900/3/1 is day 61, so dates from there on need no correction. 1900/2/28 would
// be 60 and 1900/1/1 would be 2; DateSerial lowers them to 59 and 1, which leaves 60 for the
// phantom day.
const int64_t kSerialEpoch = DaysFromCivil(1899, 12, 30);

// The spreadsheet's day number of a date from 1900/1/1 on.
double DateSerial(int y, int m, int d) {
    double serial = double(DaysFromCivil(y, unsigned(m), unsigned(d)) - kSerialEpoch);
    if (serial < 61) // before 1900/3/1: the phantom 1900/2/29 is not yet counted
        serial -= 1;
    return serial;
}

// "H:MM" or "H:MM:SS" from s[pos] to the end; maxHour bounds the hours.
bool ParseTime(std::string_view s, size_t pos, int maxHour, double& fraction, bool& seconds) {
    int h = 0, m = 0, sec = 0;
    // A time needs at least hours and minutes, so a bare "12" is not one. Minutes and seconds may
    // have a single digit: "7:5" is 7:05.
    if (ReadDigits(s, pos, 4, h) == 0 || h > maxHour || pos >= s.size() || s[pos] != ':')
        return false;
    ++pos;
    if (ReadDigits(s, pos, 2, m) == 0 || m > 59)
        return false;
    seconds = false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (ReadDigits(s, pos, 2, sec) == 0 || sec > 59)
            return false;
        seconds = true;
    }
    if (pos != s.size())
        return false;
    // The part of a day: 18:00 is 64800 / 86400 = 0.75.
    fraction = (h * 3600.0 + m * 60.0 + sec) / 86400.0;
    return true;
}

bool ParseDate(std::string_view s, CCellInput& out) {
    size_t pos = 0;
    int y = 0, m = 0, d = 0;
    // The year must have exactly four digits, so "24/1/5" is no date, and the separator found here
    // must also stand after the month: "2024/1-5" is refused.
    if (ReadDigits(s, pos, 4, y) != 4 || pos >= s.size() || (s[pos] != '/' && s[pos] != '-'))
        return false;
    const char sep = s[pos++];
    if (ReadDigits(s, pos, 2, m) == 0 || pos >= s.size() || s[pos] != sep)
        return false;
    ++pos;
    if (ReadDigits(s, pos, 2, d) == 0)
        return false;
    // The month is tested before DaysInMonth uses it as an index. 1900/2/29 is refused, since 1900
    // is no leap year.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return false;
    double serial = DateSerial(y, m, d);
    if (pos == s.size()) {
        out = {true, serial, AUTOFMT_DATE};
        return true;
    }
    // Also refuses a third digit of the day, as in "2024/1/123".
    if (s[pos] != ' ')
        return false;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    double fraction = 0;
    bool seconds = false;
    if (!ParseTime(s, pos, 23, fraction, seconds))
        return false;
    // The time is the fraction of the day number: "2024/1/1 18:00" becomes 45292.75.
    out = {true, serial + fraction, AUTOFMT_DATETIME};
    return true;
}

// Writes out only on success, so ParseCellInput can hand the same object on to ParseDate after a
// failure.
bool ParseNumber(std::string_view s, CCellInput& out) {
    size_t pos = 0;
    bool negative = false;
    // The sign is kept apart and applied at the end, because from_chars does not accept a leading
    // "+".
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        negative = s[pos++] == '-';
    bool percent = false;
    if (!s.empty() && s.back() == '%') {
        percent = true;
        s.remove_suffix(1);
    }
    // The characters of the number without its groups, and the exponent of
    // a percentage, for from_chars: on the stack for any text a number could be.
    constexpr size_t kPercentExponent = 3;
    char stack[64];
    std::string heap;
    char* digits = stack;
    // Each character of s is put at most once and a percentage adds three more, so this size is
    // enough for every put below.
    if (s.size() + kPercentExponent > sizeof stack) {
        heap.resize(s.size() + kPercentExponent);
        digits = heap.data();
    }
    size_t length = 0;
    auto put = [&](char c) { digits[length++] = c; };
    // Integer part, with whole groups of "," or none.
    int groupLength = 0, intDigits = 0;
    bool grouped = false;
    while (pos < s.size() && (IsDigit(s[pos]) || s[pos] == ',')) {
        if (s[pos] == ',') {
            // The first group has one to three digits and each later one exactly three: "1,234"
            // passes, while "1234,567" and "12,34,567" stay text.
            if (intDigits == 0 || (grouped && groupLength != 3) || (!grouped && groupLength > 3))
                return false;
            grouped = true;
            groupLength = 0;
        } else {
            put(s[pos]);
            ++groupLength;
            ++intDigits;
        }
        ++pos;
    }
    // The last group has no comma after it to trigger the check above, so "1,23" is caught here.
    if (grouped && groupLength != 3)
        return false;
    bool point = false;
    int fracDigits = 0;
    if (pos < s.size() && s[pos] == '.') {
        point = true;
        put('.');
        ++pos;
        while (pos < s.size() && IsDigit(s[pos])) {
            put(s[pos++]);
            ++fracDigits;
        }
    }
    // A sign or a point alone is no number, but ".5" and "5." are.
    if (intDigits + fracDigits == 0)
        return false;
    bool exponent = false;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        // "1,000e3" and "5e1%" stay text. A percentage also gets its own exponent below, and two
        // exponents could not be read.
        if (grouped || percent)
            return false;
        exponent = true;
        put('e');
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
            put(s[pos++]);
        int expDigits = 0;
        while (pos < s.size() && IsDigit(s[pos])) {
            put(s[pos++]);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left over means that this is no plain number: "12kg" stays text, and "2024/1/5"
    // stops at the slash and goes on to ParseDate.
    if (pos != s.size())
        return false;
    if (percent) {
        // "0.45%" is the decimal 0.0045: read it so, as the nearest double
        // to 0.0045, rather than 0.45 divided by 100, which misses it.
        for (char c : {'e', '-', '2'})
            put(c);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(digits, digits + length, value);
    // A number too large for a double, such as "1e999", ends here and stays text.
    if (ec != std::errc() || end != digits + length || !std::isfinite(value))
        return false;
    if (negative)
        value = -value;
    AutoFormat format = AUTOFMT_NONE;
    // The percent sign outranks grouping, so "1,000%" gets a percent format. The decimal variants
    // need a digit after the point: "5.%" counts as a whole percentage.
    if (percent) {
        format = point && fracDigits ? AUTOFMT_PERCENT_DECIMAL : AUTOFMT_PERCENT;
    } else if (exponent) {
        format = AUTOFMT_SCIENTIFIC;
    } else if (grouped) {
        format = point && fracDigits ? AUTOFMT_GROUPED_DECIMAL : AUTOFMT_GROUPED;
    }
    out = {true, value, format};
    return true;
}

// "1234567" -> "1,234,567" (digits only).
std::string Group(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes before a digit when the digits still to come are a multiple of three; the
        // test of i prevents one at the very start.
        if (i && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// value with decimals places, halves away from zero as the spreadsheet rounds.
std::string Fixed(double value, int decimals, bool grouped) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(std::fabs(value) * scale);
    std::string intPart, fraction;
    // Below this limit the rounded value fits 64 bits and is split as a whole number: 1234.5 with
    // two decimals is 123450 units, so 1234 and 50. Larger values are printed by snprintf.
    if (scaled < 9e18) {
        const auto units = uint64_t(scaled);
        const auto divisor = uint64_t(scale);
        intPart = std::to_string(units / divisor);
        if (decimals > 0) {
            fraction = std::to_string(units % divisor);
            // Restores the zeros lost in the remainder: 1.05 is 105 units, whose remainder 5 must
            // read "05".
            fraction.insert(0, size_t(decimals) - fraction.size(), '0');
        }
    } else {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
        const std::string text = buffer;
        intPart = text.substr(0, text.find('.'));
        if (decimals > 0)
            fraction = text.substr(intPart.size() + 1);
    }
    // Tested after rounding, so that -0.4 without decimals shows "0" and not "-0".
    const bool zero = scaled == 0;
    std::string out = value < 0 && !zero ? "-" : "";
    out += grouped ? Group(intPart) : intPart;
    if (decimals > 0)
        out += '.' + fraction;
    return out;
}

// Whole numbers below 1e11 show in full. Others get the highest precision that fits 11 characters,
// point, sign and exponent included: 1/3 needs 12 characters with ten digits and fits as
// 0.333333333.
std::string General(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e11)
        return Fixed(value, 0, false);
    char buffer[64];
    for (int precision = 10; precision > 0; --precision) {
        std::snprintf(buffer, sizeof buffer, "%.*G", precision, value);
        if (std::strlen(buffer) <= 11)
            break;
    }
    return buffer;
}

bool IsDateFormat(std::string_view format) {
    bool letters = false;
    for (char c : format) {
        // A digit placeholder marks a number format, whatever letters it has. An "m" alone does
        // not make a date format.
        if (c == '0' || c == '#')
            return false;
        if (c == 'y' || c == 'd' || c == 'h' || c == 's')
            letters = true;
    }
    return letters;
}

// Renders the date tokens of format (y, m, d, h, s runs; "m" after an hour
// or before a second is minutes).
std::string DateText(double serial, std::string_view format) {
    double days = std::floor(serial);
    int64_t seconds = std::llround((serial - days) * 86400.0);
    // Rounding can reach a full day: 45291.999999 gives 86400 seconds, which must become 0:00:00
    // of day 45292 and not hour 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    int64_t z = int64_t(days) + kSerialEpoch;
    if (days < 61) // undo the phantom day for early serials
        z += 1;
    const Civil date = CivilFromDays(z);
    const int hour = int(seconds / 3600), minute = int(seconds / 60 % 60), second = int(seconds % 60);
    std::string out;
    char lastToken = 0; // the last date or time letter run
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        auto put = [&](int64_t v, size_t width) {
            const std::string digits = std::to_string(v);
            if (digits.size() < width)
                out.append(width - digits.size(), '0');
            out += digits;
        };
        if (c == 'y') {
            put(run >= 3 ? date.y : date.y % 100, run >= 3 ? 4 : 2);
        } else if (c == 'm') {
            // Looks ahead to the next other token: in "yyyy/m/d" it is "d", so this is the month;
            // in "mm:ss" it is "s", so it is minutes. In "h:mm" the hour before it decides.
            const size_t next = format.find_first_of("ydhs", i + run);
            const bool minutes = lastToken == 'h' || (next != std::string_view::npos && format[next] == 's');
            put(minutes ? minute : int(date.m), run >= 2 ? 2 : 1);
        } else if (c == 'd') {
            put(date.d, run >= 2 ? 2 : 1);
        } else if (c == 'h') {
            put(hour, run >= 2 ? 2 : 1);
        } else if (c == 's') {
            put(second, run >= 2 ? 2 : 1);
        } else {
            out.append(run, c);
        }
        // Separators leave lastToken alone, so the colon in "h:mm" does not hide the hour from the
        // "m".
        if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's')
            lastToken = c;
        i += run;
    }
    return out;
}

} // namespace

// DisplayText and NumberWidth compare the number formats with these exact strings, so a change to
// one of them has to be made there too, or the values fall back to the general form.
const char* AutoFormatText(AutoFormat format) {
    switch (format) {
    case AUTOFMT_GROUPED:
        return "#,##0";
    case AUTOFMT_GROUPED_DECIMAL:
        return "#,##0.00";
    case AUTOFMT_SCIENTIFIC:
        return "0.00E+00";
    case AUTOFMT_PERCENT:
        return "0%";
    case AUTOFMT_PERCENT_DECIMAL:
        return "0.00%";
    case AUTOFMT_DATE:
        return "yyyy/m/d";
    case AUTOFMT_DATETIME:
        return "yyyy/m/d h:mm";
    case AUTOFMT_TIME:
        return "h:mm";
    case AUTOFMT_TIME_SECONDS:
        return "h:mm:ss";
    default:
        return "";
    }
}

CCellInput ParseCellInput(std::string_view text) {
    const std::string_view s = Trim(text);
    CCellInput out;
    if (s.empty())
        return out;
    // The order does not change the result: a number cannot contain the separators a date needs,
    // nor the colon of a time.
    if (ParseNumber(s, out) || ParseDate(s, out))
        return out;
    double fraction = 0;
    bool seconds = false;
    if (ParseTime(s, 0, 23, fraction, seconds))
        return {true, fraction, seconds ? AUTOFMT_TIME_SECONDS : AUTOFMT_TIME};
    return {};
}

// The width that every date takes in this format, or -1 when it depends on the value. "yyyy/mm/dd"
// gives 10; "yyyy/m/d" gives -1, because 2024/1/1 is shorter than 2024/12/31.
double ConstantDisplayWidth(std::string_view format) {
    if (!IsDateFormat(format))
        return -1;
    // Every letter run must show a fixed number of digits: yy, yyyy, mm, dd, hh, ss.
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if ((c == 'y' && run != 2 && run != 4) ||
            ((c == 'm' || c == 'd' || c == 'h' || c == 's') && run != 2))
            return -1;
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'y' && c != 'm' && c != 'd' && c != 'h' &&
            c != 's')
            return -1;
        i += run;
    }
    return TextWidth(DateText(45292, format)); // any date of four-digit years
}

// Knows the number formats by exact match and date formats by their letters. Any other format
// shows the value in the general form, as does a date format with a value outside the calendar's
// range.
std::string DisplayText(double value, std::string_view format) {
    if (format == "#,##0")
        return Fixed(value, 0, true);
    if (format == "#,##0.00")
        return Fixed(value, 2, true);
    if (format == "0%")
        return Fixed(value * 100, 0, false) + "%";
    if (format == "0.00%")
        return Fixed(value * 100, 2, false) + "%";
    if (format == "0.00E+00") {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2E", value);
        return buffer;
    }
    if (IsDateFormat(format) && value >= 0 && value < 2958466) // up to 9999/12/31
        return DateText(value, format);
    return General(value);
}

// Counts the characters of the common number formats without building the text. The result must
// equal TextWidth of DisplayText, so the rounding, the sign rule and the width of "%" repeat what
// those two do.
double NumberWidth(double value, std::string_view format) {
    int decimals = 0;
    bool grouped = false, percent = false;
    if (format == "#,##0")
        grouped = true;
    else if (format == "#,##0.00")
        grouped = true, decimals = 2;
    else if (format == "0%")
        percent = true;
    else if (format == "0.00%")
        percent = true, decimals = 2;
    else
        return TextWidth(DisplayText(value, format));
    const double shown = percent ? value * 100 : value;
    const double scaled = std::round(std::fabs(shown) * (decimals ? 100.0 : 1.0));
    // Too large for the 64-bit count below, so the text is built and measured instead.
    if (!(scaled < 9e18))
        return TextWidth(DisplayText(value, format));
    const auto units = uint64_t(scaled);
    uint64_t whole = decimals ? units / 100 : units;
    int digits = 1;
    while (whole >= 10) {
        whole /= 10;
        ++digits;
    }
    // 1234567 in "#,##0" has 7 digits and (7 - 1) / 3 = 2 commas, so its width is 9.
    double width = digits + (grouped ? (digits - 1) / 3 : 0) + (decimals ? 1 + decimals : 0);
    if (percent)
        width += 1.25;
    // No minus for a value that rounds to zero, as in Fixed.
    if (shown < 0 && units)
        width += 1;
    return width;
}

// Estimates the width in units of a digit: wide East Asian characters count 2, capitals and a few
// broad signs 1.25, the rest 1. "MB" is 2.5.
double TextWidth(std::string_view s) {
    double width = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        uint32_t c = b;
        size_t n = 1;
        if (b >= 0xF0)
            n = 4, c = b & 0x07;
        else if (b >= 0xE0)
            n = 3, c = b & 0x0F;
        else if (b >= 0xC0)
            n = 2, c = b & 0x1F;
        // The bound on i + k keeps a sequence cut off at the end from reading past the text.
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Full-width forms are in these ranges, but half-width katakana, from U+FF61 on, are not
        // and count 1.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        if (wide)
            width += 2.0;
        else if ((c >= 'A' && c <= 'Z') || c == 'm' || c == 'w' || c == '%' || c == '@')
            width += 1.25;
        else
            width += 1.0;
    }
    return width;
}

} // namespace excel
