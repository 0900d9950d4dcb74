/*
 * Builds the property table of a compared pair as rows of four display strings: label, source
 * value, target value and difference. The folder and file builders read both sides of the pair,
 * format each value in the chosen unit or as a date, and leave a dash wherever a side is missing.
 * Amounts and times get their difference in separate helpers, because amounts are subtracted as
 * unsigned integers and times as fractions of days. The finished rows can then be joined into
 * tab-separated text under the column titles. Nothing is kept between calls, and labels are loaded
 * from the string table each time.
 */
#include "compare/CompareProperties.h"

#include "compare/CompareDiff.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "model/Format.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "platform/OleDateTime.h"
#include "res/StringTable.h"

#include <cmath>
#include <functional>

namespace compare {

namespace {

enum : unsigned {
    IDS_ITEM = 166,
    IDS_LAST_WRITE = 196,
    IDS_ATTRIBUTES = 197,
    IDS_SOURCE = 208,
    IDS_TARGET = 209,
    IDS_DIFF = 210,
    IDS_FILES = 211,
    IDS_ALL_FILES = 212,
    IDS_FOLDERS = 213,
    IDS_ALL_FOLDERS = 214,
    IDS_UNCHANGED = 221,
    IDS_SPAN = 222, // "%d日%d時間%d分%d秒"
    IDS_CREATION = 314,
    IDS_LAST_ACCESS = 315,
};

const QString kNone = QStringLiteral("-");

// The unit is a position in ids, so the ids must stand in unit order and the list must not be
// empty. A unit outside the list falls back to the first title: with six ids, both -1 and 6 give
// the first one.
QString UnitTitle(std::initializer_list<unsigned> ids, int unit) {
    const auto* it = ids.begin();
    return unit >= 0 && size_t(unit) < ids.size() ? LoadResString(it[unit]) : LoadResString(*it);
}

QString SizeTitle(int unit) {
    return UnitTitle({180, 183, 185, 188, 190, 193}, unit);
}
QString DiskSizeTitle(int unit) {
    return UnitTitle({182, 184, 187, 189, 191, 194}, unit);
}

// A row of a value that has a magnitude (sizes, counts).
PropertyRow AmountRow(const QString& label, bool hasSource, uint64_t source, bool hasTarget, uint64_t target,
                      const std::function<QString(uint64_t)>& format) {
    // The difference cell starts as a dash and is replaced only in the cases below, so a row with
    // neither side stays all dashes. A missing side's number is never formatted.
    PropertyRow row{label, hasSource ? format(source) : kNone, hasTarget ? format(target) : kNone, kNone};
    if (hasSource && hasTarget) {
        // The values are unsigned, so the smaller is taken from the larger and the sign is put in
        // front as text. Source 3 and target 5 give "-" with format(2); 3 - 5 would wrap to a huge
        // number.
        if (source == target)
            row[3] = LoadResString(IDS_UNCHANGED);
        else
            row[3] = source > target ? u'+' + format(source - target) : u'-' + format(target - source);
    } else if (hasSource) {
        // With one side only, the whole value is the difference. A zero stays a dash instead of
        // reading "+0".
        row[3] = source == 0 ? kNone : u'+' + format(source);
    } else if (hasTarget) {
        row[3] = target == 0 ? kNone : u'-' + format(target);
    }
    return row;
}

QString SpanText(double days) {
    // Half a second added, then each part truncated.
    const double v = days + 0.5 / 86400.0;
    // Every part is cut from the same rounded total, so rounding carries into the larger parts. A
    // span of 59.6 seconds becomes 60.1, which reads as 1 minute 0 seconds and never as 60
    // seconds. Days must not be negative; the caller subtracts the earlier date from the later one
    // and adds the sign itself.
    const long long d = static_cast<long long>(v);
    const long long h = static_cast<long long>(v * 24.0) % 24;
    const long long m = static_cast<long long>(v * 1440.0) % 60;
    const long long s = static_cast<long long>(v * 86400.0) % 60;
    // Each turn of the loop fills the first "%d" still left, so the text must hold four of them in
    // the order days, hours, minutes, seconds.
    QString text = LoadResString(IDS_SPAN);
    for (long long part : {d, h, m, s})
        text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(part));
    return text;
}

QString DateText(const COleDateTime& t) {
    return FormatDateTime(t);
}

} // namespace

QString PropertyTimeDiff(const COleDateTime& source, const COleDateTime& target) {
    if (source.GetStatus() != COleDateTime::valid || target.GetStatus() != COleDateTime::valid)
        return LoadResString(IDS_UNCHANGED);
    const double a = ContinuousDays(source), b = ContinuousDays(target);
    // Equality is tested on the exact values, before any rounding. Two times 0.2 seconds apart are
    // therefore not "unchanged": they show a sign and a span whose parts are all 0.
    if (a == b)
        return LoadResString(IDS_UNCHANGED);
    return a > b ? u'+' + SpanText(a - b) : u'-' + SpanText(b - a);
}

