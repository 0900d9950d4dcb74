/*
 * Turns counts, sizes, shares and dates into display text, and reads decimal numbers back from
 * text. The Write functions put characters into the caller's buffer, add no terminating zero and
 * return the position after the last one, so calls can be chained. Most Format functions run the
 * same writers on a stack buffer through Text, which keeps both forms of a value identical. Sizes
 * are cut into 10-bit fields and rounded in integers, while decimals and shares go through double.
 * Nothing is shared but constant tables.
 */
#include "Format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Digits of a magnitude, "," before every group of three when grouped: built
// from the right, the form every list and export shows (0 -> "0", 1000 -> "1,000").
char* WriteGrouped(char* out, uint64_t magnitude, bool negative, bool separators) {
    // Without separators the length need not be known first, so the digits go straight into out
    // and the copy below is skipped.
    if (!separators) {
        if (negative)
            *out++ = '-';
        return std::to_chars(out, out + 20, magnitude).ptr; // 20 digits hold every value
    }
    // The longest result is 20 digits with 6 commas; a sign would make 27, so 32 characters are
    // enough.
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    int digits = 0;
    do {
        if (separators && digits > 0 && digits % 3 == 0)
            *--p = ',';
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    const size_t n = size_t(end - p);
    std::memcpy(out, p, n);
    return out + n;
}

// A writer's text as a QString.
template <class Write> QString Text(Write&& write) {
    // The length comes only from the pointer that write returns, as no terminator is written.
    // kFormatChars must hold the longest number written through here, 26 characters for a grouped
    // 2^64 - 1.
    char buffer[kFormatChars];
    return QString::fromLatin1(buffer, write(buffer) - buffer);
}

QString Grouped(uint64_t magnitude, bool negative, bool separators) {
    return Text([&](char* out) { return WriteGrouped(out, magnitude, negative, separators); });
}

// The magnitude of a signed value without overflow for the type's minimum.
template <class T> uint64_t Magnitude(T value) {
    // Negating in unsigned arithmetic wraps instead of overflowing: for the int32_t minimum,
    // widening to 64 bits and subtracting from 0 gives 2147483648, which int32_t itself cannot
    // hold.
    return value < 0 ? uint64_t(0) - uint64_t(int64_t(value)) : uint64_t(value);
}

char* WriteDecimalText(char* out, double x, bool separators) {
    // NaN fails every comparison, so it would pass the limit below unnoticed and reach the
    // conversions to int, which are undefined for it. It is shown as 0.00.
    if (std::isnan(x))
        x = 0.0;
    const bool negative = x < 0.0;
    if (negative)
        x = -x;
    // The integer part must fit 32 bits: a share of a near-zero base can be
    // anything up to infinity.
    constexpr double kLargest = 2147483647.99;
    // Infinity ends here too and is shown as 2147483647.99. Adding 0.005 to the limit still leaves
    // a whole part of 2147483647, the largest int32_t.
    if (x > kLargest)
        x = kLargest;
    // Half a hundredth is added before the split, so that rounding carries into the whole part:
    // 2.999 becomes 3.004 and is written as 3.00.
    const double y = x + 0.005;
    const double whole = std::floor(y);
    int hundredths = int(std::fmod(y, 1.0) * 100.0);
    if (hundredths > 99) // fmod just below 1 times 100 can round to 100.0
        hundredths = 99;
    const int32_t integer = int32_t(whole);
    // The sign is decided after rounding, so that -0.001 is written as 0.00 and not as -0.00.
    if (negative && (integer != 0 || hundredths != 0))
        *out++ = '-';
    out = WriteGrouped(out, uint64_t(integer), false, separators);
    *out++ = '.';
    *out++ = char('0' + hundredths / 10);
    *out++ = char('0' + hundredths % 10);
    return out;
}

QString Decimal(double x, bool separators) {
    return Text([&](char* out) { return WriteDecimalText(out, x, separators); });
}

// A byte count cut at the powers of 1024. G, M, K and B are 0 to 1023 each; T takes all the
// remaining upper bits and can be larger.
struct Fields {
    uint64_t T;
    unsigned G, M, K, B;
};

Fields Split(uint64_t a) {
    return {a >> 40, unsigned((a >> 30) & 1023), unsigned((a >> 20) & 1023), unsigned((a >> 10) & 1023),
            unsigned(a & 1023)};
}

// Which unit a size is shown in, with the next lower field as its fraction; the
// second test of each step lifts 1023.5 of a unit and more to the next unit.
// Returns SIZEUNIT_BYTE for less than 1 KB (and 0).
int LargestUnit(const Fields& f, uint64_t& whole, unsigned& lower) {
    // A lifted size has whole 0 and lower 1023, and the caller's rounding turns that into 1. In
    // the MB step below, 1048064 bytes (K 1023, B 512) give 0 + 1023/1024 MB, written as 1.00 MB.
    if (f.T != 0 || (f.G == 1023 && f.M >= 512)) {
        whole = f.T;
        lower = f.G;
        return SIZEUNIT_TB;
    }
    if (f.G != 0 || (f.M == 1023 && f.K >= 512)) {
        whole = f.G;
        lower = f.M;
        return SIZEUNIT_GB;
    }
    if (f.M != 0 || (f.K == 1023 && f.B >= 512)) {
        whole = f.M;
        lower = f.K;
        return SIZEUNIT_MB;
    }
    // For SIZEUNIT_BYTE whole is 0 and lower holds the bytes, so callers test for that unit first
    // and use f.B. Bytes are not lifted: 1023 stays 1023 Bytes.
    whole = f.K;
    lower = f.B;
    return f.K != 0 ? SIZEUNIT_KB : SIZEUNIT_BYTE;
}

// whole + lower/1024 with two decimals: the 1024ths rounded to hundredths
// with halves upward, exactly (0.125 -> 0.13, 387.125 -> 387.13), and
// 1019/1024 or more carried into the whole part.
char* WriteWholeAndHundredths(char* out, uint64_t whole, unsigned lower, bool separators) {
    // This is lower * 100 / 1024 + 1/2 with everything doubled to stay in integers. For lower 128:
    // (25600 + 1024) / 2048 = 13. The largest lower, 1023, gives 100, so one carry is enough.
    unsigned hundredths = (lower * 200 + 1024) / 2048;
    if (hundredths >= 100) {
        hundredths -= 100;
        ++whole;
    }
    out = WriteGrouped(out, whole, false, separators);
    *out++ = '.';
    *out++ = char('0' + hundredths / 10);
    *out++ = char('0' + hundredths % 10);
    return out;
}

// The value in its unit is whole + lower/1024, a fraction that a double holds
// exactly: it is rounded as the fixed units round it, so that "387.13 KB"
// stands beside "387.13" in KB (adding 0.005 in double precision would lose
// the half of such a value and show 387.12).
const char* const kUnitNames[] = {"Byte", "KB", "MB", "GB", "TB"};

char* WriteLiteral(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* WriteSizeAutoText(char* out, uint64_t bytes, bool separators) {
    const Fields f = Split(bytes);
    uint64_t whole;
    unsigned lower;
    const int unit = LargestUnit(f, whole, lower);
    if (unit == SIZEUNIT_BYTE) {
        if (f.B == 0)
            return WriteLiteral(out, "0");
        // A byte count here is at most 1023 and is written without a comma even when separators
        // are asked for; 1023 KB, in contrast, becomes 1,023.00 KB.
        return WriteLiteral(WriteGrouped(out, f.B, false, false), " Bytes");
    }
    out = WriteWholeAndHundredths(out, whole, lower, separators);
    *out++ = ' ';
    return WriteLiteral(out, kUnitNames[unit]);
}

// shift: 10, 20, 30 or 40. Only the next lower field counts.
char* WriteSizeFixedText(char* out, uint64_t bytes, int shift, bool separators) {
    // Bits under the next lower field are dropped before rounding. With shift 20, the fraction is
    // the KB field alone, and odd bytes below 1 KB do not affect it. A shift under 10 would make
    // the second shift count negative.
    return WriteWholeAndHundredths(out, bytes >> shift, unsigned((bytes >> (shift - 10)) & 1023), separators);
}

QString SizeAuto(uint64_t bytes, bool separators) {
    return Text([&](char* out) { return WriteSizeAutoText(out, bytes, separators); });
}

QString SizeFixed(uint64_t bytes, int shift, bool separators) {
    return Text([&](char* out) { return WriteSizeFixedText(out, bytes, shift, separators); });
}

bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    // Space and the control characters from tab to carriage return; other Unicode spaces, such as
    // the full-width one, are not skipped and end the number before it starts.
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// Sign and saturated magnitude of the leading decimal number of text.
void ReadLeading(QStringView text, bool& negative, uint64_t& magnitude) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    magnitude = 0;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // Reading stops at the first character that is not an ASCII digit, so "1,234" gives 1, and
    // text without a leading number gives 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const unsigned digit = unsigned(text[i].unicode() - u'0');
        // The test is made before multiplying, so nothing wraps. Once the maximum is reached it
        // fails the test for each further digit and stays there.
        magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
    }
}

} // namespace

