/*
 * Collects the rows of all sections once and then drives defaults, reading and writing from them.
 * The first call that needs the table builds it: the Add...Keys functions append their rows, and
 * the constructor indexes them by section for the writer and by name for the reader. Defaults walk
 * the rows in the order added. A line is read by turning its section name into an index with
 * FindIniSection and passing that to ReadIniEntry, which picks the row and calls its reader.
 * Entries must arrive in file order, because counts size the lists that later lines fill.
 */
#include "IniRegistry.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Indexed by the value of IniSection, so both lists must change together. The names can differ
// from the enumerators: Option3T is "Option3-T" in the file.
constexpr std::array<const char16_t*, kIniSectionCount> kSectionNames = {
    u"Information", u"Window",         u"ToolBar",        u"Common",      u"Bar",          u"Favorite",
    u"List",        u"Tree",           u"SelectDriveDlg", u"ExtInfo",     u"PeriodInfo",   u"RnkInfo",
    u"DirRnkInfo",  u"DirEmptyInfo",   u"FindInfo",       u"Capacity",    u"CompFindInfo", u"AnalyOpenDlg",
    u"CompOpenDlg", u"CompareOpenDlg", u"BookListDlg",    u"FavoriteDlg", u"Save",         u"Option1",
    u"Option2",     u"Option3",        u"Option3-T",      u"Tool",        u"ToolFolder",   u"Find",
    u"CompFind",    u"Filter",         u"Exclude",        u"Confirm",     u"Summary",      u"VersionUpDlg",
};

// Names looked up by view, without a string made for every line read.
struct ViewHash {
    using is_transparent = void;
    // The standard gives a string and a view of the same text equal hashes, which is what lets a
    // view find a stored string.
    size_t operator()(std::u16string_view v) const { return std::hash<std::u16string_view>()(v); }
};
using NameMap = std::unordered_map<std::u16string, int, ViewHash, std::equal_to<>>;

std::u16string_view View(QStringView s) {
    // Shares the characters of s without copying, so the view must not outlive them.
    return std::u16string_view(s.utf16(), size_t(s.size()));
}

// The rows with what the reader needs to find them.
struct CIniRegistry {
    std::vector<CIniKey> rows;
    std::array<std::vector<int>, kIniSectionCount> bySection; // row indexes in write order
    NameMap sections;
    std::array<NameMap, kIniSectionCount> exact;
    std::array<std::vector<int>, kIniSectionCount> numbered;

    CIniRegistry() {
        AddMainWindowKeys(rows);
        AddWindowKeys(rows);
        AddOptionKeys(rows);
        AddExportKeys(rows);
        AddListKeys(rows);
        for (int s = 0; s < kIniSectionCount; ++s)
            sections.emplace(kSectionNames[size_t(s)], s);
        // Runs after all rows are in, and stores positions instead of copies, so rows must not be
        // added, removed or sorted afterwards.
        for (int i = 0; i < int(rows.size()); ++i) {
            const CIniKey& k = rows[size_t(i)];
            const size_t s = size_t(k.section);
            // Item rows of text lists have no writer: their count row writes the items.
            if (k.write)
                bySection[s].push_back(i);
            // A numbered row has no single key to look up, so it is kept apart and tried by
            // prefix. Exact names must be unique within a section, and a repeat ends the program
            // at once.
            if (k.numbered)
                numbered[s].push_back(i);
            else if (!exact[s].emplace(std::u16string(View(k.name)), i).second)
                qFatal("settings table: [%s] %s twice", qPrintable(IniSectionName(k.section).toString()),
                       qPrintable(k.name));
        }
    }
};

const CIniRegistry& Registry() {
    // A local static is initialised once even when several threads arrive together, and it is
    // constant from then on.
    static const CIniRegistry registry;
    return registry;
}

// The number after prefix in key, as the writer would have formatted it
// ("String7": 7); 0 when key is anything else ("String07", "String", "String+7").
// Nine digits at most: no list comes near a billion items.
int ItemNumber(QStringView key, QStringView prefix) {
    if (!key.startsWith(prefix))
        return 0;
    const QStringView digits = key.mid(prefix.size());
    // Refusing a leading zero also refuses "0" itself, so a result of 0 can mean "no match". Nine
    // digits reach 999999999 at most, which fits an int.
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == u'0')
        return 0;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        // For "String12" n goes from 0 to 1 and then to 12.
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

} // namespace

QStringView IniSectionName(IniSection section) {
    return QStringView(kSectionNames[size_t(section)]);
}

CIniKey& CIniTable::Add(QStringView name, decltype(CIniKey::reset) reset, decltype(CIniKey::read) read,
                        decltype(CIniKey::write) write) {
    // The returned reference is valid only until the next row is added, as the vector may then
    // move its rows.
    CIniKey& k = m_Rows.emplace_back();
    k.section = m_Section;
    k.name = name.toString();
    k.reset = reset;
    k.read = read;
    k.write = write;
    return k;
}

void ConstructIniKeys(CIniData& ini) {
    for (const CIniKey& k : Registry().rows) {
        if (k.construct)
            k.construct(ini, k);
    }
}

void ResetIniKeys(CIniData& ini, CIniSections sections) {
    for (const CIniKey& k : Registry().rows) {
        // The shift comes before the mask: for Window, whose value is 1, this tests bit 1. Rows
        // without a reset are cleared by their list's count row.
        if (k.reset && (sections >> int(k.section) & 1))
            k.reset(ini, k);
    }
}

int FindIniSection(QStringView name) {
    const CIniRegistry& r = Registry();
    const auto s = r.sections.find(View(name));
    return s == r.sections.end() ? -1 : s->second;
}

void ReadIniEntry(CIniData& ini, int section, QStringView key, QStringView value,
                  const CIniReadContext& context) {
    if (section < 0 || section >= kIniSectionCount)
        return;
    const CIniRegistry& r = Registry();
    const size_t si = size_t(section);
    // Exact names go first, so a count key such as "Count" is never tried as a list item.
    const auto row = r.exact[si].find(View(key));
    if (row != r.exact[si].end()) {
        const CIniKey& k = r.rows[size_t(row->second)];
        k.read(ini, k, value, 0, context);
        return;
    }
    for (int i : r.numbered[si]) {
        const CIniKey& k = r.rows[size_t(i)];
        // In [Tool], "Option3" fails the prefixes Title and Command and then gives 3 for Option. A
        // key that fits no row is ignored.
        if (const int n = ItemNumber(key, k.name)) {
            k.read(ini, k, value, n, context);
            return;
        }
    }
}

void WriteIniKeys(const CIniData& ini, CIniTextWriter& writer, CIniSections sections) {
    const CIniRegistry& r = Registry();
    for (int s = 0; s < kIniSectionCount; ++s) {
        if (!(sections >> s & 1))
            continue;
        // The header is requested for each selected section, even when its rows then write
        // nothing, as in [Window] with no placement held.
        writer.Section(IniSectionName(IniSection(s)));
        for (int i : r.bySection[size_t(s)]) {
            const CIniKey& k = r.rows[size_t(i)];
            k.write(ini, k, writer);
        }
    }
}