std::vector<PropertyRow> FolderPropertyRows(const CCompareItemFolder& pair, int unit) {
    const CItemFolder* s = pair.m_Source;
    const CItemFolder* t = pair.m_Target;
    auto size = [unit](uint64_t v) { return FormatSize(unit, 1, v); };
    auto count = [](uint64_t v) { return FormatNumberU64(v); };
    // The 0 for a missing folder is only a filler: AmountRow gets the folder pointer as its "has"
    // flag and shows a dash instead.
    auto value = [](const CItemFolder* f, auto get) { return f ? uint64_t(get(*f)) : 0; };
    std::vector<PropertyRow> rows;
    auto amount = [&](const QString& label, auto get, const std::function<QString(uint64_t)>& format) {
        rows.push_back(AmountRow(label, s, value(s, get), t, value(t, get), format));
    };
    amount(
        SizeTitle(unit), [](const CItemFolder& f) { return f.m_Size.load(); }, size);
    amount(
        DiskSizeTitle(unit), [](const CItemFolder& f) { return f.m_DiskSize.load(); }, size);
    // Counts compare as unsigned 32-bit numbers.
    amount(
        LoadResString(IDS_FILES), [](const CItemFolder& f) { return uint32_t(f.m_Files.size()); }, count);
    amount(
        LoadResString(IDS_ALL_FILES), [](const CItemFolder& f) { return uint32_t(f.m_FileCount.load()); },
        count);
    amount(
        LoadResString(IDS_FOLDERS), [](const CItemFolder& f) { return uint32_t(f.m_Folders.size()); }, count);
    // The cast to 32 bits comes before the value is widened to 64, so a stored count of -1 would
    // show as 4294967295 and not as a 64-bit number near the maximum.
    amount(
        LoadResString(IDS_ALL_FOLDERS), [](const CItemFolder& f) { return uint32_t(f.m_FolderCount.load()); },
        count);
    using Get = COleDateTime (CItemFolder::*)() const;
    // The order of this table is the order of the time rows.
    const std::pair<unsigned, Get> times[] = {{IDS_LAST_WRITE, &CItemFolder::GetLastWriteTime},
                                              {IDS_CREATION, &CItemFolder::GetCreationTime},
                                              {IDS_LAST_ACCESS, &CItemFolder::GetLastAccessTime}};
    // A top folder of its analysis has no times of its own here.
    auto hasTimes = [](const CItemFolder* f) { return f && f->GetLevel() != 0; };
    for (const auto& [label, get] : times) {
        PropertyRow row{LoadResString(label), hasTimes(s) ? DateText((s->*get)()) : kNone,
                        hasTimes(t) ? DateText((t->*get)()) : kNone, kNone};
        // Both folders need times of their own. When one of them is a top folder, the other's date
        // is still shown but the difference stays a dash.
        if (s && t && hasTimes(s) && hasTimes(t))
            row[3] = PropertyTimeDiff((s->*get)(), (t->*get)());
        rows.push_back(row);
    }
    return rows;
}

std::vector<PropertyRow> FilePropertyRows(const CCompareItemFile& pair, int unit) {
    const CItemFile* s = pair.m_Source;
    const CItemFile* t = pair.m_Target;
    auto size = [unit](uint64_t v) { return FormatSize(unit, 1, v); };
    std::vector<PropertyRow> rows;
    // The pointers serve as the "has" flags, so the 0 given for a missing file is not shown.
    rows.push_back(AmountRow(SizeTitle(unit), s, s ? s->m_Size : 0, t, t ? t->m_Size : 0, size));
    rows.push_back(AmountRow(DiskSizeTitle(unit), s, s ? s->m_DiskSize : 0, t, t ? t->m_DiskSize : 0, size));
    using Get = COleDateTime (CItemFile::*)() const;
    auto timeRow = [&](unsigned label, Get get) {
        PropertyRow row{LoadResString(label), s ? DateText((s->*get)()) : kNone,
                        t ? DateText((t->*get)()) : kNone, kNone};
        if (s && t)
            row[3] = PropertyTimeDiff((s->*get)(), (t->*get)());
        return row;
    };
    rows.push_back(timeRow(IDS_LAST_WRITE, &CItemFile::GetLastWriteTime));
    // Attributes have no magnitude, so their difference is a text made from both files rather than
    // a sign and an amount. The row stands between last write and creation, which is why the time
    // rows are added one by one here.
    PropertyRow attributes{LoadResString(IDS_ATTRIBUTES), s ? GetAttributeText(*s) : kNone,
                           t ? GetAttributeText(*t) : kNone, kNone};
    if (s && t)
        attributes[3] = GetAttributeDiffText(*s, *t);
    rows.push_back(attributes);
    rows.push_back(timeRow(IDS_CREATION, &CItemFile::GetCreationTime));
    rows.push_back(timeRow(IDS_LAST_ACCESS, &CItemFile::GetLastAccessTime));
    return rows;
}

QStringList PropertyColumnTitles() {
    return {LoadResString(IDS_ITEM), LoadResString(IDS_SOURCE), LoadResString(IDS_TARGET),
            LoadResString(IDS_DIFF)};
}

QString PropertyTableText(const std::vector<PropertyRow>& rows) {
    // The title line is written even when there are no rows.
    QString text = PropertyColumnTitles().join(u'\t') + u'\n';
    for (const PropertyRow& row : rows)
        text += row[0] + u'\t' + row[1] + u'\t' + row[2] + u'\t' + row[3] + u'\n';
    return text;
}

} // namespace compare