QString GetUnitName(int unit) {
    // Guards the index into kUnitNames, whose order must follow the SIZEUNIT_ values.
    if (unit < SIZEUNIT_BYTE || unit > SIZEUNIT_TB)
        return QString();
    return QString::fromLatin1(kUnitNames[unit]);
}

QStringList GetUnitNames() {
    QStringList names;
    for (int unit = SIZEUNIT_BYTE; unit <= SIZEUNIT_TB; ++unit)
        names << GetUnitName(unit);
    return names;
}

QString FormatNumber(int32_t value) {
    return Grouped(Magnitude(value), value < 0, true);
}
QString FormatNumberNoSep(int32_t value) {
    return Grouped(Magnitude(value), value < 0, false);
}
QString FormatNumberU(uint32_t value) {
    return Grouped(value, false, true);
}
QString FormatNumberUNoSep(uint32_t value) {
    return Grouped(value, false, false);
}
QString FormatNumber64(int64_t value) {
    return Grouped(Magnitude(value), value < 0, true);
}
QString FormatNumber64NoSep(int64_t value) {
    return Grouped(Magnitude(value), value < 0, false);
}
QString FormatNumberU64(uint64_t value) {
    return Grouped(value, false, true);
}
QString FormatNumberU64NoSep(uint64_t value) {
    return Grouped(value, false, false);
}

QString FormatDecimal(double x) {
    return Decimal(x, true);
}
QString FormatDecimalNoSep(double x) {
    return Decimal(x, false);
}

double SharePercent(uint64_t part, uint64_t total) {
    // An empty total gives 0 instead of a division by zero. The result is not limited to 100 when
    // part exceeds total.
    return total == 0 ? 0.0 : double(part) / double(total) * 100.0;
}

QString FormatShare(double percent) {
    return Decimal(percent, true);
}

QString FormatShare(uint64_t part, uint64_t total) {
    return FormatShare(SharePercent(part, total));
}

QString FormatSizeAuto(uint64_t bytes) {
    return SizeAuto(bytes, true);
}
QString FormatSizeAutoNoSep(uint64_t bytes) {
    return SizeAuto(bytes, false);
}
QString FormatSizeKB(uint64_t bytes) {
    return SizeFixed(bytes, 10, true);
}
QString FormatSizeKBNoSep(uint64_t bytes) {
    return SizeFixed(bytes, 10, false);
}
QString FormatSizeMB(uint64_t bytes) {
    return SizeFixed(bytes, 20, true);
}
QString FormatSizeMBNoSep(uint64_t bytes) {
    return SizeFixed(bytes, 20, false);
}
QString FormatSizeGB(uint64_t bytes) {
    return SizeFixed(bytes, 30, true);
}
QString FormatSizeGBNoSep(uint64_t bytes) {
    return SizeFixed(bytes, 30, false);
}
QString FormatSizeTB(uint64_t bytes) {
    return SizeFixed(bytes, 40, true);
}
QString FormatSizeTBNoSep(uint64_t bytes) {
    return SizeFixed(bytes, 40, false);
}

QString FormatSize(int unit, int separators, uint64_t bytes) {
    const bool sep = separators != 0;
    // unit is a SIZEDISP_ value, not the SIZEUNIT_ value that WriteSizeInUnit takes. Except for
    // SIZEDISP_AUTO, the text carries no unit name.
    switch (unit) {
    case SIZEDISP_AUTO:
        return SizeAuto(bytes, sep);
    case SIZEDISP_BYTE:
        // Unsigned: a size is never negative, even above 2^63.
        return sep ? FormatNumberU64(bytes) : FormatNumberU64NoSep(bytes);
    case SIZEDISP_KB:
        return SizeFixed(bytes, 10, sep);
    case SIZEDISP_MB:
        return SizeFixed(bytes, 20, sep);
    case SIZEDISP_GB:
        return SizeFixed(bytes, 30, sep);
    case SIZEDISP_TB:
        return SizeFixed(bytes, 40, sep);
    default:
        return QString();
    }
}

QString FormatSizeWithUnit(int unit, int separators, uint64_t bytes) {
    if (unit < SIZEDISP_AUTO || unit > SIZEDISP_TB)
        return QString();
    // Zero is a bare 0 in every unit, whereas FormatSize gives 0.00 for KB and up. A small nonzero
    // size keeps its unit: 1 byte in KB is 0.00 KB.
    if (bytes == 0)
        return QStringLiteral("0");
    // The automatic form already ends in its unit, so it must not reach the suffix table.
    if (unit == SIZEDISP_AUTO)
        return FormatSize(unit, separators, bytes);
    static const char* const kSuffix[] = {"", " Bytes", " KB", " MB", " GB", " TB"};
    return FormatSize(unit, separators, bytes) + QLatin1String(kSuffix[unit]);
}

QString FormatSizeShort(uint64_t bytes) {
    const Fields f = Split(bytes);
    uint64_t whole;
    unsigned lower;
    const int unit = LargestUnit(f, whole, lower);
    if (unit == SIZEUNIT_BYTE)
        return f.B != 0 ? QString::number(f.B) + QLatin1String("Bytes") : QStringLiteral("0");
    const QString name = GetUnitName(unit);
    // An exact multiple, as far as the next lower field shows, gets no decimal: 2048 bytes give
    // 2KB. A lifted size has lower 1023, so it goes on to the rounding and gives 1.0MB, for
    // example.
    if (lower == 0)
        return QString::number(whole) + name;
    // One decimal of whole + lower/1024, halves upward, in integers so that no
    // printf rounding mode decides 1.25 or 1.75.
    const uint64_t tenths = ((whole * 1024 + lower) * 20 + 1024) / 2048;
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10) + name;
}

QString FormatCount(int separators, int32_t count) {
    return separators ? FormatNumber(count) : FormatNumberNoSep(count);
}

QString FormatCountU(int separators, uint32_t count) {
    return separators ? FormatNumberU(count) : FormatNumberUNoSep(count);
}

char* WriteNumberU64(char* out, uint64_t value, bool separators) {
    return WriteGrouped(out, value, false, separators);
}
char* WriteNumber64(char* out, int64_t value, bool separators) {
    return WriteGrouped(out, Magnitude(value), value < 0, separators);
}
char* WriteDecimal(char* out, double x, bool separators) {
    return WriteDecimalText(out, x, separators);
}
char* WriteShare(char* out, uint64_t part, uint64_t total) {
    return WriteDecimalText(out, SharePercent(part, total), true);
}
char* WriteShare(char* out, double percent) {
    return WriteDecimalText(out, percent, true);
}
char* WriteSizeAuto(char* out, uint64_t bytes, bool separators) {
    return WriteSizeAutoText(out, bytes, separators);
}
char* WriteSizeInUnit(char* out, int unit, uint64_t bytes, bool separators) {
    switch (unit) {
    case SIZEUNIT_KB:
        return WriteSizeFixedText(out, bytes, 10, separators);
    case SIZEUNIT_MB:
        return WriteSizeFixedText(out, bytes, 20, separators);
    case SIZEUNIT_GB:
        return WriteSizeFixedText(out, bytes, 30, separators);
    case SIZEUNIT_TB:
        return WriteSizeFixedText(out, bytes, 40, separators);
    // SIZEUNIT_BYTE and any unknown unit give the plain byte count, unlike FormatSize, which
    // returns an empty text for an unknown unit.
    default:
        return WriteGrouped(out, bytes, false, separators);
    }
}

char* WriteDateTime(char* out, const COleDateTime& t) {
    // A null date writes nothing, so the returned end equals out and the caller sees an empty
    // text.
    if (t.m_status == COleDateTime::null)
        return out;
    int y, mo, d, h, mi, s;
    if (t.m_status != COleDateTime::valid || !t.GetCivil(y, mo, d, h, mi, s))
        return WriteLiteral(out, "Invalid DateTime");
    // "%Y/%m/%d %H:%M:%S": the year has four digits in the valid range.
    auto two = [&out](int v) {
        *out++ = char('0' + v / 10);
        *out++ = char('0' + v % 10);
    };
    // two writes exactly two digits and needs a value from 0 to 99, so the year goes out in
    // halves: 2024 as 20 and 24.
    two(y / 100);
    two(y % 100);
    *out++ = '/';
    two(mo);
    *out++ = '/';
    two(d);
    *out++ = ' ';
    two(h);
    *out++ = ':';
    two(mi);
    *out++ = ':';
    two(s);
    return out;
}

QString InvalidDateTimeText() {
    return QStringLiteral("Invalid DateTime");
}

QString FormatDateTime(const COleDateTime& t, const char* format) {
    if (t.m_status == COleDateTime::null)
        return QString();
    if (t.m_status != COleDateTime::valid)
        return InvalidDateTimeText();
    int y, mo, d, h, mi, s;
    // The fields are discarded; the call only checks that the date can be split before Format is
    // used, so that a failure gives the same text as in WriteDateTime.
    if (!t.GetCivil(y, mo, d, h, mi, s))
        return InvalidDateTimeText();
    return t.Format(format);
}

int ReadDecimalInt(QStringView text) {
    bool negative;
    uint64_t magnitude;
    ReadLeading(text, negative, magnitude);
    constexpr uint64_t kMaxPositive = uint64_t(std::numeric_limits<int>::max());
    // The negative side reaches one further: 2147483648 is negated in 64 bits and fits int
    // exactly. Anything beyond either end becomes the limit.
    if (negative)
        return magnitude > kMaxPositive + 1 ? std::numeric_limits<int>::min() : int(-int64_t(magnitude));
    return magnitude > kMaxPositive ? std::numeric_limits<int>::max() : int(magnitude);
}

uint32_t ReadDecimalU32(QStringView text) {
    bool negative;
    uint64_t magnitude;
    ReadLeading(text, negative, magnitude);
    // A negative number becomes 0 and does not wrap to a huge value; a number too large becomes
    // 4294967295.
    if (negative)
        return 0;
    return magnitude > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                            : uint32_t(magnitude);
}

uint64_t ReadDecimalU64(QStringView text) {
    bool negative;
    uint64_t magnitude;
    ReadLeading(text, negative, magnitude);
    // ReadLeading has already held the magnitude at the 64-bit maximum, so only the sign is left
    // to handle.
    return negative ? 0 : magnitude;
}
